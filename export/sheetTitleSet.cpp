/*
 * Finds a title no sheet has yet by looking up case-folded code points in a set. freeTitle does
 * not add its result: until the caller passes it to record, the same title can be given again. The
 * search positions are mutable and change inside const calls, so threads sharing a set need a
 * lock.
 */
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
    // 2 to 9 after the longest prefix, 10 to 99 after one a unit shorter, ...
    unsigned first = 2;
    unsigned end = 10;
    for (std::size_t digits = 1;; ++digits, first = end, end *= 10) {
        // The suffix takes digits + 3 units: " (2)" takes 4 and leaves 27 of 31, " (10)" takes 5
        // and leaves 26.
        const std::u32string prefix = storedPrefixWithin(codes, maxSheetTitleUnits - (digits + 3));
        unsigned& next = nextNumbers.try_emplace({folded(prefix), digits}, first).first->second;
        for (; next < end; ++next) {
            const std::string suffix = " (" + std::to_string(next) + ")";
            std::u32string candidate = prefix;
            candidate.append(suffix.begin(), suffix.end());
            if (isFree(candidate)) {
                std::string title;
                for (char32_t code : candidate)
                    appendUtf8(title, code);
                return title;
            }
        }
    }
}
