#pragma once

#include <cstddef>

#include "model/coreResult.h"

// Whether the file open at descriptor is a complete workbook package, read
// from there with ordinary reads: a zip archive whose central directory
// reads to its end, each member named once, stored or deflated, inflating
// to exactly the size the directory records with the CRC-32 it records;
// [Content_Types].xml with a content type for every part, naming no part
// that is missing; every internal target of every relationship part
// present; a workbook part that lists exactly expectedSheets sheets, each
// with an id and a relationship of the workbook of its own. The content
// types, the relationship parts and the workbook part are parsed whole;
// any other XML part must end in the end tag of the element it begins with.
// On failure checkFailed, with the part and what is wrong with it
// ("xl/worksheets/sheet12.xml: CRC-32 mismatch").
coreResult checkWorkbookPackage(int descriptor, std::size_t expectedSheets);
