/*
 * Runs the benchmark's steps in child processes and turns the figures they report into Markdown
 * tables. The sizes are measured first, each through load, pages and exports, then the many-hours
 * files; the tables go to standard output after all measuring is done, while progress and failures
 * go to standard error. Each child's values pass through addRun, which gathers them over the
 * repetitions, and settle, which picks the best and median time. A step with a failed run ends as
 * an empty stepFigures with ok false, and its times print as a dash. Within an export the order
 * matters: the dump step writes the cells that the bare writers read and counts the sheets that
 * the check expects.
 */
#include "benchDriver.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <unistd.h>

#include "childProcess.h"

namespace fs = std::filesystem;

namespace {

const char* const python = "/usr/bin/python3";
// The names double as step arguments, as keys of sizeFigures::pages and exports, and as the order
// of the table rows; walking the maps instead would give rooms, students, teachers.
const char* const kinds[] = {"teachers", "students", "rooms"};

struct options {
    std::string dataDir = "bench-data";
    std::string workDir = "bench-work";
    std::vector<std::string> sizes{"school", "town", "city", "district"};
    // The repeat counts are at least 1: parseOptions raises lower values, and text that atoi reads
    // as 0, to 1.
    int repeat = 5;
    int pageRepeat = 1;
    int pythonRepeat = 1;
    bool withPython = true;
    bool verify = true;
    // Left empty, it means no many-hours files are measured and their table is not printed.
    std::vector<int> growthHours; // --growth: the hours of the many-hours files
    int growthRepeat = 1;
};

// The figures of one step over its repetitions: the best and the median
// time, and the highest peaks.
struct stepFigures {
    // False until settle finds at least one time, so a step that was never run looks like a failed
    // one.
    bool ok = false;
    double ms = 0;
    double medianMs = 0;
    std::vector<double> times;
    // The highest base and the highest peak are kept separately, so the two may come from
    // different repetitions.
    double baseKb = 0;
    double peakKb = 0;
    // Taken from the childResult itself instead of from a named value the child reported; the
    // openpyxl peak column uses it.
    double maxRssKb = 0;
    // Holds the last repetition's value for each key, not the best or highest one.
    std::map<std::string, double> values;

