#include "export/writerSheet.h"

#include <cstring>
#include <string>

#include <xlsxwriter.h>

#include "export/utf8Text.h"
#include "export/writerFaults.h"

namespace {

// The most characters a cell can hold, counted as Excel counts them.
constexpr std::size_t maxCellUnits = 32767;

} // namespace

writerSheet::writerSheet(lxw_worksheet* sheet, const std::vector<lxw_format*>& workbookStyles)
    : worksheet(sheet), styles(workbookStyles)
{
}

void writerSheet::beginRow()
{
    endRow();
    ++row;
    column = 0;
    rowOpen = true;
}

void writerSheet::endRow()
{
    rowOpen = false;
}

void writerSheet::detach()
{
    worksheet = nullptr;
    rowOpen = false;
}

coreError writerSheet::addCell(const textCellRecord& cell)
{
    if (worksheet == nullptr || !rowOpen || cell.styleIndex >= styles.size())
        return coreError::writerFailed;
    const std::int64_t at = column++;
    if (cell.value.empty())
        return coreError::none;
    if (writerFaults::strikes(writerOperation::addCell))
        return coreError::writerFailed;
    if (row >= LXW_ROW_MAX || at >= LXW_COL_MAX)
        return coreError::weekTooLarge;
    // Every character or ill-formed sequence of at most 3 bytes counts at
    // least one unit, so a longer text cannot fit; refusing it here spares
    // converting a name of any size.
    if (cell.value.size() > 3 * maxCellUnits)
        return coreError::cellTooLong;
    // Text that needs no repair and no escaping goes to the writer as it
    // is; the copies below are for the rest.
    std::size_t units = 0;
    if (isWorkbookText(cell.value, units) && !holdsEscape(cell.value))
        return units <= maxCellUnits ? writeText(at, cell.value.c_str(), cell.styleIndex) : coreError::cellTooLong;
    const std::string text = workbookText(cell.value);
    if (utf16Length(text) > maxCellUnits)
        return coreError::cellTooLong;
    return writeText(at, withLiteralEscapes(text).c_str(), cell.styleIndex);
}

coreError writerSheet::writeText(std::int64_t at, const char* text, std::uint32_t styleIndex)
{
    // The cell element with its reference, style and string index, and the
    // text with its XML escapes (at most 6 bytes for each byte given).
    constexpr std::uint64_t cellBytes = 64;
    bytesBound += cellBytes + 6 * std::strlen(text);
    const lxw_error written = worksheet_write_string(worksheet, static_cast<lxw_row_t>(row),
                                                     static_cast<lxw_col_t>(at), text, styles[styleIndex]);
    return written == LXW_NO_ERROR ? coreError::none : coreError::writerFailed;
}
