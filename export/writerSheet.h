#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/coreResult.h"

// A cell as it is handed to a sheet: its text and the index of its style.
struct textCellRecord {
    std::string value;
    std::uint32_t styleIndex = 0;
};

typedef struct lxw_worksheet lxw_worksheet;
typedef struct lxw_format lxw_format;

// One sheet of an xlsxWorkbook, written row by row and cell by cell from
// the top left. The workbook owns it; it stops writing once the workbook
// is saved.
class writerSheet {
public:
    writerSheet(lxw_worksheet* worksheet, const std::vector<lxw_format*>& styles);
    writerSheet(const writerSheet&) = delete;
    writerSheet& operator=(const writerSheet&) = delete;

    // Starts the row below the last one begun (the first row is row 1),
    // closing an open row first; the next cell goes to column A.
    void beginRow();

    // Stores the text as a text cell at the next column of the open row, in
    // the given style (0: the default format). An empty text stores no cell
    // but uses up its column. Nothing is stored, and the cause returned,
    // when the text is longer than the 32,767 characters a cell can hold
    // (cellTooLong), the cell lies outside the sheet (weekTooLarge), or no
    // row is open, the style is unknown or the writer refuses the cell
    // (writerFailed).
    coreError addCell(const textCellRecord& cell);

    // Closes the open row, if any.
    void endRow();

    // Called by the workbook when it is saved or released.
    void detach();

    // An upper bound on the bytes its cells take in the package's parts
    // before compression (the sheet's XML and the shared strings).
    std::uint64_t partBytesBound() const { return bytesBound; }

private:
    coreError writeText(std::int64_t at, const char* text, std::uint32_t styleIndex);

    lxw_worksheet* worksheet;
    const std::vector<lxw_format*>& styles;
    std::int64_t row = -1;
    std::int64_t column = 0;
    bool rowOpen = false;
    std::uint64_t bytesBound = 0;
};
