#include "export/packageCheck.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <libdeflate.h>
#include <pugixml.hpp>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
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

// The package mapped into memory, read only. The archive is read from
// there, which spares a seek and a read of the file for every header, and
// each member is inflated from where it lies.
class mappedFile {
public:
    explicit mappedFile(const std::string& path)
    {
        const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (descriptor < 0)
            return;
        struct stat status {};
        if (::fstat(descriptor, &status) == 0 && status.st_size > 0) {
            void* mapped = ::mmap(nullptr, static_cast<std::size_t>(status.st_size), PROT_READ, MAP_PRIVATE,
                                  descriptor, 0);
            if (mapped != MAP_FAILED) {
                start = static_cast<const char*>(mapped);
                length = static_cast<std::size_t>(status.st_size);
            }
        }
        ::close(descriptor);
    }
    ~mappedFile()
    {
        if (start != nullptr)
            ::munmap(const_cast<char*>(start), length);
    }
    mappedFile(const mappedFile&) = delete;
    mappedFile& operator=(const mappedFile&) = delete;

    const char* data() const { return start; }
    std::size_t size() const { return length; }

    // Gives back the pages before upTo, read once and not needed again, a
    // megabyte at a time: the package is read from front to back, and
    // keeping it all would add its size to the check's peak. A page read
    // again is mapped again.
    void release(std::size_t upTo)
    {
        static const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        constexpr std::size_t batch = std::size_t{1} << 20;
        const std::size_t end = std::min(upTo, length) / page * page;
        if (start == nullptr || end < released + batch)
            return;
        ::madvise(const_cast<char*>(start) + released, end - released, MADV_DONTNEED);
        released = end;
    }

private:
    const char* start = nullptr;
    std::size_t length = 0;
    std::size_t released = 0;
};

// minizip's file functions over a mapped file: the stream is the position.
struct mappedStream {
    const mappedFile* file = nullptr;
    std::uint64_t position = 0;
};

voidpf ZCALLBACK openMapped(voidpf opaque, const void*, int mode)
{
    return (mode & ZLIB_FILEFUNC_MODE_WRITE) != 0 ? nullptr : opaque;
}

uLong ZCALLBACK readMapped(voidpf, voidpf stream, void* buffer, uLong size)
{
    auto& at = *static_cast<mappedStream*>(stream);
    const std::uint64_t left = at.file->size() - at.position;
    const auto count = static_cast<uLong>(std::min<std::uint64_t>(size, left));
    std::copy_n(at.file->data() + at.position, count, static_cast<char*>(buffer));
    at.position += count;
    return count;
}

uLong ZCALLBACK writeMapped(voidpf, voidpf, const void*, uLong)
{
    return 0;
}

ZPOS64_T ZCALLBACK tellMapped(voidpf, voidpf stream)
{
    return static_cast<mappedStream*>(stream)->position;
}

long ZCALLBACK seekMapped(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    auto& at = *static_cast<mappedStream*>(stream);
    const std::uint64_t size = at.file->size();
    std::uint64_t base = 0;
    if (origin == ZLIB_FILEFUNC_SEEK_CUR)
        base = at.position;
    else if (origin == ZLIB_FILEFUNC_SEEK_END)
        base = size;
    else if (origin != ZLIB_FILEFUNC_SEEK_SET)
        return -1;
    if (offset > size || base > size - offset)
        return -1;
    at.position = base + offset;
    return 0;
}

int ZCALLBACK closeMapped(voidpf, voidpf)
{
    return 0;
}

int ZCALLBACK errorMapped(voidpf, voidpf)
{
    return 0;
}

// What reading the members needs once: the mapped package, the buffer of
// the inflated member, kept from one member to the next (and not cleared:
// every member overwrites what it uses), and the decompressor.
struct memberReader {
    mappedFile* file = nullptr;
    std::unique_ptr<char[]> buffer;
    std::size_t capacity = 0;
    std::size_t size = 0;
    std::string scratch; // a piece of a large part between the tags of the elements open around it
    std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> inflater{
        libdeflate_alloc_decompressor(), libdeflate_free_decompressor};

