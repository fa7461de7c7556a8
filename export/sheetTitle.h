#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Excel's limit on the length of a sheet title, in UTF-16 code units.
inline constexpr std::size_t maxSheetTitleUnits = 31;

// A title that Excel and the writer accept, made from any text: invalid
// UTF-8 becomes U+FFFD; each of [ ] : * ? / \ and each control character
// becomes "_"; the title is cut to its first 31 UTF-16 code units without
// splitting a character, or shorter where it holds "_xHHHH_" literally, so
// that it fits as the workbook stores it (storedPrefixWithin); leading and
// trailing apostrophes are removed; an empty title becomes "Sheet".
// Uniqueness is sheetTitleSet's business.
std::string cleanSheetTitle(std::string_view text);

// The longest prefix of a title that takes at most maxUnits UTF-16 code
// units as the workbook stores it: with each literal "_xHHHH_" escaped
// (withLiteralEscapes), six units longer. A character is kept whole or not
// at all.
std::u32string storedPrefixWithin(const std::u32string& codes, std::size_t maxUnits);
