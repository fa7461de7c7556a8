#include "export/xlsxWorkbook.h"

#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

#include <cstdio>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <xlsxwriter.h>

#include "export/cellLayout.h"
#include "export/exportCommandRules.h"
#include "export/packageCheck.h"
#include "export/pageLayout.h"
#include "export/sheetTitle.h"
#include "export/utf8Text.h"
#include "export/workbookLimits.h"
#include "export/writerFaults.h"
#include "model/ownWords.h"
#include "views/scheduleGrid.h"
#include "views/teacherStats.h"

// Where libxlsxwriter's public API falls short, and what the export does
// instead. Checked against libxlsxwriter 1.1.4: look at each of them again
// before building on another version.
// - A sheet title counts against the 31 characters it may have with the
//   escapes it is given: a title that holds "_xHHHH_" literally is cut so
//   that its escaped form fits (cleanSheetTitle, storedPrefixWithin).
// - Sheets are numbered in 16 bits, and no ZIP64 end record is written when
//   a package has more members than a plain one counts: more than
//   maxSheets sheets are refused before anything is written.
// - "&G" and "&[Picture]" in a page header stand for an image even after
//   "&&": pageHeaderText keeps such an "&" apart.
// - A font name is kept in a field of 127 bytes, and cut there inside a
//   character if need be: a longer name is not used (isUsableFontName).
// - In constant-memory mode every sheet keeps its temporary file open until
//   the save, and an array of 16,384 cell pointers (128 KB): the programs
//   make room for one open file per sheet and keep such arrays in fresh
//   pages (setUpProcess); an export the open files do not allow is refused
//   (openFilesLimited).
// - The sheets' temporary files are closed only by workbook_close, which
//   closes each as it writes the sheet into the package, the first sheet's
//   first; lxw_workbook_free leaves them open. glibc keeps its open streams
//   in a list, newest first, and closing one walks the list to it: closed
//   oldest first, n sheets walk n * n / 2 streams (11 s of an export of
//   19,601 sheets, 60 % of it in fclose). Before workbook_close the export
//   opens each sheet's file again, the first sheet's last, so that each
//   close finds its stream at the head of the list; a workbook freed
//   unsaved has its files closed by the export (temporaryFiles).
// - ZIP64 is chosen when the workbook is created, before its size is known:
//   the package is written without it, and parts that could pass 4 GiB are
//   refused (save).
// - workbook_close can report success over a package it could not finish,
//   as when a temporary file was cut short on a full disk: the save checks
//   the package (checkWorkbookPackage).
static_assert(LXW_VERSION_ID == 114, "the gaps of libxlsxwriter's API listed above were checked for 1.1.4");
static_assert(sheetRows == LXW_ROW_MAX && sheetColumns == LXW_COL_MAX);

