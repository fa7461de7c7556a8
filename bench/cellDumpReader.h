/*
 * Walks the records of a dump held in memory and passes each one to a visitor. load() fills the
 * buffer, then visit() starts just after the magic line and moves one offset forward through
 * byteAt, valueAt and textAt, which check that enough bytes remain before they read. A record cut
 * short, an unknown tag or a refusal by the visitor ends the walk with false.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "export/pageLayout.h"

// Holds a file written by cellDumpWriter in memory and hands its records
// to a visitor, texts as pointers into the buffer (each followed by a 0).
class cellDumpReader {
public:
    // False when the file can't be opened or read or lacks the magic line. A later load replaces
    // the buffer, so text pointers handed out before it must no longer be used.
    bool load(const std::string& path);
    std::size_t size() const { return buffer.size(); }

    // The visitor has sheet(const char* title, std::uint8_t flags, const
    // char* header) -> bool, row(std::uint32_t cells, double height) -> bool,
    // cell(std::uint32_t column, std::uint8_t style, const char* text,
    // std::uint32_t length) -> bool, widths(const double* widths,
    // std::uint32_t count) -> bool and pages(const pagePlan&) -> bool; a
    // false result stops the walk. Returns whether the walk reached the end
    // record.
    template <class Visitor>
    bool visit(Visitor& visitor) const
    {
        std::size_t at = magicLength();
        while (at < buffer.size()) {
            const char tag = buffer[at++];
            // Only this record makes the walk succeed; bytes after it are not looked at.
            if (tag == 'E')
                return true;
            if (tag == 'S') {
                const char* title = textAt(at, nullptr);
                std::uint8_t flags = 0;
                if (title == nullptr || !byteAt(at, flags))
                    return false;
                const char* header = textAt(at, nullptr);
                if (header == nullptr || !visitor.sheet(title, flags, header))
                    return false;
            } else if (tag == 'R') {
                std::uint32_t cells = 0;
                double height = 0;
                if (!valueAt(at, cells) || !valueAt(at, height) || !visitor.row(cells, height))
                    return false;
                // The cells follow their row without tags of their own, so the count from the row
                // record alone tells where the next record starts.
                for (std::uint32_t column = 0; column < cells; ++column) {
                    std::uint8_t style = 0;
                    std::uint32_t length = 0;
                    if (!byteAt(at, style))
                        return false;
                    const char* text = textAt(at, &length);
                    if (text == nullptr || !visitor.cell(column, style, text, length))
                        return false;
                }
            } else if (tag == 'W') {
                std::uint32_t count = 0;
                // Dividing the remaining bytes avoids an overflow in count * 8 and refuses a wrong
                // count before memory is allocated for it: with 24 bytes left, 3 widths pass and 4
                // do not.
                if (!valueAt(at, count) || (buffer.size() - at) / sizeof(double) < count)
                    return false;
                // Copied because the doubles may lie unaligned in the buffer. The vector lives
                // only for this record, so the visitor must not keep the pointer.
                std::vector<double> widths(count);
                std::memcpy(widths.data(), buffer.data() + at, count * sizeof(double));
                at += count * sizeof(double);
                if (!visitor.widths(widths.data(), count))
                    return false;
            } else if (tag == 'P') {
                pagePlan plan;
                std::uint8_t onePage = 0;
                std::uint16_t scale = 0;
                std::uint8_t repeatRow = 0;
                std::uint8_t repeatColumn = 0;
                if (!byteAt(at, onePage) || !valueAt(at, scale) || !byteAt(at, repeatRow) || !byteAt(at, repeatColumn))
                    return false;
                plan.onePage = onePage != 0;
                plan.scale = scale;
                plan.repeatFirstRow = repeatRow != 0;
                plan.repeatFirstColumn = repeatColumn != 0;
                // Row breaks come first, then column breaks, in the order the writer stores them.
                for (std::vector<int>* breaks : {&plan.rowBreaks, &plan.columnBreaks}) {
                    std::uint32_t count = 0;
                    if (!valueAt(at, count) || (buffer.size() - at) / sizeof(std::uint32_t) < count)
                        return false;
                    for (std::uint32_t index = 0; index < count; ++index) {
                        std::uint32_t value = 0;
                        // Can't fail here: the count was checked against the remaining bytes
                        // above.
                        valueAt(at, value);
                        breaks->push_back(static_cast<int>(value));
                    }
                }
                if (!visitor.pages(plan))
                    return false;
            } else {
                return false;
            }
        }
        // The buffer ran out before an end record, as in a dump that was never finished.
        return false;
    }

private:
    static std::size_t magicLength();
    template <class T>
    bool valueAt(std::size_t& at, T& value) const
    {
        // Callers keep at no larger than the buffer size, so the unsigned subtraction can't wrap.
        // On failure neither at nor value changes.
        if (buffer.size() - at < sizeof value)
            return false;
        std::memcpy(&value, buffer.data() + at, sizeof value);
        at += sizeof value;
        return true;
    }
    bool byteAt(std::size_t& at, std::uint8_t& value) const { return valueAt(at, value); }
    const char* textAt(std::size_t& at, std::uint32_t* length) const
    {
        std::uint32_t count = 0;
        // The extra 1 is the 0 stored after the text. Adding it as size_t keeps the largest 32-bit
        // count from wrapping to 0 where size_t is wider.
        if (!valueAt(at, count) || buffer.size() - at < std::size_t{count} + 1)
            return nullptr;
        const char* text = buffer.data() + at;
        at += std::size_t{count} + 1;
        if (length != nullptr)
            *length = count;
        return text;
    }

    std::vector<char> buffer;
};
