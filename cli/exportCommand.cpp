/*
 * Carries one export from its argument words to a saved workbook. parseArguments gathers all words
 * first and checks those that depend on each other after the last one, so options may stand in any
 * order behind the kind. runExportCommand then settles the output name, loads the timetable and
 * hands both to exportKindTo. Wrong arguments end in exitUsage before the timetable is loaded; a
 * failed load, an empty field set or a failed save ends in exitFailure.
 */
#include <algorithm>
#include <optional>
#include <ostream>

#include "cli/cliCommands.h"
#include "export/exportCommandRules.h"
#include "export/exportSheets.h"
#include "model/teachersXmlLoader.h"
#include "model/timeTable.h"

namespace {

// After a successful parse, fontName and fontSize are both set or both empty, and an empty output
// asks for the default name.
struct exportArguments {
    exportKind kind = exportKind::teachers;
    std::string input;
    std::string output;
    fieldSet fields = 0;
    sheetLayout layout = sheetLayout::tables;
    std::optional<std::string> fontName;
    std::optional<std::string> fontSize;
};

// Excel's range of font sizes.
constexpr int largestFontSize = 409;

std::string offeredNames(exportKind kind, sheetLayout layout)
{
    std::string names;
    for (const fieldFlagEntry& field : fieldFlagTable)
        if (offeredFields(kind, layout) & field.flag)
            names += std::string(names.empty() ? "" : ", ") + field.name;
    return names;
}

// The comma-separated field names as a field set; an empty list is the
// empty set. Prints why and gives nothing for a name the kind does not offer.
std::optional<fieldSet> parseFields(const std::string& list, exportKind kind, sheetLayout layout, std::ostream& err)
{
    std::string badName;
    // badName is read only when the result is empty, to fill the message.
    const std::optional<fieldSet> fields = fieldsNamed(list, offeredFields(kind, layout), badName);
    if (!fields)
        writeLine(err, "orvalis-cli export: " + filledText(_("unknown field \"%1$s\"; this kind offers %2$s"),
                                                           {badName, offeredNames(kind, layout)}));
    return fields;
}

bool isFontSize(const std::string& text)
{
    // These tests must precede stoi, which throws on text without digits and on numbers too large
    // for an int. With at most three digits the value stays below 1000: "409" passes, "410" and
    // "0" fail in the range test, and "011" counts as 11.
    if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const int size = std::stoi(text);
    return size >= 1 && size <= largestFontSize;
}

// Fills the arguments; prints why and returns false on a usage error.
bool parseArguments(const argumentList& args, exportArguments& parsed, std::ostream& err)
{
    if (args.empty() || !exportKindNamed(args[0]))
        return false;
    parsed.kind = *exportKindNamed(args[0]);
    // These defaults stand unless --fields is given, even as an empty list.
    parsed.fields = defaultCheckedFields(parsed.kind);
    std::vector<std::string> files;
    std::optional<std::string> fieldList;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool takesValue =
            arg == "-o" || arg == "--fields" || arg == "--font" || arg == "--size" || arg == "--layout";
        if (!takesValue) {
            // A word with a leading dash that is no known option is an error, so an input file
            // named that way has to be written as ./-name.
            if (!arg.empty() && arg.front() == '-')
                return false;
            files.push_back(arg);
            continue;
        }
        // The next word is the value whatever it looks like: "-o --fields" names the output
        // "--fields". When an option is repeated, the last value wins.
        if (++i == args.size())
            return false;
        const std::string& value = args[i];
        if (arg == "-o") {
            if (value.empty())
                return false;
            parsed.output = value;
        } else if (arg == "--fields") {
            fieldList = value;
        } else if (arg == "--layout") {
            const std::optional<sheetLayout> layout = sheetLayoutNamed(value);
            if (!layout) {
                writeLine(err, "orvalis-cli export: " +
                                   filledText(_("unknown layout \"%1$s\"; the layouts are tables and week"), {value}));
                return false;
            }
            parsed.layout = *layout;
        } else if (arg == "--font") {
            parsed.fontName = value;
        } else {
            parsed.fontSize = value;
        }
    }
    // Exactly one input file is required, and --font and --size only count as a pair; the pairing
    // lets the font check below read fontSize once fontName is set.
    if (files.size() != 1 || parsed.fontName.has_value() != parsed.fontSize.has_value())
        return false;
    // The fields a kind offers depend on the layout, which may come after them.
    if (fieldList) {
        // With "--fields tag --layout week" the layout is already week here, so tag is looked up
        // among the fields of that layout.
        const std::optional<fieldSet> fields = parseFields(*fieldList, parsed.kind, parsed.layout, err);
        if (!fields)
            return false;
        parsed.fields = *fields;
    }
    if (parsed.fontName && (!isUsableFontName(*parsed.fontName) || !isFontSize(*parsed.fontSize))) {
        err << "orvalis-cli export: "
            << filledText(_("--font needs a name of at most %1$s bytes of UTF-8 without control characters and "
                            "--size a whole number from 1 to %2$s"),
                          {std::to_string(maxFontNameBytes), std::to_string(largestFontSize)})
            << "\n";
        return false;
    }
    parsed.input = files.front();
    return true;
}

} // namespace

int runExportCommand(const argumentList& args, const loadOptions& load, std::ostream& out, std::ostream& err)
{
    exportArguments parsed;
    // Where parseArguments has printed a reason, the usage text follows it; its other failures
    // show the usage alone.
    if (!parseArguments(args, parsed, err)) {
        printUsage(err);
        return exitUsage;
    }
    if (parsed.output.empty()) {
        // The name is built from the input's: plan_teachers.xml exported as students gives
        // plan_Students.xlsx.
        std::optional<std::string> proposed = defaultExportFileName(parsed.input, parsed.kind);
        if (!proposed) {
            writeLine(err, "orvalis-cli export: " +
                               filledText(_("\"%s\" has no \"_teachers.\" in its name, so there is no default "
                                            "workbook name; give one with -o OUT.xlsx"),
                                          {parsed.input}));
            return exitUsage;
        }
        parsed.output = *proposed;
    }
    const loadedTimeTable loaded = loadTimetableOrReport(parsed.input, load, err);
    if (!loaded.table)
        return exitFailure;
    // An empty --fields list is valid to the parser and is stopped here, so it ends with status 1
    // and not 2.
    if (parsed.fields == 0) {
        err << _(noFieldsText) << '\n';
        return exitFailure;
    }
    exportOptions options{parsed.fields, std::nullopt, {}, loaded.sources, parsed.layout};
    if (parsed.fontName)
        options.font = exportFontFor(parsed.fontName, parsed.fontSize);
    const coreResult saved = exportKindTo(*loaded.table, parsed.kind, parsed.output, options);
    if (!saved) {
        err << _(exportErrorText) << '\n';
        writeLine(err, saved.cause());
        return exitFailure;
    }
    // The workbook is already saved at this point; if this message cannot be written, finishOutput
    // still returns exitFailure.
    out << _(fileSavedText) << '\n';
    return finishOutput(exitOk, out, err);
}