    // Gives -1 for a key the child did not report, which number then prints as a dash.
    double value(const std::string& key) const
    {
        auto it = values.find(key);
        return it == values.end() ? -1.0 : it->second;
    }
    // What the step needed on top of the memory held when its measuring began, such as the loaded
    // model; never below 0.
    double extraKb() const { return std::max(0.0, peakKb - baseKb); }
};

// The bare writer writes in the export's mode, libxlsxwriter's constant
// memory, and once more in its default mode; with each the workbook's size.
struct exportFigures {
    stepFigures dump;
    stepFigures exported;
    stepFigures check;
    // Stays false when the comparison is switched off or the dump failed, so it means something
    // only in a verified run.
    bool sameCells = false;
    stepFigures bare;
    stepFigures bareDefault;
    stepFigures openpyxl;
    double exportBytes = 0;
    double bareDefaultBytes = 0;
};

// A many-hours file's export of one kind.
struct growthFigures {
    int hours = 0;
    std::string kind;
    double fileBytes = 0;
    double workbookBytes = 0;
    stepFigures exported;
};

// When its input files cannot be generated only the name is filled in: the load tables still show
// a row, while the page and export tables have none for it.
struct sizeFigures {
    std::string name;
    double fileBytes = 0;
    stepFigures parse;
    stepFigures load;
    double dataBytes = 0;
    stepFigures parseData;
    stepFigures loadWithStructure;
    std::map<std::string, stepFigures> pages;
    std::map<std::string, exportFigures> exports;
};

// Returns -1 instead of throwing when the file cannot be sized; the ratios test for sizes above 0
// before they divide.
double sizeOf(const std::string& path)
{
    std::error_code error;
    const auto bytes = fs::file_size(path, error);
    return error ? -1.0 : static_cast<double>(bytes);
}

// Declared ahead of its definition because measureExport needs it. The default format stands here
// alone, since C++ does not let the definition repeat it.
std::string number(double value, const char* format = "%.0f");

void progress(const std::string& text)
{
    std::fprintf(stderr, "%s\n", text.c_str());
}

// Takes in one successful run. The time is only collected, as settle needs all of them; the memory
// figures raise their maxima; the named values overwrite those of the run before.
void addRun(stepFigures& figures, const childResult& run)
{
    figures.times.push_back(run.value("ms"));
    figures.baseKb = std::max(figures.baseKb, run.value("base_kb"));
    figures.peakKb = std::max(figures.peakKb, run.value("peak_kb"));
    figures.maxRssKb = std::max(figures.maxRssKb, static_cast<double>(run.maxRssKb));
    for (const auto& [key, number] : run.values)
        figures.values[key] = number;
}

// Call it once all runs are added. The times are sorted, so the first is the best; the median is
// the element at size / 2, which is the third of 5 times and, for an even count such as 4, the
// upper of the two middle ones.
void settle(stepFigures& figures)
{
    std::sort(figures.times.begin(), figures.times.end());
    figures.ok = !figures.times.empty();
    figures.ms = figures.ok ? figures.times.front() : 0;
    figures.medianMs = figures.ok ? figures.times[figures.times.size() / 2] : 0;
}

// Runs the steps in turn, times over, so that a busy moment of the machine
// falls on all of them alike. A step that fails once counts as failed.
std::vector<stepFigures> runInterleaved(const std::vector<std::vector<std::string>>& steps, int times)
{
    std::vector<stepFigures> figures(steps.size());
    std::vector<bool> failed(steps.size(), false);
    // Rounds are the outer loop: steps A and B with times 3 run as A B A B A B.
    for (int i = 0; i < times; ++i)
        for (std::size_t s = 0; s < steps.size(); ++s) {
            // A step that failed is not started again in later rounds, while the others go on.
            if (failed[s])
                continue;
            const childResult run = runChild(steps[s]);
            if (!run.ok) {
                // Names the program and its next two arguments, which for this program's own steps
                // are the word step and the step's name.
                progress("  failed: " + steps[s][0] + (steps[s].size() > 2 ? " " + steps[s][1] + " " + steps[s][2] : ""));
                failed[s] = true;
                continue;
            }
            addRun(figures[s], run);
        }
    // The figures of a failed step are thrown away even if earlier rounds succeeded, so a partial
    // series is never shown as a result.
    for (std::size_t s = 0; s < steps.size(); ++s) {
        if (failed[s])
            figures[s] = stepFigures{};
        else
            settle(figures[s]);
    }
    return figures;
}

stepFigures runRepeated(const std::vector<std::string>& argv, int times)
{
    return runInterleaved({argv}, times).front();
}

// Puts this program's path and the word step before the step's own arguments. runStep tells steps
// apart by name and argument count, so both must match what it tests.
std::vector<std::string> stepArgs(const std::string& self, std::initializer_list<std::string> rest)
{
    std::vector<std::string> argv{self, "step"};
    argv.insert(argv.end(), rest);
    return argv;
}

// The teachers file and the data file FET writes beside it.
bool ensureTeachersFile(const std::string& size, const std::string& path, const std::string& dataPath)
{
    // An existing pair is used as it is, without a look at its content. If either file is missing
    // both are generated again, because one run of the generator writes the two together.
    if (fs::exists(path) && fs::exists(dataPath))
        return true;
    progress("generating " + path + " and " + dataPath);
    const childResult run = runChild(
        {python, std::string(ORVALIS_BENCH_SOURCE) + "/generate_teachers_xml.py", size, path, "--data", dataPath});
    return run.ok && fs::exists(path) && fs::exists(dataPath);
}

// The same sheets and text cells; with wholeParts, every part of the
// packages the same bytes too (formats, sizes, merges and page set-up).
bool compareWorkbooks(const std::string& first, const std::string& second, bool wholeParts = false)
{
    // The script's success is the verdict, so any failed run of it counts as a difference and its
    // output is shown.
    std::vector<std::string> args{python, std::string(ORVALIS_BENCH_SOURCE) + "/compare_workbooks.py"};
    if (wholeParts)
        args.push_back("--parts");
    args.push_back(first);
    args.push_back(second);
    const childResult run = runChild(args);
    if (!run.ok)
        progress("  DIFFERENT: " + first + " and " + second + ": " + run.output);
    return run.ok;
}

void measureExport(const options& opts, const std::string& self, const std::string& file,
                   const std::string& work, const std::string& kind, exportFigures& out)
{
    const std::string dump = work + "/" + kind + ".cells";
    const std::string exportOut = work + "/" + kind + "_export.xlsx";
    const std::string bareOut = work + "/" + kind + "_bare.xlsx";
    const std::string bareDefaultOut = work + "/" + kind + "_bare_default.xlsx";
    const std::string pythonOut = work + "/" + kind + "_openpyxl.xlsx";
    progress("  " + kind + ": cells");
    // Run once, since this step reports counts and leaves a file but gives no time to compare.
    out.dump = runRepeated(stepArgs(self, {"dump", kind, file, dump}), 1);
    // Without the dump the bare writers have no input. The row is left out of the export tables,
    // as forEachExport asks for dump.ok.
    if (!out.dump.ok)
        return;
    progress("  " + kind + ": export against bare libxlsxwriter");
    // The results come back in the order of this list, which the indices 0, 1 and 2 below rely on.
    // The three run in turn because the tables divide their times by each other.
    std::vector<stepFigures> writers = runInterleaved(
        {stepArgs(self, {"export", kind, file, exportOut}), stepArgs(self, {"bare", dump, bareOut, "constant"}),
         stepArgs(self, {"bare", dump, bareDefaultOut, "default"})},
        opts.repeat);
    out.exported = writers[0];
    out.bare = writers[1];
    out.bareDefault = writers[2];
    out.exportBytes = sizeOf(exportOut);
    out.bareDefaultBytes = sizeOf(bareDefaultOut);
    // Needs the finished export workbook and the dump's sheet count. number writes a count of 12.0
    // as "12", which the check step reads back as an integer.
    if (out.exported.ok)
        out.check = runRepeated(stepArgs(self, {"check", exportOut, number(out.dump.value("sheets"))}), opts.repeat);
    // This switches off only the openpyxl baseline; generating the files and comparing the
    // workbooks still run Python.
    if (opts.withPython) {
        progress("  " + kind + ": openpyxl");
        out.openpyxl = runRepeated({python, std::string(ORVALIS_BENCH_SOURCE) + "/bare_openpyxl.py", dump, pythonOut},
                                   opts.pythonRepeat);
    }
    // Below, the export and the constant-memory bare writer must both have succeeded. A
    // default-mode or openpyxl run that failed or was left out is passed over instead of making
    // the result false.
    if (!opts.verify)
        return;
    // Every baseline must have written exactly the export's cells; the bare
    // writer in the export's mode, the export's package.
    out.sameCells = out.exported.ok && out.bare.ok && compareWorkbooks(exportOut, bareOut, true) &&
                    (!out.bareDefault.ok || compareWorkbooks(exportOut, bareDefaultOut)) &&
                    (!out.openpyxl.ok || compareWorkbooks(exportOut, pythonOut));
}

sizeFigures measureSize(const options& opts, const std::string& self, const std::string& size)
{
    sizeFigures figures;
    figures.name = size;
    const std::string file = opts.dataDir + "/" + size + "_teachers.xml";
    const std::string dataFile = opts.dataDir + "/" + size + "_data_and_timetable.fet";
    if (!ensureTeachersFile(size, file, dataFile)) {
        progress("cannot generate " + file);
        return figures;
    }
    // This form of file_size throws on error; ensureTeachersFile has just found both files.
    figures.fileBytes = static_cast<double>(fs::file_size(file));
    figures.dataBytes = static_cast<double>(fs::file_size(dataFile));
    const std::string work = opts.workDir + "/" + size;
    fs::create_directories(work);
    progress(size + ": load");
    // These four run in turn because their times are set against each other: load against parse,
    // and structure against load and parse-data. The indices below follow this order.
    std::vector<stepFigures> load = runInterleaved(
        {stepArgs(self, {"parse", file}), stepArgs(self, {"load", file}), stepArgs(self, {"parse-data", dataFile}),
         stepArgs(self, {"structure", file})},
        opts.repeat);
    figures.parse = load[0];
    figures.load = load[1];
    figures.parseData = load[2];
    figures.loadWithStructure = load[3];
    progress(size + ": pages");
    for (const char* kind : kinds)
        figures.pages[kind] = runRepeated(stepArgs(self, {"pages", kind, file}), opts.pageRepeat);
    progress(size + ": exports");
    // The index creates the map entry before anything is measured, so an entry exists even when
    // the dump fails.
    for (const char* kind : kinds)
        measureExport(opts, self, file, work, kind, figures.exports[kind]);
    return figures;
}

// Takes kilobytes, so callers holding bytes divide by 1024 first: 2048 gives "2.0". Unlike number,
// it prints a negative value with its sign.
std::string megabytes(double kb)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", kb / 1024.0);
    return text;
}

