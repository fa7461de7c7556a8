/*
 * Corrects the sheet ids, relationship ids and sheet count of a staged workbook package by
 * rewriting its archive. A first pass over the members reads three parts into a map keyed by
 * member name; two are then edited as XML in memory, while the relationships serve only for
 * lookup. A second pass writes a new archive beside the staged one, putting in the edited parts
 * and moving the other members across still compressed. The new archive takes the staged one's
 * place only after both passes and its closing have succeeded.
 */
#include "export/sheetNumbering.h"

#include <cerrno>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>
#include <unzip.h>
#include <zip.h>

#include "export/stagedFile.h"

namespace {

constexpr const char* workbookPart = "xl/workbook.xml";
constexpr const char* workbookRelationships = "xl/_rels/workbook.xml.rels";
constexpr const char* propertiesPart = "docProps/app.xml";
constexpr const char* renumberedName = "renumbered.xlsx";

// Drops a namespace prefix, so "x:sheets" and "sheets" compare equal. The view points into name
// and must not outlive it.
std::string_view localName(const char* name)
{
    const std::string_view text(name);
    const std::size_t colon = text.find(':');
    return colon == std::string_view::npos ? text : text.substr(colon + 1);
}

// Gives a null node when nothing matches. pugixml lets a null node be searched like an empty one,
// so calls can be nested and only the last result tested.
pugi::xml_node childNamed(const pugi::xml_node& parent, std::string_view name)
{
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element && localName(child.name()) == name)
            return child;
    return {};
}

// Inflates the member the archive stands on. A read error gives a negative count and ends the loop
// as well, so got tells it from the end of the member; closing after a full read reports a CRC-32
// mismatch.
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

// pugixml leaves the XML declaration out of the tree by default. Keeping it lets savedText write
// it back with its own attributes instead of a bare default one.
constexpr unsigned parseFlags = pugi::parse_default | pugi::parse_declaration;

// Sheet i gets id i and the relationship whose target is worksheets/sheet<i>.xml.
bool renumberWorkbook(std::string& workbook, const std::string& relationships, std::size_t sheets)
{
    pugi::xml_document links;
    pugi::xml_document document;
    if (!links.load_buffer(relationships.data(), relationships.size()) ||
        !document.load_buffer(workbook.data(), workbook.size(), parseFlags))
        return false;
    // Inverts the relationships: from the target path to the id that the sheet entry must name.
    std::map<std::string, std::string> idOfTarget;
    for (pugi::xml_node link = links.document_element().first_child(); link; link = link.next_sibling())
        idOfTarget[link.attribute("Target").value()] = link.attribute("Id").value();
    std::size_t number = 0;
    const pugi::xml_node list = childNamed(document.document_element(), "sheets");
    for (pugi::xml_node entry = list.first_child(); entry; entry = entry.next_sibling()) {
        if (entry.type() != pugi::node_element)
            continue;
        ++number;
        // The number is the entry's place in the list, whatever id it holds now: the 65,536th
        // looks up worksheets/sheet65536.xml.
        const auto found = idOfTarget.find("worksheets/sheet" + std::to_string(number) + ".xml");
        if (found == idOfTarget.end())
            return false;
        entry.attribute("sheetId").set_value(static_cast<unsigned long long>(number));
        // Matching the end of the name accepts any namespace prefix and passes over sheetId, which
        // has no colon.
        for (pugi::xml_attribute attribute = entry.first_attribute(); attribute; attribute = attribute.next_attribute())
            if (std::string_view(attribute.name()).ends_with(":id"))
                attribute.set_value(found->second.c_str());
    }
    // Too few or too many entries fail here, before workbook is overwritten.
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
        // The pairs are neighbouring variants, the name in one and its count in the next.
        const pugi::xml_node count = childNamed(variant.next_sibling(), "i4");
        if (!count)
            return false;
        count.text().set(static_cast<unsigned long long>(sheets));
        properties = savedText(document);
        return true;
    }
    return false;
}

bool copyRaw(unzFile from, zipFile to, const char* name, const unz_file_info64& info)
{
    int method = 0;
    int level = 0;
    // The last argument asks for the raw bytes, neither inflated nor checked. The method and level
    // read here are handed to the new entry, which has to describe the same compressed data.
    if (unzOpenCurrentFile2(from, &method, &level, 1) != UNZ_OK)
        return false;
    zip_fileinfo entry{};
    entry.dosDate = info.dosDate;
    entry.internal_fa = info.internal_fa;
    entry.external_fa = info.external_fa;
    bool copied = zipOpenNewFileInZip2_64(to, name, &entry, nullptr, 0, nullptr, 0, nullptr, method, level, 1, 1) == ZIP_OK;
    char buffer[65536];
    int got = 0;
    while (copied && (got = unzReadCurrentFile(from, buffer, sizeof buffer)) > 0)
        copied = zipWriteInFileInZip(to, buffer, static_cast<unsigned>(got)) == ZIP_OK;
    copied = copied && got == 0;
    // In raw mode the zip writer sees only compressed bytes, so the inflated size and CRC-32 must
    // come from the old entry. The call stands left of "&& copied" so that the entry is closed
    // after a failed write too.
    copied = zipCloseFileInZipRaw64(to, info.uncompressed_size, info.crc) == ZIP_OK && copied;
    return unzCloseCurrentFile(from) == UNZ_OK && copied;
}

bool writeNew(zipFile to, const char* name, const unz_file_info64& info, const std::string& content)
{
    zip_fileinfo entry{};
    entry.dosDate = info.dosDate;
    bool written = zipOpenNewFileInZip64(to, name, &entry, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                         Z_DEFAULT_COMPRESSION, 1) == ZIP_OK;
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
    // Any other status means the walk broke off early and members would be lacking.
    return status == UNZ_END_OF_LIST_OF_FILE;
}

} // namespace

coreResult renumberSheets(stagedFile& staged, std::size_t sheets)
{
    const coreResult failed{coreError::writerFailed, "the sheets could not be numbered past 65,535"};
    // A value left by earlier work could otherwise pass for a full disk below.
    errno = 0;
    unzFile from = unzOpen64(staged.checkPath().c_str());
    if (from == nullptr)
        return failed;
    std::map<std::string, std::string> parts{{workbookPart, {}}, {workbookRelationships, {}}, {propertiesPart, {}}};
    bool done = readParts(from, parts) && renumberWorkbook(parts[workbookPart], parts[workbookRelationships], sheets) &&
                recountProperties(parts[propertiesPart], sheets);
    // Nothing in the relationships changed; without its key here, copyArchive copies that member
    // raw.
    parts.erase(workbookRelationships);
    if (done) {
        const std::string renumbered = staged.writerFolder() + "/" + renumberedName;
        zipFile to = zipOpen64(renumbered.c_str(), APPEND_STATUS_CREATE);
        done = to != nullptr && copyArchive(from, to, parts);
        // Closing writes the central directory, so its result counts as much as the copying, and
        // it runs even when the copying failed.
        if (to != nullptr)
            done = zipClose(to, nullptr) == ZIP_OK && done;
    }
    // Taken before unzClose, which may change errno.
    const int systemError = errno;
    unzClose(from);
    if (!done) {
        // Only a full disk is reported as itself; every other cause gets the general message.
        const coreResult full = systemFailure(systemError, coreError::writerFailed);
        return full.error == coreError::diskFull ? full : failed;
    }
    return staged.replaceWith(renumberedName);
}
