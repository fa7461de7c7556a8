#include "export/writerSheet.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include <xlsxwriter.h>

#include "export/utf8Text.h"
#include "export/workbookLimits.h"
#include "export/writerFaults.h"
#include "export/xlsxWorkbook.h"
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

// Whether valid text takes at most the UTF-16 units a cell holds: each
// byte takes at most one.
bool withinCellUnits(std::string_view text)
{
    return text.size() <= maxCellUnits || utf16Length(text) <= maxCellUnits;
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
    : worksheet(sheet), formats(workbookFormats), bytesBound(pageSetUpBytes),
      lineLimit(formats.measure != nullptr ? formats.measure->mostLines() : 1), title(std::move(sheetTitle))
{
}

coreError writerSheet::fail(coreError error, std::int64_t at, const std::string& why)
{
    return failAt(error, rowOpen ? row : -1, at, why);
}

coreError writerSheet::failAt(coreError error, std::int64_t atRow, std::int64_t at, const std::string& why)
{
    if (failed.ok()) {
        std::string detail = atRow >= 0
                                 ? filledText(_("sheet \"%1$s\", cell %2$s"), {title, cellReference(atRow, at)})
                                 : filledText(_("sheet \"%s\", no row begun"), {title});
        if (!why.empty())
            // Translators: %1$s is what failed ("The saved workbook failed its check") or where
            // (a sheet, a cell), %2$s why, in detail.
            detail = filledText(_("%1$s: %2$s"), {detail, why});
        failed = {error, detail};
    }
    return error;
}

void writerSheet::setColumnRoom(std::vector<double> room, double others)
{
    columnRoom = std::move(room);
    otherRoom = others;
}

double writerSheet::roomOf(std::int64_t at) const
{
    return static_cast<std::size_t>(at) < columnRoom.size() ? columnRoom[static_cast<std::size_t>(at)] : otherRoom;
}

void writerSheet::beginRow()
{
    endRow();
    ++row;
    column = 0;
    rowOpen = true;
    rowLines = 0;
    givenHeight = 0;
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
            if (formats.sink != nullptr)
                formats.sink->merge(merge->firstRow, merge->lastRow, merge->column, merge->style);
        }
        merge = merges.erase(merge);
    }
    if ((givenHeight > 0 || rowLines > 0) && worksheet != nullptr && row < sheetRows) {
        bytesBound += elementBytes;
        const double height = givenHeight > 0 ? givenHeight : formats.measure->rowPoints(rowLines);
        worksheet_set_row(worksheet, static_cast<lxw_row_t>(row), height, nullptr);
        if (formats.sink != nullptr)
            formats.sink->rowHeight(row, height);
        if (dayHours > 0)
            rowPoints.push_back(height);
    } else if (dayHours > 0) {
        rowPoints.push_back(defaultRowPoints);
    }
}

void writerSheet::finish()
{
    if (worksheet == nullptr)
        return;
    endRow();
    merges.clear();
    // An entity's columns are those the workbook laid out, its pages
    // planned before its rows were written.
    if (dayHours == 0) {
        setWidths();
        setUpPages(entityPlan);
        return;
    }
    // The summary's columns are as wide as their widest text, within the
    // room they were given: a row's lines, counted in that room, stay what
    // they are.
    std::vector<double> widths(static_cast<std::size_t>(usedColumns), 0.0);
    for (std::int64_t at = 0; at < usedColumns; ++at) {
        const double text = static_cast<std::size_t>(at) < textPoints.size() ? textPoints[static_cast<std::size_t>(at)] : 0;
        const double fitted = std::min(pixelRoom(text), pixelRoomWithin(roomOf(at)));
        if (static_cast<std::size_t>(at) >= columnRoom.size())
            columnRoom.resize(static_cast<std::size_t>(at) + 1, otherRoom);
        columnRoom[static_cast<std::size_t>(at)] = fitted;
        widths[static_cast<std::size_t>(at)] = columnWidthFor(fitted);
    }
    setWidths();
    textPoints.clear();
    setUpPages(planSummaryPages(rowPoints, printedWidths(widths), dayHours, formats.fontPoints).plan);
    rowPoints.clear();
}

// The given columns one by one, the others after them in one range.
void writerSheet::setWidths()
{
    const auto set = [this](std::int64_t first, std::int64_t last, double room) {
        const double width = columnWidthFor(room);
        if (width <= 0 || first > last)
            return;
        bytesBound += elementBytes;
        worksheet_set_column(worksheet, static_cast<lxw_col_t>(first), static_cast<lxw_col_t>(last), width, nullptr);
        if (formats.sink != nullptr)
            formats.sink->columnWidth(first, last, width);
    };
    const std::int64_t given = std::min<std::int64_t>(static_cast<std::int64_t>(columnRoom.size()), usedColumns);
    for (std::int64_t at = 0; at < given; ++at)
        set(at, at, columnRoom[static_cast<std::size_t>(at)]);
    set(given, std::min<std::int64_t>(usedColumns, sheetColumns) - 1, otherRoom);
}

