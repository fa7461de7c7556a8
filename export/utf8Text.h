#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// Text as it may go into a workbook part: valid UTF-8 holding only
// characters that XML allows. Each maximal ill-formed subsequence (a byte
// that cannot start a character, a sequence cut short, an overlong form, a
// surrogate or a value past U+10FFFF) becomes one U+FFFD, as do U+0000,
// U+FFFE and U+FFFF, which no XML document may hold. Valid text comes back
// unchanged.
std::string workbookText(std::string_view bytes);

// Whether workbookText would give the bytes back unchanged, found in one
// pass without a copy; if so, units gets their number of UTF-16 code units
// (utf16Length). Cell texts are nearly always such text.
bool isWorkbookText(std::string_view bytes, std::size_t& units);

// Scans that take plain ASCII eight bytes at a time. A word holds eight
// bytes of text, the first in its lowest byte; a mark is the high bit of
// a byte. Marks are exact up to and including the first marked byte, which
// is all that the scans use.
inline std::uint64_t wordAt(std::string_view text, std::size_t at) // at + 8 <= text.size()
{
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + at, sizeof word);
    if constexpr (std::endian::native == std::endian::big)
        word = __builtin_bswap64(word);
    return word;
}

inline constexpr std::uint64_t everyByte = 0x0101010101010101;
inline constexpr std::uint64_t highBits = everyByte * 0x80;

// The bytes below limit (at most 0x80).
inline std::uint64_t marksBelow(std::uint64_t word, unsigned limit)
{
    return (word - everyByte * limit) & ~word & highBits;
}

// The bytes equal to byte.
inline std::uint64_t marksOf(std::uint64_t word, unsigned char byte)
{
    return marksBelow(word ^ (everyByte * byte), 1);
}

// The bytes past ASCII.
inline std::uint64_t marksPastAscii(std::uint64_t word)
{
    return word & highBits;
}

// The position in its word of the first marked byte; marks is not 0.
inline std::size_t firstMarked(std::uint64_t marks)
{
    return static_cast<std::size_t>(std::countr_zero(marks)) / 8;
}

// Decodes valid UTF-8 (as workbookText returns it) to code points.
std::u32string decodeUtf8(std::string_view text);

// Appends the UTF-8 form of one code point.
void appendUtf8(std::string& text, char32_t code);

// The C0 and C1 control characters and DEL.
inline bool isControlCharacter(char32_t code)
{
    return code < 0x20 || (code >= 0x7F && code <= 0x9F);
}

// Number of UTF-16 code units that the code point takes: 1 or 2.
inline std::size_t utf16Units(char32_t code)
{
    return code >= 0x10000 ? 2 : 1;
}

// Number of UTF-16 code units of valid UTF-8 text.
std::size_t utf16Length(std::string_view text);

// The longest prefix that takes at most maxUnits UTF-16 code units; a
// character is kept whole or not at all.
std::u32string prefixWithinUnits(const std::u32string& codes, std::size_t maxUnits);

// Excel reads "_xHHHH_" (four hexadecimal digits) in a cell text or a sheet
// title as the character U+HHHH. The text with each such sequence kept
// literally, by escaping its underscore as "_x005F_".
std::string withLiteralEscapes(std::string_view text);

// Whether the text holds such a sequence.
bool holdsEscape(std::string_view text);

inline constexpr char32_t replacementCharacter = 0xFFFD;
