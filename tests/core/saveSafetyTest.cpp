// The save against someone who can write the destination's folder, and
// against destinations that are no plain file the user may replace.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include "export/exportSheets.h"
#include "export/writerFaults.h"
#include "model/teachersXmlLoader.h"
#include "model/timeTable.h"
#include "testSupport.h"
#include "workbookReader.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* privatePrefix = ".orvalis-unfinished-save-";
// The user nobody, for the cases that need a user other than root.
constexpr uid_t otherUser = 65534;
constexpr gid_t otherGroup = 65534;

// The save's private folder in folder, or "".
std::string privateFolderIn(const std::string& folder)
{
    for (const std::string& name : folderEntries(folder))
        if (name.rfind(privatePrefix, 0) == 0)
            return folder + "/" + name;
    return {};
}

mode_t modeOf(const std::string& path)
{
    struct stat status {};
    ::lstat(path.c_str(), &status);
    return status.st_mode;
}

bool isRoot()
{
    return ::geteuid() == 0;
}

class saveSafetyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        loaded = loadTeachersFile(fixturePath("fet/small-school_teachers.xml"));
        ASSERT_TRUE(loaded.table);
        victim = folder.file("victim");
        writeFile(victim, "the victim's own content");
        ::chmod(victim.c_str(), 0600);
    }
    void TearDown() override { writerFaults::disarm(); }

    coreResult exportTo(const std::string& path) const
    {
        return exportTeachers(*loaded.table, path, {fieldStudents | fieldSubject, std::nullopt, {}, loaded.sources});
    }

    void expectVictimUntouched() const
    {
        EXPECT_EQ(readFile(victim), "the victim's own content");
        EXPECT_EQ(modeOf(victim) & 07777, 0600u);
    }

    tempFolder folder;
    loadedTimeTable loaded;
    std::string victim;
};

// Between the writing and the check, the private folder is moved away and
// a folder of the attacker's takes its name, in which the staged file's
// name is a symbolic link to the victim. The save goes on with its own
// files, which it reaches through descriptors: the victim keeps its
// content and permissions, and the destination is the workbook.
TEST_F(saveSafetyTest, aPrivateFolderSwappedForALinkFarmChangesNothingButTheDestination)
{
    const std::string path = folder.file("book.xlsx");
    writerFaults::onWritten([&] {
        const std::string ours = privateFolderIn(folder.path());
        ASSERT_FALSE(ours.empty());
        fs::rename(ours, folder.file("moved"));
        fs::create_directory(ours);
        fs::create_symlink(victim, ours + "/workbook.xlsx");
    });
    const coreResult saved = exportTo(path);
    ASSERT_TRUE(saved) << saved.cause();
    expectVictimUntouched();
    EXPECT_TRUE(S_ISREG(modeOf(path)));
    EXPECT_TRUE(readWorkbook(path));
    EXPECT_TRUE(fs::is_empty(folder.file("moved"))) << "the staged file was renamed out of the moved folder";
}

// Whoever could change the staged file inside the private folder (only
// the user or root can) makes the save fail rather than rename a file that
// is not its own.
TEST_F(saveSafetyTest, aStagedFileExchangedInsideThePrivateFolderIsNotRenamed)
{
    const std::string path = folder.file("book.xlsx");
    writeFile(path, "the previous workbook");
    writerFaults::onWritten([&] {
        const std::string staged = privateFolderIn(folder.path()) + "/workbook.xlsx";
        fs::remove(staged);
        fs::create_symlink(victim, staged);
    });
    const coreResult saved = exportTo(path);
    EXPECT_EQ(saved.error, coreError::saveDisturbed) << saved.cause();
    expectVictimUntouched();
    EXPECT_EQ(readFile(path), "the previous workbook");
    EXPECT_EQ(folderEntries(folder.path()), (std::vector<std::string>{"book.xlsx", "victim"}));
}

