#include "export/terminalText.h"

#include <cstring>
#include <optional>

namespace {

constexpr const char* hexDigits = "0123456789abcdef";

// The bytes at text[at] that shellQuoted writes escaped, 0 when the byte
// there is written as it is: a C0 control or DEL (one byte), a C1 control
// (U+0080 to U+009F: 0xC2 and a byte 0x80 to 0x9F), or U+2028 or U+2029
// (0xE2 0x80 0xA8 or 0xA9). Each of those is a whole UTF-8 sequence
// wherever it stands, as 0xC2 and 0xE2 only ever begin one.
std::size_t escapedLength(std::string_view text, std::size_t at)
{
    const auto byte = [&text](std::size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u; };
    const unsigned first = byte(at);
    if (first < 0x20 || first == 0x7F)
        return 1;
    if (first == 0xC2 && byte(at + 1) >= 0x80 && byte(at + 1) <= 0x9F)
        return 2;
    if (first == 0xE2 && byte(at + 1) == 0x80 && (byte(at + 2) == 0xA8 || byte(at + 2) == 0xA9))
        return 3;
    return 0;
}

int hexValue(char digit)
{
    const char* found = std::strchr(hexDigits, digit >= 'A' && digit <= 'F' ? digit - 'A' + 'a' : digit);
    return digit != '\0' && found != nullptr ? static_cast<int>(found - hexDigits) : -1;
}

// The text of a $'...' form as shellQuoted writes it, or nothing when the
// argument is not one: an apostrophe before the end, an escape shellQuoted
// does not write, or a missing end.
std::optional<std::string> quotedText(const std::string& argument)
{
    if (argument.size() < 3 || argument.compare(0, 2, "$'") != 0 || argument.back() != '\'')
        return std::nullopt;
    std::string text;
    const std::size_t end = argument.size() - 1;
    for (std::size_t at = 2; at < end; ++at) {
        const char ch = argument[at];
        if (ch == '\'')
            return std::nullopt;
        if (ch != '\\') {
            text += ch;
            continue;
        }
        if (++at == end)
            return std::nullopt;
        switch (argument[at]) {
        case '\\':
        case '\'':
            text += argument[at];
            break;
        case 'n': text += '\n'; break;
        case 'r': text += '\r'; break;
        case 't': text += '\t'; break;
        case 'x': {
            const int high = at + 2 < end ? hexValue(argument[at + 1]) : -1;
            const int low = at + 2 < end ? hexValue(argument[at + 2]) : -1;
            if (high < 0 || low < 0 || high * 16 + low == 0)
                return std::nullopt;
            text += static_cast<char>(high * 16 + low);
            at += 2;
            break;
        }
        default:
            return std::nullopt;
        }
    }
    return text;
}

} // namespace

std::string shellQuoted(std::string_view text)
{
    bool plain = text.substr(0, 2) != "$'";
    for (std::size_t at = 0; plain && at < text.size(); ++at)
        plain = escapedLength(text, at) == 0;
    if (plain)
        return std::string(text);
    std::string quoted = "$'";
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char ch = text[at];
        if (ch == '\\' || ch == '\'') {
            quoted += '\\';
            quoted += ch;
        } else if (ch == '\n') {
            quoted += "\\n";
        } else if (ch == '\r') {
            quoted += "\\r";
        } else if (ch == '\t') {
            quoted += "\\t";
        } else if (const std::size_t length = escapedLength(text, at); length > 0) {
            for (std::size_t i = at; i < at + length; ++i) {
                const auto byte = static_cast<unsigned char>(text[i]);
                quoted += "\\x";
                quoted += hexDigits[byte >> 4];
                quoted += hexDigits[byte & 0xF];
            }
            at += length - 1;
        } else {
            quoted += ch;
        }
    }
    return quoted + "'";
}

std::string shellUnquoted(const std::string& argument)
{
    return quotedText(argument).value_or(argument);
}
