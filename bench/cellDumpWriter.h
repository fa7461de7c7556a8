#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "export/pageLayout.h"
#include "export/writerSheet.h"

// Writes what an export hands libxlsxwriter, call by call as its sheets
// tell it (cellSink), into a plain file that the bare writers
// (libxlsxwriter, openpyxl) read back, so that they write exactly what the
// export writes.
//
// Layout, native byte order: the magic line "ORVCELLS5\n", then records
//   'F' u8 chosen, name, f64 size          the formats: in that font when chosen,
//                                          else in the writer's default
//   'S' title, header, u8 flags            a new sheet: its stored title, page
//                                          header; flags: 1 the summary, 2 right
//                                          to left
//   'R' u32 sheet                          the records after it are for the
//                                          sheet added at that place (from 0)
//   'T' u32 row, u16 column, u8 style,     a text cell; style: a cellStyle
//       text
//   'B' u32 row, u16 column, u8 style      a blank cell
//   'N' u32 row, u16 column, u8 style,     a number cell
//       f64 value
//   'M' u32 first row, u32 last row,       a merged range of one column
//       u16 column, u8 style
//   'H' u32 row, f64 height                a row's height
//   'W' u16 first, u16 last, f64 width     the width of a range of columns
//   'P' u8 one page, u16 scale, u8 repeat  the current sheet's print layout:
//       row, u8 repeat column, u32 count,  fitted to one page, or at the
//       u32 rows, u32 count, u32 columns,  scale with page breaks before those
//       f64 side margin, f64 top and       rows and columns, its first row or
//       bottom margin, footer              column printed on every page
//   'E'                                    the end
// where a text is u32 length, the bytes, 0; rows and columns count from 0.
class cellDumpWriter final : public cellSink {
public:
    explicit cellDumpWriter(const std::string& path);
    ~cellDumpWriter() override;
    cellDumpWriter(const cellDumpWriter&) = delete;
    cellDumpWriter& operator=(const cellDumpWriter&) = delete;

    void formats(const exportFont* chosen) override;
    void sheet(const std::string& title, const std::string& header, bool rightToLeft, bool summary) override;
    void resume(std::size_t sheet) override;
    void text(std::int64_t row, std::int64_t column, const char* value, cellStyle style) override;
    void blank(std::int64_t row, std::int64_t column, cellStyle style) override;
    void number(std::int64_t row, std::int64_t column, double value, cellStyle style) override;
    void merge(std::int64_t firstRow, std::int64_t lastRow, std::int64_t column, cellStyle style) override;
    void rowHeight(std::int64_t row, double points) override;
    void columnWidth(std::int64_t first, std::int64_t last, double width) override;
    void pages(const pagePlan& plan, double sides, double topAndBottom, const std::string& footer) override;

    // Writes the end record and closes the file; false when anything failed.
    bool finish();

    // Cells with a text or a number.
    std::uint64_t cellCount() const { return cells; }
    std::uint64_t sheetCount() const { return sheets; }

private:
    void place(char tag, std::int64_t row, std::int64_t column, cellStyle style);
    void string(const char* value, std::size_t length);
    template <class T>
    void put(T number)
    {
        bytes(&number, sizeof number);
    }
    void bytes(const void* data, std::size_t size);

    std::FILE* file;
    bool failed = false;
    std::uint64_t cells = 0;
    std::uint64_t sheets = 0;
};
