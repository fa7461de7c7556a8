#pragma once

#include <cstddef>
#include <string>
#include <vector>

class timeTable;

// How the students weeks of a timetable agree with FET's own subgroup
// timetables (<X>_subgroups.xml, written beside <X>_teachers.xml): for each
// subgroup there, the slots of its week that hold a lesson against the
// slots where FET has an Activity with a Teacher. FET's automatic subgroups
// "X Automatic Subgroup" and "X Automatic Group Automatic Subgroup" stand
// for the group or year X.
struct subgroupAgreement {
    bool read = false;          // the subgroups file parsed
    std::size_t subgroups = 0;  // subgroups compared
    std::size_t fetSlots = 0;   // FET's slots with a teacher
    std::size_t shown = 0;      // of those, the slots the week shows
    std::size_t extra = 0;      // slots the week shows that FET has not
    std::vector<std::string> differing; // "subgroup: day d hour h, missing|extra", the first few
};

subgroupAgreement compareWithFetSubgroups(const timeTable& table, const std::string& subgroupsXmlPath);
