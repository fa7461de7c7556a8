#include "export/sheetTitle.h"

#include "export/utf8Text.h"

namespace {

bool isForbidden(char32_t code)
{
    switch (code) {
    case U'[':
    case U']':
    case U':':
    case U'*':
    case U'?':
    case U'/':
    case U'\\':
        return true;
    default:
        return isControlCharacter(code);
    }
}

void stripApostrophes(std::u32string& codes)
{
    const std::size_t first = codes.find_first_not_of(U'\'');
    if (first == std::u32string::npos) {
        codes.clear();
        return;
    }
    codes = codes.substr(first, codes.find_last_not_of(U'\'') - first + 1);
}

} // namespace

std::u32string storedPrefixWithin(const std::u32string& codes, std::size_t maxUnits)
{
    std::u32string prefix = prefixWithinUnits(codes, maxUnits);
    while (true) {
        std::string text;
        for (char32_t code : prefix)
            appendUtf8(text, code);
        if (utf16Length(withLiteralEscapes(text)) <= maxUnits)
            return prefix;
        prefix.pop_back();
    }
}

// The title keeps at most 31 UTF-16 units and each unit comes from at most
// 4 bytes, so the first bytes decide it whatever follows; converting only
// those keeps a name of any size cheap.
constexpr std::size_t titleDecidingBytes = 4 * (maxSheetTitleUnits + 2);

std::string cleanSheetTitle(std::string_view text)
{
    std::u32string codes = decodeUtf8(workbookText(text.substr(0, titleDecidingBytes)));
    for (char32_t& code : codes)
        if (isForbidden(code))
            code = U'_';
    // Cut before stripping, so that the cut cannot leave an apostrophe at the end.
    codes = storedPrefixWithin(codes, maxSheetTitleUnits);
    stripApostrophes(codes);
    if (codes.empty())
        return "Sheet";
    std::string title;
    for (char32_t code : codes)
        appendUtf8(title, code);
    return title;
}
