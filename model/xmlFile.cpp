#include "model/xmlFile.h"
#include "model/ownWords.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <initializer_list>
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

// The size of the file's code units, as pugixml tells its encoding from
// the first bytes: a byte-order mark, or "<" or "<?" in UTF-16 or UTF-32.
std::size_t codeUnitOf(const unsigned char* bytes, std::size_t size)
{
    const auto starts = [bytes, size](std::initializer_list<unsigned char> with) {
        return size >= with.size() && std::equal(with.begin(), with.end(), bytes);
    };
    if (starts({0, 0, 0xFE, 0xFF}) || starts({0xFF, 0xFE, 0, 0}) || starts({0, 0, 0, '<'}) || starts({'<', 0, 0, 0}))
        return 4;
    if (starts({0xFE, 0xFF}) || starts({0xFF, 0xFE}) || starts({0, '<'}) || starts({'<', 0}))
        return 2;
    return 1;
}

// Where the first code unit of zero is, if there is one.
std::optional<std::uint64_t> firstNulIn(const char* text, std::size_t size)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    const std::size_t unit = codeUnitOf(bytes, size);
    if (unit == 1) {
        const void* nul = std::memchr(text, 0, size);
        return nul == nullptr ? std::nullopt : std::optional<std::uint64_t>(static_cast<const char*>(nul) - text);
    }
    for (std::size_t at = 0; at + unit <= size; at += unit)
        if (std::all_of(bytes + at, bytes + at + unit, [](unsigned char byte) { return byte == 0; }))
            return at;
    return std::nullopt;
}

// pugixml's own words for why a text is not XML.
const char* parseStatusText(pugi::xml_parse_status status)
{
    switch (status) {
    case pugi::status_ok: return _("No error");
    case pugi::status_file_not_found: return _("File was not found");
    case pugi::status_io_error: return _("Error reading from file/stream");
    case pugi::status_out_of_memory: return _("Could not allocate memory");
    case pugi::status_internal_error: return _("Internal error occurred");
    case pugi::status_unrecognized_tag: return _("Could not determine tag type");
    case pugi::status_bad_pi: return _("Error parsing document declaration/processing instruction");
    case pugi::status_bad_comment: return _("Error parsing comment");
    case pugi::status_bad_cdata: return _("Error parsing CDATA section");
    case pugi::status_bad_doctype: return _("Error parsing document type declaration");
    case pugi::status_bad_pcdata: return _("Error parsing PCDATA section");
    case pugi::status_bad_start_element: return _("Error parsing start element tag");
    case pugi::status_bad_attribute: return _("Error parsing element attribute");
    case pugi::status_bad_end_element: return _("Error parsing end element tag");
    case pugi::status_end_element_mismatch: return _("Start-end tags mismatch");
    case pugi::status_append_invalid_root: return _("Unable to append nodes: root is not an element or document");
    case pugi::status_no_document_element: return _("No document element found");
    }
    return _("Unknown error");
}

} // namespace

std::string xmlParseFault(pugi::xml_parse_status status, std::uint64_t offset)
{
    // Translators: %1$s is why the text is not XML, %2$s the number of bytes before the fault.
    return filledText(_("%1$s at byte %2$s"), {parseStatusText(status), std::to_string(offset)});
}

coreResult parseXmlFile(const std::string& path, pugi::xml_document& document, xmlFileFacts& facts,
                        const xmlReadOptions& options)
{
    descriptorCloser file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (file.descriptor < 0)
        return errno == EISDIR ? coreResult{coreError::notRegularFile, {}} : openFailure(errno);
    struct stat status {};
    if (::fstat(file.descriptor, &status) != 0)
        return openFailure(errno);
    if (!S_ISREG(status.st_mode))
        return {coreError::notRegularFile, {}};
    facts.source = fileIdentity{status.st_dev, status.st_ino};
    facts.bytes = static_cast<std::uint64_t>(status.st_size);
    if (facts.bytes > options.maxBytes)
        // Translators: %s is the size of the file, a number of bytes.
        return {coreError::readFailed,
                filledText(ngettext_("it is %s bytes", "it is %s bytes", facts.bytes), {std::to_string(facts.bytes)})};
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
    if (options.findNul)
        facts.firstNul = firstNulIn(static_cast<const char*>(buffer), size);
    const pugi::xml_parse_result parsed = document.load_buffer_inplace_own(buffer, size, options.parse);
    // A fragment may have no element; a file must.
    if (parsed && !document.document_element())
        return {coreError::notWellFormed,
                xmlParseFault(pugi::status_no_document_element, size)};
    if (parsed)
        return {};
    if (parsed.status == pugi::status_out_of_memory)
        return {coreError::readFailed, parseStatusText(parsed.status)};
    return {coreError::notWellFormed, xmlParseFault(parsed.status, static_cast<std::uint64_t>(parsed.offset))};
}
