#pragma once

#include <cstdint>
#include <string>

// The records through which cells are handed to the writer. The export
// writes text cells only; the number records exist so that one style index
// can be given to every kind of cell at once.
struct textCellRecord {
    std::string value;
    std::uint32_t styleIndex = 0;
};

template <class T>
struct numberCellRecord {
    T value = 0;
    std::uint32_t styleIndex = 0;
};
