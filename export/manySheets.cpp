/*
 * Adjusts a staged workbook that has very many sheets, so that its archive end and its sheet
 * numbers can hold them. mendManySheets first adds a ZIP64 end if the archive has more members
 * than the plain end record can count. Past maxWriterSheetNumber sheets it also reads three XML
 * parts, rewrites two of them into a new archive, copies the other members still compressed and
 * makes that file the staged one. The new archive then goes through the ZIP64 step as well, since
 * it has as many members as the first.
 */
#include "export/manySheets.h"

#include <cerrno>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>
#include <unzip.h>
#include <zip.h>

#include <sys/stat.h>
#include <unistd.h>

#include "export/stagedFile.h"

namespace {

constexpr const char* workbookPart = "xl/workbook.xml";
constexpr const char* workbookRelationships = "xl/_rels/workbook.xml.rels";
constexpr const char* propertiesPart = "docProps/app.xml";
constexpr const char* renumberedName = "renumbered.xlsx";

// Drops a namespace prefix, so "x:sheets" and "sheets" compare alike. The view points into name,
// which has to outlive it.
std::string_view localName(const char* name)
{
    const std::string_view text(name);
    const std::size_t colon = text.find(':');
    return colon == std::string_view::npos ? text : text.substr(colon + 1);
}

// Gives a null node when nothing matches. pugixml lets a null node be asked for children, so calls
// can be nested and the last result tested.
pugi::xml_node childNamed(const pugi::xml_node& parent, std::string_view name)
{
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element && localName(child.name()) == name)
            return child;
    return {};
}

// Reads the member the archive stands on. The loop ends with 0 at the end of the data and a
// negative number on an error, and closing reports a wrong checksum, so both are tested.
bool readCurrent(unzFile archive, std::string& content)
{
    if (unzOpenCurrentFile(archive) != UNZ_OK)
        return false;
    content.clear();
    char buffer[65536];
    int got = 0;
    while ((got = unzReadCurrentFile(archive, buffer, sizeof buffer)) > 0)
        content.append(buffer, static_cast<std::size_t>(got));
    return unzCloseCurrentFile(archive) == UNZ_OK && got == 0;
}