// A negative value stands for "no figure" and prints as a dash, and a difference that falls below
// 0 does too. The format must take exactly one double.
std::string number(double value, const char* format)
{
    if (value < 0)
        return "-";
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Keeps about three significant digits: 3.456 gives "3.46", 34.56 gives "34.6" and 1234.2 gives
// "1234".
std::string milliseconds(const stepFigures& step)
{
    if (!step.ok)
        return "-";
    return number(step.ms, step.ms < 10 ? "%.2f" : step.ms < 100 ? "%.1f" : "%.0f");
}

// Divides the best times: 300 ms over 120 ms gives "2.50". A failed step on either side, or a time
// of 0 below, gives a dash instead of a division.
std::string ratio(const stepFigures& top, const stepFigures& bottom)
{
    if (!top.ok || !bottom.ok || bottom.ms <= 0)
        return "-";
    return number(top.ms / bottom.ms, "%.2f");
}

void printLoadTable(const std::vector<sizeFigures>& all)
{
    std::printf("\n### Load\n\n");
    std::printf("| size | teachers | students sets | rooms | hours (busy) | file MB | bare parse ms | load ms | "
                "load / bare | bare parse peak MB | load peak MB | model MB |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    for (const sizeFigures& s : all) {
        // The counts and the model's size are values the load step printed; its load leaves out
        // the data file, which makes it comparable with the bare parse of the teachers file.
        const stepFigures& l = s.load;
        std::printf("| %s | %s | %s | %s | %s (%s) | %s | %s | %s | %s | %s | %s | %s |\n", s.name.c_str(),
                    number(l.value("teachers")).c_str(), number(l.value("students")).c_str(),
                    number(l.value("rooms")).c_str(), number(l.value("hours")).c_str(),
                    number(l.value("busy")).c_str(), megabytes(s.fileBytes / 1024.0).c_str(),
                    milliseconds(s.parse).c_str(), milliseconds(l).c_str(), ratio(l, s.parse).c_str(),
                    megabytes(s.parse.peakKb).c_str(), megabytes(l.peakKb).c_str(),
                    megabytes(l.value("model_kb")).c_str());
    }
}

void printStructureTable(const std::vector<sizeFigures>& all)
{
    std::printf("\n### The data file\n\n");
    std::printf("| size | data file MB | students sets with it | lessons without a teacher | bare parse of the data file ms | "
                "load ms | load with data file ms | added ms | added / bare parse | load with data file peak MB |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|\n");
    for (const sizeFigures& s : all) {
        const stepFigures& with = s.loadWithStructure;
        std::string added = "-";
        std::string addedRatio = "-";
        // With a load of 100 ms, 160 ms with the data file and 40 ms for its bare parse, the added
        // time is 60.0 and the ratio 1.50. All three steps must have succeeded, otherwise both
        // stay a dash.
        if (with.ok && s.load.ok && s.parseData.ok && s.parseData.ms > 0) {
            added = number(with.ms - s.load.ms, "%.1f");
            addedRatio = number((with.ms - s.load.ms) / s.parseData.ms, "%.2f");
        }
        std::printf("| %s | %s | %s | %s | %s | %s | %s | %s | %s | %s |\n", s.name.c_str(),
                    megabytes(s.dataBytes / 1024.0).c_str(), number(with.value("students")).c_str(),
                    number(with.value("without_teacher")).c_str(), milliseconds(s.parseData).c_str(), milliseconds(s.load).c_str(), milliseconds(with).c_str(),
                    added.c_str(), addedRatio.c_str(), megabytes(with.peakKb).c_str());
    }
}

void printPagesTable(const std::vector<sizeFigures>& all)
{
    std::printf("\n### Pages (schedulePageText of every entity)\n\n");
    std::printf("| size | kind | pages | total ms | mean ms | slowest ms | peak over model MB |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    for (const sizeFigures& s : all)
        for (const char* kind : kinds) {
            // Looked up with find because the list is const and a size without input files has no
            // pages at all.
            auto it = s.pages.find(kind);
            if (it == s.pages.end() || !it->second.ok)
                continue;
            const stepFigures& p = it->second;
            const double pages = p.value("pages");
            // The mean is the best total over the number of pages, 200 ms over 80 pages giving
            // 2.500; with no pages, -1 turns it into a dash. The slowest page comes from the last
            // repetition.
            std::printf("| %s | %s | %s | %s | %s | %s | %s |\n", s.name.c_str(), kind, number(pages).c_str(),
                        milliseconds(p).c_str(), number(pages > 0 ? p.ms / pages : -1, "%.3f").c_str(),
                        number(p.value("max_ms"), "%.3f").c_str(), megabytes(p.extraKb()).c_str());
        }
}

// Calls row(size, kind, figures) for every export that was measured, in
// the order of the sizes and kinds.
template <class Row>
void forEachExport(const std::vector<sizeFigures>& all, Row row)
{
    for (const sizeFigures& s : all)
        for (const char* kind : kinds) {
            auto it = s.exports.find(kind);
            // Only the dump has to have succeeded; a writer that failed still gets its row, with
            // dashes for its times.
            if (it != s.exports.end() && it->second.dump.ok)
                row(s, kind, it->second);
        }
}

void printExportTable(const std::vector<sizeFigures>& all, bool verified)
{
    std::printf("\n### Exports (offered fields, default font)\n\n");
    // The same-cells column is optional, so the heading, the separator line and each row must add
    // it under the same condition or the table's columns no longer match.
    std::printf("| size | kind | sheets | cells | export ms | the save's check alone ms | bare libxlsxwriter ms | "
                "export / bare | export / (bare + check) | openpyxl write-only ms | export / openpyxl |%s\n",
                verified ? " same cells |" : "");
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|%s\n", verified ? "---|" : "");
    forEachExport(all, [&](const sizeFigures& s, const char* kind, const exportFigures& e) {
        // A copy, so that the check's time can be added without changing the bare figures. An
        // export of 300 ms against 200 ms bare and 40 ms check gives 1.50 for the first ratio and
        // 300 / 240 = 1.25 for the second.
        stepFigures bareAndCheck = e.bare;
        bareAndCheck.ms += e.check.ok ? e.check.ms : 0;
        std::printf("| %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s |%s\n", s.name.c_str(), kind,
                    number(e.dump.value("sheets")).c_str(), number(e.dump.value("cells")).c_str(),
                    milliseconds(e.exported).c_str(), milliseconds(e.check).c_str(),
                    milliseconds(e.bare).c_str(), ratio(e.exported, e.bare).c_str(),
                    e.check.ok ? ratio(e.exported, bareAndCheck).c_str() : "-", milliseconds(e.openpyxl).c_str(),
                    ratio(e.exported, e.openpyxl).c_str(), verified ? (e.sameCells ? " yes |" : " NO |") : "");
    });
    std::printf("\n### Constant memory against libxlsxwriter's default mode (the bare writer in both)\n\n");
    std::printf("| size | kind | constant-memory ms | default-mode ms | constant / default | workbook MB | "
                "default-mode workbook MB | constant / default size | constant-memory buffers MB | "
                "default-mode buffers MB |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|\n");
    forEachExport(all, [&](const sizeFigures& s, const char* kind, const exportFigures& e) {
        // The constant-memory size is the export's own workbook, as the bare writer's file in that
        // mode is not sized. Both sizes must be above 0 before they are divided.
        const bool sized = e.exportBytes > 0 && e.bareDefaultBytes > 0;
        std::printf("| %s | %s | %s | %s | %s | %s | %s | %s | %s | %s |\n", s.name.c_str(), kind,
                    milliseconds(e.bare).c_str(), milliseconds(e.bareDefault).c_str(),
                    ratio(e.bare, e.bareDefault).c_str(), megabytes(e.exportBytes / 1024.0).c_str(),
                    megabytes(e.bareDefaultBytes / 1024.0).c_str(),
                    sized ? number(e.exportBytes / e.bareDefaultBytes, "%.2f").c_str() : "-",
                    megabytes(e.bare.extraKb()).c_str(), megabytes(e.bareDefault.extraKb()).c_str());
    });
    std::printf("\n### Export memory (MB; the export's peak over the loaded model against the writer's buffers)\n\n");
    std::printf("| size | kind | model | export peak | export over model | libxlsxwriter buffers | export over "
                "buffers | openpyxl peak |\n");
    std::printf("|---|---|---|---|---|---|---|---|\n");
    forEachExport(all, [&](const sizeFigures& s, const char* kind, const exportFigures& e) {
        // The export's and the writers' extra memory is counted from a base taken after their
        // input was loaded, so it leaves out the model or the dump. The openpyxl figure has no
        // such base and is the whole process's peak.
        std::printf("| %s | %s | %s | %s | %s | %s | %s | %s |\n", s.name.c_str(), kind,
                    megabytes(e.exported.baseKb).c_str(), megabytes(e.exported.peakKb).c_str(),
                    megabytes(e.exported.extraKb()).c_str(), megabytes(e.bare.extraKb()).c_str(),
                    megabytes(e.exported.extraKb() - e.bare.extraKb()).c_str(),
                    e.openpyxl.ok ? megabytes(e.openpyxl.maxRssKb).c_str() : "-");
    });
}

// The students and rooms exports of a teacher with one day of many hours,
// each its own students set and room, at each number of hours: the
// workbooks grow as the square of the hours, the file as the hours.
std::vector<growthFigures> measureGrowth(const options& opts, const std::string& self)
{
    std::vector<growthFigures> all;
    for (const int hours : opts.growthHours) {
        const std::string file = opts.dataDir + "/hours" + std::to_string(hours) + "_teachers.xml";
        // An existing file is reused. If one cannot be generated, that number of hours is left out
        // and the next one is tried.
        if (!fs::exists(file)) {
            progress("generating " + file);
            const childResult run = runChild({python, std::string(ORVALIS_BENCH_SOURCE) + "/generate_teachers_xml.py",
                                              "--many-hours", std::to_string(hours), file});
            if (!run.ok) {
                progress("cannot generate " + file);
                continue;
            }
        }
        for (const char* kind : {"students", "rooms"}) {
            progress("many hours " + std::to_string(hours) + ": " + kind);
            growthFigures figures;
            figures.hours = hours;
            figures.kind = kind;
            figures.fileBytes = sizeOf(file);
            const std::string out = opts.workDir + "/hours" + std::to_string(hours) + "_" + kind + ".xlsx";
            // The export step loads the file before it starts its clock, so this time covers the
            // export without the load.
            figures.exported = runRepeated(stepArgs(self, {"export", kind, file, out}), opts.growthRepeat);
            figures.workbookBytes = sizeOf(out);
            all.push_back(figures);
        }
    }
    return all;
}

void printGrowthTable(const std::vector<growthFigures>& all)
{
    if (all.empty())
        return;
    std::printf("\n### Many hours (one teacher, one day, each hour its own students set and room)\n\n");
    std::printf("| hours | file KB | kind | export ms | peak over model MB | workbook MB | ms per workbook MB |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    for (const growthFigures& g : all) {
        // The last column divides the time by this size, 1200 ms for 8 MB giving 150. It stays
        // level from row to row as long as the time grows in step with the workbook.
        const double workbookMb = g.workbookBytes / (1024.0 * 1024.0);
        std::printf("| %d | %s | %s | %s | %s | %s | %s |\n", g.hours, number(g.fileBytes / 1024.0).c_str(),
                    g.kind.c_str(), milliseconds(g.exported).c_str(), megabytes(g.exported.extraKb()).c_str(),
                    number(workbookMb, "%.1f").c_str(),
                    g.exported.ok && workbookMb > 0 ? number(g.exported.ms / workbookMb, "%.0f").c_str() : "-");
    }
}

// Returns false for an unknown argument and also for an option that needs a value but stands last;
// opts may then be partly changed.
bool parseOptions(const std::vector<std::string>& args, options& opts)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--data" && hasValue)
            opts.dataDir = args[++i];
        else if (arg == "--work" && hasValue)
            opts.workDir = args[++i];
        else if (arg == "--sizes" && hasValue) {
            // The given list replaces the default sizes, so "school,city" measures those two
            // alone.
            opts.sizes.clear();
            std::istringstream list(args[++i]);
            std::string size;
            while (std::getline(list, size, ','))
                opts.sizes.push_back(size);
        } else if (arg == "--repeat" && hasValue)
            opts.repeat = std::max(1, std::atoi(args[++i].c_str()));
        else if (arg == "--page-repeat" && hasValue)
            opts.pageRepeat = std::max(1, std::atoi(args[++i].c_str()));
        else if (arg == "--python-repeat" && hasValue)
            opts.pythonRepeat = std::max(1, std::atoi(args[++i].c_str()));
        else if (arg == "--no-python")
            opts.withPython = false;
        else if (arg == "--no-verify")
            opts.verify = false;
        else if (arg == "--growth" && hasValue) {
            // The hours are added to those already given, so repeating the option extends the
            // list; entries that are below 1 or not numbers become 1.
            std::istringstream list(args[++i]);
            std::string hours;
            while (std::getline(list, hours, ','))
                opts.growthHours.push_back(std::max(1, std::atoi(hours.c_str())));
        } else if (arg == "--growth-repeat" && hasValue)
            opts.growthRepeat = std::max(1, std::atoi(args[++i].c_str()));
        else
            return false;
    }
    return true;
}

