#include "model/xmlFile.h"

#include <pugixml.hpp>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <sys/stat.h>

namespace {

struct fileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Why the file could not be opened or read, by errno.
coreResult openFailure(int errorNumber)
{
    if (errorNumber == ENOENT || errorNumber == ENOTDIR)
        return {coreError::noSuchFile, {}};
    return systemFailure(errorNumber, coreError::readFailed);
}

} // namespace

coreResult parseXmlFile(const std::string& path, pugi::xml_document& document)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return openFailure(errno);
    if (!S_ISREG(status.st_mode))
        return {coreError::notRegularFile, {}};
    std::unique_ptr<std::FILE, fileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return openFailure(errno);
    if (fstat(fileno(file.get()), &status) != 0)
        return openFailure(errno);
    if (!S_ISREG(status.st_mode))
        return {coreError::notRegularFile, {}};
    const auto size = static_cast<std::size_t>(status.st_size);
    // The document takes the buffer over and parses it in place, so the
    // file is held in memory once.
    void* buffer = pugi::get_memory_allocation_function()(size > 0 ? size : 1);
    if (buffer == nullptr)
        return {coreError::readFailed, "out of memory"};
    if (std::fread(buffer, 1, size, file.get()) != size) {
        const int readError = std::ferror(file.get()) ? errno : 0;
        pugi::get_memory_deallocation_function()(buffer);
        return readError != 0 ? openFailure(readError) : coreResult{coreError::readFailed, "the file changed while read"};
    }
    const pugi::xml_parse_result parsed = document.load_buffer_inplace_own(buffer, size);
    if (parsed)
        return {};
    if (parsed.status == pugi::status_out_of_memory)
        return {coreError::readFailed, parsed.description()};
    return {coreError::notWellFormed,
            std::string(parsed.description()) + " at byte " + std::to_string(parsed.offset)};
}

