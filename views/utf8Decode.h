#pragma once

#include <cstddef>
#include <string_view>

// The one UTF-8 decoder of the program. A well-formed sequence gives its
// code point; each maximal ill-formed subsequence (a byte that cannot
// start a character, a sequence cut short, an overlong form, a surrogate
// or a value past U+10FFFF) gives one U+FFFD, as Unicode's practice for
// replacement asks.

inline constexpr char32_t replacementCharacter = 0xFFFD;

struct decodedCharacter {
    char32_t code = 0;
    int length = 1;     // bytes taken, at least 1
    bool valid = true;  // false: code is U+FFFD standing for length bad bytes
};

// The character that starts at pos (pos < text.size()): a character of
// two bytes, the commonest beyond ASCII (Latin letters with marks, Greek,
// Cyrillic, Hebrew, Arabic), read here, any other by decodeSequenceAt.
decodedCharacter decodeSequenceAt(std::string_view text, std::size_t pos);
inline decodedCharacter decodeAt(std::string_view text, std::size_t pos)
{
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead >= 0xC2 && lead <= 0xDF && pos + 1 < text.size()) {
        const auto next = static_cast<unsigned char>(text[pos + 1]);
        if ((next & 0xC0) == 0x80)
            return {static_cast<char32_t>(((lead & 0x1FU) << 6) | (next & 0x3FU)), 2, true};
    }
    return decodeSequenceAt(text, pos);
}

// The next character from pos, advancing pos past it.
inline char32_t nextCodePoint(std::string_view text, std::size_t& pos)
{
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    const decodedCharacter found = decodeAt(text, pos);
    pos += static_cast<std::size_t>(found.length);
    return found.code;
}
