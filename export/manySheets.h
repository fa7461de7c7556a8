#pragma once

#include <cstddef>

#include "model/coreResult.h"

class stagedFile;

// A package of more than 65,535 members needs a ZIP64 end of central
// directory, which holds the true number of members: the plain end record
// has 16 bits for it. Neither libxlsxwriter (not even with use_zip64, which
// is about sizes) nor minizip writes one for the number alone, so readers
// that trust the count see only the first 65,535 members.
inline constexpr std::size_t maxPlainZipMembers = 65535;

// libxlsxwriter numbers sheets in 16 bits: from the 65,536th sheet on, the
// workbook part gives sheets the ids and relationship ids of earlier ones
// (so a reader shows the first sheets again in their place), and the
// document properties count the sheets modulo 65,536.
inline constexpr std::size_t maxWriterSheetNumber = 65535;

// Mends the staged package of a workbook of that many sheets: gives it a
// ZIP64 end of central directory when it has more members than a plain one
// can count, and when there are more sheets than the writer can number,
// rewrites it with the i-th sheet given id i and the relationship of the
// i-th worksheet part, and the right count of sheets in the document
// properties; every other member is copied as stored.
coreResult mendManySheets(stagedFile& staged, std::size_t sheets);
