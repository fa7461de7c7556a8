#include "export/stagedFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <vector>

#include <acl/libacl.h>
#include <atomic>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/acl.h>
#include <sys/random.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "model/ownWords.h"
#include "export/writerFaults.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* stagedName = "workbook.xlsx";
constexpr const char* privateFolderPrefix = ".orvalis-unfinished-save-";

fileIdentity identityOf(const struct stat& status)
{
    return {status.st_dev, status.st_ino};
}

std::string descriptorPath(int descriptor)
{
    return "/proc/self/fd/" + std::to_string(descriptor);
}

// What a destination that is not a regular file is, or what the symbolic
// links to it lead to.
const char* kindOf(mode_t mode, bool throughLink)
{
    if (S_ISFIFO(mode))
        return throughLink ? _("a symbolic link to a named pipe") : _("a named pipe");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return throughLink ? _("a symbolic link to a device") : _("a device");
    if (S_ISSOCK(mode))
        return throughLink ? _("a symbolic link to a socket") : _("a socket");
    if (S_ISLNK(mode))
        return throughLink ? _("a symbolic link to a symbolic link") : _("a symbolic link");
    return throughLink ? _("a symbolic link to not a file") : _("not a file");
}

coreResult isAFolder() { return {coreError::folderNotWritable, _("the destination is a folder")}; }
coreResult leadsNowhere() { return {coreError::destinationNotRegular, _("a symbolic link that leads to no file")}; }

// The kernel's own limit of symbolic links in one path.
constexpr int maxLinks = 40;

// Whether a symbolic link in that folder may be followed: only when nobody
// but the saving user (or root, who may change anything anyway) can have
// made it lead where it leads, or put it under the name it has. That is a
// link of the user's own, or one of the folder's owner, in a folder that
// belongs to the user or to root and gives no one else write permission
// (with an access control list, the group's bits are its mask, which
// bounds what any other user or group of the list may do). In a folder
// that someone else may write, even the user's own link may have been
// renamed there, or linked there again, by that someone: the owner of a
// link says nothing then about who chose where it points now. A sticky
// folder is no exception, as a link can be linked again under a new name
// wherever the system does not protect hard links.
coreResult followable(const struct stat& link, const struct stat& folder)
{
    const uid_t user = ::geteuid();
    const bool folderOwnerTrusted = folder.st_uid == user || folder.st_uid == 0;
    if (link.st_uid != user && (link.st_uid != folder.st_uid || !folderOwnerTrusted))
        return {coreError::unsafeLink, _("the link belongs to another user")};
    if (!folderOwnerTrusted)
        return {coreError::unsafeLink, _("the folder that holds it belongs to another user")};
    if ((folder.st_mode & 022) != 0)
        return {coreError::unsafeLink, _("others may write the folder that holds it")};
    return {};
}