namespace {

// Stands for temporary storage that ran out while the writer reported success.
void cutShort(int descriptor)
{
    struct stat status {};
    if (::fstat(descriptor, &status) == 0)
        (void)::ftruncate(descriptor, status.st_size / 2);
}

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

// The labels of a teacher's figures; the day distances' are the longest.
constexpr const char* minDaysLabel = N_("Min days between lessons");
constexpr const char* maxDaysLabel = N_("Max days between lessons");

// The longest page header or footer a sheet can have, in characters.
constexpr std::size_t maxHeaderUnits = 255;
constexpr char32_t zeroWidthSpace = 0x200B;

// Every page: landscape, the name above (the institution's beside it, when
// known). The scale, margins, page breaks and "page / pages" below follow
// once the sheet is written (writerSheet::finish).
void setUpPages(lxw_worksheet* worksheet, const std::string& title, const std::string& institution, sheetKind kind,
                bool rightToLeft, int fontPoints)
{
    worksheet_set_landscape(worksheet);
    worksheet_set_header(worksheet, pageHeaderText(title, institution, fontPoints).c_str());
    if (rightToLeft)
        worksheet_right_to_left(worksheet);
    if (kind == sheetKind::entity)
        return;
    // The summary runs over as many pages as it needs, each with the day
    // and hour names above and the names on the side.
    worksheet_freeze_panes(worksheet, 2, 1);
    worksheet_repeat_rows(worksheet, 0, 1);
    worksheet_repeat_columns(worksheet, 0, 0);
}

// The header and footer codes that give their text the cells' size, in a
// font larger than the default; "&\"-,Regular\"" after the size keeps a
// name that starts with a digit from being read as part of it.
std::string fontSizeCode(int fontPoints)
{
    if (fontPoints <= static_cast<int>(defaultFontPoints))
        return {};
    std::string code = std::to_string(fontPoints);
    code.insert(0, 1, '&');
    code.append("&\"-,Regular\"");
    return code;
}

// A new format in the chosen font, or in the workbook's default font.
lxw_format* formatIn(lxw_workbook* book, const std::optional<exportFont>& font)
{
    lxw_format* format = workbook_add_format(book);
    if (format != nullptr && font) {
        format_set_font_name(format, font->name.c_str());
        format_set_font_size(format, font->size);
    }
    return format;
}

lxw_format* tableFormat(lxw_workbook* book, const std::optional<exportFont>& font, bool bold)
{
    lxw_format* format = formatIn(book, font);
    if (format == nullptr)
        return nullptr;
    if (bold)
        format_set_bold(format);
    format_set_border(format, LXW_BORDER_THIN);
    format_set_align(format, LXW_ALIGN_CENTER);
    format_set_align(format, LXW_ALIGN_VERTICAL_CENTER);
    format_set_text_wrap(format);
    return format;
}

// Appends a text to a header, as far as it fits within maxHeaderUnits.
void appendHeaderText(std::string& header, std::size_t& units, const std::string& text)
{
    const std::u32string codes = decodeUtf8(workbookText(text));
    // Whether "_x", four hexadecimal digits and "_" start at codes[at].
    const auto startsEscape = [&codes](std::size_t at) {
        if (at + 7 > codes.size() || codes[at + 1] != U'x' || codes[at + 6] != U'_')
            return false;
        for (std::size_t i = at + 2; i < at + 6; ++i) {
            const char32_t digit = codes[i];
            if (!((digit >= U'0' && digit <= U'9') || (digit >= U'a' && digit <= U'f') ||
                  (digit >= U'A' && digit <= U'F')))
                return false;
        }
        return true;
    };
    for (std::size_t at = 0; at < codes.size(); ++at) {
        char32_t code = codes[at];
        // Control characters cannot stand in a header as they can in a
        // cell; line breaks and tabs become blanks.
        if (code < 0x20)
            code = code == U'\t' || code == U'\n' || code == U'\r' ? U' ' : replacementCharacter;
        // "&" starts a code of the header; "&&" is the character itself.
        // The writer takes "&[Picture]" and "&G" for an image wherever they
        // stand, even after "&&", and frees its header twice without one: a
        // zero width space keeps an "&" apart from a "[" or "G" after it.
        const bool apart =
            code == U'&' && at + 1 < codes.size() && (codes[at + 1] == U'[' || codes[at + 1] == U'G');
        // Excel reads "_xHHHH_" as the character U+HHHH in a header as in a
        // cell, LibreOffice only in a cell, so the escape of the underscore
        // that keeps a cell's text would show in LibreOffice's header: a zero
        // width space after the "_" keeps the text what it is for both.
        const bool literal = code == U'_' && startsEscape(at);
        const std::size_t needed = code == U'&' ? (apart ? 3 : 2) : utf16Units(code) + (literal ? 1 : 0);
        if (units + needed > maxHeaderUnits)
            break;
        units += needed;
        if (code == U'&')
            header += '&';
        appendUtf8(header, code);
        if (apart || literal)
            appendUtf8(header, zeroWidthSpace);
    }
}

// The temporary files of the sheets of a workbook in constant-memory mode:
// the writer's optimize_tmpfile, which its API does not reach, and which it
// writes the rows into as its `file` until the package is written.
class temporaryFiles {
public:
    explicit temporaryFiles(std::vector<lxw_worksheet*> worksheets) : sheets(std::move(worksheets)) {}

