/*
 * Reads a whole dump into memory and accepts it only when it begins with the same magic line the
 * writer puts first.
 */
#include "cellDumpReader.h"

#include <cstdio>

namespace {
const char magic[] = "ORVCELLS5\n";
}

std::size_t cellDumpReader::magicLength()
{
    // The literal's closing 0 is left out, since the file doesn't hold it.
    return sizeof magic - 1;
}

bool cellDumpReader::load(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    buffer.clear();
    char chunk[1 << 16];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        buffer.insert(buffer.end(), chunk, chunk + got);
    const bool readOk = std::ferror(file) == 0;
    std::fclose(file);
    return readOk && buffer.size() >= magicLength() && std::memcmp(buffer.data(), magic, magicLength()) == 0;
}