    char* room(std::size_t needed)
    {
        if (needed > capacity || !buffer) {
            buffer.reset();
            capacity = std::max<std::size_t>(needed, 1);
            buffer = std::make_unique_for_overwrite<char[]>(capacity);
        }
        size = needed;
        return buffer.get();
    }
    char* data() const { return buffer.get(); }
    std::string_view content() const { return {buffer.get(), size}; }
};

// Inflates the current member from where it lies in the mapped package: it
// must be stored or deflated, and give exactly the size with the checksum
// that the central directory records. The sizes come from the archive, so
// they are held against the file's size and the most that deflate can pack
// into it.
bool readMember(unzFile archive, const unz_file_info64& info, memberReader& reader)
{
    constexpr std::uint64_t mostPerPackedByte = 1032;
    const std::uint64_t fileSize = reader.file->size();
    const bool stored = info.compression_method == 0;
    if ((!stored && info.compression_method != Z_DEFLATED) || info.compressed_size > fileSize ||
        (stored ? info.uncompressed_size != info.compressed_size
                : info.uncompressed_size > info.compressed_size * mostPerPackedByte + 1024))
        return false;
    int method = 0;
    int level = 0;
    // Opening the member reads and checks its local header, which tells
    // where its stored bytes start.
    if (unzOpenCurrentFile2(archive, &method, &level, 1) != UNZ_OK)
        return false;
    const std::uint64_t start = unzGetCurrentFileZStreamPos64(archive);
    if (unzCloseCurrentFile(archive) != UNZ_OK || start > fileSize || info.compressed_size > fileSize - start)
        return false;
    const char* packed = reader.file->data() + start;
    const std::size_t packedEnd = static_cast<std::size_t>(start + info.compressed_size);
    const auto packedSize = static_cast<std::size_t>(info.compressed_size);
    const auto size = static_cast<std::size_t>(info.uncompressed_size);
    char* content = reader.room(size);
    if (stored)
        std::copy_n(packed, packedSize, content);
    else if (libdeflate_deflate_decompress(reader.inflater.get(), packed, packedSize, content, size, nullptr) !=
             LIBDEFLATE_SUCCESS)
        return false;
    reader.file->release(packedEnd);
    return libdeflate_crc32(0, content, size) == info.crc;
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

constexpr unsigned checkedParse = pugi::parse_minimal | pugi::parse_embed_pcdata;

// What a piece of markup is, read from its "<" to its ">".
enum class markup { start, end, empty, other, broken };

// The markup at text[at] == '<', and in next the position after it:
// broken where it does not end, or is a declaration ("<!" other than a
// comment or CDATA). A tag ends at the first ">": a ">" inside a quoted
// attribute value, which a writer escapes, only makes a piece that does
// not parse (see piecesParse).
markup readMarkup(std::string_view text, std::size_t at, std::size_t& next)
{
    const auto past = [&](std::string_view close) {
        const std::size_t found = text.find(close, at);
        next = found == std::string_view::npos ? found : found + close.size();
        return found == std::string_view::npos ? markup::broken : markup::other;
    };
    const char kind = at + 1 < text.size() ? text[at + 1] : '\0';
    if (kind == '!' || kind == '?') {
        const std::string_view rest = text.substr(at);
        if (rest.starts_with("<!--"))
            return past("-->");
        if (rest.starts_with("<![CDATA["))
            return past("]]>");
        return kind == '?' ? past("?>") : markup::broken;
    }
    const std::size_t end = text.find('>', at);
    if (end == std::string_view::npos)
        return markup::broken;
    next = end + 1;
    return kind == '/' ? markup::end : text[end - 1] == '/' ? markup::empty : markup::start;
}

// The name of the element whose start tag begins at text[at] == '<'.
std::string_view startTagName(std::string_view text, std::size_t at)
{
    std::size_t end = at + 1;
    while (end < text.size() && text[end] != ' ' && text[end] != '>' && text[end] != '/' && text[end] != '\t' &&
           text[end] != '\r' && text[end] != '\n')
        ++end;
    return text.substr(at + 1, end - at - 1);
}

// A large part is parsed a piece at a time, so that the tree of a whole
// worksheet (several times the size of its text) is never held. The part
// is cut after a tag, comment or section every pieceBytes or so; a piece is
// parsed as a document between the start tags of the elements open where
// it begins and the end tags of those open where it ends (bare tags: only
// their names are compared). When every piece parses, the part does:
// nothing can stand across a cut, since the piece before it would not
// parse, and each piece ends in the elements the next one begins in. False
// where a piece does not parse or the part cannot be read so, which only
// the whole part can tell, and for a workbook part, whose tree is read.
constexpr std::size_t pieceBytes = std::size_t{256} << 10;

bool piecesParse(std::string_view text, std::string& scratch)
{
    std::vector<std::string_view> open;   // the elements open at the current position
    std::vector<std::string_view> opened; // those open where the current piece begins
    std::size_t pieceStart = 0;
    pugi::xml_document piece;
    const auto parsePiece = [&](std::size_t end) {
        scratch.clear();
        for (const std::string_view name : opened)
            scratch.append("<").append(name).append(">");
        scratch.append(text.substr(pieceStart, end - pieceStart));
        for (auto name = open.rbegin(); name != open.rend(); ++name)
            scratch.append("</").append(*name).append(">");
        pieceStart = end;
        opened = open;
        return static_cast<bool>(piece.load_buffer_inplace(scratch.data(), scratch.size(), checkedParse));
    };
    for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at)) {
        std::size_t next = 0;
        const markup found = readMarkup(text, at, next);
        if (found == markup::broken)
            return false;
        if (found == markup::start) {
            const std::string_view name = startTagName(text, at);
            // The workbook part's sheets are read from its tree.
            if (open.empty() && name.substr(name.find(':') + 1) == "workbook")
                return false;
            open.push_back(name);
        } else if (found == markup::end) {
            if (open.empty())
                return false;
            open.pop_back();
        }
        if (next - pieceStart >= pieceBytes && !parsePiece(next))
            return false;
        at = next;
    }
    return open.empty() && parsePiece(text.size());
}

