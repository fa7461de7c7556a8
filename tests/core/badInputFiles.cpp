/*
 * Builds XML texts in memory as strings: damaged, oversized, deeply nested or oddly named teachers
 * files, and pairs of a teachers file with a data file. The single-file makers mostly wrap their
 * content with oneHourFile. The pair makers take the teachers side from teacherOfOneDay and put
 * the data side together from hourNames, yearLesson and locked. Both sides must agree on the day
 * Mon, the number of hours and activity 1, so a change to one helper usually needs the same change
 * in the others. Only wholeSchoolDataWith reads a file, a fixture that it edits in memory.
 */
#include "badInputFiles.h"

#include <random>

#include "testSupport.h"

const char* const oneLesson = "<Subject name=\"Math\"/><Students name=\"5a\"/><Room name=\"R1\"/>";

std::string oneHourFile(const std::string& teacherName, const std::string& hourContent)
{
    // Both arguments are pasted in unescaped, so the caller must pass a name that may stand
    // between double quotes. A reference such as &#1; therefore reaches the parser as a reference.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Teachers_Timetable><Teacher name=\"" + teacherName +
           "\"><Day name=\"Mon\"><Hour name=\"1\">" + hourContent + "</Hour></Day></Teacher></Teachers_Timetable>\n";
}

std::string randomBytes()
{
    std::mt19937 engine(20100213); // the standard fixes its output sequence
    // The parentheses matter: with braces the two arguments would be taken for a list of two
    // characters.
    std::string bytes(64 * 1024, '\0');
    // Each byte uses up one draw and keeps its lowest 8 bits. There is no standard distribution in
    // between, since its results may differ between libraries.
    for (char& byte : bytes)
        byte = static_cast<char>(engine() & 0xFF);
    return bytes;
}

std::string truncatedXml(const std::string& whole)
{
    // The half counts bytes and rounds down, so 5 bytes leave 2, and an empty text stays empty.
    return whole.substr(0, whole.size() / 2);
}

