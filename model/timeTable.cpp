#include "model/timeTable.h"

timeTable::timeTable() = default;

timeTable::~timeTable() = default;

teacher* timeTable::findTeacher(const std::string& name) const
{
    return teachers.find(name);
}
