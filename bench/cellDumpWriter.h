#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// Writes the cells of a workbook, sheet by sheet and row by row, into a
// plain file that the bare writers (libxlsxwriter, openpyxl) read back, so
// that they write exactly the cells the export writes.
//
// Layout, native byte order: the magic line "ORVCELLS1\n", then records
//   'S' u32 length, title bytes, 0        a new sheet
//   'R' u32 cells, then per cell:         a new row; an empty text stores
//       u32 length, text bytes, 0         no cell but keeps its column
//   'E'                                   the end
class cellDumpWriter {
public:
    explicit cellDumpWriter(const std::string& path);
    ~cellDumpWriter();
    cellDumpWriter(const cellDumpWriter&) = delete;
    cellDumpWriter& operator=(const cellDumpWriter&) = delete;

    void sheet(const std::string& title);
    void beginRow(std::uint32_t cells);
    void cell(const std::string& text);

    // Writes the end record and closes the file; false when anything failed.
    bool finish();

    // Cells with a text: the ones a writer stores.
    std::uint64_t cellCount() const { return cells; }
    std::uint64_t sheetCount() const { return sheets; }

private:
    void text(const std::string& value);

    std::FILE* file;
    bool failed = false;
    std::uint64_t cells = 0;
    std::uint64_t sheets = 0;
};