// Follows one symbolic link so that the children are started by the program's real path.
// read_symlink fails on an ordinary file, and the path is then kept as given.
std::string selfPath(const std::string& given)
{
    std::error_code error;
    const fs::path resolved = fs::read_symlink(given, error);
    return error ? given : resolved.string();
}

} // namespace

int runDriver(const std::vector<std::string>& args, const std::string& self)
{
    options opts;
    if (!parseOptions(args, opts)) {
        std::fprintf(stderr,
                     "usage: orvalis-bench [--data DIR] [--work DIR] [--sizes school,town,city,district]\n"
                     "                     [--repeat N] [--page-repeat N] [--python-repeat N] [--no-python] [--no-verify]\n"
                     "                     [--growth H,H... [--growth-repeat N]]\n");
        return 2;
    }
    // Both directories must exist before any step, as the generators, the dumps and the workbooks
    // write into them.
    fs::create_directories(opts.dataDir);
    fs::create_directories(opts.workDir);
    const std::string program = selfPath(self);
    std::vector<sizeFigures> all;
    for (const std::string& size : opts.sizes)
        all.push_back(measureSize(opts, program, size));
    // Measured before the first table is printed, so the Markdown output comes out in one piece.
    const std::vector<growthFigures> growth = measureGrowth(opts, program);
    std::printf("Machine: %ld cores (nproc). Each step runs in a fresh process; times are the best of %d runs "
                "(pages: %d, openpyxl: %d), steps that are compared run in turn; peaks are the highest.\n",
                sysconf(_SC_NPROCESSORS_ONLN), opts.repeat, opts.pageRepeat, opts.pythonRepeat);
    printLoadTable(all);
    printStructureTable(all);
    printPagesTable(all);
    printExportTable(all, opts.verify);
    printGrowthTable(growth);
    // The result is 0 once the options are accepted; failed steps and differing workbooks show in
    // the tables and on standard error, not in the exit status.
    return 0;
}