// A part that is only checked, not kept: a large one in pieces, else
// parsed where it lies, without a copy. An element's text is kept in the
// element rather than in a node of its own, which makes the tree a good
// deal smaller and changes nothing that is read from it.
bool checkedPartParses(const std::string& name, char* content, std::size_t size, packageParts& parts,
                       std::string& scratch)
{
    if (size > 2 * pieceBytes && piecesParse({content, size}, scratch))
        return true;
    pugi::xml_document part;
    if (!part.load_buffer_inplace(content, size, checkedParse))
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
    const std::string_view content = reader.content();
    const bool isXml = endsWith(name, ".xml") || endsWith(name, ".rels");
    if (isXml && !holdsOnlyXmlCharacters(content))
        return false;
    if (isKeptPart(name))
        return static_cast<bool>(parts.xmlParts[name].load_buffer(content.data(), content.size()));
    return !endsWith(name, ".xml") || checkedPartParses(name, reader.data(), content.size(), parts, reader.scratch);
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
    mappedFile file(path);
    memberReader reader;
    reader.file = &file;
    if (file.data() == nullptr || reader.inflater == nullptr)
        return false;
    mappedStream stream{&file, 0};
    zlib_filefunc64_def functions{openMapped, readMapped, writeMapped, tellMapped,
                                  seekMapped, closeMapped, errorMapped, &stream};
    unzFile archive = unzOpen2_64(path.c_str(), &functions);
    if (archive == nullptr)
        return false;
    packageParts parts;
    const bool read = readParts(archive, reader, parts);
    if (unzClose(archive) != UNZ_OK || !read || !contentTypesComplete(parts))
        return false;
    std::string workbookPart;
    return relationshipsComplete(parts, workbookPart) && sheetsComplete(parts, workbookPart, expectedSheets);
}