// Follows the symbolic links the destination leads through, from the name
// in the folder's descriptor, each only when that is safe (followable):
// each link is opened itself, and its owner and its text are read from that
// one descriptor, so that no one can exchange it between the two. On
// return, folder and name are those of the file the save replaces or makes,
// and links says how many links led there.
coreResult followLinks(int& folder, std::string& name, int& links)
{
    for (links = 0;; ++links) {
        struct stat entry {};
        if (::fstatat(folder, name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(entry.st_mode))
            return {};
        if (links == maxLinks)
            return systemFailure(ELOOP, coreError::destinationNotRegular);
        const int link = ::openat(folder, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        if (link < 0)
            return systemFailure(errno, coreError::folderNotWritable);
        struct stat linkStatus {};
        struct stat folderStatus {};
        coreResult read;
        std::vector<char> text(PATH_MAX + 1);
        ssize_t length = 0;
        if (::fstat(link, &linkStatus) != 0 || ::fstat(folder, &folderStatus) != 0)
            read = systemFailure(errno, coreError::folderNotWritable);
        else if (S_ISLNK(linkStatus.st_mode) && (read = followable(linkStatus, folderStatus)))
            length = ::readlinkat(link, "", text.data(), text.size());
        const int readError = errno;
        ::close(link);
        if (!read)
            return read;
        if (length < 0 || static_cast<std::size_t>(length) == text.size())
            return systemFailure(length < 0 ? readError : ENAMETOOLONG, coreError::folderNotWritable);
        if (!S_ISLNK(linkStatus.st_mode))
            continue; // exchanged since: looked at again
        if (length == 0)
            return leadsNowhere();
        // A text ending in "/" names a folder, looked at as its ".".
        const fs::path target(std::string(text.data(), static_cast<std::size_t>(length)));
        const std::string parent = target.parent_path().empty() ? std::string(".") : target.parent_path().string();
        const int next = ::openat(folder, parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (next < 0)
            return errno == ENOENT || errno == ENOTDIR ? leadsNowhere() : systemFailure(errno, coreError::folderNotWritable);
        ::close(folder);
        folder = next;
        name = target.filename().empty() ? std::string(".") : target.filename().string();
    }
}

// The writer and the check open the save's files by the paths that lead
// to its descriptors, below /proc/self/fd: without /proc (in a container
// or a chroot) no path leads there, and the save cannot be made without
// following names that someone else could change.
coreResult descriptorPathsLead(int descriptor)
{
    struct stat byDescriptor {};
    struct stat byPath {};
    if (::fstat(descriptor, &byDescriptor) != 0)
        return systemFailure(errno, coreError::folderNotWritable);
    if (::stat(descriptorPath(descriptor).c_str(), &byPath) != 0 || identityOf(byPath) != identityOf(byDescriptor))
        return {coreError::procNotMounted, {}};
    return {};
}

bool noAccessLists(int error)
{
    return error == ENOTSUP || error == ENOSYS;
}

// The access control list of the file the save replaces, read through a
// descriptor of that very file, or none where the file system has no
// such lists (its permission bits then say everything).
coreResult accessListOf(int folder, const std::string& name, const struct stat& expected, acl_t& list)
{
    list = nullptr;
    const int file = ::openat(folder, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (file < 0)
        return systemFailure(errno, coreError::folderNotWritable);
    struct stat status {};
    coreResult result;
    if (::fstat(file, &status) != 0 || !S_ISREG(status.st_mode) || identityOf(status) != identityOf(expected))
        result = {coreError::saveDisturbed, _("the destination was exchanged")};
    else if ((list = ::acl_get_file(descriptorPath(file).c_str(), ACL_TYPE_ACCESS)) == nullptr && !noAccessLists(errno))
        result = systemFailure(errno, coreError::accessListNotKept);
    ::close(file);
    return result;
}

// Gives the staged file the access of the file it replaces: its access
// control list whole, which also takes away any entries the staged file
// got from its folder's default list, or, without lists, its permission
// bits.
coreResult keepAccess(int staged, acl_t list, mode_t mode)
{
    if (writerFaults::strikes(writerOperation::accessList))
        return {coreError::accessListNotKept, _("the list could not be written")};
    if (list != nullptr) {
        if (::acl_set_fd(staged, list) == 0)
            return {};
        const int error = errno;
        // A file system that reads a list from the permission bits but keeps none.
        if (!noAccessLists(error) || ::acl_equiv_mode(list, nullptr) != 0)
            return systemFailure(error, coreError::accessListNotKept);
    }
    if (::fchmod(staged, mode & 0777) != 0)
        return systemFailure(errno, coreError::folderNotWritable);
    return {};
}

// What removeUnfinished needs of a save in progress, set aside where a
// signal handler can read it: plain values, published by `active` before
// the private folder is made, and by `known` once it is open and its
// identity taken.
struct unfinishedSave {
    std::atomic<bool> active{false};
    int folder = -1;
    char name[64] = {};
    std::atomic<bool> known{false};
    int privateFolder = -1;
    dev_t device = 0;
    ino_t inode = 0;
};
static_assert(std::atomic<bool>::is_always_lock_free);

// One save runs at a time; a few slots leave room for a save begun while
// another's object still lives.
unfinishedSave unfinishedSaves[4];

// count letters and digits drawn from the system's random numbers.
std::string randomNameCharacters(std::size_t count)
{
    constexpr const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::vector<unsigned char> drawn(count);
    std::size_t got = 0;
    while (got < count) {
        const ssize_t read = ::getrandom(drawn.data() + got, count - got, 0);
        if (read > 0)
            got += static_cast<std::size_t>(read);
        else if (errno != EINTR)
            break;
    }
    std::string name;
    for (const unsigned char value : drawn)
        name += alphabet[value % 62];
    return name;
}

// The entries of the folder, but "." and "..", unlinked; with the system
// call itself, as readdir is not safe in a signal handler.
void unlinkEntriesOf(int folder)
{
    const int listed = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listed < 0)
        return;
    alignas(8) char buffer[4096];
    long got = 0;
    while ((got = ::syscall(SYS_getdents64, listed, buffer, sizeof buffer)) > 0) {
        for (long at = 0; at < got;) {
            const auto* entry = reinterpret_cast<const struct dirent64*>(buffer + at);
            const char* entryName = entry->d_name;
            if (std::strcmp(entryName, ".") != 0 && std::strcmp(entryName, "..") != 0)
                ::unlinkat(folder, entryName, 0);
            at += entry->d_reclen;
        }
    }
    ::close(listed);
}

} // namespace

void stagedFile::removeUnfinished()
{
    const int savedError = errno;
    for (unfinishedSave& save : unfinishedSaves) {
        if (!save.active.load(std::memory_order_acquire))
            continue;
        // Just made, not yet opened: empty, and removed only while it is.
        if (!save.known.load(std::memory_order_acquire)) {
            ::unlinkat(save.folder, save.name, AT_REMOVEDIR);
            continue;
        }
        unlinkEntriesOf(save.privateFolder);
        struct stat status {};
        if (::fstatat(save.folder, save.name, &status, AT_SYMLINK_NOFOLLOW) == 0 && status.st_dev == save.device &&
            status.st_ino == save.inode)
            ::unlinkat(save.folder, save.name, AT_REMOVEDIR);
    }
    errno = savedError;
}

void stagedFile::markUnfinished()
{
    unmarkUnfinished();
    for (int slot = 0; slot < static_cast<int>(std::size(unfinishedSaves)); ++slot) {
        unfinishedSave& save = unfinishedSaves[slot];
        if (save.active.load(std::memory_order_relaxed) || privateName.size() >= sizeof save.name)
            continue;
        save.known.store(false, std::memory_order_relaxed);
        save.folder = folderFd;
        std::memcpy(save.name, privateName.c_str(), privateName.size() + 1);
        save.active.store(true, std::memory_order_release);
        unfinishedSlot = slot;
        return;
    }
}

void stagedFile::markOpened()
{
    if (unfinishedSlot < 0)
        return;
    unfinishedSave& save = unfinishedSaves[unfinishedSlot];
    save.privateFolder = privateFd;
    save.device = privateIdentity.device;
    save.inode = privateIdentity.inode;
    save.known.store(true, std::memory_order_release);
}

void stagedFile::unmarkUnfinished()
{
    if (unfinishedSlot >= 0)
        unfinishedSaves[unfinishedSlot].active.store(false, std::memory_order_release);
    unfinishedSlot = -1;
}

stagedFile::stagedFile(const std::string& destination, const sourceFiles& loadedFiles)
{
    const fs::path path(destination);
    if (path.filename().empty()) {
        result_ = isAFolder();
        return;
    }
    destinationName = path.filename().string();
    const std::string folder = path.parent_path().empty() ? std::string(".") : path.parent_path().string();
    folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) {
        result_ = systemFailure(errno, coreError::folderNotWritable);
        return;
    }
    result_ = descriptorPathsLead(folderFd);
    if (!ok())
        return;
    int links = 0;
    result_ = followLinks(folderFd, destinationName, links);
    if (!ok())
        return;
    // From here on the destination is known by its folder's descriptor.
    struct stat existing {};
    if (::fstatat(folderFd, destinationName.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISDIR(existing.st_mode)) {
            result_ = links > 0 ? coreResult{coreError::destinationNotRegular, _("a symbolic link to a folder")} : isAFolder();
            return;
        }
        if (!S_ISREG(existing.st_mode)) {
            result_ = {coreError::destinationNotRegular, kindOf(existing.st_mode, links > 0)};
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
        acl_t list = nullptr;
        result_ = accessListOf(folderFd, destinationName, existing, list);
        replacedAccess.reset(list);
        if (!ok())
            return;
    } else if (errno != ENOENT) {
        result_ = systemFailure(errno, coreError::folderNotWritable);
        return;
    } else if (links > 0) {
        result_ = leadsNowhere();
        return;
    }

    // Set aside for a signal's handler before it is made, so that a save
    // stopped at once leaves no folder either.
    for (int tries = 0;; ++tries) {
        privateName = privateFolderPrefix + randomNameCharacters(6);
        markUnfinished();
        if (::mkdirat(folderFd, privateName.c_str(), 0700) == 0)
            break;
        const int error = errno;
        unmarkUnfinished();
        if (error != EEXIST || tries == 100) {
            result_ = systemFailure(error, coreError::folderNotWritable);
            return;
        }
    }
    privateFd = ::openat(folderFd, privateName.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat privateStatus {};
    if (privateFd < 0 || ::fstat(privateFd, &privateStatus) != 0 || privateStatus.st_uid != ::geteuid() ||
        (privateStatus.st_mode & 077) != 0) {
        // Not ours: nothing in it is touched.
        if (privateFd >= 0)
            ::close(privateFd);
        privateFd = -1;
        result_ = {coreError::saveDisturbed, _("the private folder of the save was exchanged")};
        return;
    }
    privateIdentity = identityOf(privateStatus);
    markOpened();

    // Made as any new file of the folder is made (the private folder took
    // the folder's default access control list), with the permission bits
    // of the umask or that list; a file it replaces gives its own at the
    // commit. Nobody else may enter the private folder meanwhile.
    stagedFd = ::openat(privateFd, stagedName, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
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
        return {coreError::saveDisturbed, _("the workbook being saved was exchanged")};
    stagedIdentity = identityOf(staged);
    if (replaced && (replaced->st_uid != staged.st_uid || replaced->st_gid != staged.st_gid) &&
        ::fchown(stagedFd, replaced->st_uid, replaced->st_gid) != 0)
        return {coreError::ownerNotKept, systemFailure(errno, coreError::ownerNotKept).detail};
    return {};
}

stagedFile::~stagedFile()
{
    removeStaging();
}

int stagedFile::freeAccessList(void* list)
{
    return list != nullptr ? ::acl_free(list) : 0;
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
        return {coreError::writerFailed, _("the workbook was saved before")};
    if (replaced) {
        const coreResult kept = keepAccess(stagedFd, static_cast<acl_t>(replacedAccess.get()), replaced->st_mode);
        if (!kept)
            return kept;
    }
    if (::fsync(stagedFd) != 0)
        return systemFailure(errno, coreError::folderNotWritable);
    struct stat now {};
    if (::fstatat(privateFd, stagedName, &now, AT_SYMLINK_NOFOLLOW) != 0 || identityOf(now) != stagedIdentity)
        return {coreError::saveDisturbed, _("the workbook being saved was exchanged")};
    const bool destinationThere = ::fstatat(folderFd, destinationName.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0;
    // The type counts too: a freed inode number can come back at once.
    const bool unchanged = replaced ? destinationThere && S_ISREG(now.st_mode) &&
                                          identityOf(now) == identityOf(*replaced)
                                    : !destinationThere && errno == ENOENT;
    if (!unchanged)
        return {coreError::saveDisturbed, _("the destination was exchanged")};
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
    }
    // Before the descriptors it names are closed (and their numbers taken
    // again); a signal meanwhile removes what is gone already.
    unmarkUnfinished();
    if (privateFd >= 0) {
        ::close(privateFd);
        privateFd = -1;
    }
    if (folderFd >= 0)
        ::close(folderFd);
    folderFd = -1;
}
