#include "cellDumpWriter.h"

namespace {
const char magic[] = "ORVCELLS1\n";
}

cellDumpWriter::cellDumpWriter(const std::string& path) : file(std::fopen(path.c_str(), "wb"))
{
    if (file == nullptr || std::fwrite(magic, 1, sizeof magic - 1, file) != sizeof magic - 1)
        failed = true;
}

cellDumpWriter::~cellDumpWriter()
{
    if (file != nullptr)
        std::fclose(file);
}

void cellDumpWriter::text(const std::string& value)
{
    if (failed)
        return;
    const auto length = static_cast<std::uint32_t>(value.size());
    if (std::fwrite(&length, sizeof length, 1, file) != 1 ||
        std::fwrite(value.c_str(), 1, value.size() + 1, file) != value.size() + 1)
        failed = true;
}

void cellDumpWriter::sheet(const std::string& title)
{
    if (failed || std::fputc('S', file) == EOF) {
        failed = true;
        return;
    }
    text(title);
    ++sheets;
}

void cellDumpWriter::beginRow(std::uint32_t count)
{
    if (failed || std::fputc('R', file) == EOF || std::fwrite(&count, sizeof count, 1, file) != 1)
        failed = true;
}

void cellDumpWriter::cell(const std::string& value)
{
    text(value);
    if (!value.empty())
        ++cells;
}

bool cellDumpWriter::finish()
{
    if (file == nullptr)
        return false;
    if (!failed && std::fputc('E', file) == EOF)
        failed = true;
    if (std::fclose(file) != 0)
        failed = true;
    file = nullptr;
    return !failed;
}
