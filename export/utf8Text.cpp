/*
 * Turns arbitrary bytes into text a workbook may hold, and measures, cuts and escapes such text.
 * Repair and check both step through the bytes with decodeAt and apply allowedInXml, so a text
 * that passes isWorkbookText can skip workbookText. Lengths count UTF-16 units, not bytes.
 * Escaping and its test share startsEscape, so a text without a match needs no rewritten copy.
 */
#include "export/utf8Text.h"

#include <cctype>

void appendUtf8(std::string& text, char32_t code)
{
    // No range is checked here, so the caller passes a valid code point. U+20AC takes the
    // three-byte branch and gives 0xE2, 0x82, 0xAC.
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        text += static_cast<char>(0xC0 | (code >> 6));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        text += static_cast<char>(0xE0 | (code >> 12));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (code >> 18));
        text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::string workbookText(std::string_view bytes)
{
    std::string text;
    // A single bad byte becomes the three bytes of U+FFFD, so repaired text can outgrow this
    // reservation.
    text.reserve(bytes.size());
    std::size_t at = 0;
    while (at < bytes.size()) {
        // The next sequence may start inside a bad subpart's end, so only
        // the subpart itself is consumed.
        const decodedCharacter found = decodeAt(bytes, at);
        if (found.valid && allowedInXml(found.code))
            text.append(bytes.substr(at, static_cast<std::size_t>(found.length)));
        else
            appendUtf8(text, replacementCharacter);
        at += static_cast<std::size_t>(found.length);
    }
    return text;
}

bool isWorkbookText(std::string_view bytes, std::size_t& units)
{
    std::size_t counted = 0;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[at]);
        if (lead < 0x80) {
            // Most cell text is ASCII: one byte, one unit, only NUL refused.
            if (lead == 0)
                return false;
            ++counted;
            ++at;
            continue;
        }
        const decodedCharacter found = decodeAt(bytes, at);
        if (!found.valid || !allowedInXml(found.code))
            return false;
        counted += utf16Units(found.code);
        at += static_cast<std::size_t>(found.length);
    }
    // Set only on success: a refused text leaves the caller's value as it was.
    units = counted;
    return true;
}

std::u32string decodeUtf8(std::string_view text)
{
    std::u32string codes;
    std::size_t at = 0;
    while (at < text.size())
        codes += nextCodePoint(text, at);
    return codes;
}

std::size_t utf16Length(std::string_view text)
{
    std::size_t units = 0;
    for (char32_t code : decodeUtf8(text))
        units += utf16Units(code);
    return units;
}

std::u32string prefixWithinUnits(const std::u32string& codes, std::size_t maxUnits)
{
    std::size_t units = 0;
    std::size_t kept = 0;
    // A character's units are tested before it is kept: with maxUnits 2, a letter followed by
    // U+1F600 keeps just the letter, as 1 + 2 exceeds 2.
    while (kept < codes.size() && units + utf16Units(codes[kept]) <= maxUnits)
        units += utf16Units(codes[kept++]);
    return codes.substr(0, kept);
}

namespace {

bool startsEscape(std::string_view text, std::size_t at)
{
    // The sequence is seven characters long, so its last underscore is read only once all seven
    // are known to fit.
    if (text.compare(at, 2, "_x") != 0 || at + 7 > text.size() || text[at + 6] != '_')
        return false;
    for (std::size_t i = at + 2; i < at + 6; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(text[i])))
            return false;
    return true;
}

} // namespace

std::string withLiteralEscapes(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        // The underscore copied below closes the inserted escape: "_x0041_" becomes
        // "_x005F_x0041_".
        if (startsEscape(text, at))
            escaped += "_x005F";
        escaped += text[at];
    }
    return escaped;
}

bool holdsEscape(std::string_view text)
{
    // Resuming one character on finds a sequence right after a false start, as in "_x_x0041_".
    for (std::size_t at = text.find("_x"); at != std::string_view::npos; at = text.find("_x", at + 1))
        if (startsEscape(text, at))
            return true;
    return false;
}