    // Closes them, newest first: each one found at the head of glibc's list.
    void close()
    {
        for (auto it = sheets.rbegin(); it != sheets.rend(); ++it) {
            FILE*& file = (*it)->optimize_tmpfile;
            if (file == nullptr)
                continue;
            if ((*it)->file == file)
                (*it)->file = nullptr;
            std::fclose(file);
            file = nullptr;
        }
    }

    // Closes each stream, newest first, keeping a copy of its descriptor,
    // then opens a stream on each copy, the first sheet's last: the writer
    // then closes them newest first. The files, their contents and their
    // offsets stay as they were. On failure, every file is closed, and the
    // system's errno given.
    int reopenFirstSheetNewest()
    {
        std::vector<int> copies(sheets.size(), -1);
        std::vector<bool> rowsGoThere(sheets.size(), false);
        int failure = 0;
        for (std::size_t at = sheets.size(); at-- > 0 && failure == 0;) {
            FILE*& file = sheets[at]->optimize_tmpfile;
            if (file == nullptr)
                continue;
            rowsGoThere[at] = sheets[at]->file == file;
            copies[at] = std::fflush(file) == 0 ? ::fcntl(::fileno(file), F_DUPFD_CLOEXEC, 0) : -1;
            if (copies[at] < 0) {
                failure = errno != 0 ? errno : EIO;
                break;
            }
            // Gone even when fclose fails.
            const bool closed = std::fclose(file) == 0;
            file = nullptr;
            if (rowsGoThere[at])
                sheets[at]->file = nullptr;
            if (!closed)
                failure = errno != 0 ? errno : EIO;
        }
        for (std::size_t at = sheets.size(); at-- > 0 && failure == 0;) {
            if (copies[at] < 0)
                continue;
            FILE* reopened = ::fdopen(copies[at], "w+b");
            if (reopened == nullptr) {
                failure = errno != 0 ? errno : EIO;
                break;
            }
            sheets[at]->optimize_tmpfile = reopened;
            if (rowsGoThere[at])
                sheets[at]->file = reopened;
            copies[at] = -1;
        }
        if (failure != 0) {
            for (const int copy : copies)
                if (copy >= 0)
                    ::close(copy);
            close();
        }
        return failure;
    }

private:
    std::vector<lxw_worksheet*> sheets;
};

// The most of the writer's messages a cause quotes.
constexpr std::size_t quotedMessageBytes = 2048;

} // namespace

xlsxWorkbook::writerMessages::writerMessages() : file(::memfd_create("orvalis-writer-messages", MFD_CLOEXEC)) {}

xlsxWorkbook::writerMessages::~writerMessages()
{
    if (file >= 0)
        ::close(file);
}

// Standard error's descriptor before, to be put back by end, or -1.
int xlsxWorkbook::writerMessages::begin()
{
    if (file < 0)
        return -1;
    std::fflush(stderr);
    const int saved = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (saved >= 0 && ::dup2(file, STDERR_FILENO) < 0) {
        ::close(saved);
        return -1;
    }
    return saved;
}

void xlsxWorkbook::writerMessages::end(int saved)
{
    if (saved < 0)
        return;
    const int callError = errno;
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    errno = callError;
}

template <class Call>
auto xlsxWorkbook::writerMessages::during(Call call)
{
    const int saved = begin();
    const auto result = call();
    end(saved);
    return result;
}