void writerSheet::setUpPages(const pagePlan& plan)
{
    // Each sheet's pages are numbered from 1, with its own count, and the
    // margins above and below leave the header and footer their room.
    const double headerPoints = std::max(formats.fontPoints, defaultFontPoints);
    const double margin = verticalMargin(headerPoints);
    worksheet_set_margins(worksheet, sideMargin, sideMargin, margin, margin);
    worksheet_set_start_page(worksheet, 1);
    const std::string footer = pageFooterText(static_cast<int>(formats.fontPoints), plan.pages);
    worksheet_set_footer(worksheet, footer.c_str());
    if (formats.sink != nullptr)
        formats.sink->pages(plan, sideMargin, margin, footer);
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
        usedColumns = std::max(usedColumns, at + 1);
        rowLines = std::max(rowLines, 1);
        noteMerge(at, cell);
        bytesBound += elementBytes;
        const lxw_error written = worksheet_write_blank(worksheet, static_cast<lxw_row_t>(row),
                                                        static_cast<lxw_col_t>(at), formats.of(cell.style));
        if (formats.sink != nullptr)
            formats.sink->blank(row, at, cell.style);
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
    const bool bold = cell.style == cellStyle::header;
    usedColumns = std::max(usedColumns, at + 1);
    // A table's text of a sheet written as it goes is measured first, which
    // finds whether it needs repair; the others are checked here, unless
    // they were measured so before.
    if (givenHeight <= 0 && (cell.style == cellStyle::table || cell.style == cellStyle::header))
        return writeTable(at, cell.value, bold, cell);
    std::size_t units = 0;
    if (cell.asIs || isWorkbookText(cell.value, units)) {
        if (!withinCellUnits(cell.value))
            return fail(coreError::cellTooLong, at);
        rowLines = std::max(rowLines, 1);
        noteMerge(at, cell);
        return writeText(at, holdsEscape(cell.value) ? withLiteralEscapes(cell.value).c_str() : cell.value.c_str(),
                         cell.style);
    }
    const std::string text = workbookText(cell.value);
    if (!withinCellUnits(text))
        return fail(coreError::cellTooLong, at);
    rowLines = std::max(rowLines, 1);
    noteMerge(at, cell);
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
    usedColumns = std::max(usedColumns, at + 1);
    rowLines = std::max(rowLines, 1);
    bytesBound += elementBytes;
    const lxw_error written = worksheet_write_number(worksheet, static_cast<lxw_row_t>(row),
                                                     static_cast<lxw_col_t>(at), value, formats.of(style));
    if (formats.sink != nullptr)
        formats.sink->number(row, at, value, style);
    return written == LXW_NO_ERROR ? coreError::none : fail(coreError::writerFailed, at, lxw_strerror(written));
}

// A table's text of a sheet written as it goes (the summary), its row as
// tall as its lines in its column's room; a text of more lines than a row
// can be tall for shares its lines between its lessons. A text that needs
// repair is repaired and measured again.
coreError writerSheet::writeTable(std::int64_t at, const std::string& text, bool bold, const textCellRecord& cell)
{
    const cellStyle style = cell.style;
    const cellMeasure& measure = *formats.measure;
    const double room = roomOf(at);
    const cellExtent extent = measure.measure(text, bold, room);
    if (!extent.asIs) {
        const std::string repaired = workbookText(text);
        if (!withinCellUnits(repaired))
            return fail(coreError::cellTooLong, at);
        return writeTable(at, repaired, bold, cell);
    }
    if (!withinCellUnits(text))
        return fail(coreError::cellTooLong, at);
    if (extent.lines <= lineLimit) {
        noteMerge(at, cell);
        noteText(at, extent.points, extent.lines);
        return writeText(at, holdsEscape(text) ? withLiteralEscapes(text).c_str() : text.c_str(), style);
    }
    // Too many lines for a row: the lessons share lines. Rows written
    // before are as tall as their lines at this column's width, so the
    // column does not grow for it.
    const std::string shared = sharedLines(text);
    const cellExtent sharedExtent = measure.measure(shared, bold, room);
    noteMerge(at, cell);
    noteText(at, sharedExtent.points, std::min(sharedExtent.lines, lineLimit));
    return writeText(at, withLiteralEscapes(shared).c_str(), style);
}

// A text of the column took that many points across and that many lines.
void writerSheet::noteText(std::int64_t at, double points, int lines)
{
    if (static_cast<std::size_t>(at) >= textPoints.size())
        textPoints.resize(static_cast<std::size_t>(at) + 1, 0.0);
    double& widest = textPoints[static_cast<std::size_t>(at)];
    widest = std::max(widest, points);
    rowLines = std::max(rowLines, lines);
}

// A cell of more than one row is merged down once its last row is written.
void writerSheet::noteMerge(std::int64_t at, const textCellRecord& cell)
{
    if (cell.rows > 1)
        merges.push_back({at, row, row + cell.rows - 1, cell.style});
}

coreError writerSheet::writeText(std::int64_t at, const char* text, cellStyle style)
{
    // The cell element with its reference, style and inline string, and
    // the text with its XML escapes (at most 6 bytes for each byte given).
    bytesBound += elementBytes + 6 * std::strlen(text);
    const lxw_error written = worksheet_write_string(worksheet, static_cast<lxw_row_t>(row),
                                                     static_cast<lxw_col_t>(at), text, formats.of(style));
    if (formats.sink != nullptr)
        formats.sink->text(row, at, text, style);
    return written == LXW_NO_ERROR ? coreError::none : fail(coreError::writerFailed, at, lxw_strerror(written));
}