TEST_F(saveSafetyTest, aDestinationExchangedDuringTheSaveIsLeftAlone)
{
    const std::string path = folder.file("book.xlsx");
    for (const bool existed : {true, false}) {
        if (existed)
            writeFile(path, "the previous workbook");
        writerFaults::onWritten([&] {
            fs::remove(path);
            fs::create_symlink(victim, path);
        });
        EXPECT_EQ(exportTo(path).error, coreError::saveDisturbed);
        writerFaults::disarm();
        expectVictimUntouched();
        EXPECT_TRUE(fs::is_symlink(path));
        EXPECT_EQ(folderEntries(folder.path()), (std::vector<std::string>{"book.xlsx", "victim"}));
        fs::remove(path);
    }
}

TEST_F(saveSafetyTest, destinationsThatAreNoRegularFileAreRefusedAndStay)
{
    struct special {
        const char* name;
        std::function<void(const std::string&)> make;
        std::string cause;
    };
    const std::vector<special> specials{
        {"pipe", [](const std::string& at) { ::mkfifo(at.c_str(), 0644); },
         "The destination is not a regular file: a named pipe"},
        {"dangling", [](const std::string& at) { fs::create_symlink("nowhere.xlsx", at); },
         "The destination is not a regular file: a symbolic link that leads to no file"},
        {"link to a pipe",
         [this](const std::string& at) {
             ::mkfifo(folder.file("fifo").c_str(), 0644);
             fs::create_symlink(folder.file("fifo"), at);
         },
         "The destination is not a regular file: a symbolic link to a named pipe"},
        {"link to a folder",
         [this](const std::string& at) {
             fs::create_directory(folder.file("sub"));
             fs::create_symlink(folder.file("sub"), at);
         },
         "The destination is not a regular file: a symbolic link to a folder"},
        {"device",
         [](const std::string& at) { ::mknod(at.c_str(), S_IFCHR | 0666, makedev(1, 3)); },
         "The destination is not a regular file: a device"},
    };
    for (const special& destination : specials) {
        SCOPED_TRACE(destination.name);
        tempFolder place;
        const std::string path = place.file("book.xlsx");
        destination.make(path);
        const mode_t before = modeOf(path);
        if (before == 0) {
            EXPECT_STREQ(destination.name, "device") << "only a device needs root to be made";
            continue;
        }
        const coreResult saved = exportTo(path);
        EXPECT_EQ(saved.cause(), destination.cause);
        EXPECT_EQ(modeOf(path), before) << "the destination stays what it was";
        EXPECT_TRUE(privateFolderIn(place.path()).empty());
    }
}

TEST_F(saveSafetyTest, aLinkToARegularFileIsFollowedAndStays)
{
    fs::create_directory(folder.file("real"));
    const std::string target = folder.file("real/book.xlsx");
    writeFile(target, "old");
    ::chmod(target.c_str(), 0640);
    const std::string link = folder.file("link.xlsx");
    fs::create_symlink("real/book.xlsx", link);
    const coreResult saved = exportTo(link);
    ASSERT_TRUE(saved) << saved.cause();
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), "real/book.xlsx");
    EXPECT_EQ(modeOf(target) & 07777, 0640u);
    EXPECT_TRUE(readWorkbook(target));
    EXPECT_EQ(folderEntries(folder.file("real")), (std::vector<std::string>{"book.xlsx"}));
}

TEST_F(saveSafetyTest, theLoadedTimetableIsNeverReplaced)
{
    const std::string input = folder.file("school_teachers.xml");
    fs::copy_file(fixturePath("fet/small-school_teachers.xml"), input);
    const std::string content = readFile(input);
    fs::create_hard_link(input, folder.file("hard.xlsx"));
    fs::create_symlink("school_teachers.xml", folder.file("soft.xlsx"));
    loaded = loadTeachersFile(input);
    ASSERT_TRUE(loaded.table);
    for (const std::string& path : {input, folder.file("hard.xlsx"), folder.file("soft.xlsx"),
                                    folder.path() + "/./school_teachers.xml"}) {
        const coreResult saved = exportTo(path);
        EXPECT_EQ(saved.cause(), "The destination is the timetable file that was loaded") << path;
        EXPECT_EQ(readFile(input), content);
    }
    EXPECT_TRUE(exportTo(folder.file("school_Teachers.xlsx"))) << "any other destination is fine";
}