std::string utf16WithoutBom(bool bigEndian)
{
    const std::u16string text =
        u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<Teachers_Timetable><Teacher name=\"Zo\u00EB\">"
        u"<Day name=\"\u0394\u03B5\u03C5\"><Hour name=\"1\"><Students name=\"5\u03B1\"/><Room name=\"R1\"/></Hour>"
        u"</Day></Teacher></Teachers_Timetable>";
    std::string bytes;
    // Shifting and masking make the result independent of the byte order of the machine: U+0394
    // becomes 03 94 in big-endian and 94 03 in little-endian order.
    for (char16_t unit : text) {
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
    // One level takes 7 bytes, 3 for the start tag and 4 for the end tag, so 100,000 levels
    // reserve 700,000. The number of levels must not be negative, because the cast would turn it
    // into a huge size.
    nested.reserve(static_cast<std::size_t>(levels) * 7);
    for (int i = 0; i < levels; ++i)
        nested += "<x>";
    for (int i = 0; i < levels; ++i)
        nested += "</x>";
    // The nested elements follow the lesson as its siblings, so the hour keeps its subject,
    // students set and room.
    return oneHourFile("Ann", oneLesson + nested);
}

std::string nestedFromTheRoot(int levels)
{
    std::string xml = "<Teachers_Timetable>";
    // The names repeat every three levels: levels 0, 1 and 2 get n0, n1 and n2, and level 3 gets
    // n0 again.
    for (int i = 0; i < levels; ++i)
        xml += "<x name=\"n" + std::to_string(i % 3) + "\">";
    for (int i = 0; i < levels; ++i)
        xml += "</x>";
    return xml + "</Teachers_Timetable>";
}

std::string controlCharacterNames()
{
    // The literal is split after \x02 because a hex escape takes in every hex digit that follows,
    // and "\x02c" would be one character. The tab is written as a reference because pugixml by
    // default turns a raw tab in an attribute into a space.
    return oneHourFile("a&#1;b\x02" "c\x1F&#9;\x7F",
                       "<Subject name=\"&#27;[0m\"/><Students name=\"\x01\"/><Room name=\"R&#8;1\"/>");
}

std::string sheetTitleForbiddenNames()
{
    return oneHourFile("[]:*?/\\", "<Subject name=\"*\"/><Students name=\"/\"/><Room name=\"'\"/>");
}

namespace {

// The names run from 1 to count, the same as the hour names teacherOfOneDay writes.
std::string hourNames(int count)
{
    std::string list = "<Hours_List>";
    for (int h = 1; h <= count; ++h)
        list += "<Hour><Name>" + std::to_string(h) + "</Name></Hour>";
    return list + "</Hours_List>";
}

// Teacher T on Mon of that many hours, teaching year Y activity 1 at the
// hours busy says.
std::string teacherOfOneDay(int hours, bool everyHour)
{
    std::string xml = "<Teachers_Timetable><Teacher name=\"T\"><Day name=\"Mon\">";
    for (int h = 1; h <= hours; ++h) {
        xml += "<Hour name=\"" + std::to_string(h) + "\">";
        // A free hour is still written, as an empty element, so the day keeps its length: with 3
        // hours and everyHour false, hour 1 holds the lesson and hours 2 and 3 are empty.
        if (h == 1 || everyHour)
            xml += "<Activity id=\"1\"/><Subject name=\"S\"/><Students name=\"Y\"/>";
        xml += "</Hour>";
    }
    return xml + "</Day></Teacher></Teachers_Timetable>";
}

// Gives only the hour at which the activity starts; how many hours it takes comes from its
// Duration.
std::string locked(int activity, int hour)
{
    return "<ConstraintActivityPreferredStartingTime><Weight_Percentage>100</Weight_Percentage><Activity_Id>" +
           std::to_string(activity) + "</Activity_Id><Preferred_Day>Mon</Preferred_Day><Preferred_Hour>" +
           std::to_string(hour) + "</Preferred_Hour><Active>true</Active></ConstraintActivityPreferredStartingTime>";
}

// Id 1 and Duration 1 match the single lesson that teacherOfOneDay writes when everyHour is false.
const char* const yearLesson = "<Activity><Teacher>T</Teacher><Subject>S</Subject><Students>Y</Students>"
                               "<Duration>1</Duration><Id>1</Id><Active>true</Active></Activity>";

} // namespace

schoolFiles lessonOfManySets(int count)
{
    std::string groups;
    std::string sets;
    std::string realRooms;
    // One pass fills the three lists, so a count of 2 gives groups g0 and g1, the same two names
    // as students sets, and rooms r0 and r1.
    for (int i = 0; i < count; ++i) {
        const std::string number = std::to_string(i);
        groups += "<Group><Name>g" + number + "</Name></Group>";
        sets += "<Students>g" + number + "</Students>";
        realRooms += "<Real_Room>r" + number + "</Real_Room>";
    }
    // Activity 2 has no teacher, so the teachers file does not show it. It starts at hour 1 and
    // its Duration is count, so it fills the day. Count must be at least 1, since both activities
    // are locked at hour 1.
    std::string data = "<fet><Days_List><Day><Name>Mon</Name></Day></Days_List>" + hourNames(count) +
                       "<Teachers_List><Teacher><Name>T</Name></Teacher></Teachers_List><Students_List><Year><Name>Y</Name>" +
                       groups + "</Year></Students_List><Activities_List>" + yearLesson +
                       "<Activity><Subject>Study</Subject>" + sets + "<Duration>" + std::to_string(count) +
                       "</Duration><Id>2</Id><Active>true</Active></Activity></Activities_List><Time_Constraints_List>" +
                       locked(1, 1) + locked(2, 1) +
                       "</Time_Constraints_List><Space_Constraints_List><ConstraintActivityPreferredRoom>"
                       "<Weight_Percentage>100</Weight_Percentage><Activity_Id>2</Activity_Id><Room>V</Room>" +
                       realRooms + "<Active>true</Active></ConstraintActivityPreferredRoom></Space_Constraints_List></fet>";
    return {teacherOfOneDay(count, false), data};
}

schoolFiles yearNotAvailable(int count)
{
    std::string subgroups;
    std::string times;
    for (int i = 0; i < count; ++i) {
        subgroups += "<Subgroup><Name>s" + std::to_string(i) + "</Name></Subgroup>";
        // The closed hours start at 2 because hour 1 holds the lesson: a count of 3 closes hours
        // 2, 3 and 4 of a day of 4.
        times += "<Not_Available_Time><Day>Mon</Day><Hour>" + std::to_string(i + 2) + "</Hour></Not_Available_Time>";
    }
    std::string data = "<fet><Days_List><Day><Name>Mon</Name></Day></Days_List>" + hourNames(count + 1) +
                       "<Teachers_List><Teacher><Name>T</Name></Teacher></Teachers_List><Students_List><Year><Name>Y</Name>"
                       "<Group><Name>G</Name>" +
                       subgroups + "</Group></Year></Students_List><Activities_List>" + yearLesson +
                       "</Activities_List><Time_Constraints_List>" + locked(1, 1) +
                       "<ConstraintStudentsSetNotAvailableTimes><Weight_Percentage>100</Weight_Percentage>"
                       "<Students>Y</Students>" +
                       times + "<Active>true</Active></ConstraintStudentsSetNotAvailableTimes></Time_Constraints_List></fet>";
    return {teacherOfOneDay(count + 1, false), data};
}

schoolFiles teacherNamedManyTimes(int count)
{
    std::string teachers;
    for (int i = 0; i < count; ++i)
        teachers += "<Teacher>T</Teacher>";
    // The list of teachers declares T once; only the activity repeats the name. Its Duration
    // covers the whole day, which is why the teachers file below has the lesson at every hour.
    std::string data = "<fet><Days_List><Day><Name>Mon</Name></Day></Days_List>" + hourNames(count) +
                       "<Teachers_List><Teacher><Name>T</Name></Teacher></Teachers_List><Students_List><Year><Name>Y</Name>"
                       "</Year></Students_List><Activities_List><Activity>" +
                       teachers + "<Subject>S</Subject><Students>Y</Students><Duration>" + std::to_string(count) +
                       "</Duration><Id>1</Id><Active>true</Active></Activity></Activities_List><Time_Constraints_List>" +
                       locked(1, 1) + "</Time_Constraints_List></fet>";
    return {teacherOfOneDay(count, true), data};
}

std::string wholeSchoolDataWith(const std::string& from, const std::string& to)
{
    std::string data = readFile(fixturePath("structure/whole-school/whole-school_data_and_timetable.fet"));
    // This must come before the search: an empty text is found at position 0, so the new text
    // would land at the start of the file and not at its end.
    if (from.empty())
        return data + to;
    const std::size_t at = data.find(from);
    // Returning the file unedited would let a case that expects the data to belong pass without
    // testing its edit, so the result is a sentence that is no XML and names the text not found.
    if (at == std::string::npos)
        return "(no " + from + " in the data file)";
    return data.replace(at, from.size(), to);
}
