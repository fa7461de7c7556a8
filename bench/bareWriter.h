#pragma once

#include <string>

class cellDumpReader;

// The libxlsxwriter calls and nothing else: the export's calls as the dump
// recorded them, in its order and with its arguments (the formats made
// once, a sheet per sheet record with its page set-up, a string, number
// or blank cell per cell in its format, merges, row heights, column widths
// and each sheet's print layout), then the workbook's close, whose result
// is checked like the export checks its save. constantMemory selects libxlsxwriter's
// row-streaming mode, with glibc's threshold for mapping blocks kept as the
// export keeps it; the temporary files go beside the workbook.
bool writeBareWorkbook(const cellDumpReader& cells, const std::string& path, bool constantMemory);
