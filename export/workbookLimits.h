#pragma once

#include <cstddef>
#include <cstdint>

// What one workbook can hold: the writer, the summary and the export's
// early checks all go by these.

// The rows and columns of a sheet.
inline constexpr std::int64_t sheetRows = 1048576;
inline constexpr std::int64_t sheetColumns = 16384;

// The characters of a cell, counted in UTF-16 code units as Excel counts them.
inline constexpr std::size_t maxCellUnits = 32767;

// A plain zip archive counts its members in 16 bits, and the writer
// numbers its sheets in 16 bits too. Besides one part per sheet a workbook
// has at most nine: the content types, the package's and the workbook's
// relationships, the workbook, its styles, theme and shared strings (which
// the writer's constant-memory mode, writing each text in its cell, leaves
// out), and two parts of document properties.
inline constexpr std::size_t maxPackageParts = 65535;
inline constexpr std::size_t partsBesideSheets = 9;
inline constexpr std::size_t maxSheets = maxPackageParts - partsBesideSheets;