// What the writer printed, its lines joined by " / ", at most
// quotedMessageBytes of it.
std::string xlsxWorkbook::writerMessages::text() const
{
    std::string printed(quotedMessageBytes, '\0');
    const ssize_t got = file >= 0 ? ::pread(file, printed.data(), printed.size(), 0) : -1;
    printed.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    std::string joined;
    std::size_t start = 0;
    while (start < printed.size()) {
        std::size_t end = printed.find('\n', start);
        if (end == std::string::npos)
            end = printed.size();
        if (end > start)
            joined += (joined.empty() ? "" : " / ") + printed.substr(start, end - start);
        start = end + 1;
    }
    return joined;
}

coreResult xlsxWorkbook::withWriterMessages(coreResult cause) const
{
    const std::string printed = messages.text();
    if (!printed.empty())
        cause.detail += (cause.detail.empty() ? "" : "; ") + filledText(_("libxlsxwriter said: %s"), {printed});
    return cause;
}

std::string pageFooterText(int fontPoints, long long pages)
{
    // Translators: the footer of every printed page: &P is the page's number,
    // %s the number of the sheet's pages; write && for an "&" of your own.
    return "&C" + fontSizeCode(fontPoints) + filledText(_("&P / %s"), {std::to_string(pages)});
}

// The name goes first into the limit, the institution into what is left.
std::string pageHeaderText(const std::string& name, const std::string& institution, int fontPoints)
{
    const std::string size = fontSizeCode(fontPoints);
    std::string centre = "&C" + size;
    std::size_t units = centre.size() + (institution.empty() ? 0 : 2 + size.size());
    appendHeaderText(centre, units, name);
    if (institution.empty())
        return centre;
    std::string header = "&L" + size;
    appendHeaderText(header, units, institution);
    return header + centre;
}

xlsxWorkbook::xlsxWorkbook(const std::string& destination, const sourceFiles& loadedFiles,
                           const std::optional<exportFont>& font, bool sheetsRightToLeft,
                           std::string institutionName)
    : rightToLeft(sheetsRightToLeft), institution(std::move(institutionName))
{
    auto target = std::make_unique<stagedFile>(destination, loadedFiles);
    if (!target->ok()) {
        openResult = target->result();
        return;
    }
    // The writer opens the staged file only when the workbook is closed, and
    // keeps its own temporary files beside it, in the private folder. In
    // constant-memory mode each sheet has one of them, into which a row goes
    // as soon as the next row begins: the workbook's memory does not grow
    // with its cells.
    std::string tempFolder = target->writerFolder();
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.use_zip64 = LXW_FALSE; // see save()
    options.tmpdir = tempFolder.data();
    book = messages.during([&] { return workbook_new_opt(target->writerPath().c_str(), &options); });
    if (book == nullptr) {
        openResult = withWriterMessages({coreError::writerFailed, lxw_strerror(LXW_ERROR_MEMORY_MALLOC_FAILED)});
        return;
    }
    makeFormats(font);
    if (coreResult measured = openMeasure(); !measured) {
        lxw_workbook_free(book);
        book = nullptr;
        openResult = std::move(measured);
        return;
    }
    staged = std::move(target);
}

void xlsxWorkbook::makeFormats(const std::optional<exportFont>& font)
{
    std::optional<exportFont> chosen = font;
    if (chosen && (!isUsableFontName(chosen->name) || chosen->size <= 0 ||
                   writerFaults::strikes(writerOperation::addStyle)))
        chosen.reset();
    if (chosen) {
        cellFont = *chosen;
        formats.plain = formatIn(book, chosen);
    }
    // A figure's number is centred, so that it stands apart from the
    // label before it and the text after it in either direction.
    formats.number = formatIn(book, chosen);
    if (formats.number != nullptr)
        format_set_align(formats.number, LXW_ALIGN_CENTER);
    formats.fontPoints = cellFont.size;
    formats.table = tableFormat(book, chosen, false);
    formats.header = tableFormat(book, chosen, true);
}

void xlsxWorkbook::tellCells(cellSink* sink)
{
    formats.sink = sink;
    if (sink != nullptr)
        sink->formats(formats.plain != nullptr ? &cellFont : nullptr);
}

