#include "export/packageCheck.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <vector>

#include <libdeflate.h>
#include <pugixml.hpp>
#include <sys/stat.h>
#include <unzip.h>

#include "export/utf8Text.h"

namespace {

// Parts are known by name without the leading "/" that part names carry.
// Only the parts that describe the package stay parsed; of a workbook part
// only the relationship ids of its sheets are kept.
struct packageParts {
    std::set<std::string> names;
    std::map<std::string, pugi::xml_document> xmlParts; // [Content_Types].xml and relationship parts
    std::map<std::string, std::vector<std::string>> sheetLinks; // relationship ids of the sheets, by workbook part
};

bool endsWith(std::string_view text, std::string_view tail)
{
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

std::string_view localName(const pugi::xml_node& node)
{
    std::string_view name = node.name();
    const std::size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

std::vector<pugi::xml_node> childrenNamed(const pugi::xml_node& parent, std::string_view name)
{
    std::vector<pugi::xml_node> found;
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element && localName(child) == name)
            found.push_back(child);
    return found;
}

// What reading the members needs once: the buffer of the inflated member,
// kept from one member to the next, and the decompressor.
struct memberReader {
    std::uint64_t fileSize = 0;
    std::string content;
    std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> inflater{
        libdeflate_alloc_decompressor(), libdeflate_free_decompressor};
};

// Reads the current member as it is stored and inflates it: it must be
// stored or deflated, and give exactly the size with the checksum that the
// central directory records. The sizes come from the archive, so they are
// held against the file's size and the most that deflate can pack into it.
bool readMember(unzFile archive, const unz_file_info64& info, memberReader& reader)
{
    constexpr std::uint64_t mostPerPackedByte = 1032;
    const bool stored = info.compression_method == 0;
    if ((!stored && info.compression_method != Z_DEFLATED) || info.compressed_size > reader.fileSize ||
        (stored ? info.uncompressed_size != info.compressed_size
                : info.uncompressed_size > info.compressed_size * mostPerPackedByte + 1024))
        return false;
    int method = 0;
    int level = 0;
    if (unzOpenCurrentFile2(archive, &method, &level, 1) != UNZ_OK)
        return false;
    // The stored bytes are let go as soon as they are inflated: the largest
    // part is parsed next, and its tree is the check's peak.
    std::vector<char> packed(static_cast<std::size_t>(info.compressed_size));
    std::size_t filled = 0;
    int got = 0;
    while (filled < packed.size()) {
        constexpr std::size_t maxRead = std::size_t{1} << 30;
        got = unzReadCurrentFile(archive, packed.data() + filled,
                                 static_cast<unsigned>(std::min(packed.size() - filled, maxRead)));
        if (got <= 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    const bool closed = unzCloseCurrentFile(archive) == UNZ_OK;
    if (!closed || filled != packed.size())
        return false;
    const auto size = static_cast<std::size_t>(info.uncompressed_size);
    reader.content.resize(size);
    if (stored)
        std::copy(packed.begin(), packed.end(), reader.content.begin());
    else if (libdeflate_deflate_decompress(reader.inflater.get(), packed.data(), packed.size(),
                                           reader.content.data(), size, nullptr) != LIBDEFLATE_SUCCESS)
        return false;
    return libdeflate_crc32(0, reader.content.data(), size) == info.crc;
}

// The relationship id of each sheet (its r:id attribute), in order; an
// empty list when two sheets share an id or a relationship, as when a
// writer's sheet numbers wrapped around.
std::vector<std::string> sheetLinksOf(const pugi::xml_node& workbook)
{
    std::vector<std::string> links;
    const std::vector<pugi::xml_node> sheetLists = childrenNamed(workbook, "sheets");
    if (sheetLists.size() != 1)
        return links;
    std::set<std::string> ids;
    std::set<std::string> distinctLinks;
    for (const pugi::xml_node& sheet : childrenNamed(sheetLists.front(), "sheet")) {
        std::string link;
        for (pugi::xml_attribute attribute = sheet.first_attribute(); attribute; attribute = attribute.next_attribute()) {
            const std::string_view name = attribute.name();
            if (name.size() > 3 && name.substr(name.size() - 3) == ":id")
                link = attribute.value();
        }
        if (!ids.insert(sheet.attribute("sheetId").value()).second || !distinctLinks.insert(link).second)
            return {};
        links.push_back(link);
    }
    return links;
}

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
    for (std::size_t at = 0; at < content.size(); ++at) {
        // Up to the next byte below 0x20, a word at a time.
        while (at + 8 <= content.size()) {
            const std::uint64_t stops = marksBelow(wordAt(content, at), 0x20);
            if (stops != 0) {
                at += firstMarked(stops);
                break;
            }
            at += 8;
        }
        if (at == content.size())
            break;
        const auto code = static_cast<unsigned char>(content[at]);
        if (code < 0x20 && code != 0x9 && code != 0xA && code != 0xD)
            return false;
    }
    std::size_t units = 0;
    if (!isWorkbookText(content, units))
        return false;
    for (std::size_t at = content.find("&#"); at != std::string_view::npos; at = content.find("&#", at + 2)) {
        const bool hex = at + 2 < content.size() && content[at + 2] == 'x';
        std::size_t digit = at + (hex ? 3 : 2);
        std::uint32_t code = 0;
        for (; digit < content.size() && content[digit] != ';'; ++digit) {
            const char c = content[digit];
            const int value = c >= '0' && c <= '9'                    ? c - '0'
                              : hex && c >= 'a' && c <= 'f'           ? c - 'a' + 10
                              : hex && c >= 'A' && c <= 'F'           ? c - 'A' + 10
                                                                      : -1;
            if (value < 0 || code > 0x10FFFF)
                return false;
            code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(value);
        }
        if (!isXmlCharacter(code))
            return false;
    }
    return true;
}

bool isKeptPart(const std::string& name)
{
    return name == "[Content_Types].xml" || endsWith(name, ".rels");
}

// A part that is only checked, not kept: parsed where it lies, without a
// copy. An element's text is kept in the element rather than in a node of
// its own, which makes the tree of a worksheet or the shared strings a good
// deal smaller and changes nothing that is read from it.
bool checkedPartParses(const std::string& name, std::string& content, packageParts& parts)
{
    pugi::xml_document part;
    if (!part.load_buffer_inplace(content.data(), content.size(), pugi::parse_minimal | pugi::parse_embed_pcdata))
        return false;
    if (localName(part.document_element()) == "workbook")
        parts.sheetLinks[name] = sheetLinksOf(part.document_element());
    return true;
}

// Checks the member the archive stands on, described by its entry in the
// central directory: it inflates to its size with the right checksum, and
// an XML part parses. The parts that describe the package are kept.
bool checkMember(unzFile archive, const std::string& name, const unz_file_info64& info, memberReader& reader,
                 packageParts& parts)
{
    if (!readMember(archive, info, reader))
        return false;
    std::string& content = reader.content;
    const bool isXml = endsWith(name, ".xml") || endsWith(name, ".rels");
    if (isXml && !holdsOnlyXmlCharacters(content))
        return false;
    if (isKeptPart(name))
        return static_cast<bool>(parts.xmlParts[name].load_buffer(content.data(), content.size()));
    return !endsWith(name, ".xml") || checkedPartParses(name, content, parts);
}

// Every member in the order of the central directory; false when it cannot
// be read, names a member twice or a member fails its check.
bool readParts(unzFile archive, memberReader& reader, packageParts& parts)
{
    int status = unzGoToFirstFile(archive);
    while (status == UNZ_OK) {
        unz_file_info64 info;
        char name[1024];
        if (unzGetCurrentFileInfo64(archive, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK ||
            info.size_filename == 0 || info.size_filename >= sizeof name || !parts.names.insert(name).second ||
            !checkMember(archive, name, info, reader, parts))
            return false;
        status = unzGoToNextFile(archive);
    }
    return status == UNZ_END_OF_LIST_OF_FILE;
}

std::string extensionOf(const std::string& name)
{
    const std::size_t dot = name.rfind('.');
    const std::size_t slash = name.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    return name.substr(dot + 1);
}

std::string asciiLower(std::string text)
{
    for (char& ch : text)
        if (ch >= 'A' && ch <= 'Z')
            ch = static_cast<char>(ch - 'A' + 'a');
    return text;
}

bool contentTypesComplete(const packageParts& parts)
{
    auto found = parts.xmlParts.find("[Content_Types].xml");
    if (found == parts.xmlParts.end())
        return false;
    const pugi::xml_node types = found->second.document_element();
    if (localName(types) != "Types")
        return false;
    std::set<std::string> defaults;
    for (const pugi::xml_node& entry : childrenNamed(types, "Default"))
        defaults.insert(asciiLower(entry.attribute("Extension").value()));
    std::set<std::string> overridden;
    for (const pugi::xml_node& entry : childrenNamed(types, "Override")) {
        std::string_view partName = entry.attribute("PartName").value();
        if (partName.empty() || partName.front() != '/' || !parts.names.count(std::string(partName.substr(1))))
            return false;
        overridden.insert(std::string(partName.substr(1)));
    }
    for (const std::string& name : parts.names)
        if (name != "[Content_Types].xml" && !overridden.count(name) && !defaults.count(asciiLower(extensionOf(name))))
            return false;
    return true;
}

// Resolves a relationship target against the folder of its source part,
// given the name of the relationship part ("xl/_rels/workbook.xml.rels").
std::string resolvedTarget(const std::string& relsName, std::string_view target)
{
    std::vector<std::string> segments;
    if (target.empty() || target.front() != '/') {
        const std::size_t relsFolder = relsName.rfind("_rels/");
        std::string_view base = std::string_view(relsName).substr(0, relsFolder);
        std::size_t start = 0;
        while (start < base.size()) {
            std::size_t slash = base.find('/', start);
            if (slash == std::string_view::npos)
                slash = base.size();
            if (slash > start)
                segments.emplace_back(base.substr(start, slash - start));
            start = slash + 1;
        }
    }
    std::size_t start = 0;
    while (start <= target.size()) {
        std::size_t slash = target.find('/', start);
        if (slash == std::string_view::npos)
            slash = target.size();
        std::string_view segment = target.substr(start, slash - start);
        if (segment == "..") {
            if (!segments.empty())
                segments.pop_back();
        } else if (!segment.empty() && segment != ".") {
            segments.emplace_back(segment);
        }
        start = slash + 1;
    }
    std::string resolved;
    for (const std::string& segment : segments)
        resolved += (resolved.empty() ? "" : "/") + segment;
    return resolved;
}

bool relationshipsComplete(const packageParts& parts, std::string& workbookPart)
{
    if (!parts.xmlParts.count("_rels/.rels"))
        return false;
    for (const auto& [name, document] : parts.xmlParts) {
        if (!endsWith(name, ".rels"))
            continue;
        const pugi::xml_node root = document.document_element();
        if (localName(root) != "Relationships")
            return false;
        for (const pugi::xml_node& link : childrenNamed(root, "Relationship")) {
            if (std::string_view(link.attribute("TargetMode").value()) == "External")
                continue;
            const std::string target = resolvedTarget(name, link.attribute("Target").value());
            if (!parts.names.count(target))
                return false;
            if (name == "_rels/.rels" && endsWith(link.attribute("Type").value(), "/officeDocument"))
                workbookPart = target;
        }
    }
    return !workbookPart.empty();
}

// The relationship part of a part: "xl/workbook.xml" has "xl/_rels/workbook.xml.rels".
std::string relationshipPartOf(const std::string& part)
{
    const std::size_t slash = part.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    return part.substr(0, nameStart) + "_rels/" + part.substr(nameStart) + ".rels";
}

// The workbook lists the expected number of sheets, and each sheet is a
// relationship of the workbook (whose target relationshipsComplete found).
bool sheetsComplete(const packageParts& parts, const std::string& workbookPart, std::size_t expectedSheets)
{
    auto links = parts.sheetLinks.find(workbookPart);
    auto relationships = parts.xmlParts.find(relationshipPartOf(workbookPart));
    if (links == parts.sheetLinks.end() || relationships == parts.xmlParts.end() ||
        links->second.size() != expectedSheets)
        return false;
    std::set<std::string> ids;
    for (const pugi::xml_node& link : childrenNamed(relationships->second.document_element(), "Relationship"))
        ids.insert(link.attribute("Id").value());
    for (const std::string& link : links->second)
        if (!ids.count(link))
            return false;
    return true;
}

} // namespace

bool isCompleteWorkbookPackage(const std::string& path, std::size_t expectedSheets)
{
    unzFile archive = unzOpen64(path.c_str());
    if (archive == nullptr)
        return false;
    memberReader reader;
    struct stat file {};
    if (reader.inflater == nullptr || stat(path.c_str(), &file) != 0) {
        unzClose(archive);
        return false;
    }
    reader.fileSize = static_cast<std::uint64_t>(file.st_size);
    packageParts parts;
    const bool read = readParts(archive, reader, parts);
    if (unzClose(archive) != UNZ_OK || !read || !contentTypesComplete(parts))
        return false;
    std::string workbookPart;
    return relationshipsComplete(parts, workbookPart) && sheetsComplete(parts, workbookPart, expectedSheets);
}