// The school structure's data file is the school's FET data: whether it
// lay beside the teachers file or was given, and even when its structure
// could not be read, no export replaces it under any name.
TEST_F(saveSafetyTest, theSchoolStructureFileIsNeverReplaced)
{
    struct structureCase {
        const char* label;
        const char* dataFile; // in the folder; beside the teachers file when it is t_data_and_timetable.fet
        bool usable;
        structureSource source;
    };
    const structureCase cases[] = {
        {"beside", "t_data_and_timetable.fet", true, structureSource::beside},
        {"beside, without a Students_List", "t_data_and_timetable.fet", false, structureSource::beside},
        {"given", "school.fet", true, structureSource::givenFile},
        {"given, not well-formed", "school.fet", false, structureSource::givenFile},
    };
    for (const structureCase& c : cases) {
        tempFolder files;
        const std::string teachers = files.file("t_teachers.xml");
        const std::string data = files.file(c.dataFile);
        fs::copy_file(fixturePath("structure/school/school_teachers.xml"), teachers);
        if (c.usable)
            fs::copy_file(fixturePath("structure/school/school_data_and_timetable.fet"), data);
        else
            writeFile(data, c.source == structureSource::beside ? "<fet><Teachers_List/></fet>" : "<fet><Students_List>");
        const std::string content = readFile(data);
        fs::create_hard_link(data, files.file("hard.xlsx"));
        fs::create_symlink(c.dataFile, files.file("soft.xlsx"));
        loaded = loadTeachersFile(teachers, {c.source, data});
        ASSERT_TRUE(loaded.table) << c.label;
        EXPECT_EQ(loaded.withStructure, c.usable) << c.label;
        for (const std::string& path :
             {data, files.file("hard.xlsx"), files.file("soft.xlsx"), files.path() + "/./" + c.dataFile}) {
            EXPECT_EQ(exportTo(path).cause(), "The destination is the school structure file that was read")
                << c.label << ": " << path;
            EXPECT_EQ(readFile(data), content) << c.label;
        }
        EXPECT_EQ(exportTo(teachers).cause(), "The destination is the timetable file that was loaded") << c.label;
        EXPECT_TRUE(exportTo(files.file("t_Teachers.xlsx"))) << c.label << ": any other destination is fine";
    }
}

TEST_F(saveSafetyTest, aReadOnlyDestinationIsRefused)
{
    const std::string path = folder.file("book.xlsx");
    writeFile(path, "read only");
    ::chmod(path.c_str(), 0444);
    EXPECT_EQ(exportTo(path).cause(), "The destination is read-only") << "even for root";
    EXPECT_EQ(readFile(path), "read only");
    EXPECT_EQ(modeOf(path) & 07777, 0444u);
    EXPECT_EQ(folderEntries(folder.path()), (std::vector<std::string>{"book.xlsx", "victim"}));
}

// The export as another user, in a child process; the cause comes back
// as its exit status.
coreError exportAsOtherUser(const loadedTimeTable& loaded, const std::string& path)
{
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(otherGroup) != 0 || ::setuid(otherUser) != 0)
            ::_exit(255);
        ::_exit(static_cast<int>(exportTeachers(*loaded.table, path, {fieldStudents, std::nullopt}).error));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? static_cast<coreError>(WEXITSTATUS(status)) : coreError::writerFailed;
}

