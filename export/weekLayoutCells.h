#pragma once

#include <string>
#include <vector>

#include "model/fieldFlags.h"
#include "model/namedObjects.h"

struct scheduleGrid;
class week;
enum class weekKind;

// The cells of one week in the week layout and the rows each of them
// spans: 1 for a plain cell, n for the first hour of a lesson that holds
// the next n - 1 hours too (week::lessonRun), 0 for those hours, whose
// cells stay empty.
struct weekLayoutGrid {
    std::vector<int> rowSpans; // as the grid's cells, row by row
};

// The cells of a week of that kind and entity as the week layout writes
// them: the corner, the day and hour names as weekCells has them, and at
// each time its lessons, each its parts that the fields select
// (forEachWeekName) a line each, the names within a part joined by ", ",
// an empty line between two lessons and a lesson with nothing for the
// fields left out; a free time is empty, or "Break" or "Not available". A
// lesson over consecutive hours stands once, in the cell of its first hour.
void weekLayoutCells(const week& shown, fieldSet fields, weekKind kind, nameRef entity,
                     scheduleGrid& grid, weekLayoutGrid& spans);
