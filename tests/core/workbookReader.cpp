/*
 * Reads a saved workbook back for the tests and compares tables as rows of text. readWorkbook has
 * a Python script print the workbook as JSON, turns each sheet into plain structs through the
 * helpers in the unnamed namespace, and then runs the package check before it gives the result
 * out. A failed read is added as a test failure at once, so a caller need only stop on an empty
 * result. The row helpers bring literals, grids and sheets to the same trimmed form, so that they
 * compare with ==.
 */
#include "workbookReader.h"

#include <algorithm>
#include <iterator>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <unzip.h>

#include "fuzz/fullPackageCheck.h"
#include "testSupport.h"

namespace {

// JSON null becomes an empty text, and a string comes without its quotes. Other kinds give their
// JSON text, so the number 12 becomes "12" and true becomes "true".
std::string textOf(const nlohmann::json& value)
{
    if (value.is_null())
        return {};
    if (value.is_string())
        return value.get<std::string>();
    return value.dump();
}

// The keys must all be present: operator[] on a const nlohmann::json neither adds a missing key
// nor reports it as an exception. A value that is not set has to come as null, which textOf and
// the null tests below turn into the defaults.
cellDump cellOf(const nlohmann::json& cell)
{
    cellDump dump;
    dump.row = cell["row"].get<int>();
    dump.col = cell["col"].get<int>();
    dump.value = textOf(cell["value"]);
    dump.type = textOf(cell["type"]);
    dump.styled = cell["styled"].get<bool>();
    const nlohmann::json& font = cell["font"];
    dump.fontName = textOf(font["name"]);
    dump.fontSize = font["size"].is_null() ? 0 : font["size"].get<double>();
    dump.colorType = textOf(font["color"]["type"]);
    dump.colorTheme = font["color"]["theme"].is_null() ? -1 : font["color"]["theme"].get<int>();
    // Underline comes as a kind or null rather than as a bool, so whatever is not null counts as
    // underlined.
    dump.fontAttributes = font["bold"].get<bool>() || font["italic"].get<bool>() || !font["underline"].is_null() ||
                          font["strike"].get<bool>();
    dump.horizontal = textOf(cell["horizontal"]);
    dump.vertical = textOf(cell["vertical"]);
    dump.wrap = cell["wrap"].get<bool>();
    dump.fill = textOf(cell["fill"]);
    dump.bold = font["bold"].get<bool>();
    for (const nlohmann::json& side : cell["borders"])
        dump.borders.push_back(textOf(side));
    return dump;
}

int numberOr(const nlohmann::json& value, int otherwise)
{
    return value.is_number() ? value.get<int>() : otherwise;
}

pageDump pageOf(const nlohmann::json& page)
{
    pageDump dump;
    dump.orientation = textOf(page["orientation"]);
    dump.fitToPage = page["fitToPage"].get<bool>();
    dump.fitToWidth = numberOr(page["fitToWidth"], -1);
    dump.fitToHeight = numberOr(page["fitToHeight"], -1);
    dump.scale = numberOr(page["scale"], -1);
    dump.header = textOf(page["header"]);
    dump.headerLeft = textOf(page["headerLeft"]);
    dump.footer = textOf(page["footer"]);
    dump.headerSize = numberOr(page["headerSize"], 0);
    dump.footerSize = numberOr(page["footerSize"], 0);
    dump.rightToLeft = page["rightToLeft"].get<bool>();
    dump.freeze = textOf(page["freeze"]);
    dump.titleRows = textOf(page["titleRows"]);
    dump.titleCols = textOf(page["titleCols"]);
    for (const nlohmann::json& at : page["rowBreaks"])
        dump.rowBreaks.push_back(at.get<int>());
    for (const nlohmann::json& at : page["colBreaks"])
        dump.colBreaks.push_back(at.get<int>());
    return dump;
}

// JSON keys are texts, so they are converted for the map to sort by number: 2 comes before 10,
// where "10" would come before "2".
std::map<int, double> sizesOf(const nlohmann::json& sizes)
{
    std::map<int, double> result;
    for (const auto& [key, value] : sizes.items())
        result[std::stoi(key)] = value.get<double>();
    return result;
}

} // namespace