TEST_F(saveSafetyTest, anotherOwnersFileKeepsItsOwnerOrIsRefused)
{
    if (!isRoot())
        GTEST_SKIP() << "needs root to give files to another user";
    const std::string path = folder.file("book.xlsx");
    writeFile(path, "the user's workbook");
    ASSERT_EQ(::chown(path.c_str(), otherUser, otherGroup), 0);
    ASSERT_TRUE(exportTo(path));
    struct stat saved {};
    ASSERT_EQ(::stat(path.c_str(), &saved), 0);
    EXPECT_EQ(saved.st_uid, otherUser);
    EXPECT_EQ(saved.st_gid, otherGroup);

    // The other user may write root's file, but cannot make the new one root's.
    ::chmod(folder.path().c_str(), 0777);
    const std::string roots = folder.file("roots.xlsx");
    writeFile(roots, "root's workbook");
    ::chmod(roots.c_str(), 0666);
    EXPECT_EQ(exportAsOtherUser(loaded, roots), coreError::ownerNotKept);
    EXPECT_EQ(readFile(roots), "root's workbook");

    // Nor replace a file it may not write.
    ::chmod(roots.c_str(), 0644);
    EXPECT_EQ(exportAsOtherUser(loaded, roots), coreError::destinationReadOnly);
    EXPECT_EQ(readFile(roots), "root's workbook");
    EXPECT_TRUE(privateFolderIn(folder.path()).empty());
}

// Without /proc, as in a container or a chroot that does not mount it,
// the save names that cause and leaves the folder as it was. The export
// runs in a child with a mount namespace of its own, in which /proc is
// unmounted; the machine's stays.
TEST_F(saveSafetyTest, withoutProcTheSaveSaysSo)
{
    const std::string path = folder.file("book.xlsx");
    writeFile(path, "the previous workbook");
    constexpr int noNamespace = 255;
    const pid_t child = ::fork();
    if (child == 0) {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::umount2("/proc", MNT_DETACH) != 0)
            ::_exit(noNamespace);
        ::_exit(static_cast<int>(exportTo(path).error));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == noNamespace)
        GTEST_SKIP() << "no mount namespace of its own for the test (needs root, or a container that allows it)";
    const auto error = static_cast<coreError>(WEXITSTATUS(status));
    EXPECT_EQ(error, coreError::procNotMounted);
    EXPECT_STREQ(coreStrerror(error), "/proc is not mounted");
    EXPECT_EQ(readFile(path), "the previous workbook");
    EXPECT_EQ(folderEntries(folder.path()), (std::vector<std::string>{"book.xlsx", "victim"}));
    EXPECT_TRUE(fs::exists("/proc/self/fd")) << "this process keeps its /proc";
}

