#pragma once

#include <string>
#include <vector>

// What one run of a teachers file through the whole program gave: whether
// it loaded, how much it showed, and every broken promise found on the way.
struct wholePathReport {
    bool loaded = false;
    std::size_t pages = 0;
    std::vector<std::string> faults;
};

// Loads the teachers file at xmlPath and, when it loads, builds the page of
// every teacher, students set and room and every teacher's statistics.
// Checks what the program promises of a loaded timetable (every listed name
// gives a page, the statistics agree with the hours) and records each
// breach in faults.
wholePathReport runWholePath(const std::string& xmlPath);
