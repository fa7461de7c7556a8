#pragma once

#include <string>

class cellDumpReader;

// The libxlsxwriter calls and nothing else: a sheet per sheet record, a
// string cell per non-empty text, rows one below the other, then the
// workbook's close, whose result is checked like the export checks its save.
// constantMemory selects libxlsxwriter's row-streaming mode.
bool writeBareWorkbook(const cellDumpReader& cells, const std::string& path, bool constantMemory);
