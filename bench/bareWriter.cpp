/*
 * Writes a workbook by calling libxlsxwriter directly, driven by the calls a cellDumpReader plays
 * back. writeBareWorkbook opens the workbook and passes a bareVisitor to visit; the visitor keeps
 * the current worksheet and the formats from one call to the next. The formats must be made before
 * the cells that use them, and a sheet before any cell, size or page setting.
 */
#include "bareWriter.h"

#include <filesystem>
#include <vector>

#include <xlsxwriter.h>

#include "cellDumpReader.h"
#include "export/writerSheet.h"

namespace {

// Makes the calls the export made, in its order, with the same arguments.
class bareVisitor {
public:
    explicit bareVisitor(lxw_workbook* target) : workbook(target) {}

    bool formats(bool chosen, const char* font, double size)
    {
        const auto made = [&] {
            lxw_format* format = workbook_add_format(workbook);
            if (chosen) {
                format_set_font_name(format, font);
                format_set_font_size(format, size);
            }
            return format;
        };
        // Without a chosen font the plain entry stays null, which the library takes as its default
        // format.
        if (chosen)
            of[index(cellStyle::plain)] = made();
        lxw_format* number = made();
        format_set_align(number, LXW_ALIGN_CENTER);
        of[index(cellStyle::number)] = number;
        for (const cellStyle style : {cellStyle::table, cellStyle::header}) {
            lxw_format* format = made();
            if (style == cellStyle::header)
                format_set_bold(format);
            format_set_border(format, LXW_BORDER_THIN);
            format_set_align(format, LXW_ALIGN_CENTER);
            format_set_align(format, LXW_ALIGN_VERTICAL_CENTER);
            format_set_text_wrap(format);
            of[index(style)] = format;
        }
        return true;
    }

    // Goes back to a sheet made earlier, counted from 0 in the order of the sheet calls; a number
    // past the last leaves the current sheet as it was.
    bool resume(std::uint32_t sheet)
    {
        if (sheet >= added.size())
            return false;
        worksheet = added[sheet];
        return true;
    }

    bool sheet(const char* title, const char* header, std::uint8_t flags)
    {
        worksheet = workbook_add_worksheet(workbook, title);
        if (worksheet == nullptr)
            return false;
        added.push_back(worksheet);
        worksheet_set_landscape(worksheet);
        worksheet_set_header(worksheet, header);
        // flags holds two bits: 1 freezes and repeats the first two rows and the first column, 2
        // sets the sheet right to left, so 3 asks for both.
        if (flags & 2)
            worksheet_right_to_left(worksheet);
        if (flags & 1) {
            worksheet_freeze_panes(worksheet, 2, 1);
            worksheet_repeat_rows(worksheet, 0, 1);
            worksheet_repeat_columns(worksheet, 0, 0);
        }
        return true;
    }

    bool text(std::uint32_t row, std::uint16_t column, std::uint8_t style, const char* value)
    {
        // The range check stands first, so a style outside the four never indexes the formats.
        return style < 4 && worksheet_write_string(worksheet, row, column, value, of[style]) == LXW_NO_ERROR;
    }

    bool blank(std::uint32_t row, std::uint16_t column, std::uint8_t style)
    {
        // The library drops a blank cell that has no format, so a plain blank without a chosen
        // font stores nothing.
        return style < 4 && worksheet_write_blank(worksheet, row, column, of[style]) == LXW_NO_ERROR;
    }

    bool number(std::uint32_t row, std::uint16_t column, std::uint8_t style, double value)
    {
        return style < 4 && worksheet_write_number(worksheet, row, column, value, of[style]) == LXW_NO_ERROR;
    }

    bool merge(std::uint32_t firstRow, std::uint32_t lastRow, std::uint16_t column, std::uint8_t style)
    {
        if (style >= 4)
            return false;
        worksheet_merge_range(worksheet, firstRow, column, lastRow, column, "", of[style]);
        return true;
    }

    bool height(std::uint32_t row, double points)
    {
        worksheet_set_row(worksheet, row, points, nullptr);
        return true;
    }

    bool width(std::uint16_t first, std::uint16_t last, double columnWidth)
    {
        worksheet_set_column(worksheet, first, last, columnWidth, nullptr);
        return true;
    }

    bool pages(const pagePlan& plan, double sides, double topAndBottom, const char* footer)
    {
        worksheet_set_margins(worksheet, sides, sides, topAndBottom, topAndBottom);
        worksheet_set_start_page(worksheet, 1);
        worksheet_set_footer(worksheet, footer);
        // Fitting to one page takes the place of scale and breaks, so the rest of the plan is not
        // read.
        if (plan.onePage) {
            worksheet_fit_to_pages(worksheet, 1, 1);
            return true;
        }
        if (plan.scale != 100)
            worksheet_set_print_scale(worksheet, static_cast<std::uint16_t>(plan.scale));
        if (!plan.rowBreaks.empty()) {
            // The library reads breaks up to a 0: rows 20 and 45 go over as 20, 45, 0. The cut to
            // LXW_BREAKS_MAX comes before the end mark is added, so the mark is never cut off.
            std::vector<lxw_row_t> breaks(plan.rowBreaks.begin(), plan.rowBreaks.end());
            if (breaks.size() > LXW_BREAKS_MAX)
                breaks.resize(LXW_BREAKS_MAX);
            breaks.push_back(0);
            worksheet_set_h_pagebreaks(worksheet, breaks.data());
        }
        if (!plan.columnBreaks.empty()) {
            std::vector<lxw_col_t> breaks(plan.columnBreaks.begin(), plan.columnBreaks.end());
            if (breaks.size() > LXW_BREAKS_MAX)
                breaks.resize(LXW_BREAKS_MAX);
            breaks.push_back(0);
            worksheet_set_v_pagebreaks(worksheet, breaks.data());
        }
        // This replaces the repeat that sheet may have set, so two repeated rows become one.
        if (plan.repeatFirstRow)
            worksheet_repeat_rows(worksheet, 0, 0);
        if (plan.repeatFirstColumn)
            worksheet_repeat_columns(worksheet, 0, 0);
        return true;
    }

private:
    static std::size_t index(cellStyle style) { return static_cast<std::size_t>(style); }

    lxw_workbook* workbook;
    lxw_worksheet* worksheet = nullptr;
    std::vector<lxw_worksheet*> added;
    // By cellStyle; the plain style in the writer's default format unless
    // a font was chosen.
    lxw_format* of[4] = {};
};

} // namespace

bool writeBareWorkbook(const cellDumpReader& cells, const std::string& path, bool constantMemory)
{
    lxw_workbook_options options{};
    // In constant memory mode the library writes a row out once a later one begins, so cells have
    // to arrive in row order.
    options.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
    // glibc's threshold for mapping blocks is the programs' (setUpProcess,
    // which the bench's main calls as theirs do).
    // The temporary files beside the workbook, as the export keeps them.
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A bare file name has no parent and gives "."; "out/a.xlsx" gives "out". tmpdir takes a
    // non-const pointer, hence the named string.
    std::string folder = parent.empty() ? std::string(".") : parent.string();
    options.tmpdir = folder.data();
    lxw_workbook* workbook = workbook_new_opt(path.c_str(), &options);
    if (workbook == nullptr)
        return false;
    bareVisitor visitor(workbook);
    // The result is kept rather than returned at once, so the workbook is closed and freed after a
    // failed visit too.
    const bool written = cells.visit(visitor);
    // workbook_close frees the workbook whatever its result.
    const bool saved = workbook_close(workbook) == LXW_NO_ERROR;
    return written && saved;
}
