#pragma once

#include <string>
#include <vector>

// The child side of the benchmark: runs one step in this process and prints
// its figures as "key value" lines on standard output. The arguments are
// those after "step". Returns the exit status.
//
//   parse FILE                  bare pugixml parse and walk of three levels
//   load FILE                   loadTeachersFile
//   parse-data DATA             bare pugixml parse of a data file
//   structure FILE              loadTeachersFile with the data file beside FILE, which must belong
//   pages KIND FILE             schedulePageText of every entity of the kind
//   page KIND NAME FILE         schedulePageText of one entity
//   statistics KIND FILE        FET's teachers or students statistics
//   dump KIND FILE DUMP         the export, what it hands the writer into a dump (not timed)
//   bare DUMP OUT MODE          libxlsxwriter writing the dump; MODE default|constant
//   export KIND FILE OUT        the export with the kind's offered fields
//   check XLSX SHEETS           the package check of the export's save, alone
//
// KIND is teachers, students or rooms. Times are in milliseconds, memory in
// kilobytes: base_kb is the resident size when the timed work starts,
// peak_kb the highest resident size during it.
int runStep(const std::vector<std::string>& args);
