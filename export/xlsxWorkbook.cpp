#include "export/xlsxWorkbook.h"

#include "views/scheduleGrid.h"

xlsxWorkbook::xlsxWorkbook(const std::string& destination) : workbook(writerWorkbook::create(destination, opened)) {}

std::int32_t xlsxWorkbook::addFontStyle(const std::string& fontName, int fontSize)
{
    if (!workbook)
        return -1;
    writerStyle style;
    style.fontName = fontName;
    style.fontSize = fontSize;
    style.horizontal = writerAlignment::center;
    style.vertical = writerAlignment::center;
    lastStyleIndex = workbook->addStyle(style);
    return lastStyleIndex;
}

void xlsxWorkbook::useStyle(std::uint32_t styleIndex)
{
    textCell.styleIndex = styleIndex;
    intCell.styleIndex = styleIndex;
    unsignedCell.styleIndex = styleIndex;
    doubleCell.styleIndex = styleIndex;
    floatCell.styleIndex = styleIndex;
}

bool xlsxWorkbook::addSheet(const std::string& title)
{
    sheet = workbook ? workbook->addSheet(title) : nullptr;
    return sheet != nullptr;
}

coreError xlsxWorkbook::writeGrid(const scheduleGrid& grid)
{
    for (int row = 0; row < grid.rows; ++row) {
        if (!workbook || sheet == nullptr)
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
        if (!workbook || sheet == nullptr)
            return false;
        sheet->beginRow();
        sheet->endRow();
    }
    return true;
}

coreResult xlsxWorkbook::save()
{
    if (!workbook)
        return opened.ok() ? coreResult{coreError::writerFailed, "the workbook was saved before"} : opened;
    // A workbook without a sheet is not saved, and its staged file goes.
    if (sheet == nullptr) {
        workbook.reset();
        return {coreError::writerFailed, "the workbook has no sheet"};
    }
    return workbook->save();
}
