/*
 * Feeds the content to a staged file and commits only after its last byte; each earlier failure
 * returns without the commit.
 */
#include "export/wholeFileSave.h"

#include <cerrno>

#include <unistd.h>

#include "export/stagedFile.h"

coreResult saveWholeFile(const std::string& destination, std::string_view content, const sourceFiles& loadedFiles)
{
    stagedFile staged(destination, loadedFiles);
    if (!staged.ok())
        return staged.result();
    while (!content.empty()) {
        const ssize_t written = ::write(staged.descriptor(), content.data(), content.size());
        if (written < 0 && errno == EINTR)
            continue;
        // A write that takes 0 bytes sets no errno, so ENOSPC is reported for it.
        if (written <= 0)
            return systemFailure(written < 0 ? errno : ENOSPC, coreError::folderNotWritable);
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    return staged.commit();
}
