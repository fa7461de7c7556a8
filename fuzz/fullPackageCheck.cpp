/*
 * Checks a workbook in two passes, first through checkWorkbookPackage on a file descriptor, then
 * by reopening the path with minizip and walking the archive's entries. An XML entry is unpacked
 * into memory, scanned for forbidden characters and then parsed with pugixml. The walk stops at
 * the first entry that fails, so the result names one fault, not a list.
 */
#include "fullPackageCheck.h"

#include <cstdint>
#include <string_view>

#include <fcntl.h>
#include <pugixml.hpp>
#include <unistd.h>
#include <unzip.h>

#include "export/packageCheck.h"
#include "export/utf8Text.h"

namespace {

coreResult broken(std::string detail)
{
    return {coreError::checkFailed, std::move(detail)};
}

// The gaps between the ranges leave out the surrogates 0xD800 to 0xDFFF and the two codes 0xFFFE
// and 0xFFFF.
bool isXmlCharacter(std::uint32_t code)
{
    return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
           (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

// Whether every character of an XML part, written or referred to by a
// character reference, is one that XML 1.0 allows: a parser that is not
// validating (pugixml) takes a control character or "&#1;" without a word,
// while Excel and LibreOffice refuse the whole part.
bool holdsOnlyXmlCharacters(std::string_view content)
{
    for (const char ch : content) {
        // The cast matters where char is signed: byte 0xC3 would otherwise become -61, pass for a
        // control character and get ordinary accented text refused.
        const auto code = static_cast<unsigned char>(ch);
        if (code < 0x20 && !isXmlCharacter(code))
            return false;
    }
    std::size_t units = 0;
    if (!isWorkbookText(content, units))
        return false;
    for (std::size_t at = content.find("&#"); at != std::string_view::npos; at = content.find("&#", at + 2)) {
        const bool hex = at + 2 < content.size() && content[at + 2] == 'x';
        std::uint32_t code = 0;
        for (std::size_t digit = at + (hex ? 3 : 2); digit < content.size() && content[digit] != ';'; ++digit) {
            const char c = content[digit];
            const int value = c >= '0' && c <= '9'          ? c - '0'
                              : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                            : -1;
            // Testing code before it is multiplied keeps it within 32 bits however many digits
            // follow. "&#x1F;" gives 1, then 1 * 16 + 15 = 31, which the test after the loop
            // refuses.
            if (value < 0 || code > 0x10FFFF)
                return false;
            code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(value);
        }
        // "&#;" has no digits and leaves code at 0, so it is refused here too.
        if (!isXmlCharacter(code))
            return false;
    }
    return true;
}

bool isXmlPart(std::string_view name)
{
    return name.ends_with(".xml") || name.ends_with(".rels");
}

bool readCurrent(unzFile archive, std::string& content)
{
    if (unzOpenCurrentFile(archive) != UNZ_OK)
        return false;
    content.clear();
    char buffer[65536];
    int got = 0;
    while ((got = unzReadCurrentFile(archive, buffer, sizeof buffer)) > 0)
        content.append(buffer, static_cast<std::size_t>(got));
    // The entry is closed even after a read error, and minizip reports a CRC mismatch only at the
    // close, so both results count.
    return unzCloseCurrentFile(archive) == UNZ_OK && got == 0;
}

} // namespace

coreResult checkPackageFully(const std::string& path, std::size_t expectedSheets)
{
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return broken("the package cannot be opened");
    const coreResult saved = checkWorkbookPackage(descriptor, expectedSheets);
    ::close(descriptor);
    if (!saved)
        return saved;
    unzFile archive = unzOpen64(path.c_str());
    if (archive == nullptr)
        return broken("not a zip archive");
    coreResult result;
    std::string content;
    for (int status = unzGoToFirstFile(archive); status == UNZ_OK && result; status = unzGoToNextFile(archive)) {
        char name[1024];
        if (unzGetCurrentFileInfo64(archive, nullptr, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) {
            result = broken("the archive's directory cannot be read");
            // Leaves the loop rather than the function, so that the archive is still closed below.
            break;
        }
        if (!isXmlPart(name))
            continue;
        if (!readCurrent(archive, content)) {
            result = broken(std::string(name) + ": cannot be read");
        } else if (!holdsOnlyXmlCharacters(content)) {
            result = broken(std::string(name) + ": holds a character XML does not allow");
        } else {
            // The tree is thrown away with each entry; parsing serves to get the verdict and, on
            // failure, the byte offset.
            pugi::xml_document document;
            const pugi::xml_parse_result parse =
                document.load_buffer(content.data(), content.size(), pugi::parse_minimal);
            if (!parse)
                result = broken(std::string(name) + ": not well-formed XML: " + parse.description() + " at byte " +
                                std::to_string(parse.offset));
        }
    }
    unzClose(archive);
    return result;
}
