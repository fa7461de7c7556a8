#include "export/stagedFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* stagedName = "workbook.xlsx";
constexpr const char* privateFolderPattern = ".orvalis-unfinished-save-XXXXXX";

fileIdentity identityOf(const struct stat& status)
{
    return {status.st_dev, status.st_ino};
}

std::string descriptorPath(int descriptor)
{
    return "/proc/self/fd/" + std::to_string(descriptor);
}

const char* kindOf(mode_t mode)
{
    if (S_ISFIFO(mode))
        return "a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    if (S_ISLNK(mode))
        return "a symbolic link";
    return "not a file";
}

const coreResult isAFolder{coreError::folderNotWritable, "the destination is a folder"};

// The file the save replaces, by path: the destination itself, or the
// regular file a symbolic link leads to. Sets target, or gives the cause
// of a refusal.
coreResult resolveDestination(const std::string& destination, std::string& target)
{
    target = destination;
    if (fs::path(destination).filename().empty())
        return isAFolder;
    struct stat link {};
    if (::lstat(destination.c_str(), &link) != 0)
        return errno == ENOENT ? coreResult{} : systemFailure(errno, coreError::folderNotWritable);
    if (S_ISDIR(link.st_mode))
        return isAFolder;
    if (S_ISREG(link.st_mode))
        return {};
    if (!S_ISLNK(link.st_mode))
        return {coreError::destinationNotRegular, kindOf(link.st_mode)};
    struct stat followed {};
    if (::stat(destination.c_str(), &followed) != 0)
        return {coreError::destinationNotRegular, "a symbolic link that leads to no file"};
    if (!S_ISREG(followed.st_mode))
        return {coreError::destinationNotRegular, std::string("a symbolic link to ") +
                                                      (S_ISDIR(followed.st_mode) ? "a folder" : kindOf(followed.st_mode))};
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(destination.c_str(), nullptr), &std::free);
    if (!resolved)
        return systemFailure(errno, coreError::folderNotWritable);
    target = resolved.get();
    return {};
}

mode_t newFilePermissions()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

