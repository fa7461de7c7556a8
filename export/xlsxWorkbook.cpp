#include "export/xlsxWorkbook.h"

#include <algorithm>
#include <cstdlib>
#include <cerrno>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <xlsxwriter.h>

#include "export/packageCheck.h"
#include "export/manySheets.h"
#include "export/sheetTitle.h"
#include "export/utf8Text.h"
#include "export/writerFaults.h"
#include "views/scheduleGrid.h"

namespace {

// libxlsxwriter keeps a font name in a fixed field; a longer name would be
// cut inside a character.
constexpr std::size_t maxFontNameBytes = 127;

// The font name as it can stand in the styles part: valid UTF-8 without
// control characters (which XML 1.0 forbids or an attribute would not keep),
// within the writer's field.
std::string fontNameText(const std::string& name)
{
    std::string text;
    for (char32_t code : decodeUtf8(workbookText(name))) {
        if (isControlCharacter(code))
            continue;
        std::string next;
        appendUtf8(next, code);
        if (text.size() + next.size() > maxFontNameBytes)
            break;
        text += next;
    }
    return text;
}

// Stands for temporary storage that ran out while the writer reported success.
void cutShort(int descriptor)
{
    struct stat status {};
    if (::fstat(descriptor, &status) == 0)
        (void)::ftruncate(descriptor, status.st_size / 2);
}

// The parts of a package besides its sheets are fewer than this.
constexpr std::size_t otherPartsMargin = 64;
// Past this many bytes of parts the offsets of a plain zip archive could
// wrap (4 GiB, with room for the parts that are not counted).
constexpr std::uint64_t zipBytesLimit = std::uint64_t{3} << 30;

// Why workbook_close failed: a full disk when the system says so, else the
// writer's own text.
coreResult closeFailure(lxw_error closed, int systemError)
{
    const coreResult system = systemFailure(systemError, coreError::writerFailed);
    if (system.error == coreError::diskFull)
        return system;
    const bool notCreated = closed == LXW_ERROR_CREATING_XLSX_FILE || closed == LXW_ERROR_CREATING_TMPFILE;
    return {notCreated ? coreError::folderNotWritable : coreError::writerFailed, lxw_strerror(closed)};
}

// The errno of appending a mebibyte to a file about to be removed, 0 when
// it fits: tells a package cut short by a full disk (or by a limit on the
// size of files) from one broken otherwise.
int roomProbeError(int descriptor)
{
    if (::lseek(descriptor, 0, SEEK_END) < 0)
        return errno;
    const std::vector<char> block(64 * 1024, 0);
    std::size_t left = 1024 * 1024;
    while (left > 0) {
        const ssize_t written = ::write(descriptor, block.data(), std::min(left, block.size()));
        if (written < 0)
            return errno;
        if (written == 0)
            return ENOSPC;
        left -= static_cast<std::size_t>(written);
    }
    return 0;
}

} // namespace

xlsxWorkbook::xlsxWorkbook(const std::string& destination, const sourceFiles& loadedFiles)
{
    auto target = std::make_unique<stagedFile>(destination, loadedFiles);
    if (!target->ok()) {
        openResult = target->result();
        return;
    }
    // The writer opens the staged file only when the workbook is closed, and
    // keeps its own temporary files beside it, in the private folder.
    std::string tempFolder = target->writerFolder();
    lxw_workbook_options options{};
    options.tmpdir = tempFolder.data();
    book = workbook_new_opt(target->writerPath().c_str(), &options);
    if (book == nullptr) {
        openResult = {coreError::writerFailed, lxw_strerror(LXW_ERROR_MEMORY_MALLOC_FAILED)};
        return;
    }
    staged = std::move(target);
}

xlsxWorkbook::~xlsxWorkbook()
{
    if (book != nullptr)
        lxw_workbook_free(book);
}

void xlsxWorkbook::release()
{
    book = nullptr;
    sheet = nullptr;
    for (auto& added : sheets)
        added->detach();
}

std::int32_t xlsxWorkbook::addFontStyle(const std::string& fontName, int fontSize)
{
    const std::string name = fontNameText(fontName);
    if (book == nullptr || name.empty() || fontSize <= 0 || writerFaults::strikes(writerOperation::addStyle))
        return -1;
    lxw_format* format = workbook_add_format(book);
    if (format == nullptr)
        return -1;
    format_set_font_name(format, name.c_str());
    format_set_font_size(format, fontSize);
    format_set_align(format, LXW_ALIGN_CENTER);
    format_set_align(format, LXW_ALIGN_VERTICAL_CENTER);
    styles.push_back(format);
    return static_cast<std::int32_t>(styles.size() - 1);
}