// The cells' font as it prints, and whether a line of it fits a row and
// a printed page; when not, the largest size that would.
coreResult xlsxWorkbook::openMeasure()
{
    if (coreResult opened = cellMeasure::open(cellFont.name, cellFont.size, measure); !opened)
        return opened;
    formats.measure = &*measure;
    const double size = cellFont.size;
    const double line = measure->oneLinePoints();
    const double em = size;
    const auto fits = [&](double points) {
        const double scale = floorPercent(points) / 100.0;
        const double height = (line - 1) * points / size + 1;
        return height <= maxRowPoints && height <= pageHeightAt(scale, std::max(points, defaultFontPoints)) &&
               em * points / size + 2 <= pageWidthAt(scale);
    };
    if (fits(size))
        return {};
    int largest = static_cast<int>(size) - 1;
    while (largest > 1 && !fits(largest))
        --largest;
    return {coreError::fontTooLarge,
            filledText(_("%1$s %2$s points; the largest size that fits is %3$s points"),
                       {cellFont.name, std::to_string(cellFont.size), std::to_string(largest)})};
}

xlsxWorkbook::~xlsxWorkbook()
{
    if (book == nullptr)
        return;
    temporaryFiles(worksheets()).close();
    lxw_workbook_free(book);
}

std::vector<lxw_worksheet*> xlsxWorkbook::worksheets() const
{
    std::vector<lxw_worksheet*> handles;
    handles.reserve(sheets.size());
    for (const auto& added : sheets)
        if (added->handle() != nullptr)
            handles.push_back(added->handle());
    return handles;
}

void xlsxWorkbook::release()
{
    book = nullptr;
    sheet = nullptr;
    summary = nullptr;
    for (auto& added : sheets)
        added->detach();
}

coreResult xlsxWorkbook::addSheet(const std::string& title, sheetKind kind)
{
    if (holding) {
        if (const coreError written = endSheet(); written != coreError::none) {
            const coreResult cause = failure();
            return cause.ok() ? coreResult{written, {}} : cause;
        }
    }
    if (sheet != nullptr && sheet != summary)
        sheet->finish();
    sheet = nullptr;
    const auto refused = [this](coreResult cause) {
        if (failed.ok())
            failed = cause;
        return cause;
    };
    if (book == nullptr)
        return refused(openResult.ok() ? coreResult{coreError::writerFailed, _("the workbook was saved before")}
                                       : openResult);
    if (sheets.size() >= maxSheets)
        return refused({coreError::tooManySheets, filledText(ngettext_("%s sheet", "%s sheets", sheets.size() + 1),
                                                             {std::to_string(sheets.size() + 1)})});
    if (beforeSheet && !beforeSheet())
        return refused({coreError::cancelled, {}});
    const std::string stored = titles.freeTitle(cleanSheetTitle(title));
    if (writerFaults::strikes(writerOperation::addSheet))
        return refused({coreError::writerFailed,
                        // Translators: %s is the title of a sheet.
                        filledText(_("sheet \"%s\": the writer refused the sheet"), {stored})});
    // A title that holds "_xHHHH_" literally keeps it through the escape
    // that readers decode; the clean title fits with it.
    const std::string escaped = withLiteralEscapes(stored);
    lxw_worksheet* worksheet = messages.during([&] { return workbook_add_worksheet(book, escaped.c_str()); });
    if (worksheet == nullptr) {
        // The writer gives no code of why; its check of the name does.
        const lxw_error why = workbook_validate_sheet_name(book, escaped.c_str());
        return refused(withWriterMessages(
            {coreError::writerFailed,
             // Translators: %1$s is what failed ("The saved workbook failed its check") or where
             // (a sheet, a cell), %2$s why, in detail.
             filledText(_("%1$s: %2$s"), {filledText(_("sheet \"%s\""), {stored}),
                                          lxw_strerror(why != LXW_NO_ERROR ? why : LXW_ERROR_MEMORY_MALLOC_FAILED)})}));
    }
    titles.record(stored);
    setUpPages(worksheet, title, institution, kind, rightToLeft, cellFont.size);
    if (formats.sink != nullptr)
        formats.sink->sheet(escaped, pageHeaderText(title, institution, cellFont.size), rightToLeft,
                            kind == sheetKind::summary);
    holding = kind == sheetKind::entity;
    heldRows.clear();
    heldTables.clear();
    sheets.push_back(std::make_unique<writerSheet>(worksheet, formats, stored));
    sheet = sheets.back().get();
    return {};
}

