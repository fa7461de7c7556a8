#include "export/sheetTitleSet.h"

#include "export/caseFolding.h"
#include "export/sheetTitle.h"
#include "export/utf8Text.h"

namespace {

std::u32string folded(std::u32string codes)
{
    for (char32_t& code : codes)
        code = simpleCaseFold(code);
    return codes;
}

} // namespace

sheetTitleSet::sheetTitleSet()
{
    record("History");
}

bool sheetTitleSet::isFree(const std::u32string& codes) const
{
    return !foldedTitles.count(folded(codes));
}

void sheetTitleSet::record(const std::string& title)
{
    foldedTitles.insert(folded(decodeUtf8(title)));
}

std::string sheetTitleSet::freeTitle(const std::string& cleanTitle) const
{
    const std::u32string codes = decodeUtf8(cleanTitle);
    if (isFree(codes))
        return cleanTitle;
    unsigned& next = nextNumbers.try_emplace(folded(codes), 2u).first->second;
    for (unsigned number = next;; ++number) {
        const std::string suffix = " (" + std::to_string(number) + ")";
        std::u32string candidate = storedPrefixWithin(codes, maxSheetTitleUnits - suffix.size());
        candidate.append(suffix.begin(), suffix.end());
        if (isFree(candidate)) {
            next = number + 1;
            std::string title;
            for (char32_t code : candidate)
                appendUtf8(title, code);
            return title;
        }
    }
}