// A symbolic link is followed only where nobody but the saving user (or
// root) can have made it or put it there: a link of the user's own, or one
// of the folder's owner, in a folder of the user's or root's that no one
// else may write. Any other link, as one that the owner of the folder put
// there for root to follow, or the user's own in a folder others may
// write, is refused, and the link and the file it leads to stay as they
// were.
TEST_F(saveSafetyTest, aLinkIsFollowedOnlyWhereNobodyElseCanHaveMadeIt)
{
    if (!isRoot())
        GTEST_SKIP() << "needs root to give folders and links to other users";
    constexpr uid_t root = 0;
    constexpr uid_t thirdUser = 1; // daemon
    struct linkCase {
        const char* label;
        uid_t saver;
        uid_t folderOwner; // of the folder that holds the link
        mode_t folderMode;
        uid_t linkOwner;
        mode_t targetMode; // of the saver's file the link leads to
        const char* refusal; // nullptr: followed
    };
    const linkCase cases[] = {
        {"root, the link of the folder's owner", root, otherUser, 0755, otherUser, 0600,
         "the link belongs to another user"},
        {"root, the same to a file all may read", root, otherUser, 0755, otherUser, 0644,
         "the link belongs to another user"},
        {"root, another user's link in a sticky folder", root, root, 01777, otherUser, 0600,
         "the link belongs to another user"},
        {"root, its own link in its own folder", root, root, 0755, root, 0600, nullptr},
        {"root, its own link in another user's folder", root, otherUser, 0755, root, 0600,
         "the folder that holds it belongs to another user"},
        {"root, its own link in a folder all may write", root, root, 0777, root, 0600,
         "others may write the folder that holds it"},
        {"a user, root's link in root's folder", otherUser, root, 0755, root, 0640, nullptr},
        {"a user, root's link in a folder all may write", otherUser, root, 0777, root, 0640,
         "others may write the folder that holds it"},
        {"a user, its own link in its own folder", otherUser, otherUser, 0755, otherUser, 0640, nullptr},
        {"a user, its own link in a folder its group may write", otherUser, otherUser, 0775, otherUser, 0640,
         "others may write the folder that holds it"},
        {"a user, its own link in a sticky folder", otherUser, root, 01777, otherUser, 0640,
         "others may write the folder that holds it"},
        {"a user, the link of a third user's folder", otherUser, thirdUser, 0755, thirdUser, 0640,
         "the link belongs to another user"},
    };
    for (const linkCase& c : cases) {
        SCOPED_TRACE(c.label);
        tempFolder place;
        ::chmod(place.path().c_str(), 0755);
        const std::string open = place.file("open");
        fs::create_directory(open);
        ::chmod(open.c_str(), 0777);
        const std::string target = open + "/book.xlsx";
        writeFile(target, "the saver's own file");
        ASSERT_EQ(::chown(target.c_str(), c.saver, c.saver == root ? 0 : otherGroup), 0);
        ASSERT_EQ(::chmod(target.c_str(), c.targetMode), 0);
        const std::string links = place.file("links");
        fs::create_directory(links);
        ASSERT_EQ(::chown(links.c_str(), c.folderOwner, 0), 0);
        ASSERT_EQ(::chmod(links.c_str(), c.folderMode), 0);
        const std::string link = links + "/school_Teachers.xlsx";
        fs::create_symlink(target, link);
        ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, 0), 0);

        coreResult saved;
        if (c.saver == root)
            saved = exportTo(link);
        else
            saved.error = exportAsOtherUser(loaded, link);
        if (c.refusal) {
            EXPECT_EQ(saved.error, coreError::unsafeLink);
            if (c.saver == root) {
                EXPECT_EQ(saved.cause(),
                          std::string("The destination is a symbolic link that someone else may have made: ") +
                              c.refusal);
            }
            EXPECT_EQ(readFile(target), "the saver's own file");
        } else {
            EXPECT_EQ(saved.error, coreError::none) << saved.cause();
            EXPECT_TRUE(readWorkbook(target));
        }
        struct stat status {};
        ASSERT_EQ(::stat(target.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, c.targetMode);
        EXPECT_EQ(status.st_uid, c.saver);
        ASSERT_EQ(::lstat(link.c_str(), &status), 0);
        EXPECT_TRUE(S_ISLNK(status.st_mode));
        EXPECT_EQ(status.st_uid, c.linkOwner);
        EXPECT_EQ(fs::read_symlink(link), target);
        EXPECT_EQ(folderEntries(links), (std::vector<std::string>{"school_Teachers.xlsx"}));
        EXPECT_EQ(folderEntries(open), (std::vector<std::string>{"book.xlsx"}));
    }
}