// The three parts to change, by name, as the archive holds them.
bool readParts(unzFile archive, std::map<std::string, std::string>& parts)
{
    for (int status = unzGoToFirstFile(archive); status == UNZ_OK; status = unzGoToNextFile(archive)) {
        char name[1024];
        if (unzGetCurrentFileInfo64(archive, nullptr, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
            return false;
        // The caller's keys choose what is read. A part the archive lacks keeps its empty text,
        // which later fails to parse and so ends the renumbering.
        if (parts.count(name) && !readCurrent(archive, parts[name]))
            return false;
    }
    return true;
}

std::string savedText(const pugi::xml_document& document)
{
    struct stringWriter : pugi::xml_writer {
        std::string text;
        void write(const void* data, std::size_t size) override { text.append(static_cast<const char*>(data), size); }
    } writer;
    document.save(writer, "", pugi::format_raw, pugi::encoding_utf8);
    return writer.text;
}

// By default pugixml drops the XML declaration when parsing and writes a bare one when saving;
// keeping it preserves its attributes.
constexpr unsigned parseFlags = pugi::parse_default | pugi::parse_declaration;

// Sheet i gets id i and the relationship whose target is worksheets/sheet<i>.xml.
bool renumberWorkbook(std::string& workbook, const std::string& relationships, std::size_t sheets)
{
    pugi::xml_document links;
    pugi::xml_document document;
    if (!links.load_buffer(relationships.data(), relationships.size()) ||
        !document.load_buffer(workbook.data(), workbook.size(), parseFlags))
        return false;
    std::map<std::string, std::string> idOfTarget;
    for (pugi::xml_node link = links.document_element().first_child(); link; link = link.next_sibling())
        idOfTarget[link.attribute("Target").value()] = link.attribute("Id").value();
    std::size_t number = 0;
    const pugi::xml_node list = childNamed(document.document_element(), "sheets");
    for (pugi::xml_node entry = list.first_child(); entry; entry = entry.next_sibling()) {
        if (entry.type() != pugi::node_element)
            continue;
        ++number;
        // Numbers follow the place in the list, whatever sheetId stood there: the 70000th entry
        // looks up worksheets/sheet70000.xml and takes that relationship's id.
        const auto found = idOfTarget.find("worksheets/sheet" + std::to_string(number) + ".xml");
        if (found == idOfTarget.end())
            return false;
        entry.attribute("sheetId").set_value(static_cast<unsigned long long>(number));
        // Matched by its ending, since the prefix of the relationships namespace is free to vary;
        // sheetId has no colon and is not touched.
        for (pugi::xml_attribute attribute = entry.first_attribute(); attribute; attribute = attribute.next_attribute())
            if (std::string_view(attribute.name()).ends_with(":id"))
                attribute.set_value(found->second.c_str());
    }
    // workbook is replaced only after the list has proved to hold as many sheets as the caller
    // counted.
    if (number != sheets)
        return false;
    workbook = savedText(document);
    return true;
}

// The count that follows "Worksheets" in the heading pairs.
bool recountProperties(std::string& properties, std::size_t sheets)
{
    pugi::xml_document document;
    if (!document.load_buffer(properties.data(), properties.size(), parseFlags))
        return false;
    const pugi::xml_node vector = childNamed(childNamed(document.document_element(), "HeadingPairs"), "vector");
    for (pugi::xml_node variant = vector.first_child(); variant; variant = variant.next_sibling()) {
        if (std::string_view(childNamed(variant, "lpstr").text().get()) != "Worksheets")
            continue;
        // The name and its number are in neighbouring variants, so the count is taken from the one
        // after the match. Without it properties stays unchanged.
        const pugi::xml_node count = childNamed(variant.next_sibling(), "i4");
        if (!count)
            return false;
        count.text().set(static_cast<unsigned long long>(sheets));
        properties = savedText(document);
        return true;
    }
    return false;
}

// Moves a member across without unpacking it: both sides are opened raw, and the source's method
// and level are handed on. The writer cannot work out size and checksum from raw data, so they are
// supplied at the close.
bool copyRaw(unzFile from, zipFile to, const char* name, const unz_file_info64& info)
{
    int method = 0;
    int level = 0;
    if (unzOpenCurrentFile2(from, &method, &level, 1) != UNZ_OK)
        return false;
    zip_fileinfo entry{};
    entry.dosDate = info.dosDate;
    entry.internal_fa = info.internal_fa;
    entry.external_fa = info.external_fa;
    // Sizes that do not fit 32 bits need ZIP64 fields, which has to be known when the member is
    // opened. 0xFFFFFFFF is itself the ZIP64 marker, so it counts as large.
    const int large = info.compressed_size >= 0xFFFFFFFFu || info.uncompressed_size >= 0xFFFFFFFFu ? 1 : 0;
    bool copied =
        zipOpenNewFileInZip2_64(to, name, &entry, nullptr, 0, nullptr, 0, nullptr, method, level, 1, large) == ZIP_OK;
    char buffer[65536];
    int got = 0;
    while (copied && (got = unzReadCurrentFile(from, buffer, sizeof buffer)) > 0)
        copied = zipWriteInFileInZip(to, buffer, static_cast<unsigned>(got)) == ZIP_OK;
    copied = copied && got == 0;
    // The close stands before "&& copied" so that it runs even after a failed copy.
    copied = zipCloseFileInZipRaw64(to, info.uncompressed_size, info.crc) == ZIP_OK && copied;
    return unzCloseCurrentFile(from) == UNZ_OK && copied;
}

bool writeNew(zipFile to, const char* name, const unz_file_info64& info, const std::string& content)
{
    zip_fileinfo entry{};
    entry.dosDate = info.dosDate;
    bool written = zipOpenNewFileInZip64(to, name, &entry, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                         Z_DEFAULT_COMPRESSION, 0) == ZIP_OK;
    written = written && zipWriteInFileInZip(to, content.data(), static_cast<unsigned>(content.size())) == ZIP_OK;
    return zipCloseFileInZip(to) == ZIP_OK && written;
}

bool copyArchive(unzFile from, zipFile to, const std::map<std::string, std::string>& replacements)
{
    int status = unzGoToFirstFile(from);
    for (; status == UNZ_OK; status = unzGoToNextFile(from)) {
        unz_file_info64 info;
        char name[1024];
        if (unzGetCurrentFileInfo64(from, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
            return false;
        const auto replaced = replacements.find(name);
        if (!(replaced != replacements.end() ? writeNew(to, name, info, replaced->second)
                                             : copyRaw(from, to, name, info)))
            return false;
    }
    // Only the end of the list is success; any other status means the walk broke off and the copy
    // is short.
    return status == UNZ_END_OF_LIST_OF_FILE;
}

// Renumbers as mendManySheets says, into a new file that then becomes the
// staged file.
coreResult renumberSheets(stagedFile& staged, std::size_t sheets)
{
    const coreResult failed{coreError::writerFailed, "the sheets could not be numbered past 65,535"};
    // Cleared so that an older error is not taken for the cause of a failure below.
    errno = 0;
    unzFile from = unzOpen64(staged.checkPath().c_str());
    if (from == nullptr)
        return failed;
    std::map<std::string, std::string> parts{{workbookPart, {}}, {workbookRelationships, {}}, {propertiesPart, {}}};
    bool done = readParts(from, parts) && renumberWorkbook(parts[workbookPart], parts[workbookRelationships], sheets) &&
                recountProperties(parts[propertiesPart], sheets);
    // The relationships were needed for reading only; once out of the map, copyArchive takes them
    // over unchanged.
    parts.erase(workbookRelationships);
    if (done) {
        const std::string renumbered = staged.writerFolder() + "/" + renumberedName;
        zipFile to = zipOpen64(renumbered.c_str(), APPEND_STATUS_CREATE);
        done = to != nullptr && copyArchive(from, to, parts);
        // zipClose writes the central directory, so its result counts too, and it is called after
        // a failed copy as well to release the handle.
        if (to != nullptr)
            done = zipClose(to, nullptr) == ZIP_OK && done;
    }
    // Saved before unzClose, which may change errno. Of the system's causes only a full disk is
    // passed on; the others become the numbering message.
    const int systemError = errno;
    unzClose(from);
    if (!done) {
        const coreResult full = systemFailure(systemError, coreError::writerFailed);
        return full.error == coreError::diskFull ? full : failed;
    }
    return staged.replaceWith(renumberedName);
}

std::uint16_t le16(const unsigned char* at)
{
    // Put together byte by byte, so neither the host's byte order nor alignment matters: 0x34 0x12
    // gives 0x1234.
    return static_cast<std::uint16_t>(at[0] | at[1] << 8);
}

std::uint32_t le32(const unsigned char* at)
{
    return static_cast<std::uint32_t>(le16(at)) | static_cast<std::uint32_t>(le16(at + 2)) << 16;
}

// Appends the lowest byte first: 45 in 2 bytes becomes 0x2D 0x00.
void put(std::string& out, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

bool readAt(int descriptor, std::uint64_t offset, std::size_t size, std::string& content)
{
    content.resize(size);
    std::size_t got = 0;
    // pread may deliver less than asked for, so it is repeated; reaching the end of the file early
    // is a failure.
    while (got < size) {
        const ssize_t read = ::pread(descriptor, content.data() + got, size - got, static_cast<off_t>(offset + got));
        if (read <= 0)
            return false;
        got += static_cast<std::size_t>(read);
    }
    return true;
}

constexpr std::size_t endRecordSize = 22;
constexpr std::uint32_t endSignature = 0x06054b50;
constexpr std::uint32_t directoryEntrySignature = 0x02014b50;

// Writes a ZIP64 end of central directory record and its locator in front
// of the plain end record of the archive (which has no comment, as the
// writers make it), when the archive holds more members than the plain
// record can count. The members are counted from the central directory
// itself, whose entries must fill it exactly.
coreResult addZip64End(int descriptor)
{
    const coreResult broken{coreError::checkFailed, "the end of the archive cannot be read"};
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || static_cast<std::uint64_t>(status.st_size) < endRecordSize)
        return broken;
    const std::uint64_t endAt = static_cast<std::uint64_t>(status.st_size) - endRecordSize;
    std::string end;
    if (!readAt(descriptor, endAt, endRecordSize, end))
        return broken;
    const auto* record = reinterpret_cast<const unsigned char*>(end.data());
    // With a comment the record would start before endAt, so its comment length, at offset 20, has
    // to be 0.
    if (le32(record) != endSignature || le16(record + 20) != 0)
        return broken;
    const std::uint32_t directorySize = le32(record + 12);
    const std::uint32_t directoryAt = le32(record + 16);
    // The directory has to end right where the end record starts. In an archive that already has a
    // ZIP64 end those records lie in between, so it is refused here and not given a second one.
    if (directorySize == 0xFFFFFFFFu || directoryAt == 0xFFFFFFFFu ||
        std::uint64_t{directoryAt} + directorySize != endAt)
        return broken;
    std::string directory;
    if (!readAt(descriptor, directoryAt, directorySize, directory))
        return broken;
    std::uint64_t members = 0;
    for (std::size_t at = 0; at < directory.size(); ++members) {
        const auto* entry = reinterpret_cast<const unsigned char*>(directory.data() + at);
        // The length is tested before any field is read. An entry takes 46 fixed bytes plus name,
        // extra field and comment, so one with a 24-byte name alone moves at by 70.
        if (directory.size() - at < 46 || le32(entry) != directoryEntrySignature)
            return broken;
        at += 46 + std::size_t{le16(entry + 28)} + le16(entry + 30) + le16(entry + 32);
    }
    // Nothing is written while the plain record can count the members, but its own count must
    // agree with the directory.
    if (members <= maxPlainZipMembers)
        return members == le16(record + 10) ? coreResult{} : broken;
    // The tail is 56 bytes of ZIP64 record, 20 of locator and the 22 of the plain record. These 98
    // bytes are written from endAt, over the old end record, so the file grows by 76 and the
    // locator points to endAt.
    std::string tail;
    put(tail, 0x06064b50, 4); // ZIP64 end of central directory record
    put(tail, 44, 8);         // its size after this field
    put(tail, 45, 2);         // made by, and needed: version 4.5
    put(tail, 45, 2);
    put(tail, 0, 4); // this disk, and the disk of the directory
    put(tail, 0, 4);
    put(tail, members, 8);
    put(tail, members, 8);
    put(tail, directorySize, 8);
    put(tail, directoryAt, 8);
    put(tail, 0x07064b50, 4); // its locator
    put(tail, 0, 4);
    put(tail, endAt, 8);
    put(tail, 1, 4);
    // The plain record, with the count left to the ZIP64 one.
    end[8] = end[9] = end[10] = end[11] = static_cast<char>(0xFF);
    tail += end;
    std::size_t written = 0;
    while (written < tail.size()) {
        const ssize_t wrote =
            ::pwrite(descriptor, tail.data() + written, tail.size() - written, static_cast<off_t>(endAt + written));
        // A write of 0 bytes sets no errno, so it is reported as a full disk.
        if (wrote <= 0)
            return systemFailure(wrote < 0 ? errno : ENOSPC, coreError::writerFailed);
        written += static_cast<std::size_t>(wrote);
    }
    return {};
}

} // namespace

coreResult mendManySheets(stagedFile& staged, std::size_t sheets)
{
    // Comes first because renumberSheets walks the archive with the unzip library, which would
    // otherwise go by the plain record's count.
    if (const coreResult ended = addZip64End(staged.descriptor()); !ended)
        return ended;
    if (sheets <= maxWriterSheetNumber)
        return {};
    if (const coreResult renumbered = renumberSheets(staged, sheets); !renumbered)
        return renumbered;
    // The descriptor is asked for again, as replaceWith has put another file in the staged one's
    // place.
    return addZip64End(staged.descriptor());
}
