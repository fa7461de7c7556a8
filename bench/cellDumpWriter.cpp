/*
 * Turns the calls an export's sheets make into tagged records, appended to a binary file in the
 * order of the calls, so that reading the file repeats them. Every write ends in bytes(), which
 * keeps one failure flag: after the first short write nothing more is written, and finish()
 * reports it. finish() has to come last, as it writes the end record without which the reader's
 * walk returns false.
 */
#include "cellDumpWriter.h"

#include <cstring>

#include "export/exportOptions.h"

namespace {
const char magic[] = "ORVCELLS5\n";
}

cellDumpWriter::cellDumpWriter(const std::string& path) : file(std::fopen(path.c_str(), "wb"))
{
    // A failed open sets the flag, so later calls skip their writes and the null file isn't used.
    if (file == nullptr)
        failed = true;
    else
        bytes(magic, sizeof magic - 1);
}

cellDumpWriter::~cellDumpWriter()
{
    // finish() sets file to null, so this closes only a file that wasn't finished.
    if (file != nullptr)
        std::fclose(file);
}

void cellDumpWriter::bytes(const void* data, std::size_t size)
{
    if (!failed && std::fwrite(data, 1, size, file) != size)
        failed = true;
}

void cellDumpWriter::string(const char* value, std::size_t length)
{
    put(static_cast<std::uint32_t>(length));
    // The 0 after the text is written but not counted: "Mo" gives the length 2 and then three
    // bytes. The reader can then hand out pointers into its buffer. value must end in a 0.
    bytes(value, length + 1);
}

void cellDumpWriter::place(char tag, std::int64_t row, std::int64_t column, cellStyle style)
{
    bytes(&tag, 1);
    // The casts fix the sizes at 4, 2 and 1 bytes, which the reader takes in this same order.
    put(static_cast<std::uint32_t>(row));
    put(static_cast<std::uint16_t>(column));
    put(static_cast<std::uint8_t>(style));
}

void cellDumpWriter::formats(const exportFont* chosen)
{
    bytes("F", 1);
    put(static_cast<std::uint8_t>(chosen != nullptr ? 1 : 0));
    const std::string name = chosen != nullptr ? chosen->name : std::string();
    string(name.c_str(), name.size());
    put(static_cast<double>(chosen != nullptr ? chosen->size : 0));
}

void cellDumpWriter::sheet(const std::string& title, const std::string& header, bool rightToLeft, bool summary)
{
    bytes("S", 1);
    string(title.c_str(), title.size());
    string(header.c_str(), header.size());
    // A right to left summary gives 3.
    put(static_cast<std::uint8_t>((summary ? 1 : 0) | (rightToLeft ? 2 : 0)));
    ++sheets;
}

void cellDumpWriter::resume(std::size_t sheet)
{
    bytes("R", 1);
    put(static_cast<std::uint32_t>(sheet));
}

void cellDumpWriter::text(std::int64_t row, std::int64_t column, const char* value, cellStyle style)
{
    place('T', row, column, style);
    string(value, std::strlen(value));
    ++cells;
}

void cellDumpWriter::blank(std::int64_t row, std::int64_t column, cellStyle style)
{
    // Blank cells don't count in cells.
    place('B', row, column, style);
}

void cellDumpWriter::number(std::int64_t row, std::int64_t column, double value, cellStyle style)
{
    place('N', row, column, style);
    put(value);
    ++cells;
}

void cellDumpWriter::merge(std::int64_t firstRow, std::int64_t lastRow, std::int64_t column, cellStyle style)
{
    bytes("M", 1);
    put(static_cast<std::uint32_t>(firstRow));
    put(static_cast<std::uint32_t>(lastRow));
    put(static_cast<std::uint16_t>(column));
    put(static_cast<std::uint8_t>(style));
}

void cellDumpWriter::rowHeight(std::int64_t row, double points)
{
    bytes("H", 1);
    put(static_cast<std::uint32_t>(row));
    put(points);
}

void cellDumpWriter::columnWidth(std::int64_t first, std::int64_t last, double width)
{
    bytes("W", 1);
    put(static_cast<std::uint16_t>(first));
    put(static_cast<std::uint16_t>(last));
    put(width);
}

void cellDumpWriter::pages(const pagePlan& plan, double sides, double topAndBottom, const std::string& footer)
{
    bytes("P", 1);
    put(static_cast<std::uint8_t>(plan.onePage ? 1 : 0));
    put(static_cast<std::uint16_t>(plan.scale));
    put(static_cast<std::uint8_t>(plan.repeatFirstRow ? 1 : 0));
    put(static_cast<std::uint8_t>(plan.repeatFirstColumn ? 1 : 0));
    for (const std::vector<int>* breaks : {&plan.rowBreaks, &plan.columnBreaks}) {
        put(static_cast<std::uint32_t>(breaks->size()));
        for (int at : *breaks)
            put(static_cast<std::uint32_t>(at));
    }
    put(sides);
    put(topAndBottom);
    string(footer.c_str(), footer.size());
}

bool cellDumpWriter::finish()
{
    if (file == nullptr)
        return false;
    bytes("E", 1);
    // Closing writes out what is still buffered, so a full disk may show only here.
    if (std::fclose(file) != 0)
        failed = true;
    file = nullptr;
    return !failed;
}
