#include "bareWriter.h"

#include <xlsxwriter.h>

#include "cellDumpReader.h"

namespace {

class bareVisitor {
public:
    explicit bareVisitor(lxw_workbook* target) : workbook(target) {}

    bool sheet(const char* title)
    {
        worksheet = workbook_add_worksheet(workbook, title);
        currentRow = -1;
        return worksheet != nullptr;
    }

    bool row(std::uint32_t)
    {
        ++currentRow;
        return worksheet != nullptr;
    }

    bool cell(std::uint32_t column, const char* text, std::uint32_t length)
    {
        if (length == 0)
            return true;
        return worksheet_write_string(worksheet, static_cast<lxw_row_t>(currentRow), static_cast<lxw_col_t>(column),
                                      text, nullptr) == LXW_NO_ERROR;
    }

private:
    lxw_workbook* workbook;
    lxw_worksheet* worksheet = nullptr;
    long currentRow = -1;
};

} // namespace

bool writeBareWorkbook(const cellDumpReader& cells, const std::string& path, bool constantMemory)
{
    lxw_workbook_options options{};
    options.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
    lxw_workbook* workbook = workbook_new_opt(path.c_str(), &options);
    if (workbook == nullptr)
        return false;
    bareVisitor visitor(workbook);
    const bool written = cells.visit(visitor);
    // workbook_close frees the workbook whatever its result.
    const bool saved = workbook_close(workbook) == LXW_NO_ERROR;
    return written && saved;
}
