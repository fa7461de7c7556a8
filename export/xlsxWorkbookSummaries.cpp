// The summary sheets of xlsxWorkbook: one row per entity, one block of
// maxHours columns per day.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>
#include <unordered_map>

#include "export/workbookLimits.h"
#include "export/xlsxWorkbook.h"
#include "model/timeTable.h"
#include "views/hourIndex.h"
#include "views/scheduleGrid.h"
#include "views/timetableGrids.h"

namespace {

struct summaryLayout {
    int maxDays = 0;
    int maxHours = 0;

    int blockStart(int day) const { return 1 + (day - 1) * maxHours; }
};

// The summary goes into the sheet row by row, never whole: only its shape
// is bounded, by what a sheet can hold, while each entity's grid stays
// within maxGridCells.
bool summaryFits(const summaryLayout& layout, std::size_t entities)
{
    const std::int64_t rows = static_cast<std::int64_t>(entities) + 2;
    const std::int64_t cols = static_cast<std::int64_t>(layout.maxHours) * layout.maxDays + 1;
    return rows <= sheetRows && cols <= sheetColumns;
}

// Row 0 gets the day names above each of the day's hours, so that every
// page of the summary shows its hours' day however the pages break; row 1
// the hour names across each block. The corner is left empty.
void writeSummaryHeaders(scheduleGrid& headers, const summaryLayout& layout, const scheduleGrid& first)
{
    const int days = std::min(first.cols - 1, layout.maxDays);
    const int hours = std::min(first.rows - 1, layout.maxHours);
    for (int day = 1; day <= days; ++day) {
        for (int hourRow = 1; hourRow <= layout.maxHours; ++hourRow)
            headers.at(0, layout.blockStart(day) + hourRow - 1) = first.at(0, day);
        for (int hourRow = 1; hourRow <= hours; ++hourRow)
            headers.at(1, layout.blockStart(day) + hourRow - 1) = first.at(hourRow, 0);
    }
}

// A grid of that many rows of the summary's width, all cells empty.
void blankRows(scheduleGrid& rows, const summaryLayout& layout, int count)
{
    rows.rows = count;
    rows.cols = layout.maxHours * layout.maxDays + 1;
    rows.cells.assign(static_cast<std::size_t>(rows.rows) * rows.cols, std::string());
}

// An entity's row: its name in the table's header column, then its grid's
// cells day by day, each day a block of maxHours columns.
coreError writeEntityRow(xlsxWorkbook& book, const summaryLayout& layout, const std::string& name,
                         const scheduleGrid& grid, textCellRecord& cell)
{
    writerSheet* const sheet = book.currentSheet();
    if (sheet == nullptr)
        return coreError::writerFailed;
    sheet->beginRow();
    cell.value = name;
    cell.style = cellStyle::header;
    if (const coreError added = sheet->addCell(cell); added != coreError::none)
        return added;
    cell.style = cellStyle::table;
    const int days = std::min(grid.cols - 1, layout.maxDays);
    const int hours = std::min(grid.rows - 1, layout.maxHours);
    for (int day = 1; day <= layout.maxDays; ++day) {
        for (int hourRow = 1; hourRow <= layout.maxHours; ++hourRow) {
            if (day <= days && hourRow <= hours)
                cell.value = grid.at(hourRow, day);
            else
                cell.value.clear();
            if (const coreError added = sheet->addCell(cell); added != coreError::none)
                return added;
        }
    }
    sheet->endRow();
    return coreError::none;
}

// Writes the summary: the headers from the first entity's grid, then one
// row per entity from its grid, built by buildGrid(entity, grid).
// summaryTooLarge when a sheet cannot hold it; weekTooLarge when a grid
// cannot be built, which the callers have made sure only a grid too large
// for maxGridCells can cause.
template <class T, class BuildGrid>
coreError writeSummary(xlsxWorkbook& book, const summaryLayout& layout, const fetMapPtr<T>& entities,
                       BuildGrid buildGrid)
{
    if (!summaryFits(layout, entities.count()))
        return coreError::summaryTooLarge;
    writerSheet* const sheet = book.currentSheet();
    if (sheet == nullptr)
        return coreError::writerFailed;
    // The hours' columns are as narrow as lets a whole day fit a printed
    // page beside the names.
    double names = 0;
    for (const auto& entry : entities)
        names = std::max(names, book.textPoints(entry.first, true));
    book.setSummaryColumns(names, layout.maxHours);
    scheduleGrid grid;
    textCellRecord cell;
    bool first = true;
    for (const auto& [name, entity] : entities) {
        if (!buildGrid(*entity, grid))
            return coreError::weekTooLarge;
        if (first) {
            scheduleGrid headers;
            blankRows(headers, layout, 2);
            writeSummaryHeaders(headers, layout, grid);
            if (const coreError written = book.writeGrid(headers, 2); written != coreError::none)
                return written;
            first = false;
        }
        if (const coreError written = writeEntityRow(book, layout, name, grid, cell);
            written != coreError::none)
            return written;
    }
    return coreError::none;
}

// The maxima over every entity's grid; nothingToExport when there is no
// entity, a grid cannot be built or it has no day or no hour, weekTooLarge
// when one would exceed maxGridCells. shapeOf(entity, rows, cols) gives a
// grid's shape without building it, false where there is none.
template <class ShapeOf>
coreError sharedLayout(const fetMapPtr<namedObjects<std::string>>& entities, ShapeOf shapeOf, summaryLayout& layout)
{
    if (entities.empty())
        return coreError::nothingToExport;
    bool tooLarge = false;
    for (const auto& [name, entity] : entities) {
        int rows = 0;
        int cols = 0;
        if (!shapeOf(entity, rows, cols))
            return coreError::nothingToExport;
        tooLarge = tooLarge || !gridShapeFits(rows, cols);
        layout.maxDays = std::max(layout.maxDays, cols - 1);
        layout.maxHours = std::max(layout.maxHours, rows - 1);
    }
    if (tooLarge)
        return coreError::weekTooLarge;
    return layout.maxDays == 0 || layout.maxHours == 0 ? coreError::nothingToExport : coreError::none;
}

// The same for the teachers, from their day and hour counts.
coreError teachersLayout(const timeTable& table, summaryLayout& layout)
{
    bool tooLarge = false;
    for (const auto& [name, owner] : table.teachers) {
        layout.maxDays = std::max(layout.maxDays, static_cast<int>(owner->dayCount));
        layout.maxHours = std::max(layout.maxHours, static_cast<int>(owner->maxHoursPerDay));
        tooLarge = tooLarge || !gridShapeFits(owner->maxHoursPerDay + 1LL, owner->dayCount + 1LL);
    }
    if (table.teachers.empty() || layout.maxDays == 0 || layout.maxHours == 0)
        return coreError::nothingToExport;
    return tooLarge ? coreError::weekTooLarge : coreError::none;
}

// What the weeks of the students sets or rooms hours name span, found in
// one walk over the hours without gathering them: for each, the most days
// and the longest day among the teachers with an hour that names it, or
// with the school's week its days and hours, which the lessons without a
// teacher span too. A students set's week spans what the sets sharing a
// member with it span (weekSpanOf), the shape hourIndex::gridShape gives
// from the hours it gathers.
struct weekSpan {
    std::uint32_t days = 0;
    std::uint32_t hours = 0;
};

using spanMap = std::unordered_map<const namedObjects<std::string>*, weekSpan>;

spanMap namedSpans(const timeTable& table, weekKind kind)
{
    spanMap spans;
    const auto widenEach = [&spans, kind](const hour& slot, weekSpan by) {
        const auto widen = [&spans, by](const namedObjects<std::string>* entity) {
            weekSpan& span = spans[entity];
            span.days = std::max(span.days, by.days);
            span.hours = std::max(span.hours, by.hours);
        };
        if (kind == weekKind::rooms)
            slot.forEachRoom(widen);
        else
            slot.forEachStudentsSet(widen);
    };
    std::optional<weekSpan> school;
    if (table.school)
        school = weekSpan{static_cast<std::uint32_t>(std::min<std::size_t>(table.school->days.size(), INT_MAX - 1)),
                          static_cast<std::uint32_t>(std::min<std::size_t>(table.school->hours.size(), INT_MAX - 1))};
    for (const auto& [name, owner] : table.teachers)
        for (const teacherDay* day : owner->days)
            for (const hour* slot : day->hours)
                widenEach(*slot, school.value_or(weekSpan{owner->dayCount, owner->maxHoursPerDay}));
    if (school)
        for (const lessonWithoutTeacher& lesson : table.lessonsWithoutTeacher)
            widenEach(lesson.slot, *school);
    return spans;
}

weekSpan weekSpanOf(const timeTable& table, weekKind kind, const spanMap& spans,
                    const namedObjects<std::string>* entity)
{
    weekSpan span;
    const auto widen = [&spans, &span](const namedObjects<std::string>* named) {
        if (const auto found = spans.find(named); found != spans.end()) {
            span.days = std::max(span.days, found->second.days);
            span.hours = std::max(span.hours, found->second.hours);
        }
    };
    if (kind == weekKind::rooms)
        widen(entity);
    else
        for (const namedObjects<std::string>* named : table.namedSetsSharingWith(entity))
            widen(named);
    return span;
}

coreError writeSharedSummary(xlsxWorkbook& book, const hourIndex& index,
                             const fetMapPtr<namedObjects<std::string>>& entities, fieldSet fields)
{
    summaryLayout layout;
    const auto shapeOf = [&index](const namedObjects<std::string>* entity, int& rows, int& cols) {
        return index.gridShape(entity, rows, cols);
    };
    if (const coreError shaped = sharedLayout(entities, shapeOf, layout); shaped != coreError::none)
        return shaped;
    const auto buildGrid = [&index, fields](const namedObjects<std::string>& entity, scheduleGrid& grid) {
        return index.fillGrid(&entity, grid, fields, lessonLayout::lines);
    };
    return writeSummary(book, layout, entities, buildGrid);
}

} // namespace

