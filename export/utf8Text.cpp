/*
 * Converts text between UTF-8, code points and UTF-16 unit counts, and makes or checks text for a
 * workbook. The decoding functions share one path: sequenceAt judges the bytes at a position using
 * the ranges from leadOf, and codeOf computes the code point only once a sequence has passed.
 * Repairing functions put one replacement character for each ill-formed subpart, while
 * isWorkbookText refuses the whole text instead. The escape functions at the end work on raw bytes
 * and do no decoding.
 */
#include "export/utf8Text.h"

#include <cctype>

namespace {

// The range the second byte of a sequence must lie in, by lead byte; the
// narrowed ranges exclude overlong forms, surrogates and values past
// U+10FFFF. Later bytes are always 0x80..0xBF.
struct leadInfo {
    int length = 0; // 0: the byte cannot start a character
    unsigned char secondLow = 0x80;
    unsigned char secondHigh = 0xBF;
};

leadInfo leadOf(unsigned char lead)
{
    if (lead < 0x80)
        return {1};
    if (lead >= 0xC2 && lead <= 0xDF)
        return {2};
    // E0 9F BF would give U+07FF, which has a two-byte form, so the second byte starts at A0.
    if (lead == 0xE0)
        return {3, 0xA0, 0xBF};
    if (lead == 0xED)
        return {3, 0x80, 0x9F};
    if (lead >= 0xE1 && lead <= 0xEF)
        return {3};
    if (lead == 0xF0)
        return {4, 0x90, 0xBF};
    // F4 90 80 80 would give 0x110000, one past the last code point.
    if (lead == 0xF4)
        return {4, 0x80, 0x8F};
    if (lead >= 0xF1 && lead <= 0xF3)
        return {4};
    // Left over are 80..BF, which only continue a sequence, C0 and C1, which could only start
    // overlong forms, and F5..FF, which lead past U+10FFFF.
    return {};
}

// Surrogates need no test here, as sequenceAt has already turned them away.
bool allowedInXml(char32_t code)
{
    return code != 0 && code != 0xFFFE && code != 0xFFFF;
}

// Checks nothing itself: length must come from a successful sequenceAt at the same start. E2 82 AC
// gives 0x2000 | 0x80 | 0x2C = U+20AC.
char32_t codeOf(std::string_view bytes, std::size_t start, int length)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[start + i]); };
    switch (length) {
    case 1:
        return byte(0);
    case 2:
        return (char32_t(byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
    case 3:
        return (char32_t(byte(0) & 0x0F) << 12) | (char32_t(byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
    default:
        return (char32_t(byte(0) & 0x07) << 18) | (char32_t(byte(1) & 0x3F) << 12) |
               (char32_t(byte(2) & 0x3F) << 6) | (byte(3) & 0x3F);
    }
}

// Length of the well-formed sequence at start, or 0 with the length of the
// maximal ill-formed subpart (at least 1) in badLength.
int sequenceAt(std::string_view bytes, std::size_t start, int& badLength)
{
    const leadInfo lead = leadOf(static_cast<unsigned char>(bytes[start]));
    badLength = 1;
    if (lead.length == 0)
        return 0;
    for (int i = 1; i < lead.length; ++i) {
        if (start + i >= bytes.size())
            return 0;
        const auto next = static_cast<unsigned char>(bytes[start + i]);
        const unsigned char low = i == 1 ? lead.secondLow : 0x80;
        const unsigned char high = i == 1 ? lead.secondHigh : 0xBF;
        if (next < low || next > high)
            return 0;
        // Bytes accepted so far belong to the bad subpart, the failing one does not: E2 82 41 ends
        // with badLength 2, so 41 is read next as a character of its own.
        badLength = i + 1;
    }
    return lead.length;
}

} // namespace

// The caller must pass a valid code point; surrogates and values past U+10FFFF are not checked
// for.
void appendUtf8(std::string& text, char32_t code)
{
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
    text.reserve(bytes.size());
    std::size_t at = 0;
    while (at < bytes.size()) {
        int badLength = 0;
        const int length = sequenceAt(bytes, at, badLength);
        if (length == 0) {
            // The next sequence may start inside the bad subpart's end,
            // so only the subpart itself is consumed.
            appendUtf8(text, replacementCharacter);
            at += badLength;
            continue;
        }
        if (allowedInXml(codeOf(bytes, at, length)))
            text.append(bytes.substr(at, length));
        else
            appendUtf8(text, replacementCharacter);
        at += length;
    }
    return text;
}

// Sets units only when it returns true; on refusal the caller's value stays as it was.
bool isWorkbookText(std::string_view bytes, std::size_t& units)
{
    std::size_t counted = 0;
    std::size_t at = 0;
    while (at < bytes.size()) {
        // ASCII without a NUL, a word at a time: each byte is one unit.
        if (at + 8 <= bytes.size()) {
            const std::uint64_t word = wordAt(bytes, at);
            const std::uint64_t stops = marksPastAscii(word) | marksBelow(word, 1);
            // With a stop at the sixth byte, five are counted here and the code below judges the
            // sixth. That byte lies within the word, so the read of bytes[at] stays in range.
            const std::size_t plain = stops == 0 ? 8 : firstMarked(stops);
            counted += plain;
            at += plain;
            if (plain == 8)
                continue;
        }
        const auto lead = static_cast<unsigned char>(bytes[at]);
        if (lead < 0x80) {
            // Most cell text is ASCII: one byte, one unit, only NUL refused.
            if (lead == 0)
                return false;
            ++counted;
            ++at;
            continue;
        }
        int badLength = 0;
        const int length = sequenceAt(bytes, at, badLength);
        if (length == 0)
            return false;
        const char32_t code = codeOf(bytes, at, length);
        if (!allowedInXml(code))
            return false;
        counted += utf16Units(code);
        at += length;
    }
    units = counted;
    return true;
}

// Unlike workbookText, this keeps a well-formed NUL, U+FFFE or U+FFFF as it is.
std::u32string decodeUtf8(std::string_view text)
{
    std::u32string codes;
    std::size_t at = 0;
    while (at < text.size()) {
        int badLength = 0;
        const int length = sequenceAt(text, at, badLength);
        if (length == 0) {
            codes += replacementCharacter;
            at += badLength;
            continue;
        }
        codes += codeOf(text, at, length);
        at += length;
    }
    return codes;
}

std::size_t utf16Length(std::string_view text)
{
    std::size_t units = 0;
    for (char32_t code : decodeUtf8(text))
        units += utf16Units(code);
    return units;
}

// Stops at the first code point that does not fit, so a surrogate pair is never split: with units
// 1, 1, 2 and maxUnits 3, two code points are kept.
std::u32string prefixWithinUnits(const std::u32string& codes, std::size_t maxUnits)
{
    std::size_t units = 0;
    std::size_t kept = 0;
    while (kept < codes.size() && units + utf16Units(codes[kept]) <= maxUnits)
        units += utf16Units(codes[kept++]);
    return codes.substr(0, kept);
}

namespace {

bool startsEscape(std::string_view text, std::size_t at)
{
    // The length test must come before text[at + 6] is read. The position itself must not exceed
    // the text's size, or compare throws.
    if (text.compare(at, 2, "_x") != 0 || at + 7 > text.size() || text[at + 6] != '_')
        return false;
    for (std::size_t i = at + 2; i < at + 6; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(text[i])))
            return false;
    return true;
}

} // namespace

// The inserted "_x005F" borrows the underscore already there as its end: "_x0041_" becomes
// "_x005F_x0041_", which reads back as "_" followed by plain "x0041_". Each position is tested, so
// escapes sharing an underscore, as in "_x0041_x0042_", are both covered.
std::string withLiteralEscapes(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (startsEscape(text, at))
            escaped += "_x005F";
        escaped += text[at];
    }
    return escaped;
}

// True exactly when withLiteralEscapes would change the text.
bool holdsEscape(std::string_view text)
{
    for (std::size_t at = text.find("_x"); at != std::string_view::npos; at = text.find("_x", at + 1))
        if (startsEscape(text, at))
            return true;
    return false;
}
