#include "export/packageCheck.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <libdeflate.h>
#include <pugixml.hpp>
#include <sys/stat.h>
#include <unistd.h>
#include <unzip.h>
#include <zlib.h>

#include "export/writerFaults.h"
#include "model/ownWords.h"
#include "model/xmlFile.h"

namespace {

coreResult broken(std::string detail)
{
    return {coreError::checkFailed, std::move(detail)};
}

bool endsWith(std::string_view text, std::string_view tail)
{
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

std::string_view localName(std::string_view name)
{
    const std::size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

std::vector<pugi::xml_node> childrenNamed(const pugi::xml_node& parent, std::string_view name)
{
    std::vector<pugi::xml_node> found;
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element && localName(child.name()) == name)
            found.push_back(child);
    return found;
}

// minizip's file functions over the descriptor: ordinary reads at a
// position of our own, which leave the descriptor's offset alone. A file
// cut short on the way only makes reads come back short.
struct descriptorStream {
    int descriptor = -1;
    std::uint64_t size = 0;
    std::uint64_t position = 0;
    bool failed = false;
};

voidpf ZCALLBACK openStream(voidpf opaque, const void*, int mode)
{
    return (mode & ZLIB_FILEFUNC_MODE_WRITE) != 0 ? nullptr : opaque;
}

// Reads up to size bytes at offset, fewer only where the file ends or a
// read fails, which sets failed.
std::size_t readAt(int descriptor, char* buffer, std::size_t size, std::uint64_t offset, bool& failed)
{
    std::size_t got = 0;
    while (got < size) {
        const ssize_t read = ::pread(descriptor, buffer + got, size - got, static_cast<off_t>(offset + got));
        if (read < 0 && errno == EINTR)
            continue;
        if (read <= 0) {
            failed = read < 0;
            break;
        }
        got += static_cast<std::size_t>(read);
    }
    return got;
}

uLong ZCALLBACK readStream(voidpf, voidpf stream, void* buffer, uLong size)
{
    auto& at = *static_cast<descriptorStream*>(stream);
    const std::size_t got = readAt(at.descriptor, static_cast<char*>(buffer), size, at.position, at.failed);
    at.position += got;
    return static_cast<uLong>(got);
}

uLong ZCALLBACK writeStream(voidpf, voidpf, const void*, uLong)
{
    return 0;
}

ZPOS64_T ZCALLBACK tellStream(voidpf, voidpf stream)
{
    return static_cast<descriptorStream*>(stream)->position;
}

long ZCALLBACK seekStream(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    auto& at = *static_cast<descriptorStream*>(stream);
    std::uint64_t base = 0;
    if (origin == ZLIB_FILEFUNC_SEEK_CUR)
        base = at.position;
    else if (origin == ZLIB_FILEFUNC_SEEK_END)
        base = at.size;
    else if (origin != ZLIB_FILEFUNC_SEEK_SET)
        return -1;
    if (offset > at.size || base > at.size - offset)
        return -1;
    at.position = base + offset;
    return 0;
}

int ZCALLBACK closeStream(voidpf, voidpf)
{
    return 0;
}

int ZCALLBACK errorStream(voidpf, voidpf stream)
{
    return static_cast<descriptorStream*>(stream)->failed ? 1 : 0;
}

// The name of the element an XML text begins with, past its declaration,
// comments and white space; empty when the text does not begin so.
std::string_view rootElementName(std::string_view text, bool* empty = nullptr)
{
    std::size_t at = 0;
    while (true) {
        at = text.find_first_not_of(" \t\r\n", at);
        if (at == std::string_view::npos || text[at] != '<')
            return {};
        const std::string_view rest = text.substr(at);
        if (rest.starts_with("<?") || rest.starts_with("<!--")) {
            const std::size_t end = text.find(rest[1] == '?' ? "?>" : "-->", at);
            if (end == std::string_view::npos)
                return {};
            at = end + 2;
            continue;
        }
        const std::size_t end = text.find_first_of(" \t\r\n/>", at + 1);
        if (end == std::string_view::npos)
            return {};
        if (empty != nullptr) {
            // An empty element ("<a/>") ends with its start tag.
            const std::size_t close = text.find('>', end);
            *empty = close != std::string_view::npos && text[close - 1] == '/' &&
                     text.find_first_not_of(" \t\r\n", close + 1) == std::string_view::npos;
        }
        return text.substr(at + 1, end - at - 1);
    }
}

// The parts read whole and parsed: those that describe the package, and a
// workbook part.
bool isDescribingPart(const std::string& name)
{
    return name == "[Content_Types].xml" || endsWith(name, ".rels");
}

struct packageParts {
    std::set<std::string> names;
    std::map<std::string, pugi::xml_document> parsed;
};

// What is kept of a part that is not read whole: its first bytes and its
// last ones.
constexpr std::size_t keptHead = 1024;
constexpr std::size_t keptTail = 256;

// What is kept of a member as it is read: the whole of a part that is
// parsed, else its first bytes, which name its root element, and its last
// ones, which must close it.
struct memberText {
    bool whole = false;
    std::uint64_t total = 0;
    std::uint32_t crc = 0;
    std::string head;
    std::string kept;

    void take(std::string_view text)
    {
        if (text.empty())
            return;
        if (total == 0) {
            head = text.substr(0, keptHead);
            whole = whole || localName(rootElementName(head)) == "workbook";
        }
        total += text.size();
        crc = static_cast<std::uint32_t>(libdeflate_crc32(crc, text.data(), text.size()));
        if (whole) {
            kept.append(text);
        } else if (text.size() >= keptTail) {
            kept.assign(text.substr(text.size() - keptTail));
        } else {
            kept.append(text);
            kept.erase(0, kept.size() - std::min(kept.size(), keptTail));
        }
    }
};

// Buffers for reading members, one compressed piece and one inflated.
struct memberBuffers {
    std::vector<char> in = std::vector<char>(std::size_t{64} << 10);
    std::vector<char> out = std::vector<char>(std::size_t{64} << 10);
};

// An inflater of a raw deflate stream, ended when it goes.
struct rawInflater {
    z_stream stream{};
    bool ready = inflateInit2(&stream, -MAX_WBITS) == Z_OK;
    ~rawInflater()
    {
        if (ready)
            inflateEnd(&stream);
    }
};

// Reads the size bytes at offset of the descriptor, a piece at a time,
// and hands each one's inflated text (or, stored, the piece itself) to
// text, until it holds more than `most` bytes; false when the file ends
// first, a read fails or the stream is not a whole deflate stream within
// those bytes.
bool readMember(int descriptor, std::uint64_t offset, std::uint64_t size, bool stored, std::uint64_t most,
                memberBuffers& buffers, memberText& text)
{
    rawInflater inflater;
    if (!stored && !inflater.ready)
        return false;
    z_stream& stream = inflater.stream;
    int status = Z_OK;
    while (size > 0 && status != Z_STREAM_END) {
        const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(size, buffers.in.size()));
        bool failed = false;
        const std::size_t got = readAt(descriptor, buffers.in.data(), wanted, offset, failed);
        if (got < wanted)
            return false;
        offset += got;
        size -= got;
        if (stored) {
            text.take({buffers.in.data(), got});
            continue;
        }
        stream.next_in = reinterpret_cast<Bytef*>(buffers.in.data());
        stream.avail_in = static_cast<uInt>(got);
        do {
            stream.next_out = reinterpret_cast<Bytef*>(buffers.out.data());
            stream.avail_out = static_cast<uInt>(buffers.out.size());
            status = inflate(&stream, Z_NO_FLUSH);
            if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR)
                return false;
            text.take({buffers.out.data(), buffers.out.size() - stream.avail_out});
            if (text.total > most)
                return true;
        } while (status != Z_STREAM_END && (stream.avail_in > 0 || stream.avail_out == 0));
    }
    return stored || status == Z_STREAM_END;
}