coreResult xlsxWorkbook::failure() const
{
    if (!failed.ok())
        return failed;
    for (const auto& added : sheets)
        if (!added->failure().ok())
            return added->failure();
    return {};
}

coreError xlsxWorkbook::writeGrid(const scheduleGrid& grid, int headerRows, const std::vector<int>* rowSpans)
{
    if (holding && sheet != nullptr) {
        if (grid.rows == 0)
            return coreError::none;
        // A sheet's first table stands at its top.
        if (heldTables.empty())
            heldRows.clear();
        const int first = static_cast<int>(heldRows.size());
        for (int row = 0; row < grid.rows; ++row) {
            heldRow& cells = heldRows.emplace_back();
            cells.reserve(static_cast<std::size_t>(grid.cols));
            for (int col = 0; col < grid.cols; ++col) {
                const std::string& text = grid.at(row, col);
                // Told now, as a cell written at once tells it.
                if (text.size() > maxCellUnits && (text.size() > 3 * maxCellUnits || utf16Length(workbookText(text)) > maxCellUnits))
                    return sheet->failAt(coreError::cellTooLong, static_cast<std::int64_t>(heldRows.size()) - 1, col);
                const bool header = row < headerRows || col == 0;
                const int spans = rowSpans != nullptr
                                      ? std::max(1, (*rowSpans)[static_cast<std::size_t>(row) * grid.cols + col])
                                      : 1;
                cells.push_back({text, header ? textRole::header : textRole::table,
                                 static_cast<std::uint8_t>(header ? cellStyle::header : cellStyle::table), false, 0,
                                 spans});
            }
        }
        heldTables.push_back({first, first + grid.rows - 1, grid.cols});
        return coreError::none;
    }
    if (sheet == nullptr) {
        if (grid.rows == 0)
            return coreError::none;
        if (failed.ok())
            failed = {coreError::writerFailed, _("no sheet to write the table into")};
        return coreError::writerFailed;
    }
    return writeRows(*sheet, grid, headerRows, rowSpans);
}

coreError xlsxWorkbook::writeRows(writerSheet& into, const scheduleGrid& grid, int headerRows,
                                  const std::vector<int>* rowSpans)
{
    textCell.asIs = false;
    for (int row = 0; row < grid.rows; ++row) {
        into.beginRow();
        for (int col = 0; col < grid.cols; ++col) {
            textCell.value = grid.at(row, col);
            textCell.style = row < headerRows || col == 0 ? cellStyle::header : cellStyle::table;
            textCell.rows = rowSpans != nullptr
                                ? std::max(1, (*rowSpans)[static_cast<std::size_t>(row) * grid.cols + col])
                                : 1;
            if (const coreError added = into.addCell(textCell); added != coreError::none)
                return added;
        }
        into.endRow();
    }
    return coreError::none;
}

void xlsxWorkbook::holdBlankRow()
{
    heldRows.emplace_back();
}

void xlsxWorkbook::dropTrailingBlankRows()
{
    while (!heldRows.empty() && heldRows.back().empty() &&
           (heldTables.empty() || static_cast<int>(heldRows.size()) - 1 > heldTables.back().lastRow))
        heldRows.pop_back();
}

