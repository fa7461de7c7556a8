/*
 * Writes workbook cells as tagged binary records, in the order of the calls. Every method goes
 * through bytes(), which remembers the first failure in a shared flag and then writes nothing
 * more, so callers need to look only at the result of finish().
 */
#include "cellDumpWriter.h"

namespace {
// cellDumpReader compares the start of a file with the same text, so both must change together.
const char magic[] = "ORVCELLS3\n";
}

cellDumpWriter::cellDumpWriter(const std::string& path) : file(std::fopen(path.c_str(), "wb"))
{
    if (file == nullptr)
        failed = true;
    else
        bytes(magic, sizeof magic - 1);
}

cellDumpWriter::~cellDumpWriter()
{
    if (file != nullptr)
        std::fclose(file);
}

void cellDumpWriter::bytes(const void* data, std::size_t size)
{
    if (!failed && std::fwrite(data, 1, size, file) != size)
        failed = true;
}

void cellDumpWriter::text(const std::string& value)
{
    const auto length = static_cast<std::uint32_t>(value.size());
    bytes(&length, sizeof length);
    // The stored length leaves out the closing 0 that is written as well: "abc" gives length 3,
    // then 4 bytes.
    bytes(value.c_str(), value.size() + 1);
}

void cellDumpWriter::sheet(const std::string& title, std::uint8_t flags, const std::string& header)
{
    bytes("S", 1);
    text(title);
    bytes(&flags, 1);
    text(header);
    ++sheets;
}

void cellDumpWriter::beginRow(std::uint32_t count, double height)
{
    bytes("R", 1);
    bytes(&count, sizeof count);
    bytes(&height, sizeof height);
}

void cellDumpWriter::cell(const std::string& value, std::uint8_t style)
{
    bytes(&style, 1);
    text(value);
    // Empty cells are written to keep their column but are not counted.
    if (!value.empty())
        ++cells;
}

void cellDumpWriter::widths(const std::vector<double>& columnWidths)
{
    bytes("W", 1);
    const auto count = static_cast<std::uint32_t>(columnWidths.size());
    bytes(&count, sizeof count);
    bytes(columnWidths.data(), columnWidths.size() * sizeof(double));
}

void cellDumpWriter::pages(const pagePlan& plan)
{
    bytes("P", 1);
    const std::uint8_t onePage = plan.onePage ? 1 : 0;
    const auto scale = static_cast<std::uint16_t>(plan.scale);
    const std::uint8_t repeatRow = plan.repeatFirstRow ? 1 : 0;
    const std::uint8_t repeatColumn = plan.repeatFirstColumn ? 1 : 0;
    // Written field by field, so no struct padding gets into the file.
    bytes(&onePage, 1);
    bytes(&scale, sizeof scale);
    bytes(&repeatRow, 1);
    bytes(&repeatColumn, 1);
    for (const std::vector<int>* breaks : {&plan.rowBreaks, &plan.columnBreaks}) {
        const auto count = static_cast<std::uint32_t>(breaks->size());
        bytes(&count, sizeof count);
        for (int at : *breaks) {
            const auto index = static_cast<std::uint32_t>(at);
            bytes(&index, sizeof index);
        }
    }
}

bool cellDumpWriter::finish()
{
    if (file == nullptr)
        return false;
    bytes("E", 1);
    // Closing flushes the buffered output, so a full disk may show up only here.
    if (std::fclose(file) != 0)
        failed = true;
    // Keeps the destructor from closing the file a second time.
    file = nullptr;
    return !failed;
}
