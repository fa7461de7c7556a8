#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "export/pageLayout.h"

// Writes the cells of a workbook, sheet by sheet and row by row, with what
// the export sets beside them (page set-up, formats, column widths, row
// heights), into a plain file that the bare writers (libxlsxwriter,
// openpyxl) read back, so that they write exactly what the export writes.
//
// Layout, native byte order: the magic line "ORVCELLS3\n", then records
//   'S' title, u8 flags, header           a new sheet; flags: 1 the summary,
//                                         2 right to left; header: the page header
//   'R' u32 cells, f64 height, then per   a new row of that height (0: none);
//       cell: u8 style, text              style: a cellStyle; an empty text
//                                         stores no cell (plain, number) or a
//                                         blank (table, header) and keeps its
//                                         column; a number's text is its value
//   'W' u32 count, f64 widths             the current sheet's column widths
//                                         from column A (0: none)
//   'P' u8 one page, u16 scale, u8 repeat the current sheet's print layout:
//       row, u8 repeat column, u32 count, fitted to one page, or at the
//       u32 rows, u32 count, u32 columns  scale with page breaks before those
//                                         rows and columns, its first row or
//                                         column printed on every page
//   'E'                                   the end
// where a text is u32 length, the bytes, 0.
class cellDumpWriter {
public:
    explicit cellDumpWriter(const std::string& path);
    ~cellDumpWriter();
    cellDumpWriter(const cellDumpWriter&) = delete;
    cellDumpWriter& operator=(const cellDumpWriter&) = delete;

    void sheet(const std::string& title, std::uint8_t flags, const std::string& header);
    void beginRow(std::uint32_t cells, double height);
    void cell(const std::string& text, std::uint8_t style);
    void widths(const std::vector<double>& columnWidths);
    void pages(const pagePlan& plan);

    // Writes the end record and closes the file; false when anything failed.
    bool finish();

    // Cells with a text: the ones a writer stores as text or number.
    std::uint64_t cellCount() const { return cells; }
    std::uint64_t sheetCount() const { return sheets; }

private:
    void text(const std::string& value);
    void bytes(const void* data, std::size_t size);

    std::FILE* file;
    bool failed = false;
    std::uint64_t cells = 0;
    std::uint64_t sheets = 0;
};
