#pragma once

#include <string>
#include <vector>

// The parent side of the benchmark: for every size, generates the teachers
// file when it is missing, runs each step in a fresh child process (this
// program with "step ...", or python3 for openpyxl), repeats it, and prints
// the figures as Markdown tables. self is the path of this program.
int runDriver(const std::vector<std::string>& args, const std::string& self);
