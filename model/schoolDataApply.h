#pragma once

#include <optional>

#include "model/schoolData.h"
#include "model/schoolStructure.h"

class timeTable;

// Applies a data file to a timetable loaded from the teachers file: its
// structure always (applySchoolStructure), and the rest (data) only when
// the data file belongs to the timetable (checkSchoolData). Each lesson
// without a teacher is added once, with its students sets, subject, room
// and real rooms entries of the timetable's name maps, before the
// structure is applied, so that its sets count as named; the school's week
// then takes the days, hours, breaks and not-available times, a students
// set's once for each set named (the structure's members find theirs when
// a week is built).
void applySchoolData(timeTable& table, schoolStructure structure, std::optional<schoolData> data);