// The row {"Total hours", "", "", "12"} becomes {"Total hours", "12"}. Only a row that begins with
// one of the four labels changes; empty cells after the figure stay.
textRows figuresTogether(textRows rows)
{
    for (std::vector<std::string>& row : rows) {
        static const char* const labels[] = {"Total hours", "Hole hours", "Min days between lessons",
                                             "Max days between lessons"};
        if (row.size() < 2 || std::find(std::begin(labels), std::end(labels), row.front()) == std::end(labels))
            continue;
        auto end = row.begin() + 1;
        while (end != row.end() && end->empty())
            ++end;
        row.erase(row.begin() + 1, end);
    }
    return rows;
}

std::vector<std::vector<std::string>> sheetDump::rows() const
{
    // Cells come in row order; blank cells are left out of the trimmed rows.
    std::vector<std::vector<std::string>> result;
    for (const cellDump& cell : cells) {
        // Rows and columns count from 1, and the sheet grows on demand: a first cell in row 3
        // makes three rows, the first two empty.
        if (static_cast<int>(result.size()) < cell.row)
            result.resize(cell.row);
        std::vector<std::string>& row = result[cell.row - 1];
        if (static_cast<int>(row.size()) < cell.col)
            row.resize(cell.col);
        row[cell.col - 1] = cell.value;
    }
    return trimmed(result);
}

// The pointer leads into cells, so it lasts only as long as the dump, unchanged. A blank cell that
// was stored is found with an empty value; null means that no cell was stored there.
const cellDump* sheetDump::cellAt(int row, int col) const
{
    for (const cellDump& cell : cells)
        if (cell.row == row && cell.col == col)
            return &cell;
    return nullptr;
}

std::vector<std::string> workbookDump::titles() const
{
    std::vector<std::string> result;
    for (const sheetDump& sheet : sheets)
        result.push_back(sheet.title);
    return result;
}

const sheetDump* workbookDump::sheet(const std::string& title) const
{
    for (const sheetDump& candidate : sheets)
        if (candidate.title == title)
            return &candidate;
    return nullptr;
}

std::optional<workbookDump> readWorkbook(const std::string& path)
{
    const commandResult read =
        runCommand("/usr/bin/python3 " + shellQuote(std::string(ORVALIS_TEST_TOOLS) + "/xlsxDump.py") + " " +
                   shellQuote(path));
    if (read.status != 0) {
        ADD_FAILURE() << "openpyxl cannot read " << path << ": " << read.err;
        return std::nullopt;
    }
    // With exceptions turned off, a text that is not JSON gives a discarded value, which is tested
    // next instead of ending the test run.
    const nlohmann::json parsed = nlohmann::json::parse(read.out, nullptr, false);
    if (parsed.is_discarded()) {
        ADD_FAILURE() << "unreadable dump of " << path;
        return std::nullopt;
    }
    workbookDump dump;
    for (const nlohmann::json& sheet : parsed["sheets"]) {
        sheetDump sheetRead;
        sheetRead.title = sheet["title"].get<std::string>();
        for (const nlohmann::json& cell : sheet["cells"])
            sheetRead.cells.push_back(cellOf(cell));
        sheetRead.page = pageOf(sheet["page"]);
        sheetRead.widths = sizesOf(sheet["widths"]);
        sheetRead.heights = sizesOf(sheet["heights"]);
        for (const nlohmann::json& range : sheet["merged"])
            sheetRead.merged.push_back(range.get<std::string>());
        dump.sheets.push_back(std::move(sheetRead));
    }
    // Whatever openpyxl forgives, the workbook must also pass the check the
    // save itself makes, and have every part well-formed.
    if (const coreResult checked = checkPackageFully(path, dump.sheets.size()); !checked) {
        ADD_FAILURE() << path << " is not a complete workbook package: " << checked.cause();
        return std::nullopt;
    }
    return dump;
}