// Someone who may write the destination's folder renames a link the saver
// made there long ago, to a file of the saver's elsewhere, to the
// destination's name. The link is the saver's own, but the save follows
// it no more than a stranger's: it refuses, and the file stays as it was.
// Tried as root, in a folder of nobody's, and as nobody, in a folder a
// third user may write.
TEST_F(saveSafetyTest, aLinkRenamedByAnotherUserToTheDestinationIsRefused)
{
    if (!isRoot())
        GTEST_SKIP() << "needs root to act as other users";
    constexpr uid_t root = 0;
    constexpr uid_t thirdUser = 1; // daemon
    struct renameCase {
        const char* label;
        uid_t saver;
        uid_t folderOwner;
        mode_t folderMode;
        uid_t renamer;
    };
    const renameCase cases[] = {
        {"root, in a folder of another user's", root, otherUser, 0755, otherUser},
        {"root, in its own folder that others may write", root, root, 0733, otherUser},
        {"a user, in its own folder that others may write", otherUser, otherUser, 0777, thirdUser},
    };
    for (const renameCase& c : cases) {
        SCOPED_TRACE(c.label);
        tempFolder place;
        ::chmod(place.path().c_str(), 0755);
        const std::string own = place.file("own");
        fs::create_directory(own);
        ASSERT_EQ(::chown(own.c_str(), c.saver, 0), 0);
        ASSERT_EQ(::chmod(own.c_str(), 0700), 0);
        const std::string target = own + "/private";
        writeFile(target, "the saver's own file");
        ASSERT_EQ(::chown(target.c_str(), c.saver, 0), 0);
        ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
        const std::string shared = place.file("shared");
        fs::create_directory(shared);
        ASSERT_EQ(::chown(shared.c_str(), c.folderOwner, 0), 0);
        ASSERT_EQ(::chmod(shared.c_str(), c.folderMode), 0);
        const std::string made = shared + "/an old link";
        fs::create_symlink(target, made);
        ASSERT_EQ(::lchown(made.c_str(), c.saver, 0), 0);
        const std::string destination = shared + "/school_Teachers.xlsx";

        const pid_t child = ::fork();
        if (child == 0) {
            if (::setuid(c.renamer) != 0)
                ::_exit(255);
            ::_exit(::rename(made.c_str(), destination.c_str()) == 0 ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other user renames the link";
        struct stat link {};
        ASSERT_EQ(::lstat(destination.c_str(), &link), 0);
        ASSERT_TRUE(S_ISLNK(link.st_mode));
        ASSERT_EQ(link.st_uid, c.saver);

        coreResult saved;
        if (c.saver == root)
            saved = exportTo(destination);
        else
            saved.error = exportAsOtherUser(loaded, destination);
        EXPECT_EQ(saved.error, coreError::unsafeLink) << saved.cause();
        EXPECT_EQ(readFile(target), "the saver's own file");
        EXPECT_EQ(modeOf(target) & 07777, 0600u);
        EXPECT_EQ(fs::read_symlink(destination), target);
        EXPECT_EQ(folderEntries(shared), (std::vector<std::string>{"school_Teachers.xlsx"}));
    }
}

// getfacl's listing of a file's access control list, with numeric ids.
std::string accessListOf(const std::string& path)
{
    const commandResult listed = runCommand("getfacl --omit-header --numeric --absolute-names " + shellQuote(path));
    EXPECT_EQ(listed.status, 0) << listed.err;
    return listed.out;
}

bool setAccessList(const std::string& options, const std::string& path)
{
    return runCommand("setfacl " + options + " " + shellQuote(path)).status == 0;
}

// A replaced file keeps its access control list as it was, not only the
// permission bits, which with a list show its mask in the group's place:
// the owning group that had no access gets none. A file without a list
// gets none from the folder's default list; a new file gets what any new
// file of the folder gets.
TEST_F(saveSafetyTest, accessControlListsAreKeptAndNeverWidened)
{
    if (!setAccessList("-m u:nobody:rw-", victim))
        GTEST_SKIP() << "the file system of the temporary folder takes no access control lists";
    struct listCase {
        const char* label;
        const char* folderDefault; // setfacl options for the folder, or nullptr
        const char* destination;   // setfacl options for an existing destination, "" plain, nullptr none
    };
    const listCase cases[] = {
        {"a list that hides the file from its group", nullptr, "-m u:nobody:rw-,g::---,m::rw-"},
        {"a list with a narrower mask", nullptr, "-m u:nobody:rwx,g::rw-,m::r--"},
        {"a plain file in a folder with a default list", "-d -m u:nobody:rwx,o::---", ""},
        {"a file with a list in a folder with a default list", "-d -m u:nobody:rwx,o::---", "-m g:nogroup:r--"},
        {"a new file in a folder with a default list", "-d -m u:nobody:rwx,g::r--,o::---", nullptr},
        {"a new file in a folder without one", nullptr, nullptr},
    };
    for (const listCase& c : cases) {
        SCOPED_TRACE(c.label);
        tempFolder place;
        const std::string path = place.file("book.xlsx");
        if (c.destination) {
            writeFile(path, "the previous workbook");
            ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
            if (*c.destination) {
                ASSERT_TRUE(setAccessList(c.destination, path));
            }
        }
        // Given after the destination was made, which therefore has none of it.
        if (c.folderDefault) {
            ASSERT_TRUE(setAccessList(c.folderDefault, place.path()));
        }
        std::string expected;
        if (c.destination) {
            expected = accessListOf(path);
        } else {
            // What any new file of the folder gets.
            const std::string made = place.file("made");
            ::close(::open(made.c_str(), O_CREAT | O_WRONLY, 0666));
            expected = accessListOf(made);
            fs::remove(made);
        }
        const coreResult saved = exportTo(path);
        ASSERT_TRUE(saved) << saved.cause();
        EXPECT_EQ(accessListOf(path), expected);
        EXPECT_TRUE(readWorkbook(path));
        EXPECT_EQ(folderEntries(place.path()), (std::vector<std::string>{"book.xlsx"}));
    }
}

TEST_F(saveSafetyTest, anAccessControlListThatCannotBeKeptRefusesTheSave)
{
    const std::string path = folder.file("book.xlsx");
    writeFile(path, "the previous workbook");
    if (!setAccessList("-m u:nobody:rw-,g::---,m::rw-", path))
        GTEST_SKIP() << "the file system of the temporary folder takes no access control lists";
    const std::string before = accessListOf(path);
    writerFaults::arm(writerOperation::accessList, 1);
    const coreResult saved = exportTo(path);
    EXPECT_EQ(saved.cause(), "The destination's access control list cannot be kept: the list could not be written");
    EXPECT_EQ(readFile(path), "the previous workbook");
    EXPECT_EQ(accessListOf(path), before);
    EXPECT_EQ(folderEntries(folder.path()), (std::vector<std::string>{"book.xlsx", "victim"}));
}

TEST_F(saveSafetyTest, specialPermissionBitsAreNeverCopied)
{
    const std::string path = folder.file("book.xlsx");
    writeFile(path, "old");
    ASSERT_EQ(::chmod(path.c_str(), 07755), 0);
    ASSERT_TRUE(exportTo(path));
    EXPECT_EQ(modeOf(path) & 07777, 0755u);
}

TEST_F(saveSafetyTest, theLongestNameTheFileSystemTakesIsSaved)
{
    for (const std::size_t length : {248u, 255u}) {
        const std::string name = std::string(length - 5, 'n') + ".xlsx";
        const coreResult saved = exportTo(folder.file(name));
        ASSERT_TRUE(saved) << length << ": " << saved.cause();
        EXPECT_TRUE(readWorkbook(folder.file(name)));
        fs::remove(folder.file(name));
    }
}

// A save killed between the writing and the check leaves the destination
// as it was and one folder that says what it is.
TEST_F(saveSafetyTest, aKilledSaveLeavesOneFolderNamedAsAnUnfinishedSave)
{
    const std::string path = folder.file("book.xlsx");
    writeFile(path, "the previous workbook");
    const pid_t child = ::fork();
    if (child == 0) {
        writerFaults::onWritten([] { ::raise(SIGKILL); });
        ::_exit(static_cast<int>(exportTo(path).error));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(readFile(path), "the previous workbook");
    const std::vector<std::string> entries = folderEntries(folder.path());
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].rfind(privatePrefix, 0), 0u) << entries[0];
    EXPECT_EQ(entries[1], "book.xlsx");
    EXPECT_EQ(folderEntries(folder.file(entries[0])), (std::vector<std::string>{"workbook.xlsx"}));
}

} // namespace
