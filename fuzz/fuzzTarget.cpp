// libFuzzer entry: arbitrary bytes as a teachers file, and after the first
// "<!--data_and_timetable-->" in them as FET's data file beside it, run
// through the whole program. A crash, a sanitizer report or a broken promise of the program
// (see runWholePath) stops the run with the input kept.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "wholePathRun.h"

namespace {

namespace fs = std::filesystem;

// One scratch folder per fuzzing process, removed when it ends.
class scratchFolder {
public:
    scratchFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "orvalis-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("orvalis-fuzz: cannot create a scratch folder");
            std::abort();
        }
        folder = pattern;
    }
    ~scratchFolder()
    {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    std::string file(const char* name) const { return (folder / name).string(); }

    // An empty folder for this input's workbooks.
    std::string freshFolder(const char* name) const
    {
        const fs::path made = folder / name;
        std::error_code error;
        fs::remove_all(made, error);
        if (!fs::create_directory(made, error)) {
            std::perror("orvalis-fuzz: cannot create a workbook folder");
            std::abort();
        }
        return made.string();
    }

private:
    fs::path folder;
};

scratchFolder& scratch()
{
    static scratchFolder folder;
    return folder;
}

void writeInput(const std::string& path, const char* data, std::size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data, static_cast<std::streamsize>(size));
    if (!out) {
        std::perror("orvalis-fuzz: cannot write the input file");
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The data file goes beside the teachers file, where the loader looks.
    static const std::string separator = "<!--data_and_timetable-->";
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t split = bytes.find(separator);
    const std::string input = scratch().file("input_teachers.xml");
    const std::string structure = scratch().file("input_data_and_timetable.fet");
    writeInput(input, bytes.data(), std::min(split, bytes.size()));
    std::error_code ignored;
    fs::remove(structure, ignored);
    if (split != std::string_view::npos) {
        const std::size_t after = split + separator.size();
        writeInput(structure, bytes.data() + after, bytes.size() - after);
    }
    wholePathReport report = runWholePath(input, scratch().freshFolder("workbooks"));
    if (!report.faults.empty()) {
        for (const std::string& fault : report.faults)
            std::fprintf(stderr, "orvalis-fuzz: %s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
