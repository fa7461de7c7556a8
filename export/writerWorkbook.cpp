#include "export/writerWorkbook.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>

#include <xlsxwriter.h>

#include "export/packageCheck.h"
#include "export/sheetTitle.h"
#include "export/stagedFile.h"
#include "export/utf8Text.h"
#include "export/writerFaults.h"

namespace {

// libxlsxwriter keeps a font name in a fixed field; a longer name would be
// cut inside a character.
constexpr std::size_t maxFontNameBytes = 127;

std::string fontNameText(const std::string& name)
{
    std::string text;
    for (char32_t code : decodeUtf8(workbookText(name))) {
        std::string next;
        appendUtf8(next, code);
        if (text.size() + next.size() > maxFontNameBytes)
            break;
        text += next;
    }
    return text;
}

char* copyForWriter(const std::string& text)
{
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy != nullptr)
        std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// libxlsxwriter takes the file name when the workbook is created and only
// opens it in workbook_close; the destination is known only at the save,
// so both the name and the folder for its temporary files are set then.
// Both fields are the writer's own allocations, freed with free().
bool pointWorkbookAt(lxw_workbook* book, const std::string& file, const std::string& tempFolder)
{
    char* fileName = copyForWriter(file);
    char* folder = copyForWriter(tempFolder);
    if (fileName == nullptr || folder == nullptr) {
        std::free(fileName);
        std::free(folder);
        return false;
    }
    std::free(book->filename);
    book->filename = fileName;
    std::free(book->options.tmpdir);
    book->options.tmpdir = folder;
    return true;
}

// Stands for temporary storage that ran out while the writer reported success.
void cutShort(const std::string& path)
{
    std::error_code ignored;
    const auto size = std::filesystem::file_size(path, ignored);
    if (!ignored)
        std::filesystem::resize_file(path, size / 2, ignored);
}

} // namespace

std::unique_ptr<writerWorkbook> writerWorkbook::create()
{
    // The real name is given at the save; until then nothing is written.
    lxw_workbook_options options{};
    lxw_workbook* created = workbook_new_opt("unsaved.xlsx", &options);
    if (created == nullptr)
        return nullptr;
    return std::unique_ptr<writerWorkbook>(new writerWorkbook(created));
}

writerWorkbook::writerWorkbook(lxw_workbook* created) : book(created) {}

writerWorkbook::~writerWorkbook()
{
    if (book != nullptr)
        lxw_workbook_free(book);
}

void writerWorkbook::release()
{
    book = nullptr;
    for (auto& sheet : sheets)
        sheet->detach();
}

std::int32_t writerWorkbook::addStyle(const writerStyle& style)
{
    const std::string fontName = fontNameText(style.fontName);
    if (book == nullptr || fontName.empty() || !(style.fontSize > 0) || writerFaults::strikes(writerOperation::addStyle))
        return -1;
    lxw_format* format = workbook_add_format(book);
    if (format == nullptr)
        return -1;
    format_set_font_name(format, fontName.c_str());
    format_set_font_size(format, style.fontSize);
    if (style.horizontal == writerAlignment::center)
        format_set_align(format, LXW_ALIGN_CENTER);
    if (style.vertical == writerAlignment::center)
        format_set_align(format, LXW_ALIGN_VERTICAL_CENTER);
    styles.push_back(format);
    return static_cast<std::int32_t>(styles.size() - 1);
}

writerSheet* writerWorkbook::addSheet(const std::string& title)
{
    if (book == nullptr || writerFaults::strikes(writerOperation::addSheet))
        return nullptr;
    const std::string stored = titles.freeTitle(cleanSheetTitle(title));
    lxw_worksheet* worksheet = workbook_add_worksheet(book, stored.c_str());
    if (worksheet == nullptr)
        return nullptr;
    titles.record(stored);
    titlesInOrder.push_back(stored);
    sheets.push_back(std::make_unique<writerSheet>(worksheet, styles));
    return sheets.back().get();
}

bool writerWorkbook::save(const std::string& path)
{
    if (book == nullptr)
        return false;
    lxw_workbook* closing = book;
    release();
    stagedFile staged(path);
    if (!staged.ok() || !pointWorkbookAt(closing, staged.path(), staged.folder())) {
        lxw_workbook_free(closing);
        return false;
    }
    // workbook_close writes the package and frees the workbook in any case.
    if (workbook_close(closing) != LXW_NO_ERROR)
        return false;
    if (writerFaults::strikes(writerOperation::package))
        cutShort(staged.path());
    // The writer can report success over a package it could not finish.
    if (!isCompleteWorkbookPackage(staged.path(), sheets.size()))
        return false;
    return staged.commit();
}
