#include "bareWriter.h"

#include <cstdlib>
#include <filesystem>
#include <vector>


#include <xlsxwriter.h>

#include "cellDumpReader.h"
#include "export/writerSheet.h"

namespace {

class bareVisitor {
public:
    explicit bareVisitor(lxw_workbook* target) : workbook(target)
    {
        number = workbook_add_format(workbook);
        format_set_align(number, LXW_ALIGN_CENTER);
        table = tableFormat();
        header = tableFormat();
        format_set_bold(header);
    }

    lxw_format* tableFormat()
    {
        lxw_format* format = workbook_add_format(workbook);
        format_set_border(format, LXW_BORDER_THIN);
        format_set_align(format, LXW_ALIGN_CENTER);
        format_set_align(format, LXW_ALIGN_VERTICAL_CENTER);
        format_set_text_wrap(format);
        return format;
    }

    bool sheet(const char* title, std::uint8_t flags, const char* headerText)
    {
        worksheet = workbook_add_worksheet(workbook, title);
        currentRow = -1;
        if (worksheet == nullptr)
            return false;
        worksheet_set_landscape(worksheet);
        worksheet_set_header(worksheet, headerText);
        worksheet_set_footer(worksheet, "&C&P / &N");
        if (flags & 2)
            worksheet_right_to_left(worksheet);
        if (flags & 1) {
            worksheet_freeze_panes(worksheet, 2, 1);
            worksheet_repeat_rows(worksheet, 0, 1);
            worksheet_repeat_columns(worksheet, 0, 0);
        }
        return true;
    }

    bool pages(const pagePlan& plan)
    {
        if (plan.onePage) {
            worksheet_fit_to_pages(worksheet, 1, 1);
            return true;
        }
        if (plan.scale != 100)
            worksheet_set_print_scale(worksheet, static_cast<std::uint16_t>(plan.scale));
        if (!plan.rowBreaks.empty()) {
            std::vector<lxw_row_t> breaks(plan.rowBreaks.begin(), plan.rowBreaks.end());
            if (breaks.size() > LXW_BREAKS_MAX)
                breaks.resize(LXW_BREAKS_MAX);
            breaks.push_back(0);
            if (worksheet_set_h_pagebreaks(worksheet, breaks.data()) != LXW_NO_ERROR)
                return false;
        }
        if (!plan.columnBreaks.empty()) {
            std::vector<lxw_col_t> breaks(plan.columnBreaks.begin(), plan.columnBreaks.end());
            if (breaks.size() > LXW_BREAKS_MAX)
                breaks.resize(LXW_BREAKS_MAX);
            breaks.push_back(0);
            if (worksheet_set_v_pagebreaks(worksheet, breaks.data()) != LXW_NO_ERROR)
                return false;
        }
        if (plan.repeatFirstRow)
            worksheet_repeat_rows(worksheet, 0, 0);
        if (plan.repeatFirstColumn)
            worksheet_repeat_columns(worksheet, 0, 0);
        return true;
    }

    bool row(std::uint32_t, double height)
    {
        ++currentRow;
        if (worksheet == nullptr)
            return false;
        return height <= 0 ||
               worksheet_set_row(worksheet, static_cast<lxw_row_t>(currentRow), height, nullptr) == LXW_NO_ERROR;
    }

    bool cell(std::uint32_t column, std::uint8_t style, const char* text, std::uint32_t length)
    {
        const auto at = static_cast<lxw_row_t>(currentRow);
        const auto col = static_cast<lxw_col_t>(column);
        switch (static_cast<cellStyle>(style)) {
        case cellStyle::plain:
            return length == 0 || worksheet_write_string(worksheet, at, col, text, nullptr) == LXW_NO_ERROR;
        case cellStyle::number:
            return length == 0 ||
                   worksheet_write_number(worksheet, at, col, std::strtod(text, nullptr), number) == LXW_NO_ERROR;
        case cellStyle::table:
        case cellStyle::header:
            break;
        }
        lxw_format* format = static_cast<cellStyle>(style) == cellStyle::header ? header : table;
        if (length == 0)
            return worksheet_write_blank(worksheet, at, col, format) == LXW_NO_ERROR;
        return worksheet_write_string(worksheet, at, col, text, format) == LXW_NO_ERROR;
    }

    bool widths(const double* columnWidths, std::uint32_t count)
    {
        for (std::uint32_t col = 0; col < count; ++col)
            if (columnWidths[col] > 0 &&
                worksheet_set_column(worksheet, static_cast<lxw_col_t>(col), static_cast<lxw_col_t>(col),
                                     columnWidths[col], nullptr) != LXW_NO_ERROR)
                return false;
        return true;
    }

private:
    lxw_workbook* workbook;
    lxw_worksheet* worksheet = nullptr;
    lxw_format* number = nullptr;
    lxw_format* table = nullptr;
    lxw_format* header = nullptr;
    long currentRow = -1;
};

} // namespace

bool writeBareWorkbook(const cellDumpReader& cells, const std::string& path, bool constantMemory)
{
    lxw_workbook_options options{};
    options.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
    // glibc's threshold for mapping blocks is the programs' (setUpProcess,
    // which the bench's main calls as theirs do).
    // The temporary files beside the workbook, as the export keeps them.
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    std::string folder = parent.empty() ? std::string(".") : parent.string();
    options.tmpdir = folder.data();
    lxw_workbook* workbook = workbook_new_opt(path.c_str(), &options);
    if (workbook == nullptr)
        return false;
    bareVisitor visitor(workbook);
    const bool written = cells.visit(visitor);
    // workbook_close frees the workbook whatever its result.
    const bool saved = workbook_close(workbook) == LXW_NO_ERROR;
    return written && saved;
}
