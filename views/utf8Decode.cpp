#include "views/utf8Decode.h"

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
    if (lead == 0xE0)
        return {3, 0xA0, 0xBF};
    if (lead == 0xED)
        return {3, 0x80, 0x9F};
    if (lead >= 0xE1 && lead <= 0xEF)
        return {3};
    if (lead == 0xF0)
        return {4, 0x90, 0xBF};
    if (lead == 0xF4)
        return {4, 0x80, 0x8F};
    if (lead >= 0xF1 && lead <= 0xF3)
        return {4};
    return {};
}

} // namespace

decodedCharacter decodeSequenceAt(std::string_view text, std::size_t pos)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[pos + i]); };
    const leadInfo lead = leadOf(byte(0));
    if (lead.length == 0)
        return {replacementCharacter, 1, false};
    char32_t code = lead.length == 1 ? byte(0) : byte(0) & (0x7F >> lead.length);
    for (int i = 1; i < lead.length; ++i) {
        if (pos + i >= text.size())
            return {replacementCharacter, i, false};
        const unsigned char next = byte(i);
        const unsigned char low = i == 1 ? lead.secondLow : 0x80;
        const unsigned char high = i == 1 ? lead.secondHigh : 0xBF;
        if (next < low || next > high)
            return {replacementCharacter, i, false};
        code = (code << 6) | (next & 0x3F);
    }
    return {code, lead.length, true};
}