// Reads the current member to its end, a piece at a time, inflating it
// and computing its CRC-32; describing and workbook parts are parsed, any
// other XML part must end in the end tag of its root element.
coreResult checkMember(unzFile archive, int descriptor, const std::string& name, const unz_file_info64& info,
                       memberBuffers& buffers, packageParts& parts)
{
    const bool stored = info.compression_method == 0;
    if (!stored && info.compression_method != Z_DEFLATED)
        // Translators: %1$s is a part of the workbook's package (xl/workbook.xml), %2$s the number of a zip compression method.
        return broken(filledText(_("%1$s: compressed by method %2$s"), {name, std::to_string(info.compression_method)}));
    if (stored && info.compressed_size != info.uncompressed_size)
        // Translators: %s is a part of the workbook's package (xl/workbook.xml).
        return broken(filledText(_("%s: stored in a size other than its own"), {name}));
    // minizip checks the local header against the directory and tells
    // where the member's data begins; the data is read here, where its
    // CRC-32 is computed with libdeflate's, many times cheaper than zlib's.
    int method = 0;
    int level = 0;
    if (unzOpenCurrentFile2(archive, &method, &level, 1) != UNZ_OK)
        // Translators: %s is a part of the workbook's package (xl/workbook.xml).
        return broken(filledText(_("%s: its local header does not match the archive's directory"), {name}));
    const std::uint64_t start = unzGetCurrentFileZStreamPos64(archive);
    unzCloseCurrentFile(archive);
    memberText text;
    text.whole = isDescribingPart(name);
    if (!readMember(descriptor, start, info.compressed_size, stored, info.uncompressed_size, buffers, text))
        // Translators: %s is a part of the workbook's package (xl/workbook.xml).
        return broken(filledText(_("%s: its data cannot be read"), {name}));
    if (text.total > info.uncompressed_size)
        // Translators: %1$s is a part of the workbook's package (xl/workbook.xml), %2$s the number of bytes the archive's directory gives it.
        return broken(filledText(ngettext_("%1$s: more than the %2$s bytes the archive records",
                                           "%1$s: more than the %2$s bytes the archive records", info.uncompressed_size),
                                 {name, std::to_string(info.uncompressed_size)}));
    if (text.total < info.uncompressed_size)
        // Translators: %1$s is a part of the workbook's package (xl/workbook.xml), %2$s the number of bytes it has, %3$s the number of bytes the
        // archive's directory gives it.
        return broken(filledText(ngettext_("%1$s: %2$s bytes where the archive records %3$s",
                                           "%1$s: %2$s bytes where the archive records %3$s", text.total),
                                 {name, std::to_string(text.total), std::to_string(info.uncompressed_size)}));
    if (text.crc != info.crc)
        // Translators: %s is a part of the workbook's package (xl/workbook.xml).
        return broken(filledText(_("%s: CRC-32 mismatch"), {name}));
    if (text.whole) {
        const pugi::xml_parse_result parse = parts.parsed[name].load_buffer(text.kept.data(), text.kept.size());
        if (!parse)
            // Translators: %1$s is a part of the workbook's package (xl/workbook.xml), %2$s why it is not XML and where
            // ("Start-end tags mismatch at byte 120").
            return broken(filledText(_("%1$s: not well-formed XML: %2$s"),
                                     {name, xmlParseFault(parse.status, static_cast<std::uint64_t>(parse.offset))}));
        return {};
    }
    if (!endsWith(name, ".xml"))
        return {};
    bool empty = false;
    const std::string_view root = rootElementName(text.head, &empty);
    std::string_view last = text.kept;
    last = last.substr(0, last.find_last_not_of(" \t\r\n") + 1);
    if (root.empty() || !(empty ? text.total == text.head.size() : endsWith(last, "</" + std::string(root) + ">")))
        return broken(root.empty()
                          // Translators: %s is a part of the workbook's package (xl/workbook.xml).
                          ? filledText(_("%s: does not end in the end tag of its root element"), {name})
                          // Translators: %1$s is a part of the workbook's package (xl/workbook.xml), %2$s the name of its root element.
                          : filledText(_("%1$s: does not end in the end tag of its %2$s element"), {name, root}));
    return {};
}

