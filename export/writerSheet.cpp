#include "export/writerSheet.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include <xlsxwriter.h>

#include "export/utf8Text.h"
#include "export/workbookLimits.h"
#include "export/writerFaults.h"
#include "model/ownWords.h"

namespace {

// Upper bounds on the bytes of the sheet's XML beyond its texts: an element
// with its reference and style (a cell, a blank, a number, a row's height,
// a column's width), and the page set-up (the page header, at most 255
// characters of up to 6 bytes each once escaped, the footer, the panes,
// fitting and print titles).
constexpr std::uint64_t elementBytes = 64;
constexpr std::uint64_t pageSetUpBytes = 4096;

// Page breaks as the writer takes them: at most LXW_BREAKS_MAX, the list
// ending in 0; the application breaks the pages after the last itself.
template <class Index>
std::vector<Index> breakList(const std::vector<int>& breaks)
{
    std::vector<Index> list;
    for (int at : breaks)
        if (list.size() < LXW_BREAKS_MAX)
            list.push_back(static_cast<Index>(at));
    list.push_back(0);
    return list;
}

// A cell's reference as a reader shows it ("C4"), for a cell outside the
// sheet too.
std::string cellReference(std::int64_t row, std::int64_t column)
{
    std::string letters;
    for (std::int64_t rest = column + 1; rest > 0; rest = (rest - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (rest - 1) % 26));
    return letters + std::to_string(row + 1);
}

// A page break inside a merged cell would print its text on one page and
// the rest of its rows empty on the next. A sheet with merged cells (the
// week layout's, of one table) is paged again as the plan pages it, a page
// full row after row at the plan's scale, but with the rows of a merged
// cell kept together: a cell that no longer fits the page begins the next
// one, and only one taller than a page is broken inside.
void keepMergedCellsWhole(pagePlan& plan, const std::vector<double>& rowPoints,
                          const std::vector<std::pair<std::int64_t, std::int64_t>>& merged)
{
    if (plan.onePage || plan.rowBreaks.empty() || merged.empty())
        return;
    const auto rows = static_cast<std::int64_t>(rowPoints.size());
    // The last row of the rows merged with each row, directly or through
    // another cell of the same rows.
    std::vector<std::int64_t> reach(rowPoints.size());
    for (std::int64_t row = 0; row < rows; ++row)
        reach[static_cast<std::size_t>(row)] = row;
    for (const auto& [first, last] : merged)
        for (std::int64_t row = first; row <= last && row < rows; ++row)
            reach[static_cast<std::size_t>(row)] = std::max(reach[static_cast<std::size_t>(row)], std::min(last, rows - 1));
    const double pageHeight = pageHeightAt(plan.scale / 100.0);
    const double repeated = plan.repeatFirstRow ? rowPoints.front() : 0;
    std::vector<int> breaks;
    double used = 0;
    bool rowsOnPage = false;
    const auto newPage = [&](std::int64_t row) {
        breaks.push_back(static_cast<int>(row));
        used = repeated;
        rowsOnPage = false;
    };
    for (std::int64_t row = 0; row < rows;) {
        std::int64_t end = reach[static_cast<std::size_t>(row)];
        for (std::int64_t inside = row; inside <= end; ++inside)
            end = std::max(end, reach[static_cast<std::size_t>(inside)]);
        double height = 0;
        for (std::int64_t at = row; at <= end; ++at)
            height += rowPoints[static_cast<std::size_t>(at)];
        if (rowsOnPage && used + height > pageHeight)
            newPage(row);
        if (used + height <= pageHeight) {
            used += height;
            rowsOnPage = true;
            row = end + 1;
            continue;
        }
        // Taller than a page: broken between its rows where a page is full.
        for (std::int64_t at = row; at <= end; ++at) {
            if (rowsOnPage && used + rowPoints[static_cast<std::size_t>(at)] > pageHeight)
                newPage(at);
            used += rowPoints[static_cast<std::size_t>(at)];
            rowsOnPage = true;
        }
        row = end + 1;
    }
    plan.rowBreaks = std::move(breaks);
}

} // namespace

lxw_format* sheetFormats::of(cellStyle style) const
{
    switch (style) {
    case cellStyle::table:
        return table;
    case cellStyle::header:
        return header;
    case cellStyle::number:
        return number;
    case cellStyle::plain:
        break;
    }
    return plain;
}

writerSheet::writerSheet(lxw_worksheet* sheet, const sheetFormats& workbookFormats, std::string sheetTitle)
    : worksheet(sheet), formats(workbookFormats), bytesBound(pageSetUpBytes), lineLimit(mostLines(formats.fontPoints)),
      title(std::move(sheetTitle))
{
}