bool xlsxWorkbook::addEmptyRows()
{
    if (sheet == nullptr)
        return false;
    if (holding) {
        // Two empty rows between two tables, never more.
        if (!heldTables.empty() && !heldRows.back().empty()) {
            holdBlankRow();
            holdBlankRow();
        }
        return true;
    }
    for (int row = 0; row < 2; ++row) {
        sheet->beginRow();
        sheet->endRow();
    }
    return true;
}

coreError xlsxWorkbook::writeFigures(const teacherStats& stats)
{
    if (sheet == nullptr)
        return coreError::writerFailed;
    if (!holding)
        return coreError::writerFailed;
    dropTrailingBlankRows();
    holdBlankRow();
    const auto figure = [this](const char* label, int value, const std::string& detail) {
        heldRow& cells = heldRows.emplace_back();
        cells.push_back({label, textRole::label, static_cast<std::uint8_t>(cellStyle::plain)});
        cells.push_back({{}, textRole::other, static_cast<std::uint8_t>(cellStyle::number), true, static_cast<double>(value)});
        cells.push_back({detail, textRole::other, static_cast<std::uint8_t>(cellStyle::plain)});
    };
    figure(_("Total hours"), stats.totalHours, {});
    figure(_("Hole hours"), stats.holeHours, stats.holeText);
    if (stats.minDaysBetween >= 0)
        figure(_(minDaysLabel), stats.minDaysBetween, stats.minDaysSet);
    if (stats.maxDaysBetween >= 0)
        figure(_(maxDaysLabel), stats.maxDaysBetween, stats.maxDaysSet);
    // The figures print with the last table.
    if (!heldTables.empty()) {
        heldTables.back().figuresRow = heldTables.back().lastRow + 1;
        heldTables.back().lastRow = static_cast<int>(heldRows.size()) - 1;
        heldTables.back().columns = std::max(heldTables.back().columns, 3);
    } else {
        heldTables.push_back({0, static_cast<int>(heldRows.size()) - 1, 3, 0});
    }
    return coreError::none;
}

double xlsxWorkbook::textPoints(const std::string& text, bool bold) const
{
    return measure ? measure->textPoints(text, bold) : 0;
}


void xlsxWorkbook::setSummaryColumns(double namesPoints, int hours)
{
    if (sheet == nullptr)
        return;
    // The summary is written row by row as it goes.
    holding = false;
    const summaryRooms rooms = summaryColumnRooms(namesPoints, hours, cellFont.size);
    sheet->setColumnRoom({rooms.names}, rooms.hours);
    sheet->printByDays(hours);
}

// A figure's label stands in the hours' column and runs on over the
// columns after it, which it does not widen: the numbers and what follows
// them stand in the first column after the longest label of the sheet
// (layOutEntitySheet).
coreError xlsxWorkbook::endSheet()
{
    if (!holding)
        return coreError::none;
    holding = false;
    if (sheet == nullptr)
        return coreError::writerFailed;
    dropTrailingBlankRows();
    int columns = 0;
    for (const tableSpan& table : heldTables)
        columns = std::max(columns, table.columns);
    const entitySizes sizes = layOutEntitySheet(*measure, heldRows, columns);
    sheet->setColumnRoom(sizes.room, sizes.room.back());
    // The pages are planned before the rows are written: a page that goes
    // on with a table of a sheet of several tables begins with a copy of
    // the table's day row, written as a row of its own above the row the
    // page goes on with.
    const pagePlan plan = planEntitySheet(*measure, heldRows, sizes, heldTables);
    const auto writeRow = [&](std::size_t row, bool copy) {
        sheet->beginRow();
        if (sizes.lines[row] > 0)
            sheet->setRowHeight(measure->rowPoints(sizes.lines[row]));
        for (const heldText& cell : heldRows[row]) {
            const auto style = static_cast<cellStyle>(cell.style);
            coreError added = coreError::none;
            if (cell.isNumber) {
                added = sheet->addNumber(cell.number, style);
            } else {
                textCell.value = cell.text;
                textCell.style = style;
                textCell.rows = copy ? 1 : cell.rows;
                textCell.asIs = cell.asIs;
                added = sheet->addCell(textCell);
            }
            if (added != coreError::none)
                return added;
            // The label runs on over empty cells to the figures' column.
            for (std::size_t skip = 1; cell.role == textRole::label && skip < sizes.figureColumn; ++skip)
                if (const coreError skipped = sheet->addCell({{}, cellStyle::plain}); skipped != coreError::none)
                    return skipped;
        }
        sheet->endRow();
        return coreError::none;
    };
    auto copy = plan.dayRowCopies.begin();
    for (std::size_t row = 0; row < heldRows.size(); ++row) {
        for (; copy != plan.dayRowCopies.end() && copy->before == static_cast<int>(row); ++copy)
            if (const coreError written = writeRow(static_cast<std::size_t>(copy->dayRow), true);
                written != coreError::none)
                return written;
        if (const coreError written = writeRow(row, false); written != coreError::none)
            return written;
    }
    sheet->setPagePlan(withCopiesWritten(plan));
    heldRows.clear();
    heldTables.clear();
    return coreError::none;
}

