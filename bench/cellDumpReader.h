#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Holds a file written by cellDumpWriter in memory and hands its records
// to a visitor, texts as pointers into the buffer (each followed by a 0).
class cellDumpReader {
public:
    bool load(const std::string& path);
    std::size_t size() const { return buffer.size(); }

    // The visitor has sheet(const char* title) -> bool, row(std::uint32_t
    // cells) -> bool and cell(std::uint32_t column, const char* text,
    // std::uint32_t length) -> bool; a false result stops the walk. Returns
    // whether the walk reached the end record.
    template <class Visitor>
    bool visit(Visitor& visitor) const
    {
        std::size_t at = magicLength();
        while (at < buffer.size()) {
            const char tag = buffer[at++];
            if (tag == 'E')
                return true;
            if (tag == 'S') {
                const char* title = textAt(at, nullptr);
                if (title == nullptr || !visitor.sheet(title))
                    return false;
            } else if (tag == 'R') {
                std::uint32_t cells = 0;
                if (!numberAt(at, cells) || !visitor.row(cells))
                    return false;
                for (std::uint32_t column = 0; column < cells; ++column) {
                    std::uint32_t length = 0;
                    const char* text = textAt(at, &length);
                    if (text == nullptr || !visitor.cell(column, text, length))
                        return false;
                }
            } else {
                return false;
            }
        }
        return false;
    }

private:
    static std::size_t magicLength();
    bool numberAt(std::size_t& at, std::uint32_t& number) const
    {
        if (buffer.size() - at < sizeof number)
            return false;
        std::memcpy(&number, buffer.data() + at, sizeof number);
        at += sizeof number;
        return true;
    }
    const char* textAt(std::size_t& at, std::uint32_t* length) const
    {
        std::uint32_t count = 0;
        if (!numberAt(at, count) || buffer.size() - at < std::size_t{count} + 1)
            return nullptr;
        const char* text = buffer.data() + at;
        at += std::size_t{count} + 1;
        if (length != nullptr)
            *length = count;
        return text;
    }

    std::vector<char> buffer;
};
