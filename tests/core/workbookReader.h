#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "views/scheduleGrid.h"

// A workbook as openpyxl (Debian's python3-openpyxl, run by /usr/bin/python3)
// reads it, independently of the writer.
struct cellDump {
    int row = 0; // from 1
    int col = 0; // from 1
    std::string value;
    std::string type; // openpyxl's data type: "s" text, "n" number, "f" formula, ...
    bool styled = false;
    std::string fontName;
    double fontSize = 0;
    std::string colorType;
    int colorTheme = -1;
    bool fontAttributes = false; // bold, italic, underline or strike-out
    bool bold = false;
    std::string horizontal;      // empty: not set
    std::string vertical;
    bool wrap = false;
    std::string fill; // empty: none
    std::vector<std::string> borders; // left, right, top, bottom; empty texts for none
};

// How a sheet prints, as openpyxl reads it.
struct pageDump {
    std::string orientation;
    bool fitToPage = false;
    int fitToWidth = -1; // -1: not set
    int fitToHeight = -1;
    int scale = -1;
    std::string header; // the centre part, as stored
    std::string headerLeft;
    std::string footer;
    int headerSize = 0; // the size the centre of the header and footer are set in, 0 for none
    int footerSize = 0;
    bool rightToLeft = false;
    std::string freeze;    // the top left cell of the scrolling pane, empty when none
    std::string titleRows; // "1:2", empty when none
    std::string titleCols;
    std::vector<int> rowBreaks; // page breaks before these rows, from 0
    std::vector<int> colBreaks;
};

struct sheetDump {
    std::string title;
    std::vector<cellDump> cells;
    pageDump page;
    std::map<int, double> widths;  // by column number from 1, the columns given a width
    std::map<int, double> heights; // by row number from 1, the rows given a height
    std::vector<std::string> merged; // the merged ranges, as "D4:D5", sorted

    // The sheet as text rows from row 1 to the last row with a text; each
    // row as long as its last text, blank and missing cells as empty texts.
    std::vector<std::vector<std::string>> rows() const;
    const cellDump* cellAt(int row, int col) const;
};

struct workbookDump {
    std::vector<sheetDump> sheets;
    std::vector<std::string> titles() const;
    const sheetDump* sheet(const std::string& title) const;
};

// Nothing, with the reason added as a test failure, when openpyxl cannot read
// it or it fails the full check of its package (checkPackageFully).
std::optional<workbookDump> readWorkbook(const std::string& path);

// The text of one member of the package as stored, or nothing.
std::optional<std::string> packageMember(const std::string& path, const std::string& member);

// A copy of the package with one change (see tests/tools/mutatePackage.py).
bool mutatePackage(const std::string& from, const std::string& to, const std::string& action,
                   const std::string& member, const std::string& text = "");

using textRows = std::vector<std::vector<std::string>>;

// Rows of a table: each string is one row with cells separated by '|'.
textRows tableRows(const std::vector<std::string>& lines);

// Rows as a sheet stores them: without empty cells at the end of a row,
// and without empty rows at the end.
textRows trimmed(textRows rows);

// Rows with a teacher's figures next to their labels: the empty cells a
// label runs on over, between it and its number, left out.
textRows figuresTogether(textRows rows);

// A grid's rows, trimmed, as the sheet rows it should become.
textRows gridRows(const scheduleGrid& grid);

// A grid from table rows of equal length.
scheduleGrid gridOf(const std::vector<std::string>& lines);

// Rows appended to rows.
textRows& operator+=(textRows& rows, const textRows& more);