coreResult xlsxWorkbook::save()
{
    if (book == nullptr)
        return openResult.ok() ? coreResult{coreError::writerFailed, _("the workbook was saved before")} : openResult;
    if (holding) {
        if (const coreError written = endSheet(); written != coreError::none) {
            const coreResult cause = failure();
            lxw_workbook* dropped = book;
            temporaryFiles(worksheets()).close();
            release();
            lxw_workbook_free(dropped);
            staged.reset();
            return cause.ok() ? coreResult{written, {}} : cause;
        }
    }
    lxw_workbook* closing = book;
    const bool anySheet = sheet != nullptr;
    if (anySheet)
        sheet->finish();
    if (summary != nullptr && summary != sheet) {
        if (formats.sink != nullptr)
            formats.sink->resume(summaryPlace);
        summary->finish();
    }
    std::uint64_t partBytes = 0;
    for (const auto& added : sheets)
        partBytes += added->partBytesBound();
    temporaryFiles files(worksheets());
    release();
    // Whatever happens, the staged file is gone or in place when this returns.
    const std::unique_ptr<stagedFile> target = std::move(staged);
    if (!anySheet) {
        lxw_workbook_free(closing);
        return {coreError::writerFailed, _("the workbook has no sheet")};
    }
    // The package is written without ZIP64 (some readers refuse it, and
    // the writer takes the choice only when the workbook is created, before
    // its size is known): parts that could pass 4 GiB are refused.
    if (partBytes > zipBytesLimit || writerFaults::strikes(writerOperation::largePackage)) {
        files.close();
        lxw_workbook_free(closing);
        return {coreError::writerFailed, _("its parts could pass the 4 GiB that a package without ZIP64 holds")};
    }
    if (const int failure = files.reopenFirstSheetNewest(); failure != 0) {
        lxw_workbook_free(closing);
        return systemFailure(failure, coreError::writerFailed);
    }
    // workbook_close writes the package and frees the workbook in any case.
    errno = 0;
    const lxw_error closed = messages.during([closing] { return workbook_close(closing); });
    if (closed != LXW_NO_ERROR)
        return withWriterMessages(closeFailure(closed, errno));
    writerFaults::written();
    if (writerFaults::strikes(writerOperation::package))
        cutShort(target->descriptor());
    // The writer can report success over a package it could not finish,
    // as when the disk filled up on the way.
    if (const coreResult checked = checkWorkbookPackage(target->descriptor(), sheets.size()); !checked) {
        const coreResult full = systemFailure(roomProbeError(target->descriptor()), coreError::checkFailed);
        return withWriterMessages(full.error == coreError::diskFull ? full : checked);
    }
    return target->commit();
}
