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

    // The visitor has, each returning bool (false stops the walk):
    //   formats(bool chosen, const char* font, double size)
    //   sheet(const char* title, const char* header, std::uint8_t flags)
    //   resume(std::uint32_t sheet)
    //   text(std::uint32_t row, std::uint16_t column, std::uint8_t style, const char* text)
    //   blank(std::uint32_t row, std::uint16_t column, std::uint8_t style)
    //   number(std::uint32_t row, std::uint16_t column, std::uint8_t style, double value)
    //   merge(std::uint32_t firstRow, std::uint32_t lastRow, std::uint16_t column, std::uint8_t style)
    //   height(std::uint32_t row, double points)
    //   width(std::uint16_t first, std::uint16_t last, double width)
    //   pages(const pagePlan&, double sides, double topAndBottom, const char* footer)
    // Returns whether the walk reached the end record.
    template <class Visitor>
    bool visit(Visitor& visitor) const
    {
        std::size_t at = magicLength();
        while (at < buffer.size()) {
            const char tag = buffer[at++];
            std::uint32_t row = 0;
            std::uint32_t lastRow = 0;
            std::uint16_t column = 0;
            std::uint16_t lastColumn = 0;
            std::uint8_t style = 0;
            double number = 0;
            bool read = false;
            switch (tag) {
            case 'E':
                return true;
            case 'F': {
                const char* font = nullptr;
                read = valueAt(at, style) && (font = textAt(at)) != nullptr && valueAt(at, number) &&
                       visitor.formats(style != 0, font, number);
                break;
            }
            case 'S': {
                const char* title = textAt(at);
                const char* header = title != nullptr ? textAt(at) : nullptr;
                read = header != nullptr && valueAt(at, style) && visitor.sheet(title, header, style);
                break;
            }
            case 'R':
                read = valueAt(at, row) && visitor.resume(row);
                break;
            case 'T': {
                const char* text = nullptr;
                read = valueAt(at, row) && valueAt(at, column) && valueAt(at, style) &&
                       (text = textAt(at)) != nullptr && visitor.text(row, column, style, text);
                break;
            }
            case 'B':
                read = valueAt(at, row) && valueAt(at, column) && valueAt(at, style) &&
                       visitor.blank(row, column, style);
                break;
            case 'N':
                read = valueAt(at, row) && valueAt(at, column) && valueAt(at, style) && valueAt(at, number) &&
                       visitor.number(row, column, style, number);
                break;
            case 'M':
                read = valueAt(at, row) && valueAt(at, lastRow) && valueAt(at, column) && valueAt(at, style) &&
                       visitor.merge(row, lastRow, column, style);
                break;
            case 'H':
                read = valueAt(at, row) && valueAt(at, number) && visitor.height(row, number);
                break;
            case 'W':
                read = valueAt(at, column) && valueAt(at, lastColumn) && valueAt(at, number) &&
                       visitor.width(column, lastColumn, number);
                break;
            case 'P':
                read = pagesAt(at, visitor);
                break;
            default:
                break;
            }
            if (!read)
                return false;
        }
        return false;
    }

private:
    static std::size_t magicLength();
    template <class T>
    bool valueAt(std::size_t& at, T& value) const
    {
        if (buffer.size() - at < sizeof value)
            return false;
        std::memcpy(&value, buffer.data() + at, sizeof value);
        at += sizeof value;
        return true;
    }
    const char* textAt(std::size_t& at) const
    {
        std::uint32_t count = 0;
        if (!valueAt(at, count) || buffer.size() - at < std::size_t{count} + 1)
            return nullptr;
        const char* text = buffer.data() + at;
        at += std::size_t{count} + 1;
        return text;
    }
    template <class Visitor>
    bool pagesAt(std::size_t& at, Visitor& visitor) const
    {
        pagePlan plan;
        std::uint8_t onePage = 0;
        std::uint16_t scale = 0;
        std::uint8_t repeatRow = 0;
        std::uint8_t repeatColumn = 0;
        if (!valueAt(at, onePage) || !valueAt(at, scale) || !valueAt(at, repeatRow) || !valueAt(at, repeatColumn))
            return false;
        plan.onePage = onePage != 0;
        plan.scale = scale;
        plan.repeatFirstRow = repeatRow != 0;
        plan.repeatFirstColumn = repeatColumn != 0;
        for (std::vector<int>* breaks : {&plan.rowBreaks, &plan.columnBreaks}) {
            std::uint32_t count = 0;
            if (!valueAt(at, count) || (buffer.size() - at) / sizeof(std::uint32_t) < count)
                return false;
            for (std::uint32_t index = 0; index < count; ++index) {
                std::uint32_t value = 0;
                valueAt(at, value);
                breaks->push_back(static_cast<int>(value));
            }
        }
        double sides = 0;
        double topAndBottom = 0;
        const char* footer = nullptr;
        return valueAt(at, sides) && valueAt(at, topAndBottom) && (footer = textAt(at)) != nullptr &&
               visitor.pages(plan, sides, topAndBottom, footer);
    }

    std::vector<char> buffer;
};
