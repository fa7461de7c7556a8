#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "export/sheetTitleSet.h"
#include "export/stagedFile.h"
#include "export/writerSheet.h"
#include "export/writerStyle.h"
#include "model/coreResult.h"

typedef struct lxw_workbook lxw_workbook;

// The workbook writer: an .xlsx workbook built in memory on libxlsxwriter,
// its sheets in the order added, then saved once. Errors are results; the
// destination is touched only by a save that fully succeeds.
class writerWorkbook {
public:
    // An empty workbook to be saved at destination, whose style 0 is the
    // default cell format. Its staged file is made at once, in the
    // destination's folder; null, with the cause in failure, when that fails
    // or the writer cannot create a workbook.
    static std::unique_ptr<writerWorkbook> create(const std::string& destination, coreResult& failure);

    ~writerWorkbook();
    writerWorkbook(const writerWorkbook&) = delete;
    writerWorkbook& operator=(const writerWorkbook&) = delete;

    // Adds a cell style and returns its index (1 or more), or -1 when the
    // style cannot be added (no font name, a size that is not positive).
    std::int32_t addStyle(const writerStyle& style);

    // Adds a sheet after all earlier ones and returns it, or null. The
    // title is made valid (cleanSheetTitle) and unique in this workbook
    // (sheetTitleSet), so the stored title may differ from the one given.
    writerSheet* addSheet(const std::string& title);

    // The titles of the sheets as stored, in order.
    const std::vector<std::string>& sheetTitles() const { return titlesInOrder; }

    // Writes the package into the staged file, checks that it is complete
    // and renames it over the destination. Whatever the result, the
    // workbook is used up: later calls fail. On failure the destination is
    // left as it was and no new file remains, and the result names the cause.
    coreResult save();

private:
    writerWorkbook(lxw_workbook* created, std::unique_ptr<stagedFile> target);
    void release();

    lxw_workbook* book;
    std::unique_ptr<stagedFile> staged;
    std::vector<lxw_format*> styles{nullptr};
    std::vector<std::unique_ptr<writerSheet>> sheets;
    std::vector<std::string> titlesInOrder;
    sheetTitleSet titles;
};
