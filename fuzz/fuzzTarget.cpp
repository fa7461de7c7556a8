// libFuzzer entry: arbitrary bytes as a teachers file, run through the whole
// program. A crash, a sanitizer report or a broken promise of the program
// (see runWholePath) stops the run with the input kept.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input = scratch().file("input_teachers.xml");
    {
        std::ofstream out(input, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out) {
            std::perror("orvalis-fuzz: cannot write the input file");
            std::abort();
        }
    }
    wholePathReport report = runWholePath(input, scratch().freshFolder("workbooks"));
    if (!report.faults.empty()) {
        for (const std::string& fault : report.faults)
            std::fprintf(stderr, "orvalis-fuzz: %s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
