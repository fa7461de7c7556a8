#pragma once

#include <cstddef>
#include <string>

// Whether the file is a complete workbook package: a readable zip archive
// whose every member passes its checksum, whose XML parts and relationship
// parts are all well-formed and hold only characters that XML 1.0 allows, that holds [Content_Types].xml with a content
// type for every part, every part named there, every internal target of
// every relationship part, a workbook part, and a workbook that lists
// exactly expectedSheets sheets, each with an id and a relationship of the
// workbook of its own.
bool isCompleteWorkbookPackage(const std::string& path, std::size_t expectedSheets);
