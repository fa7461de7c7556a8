#include "export/stagedFile.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

bool syncPath(const std::string& path, int flags)
{
    const int descriptor = ::open(path.c_str(), flags | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const bool synced = ::fsync(descriptor) == 0;
    return ::close(descriptor) == 0 && synced;
}

// The permissions the replaced file had, or those a new file gets.
mode_t permissionsFor(const std::string& destination)
{
    struct stat existing;
    if (::stat(destination.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
        return existing.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

stagedFile::stagedFile(const std::string& destination) : destinationPath(destination)
{
    const fs::path target(destination);
    std::error_code error;
    if (target.filename().empty() || fs::is_directory(target, error)) {
        creationError = EISDIR;
        return;
    }
    folderPath = target.parent_path().empty() ? std::string(".") : target.parent_path().string();
    std::string pattern = (fs::path(folderPath) / ("." + target.filename().string() + ".XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int descriptor = ::mkstemp(name.data());
    if (descriptor < 0) {
        creationError = errno;
        return;
    }
    ::close(descriptor);
    stagedPath = name.data();
}

stagedFile::~stagedFile()
{
    if (ok() && !committed)
        std::remove(stagedPath.c_str());
}

bool stagedFile::commit()
{
    if (!ok() || committed)
        return false;
    if (!syncPath(stagedPath, O_RDONLY) || ::chmod(stagedPath.c_str(), permissionsFor(destinationPath)) != 0 ||
        std::rename(stagedPath.c_str(), destinationPath.c_str()) != 0)
        return false;
    committed = true;
    // The rename is done; a folder that cannot be synced does not undo it.
    syncPath(folderPath, O_RDONLY | O_DIRECTORY);
    return true;
}