coreError writerSheet::fail(coreError error, std::int64_t at, const std::string& why)
{
    if (failed.ok()) {
        std::string detail = row >= 0 && rowOpen
                                 ? filledText(_("sheet \"%1$s\", cell %2$s"), {title, cellReference(row, at)})
                                 : filledText(_("sheet \"%s\", no row begun"), {title});
        if (!why.empty())
            // Translators: %1$s is what failed ("The saved workbook failed its check") or where
            // (a sheet, a cell), %2$s why, in detail.
            detail = filledText(_("%1$s: %2$s"), {detail, why});
        failed = {error, detail};
    }
    return error;
}

void writerSheet::beginRow()
{
    endRow();
    ++row;
    column = 0;
    rowOpen = true;
    rowLines = 0;
    for (const downMerge& merge : merges)
        if (merge.firstRow < row && row <= merge.lastRow)
            rowLines = std::max(rowLines, merge.linesPerRow);
}

void writerSheet::endRow()
{
    if (!rowOpen)
        return;
    rowOpen = false;
    // The writer keeps one row at a time: a range is merged while its last
    // row is that row, its text already in its first cell.
    for (auto merge = merges.begin(); merge != merges.end();) {
        if (merge->lastRow != row) {
            ++merge;
            continue;
        }
        if (worksheet != nullptr && row < sheetRows && merge->column < sheetColumns) {
            bytesBound += elementBytes;
            worksheet_merge_range(worksheet, static_cast<lxw_row_t>(merge->firstRow),
                                  static_cast<lxw_col_t>(merge->column), static_cast<lxw_row_t>(merge->lastRow),
                                  static_cast<lxw_col_t>(merge->column), "", formats.of(merge->style));
            mergedRows.emplace_back(merge->firstRow, merge->lastRow);
        }
        merge = merges.erase(merge);
    }
    if (rowLines > 0 && worksheet != nullptr && row < sheetRows) {
        bytesBound += elementBytes;
        const double height = rowHeightFor(rowLines, formats.fontPoints);
        worksheet_set_row(worksheet, static_cast<lxw_row_t>(row), height, nullptr);
        rowPoints.push_back(height);
    } else {
        rowPoints.push_back(defaultRowPoints);
    }
}

void writerSheet::beginTable(int columns)
{
    tables.push_back({static_cast<int>(row + 1), static_cast<int>(row), columns});
}

void writerSheet::endTable()
{
    if (tables.empty())
        return;
    tables.back().lastRow = static_cast<int>(row);
    if (tables.back().lastRow < tables.back().firstRow)
        tables.pop_back();
}

void writerSheet::extendTable(int columns)
{
    if (tables.empty())
        return;
    tables.back().lastRow = static_cast<int>(row);
    tables.back().columns = std::max(tables.back().columns, columns);
}

void writerSheet::finish()
{
    if (worksheet == nullptr)
        return;
    endRow();
    std::vector<double> widths(columnCharacters.size(), 0.0);
    for (std::size_t at = 0; at < columnCharacters.size(); ++at)
        widths[at] = columnWidthFor(columnCharacters[at], formats.fontPoints);
    setWidths(widths);
    const std::vector<double> printed = printedWidths(widths);
    pagePlan plan = dayHours > 0 ? planSummaryPages(rowPoints, printed, dayHours, formats.fontPoints).plan
                                 : planEntityPages(rowPoints, printed, tables, formats.fontPoints);
    keepMergedCellsWhole(plan, rowPoints, mergedRows);
    setUpPages(plan);
    columnCharacters.clear();
    rowPoints.clear();
    tables.clear();
    merges.clear();
    mergedRows.clear();
}

void writerSheet::setWidths(const std::vector<double>& widths)
{
    for (std::size_t at = 0; at < widths.size(); ++at) {
        if (widths[at] <= 0)
            continue;
        bytesBound += elementBytes;
        worksheet_set_column(worksheet, static_cast<lxw_col_t>(at), static_cast<lxw_col_t>(at), widths[at], nullptr);
    }
}

void writerSheet::setUpPages(const pagePlan& plan)
{
    if (plan.onePage) {
        worksheet_fit_to_pages(worksheet, 1, 1);
        return;
    }
    if (plan.scale != 100)
        worksheet_set_print_scale(worksheet, static_cast<std::uint16_t>(plan.scale));
    if (!plan.rowBreaks.empty()) {
        std::vector<lxw_row_t> breaks = breakList<lxw_row_t>(plan.rowBreaks);
        bytesBound += elementBytes * breaks.size();
        worksheet_set_h_pagebreaks(worksheet, breaks.data());
    }
    if (!plan.columnBreaks.empty()) {
        std::vector<lxw_col_t> breaks = breakList<lxw_col_t>(plan.columnBreaks);
        bytesBound += elementBytes * breaks.size();
        worksheet_set_v_pagebreaks(worksheet, breaks.data());
    }
    if (plan.repeatFirstRow)
        worksheet_repeat_rows(worksheet, 0, 0);
    if (plan.repeatFirstColumn)
        worksheet_repeat_columns(worksheet, 0, 0);
}

void writerSheet::detach()
{
    worksheet = nullptr;
    rowOpen = false;
}

