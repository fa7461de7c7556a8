#include "fetSubgroupsCheck.h"

#include <pugixml.hpp>

#include <set>
#include <utility>

#include "model/timeTable.h"
#include "views/timetableGrids.h"

namespace {

bool endsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The students set a subgroup of FET's file is the week of.
std::string setOfSubgroup(const timeTable& table, const std::string& name)
{
    if (table.students.find(name) != nullptr)
        return name;
    for (const std::string automatic : {" Automatic Group Automatic Subgroup", " Automatic Subgroup"})
        if (endsWith(name, automatic))
            return name.substr(0, name.size() - automatic.size());
    return name;
}

using slotSet = std::set<std::pair<int, int>>; // (day, hour), from 1

slotSet fetSlots(const pugi::xml_node& subgroup)
{
    slotSet slots;
    int day = 1;
    for (const pugi::xml_node d : subgroup.children("Day")) {
        int hour = 1;
        for (const pugi::xml_node h : d.children("Hour")) {
            if (h.child("Activity") && h.child("Teacher"))
                slots.insert({day, hour});
            ++hour;
        }
        ++day;
    }
    return slots;
}

slotSet shownSlots(const timeTable& table, const std::string& setName)
{
    slotSet slots;
    scheduleGrid grid;
    if (!studentsGrid(table, setName, grid, fieldTeacher))
        return slots;
    for (int row = 1; row < grid.rows; ++row)
        for (int col = 1; col < grid.cols; ++col)
            if (!grid.at(row, col).empty())
                slots.insert({col, row});
    return slots;
}

} // namespace

subgroupAgreement compareWithFetSubgroups(const timeTable& table, const std::string& subgroupsXmlPath)
{
    subgroupAgreement agreement;
    pugi::xml_document document;
    if (!document.load_file(subgroupsXmlPath.c_str()))
        return agreement;
    agreement.read = true;
    const auto note = [&agreement](const std::string& name, const std::pair<int, int>& slot, const char* what) {
        if (agreement.differing.size() < 10)
            agreement.differing.push_back(name + ": day " + std::to_string(slot.first) + " hour " +
                                          std::to_string(slot.second) + ", " + what);
    };
    for (const pugi::xml_node subgroup : document.child("Students_Timetable").children("Subgroup")) {
        const std::string name = subgroup.attribute("name").value();
        const slotSet fet = fetSlots(subgroup);
        const slotSet shown = shownSlots(table, setOfSubgroup(table, name));
        ++agreement.subgroups;
        agreement.fetSlots += fet.size();
        for (const auto& slot : fet) {
            if (shown.count(slot))
                ++agreement.shown;
            else
                note(name, slot, "missing");
        }
        for (const auto& slot : shown) {
            if (!fet.count(slot)) {
                ++agreement.extra;
                note(name, slot, "extra");
            }
        }
    }
    return agreement;
}
