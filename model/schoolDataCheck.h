#pragma once

#include "model/coreResult.h"
#include "model/schoolData.h"

class timeTable;

// Whether the data file belongs to the timetable loaded from the teachers
// file: every teacher's day k and hour m (from 1) are Days_List's k-th and
// Hours_List's m-th name; the read found no fault (schoolData::fault);
// and the teachers file's lessons, as (teacher, day, hour, Activity id),
// are exactly those of the data file's placed activities with a teacher,
// each for Duration consecutive hours for each of its teachers (a teacher
// named twice in one activity would be two lessons in one hour). A busy
// hour of the teachers file without an Activity id is a lesson of its own.
// None when it belongs, else dataFileDiffers with the first difference
// found, as "activity 162 of teacher X at Saturday 1st is only in the
// teachers file": the days and hours of the teachers in file order first,
// then the read's fault, then the teachers file's lessons in file order,
// then the data file's in its order. It takes time in the size of the two
// files, never in their product or in a lesson's teachers times its hours.
coreResult checkSchoolData(const timeTable& table, const schoolData& data);
