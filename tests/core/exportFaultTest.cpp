#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <iterator>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "export/exportSheets.h"
#include "export/processSettings.h"
#include "export/writerFaults.h"
#include "model/timeTable.h"
#include "testSupport.h"
#include "workbookReader.h"

namespace {

namespace fs = std::filesystem;

// A timetable whose sheets are far larger than its compressed workbook:
// one teacher with 1500 lessons a day over five days.
// The descriptors this process has open.
std::size_t openDescriptors()
{
    return static_cast<std::size_t>(std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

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

    coreResult exportTo(const std::string& path) const
    {
        return exportTeachers(*table, path, {fieldStudents | fieldSubject, std::nullopt});
    }

    tempFolder folder;
    std::unique_ptr<timeTable> table;
};

TEST_F(exportFaultTest, missingFolder)
{
    const coreResult saved = exportTo(folder.file("missing/book.xlsx"));
    EXPECT_EQ(saved.error, coreError::folderNotWritable);
    EXPECT_EQ(saved.cause(), "The folder cannot be written: No such file or directory");
    EXPECT_TRUE(fs::is_empty(folder.path())) << "the folder is not created";
}

TEST_F(exportFaultTest, pathThatIsAFolder)
{
    fs::create_directory(folder.file("book.xlsx"));
    writeFile(folder.file("book.xlsx/inside.txt"), "kept");
    EXPECT_EQ(exportTo(folder.file("book.xlsx")).cause(), "The folder cannot be written: the destination is a folder");
    EXPECT_TRUE(fs::is_directory(folder.file("book.xlsx")));
    EXPECT_EQ(folderEntries(folder.path()), (std::vector<std::string>{"book.xlsx"}));
    EXPECT_EQ(readFile(folder.file("book.xlsx/inside.txt")), "kept");
    EXPECT_EQ(exportTo(folder.path() + "/").error, coreError::folderNotWritable);
}

TEST_F(exportFaultTest, existingDestinationSurvivesAFailedExport)
{
    const std::string path = folder.file("book.xlsx");
    writeFile(path, "the previous workbook");
    const std::pair<writerOperation, coreResult> spoilers[] = {
        {writerOperation::package, {coreError::checkFailed, "not a zip archive"}},
        {writerOperation::largePackage,
         {coreError::writerFailed, "its parts could pass the 4 GiB that a package without ZIP64 holds"}},
        {writerOperation::addSheet, {coreError::writerFailed, "sheet \"Glenda\": the writer refused the sheet"}},
        {writerOperation::addCell,
         {coreError::writerFailed, "sheet \"All teachers\", cell B1: the writer refused the cell"}},
    };
    for (const auto& [operation, cause] : spoilers) {
        writerFaults::arm(operation, operation == writerOperation::addSheet ? 2 : 1);
        const coreResult saved = exportTo(path);
        EXPECT_EQ(saved.error, cause.error);
        EXPECT_EQ(saved.detail, cause.detail);
        writerFaults::disarm();
        EXPECT_EQ(readFile(path), "the previous workbook");
        EXPECT_EQ(folderEntries(folder.path()), (std::vector<std::string>{"book.xlsx"})) << "no temporary file stays";
    }
    EXPECT_EQ(exportRooms(*table, path, {fieldTeacher, std::nullopt}).error, coreError::nothingToExport)
        << "small-school has no rooms";
    EXPECT_EQ(readFile(path), "the previous workbook");
}

// An export that fails, before the package is written or at its writing,
// leaves no descriptor open: the writer's temporary file of each sheet is
// closed even where the writer is freed without writing the package.
TEST_F(exportFaultTest, aFailedExportLeavesNoDescriptorOpen)
{
    const std::string path = folder.file("book.xlsx");
    const struct {
        writerOperation operation;
        int failingCall;
    } faults[] = {
        {writerOperation::addSheet, 3},
        {writerOperation::addCell, 40},
        {writerOperation::largePackage, 1},
        {writerOperation::package, 1},
    };
    const std::size_t before = openDescriptors();
    for (const auto& fault : faults) {
        writerFaults::arm(fault.operation, fault.failingCall);
        EXPECT_FALSE(exportTo(path));
        writerFaults::disarm();
        EXPECT_EQ(openDescriptors(), before) << static_cast<int>(fault.operation);
    }
    ASSERT_TRUE(exportTo(path));
    EXPECT_EQ(openDescriptors(), before);
    EXPECT_TRUE(readWorkbook(path));
}

// The staged file is cut to half its size while the check reads it, once
// the archive's directory has been found: the check reads on with
// ordinary reads, which come back short, and the save fails with the cause
// instead of the process dying.
TEST_F(exportFaultTest, aPackageCutWhileItIsCheckedFailsTheSaveWithItsCause)
{
    const std::string path = folder.file("book.xlsx");
    writeFile(path, "the previous workbook");
    std::string staged;
    writerFaults::onChecking([&] {
        for (const std::string& name : folderEntries(folder.path()))
            if (name.rfind(".orvalis-unfinished-save-", 0) == 0)
                staged = folder.file(name) + "/workbook.xlsx";
        ASSERT_FALSE(staged.empty());
        ASSERT_EQ(::truncate(staged.c_str(), static_cast<off_t>(fs::file_size(staged) / 2)), 0);
    });
    const coreResult saved = exportTo(path);
    ASSERT_FALSE(staged.empty()) << "the check ran";
    EXPECT_EQ(saved.error, coreError::checkFailed);
    EXPECT_EQ(saved.detail, "the archive's directory cannot be read") << "the directory, at the end, is gone";
    EXPECT_EQ(readFile(path), "the previous workbook");
    EXPECT_EQ(folderEntries(folder.path()), (std::vector<std::string>{"book.xlsx"}));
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
    const coreResult saved = exportTo(fresh);
    ::umask(mask);
    ASSERT_TRUE(saved) << saved.cause();
    EXPECT_EQ(fs::status(fresh).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read)
        << "a new workbook gets the permissions of any new file, not those of a private temporary one";
    EXPECT_TRUE(readWorkbook(fresh));
}

// The export in a child process whose files may not grow past the limit,
// as on a full disk: writes past it fail (SIGXFSZ is ignored). The
// export's cause comes back as the child's exit status.
// The export's cause in a child whose files may not grow past limit; the
// export leaves no descriptor open (the child exits 254 if it does).
coreError exportWithFileSizeLimit(const timeTable& table, const std::string& path, rlim_t limit)
{
    const pid_t child = ::fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit small{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &small);
        const std::size_t before = openDescriptors();
        const coreError cause = exportTeachers(table, path, {fieldStudents | fieldSubject, std::nullopt}).error;
        ::_exit(openDescriptors() == before ? static_cast<int>(cause) : 254);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    return WIFEXITED(status) ? static_cast<coreError>(WEXITSTATUS(status)) : coreError::writerFailed;
}

// A teacher per sheet, each with one lesson.
std::string teachersXml(int teachers)
{
    std::string xml = "<Teachers_Timetable>";
    for (int number = 0; number < teachers; ++number)
        xml += "<Teacher name=\"T" + std::to_string(number) +
               "\"><Day name=\"Mon\"><Hour name=\"1\"><Students name=\"5A\"/></Hour></Day></Teacher>";
    return xml + "</Teachers_Timetable>";
}

// What an export in a child process whose open files are limited so gave:
// its cause, and whether the limit was as before once it ended.
struct limitedExport {
    coreError cause = coreError::writerFailed;
    bool limitKept = false;
};

limitedExport exportWithOpenFileLimit(const timeTable& table, const std::string& path, rlim_t soft, rlim_t hard)
{
    const pid_t child = ::fork();
    if (child == 0) {
        const rlimit limit{soft, hard};
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0)
            ::_exit(255);
        // As the programs do first thing.
        setUpProcess();
        rlimit before{};
        ::getrlimit(RLIMIT_NOFILE, &before);
        const coreError cause = exportTeachers(table, path, {fieldStudents, std::nullopt}).error;
        rlimit after{};
        const bool kept = ::getrlimit(RLIMIT_NOFILE, &after) == 0 && after.rlim_cur == before.rlim_cur &&
                          after.rlim_cur == hard && after.rlim_max == hard;
        ::_exit(static_cast<int>(cause) * 2 + (kept ? 1 : 0));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 255);
    if (!WIFEXITED(status))
        return {};
    return {static_cast<coreError>(WEXITSTATUS(status) / 2), WEXITSTATUS(status) % 2 == 1};
}

// The writer keeps a file open for each sheet until the save: the programs
// raise the soft limit on open files to the hard one at their start, and
// the export changes no limit; where the limit does not allow that many,
// it is refused before anything is written.
TEST(exportOpenFilesTest, theExportMakesRoomForAnOpenFilePerSheet)
{
    auto table = loadXmlText(teachersXml(600));
    ASSERT_TRUE(table);
    tempFolder folder;
    const std::string path = folder.file("book.xlsx");
    const limitedExport raised = exportWithOpenFileLimit(*table, path, 300, 2048);
    EXPECT_EQ(raised.cause, coreError::none);
    EXPECT_TRUE(raised.limitKept) << "the soft limit is the hard one, before the export and after";
    EXPECT_TRUE(readWorkbook(path));
    fs::remove(path);
    const limitedExport refused = exportWithOpenFileLimit(*table, path, 300, 800);
    EXPECT_EQ(refused.cause, coreError::openFilesLimited);
    EXPECT_TRUE(refused.limitKept);
    EXPECT_TRUE(fs::is_empty(folder.path()));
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
    // Either way the check finds the package broken, and the failed write
    // tells that the disk is full.
    for (rlim_t limit : {static_cast<rlim_t>(packed + 4096), static_cast<rlim_t>(packed / 2)}) {
        EXPECT_EQ(exportWithFileSizeLimit(*table, path, limit), coreError::diskFull) << "limit " << limit << " bytes";
        EXPECT_EQ(readFile(path), "the previous workbook");
        EXPECT_EQ(folderEntries(folder.path()), (std::vector<std::string>{"book.xlsx"}));
    }
    EXPECT_EQ(exportWithFileSizeLimit(*table, path, packed * 20), coreError::none) << "room enough";
    EXPECT_TRUE(readWorkbook(path));
}

} // namespace
