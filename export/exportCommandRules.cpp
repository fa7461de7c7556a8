/*
 * Turns the choices of an export command or window, given as text or check marks, into the values
 * an export works with: its kind, layout, field set, file name and font. The functions keep no
 * state between calls, and a text that fits no choice comes back as nullopt instead of an error.
 * Field names and check marks are both resolved through fieldFlagTable, so its order decides which
 * check mark stands for which field.
 */
#include "export/exportCommandRules.h"

#include "export/utf8Text.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

std::optional<exportKind> exportKindNamed(const std::string& name)
{
    if (name == "teachers")
        return exportKind::teachers;
    if (name == "students")
        return exportKind::students;
    if (name == "rooms")
        return exportKind::rooms;
    return std::nullopt;
}

fieldSet offeredFields(exportKind kind, sheetLayout layout)
{
    if (layout == sheetLayout::week)
        return fieldTeacher | fieldStudents | fieldSubject | fieldRooms | fieldTag;
    switch (kind) {
    case exportKind::students:
        return fieldTeacher | fieldSubject | fieldRooms;
    case exportKind::rooms:
        return fieldTeacher | fieldStudents | fieldSubject;
    case exportKind::teachers:
        break;
    }
    return fieldStudents | fieldSubject | fieldRooms;
}

std::optional<fieldSet> fieldsNamed(const std::string& list, fieldSet offered, std::string& badName)
{
    fieldSet fields = 0;
    if (list.empty())
        return fields;
    std::string::size_type at = 0;
    while (true) {
        const std::string::size_type comma = list.find(',', at);
        // For "a,b" the first pass takes "a" and moves to 2, the second finds no comma and takes
        // "b" to the end. After a trailing comma, at equals the list's length, where substr still
        // gives an empty item, looked up like the others.
        const std::string item = list.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        const auto found = std::find_if(fieldFlagTable.begin(), fieldFlagTable.end(),
                                        [&item](const fieldFlagEntry& field) { return item == field.name; });
        // The end test must come first, since found is dereferenced after it. A known field that
        // is not offered is refused like an unknown name.
        if (found == fieldFlagTable.end() || !(offered & found->flag)) {
            badName = item;
            return std::nullopt;
        }
        fields |= found->flag;
        if (comma == std::string::npos)
            return fields;
        at = comma + 1;
    }
}

std::optional<sheetLayout> sheetLayoutNamed(const std::string& name)
{
    for (const sheetLayoutEntry& entry : sheetLayoutTable)
        if (name == entry.name)
            return entry.layout;
    return std::nullopt;
}

fieldSet defaultCheckedFields(exportKind kind)
{
    switch (kind) {
    case exportKind::students:
        return fieldTeacher | fieldSubject | fieldRooms;
    case exportKind::rooms:
        return fieldTeacher | fieldSubject;
    case exportKind::teachers:
        break;
    }
    return fieldStudents | fieldSubject;
}

fieldSet checkedFields(const std::vector<bool>& itemChecks, fieldSet offered)
{
    fieldSet result = 0;
    std::size_t item = 0;
    for (const fieldFlagEntry& entry : fieldFlagTable) {
        // A field not offered must not advance item: with only the table's first and third flags
        // offered, itemChecks[1] belongs to the third.
        if (!(offered & entry.flag))
            continue;
        if (item < itemChecks.size() && itemChecks[item])
            result |= entry.flag;
        ++item;
    }
    return result;
}

std::optional<std::string> defaultExportFileName(const std::string& loadedFilePath, exportKind kind)
{
    const std::string::size_type cut = loadedFilePath.find("_teachers.");
    if (cut == std::string::npos)
        return std::nullopt;
    const char* suffix = "_Teachers.xlsx";
    if (kind == exportKind::students)
        suffix = "_Students.xlsx";
    else if (kind == exportKind::rooms)
        suffix = "_Rooms.xlsx";
    // "/x/demo_teachers.html" with the rooms kind gives "/x/demo_Rooms.xlsx": the directory stays,
    // the old extension goes.
    return loadedFilePath.substr(0, cut) + suffix;
}

bool isUsableFontName(const std::string& name)
{
    std::size_t units = 0;
    // The limit counts bytes, so 64 two-byte letters are already too long. Decoding below relies
    // on the UTF-8 check made here.
    if (name.empty() || name.size() > maxFontNameBytes || !isWorkbookText(name, units))
        return false;
    const std::u32string codes = decodeUtf8(name);
    return std::none_of(codes.begin(), codes.end(), isControlCharacter);
}

std::optional<exportFont> exportFontFor(const std::optional<std::string>& faceName,
                                        const std::optional<std::string>& sizeText)
{
    if (!faceName || !sizeText || sizeText->empty() || !isUsableFontName(*faceName))
        return std::nullopt;
    if (*faceName == "Calibri" && *sizeText == "11")
        return std::nullopt;
    // Like "%d": leading white space and a sign allowed, digits up to the
    // first other character.
    const char* start = sizeText->c_str();
    char* end = nullptr;
    // strtol sets errno on failure but does not clear it on success, so an old ERANGE would refuse
    // a good size.
    errno = 0;
    long value = std::strtol(start, &end, 10);
    // "12pt" gives 12 and "pt" stops at its start. The INT_MAX bound keeps the cast below exact
    // where long is wider than int.
    if (end == start || errno == ERANGE || value <= 0 || value > INT_MAX)
        return std::nullopt;
    return exportFont{*faceName, static_cast<int>(value)};
}
