#pragma once

#include <string>

// Contents of teachers files that no one should hand the program, made at
// test time (the large ones would not belong in the repository). Shared by
// the core and window tests.

// One hour of the teacher on Monday, with the given content in the hour
// element.
std::string oneHourFile(const std::string& teacherName, const std::string& hourContent);

// Hour content: subject Math, students set 5a, room R1.
extern const char* const oneLesson;

// 64 KiB from a fixed seed, the same on every run.
std::string randomBytes();

// The first half of a file.
std::string truncatedXml(const std::string& whole);

// Teacher "Zoë" with day "Δευ" and one hour of students set "5α" in room
// R1, in UTF-16 without a byte-order mark.
std::string utf16WithoutBom(bool bigEndian);

// That many teachers named T0, T1, ..., none with a day.
std::string teachersWithoutDays(int count);

// Ann's one lesson, with elements nested that many levels deep inside the hour.
std::string nestedInsideAnHour(int levels);

// Elements nested that many levels deep below the root, named n0, n1, n2,
// n0, ...: a teacher n0 with a day n1 with a free hour n2.
std::string nestedFromTheRoot(int levels);

// Teacher "a\x01b\x02c\x1F\t\x7F", subject "\x1B[0m", students set "\x01"
// and room "R\x08" "1", through character references and raw bytes.
std::string controlCharacterNames();

// Teacher "[]:*?/\", subject "*", students set "/" and room "'": nothing a
// sheet title may hold as it is.
std::string sheetTitleForbiddenNames();

// A teachers file and FET's data file beside it.
struct schoolFiles {
    std::string teachers;
    std::string data;
};

// One day "Mon" of that many hours; teacher T teaches year Y at hour 1,
// and one lesson without a teacher, "Study" for all of Y's count groups g0,
// g1, ... at once, in virtual room V of count real rooms r0, r1, ..., lasts
// the whole day. The data file belongs.
schoolFiles lessonOfManySets(int count);

// One day "Mon" of count + 1 hours; teacher T teaches year Y at hour 1; Y
// (one group G of count subgroups s0, s1, ...) is not available at every
// other hour. The data file belongs.
schoolFiles yearNotAvailable(int count);

// One day "Mon" of count hours, each teacher T's lesson of activity 1 for
// Y; the data file's activity 1 of Duration count names T count times.
schoolFiles teacherNamedManyTimes(int count);

// FET's data file of the hand-made whole school (tests/fixtures/structure/
// whole-school), with the first from replaced by to, or to appended when
// from is empty.
std::string wholeSchoolDataWith(const std::string& from, const std::string& to);
