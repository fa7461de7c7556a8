#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "export/exportSheets.h"
#include "export/writerFaults.h"
#include "model/timeTable.h"
#include "testSupport.h"
#include "workbookReader.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> folderEntries(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A timetable whose sheets are far larger than its compressed workbook:
// one teacher with 1500 lessons a day over five days.
std::string bigTimetableXml()
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Teachers_Timetable><Teacher name=\"Ann\">";
    for (const char* day : {"Mon", "Tue", "Wed", "Thu", "Fri"}) {
        xml += std::string("<Day name=\"") + day + "\">";
        for (int h = 1; h <= 1500; ++h)
            xml += "<Hour name=\"" + std::to_string(h) + "\"><Subject name=\"Math\"/><Students name=\"5A\"/></Hour>";
        xml += "</Day>";
    }
    return xml + "</Teacher></Teachers_Timetable>\n";
}

class exportFaultTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        table = loadFixture("fet/small-school_teachers.xml");
        ASSERT_TRUE(table);
    }
    void TearDown() override { writerFaults::disarm(); }

    bool exportTo(const std::string& path) const { return exportTeachers(*table, path, {fieldStudents | fieldSubject, std::nullopt}); }

    tempFolder folder;
    std::unique_ptr<timeTable> table;
};

TEST_F(exportFaultTest, missingFolder)
{
    EXPECT_FALSE(exportTo(folder.file("missing/book.xlsx")));
    EXPECT_TRUE(fs::is_empty(folder.path())) << "the folder is not created";
}

TEST_F(exportFaultTest, pathThatIsAFolder)
{
    fs::create_directory(folder.file("book.xlsx"));
    writeFile(folder.file("book.xlsx/inside.txt"), "kept");
    EXPECT_FALSE(exportTo(folder.file("book.xlsx")));
    EXPECT_TRUE(fs::is_directory(folder.file("book.xlsx")));
    EXPECT_EQ(folderEntries(folder.path()), (std::vector<std::string>{"book.xlsx"}));
    EXPECT_EQ(readFile(folder.file("book.xlsx/inside.txt")), "kept");
    EXPECT_FALSE(exportTo(folder.path() + "/"));
}

TEST_F(exportFaultTest, existingDestinationSurvivesAFailedExport)
{
    const std::string path = folder.file("book.xlsx");
    writeFile(path, "the previous workbook");
    const auto spoilers = {
        +[] { writerFaults::arm(writerOperation::package, 1); },
        +[] { writerFaults::arm(writerOperation::addSheet, 2); },
        +[] { writerFaults::arm(writerOperation::addCell, 1); },
    };
    for (auto spoil : spoilers) {
        spoil();
        EXPECT_FALSE(exportTo(path));
        writerFaults::disarm();
        EXPECT_EQ(readFile(path), "the previous workbook");
        EXPECT_EQ(folderEntries(folder.path()), (std::vector<std::string>{"book.xlsx"})) << "no temporary file stays";
    }
    EXPECT_FALSE(exportRooms(*table, path, {fieldTeacher, std::nullopt})) << "small-school has no rooms";
    EXPECT_EQ(readFile(path), "the previous workbook");
}

TEST_F(exportFaultTest, successReplacesTheDestinationAndKeepsItsPermissions)
{
    const std::string path = folder.file("book.xlsx");
    writeFile(path, "old");
    ::chmod(path.c_str(), 0640);
    ASSERT_TRUE(exportTo(path));
    EXPECT_EQ(folderEntries(folder.path()), (std::vector<std::string>{"book.xlsx"}));
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_TRUE(readWorkbook(path));

    const std::string fresh = folder.file("fresh.xlsx");
    const mode_t mask = ::umask(022);
    const bool saved = exportTo(fresh);
    ::umask(mask);
    ASSERT_TRUE(saved);
    EXPECT_EQ(fs::status(fresh).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read)
        << "a new workbook gets the permissions of any new file, not those of a private temporary one";
    EXPECT_TRUE(readWorkbook(fresh));
}

// The export in a child process whose files may not grow past the limit,
// as on a full disk: writes past it fail (SIGXFSZ is ignored).
bool exportsWithFileSizeLimit(const timeTable& table, const std::string& path, rlim_t limit)
{
    const pid_t child = ::fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit small{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &small);
        ::_exit(exportTeachers(table, path, {fieldStudents | fieldSubject, std::nullopt}) ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(exportFullDiskTest, fullDiskLeavesTheDestinationAsItWas)
{
    auto table = loadXmlText(bigTimetableXml());
    ASSERT_TRUE(table);
    tempFolder folder;
    const std::string path = folder.file("book.xlsx");
    ASSERT_TRUE(exportTeachers(*table, folder.file("unlimited.xlsx"), {fieldStudents | fieldSubject, std::nullopt}));
    ASSERT_TRUE(readWorkbook(folder.file("unlimited.xlsx")));
    const auto packed = fs::file_size(folder.file("unlimited.xlsx"));
    fs::remove(folder.file("unlimited.xlsx"));
    writeFile(path, "the previous workbook");
    // Above the packed size the writer's temporary parts are cut short while
    // it reports success; below it the package itself cannot be written.
    for (rlim_t limit : {static_cast<rlim_t>(packed + 4096), static_cast<rlim_t>(packed / 2)}) {
        EXPECT_FALSE(exportsWithFileSizeLimit(*table, path, limit)) << "limit " << limit << " bytes";
        EXPECT_EQ(readFile(path), "the previous workbook");
        EXPECT_EQ(folderEntries(folder.path()), (std::vector<std::string>{"book.xlsx"}));
    }
    EXPECT_TRUE(exportsWithFileSizeLimit(*table, path, packed * 20)) << "room enough";
    EXPECT_TRUE(readWorkbook(path));
}

} // namespace
