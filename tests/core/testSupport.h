#pragma once

#include <memory>
#include <string>
#include <vector>

class timeTable;

// Path of a file below tests/fixtures, or below examples/ for a relative
// path that starts with "examples/".
std::string fixturePath(const std::string& relative);

// Loads a fixture; fails the current test when it does not parse.
std::unique_ptr<timeTable> loadFixture(const std::string& relative);

// Loads XML given as text, through a temporary file.
std::unique_ptr<timeTable> loadXmlText(const std::string& xml);

// The keys of one of the timetable's maps, in order.
std::vector<std::string> teacherNames(const timeTable& table);
std::vector<std::string> studentsNames(const timeTable& table);
std::vector<std::string> roomNames(const timeTable& table);

// Runs a command line through the shell; captures standard output and
// standard error and returns the exit status.
struct commandResult {
    int status = -1;
    std::string out;
    std::string err;
};
commandResult runCommand(const std::string& commandLine);

// Quotes one argument for the shell.
std::string shellQuote(const std::string& text);

// A fresh folder that is removed with the object.
class tempFolder {
public:
    tempFolder();
    ~tempFolder();
    tempFolder(const tempFolder&) = delete;
    tempFolder& operator=(const tempFolder&) = delete;
    const std::string& path() const { return folder; }
    std::string file(const std::string& name) const { return folder + "/" + name; }

private:
    std::string folder;
};

std::string readFile(const std::string& path);

// The names in a folder, sorted.
std::vector<std::string> folderEntries(const std::string& folder);
void writeFile(const std::string& path, const std::string& content);