stagedFile::stagedFile(const std::string& destination, const sourceFiles& loadedFiles)
{
    std::string target;
    result_ = resolveDestination(destination, target);
    if (!ok())
        return;
    const fs::path targetPath(target);
    destinationName = targetPath.filename().string();
    const std::string folder = targetPath.parent_path().empty() ? std::string(".") : targetPath.parent_path().string();
    folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) {
        result_ = systemFailure(errno, coreError::folderNotWritable);
        return;
    }
    // From here on the destination is known by its folder's descriptor.
    struct stat existing {};
    if (::fstatat(folderFd, destinationName.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISDIR(existing.st_mode)) {
            result_ = isAFolder;
            return;
        }
        if (!S_ISREG(existing.st_mode)) {
            result_ = {coreError::destinationNotRegular, kindOf(existing.st_mode)};
            return;
        }
        if (identityOf(existing) == loadedFiles.teachers) {
            result_ = {coreError::destinationIsInput, {}};
            return;
        }
        if (identityOf(existing) == loadedFiles.structure) {
            result_ = {coreError::destinationIsStructureFile, {}};
            return;
        }
        // A file without any write permission is read-only for everybody,
        // whatever the system lets its administrator do.
        if ((existing.st_mode & 0222) == 0 ||
            ::faccessat(folderFd, destinationName.c_str(), W_OK, AT_EACCESS) != 0) {
            result_ = {coreError::destinationReadOnly, {}};
            return;
        }
        replaced = existing;
    } else if (errno != ENOENT) {
        result_ = systemFailure(errno, coreError::folderNotWritable);
        return;
    }

    std::string pattern = descriptorPath(folderFd) + "/" + privateFolderPattern;
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (::mkdtemp(name.data()) == nullptr) {
        result_ = systemFailure(errno, coreError::folderNotWritable);
        return;
    }
    privateName = fs::path(name.data()).filename().string();
    privateFd = ::openat(folderFd, privateName.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat privateStatus {};
    if (privateFd < 0 || ::fstat(privateFd, &privateStatus) != 0 || privateStatus.st_uid != ::geteuid() ||
        (privateStatus.st_mode & 077) != 0) {
        // Not ours: nothing in it is touched.
        if (privateFd >= 0)
            ::close(privateFd);
        privateFd = -1;
        result_ = {coreError::saveDisturbed, "the private folder of the save was exchanged"};
        return;
    }
    privateIdentity = identityOf(privateStatus);

    stagedFd = ::openat(privateFd, stagedName, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (stagedFd < 0) {
        result_ = systemFailure(errno, coreError::folderNotWritable);
        return;
    }
    // Tried at once, so that a save that could not keep the owner is
    // refused before any work.
    result_ = adoptStaged();
}

// Takes stagedFd's identity and gives it the owner and group of the file
// it is to replace.
coreResult stagedFile::adoptStaged()
{
    struct stat staged {};
    if (::fstat(stagedFd, &staged) != 0 || !S_ISREG(staged.st_mode))
        return {coreError::saveDisturbed, "the workbook being saved was exchanged"};
    stagedIdentity = identityOf(staged);
    if (replaced && (replaced->st_uid != staged.st_uid || replaced->st_gid != staged.st_gid) &&
        ::fchown(stagedFd, replaced->st_uid, replaced->st_gid) != 0)
        return {coreError::ownerNotKept, systemFailure(errno, coreError::ownerNotKept).detail};
    return {};
}

coreResult stagedFile::replaceWith(const std::string& name)
{
    if (!ok() || committed)
        return {coreError::writerFailed, "the workbook was saved before"};
    if (::renameat(privateFd, name.c_str(), privateFd, stagedName) != 0)
        return systemFailure(errno, coreError::writerFailed);
    ::close(stagedFd);
    stagedFd = ::openat(privateFd, stagedName, O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (stagedFd < 0)
        return {coreError::saveDisturbed, "the workbook being saved was exchanged"};
    return adoptStaged();
}

stagedFile::~stagedFile()
{
    removeStaging();
}

std::string stagedFile::writerPath() const
{
    return writerFolder() + "/" + stagedName;
}

std::string stagedFile::writerFolder() const
{
    return descriptorPath(privateFd);
}

coreResult stagedFile::commit()
{
    if (!ok() || committed)
        return {coreError::writerFailed, "the workbook was saved before"};
    const mode_t permissions = replaced ? replaced->st_mode & 0777 : newFilePermissions();
    if (::fchmod(stagedFd, permissions) != 0 || ::fsync(stagedFd) != 0)
        return systemFailure(errno, coreError::folderNotWritable);
    struct stat now {};
    if (::fstatat(privateFd, stagedName, &now, AT_SYMLINK_NOFOLLOW) != 0 || identityOf(now) != stagedIdentity)
        return {coreError::saveDisturbed, "the workbook being saved was exchanged"};
    const bool destinationThere = ::fstatat(folderFd, destinationName.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0;
    // The type counts too: a freed inode number can come back at once.
    const bool unchanged = replaced ? destinationThere && S_ISREG(now.st_mode) &&
                                          identityOf(now) == identityOf(*replaced)
                                    : !destinationThere && errno == ENOENT;
    if (!unchanged)
        return {coreError::saveDisturbed, "the destination was exchanged"};
    if (::renameat(privateFd, stagedName, folderFd, destinationName.c_str()) != 0)
        return systemFailure(errno, coreError::folderNotWritable);
    committed = true;
    // The rename is done; a folder that cannot be synced does not undo it.
    ::fsync(folderFd);
    removeStaging();
    return {};
}

void stagedFile::removeStaging()
{
    if (stagedFd >= 0)
        ::close(stagedFd);
    stagedFd = -1;
    if (privateFd >= 0) {
        // The staged file, unless renamed, and whatever else the writer left.
        const int listed = ::dup(privateFd);
        if (DIR* entries = listed >= 0 ? ::fdopendir(listed) : nullptr) {
            while (const dirent* entry = ::readdir(entries)) {
                const std::string entryName = entry->d_name;
                if (entryName != "." && entryName != "..")
                    ::unlinkat(privateFd, entryName.c_str(), 0);
            }
            ::closedir(entries);
        } else if (listed >= 0) {
            ::close(listed);
        }
        // Removed only while its name still leads to it.
        struct stat status {};
        if (::fstatat(folderFd, privateName.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            identityOf(status) == privateIdentity)
            ::unlinkat(folderFd, privateName.c_str(), AT_REMOVEDIR);
        ::close(privateFd);
        privateFd = -1;
    }
    if (folderFd >= 0)
        ::close(folderFd);
    folderFd = -1;
}