void xlsxWorkbook::useStyle(std::uint32_t styleIndex)
{
    textCell.styleIndex = styleIndex;
}

bool xlsxWorkbook::addSheet(const std::string& title)
{
    sheet = nullptr;
    if (book == nullptr || (beforeSheet && !beforeSheet()) || writerFaults::strikes(writerOperation::addSheet))
        return false;
    const std::string stored = titles.freeTitle(cleanSheetTitle(title));
    // A title that holds "_xHHHH_" literally keeps it through the escape
    // that readers decode. The writer counts the escaped form against the
    // limit of 31 characters, so such a sheet is added under a name of its
    // own and given the escaped title after.
    const bool escaped = holdsEscape(stored);
    const std::string placeholder = "\x01" + std::to_string(sheets.size() + 1);
    lxw_worksheet* worksheet = workbook_add_worksheet(book, escaped ? placeholder.c_str() : stored.c_str());
    if (worksheet == nullptr)
        return false;
    if (escaped) {
        char* name = lxw_strdup(withLiteralEscapes(stored).c_str());
        char* quoted = name ? lxw_quote_sheetname(name) : nullptr;
        if (quoted == nullptr) {
            std::free(name);
            return false;
        }
        placeholderNames.emplace_back(worksheet->name, &std::free);
        std::free(worksheet->quoted_name);
        worksheet->name = name;
        worksheet->quoted_name = quoted;
    }
    titles.record(stored);
    titlesInOrder.push_back(stored);
    sheets.push_back(std::make_unique<writerSheet>(worksheet, styles));
    sheet = sheets.back().get();
    return true;
}

coreError xlsxWorkbook::writeGrid(const scheduleGrid& grid)
{
    for (int row = 0; row < grid.rows; ++row) {
        if (sheet == nullptr)
            return coreError::writerFailed;
        sheet->beginRow();
        for (int col = 0; col < grid.cols; ++col) {
            textCell.value = grid.at(row, col);
            if (const coreError added = sheet->addCell(textCell); added != coreError::none)
                return added;
        }
        sheet->endRow();
    }
    return coreError::none;
}

bool xlsxWorkbook::addEmptyRows()
{
    for (int row = 0; row < 2; ++row) {
        if (sheet == nullptr)
            return false;
        sheet->beginRow();
        sheet->endRow();
    }
    return true;
}

coreResult xlsxWorkbook::save()
{
    if (book == nullptr)
        return openResult.ok() ? coreResult{coreError::writerFailed, "the workbook was saved before"} : openResult;
    lxw_workbook* closing = book;
    const bool anySheet = sheet != nullptr;
    std::uint64_t partBytes = 0;
    for (const auto& added : sheets)
        partBytes += added->partBytesBound();
    release();
    // Whatever happens, the staged file is gone or in place when this returns.
    const std::unique_ptr<stagedFile> target = std::move(staged);
    if (!anySheet) {
        lxw_workbook_free(closing);
        return {coreError::writerFailed, "the workbook has no sheet"};
    }
    // ZIP64 sizes and offsets when the parts could pass 4 GiB.
    closing->options.use_zip64 = partBytes > zipBytesLimit ? LXW_TRUE : LXW_FALSE;
    // workbook_close writes the package and frees the workbook in any case.
    errno = 0;
    const lxw_error closed = workbook_close(closing);
    if (closed != LXW_NO_ERROR)
        return closeFailure(closed, errno);
    writerFaults::written();
    if (writerFaults::strikes(writerOperation::package))
        cutShort(target->descriptor());
    if (sheets.size() + otherPartsMargin > maxPlainZipMembers) {
        if (const coreResult mended = mendManySheets(*target, sheets.size()); !mended)
            return mended;
    }
    // The writer can report success over a package it could not finish,
    // as when the disk filled up on the way.
    if (!isCompleteWorkbookPackage(target->checkPath(), sheets.size())) {
        const coreResult full = systemFailure(roomProbeError(target->descriptor()), coreError::checkFailed);
        return full.error == coreError::diskFull ? full : coreResult{coreError::checkFailed, {}};
    }
    return target->commit();
}
