#pragma once

#include <map>
#include <set>
#include <string>

// The sheet titles used in one workbook, compared as Excel compares them:
// ignoring case character by character (simple case folding), so "Café"
// and "CAFÉ" clash while "Straße" and "STRASSE" do not. "History" counts
// as used from the start because Excel reserves it.
class sheetTitleSet {
public:
    sheetTitleSet();

    // A title that clashes with none recorded: the clean title
    // (cleanSheetTitle) itself when it is free, else its longest prefix
    // that fits in 31 UTF-16 code units as stored (storedPrefixWithin)
    // together with " (2)", " (3)", ...,
    // using the first number that gives a free title. Each clean title
    // remembers the number it got last, and the search goes on from there:
    // the titles taken before stay taken, so the result is the same, and
    // n names that clash take time in n rather than n squared.
    std::string freeTitle(const std::string& cleanTitle) const;

    void record(const std::string& title);

private:
    bool isFree(const std::u32string& codes) const;

    std::set<std::u32string> foldedTitles;
    // By folded clean title: the number to try first.
    mutable std::map<std::u32string, unsigned> nextNumbers;
};