// Every member in the order of the central directory.
coreResult readParts(unzFile archive, int descriptor, packageParts& parts)
{
    memberBuffers buffers;
    writerFaults::checking();
    int status = unzGoToFirstFile(archive);
    while (status == UNZ_OK) {
        unz_file_info64 info;
        char name[1024];
        if (unzGetCurrentFileInfo64(archive, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK ||
            info.size_filename == 0 || info.size_filename >= sizeof name)
            return broken(_("the archive's directory cannot be read"));
        if (!parts.names.insert(name).second)
            // Translators: %s is a part of the workbook's package (xl/workbook.xml).
            return broken(filledText(_("%s: named twice in the archive"), {name}));
        if (coreResult member = checkMember(archive, descriptor, name, info, buffers, parts); !member)
            return member;
        status = unzGoToNextFile(archive);
    }
    return status == UNZ_END_OF_LIST_OF_FILE ? coreResult{} : broken(_("the archive's directory cannot be read"));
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

coreResult contentTypesComplete(const packageParts& parts)
{
    const auto found = parts.parsed.find("[Content_Types].xml");
    if (found == parts.parsed.end())
        // Translators: %s is a part of the workbook's package (xl/workbook.xml).
        return broken(filledText(_("%s is missing"), {"[Content_Types].xml"}));
    const pugi::xml_node types = found->second.document_element();
    if (localName(types.name()) != "Types")
        // Translators: %s is the package's list of content types, [Content_Types].xml.
        return broken(filledText(_("%s holds no content types"), {"[Content_Types].xml"}));
    std::set<std::string> defaults;
    for (const pugi::xml_node& entry : childrenNamed(types, "Default"))
        defaults.insert(asciiLower(entry.attribute("Extension").value()));
    std::set<std::string> overridden;
    for (const pugi::xml_node& entry : childrenNamed(types, "Override")) {
        const std::string_view partName = entry.attribute("PartName").value();
        const std::string part = partName.empty() ? std::string() : std::string(partName.substr(1));
        if (partName.empty() || partName.front() != '/' || !parts.names.count(part))
            // Translators: %1$s is the package's list of content types, [Content_Types].xml, %2$s
            // a part of the workbook's package (xl/workbook.xml).
            return broken(filledText(_("%1$s names %2$s, which is missing"), {"[Content_Types].xml", partName}));
        overridden.insert(part);
    }
    for (const std::string& name : parts.names)
        if (name != "[Content_Types].xml" && !overridden.count(name) && !defaults.count(asciiLower(extensionOf(name))))
            // Translators: %s is a part of the workbook's package (xl/workbook.xml).
            return broken(filledText(_("%s: no content type"), {name}));
    return {};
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

coreResult relationshipsComplete(const packageParts& parts, std::string& workbookPart)
{
    if (!parts.parsed.count("_rels/.rels"))
        // Translators: %s is a part of the workbook's package (xl/workbook.xml).
        return broken(filledText(_("%s is missing"), {"_rels/.rels"}));
    for (const auto& [name, document] : parts.parsed) {
        if (!endsWith(name, ".rels"))
            continue;
        const pugi::xml_node root = document.document_element();
        if (localName(root.name()) != "Relationships")
            // Translators: %s is a part of the workbook's package (xl/workbook.xml).
            return broken(filledText(_("%s: holds no relationships"), {name}));
        for (const pugi::xml_node& link : childrenNamed(root, "Relationship")) {
            if (std::string_view(link.attribute("TargetMode").value()) == "External")
                continue;
            const std::string target = resolvedTarget(name, link.attribute("Target").value());
            if (!parts.names.count(target))
                // Translators: %1$s is a part of the workbook's package (xl/workbook.xml), %2$s the part it links to.
                return broken(filledText(_("%1$s: the target %2$s is missing"), {name, target}));
            if (name == "_rels/.rels" && endsWith(link.attribute("Type").value(), "/officeDocument"))
                workbookPart = target;
        }
    }
    // Translators: %s is the package's relationships part, _rels/.rels.
    return workbookPart.empty() ? broken(filledText(_("%s names no workbook part"), {"_rels/.rels"})) : coreResult{};
}

// The relationship part of a part: "xl/workbook.xml" has "xl/_rels/workbook.xml.rels".
std::string relationshipPartOf(const std::string& part)
{
    const std::size_t slash = part.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    return part.substr(0, nameStart) + "_rels/" + part.substr(nameStart) + ".rels";
}

// The workbook lists the expected number of sheets, each with an id and a
// relationship of the workbook's own.
coreResult sheetsComplete(const packageParts& parts, const std::string& workbookPart, std::size_t expectedSheets)
{
    const auto workbook = parts.parsed.find(workbookPart);
    const pugi::xml_node root = workbook == parts.parsed.end() ? pugi::xml_node() : workbook->second.document_element();
    const std::vector<pugi::xml_node> sheetLists = childrenNamed(root, "sheets");
    if (localName(root.name()) != "workbook" || sheetLists.size() != 1)
        // Translators: %s is a part of the workbook's package (xl/workbook.xml).
        return broken(filledText(_("%s: not a workbook with a list of sheets"), {workbookPart}));
    const auto relationships = parts.parsed.find(relationshipPartOf(workbookPart));
    if (relationships == parts.parsed.end())
        // Translators: %s is a part of the workbook's package (xl/workbook.xml).
        return broken(filledText(_("%s is missing"), {relationshipPartOf(workbookPart)}));
    std::set<std::string> linkIds;
    for (const pugi::xml_node& link : childrenNamed(relationships->second.document_element(), "Relationship"))
        linkIds.insert(link.attribute("Id").value());
    const std::vector<pugi::xml_node> sheets = childrenNamed(sheetLists.front(), "sheet");
    if (sheets.size() != expectedSheets)
        // Translators: %1$s is a part of the workbook's package (xl/workbook.xml), %2$s the number of sheets it lists, %3$s the number of sheets
        // the export wrote.
        return broken(filledText(ngettext_("%1$s: %2$s sheets where %3$s were written",
                                           "%1$s: %2$s sheets where %3$s were written", sheets.size()),
                                 {workbookPart, std::to_string(sheets.size()), std::to_string(expectedSheets)}));
    std::set<std::string> ids;
    std::set<std::string> links;
    for (const pugi::xml_node& sheet : sheets) {
        std::string link;
        for (pugi::xml_attribute attribute = sheet.first_attribute(); attribute; attribute = attribute.next_attribute())
            if (endsWith(attribute.name(), ":id"))
                link = attribute.value();
        if (!ids.insert(sheet.attribute("sheetId").value()).second || !links.insert(link).second)
            // Translators: %s is a part of the workbook's package (xl/workbook.xml).
            return broken(filledText(_("%s: two sheets share an id or a relationship"), {workbookPart}));
        if (!linkIds.count(link))
            // Translators: %1$s is a part of the workbook's package (xl/workbook.xml), %2$s the id of a relationship (rId3).
            return broken(filledText(_("%1$s: the relationship %2$s of a sheet is missing"), {workbookPart, link}));
    }
    return {};
}

} // namespace

coreResult checkWorkbookPackage(int descriptor, std::size_t expectedSheets)
{
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
        return broken(_("the package cannot be read"));
    descriptorStream stream{descriptor, static_cast<std::uint64_t>(status.st_size), 0, false};
    zlib_filefunc64_def functions{openStream, readStream,  writeStream, tellStream,
                                  seekStream, closeStream, errorStream, &stream};
    unzFile archive = unzOpen2_64("", &functions);
    if (archive == nullptr)
        return broken(_("not a zip archive"));
    packageParts parts;
    const coreResult read = readParts(archive, descriptor, parts);
    unzClose(archive);
    if (!read)
        return read;
    if (const coreResult types = contentTypesComplete(parts); !types)
        return types;
    std::string workbookPart;
    if (const coreResult links = relationshipsComplete(parts, workbookPart); !links)
        return links;
    return sheetsComplete(parts, workbookPart, expectedSheets);
}
