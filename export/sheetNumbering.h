#pragma once

#include <cstddef>

#include "model/coreResult.h"

class stagedFile;

// libxlsxwriter numbers sheets in 16 bits: from the 65,536th sheet on, the
// workbook part gives sheets the ids and relationship ids of earlier ones
// (so a reader shows the first sheets again in their place), and the
// document properties count the sheets modulo 65,536.
inline constexpr std::size_t maxWriterSheetNumber = 65535;

// Rewrites the staged package of a workbook of that many sheets with the
// i-th sheet given id i and the relationship of the i-th worksheet part,
// and the right count of sheets. Every other member is copied as stored.
coreResult renumberSheets(stagedFile& staged, std::size_t sheets);
