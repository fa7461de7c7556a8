#pragma once

#include <memory>
#include <optional>
#include <string>

#include <sys/stat.h>

#include "model/coreResult.h"
#include "model/fileIdentity.h"

// A new, empty file that takes a destination's place only when committed.
//
// It lives in a private folder (mode 0700) made beside the destination,
// whose name says it is an unfinished save (".orvalis-unfinished-save-"
// and six random characters). Everything after the destination's folder is
// opened goes through descriptors: of that folder, of the private folder
// and of the staged file. The writer reaches the staged file through the
// private folder's descriptor (the paths below /proc/self/fd), so nobody
// who can write the destination's folder can make the save write, check,
// change or rename any file but its own. Until the commit the destination
// is untouched; the staged file and the private folder are removed when
// the object goes, and a killed save leaves only that folder.
class stagedFile {
public:
    // Checks the destination and makes the private folder and the staged
    // file. A destination that exists must be a regular file, or a symbolic
    // link to one (the file it leads to is then replaced, and the link
    // stays), that the user may write, that is none of loadedFiles, and
    // whose owner and group the new file can keep. A link is followed only
    // when nobody but the user or root can have made it or put it there: a
    // link of the user's, or of the owner of its folder, in a folder that
    // is the user's or root's and that nobody else may write (sticky or
    // not). result() names the cause when
    // the destination is refused or the folder cannot take the new files.
    stagedFile(const std::string& destination, const sourceFiles& loadedFiles);
    ~stagedFile();
    stagedFile(const stagedFile&) = delete;
    stagedFile& operator=(const stagedFile&) = delete;

    bool ok() const { return result_.ok(); }
    const coreResult& result() const { return result_; }

    // The staged file's path and its folder's, as the writer opens them.
    std::string writerPath() const;
    std::string writerFolder() const;
    int descriptor() const { return stagedFd; }

    // Flushes the staged file to disk, gives it the access control list
    // and permission bits of the file it replaces (never set-user-ID,
    // set-group-ID or sticky), a new one keeping those of any new file of
    // the folder, makes sure that neither it nor the destination was
    // exchanged meanwhile, and renames it over the destination.
    coreResult commit();

    // Removes the private folders of the saves still in progress, with
    // what they hold, each only while its name still leads to it; for the
    // handler of SIGINT and SIGTERM that a program's main installs, so that
    // a save stopped so leaves no folder. Safe in a signal handler: it only
    // makes system calls, on descriptors and names kept aside for it.
    static void removeUnfinished();

private:
    static int freeAccessList(void* list);
    void markUnfinished();
    void markOpened();
    void unmarkUnfinished();
    coreResult adoptStaged();
    void removeStaging();

    coreResult result_;
    std::string destinationName;
    int folderFd = -1;
    int privateFd = -1;
    int stagedFd = -1;
    std::string privateName;
    fileIdentity privateIdentity;
    fileIdentity stagedIdentity;
    std::optional<struct stat> replaced;
    // The access control list of the replaced file (an acl_t), if its file
    // system has such lists.
    std::unique_ptr<void, int (*)(void*)> replacedAccess{nullptr, &freeAccessList};
    bool committed = false;
    int unfinishedSlot = -1;
};
