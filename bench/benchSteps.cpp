/*
 * Carries out one benchmark step in this process and prints its figures as lines of a key and a
 * value, or a message on standard error and status 1 when it fails. runStep picks the step by its
 * name and number of arguments. The measuring steps share a pattern: prepare the input untimed
 * where it is not what is measured, restart the memory peak and read the base where memory is
 * reported, then start the clock, do the work and read the clock. Peak memory belongs to the whole
 * process, which is why the steps are meant to run in processes of their own.
 */
#include "benchSteps.h"

#include <chrono>
#include <ctime>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>

#include <fcntl.h>
#include <pugixml.hpp>
#include <unistd.h>

#include "bareWriter.h"
#include "cellDumpReader.h"
#include "cellDumpWriter.h"
#include "export/exportSheets.h"
#include "export/packageCheck.h"
#include "memoryProbe.h"
#include "model/schoolData.h"
#include "model/teachersXmlLoader.h"
#include "model/timeTable.h"
#include "views/fetStatistics.h"
#include "views/htmlPage.h"

namespace {

using clockType = std::chrono::steady_clock;

double millisecondsSince(clockType::time_point start)
{
    return std::chrono::duration<double, std::milli>(clockType::now() - start).count();
}

// Processor time of this process, user and system, in milliseconds.
double processorMilliseconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    // Seconds and nanoseconds are joined into milliseconds: 2 s and 500000000 ns give 2500.
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The parent finds figures by these exact keys, ms, base_kb and peak_kb among them, so renaming
// one here means renaming it there.
void print(const char* key, double value)
{
    std::printf("%s %.6f\n", key, value);
}

// Call it after the work, since the peak is read here. The base has to be read before the work and
// is therefore passed in.
void printMemory(long baseKb)
{
    print("base_kb", static_cast<double>(baseKb));
    print("peak_kb", static_cast<double>(memoryProbe::statusKb("VmHWM")));
}

// Returns the failing exit status, so a step can report and leave in one statement.
int failure(const char* what)
{
    std::fprintf(stderr, "orvalis-bench: %s\n", what);
    return 1;
}

// What a program that only reads the file would do at least: parse it with
// the same options and visit every teacher, day and hour with its name.
int parseStep(const std::string& path)
{
    // The peak is restarted before the base is read and the clocks are started, so that neither
    // figure includes what the process did earlier.
    memoryProbe::restartPeak();
    const long base = memoryProbe::statusKb("VmRSS");
    const auto start = clockType::now();
    const double cpuStart = processorMilliseconds();
    std::size_t nodes = 0;
    std::size_t nameBytes = 0;
    {
        // The document lives in this inner block so that freeing it falls within the measured
        // time. The peak read later still includes it, being a high-water mark.
        pugi::xml_document document;
        if (!document.load_file(path.c_str()))
            return failure("the file does not parse");
        const pugi::xml_node root = document.child("Teachers_Timetable");
        for (pugi::xml_node t = root.first_child(); t; t = t.next_sibling()) {
            // Adds 1 for a name that is not empty, by looking at its first character. pugixml
            // gives an empty string for a missing attribute, so there is a character to read in
            // either case.
            nameBytes += *t.attribute("name").value() != 0;
            for (pugi::xml_node d = t.first_child(); d; d = d.next_sibling()) {
                nameBytes += *d.attribute("name").value() != 0;
                for (pugi::xml_node h = d.first_child(); h; h = h.next_sibling()) {
                    nameBytes += *h.attribute("name").value() != 0;
                    // Counts the innermost elements, the hours, and not the teachers and days
                    // above them.
                    ++nodes;
                }
            }
        }
    }
    print("ms", millisecondsSince(start));
    print("cpu_ms", processorMilliseconds() - cpuStart);
    printMemory(base);
    print("hours", static_cast<double>(nodes));
    print("named", static_cast<double>(nameBytes));
    return 0;
}

// The bare parse of FET's data file, with the options the loader parses it
// with (dataFileParseOptions): what a program that only parses it does.
int parseDataStep(const std::string& path)
{
    memoryProbe::restartPeak();
    const long base = memoryProbe::statusKb("VmRSS");
    const auto start = clockType::now();
    const double cpuStart = processorMilliseconds();
    {
        // As in parseStep, the block ends before the clock is read, so freeing the document is
        // part of the time.
        pugi::xml_document document;
        if (!document.load_file(path.c_str(), dataFileParseOptions))
            return failure("the data file does not parse");
    }
    print("ms", millisecondsSince(start));
    print("cpu_ms", processorMilliseconds() - cpuStart);
    printMemory(base);
    return 0;
}

// The load of the teachers file with FET's data file beside it, read
// whole: its structure and, since it belongs, its week, constraints and
// lessons without a teacher. With mustBelong false, a data file that does
// not belong or is not read (a made-up one) is measured too.
int structureStep(const std::string& path, bool mustBelong = true)
{
    memoryProbe::restartPeak();
    const long base = memoryProbe::statusKb("VmRSS");
    const auto start = clockType::now();
    const double cpuStart = processorMilliseconds();
    loadedTimeTable loaded = loadTeachersFile(path);
    // Both clocks are read before the checks and while the loaded table is still alive, so the
    // time leaves out freeing it.
    const double ms = millisecondsSince(start);
    const double cpu = processorMilliseconds() - cpuStart;
    if (!loaded.table)
        return failure("the file does not load");
    // The table is checked first because the figures below dereference it. These two checks keep a
    // load that skipped the data file from passing as a measurement with it; structure-any turns
    // them off.
    if (!loaded.withStructure && mustBelong)
        return failure("the school structure was not read");
    if (!loaded.wholeSchool && mustBelong)
        return failure(("the data file does not belong (one of an earlier generator? delete it): " +
                        loaded.schoolDataUsed.cause())
                           .c_str());
    print("ms", ms);
    print("cpu_ms", cpu);
    printMemory(base);
    print("students", static_cast<double>(loaded.table->students().count()));
    print("without_teacher", static_cast<double>(loaded.table->lessonsWithoutTeacher().size()));
    return 0;
}

// Pages and exports load the file as a user's program would: with the
// school structure beside it.
std::unique_ptr<timeTable> loadOrReport(const std::string& path)
{
    // Moves the table out of the temporary result; the rest of what the load returned is dropped.
    std::unique_ptr<timeTable> table = loadTeachersFile(path).table;
    // The message is printed here and the status is dropped, so callers only have to return 1 on a
    // null table.
    if (!table)
        failure("the file does not load");
    return table;
}

int loadStep(const std::string& path)
{
    memoryProbe::restartPeak();
    const long base = memoryProbe::statusKb("VmRSS");
    // Read before the load, because the model's size is worked out as the growth of the heap.
    const std::size_t heapBefore = memoryProbe::heapInUse();
    const auto start = clockType::now();
    const double cpuStart = processorMilliseconds();
    // Without the structure, to compare with the bare parse of the teachers
    // file; the structure step measures what it adds.
    std::unique_ptr<timeTable> table = loadTeachersFile(path, {structureSource::none, {}}).table;
    const double ms = millisecondsSince(start);
    const double cpu = processorMilliseconds() - cpuStart;
    if (!table)
        return failure("the file does not load");
    print("ms", ms);
    print("cpu_ms", cpu);
    printMemory(base);
    // Must be read while the table is alive. Memory the load has already released does not count:
    // a heap of 3 MB before and 13 MB now gives 10240 KB.
    const std::size_t modelBytes = memoryProbe::heapInUse() - heapBefore;
    print("model_kb", static_cast<double>(modelBytes) / 1024.0);
    std::size_t hours = 0;
    std::size_t busy = 0;
    for (const auto& [name, owner] : table->teachers())
        for (const teacherDay* day : owner->days())
            for (const hour* slot : day->hours()) {
                ++hours;
                // The comparison adds 1 for an hour that has a students set, so busy never exceeds
                // hours.
                busy += slot->students() != nullptr;
            }
    print("teachers", static_cast<double>(table->teachers().count()));
    print("students", static_cast<double>(table->students().count()));
    print("rooms", static_cast<double>(table->rooms().count()));
    print("hours", static_cast<double>(hours));
    print("busy", static_cast<double>(busy));
    return 0;
}

// Builds the page of each name in the map and times each one by itself; the total is the sum of
// these times, without the loop's own work. The table is already loaded when the base is read, so
// the peak over it is the pages' own.
template <class Map>
int timePages(const timeTable& table, const Map& names, pageView view)
{
    memoryProbe::restartPeak();
    const long base = memoryProbe::statusKb("VmRSS");
    double total = 0;
    double longest = 0;
    std::size_t bytes = 0;
    for (const auto& entry : names) {
        const auto start = clockType::now();
        std::optional<std::string> page = schedulePageText(table, view, entry.first);
        const double ms = millisecondsSince(start);
        // One page that cannot be built fails the whole step, so no total is printed for an
        // incomplete set.
        if (!page)
            return failure("a page could not be built");
        bytes += page->size();
        total += ms;
        longest = std::max(longest, ms);
    }
    print("ms", total);
    print("max_ms", longest);
    print("pages", static_cast<double>(names.count()));
    print("bytes", static_cast<double>(bytes));
    printMemory(base);
    return 0;
}

int pagesStep(exportKind kind, const std::string& path)
{
    std::unique_ptr<timeTable> table = loadOrReport(path);
    if (!table)
        return 1;
    switch (kind) {
    case exportKind::students:
        return timePages(*table, table->students(), pageView::students);
    case exportKind::rooms:
        return timePages(*table, table->rooms(), pageView::rooms);
    // Teachers leave the switch for the return after it, which also gives the function a result on
    // all paths.
    case exportKind::teachers:
        break;
    }
    return timePages(*table, table->teachers(), pageView::teachers);
}

// Times the page of one named entity, where pagesStep goes through all of them; a name that yields
// no page is an error.
int pageStep(exportKind kind, const std::string& name, const std::string& path)
{
    std::unique_ptr<timeTable> table = loadOrReport(path);
    if (!table)
        return 1;
    const pageView view = pageViewOf(kind);
    memoryProbe::restartPeak();
    const long base = memoryProbe::statusKb("VmRSS");
    const auto start = clockType::now();
    std::optional<std::string> page = schedulePageText(*table, view, name);
    const double ms = millisecondsSince(start);
    if (!page)
        return failure("no such page");
    print("ms", ms);
    print("bytes", static_cast<double>(page->size()));
    printMemory(base);
    return 0;
}

// FET's teachers or students statistics after the load, as orvalis-cli
// statistics prints them.
int statisticsStep(exportKind kind, const std::string& path)
{
    std::unique_ptr<timeTable> table = loadOrReport(path);
    if (!table)
        return 1;
    memoryProbe::restartPeak();
    const long base = memoryProbe::statusKb("VmRSS");
    const auto start = clockType::now();
    std::optional<fetStatisticsTable> statistics;
    // Every kind but students gets the teachers statistics here; runStep keeps rooms from reaching
    // this point.
    if (kind == exportKind::students)
        statistics = fetStudentStatistics(*table);
    else
        statistics = fetTeacherStatistics(*table);
    const double ms = millisecondsSince(start);
    // The students statistics can be absent, which the message puts down to a missing data file;
    // the rows below are read only after this test.
    if (!statistics)
        return failure("no students statistics without the data file");
    print("ms", ms);
    print("rows", static_cast<double>(statistics->rows.size()));
    printMemory(base);
    return 0;
}

// The export itself, telling a dump what it hands libxlsxwriter; its
// workbook goes beside the dump and is removed again.
int dumpStep(exportKind kind, const std::string& path, const std::string& dumpPath)
{
    std::unique_ptr<timeTable> table = loadOrReport(path);
    if (!table)
        return 1;
    // Declared before the export because the options keep a pointer to it, so it must outlive the
    // call.
    cellDumpWriter out(dumpPath);
    exportOptions options{offeredFields(kind), std::nullopt};
    options.cells = &out;
    const std::string workbookPath = dumpPath + ".xlsx";
    const coreResult exported = exportKindTo(*table, kind, workbookPath, options);
    std::error_code ignored;
    // Removed before the result is looked at, so a failed export leaves no workbook either; an
    // error in removing it does not fail the step.
    std::filesystem::remove(workbookPath, ignored);
    if (!exported)
        return failure(("the export failed: " + exported.cause()).c_str());
    // The counts are printed only once finish has succeeded, so an incomplete dump yields no
    // figures. The parent hands the sheet count on to the check step.
    const std::uint64_t cells = out.cellCount();
    const std::uint64_t sheets = out.sheetCount();
    if (!out.finish())
        return failure("the cell dump could not be written");
    print("cells", static_cast<double>(cells));
    print("sheets", static_cast<double>(sheets));
    return 0;
}

int bareStep(const std::string& dumpPath, const std::string& outPath, const std::string& mode)
{
    cellDumpReader cells;
    // The dump is read before the base and the clocks, so the figures cover writing the workbook
    // and not reading its input.
    if (!cells.load(dumpPath))
        return failure("the cell dump could not be read");
    memoryProbe::restartPeak();
    const long base = memoryProbe::statusKb("VmRSS");
    const auto start = clockType::now();
    const double cpuStart = processorMilliseconds();
    // Any mode other than "constant" selects libxlsxwriter's default mode.
    if (!writeBareWorkbook(cells, outPath, mode == "constant"))
        return failure("the bare workbook could not be written");
    print("ms", millisecondsSince(start));
    print("cpu_ms", processorMilliseconds() - cpuStart);
    printMemory(base);
    print("dump_kb", static_cast<double>(cells.size()) / 1024.0);
    return 0;
}

// The same fields and font setting as in dumpStep but without a cell dump, so that recording the
// cells does not add to the measured time.
bool runExport(const timeTable& table, exportKind kind, const std::string& outPath)
{
    return exportKindTo(table, kind, outPath, {offeredFields(kind), std::nullopt}).ok();
}

// The table is loaded before the base is read, so base_kb includes the model, and the peak over it
// is what the export itself needed.
int exportStep(exportKind kind, const std::string& path, const std::string& outPath)
{
    std::unique_ptr<timeTable> table = loadOrReport(path);
    if (!table)
        return 1;
    memoryProbe::restartPeak();
    const long base = memoryProbe::statusKb("VmRSS");
    const auto start = clockType::now();
    const double cpuStart = processorMilliseconds();
    if (!runExport(*table, kind, outPath))
        return failure("the export failed");
    print("ms", millisecondsSince(start));
    print("cpu_ms", processorMilliseconds() - cpuStart);
    printMemory(base);
    return 0;
}

// The check the export's save runs over the finished package, on its own.
int checkStep(const std::string& workbookPath, const std::string& sheets)
{
    const int descriptor = ::open(workbookPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return failure("the workbook cannot be opened");
    const auto start = clockType::now();
    const double cpuStart = processorMilliseconds();
    // The count must be numeric text, as std::stoul throws on anything else. The descriptor is
    // closed before the result is examined, so both outcomes release it.
    const coreResult checked = checkWorkbookPackage(descriptor, static_cast<std::size_t>(std::stoul(sheets)));
    ::close(descriptor);
    if (!checked)
        return failure("the workbook is not complete");
    print("ms", millisecondsSince(start));
    print("cpu_ms", processorMilliseconds() - cpuStart);
    return 0;
}

} // namespace

// The argument count is part of each match, so a known step with too few or too many arguments
// ends as unknown. Steps that take no kind are tested first, because their second argument is a
// path.
int runStep(const std::vector<std::string>& args)
{
    const std::size_t count = args.size();
    if (count == 2 && args[0] == "parse")
        return parseStep(args[1]);
    if (count == 2 && args[0] == "load")
        return loadStep(args[1]);
    if (count == 2 && args[0] == "parse-data")
        return parseDataStep(args[1]);
    if (count == 2 && args[0] == "structure")
        return structureStep(args[1]);
    if (count == 2 && args[0] == "structure-any")
        return structureStep(args[1], false);
    if (count == 4 && args[0] == "bare")
        return bareStep(args[1], args[2], args[3]);
    if (count == 3 && args[0] == "check")
        return checkStep(args[1], args[2]);
    // From here on the second argument is read as a kind, and each remaining step needs at least
    // three arguments.
    if (count < 3)
        return failure("unknown step");
    const std::optional<exportKind> kind = exportKindNamed(args[1]);
    if (!kind)
        return failure("unknown kind");
    if (count == 3 && args[0] == "pages")
        return pagesStep(*kind, args[2]);
    if (count == 4 && args[0] == "page")
        return pageStep(*kind, args[2], args[3]);
    // Rooms have no statistics step, so that combination falls through to the unknown step
    // message.
    if (count == 3 && args[0] == "statistics" && *kind != exportKind::rooms)
        return statisticsStep(*kind, args[2]);
    if (count == 4 && args[0] == "dump")
        return dumpStep(*kind, args[2], args[3]);
    if (count == 4 && args[0] == "export")
        return exportStep(*kind, args[2], args[3]);
    return failure("unknown step");
}
