#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>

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
    // using the first number that gives a free title. The numbers of one
    // count of digits follow the same prefix, so "prefix (n)" is the same
    // title for every clean title that has that prefix: each prefix and
    // count of digits remembers the lowest number not yet found taken, and
    // the search goes on from there. Titles are never given back, so the
    // result is the same as a search from 2, and every number tried and
    // found taken is passed over once in all: n titles, whether they clash
    // on one title or on one prefix, take time in n rather than n squared.
    std::string freeTitle(const std::string& cleanTitle) const;

    void record(const std::string& title);

private:
    bool isFree(const std::u32string& codes) const;

    std::set<std::u32string> foldedTitles;
    // By folded prefix and count of digits: the number to try first.
    mutable std::map<std::pair<std::u32string, std::size_t>, unsigned> nextNumbers;
};
