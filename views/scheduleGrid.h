#pragma once

#include <string>
#include <vector>

#include "model/ownWords.h"

// The week of a teacher, students set or room: rows x cols strings,
// row-major, row 0 the day names, column 0 the hour names.
struct scheduleGrid {
    std::vector<std::string> cells;
    int rows = 0;
    int cols = 0;

    std::string& at(int row, int col) { return cells[static_cast<std::size_t>(row) * cols + col]; }
    const std::string& at(int row, int col) const
    {
        return cells[static_cast<std::size_t>(row) * cols + col];
    }
};

inline constexpr const char* gridCornerText = N_("hour\\day");

// The most cells a grid may have. Real timetables need a few thousand; a
// file with thousands of days and thousands of hours in a day would ask for
// billions, more memory than there is, so such grids are not built.
inline constexpr long long maxGridCells = 1LL << 20;

// Whether a grid of that shape stays within maxGridCells.
inline bool gridShapeFits(long long rows, long long cols)
{
    return rows >= 0 && cols >= 0 && (cols == 0 || rows <= maxGridCells / cols);
}
