#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "model/coreResult.h"

// How one export of a run ended.
struct exportOutcome {
    bool saved = false;
    coreError cause = coreError::none; // why it was not saved
    std::string path; // the workbook, when saved
};

// What one run of a teachers file through the whole program gave: whether
// it loaded, how much it showed, how the exports of teachers, students
// sets and rooms ended, and every broken promise found on the way.
struct wholePathReport {
    bool loaded = false;
    std::size_t pages = 0;
    std::array<exportOutcome, 3> exports; // teachers, students sets, rooms
    std::vector<std::string> faults;
};

// Loads the teachers file at xmlPath (with the data file beside it, when
// there is one) and, when it loads, builds the page of every teacher,
// students set and room, every teacher's statistics and FET's statistics,
// and exports all three kinds with every field the kind offers into
// workbookFolder (an empty folder), where the saved workbooks stay.
//
// Checks what the program promises on the way, and records each breach in
// faults: every listed name gives a page (unless its grid would exceed
// maxGridCells), the statistics agree with the hours, a saved workbook is a
// complete package with a sheet per entity and the summary, every part of
// it well-formed (checkPackageFully), and a failed export leaves no file
// behind.
wholePathReport runWholePath(const std::string& xmlPath, const std::string& workbookFolder);
