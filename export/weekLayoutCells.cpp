/*
 * Fills a grid with one week's lessons, a lesson of several hours standing in its first hour's
 * cell. weekCells writes the whole grid first; the loops then replace the text only at times that
 * hold lessons and set the row spans. Spans and cells share one index.
 */
#include "export/weekLayoutCells.h"

#include "export/exportSheets.h"
#include "model/timeTable.h"
#include "views/scheduleGrid.h"
#include "views/week.h"

void weekLayoutCells(const week& shown, fieldSet fields, weekKind kind, nameRef entity,
                     scheduleGrid& grid, weekLayoutGrid& spans)
{
    weekCells(shown, 0, grid);
    spans.rowSpans.assign(grid.cells.size(), 1);
    for (int day = 0; day < shown.days(); ++day) {
        for (int hourOfDay = 0; hourOfDay < shown.hours(); ++hourOfDay) {
            // Row 0 and column 0 hold the headings: with 6 columns, day 2 at hour 1 is cell 2 * 6
            // + 2 + 1 = 15.
            const std::size_t at = static_cast<std::size_t>(hourOfDay + 1) * grid.cols + day + 1;
            std::string& cell = grid.cells[at];
            if (shown.continuesLesson(day, hourOfDay)) {
                spans.rowSpans[at] = 0;
                cell.clear();
                continue;
            }
            spans.rowSpans[at] = shown.lessonRun(day, hourOfDay);
            if (shown.lessonsAt(day, hourOfDay).empty())
                continue; // weekCells has labelled a free time
            cell.clear();
            bool first = true;
            for (const weekLesson& lesson : shown.lessonsAt(day, hourOfDay)) {
                if (!hasWeekText(lesson, fields, kind, entity))
                    continue;
                if (!first)
                    cell += "\n\n";
                // Cleared only by a lesson with text, so skipped lessons add no empty lines.
                first = false;
                forEachWeekName(lesson, fields, kind, entity, [&cell](namePlace place, const std::string& name) {
                    if (place == namePlace::firstOfPart)
                        cell += '\n';
                    else if (place == namePlace::inPart)
                        cell += ", ";
                    cell += name;
                });
            }
        }
    }
}