std::optional<std::string> packageMember(const std::string& path, const std::string& member)
{
    unzFile archive = unzOpen64(path.c_str());
    if (archive == nullptr)
        return std::nullopt;
    std::optional<std::string> text;
    if (unzLocateFile(archive, member.c_str(), 1) == UNZ_OK && unzOpenCurrentFile(archive) == UNZ_OK) {
        std::string content;
        char buffer[65536];
        int got = 0;
        while ((got = unzReadCurrentFile(archive, buffer, sizeof buffer)) > 0)
            content.append(buffer, static_cast<std::size_t>(got));
        // A read gives 0 at the end of the member and a negative number on an error. Closing
        // reports a wrong checksum once all of it is read, so a damaged member gives nothing
        // rather than part of its text.
        if (unzCloseCurrentFile(archive) == UNZ_OK && got == 0)
            text = std::move(content);
    }
    unzClose(archive);
    return text;
}

bool mutatePackage(const std::string& from, const std::string& to, const std::string& action,
                   const std::string& member, const std::string& text)
{
    const commandResult made = runCommand(
        "/usr/bin/python3 " + shellQuote(std::string(ORVALIS_TEST_TOOLS) + "/mutatePackage.py") + " " +
        shellQuote(from) + " " + shellQuote(to) + " " + action + " " + shellQuote(member) + " " + shellQuote(text));
    EXPECT_EQ(made.status, 0) << made.err;
    return made.status == 0;
}

textRows tableRows(const std::vector<std::string>& lines)
{
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : lines) {
        std::vector<std::string> row;
        // An empty line is a row without cells, while "|" is a row of two empty cells.
        if (!line.empty()) {
            std::size_t start = 0;
            while (true) {
                const std::size_t bar = line.find('|', start);
                // At the last cell bar is npos, and the huge count that results makes substr take
                // the rest of the line: "a||c" gives "a", "" and "c".
                row.push_back(line.substr(start, bar - start));
                if (bar == std::string::npos)
                    break;
                start = bar + 1;
            }
        }
        rows.push_back(row);
    }
    return rows;
}

// Cells go before rows, because a row of blank cells only counts as empty once they are removed.
// Empty rows between filled ones stay.
textRows trimmed(textRows rows)
{
    for (auto& row : rows)
        while (!row.empty() && row.back().empty())
            row.pop_back();
    while (!rows.empty() && rows.back().empty())
        rows.pop_back();
    return rows;
}

textRows gridRows(const scheduleGrid& grid)
{
    textRows rows;
    for (int r = 0; r < grid.rows; ++r) {
        rows.emplace_back();
        for (int c = 0; c < grid.cols; ++c)
            rows.back().push_back(grid.at(r, c));
    }
    return trimmed(rows);
}

// The first line sets the number of columns. Three empty lines make a grid of three rows and no
// columns.
scheduleGrid gridOf(const std::vector<std::string>& lines)
{
    scheduleGrid grid;
    const textRows rows = tableRows(lines);
    grid.rows = static_cast<int>(rows.size());
    grid.cols = rows.empty() ? 0 : static_cast<int>(rows.front().size());
    for (const auto& row : rows) {
        EXPECT_EQ(static_cast<int>(row.size()), grid.cols) << "rows of unequal length";
        grid.cells.insert(grid.cells.end(), row.begin(), row.end());
    }
    // After a row of the wrong length, already a test failure, this still keeps cells at rows
    // times cols: rows of 2 and 3 cells are cut from 5 cells to 4.
    grid.cells.resize(static_cast<std::size_t>(grid.rows) * grid.cols);
    return grid;
}

textRows& operator+=(textRows& rows, const textRows& more)
{
    // The two must be different objects, since a vector cannot insert a range of its own elements.
    rows.insert(rows.end(), more.begin(), more.end());
    return rows;
}
