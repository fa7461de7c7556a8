#include "export/xlsxWorkbook.h"

#include "views/scheduleGrid.h"

xlsxWorkbook::xlsxWorkbook() : workbook(writerWorkbook::create()) {}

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
    if (beforeSheet && !beforeSheet()) {
        sheet = nullptr;
        return false;
    }
    sheet = workbook ? workbook->addSheet(title) : nullptr;
    return sheet != nullptr;
}

bool xlsxWorkbook::writeGrid(const scheduleGrid& grid)
{
    for (int row = 0; row < grid.rows; ++row) {
        if (!workbook || sheet == nullptr)
            return false;
        sheet->beginRow();
        for (int col = 0; col < grid.cols; ++col) {
            textCell.value = grid.at(row, col);
            if (!sheet->addCell(textCell))
                return false;
        }
        sheet->endRow();
    }
    return true;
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

bool xlsxWorkbook::save(const std::string& path)
{
    if (!workbook || sheet == nullptr)
        return false;
    return workbook->save(path);
}
