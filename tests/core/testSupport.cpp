/*
 * Finds and loads fixtures, lists the names in a timetable, and runs shell commands for the tests.
 * Loading from text and running a command each work in a temporary folder of their own, which is
 * removed when the function returns, so all reading from it ends before that. Failures here are
 * reported without stopping the test, so callers check a returned table before they use it.
 */
#include "testSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

#include "model/teachersXmlLoader.h"
#include "model/timeTable.h"

namespace fs = std::filesystem;

// Only the word "examples" is cut off, and the slash after it stays:
// "examples/khartoum_teachers.xml" becomes the samples folder followed by
// "/khartoum_teachers.xml".
std::string fixturePath(const std::string& relative)
{
    // The bundled samples serve as fixtures too.
    if (relative.rfind("examples/", 0) == 0)
        return std::string(ORVALIS_EXAMPLES) + relative.substr(std::string("examples").size());
    return std::string(ORVALIS_FIXTURES) + "/" + relative;
}

std::unique_ptr<timeTable> loadFixture(const std::string& relative)
{
    loadedTimeTable loaded = loadTeachersFile(fixturePath(relative));
    // EXPECT_TRUE records the failure and goes on, so a null pointer reaches the caller.
    EXPECT_TRUE(loaded.table) << relative << " does not load: " << loaded.result.cause();
    return std::move(loaded.table);
}

std::unique_ptr<timeTable> loadXmlText(const std::string& xml)
{
    // The folder must live until the file is parsed. A failed load is not reported here; the
    // caller gets a null table.
    tempFolder folder;
    writeFile(folder.file("t_teachers.xml"), xml);
    return loadTeachersFile(folder.file("t_teachers.xml")).table;
}

namespace {
template <class T>
std::vector<std::string> keysOf(const fetMapPtr<T>& map)
{
    std::vector<std::string> keys;
    for (const auto& entry : map)
        keys.push_back(entry.first);
    return keys;
}
} // namespace

std::vector<std::string> teacherNames(const timeTable& table) { return keysOf(table.teachers()); }
std::vector<std::string> studentsNames(const timeTable& table) { return keysOf(table.students()); }
std::vector<std::string> roomNames(const timeTable& table) { return keysOf(table.rooms()); }

// Nothing can be escaped inside single quotes, so an apostrophe closes them, stands escaped, and
// opens them again: it's becomes 'it'\''s'. An empty text becomes '', still one argument.
std::string shellQuote(const std::string& text)
{
    std::string quoted = "'";
    for (char ch : text) {
        if (ch == '\'')
            quoted += "'\\''";
        else
            quoted += ch;
    }
    return quoted + "'";
}

commandResult runCommand(const std::string& commandLine)
{
    tempFolder folder;
    const std::string outPath = folder.file("out");
    const std::string errPath = folder.file("err");
    // The redirections bind to the last command of the line, so pass a single command. With
    // /dev/null as input, a command that reads gets end of file instead of waiting.
    const std::string full = commandLine + " >" + shellQuote(outPath) + " 2>" + shellQuote(errPath) + " </dev/null";
    int raw = std::system(full.c_str());
    commandResult result;
    // Exit statuses run from 0 to 255, so -1 can only mean that the shell did not exit normally.
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.out = readFile(outPath);
    result.err = readFile(errPath);
    return result;
}

tempFolder::tempFolder()
{
    // mkdtemp writes the chosen name over the X characters, so it needs a buffer it may change. If
    // it fails, folder stays empty and the destructor removes nothing.
    std::string pattern = (fs::temp_directory_path() / "orvalis-test-XXXXXX").string();
    if (char* made = mkdtemp(pattern.data()))
        folder = made;
    else
        ADD_FAILURE() << "cannot create a temporary folder";
}

tempFolder::~tempFolder()
{
    // The overloads that take an error code do not throw on a file system error, which would end
    // the program in a destructor.
    std::error_code ignored;
    if (!folder.empty()) {
        // A test may have taken away rights to the folder, and its entries cannot be removed
        // without write and search permission.
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(folder, ignored);
    }
}

std::string readFile(const std::string& path)
{
    // A file that cannot be opened reads as an empty text.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void writeFile(const std::string& path, const std::string& content)
{
    std::ofstream out(path, std::ios::binary);
    out << content;
}

std::vector<std::string> folderEntries(const std::string& folder)
{
    std::vector<std::string> names;
    // Lists one level only; the iterator gives entries in no set order, hence the sort.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
