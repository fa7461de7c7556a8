#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "views/utf8Decode.h"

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

// Decodes UTF-8 to code points, each maximal ill-formed subsequence as
// one U+FFFD.
std::u32string decodeUtf8(std::string_view text);

// Appends the UTF-8 form of one code point.
void appendUtf8(std::string& text, char32_t code);

// Whether an XML document may hold the character: all but U+0000, U+FFFE
// and U+FFFF, the others that XML 1.0 refuses being escaped by the writer.
inline bool allowedInXml(char32_t code)
{
    return code != 0 && code != 0xFFFE && code != 0xFFFF;
}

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
