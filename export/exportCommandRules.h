#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "export/exportOptions.h"
#include "model/fieldFlags.h"
#include "model/ownWords.h"
#include "views/htmlPage.h"

// The three kinds of export and what differs between them.
enum class exportKind { teachers, students, rooms };

// The page of one of the kind's teachers, students sets or rooms.
inline pageView pageViewOf(exportKind kind)
{
    switch (kind) {
    case exportKind::students:
        return pageView::students;
    case exportKind::rooms:
        return pageView::rooms;
    case exportKind::teachers:
        break;
    }
    return pageView::teachers;
}

// The kind called "teachers", "students" or "rooms", or nothing.
std::optional<exportKind> exportKindNamed(const std::string& name);

// The fields each kind offers in a layout, and the ones checked when the
// window opens. The week layout offers every field, the tag among them,
// for every kind; the tag is never checked at first.
fieldSet offeredFields(exportKind kind, sheetLayout layout = sheetLayout::tables);
fieldSet defaultCheckedFields(exportKind kind);

// The field set of a field-selection combo: item i belongs to the i-th flag
// of fieldFlagTable that the offered set holds. Items past the end of
// itemChecks count as unchecked.
fieldSet checkedFields(const std::vector<bool>& itemChecks, fieldSet offered);

// The fields of a comma-separated list of their names (fieldFlagTable),
// the empty list the empty set; nothing, with the name in badName, for a
// name that is not one of the offered fields.
std::optional<fieldSet> fieldsNamed(const std::string& list, fieldSet offered, std::string& badName);

// The layout called "tables" or "week", or nothing.
std::optional<sheetLayout> sheetLayoutNamed(const std::string& name);

// The proposed workbook name: loadedFilePath cut before its first
// "_teachers." followed by "_Teachers.xlsx", "_Students.xlsx" or
// "_Rooms.xlsx"; nothing when the path has no "_teachers.".
std::optional<std::string> defaultExportFileName(const std::string& loadedFilePath, exportKind kind);

// libxlsxwriter keeps a font name in a field of this many bytes.
inline constexpr std::size_t maxFontNameBytes = 127;

// Whether a font name can go into a workbook as it is: valid UTF-8 of 1 to
// maxFontNameBytes bytes without control characters (which XML 1.0
// forbids, or which an XML attribute would not keep). The one rule for the
// window's font box, orvalis-cli's --font and the workbook's font.
bool isUsableFontName(const std::string& name);

// The export font for a chosen face name and size text, or nothing when
// the choice leaves the export font as it is: no face or size chosen, a
// face name that is not usable, an empty size, Calibri 11, or a size that
// does not start with a positive decimal number.
std::optional<exportFont> exportFontFor(const std::optional<std::string>& faceName,
                                        const std::optional<std::string>& sizeText);

inline constexpr const char* noFieldsText = N_("Please select wath print!");
inline constexpr const char* fileSavedText = N_("File saved");
inline constexpr const char* exportErrorText = N_("Error exporting data");
