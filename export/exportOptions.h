#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "model/fieldFlags.h"
#include "model/fileIdentity.h"

class cellSink;

// The font of every cell of an exported workbook.
struct exportFont {
    std::string name;
    int size = 0;

    bool operator==(const exportFont&) const = default;
};

// Told before each sheet is written: sheet (from 1) of sheets, the summary
// sheet included. Returning false stops the export with the cause
// cancelled; like any failed export it writes nothing and leaves an
// existing file as it was.
using exportProgress = std::function<bool(std::size_t sheet, std::size_t sheets)>;

// What one export writes: the fields of its cells, and its font, or none
// for the writer's default format; whom it tells its progress, if anyone;
// the files the timetable was read from, which the export refuses to
// replace; the layout of its sheets; and whom it tells what it hands the
// writer (xlsxWorkbook::tellCells), if anyone: a benchmark's dump.
struct exportOptions {
    fieldSet fields = 0;
    std::optional<exportFont> font;
    exportProgress progress = {};
    sourceFiles loadedFiles = {};
    sheetLayout layout = sheetLayout::tables;
    cellSink* cells = nullptr;
};
