#pragma once

#include <cstddef>

#include "export/exportCommandRules.h"
#include "model/fieldFlags.h"

class cellDumpWriter;
class timeTable;

// The cells an export of that kind writes, sheet by sheet and row by row:
// the summary sheet with one row per entity under the day and hour names,
// then one sheet per entity with its tables, the empty rows between them
// and a teacher's figures; with each cell its format, each row its height,
// each sheet its column widths and page set-up. Built here from the grids,
// independently of the export code (only the measures of cellLayout.h,
// the page layout of pageLayout.h and the page header text are shared),
// so that the bare writers get the same
// cells without running the export. False when the kind has nothing to
// export.
bool dumpExportCells(const timeTable& table, exportKind kind, fieldSet fields, cellDumpWriter& out);
