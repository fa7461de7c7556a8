/*
 * Builds the contents of unusual teachers files as strings in memory; writing them to disk is left
 * to the caller. Several builders wrap their content with oneHourFile, while the others write
 * their own root or raw bytes. The results depend only on the arguments and on constants, so a
 * failing test can be repeated with the same input.
 */
#include "badInputFiles.h"

#include <random>

// The header's extern declaration gives this constant external linkage; without it a const at
// namespace scope would be local to this file.
const char* const oneLesson = "<Subject name=\"Math\"/><Students name=\"5a\"/><Room name=\"R1\"/>";

// Both arguments enter the markup unescaped, so callers can pass character references and must
// escape a literal quote or ampersand themselves.
std::string oneHourFile(const std::string& teacherName, const std::string& hourContent)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Teachers_Timetable><Teacher name=\"" + teacherName +
           "\"><Day name=\"Mon\"><Hour name=\"1\">" + hourContent + "</Hour></Day></Teacher></Teachers_Timetable>\n";
}

std::string randomBytes()
{
    std::mt19937 engine(20100213); // the standard fixes its output sequence
    std::string bytes(64 * 1024, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(engine() & 0xFF);
    return bytes;
}

std::string truncatedXml(const std::string& whole)
{
    return whole.substr(0, whole.size() / 2);
}

std::string utf16WithoutBom(bool bigEndian)
{
    const std::u16string text =
        u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<Teachers_Timetable><Teacher name=\"Zo\u00EB\">"
        u"<Day name=\"\u0394\u03B5\u03C5\"><Hour name=\"1\"><Students name=\"5\u03B1\"/><Room name=\"R1\"/></Hour>"
        u"</Day></Teacher></Teachers_Timetable>";
    std::string bytes;
    for (char16_t unit : text) {
        // Each unit is split by value, whatever the machine's byte order: 0x0394 gives 03 94 in
        // big-endian order and 94 03 in little-endian.
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

std::string teachersWithoutDays(int count)
{
    std::string xml = "<Teachers_Timetable>";
    for (int i = 0; i < count; ++i)
        xml += "<Teacher name=\"T" + std::to_string(i) + "\"/>";
    return xml + "</Teachers_Timetable>";
}

std::string nestedInsideAnHour(int levels)
{
    std::string nested;
    // An opening tag takes 3 bytes and a closing tag 4, so 100,000 levels reserve 700,000 bytes.
    nested.reserve(static_cast<std::size_t>(levels) * 7);
    for (int i = 0; i < levels; ++i)
        nested += "<x>";
    for (int i = 0; i < levels; ++i)
        nested += "</x>";
    return oneHourFile("Ann", oneLesson + nested);
}

std::string nestedFromTheRoot(int levels)
{
    std::string xml = "<Teachers_Timetable>";
    for (int i = 0; i < levels; ++i)
        xml += "<x name=\"n" + std::to_string(i % 3) + "\">";
    for (int i = 0; i < levels; ++i)
        xml += "</x>";
    return xml + "</Teachers_Timetable>";
}

std::string controlCharacterNames()
{
    // The literal is split after \x02 because a hex escape takes in every hex digit that follows,
    // and the c would become part of it.
    return oneHourFile("a&#1;b\x02" "c\x1F&#9;\x7F",
                       "<Subject name=\"&#27;[0m\"/><Students name=\"\x01\"/><Room name=\"R&#8;1\"/>");
}

std::string sheetTitleForbiddenNames()
{
    return oneHourFile("[]:*?/\\", "<Subject name=\"*\"/><Students name=\"/\"/><Room name=\"'\"/>");
}
