#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// The numbers of Activity ids, the same for the teachers file and the data
// file of one timetable. FET writes an id as a decimal number: that number
// plus one is the id's, without any look-up. Any other text (a leading
// zero, a sign, letters, more than 18 digits) gets a number of its own
// above all of those, the same for the same text. Equal ids thus get equal
// numbers and different ids different ones; the empty id gets none.
class activityNumbers {
public:
    static constexpr std::uint64_t none = 0;

    // What of() gives for value's decimal digits without a leading zero,
    // for a reader that has read the number already (value below 10^18).
    static constexpr std::uint64_t ofValue(std::uint64_t value) { return value + 1; }

    std::uint64_t of(const char* id)
    {
        if (id[0] == '\0')
            return none;
        std::uint64_t value = 0;
        std::size_t digits = 0;
        for (; digits <= maxDigits && id[digits] >= '0' && id[digits] <= '9'; ++digits)
            value = value * 10 + static_cast<std::uint64_t>(id[digits] - '0');
        if (id[digits] == '\0' && digits <= maxDigits && (digits == 1 || id[0] != '0'))
            return value + 1;
        return ofOther(id);
    }

    // The id a number was given for.
    std::string text(std::uint64_t number) const
    {
        if (number == none)
            return {};
        if (number < firstOther)
            return std::to_string(number - 1);
        return *otherTexts[number - firstOther];
    }

private:
    // The number of an id that FET does not write, apart from of() so that
    // the common id's reading stays small.
    std::uint64_t ofOther(const char* id)
    {
        const auto [at, added] = others.try_emplace(id, firstOther + otherTexts.size());
        if (added)
            otherTexts.push_back(&at->first);
        return at->second;
    }

    static constexpr std::size_t maxDigits = 18; // below 10^18, well under firstOther
    static constexpr std::uint64_t firstOther = std::uint64_t{1} << 63;

    std::unordered_map<std::string, std::uint64_t> others;
    std::vector<const std::string*> otherTexts; // keys of others, by number
};
