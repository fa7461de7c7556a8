#pragma once

#include <cstddef>
#include <string>

#include "model/coreResult.h"

// The check a save makes (checkWorkbookPackage) and more, for the workbooks
// that tests and the fuzz target write: every XML part and relationship
// part is parsed whole and may hold only characters that XML 1.0 allows,
// written or referred to by a character reference. On failure checkFailed
// with the part and what is wrong with it.
coreResult checkPackageFully(const std::string& path, std::size_t expectedSheets);
