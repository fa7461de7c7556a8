#include "model/xmlFile.h"
#include "model/ownWords.h"

#include <pugixml.hpp>

#include <cerrno>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct descriptorCloser {
    int descriptor = -1;
    ~descriptorCloser()
    {
        if (descriptor >= 0)
            ::close(descriptor);
    }
};

// Why the file could not be opened or read, by errno.
coreResult openFailure(int errorNumber)
{
    if (errorNumber == ENOENT || errorNumber == ENOTDIR)
        return {coreError::noSuchFile, {}};
    return systemFailure(errorNumber, coreError::readFailed);
}

} // namespace

coreResult parseXmlFile(const std::string& path, pugi::xml_document& document, std::optional<fileIdentity>& source,
                        unsigned int options)
{
    descriptorCloser file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (file.descriptor < 0)
        return errno == EISDIR ? coreResult{coreError::notRegularFile, {}} : openFailure(errno);
    struct stat status {};
    if (::fstat(file.descriptor, &status) != 0)
        return openFailure(errno);
    if (!S_ISREG(status.st_mode))
        return {coreError::notRegularFile, {}};
    source = fileIdentity{status.st_dev, status.st_ino};
    const int flags = ::fcntl(file.descriptor, F_GETFL);
    if (flags < 0 || ::fcntl(file.descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0)
        return openFailure(errno);
    const auto size = static_cast<std::size_t>(status.st_size);
    // The document takes the buffer over and parses it in place, so the
    // file is held in memory once.
    void* buffer = pugi::get_memory_allocation_function()(size > 0 ? size : 1);
    if (buffer == nullptr)
        return {coreError::readFailed, _("out of memory")};
    std::size_t got = 0;
    int readError = 0;
    while (got < size) {
        const ssize_t read = ::read(file.descriptor, static_cast<char*>(buffer) + got, size - got);
        if (read < 0 && errno == EINTR)
            continue;
        if (read <= 0) {
            readError = read < 0 ? errno : 0;
            break;
        }
        got += static_cast<std::size_t>(read);
    }
    if (got != size) {
        pugi::get_memory_deallocation_function()(buffer);
        return readError != 0 ? openFailure(readError) : coreResult{coreError::readFailed, _("the file changed while read")};
    }
    const pugi::xml_parse_result parsed = document.load_buffer_inplace_own(buffer, size, options);
    if (parsed)
        return {};
    if (parsed.status == pugi::status_out_of_memory)
        return {coreError::readFailed, parsed.description()};
    return {coreError::notWellFormed,
            std::string(parsed.description()) + " at byte " + std::to_string(parsed.offset)};
}
