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
// each sheet its column widths and page set-up. The cells' texts come from
// the export's own code (its week builder and weekCells); their places,
// heights, widths and pages are laid out here again with the measures of
// cellLayout.h, the page layout of pageLayout.h and the page header text,
// because the export hands its cells straight to libxlsxwriter inside
// writerSheet, which has no other sink to write them into. So the bare
// writers get the same cells without running the export. False when the
// kind has nothing to export.
bool dumpExportCells(const timeTable& table, exportKind kind, fieldSet fields, cellDumpWriter& out);