void writerSheet::noteExtent(std::int64_t at, const cellExtent& extent)
{
    if (static_cast<std::size_t>(at) >= columnCharacters.size())
        columnCharacters.resize(static_cast<std::size_t>(at) + 1, 0.0);
    if (extent.characters > columnCharacters[static_cast<std::size_t>(at)])
        columnCharacters[static_cast<std::size_t>(at)] = extent.characters;
    if (extent.lines > rowLines)
        rowLines = extent.lines;
}

// A merged cell's lines are shared out among its rows.
cellExtent writerSheet::spread(std::int64_t at, cellExtent extent, const textCellRecord& cell)
{
    if (cell.rows <= 1)
        return extent;
    const int perRow = (extent.lines + cell.rows - 1) / cell.rows;
    merges.push_back({at, row, row + cell.rows - 1, perRow, cell.style});
    extent.lines = perRow;
    return extent;
}

// A text that would take more lines than a row can be tall for gets a
// wider column.
cellExtent writerSheet::measure(std::int64_t at, std::string_view text, bool bold) const
{
    return measureCellWithin(text, bold, at == 0 ? maxColumnCharacters : columnCap, lineLimit, formats.fontPoints);
}

coreError writerSheet::addCell(const textCellRecord& cell)
{
    if (worksheet == nullptr)
        return coreError::writerFailed;
    if (!rowOpen)
        return fail(coreError::writerFailed, column);
    const std::int64_t at = column++;
    if (cell.value.empty()) {
        // Blanks past the sheet's edge hold nothing to lose.
        if (cell.style == cellStyle::plain || cell.style == cellStyle::number || row >= sheetRows ||
            at >= sheetColumns)
            return coreError::none;
        noteExtent(at, spread(at, {0, 1}, cell));
        bytesBound += elementBytes;
        const lxw_error written = worksheet_write_blank(worksheet, static_cast<lxw_row_t>(row),
                                                        static_cast<lxw_col_t>(at), formats.of(cell.style));
        return written == LXW_NO_ERROR ? coreError::none : fail(coreError::writerFailed, at, lxw_strerror(written));
    }
    if (writerFaults::strikes(writerOperation::addCell))
        return fail(coreError::writerFailed, at, _("the writer refused the cell"));
    if (row >= sheetRows || at >= sheetColumns)
        return fail(coreError::weekTooLarge, at, _("outside the 1,048,576 rows by 16,384 columns of a sheet"));
    // Every character or ill-formed sequence of at most 3 bytes counts at
    // least one unit, so a longer text cannot fit; refusing it here spares
    // converting a name of any size.
    if (cell.value.size() > 3 * maxCellUnits)
        return fail(coreError::cellTooLong, at);
    // Text that needs no repair and no escaping goes to the writer as it
    // is; the copies below are for the rest.
    std::size_t units = 0;
    const bool bold = cell.style == cellStyle::header;
    if (isWorkbookText(cell.value, units) && !holdsEscape(cell.value)) {
        if (units > maxCellUnits)
            return fail(coreError::cellTooLong, at);
        noteExtent(at, spread(at, measure(at, cell.value, bold), cell));
        return writeText(at, cell.value.c_str(), cell.style);
    }
    const std::string text = workbookText(cell.value);
    if (utf16Length(text) > maxCellUnits)
        return fail(coreError::cellTooLong, at);
    noteExtent(at, spread(at, measure(at, text, bold), cell));
    return writeText(at, withLiteralEscapes(text).c_str(), cell.style);
}

coreError writerSheet::addNumber(double value, cellStyle style)
{
    if (worksheet == nullptr)
        return coreError::writerFailed;
    if (!rowOpen)
        return fail(coreError::writerFailed, column);
    const std::int64_t at = column++;
    if (row >= sheetRows || at >= sheetColumns)
        return fail(coreError::weekTooLarge, at, _("outside the 1,048,576 rows by 16,384 columns of a sheet"));
    char digits[32];
    std::snprintf(digits, sizeof digits, "%g", value);
    noteExtent(at, measureCell(digits, style == cellStyle::header));
    bytesBound += elementBytes;
    const lxw_error written = worksheet_write_number(worksheet, static_cast<lxw_row_t>(row),
                                                     static_cast<lxw_col_t>(at), value, formats.of(style));
    return written == LXW_NO_ERROR ? coreError::none : fail(coreError::writerFailed, at, lxw_strerror(written));
}

coreError writerSheet::writeText(std::int64_t at, const char* text, cellStyle style)
{
    // The cell element with its reference, style and inline string, and
    // the text with its XML escapes (at most 6 bytes for each byte given).
    bytesBound += elementBytes + 6 * std::strlen(text);
    const lxw_error written = worksheet_write_string(worksheet, static_cast<lxw_row_t>(row),
                                                     static_cast<lxw_col_t>(at), text, formats.of(style));
    return written == LXW_NO_ERROR ? coreError::none : fail(coreError::writerFailed, at, lxw_strerror(written));
}
