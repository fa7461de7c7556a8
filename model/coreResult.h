#pragma once

#include <string>

// Why a load or an export failed, one code per cause in the manner of
// libxlsxwriter's lxw_error; coreStrerror gives its text.
enum class coreError {
    none,
    noSuchFile,
    notRegularFile,
    readFailed,
    notWellFormed,
    noStudentsList,
    dataFileDiffers,
    nothingToExport,
    weekTooLarge,
    cellTooLong,
    folderNotWritable,
    diskFull,
    writerFailed,
    checkFailed,
    summaryTooLarge,
    tooManySheets,
    openFilesLimited,
    destinationNotRegular,
    destinationReadOnly,
    destinationIsInput,
    destinationIsStructureFile,
    ownerNotKept,
    saveDisturbed,
    cancelled,
    procNotMounted,
    unsafeLink,
    accessListNotKept,
    fontNotFound,
    fontTooLarge,
};

const char* coreStrerror(coreError error);

// How a load or an export ended: error none on success, otherwise its
// cause, with what more is known of it in detail (may be empty).
struct coreResult {
    coreError error = coreError::none;
    std::string detail;

    bool ok() const { return error == coreError::none; }
    explicit operator bool() const { return ok(); }

    // The cause as the user reads it: coreStrerror, then ": " and the detail.
    std::string cause() const;
};

// The cause of a failed system call, by its errno: a full disk (or a file
// that may not grow) is diskFull, anything else the fallback; the detail
// is the system's text.
coreResult systemFailure(int errorNumber, coreError fallback);
