#pragma once

#include <string_view>

// How much room a cell text takes where a spreadsheet shows it, counted in
// characters of the cell's font: most characters take one column, East
// Asian wide and fullwidth ones (CJK) two, combining marks and format
// characters none. No font is read; proportional fonts are allowed for
// where the widths become column widths (cellLayout.h).

// The Unicode version the table was made from.
extern const char* charWidthVersion;

// 0, 1 or 2; code points past U+10FFFF count one.
int charColumns(char32_t code);

// The columns of the widest line of a UTF-8 text; lines end at "\n".
// Bytes that are not UTF-8 count one column each.
int textColumns(std::string_view utf8);

// The lines the text takes in a cell that holds `columns` columns per
// line, wrapped as spreadsheets wrap: at blanks where it can, inside a word
// longer than a line where it must, and at every "\n". At least 1.
int wrappedLines(std::string_view utf8, int columns);