coreError summaryShape(const timeTable& table)
{
    summaryLayout layout;
    return teachersLayout(table, layout);
}

coreError summaryShape(const timeTable& table, weekKind kind)
{
    const spanMap spans = namedSpans(table, kind);
    const auto shapeOf = [&](const namedObjects<std::string>* entity, int& rows, int& cols) {
        const weekSpan span = weekSpanOf(table, kind, spans, entity);
        if (span.days == 0 || span.hours == 0)
            return false;
        rows = static_cast<int>(span.hours) + 1;
        cols = static_cast<int>(span.days) + 1;
        return true;
    };
    summaryLayout layout;
    return sharedLayout(kind == weekKind::students ? table.students : table.rooms, shapeOf, layout);
}

coreError xlsxWorkbook::writeAllTeachers(const timeTable& table, fieldSet fields)
{
    summaryLayout layout;
    if (const coreError shaped = teachersLayout(table, layout); shaped != coreError::none)
        return shaped;
    const auto buildGrid = [&table, fields](const teacher& owner, scheduleGrid& grid) {
        return fillTeacherGrid(table, owner, grid, fields);
    };
    return writeSummary(*this, layout, table.teachers, buildGrid);
}

coreError xlsxWorkbook::writeAllStudents(const timeTable& table, const hourIndex& index, fieldSet fields)
{
    return writeSharedSummary(*this, index, table.students, fields);
}

coreError xlsxWorkbook::writeAllRooms(const timeTable& table, const hourIndex& index, fieldSet fields)
{
    return writeSharedSummary(*this, index, table.rooms, fields);
}
