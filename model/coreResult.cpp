/*
 * Turns error codes into the texts a user reads, and errno values into error codes. systemFailure
 * makes a coreResult from a failed system call, and cause() later joins the text coreStrerror has
 * for its code with the detail stored beside it.
 */
#include "model/coreResult.h"

#include <cerrno>
#include <cstring>

#include "model/ownWords.h"

// Each code returns from its own case. The switch has no default, so a compiler that warns about
// unhandled enum values can point out a new code without a text.
const char* coreStrerror(coreError error)
{
    switch (error) {
    case coreError::none: return _("No error");
    case coreError::noSuchFile: return _("No such file");
    case coreError::notRegularFile: return _("Not a regular file");
    case coreError::readFailed: return _("The file could not be read");
    case coreError::notWellFormed: return _("Not well-formed XML");
    case coreError::noStudentsList: return _("The file has no Students_List");
    case coreError::dataFileDiffers: return _("The data file does not belong to this timetable");
    case coreError::nothingToExport: return _("Nothing of that kind to export");
    case coreError::weekTooLarge: return _("A week is too large for a sheet");
    case coreError::cellTooLong: return _("A cell text is longer than the 32,767 characters a cell holds");
    case coreError::folderNotWritable: return _("The folder cannot be written");
    case coreError::diskFull: return _("The disk is full");
    case coreError::writerFailed: return _("The workbook writer failed");
    case coreError::checkFailed: return _("The saved workbook failed its check");
    // The limits are written out in the text, so a change of them has to be made here too.
    case coreError::summaryTooLarge: return _("The summary is larger than a sheet (1,048,576 rows, 16,384 columns)");
    case coreError::tooManySheets:
        // The two figures belong together: 65,535 - 65,526 leaves 9 entries for the other parts.
        return _("More sheets than a workbook can hold (65,526, with its other parts the 65,535 a package can count)");
    case coreError::openFilesLimited:
        return _("The system lets the export open too few files for this many sheets (one for each while it writes)");
    case coreError::destinationNotRegular: return _("The destination is not a regular file");
    case coreError::destinationReadOnly: return _("The destination is read-only");
    case coreError::destinationIsInput: return _("The destination is the timetable file that was loaded");
    case coreError::destinationIsStructureFile: return _("The destination is the school structure file that was read");
    case coreError::ownerNotKept: return _("The destination's owner cannot be kept");
    case coreError::saveDisturbed: return _("Something else changed the files of the save");
    case coreError::cancelled: return _("The export was cancelled");
    case coreError::procNotMounted: return _("/proc is not mounted");
    case coreError::unsafeLink: return _("The destination is a symbolic link that someone else may have made");
    case coreError::accessListNotKept: return _("The destination's access control list cannot be kept");
    case coreError::fontNotFound: return _("The cells' font cannot be read to measure the texts");
    case coreError::fontTooLarge: return _("A line of a cell in this font is larger than a printed page");
    }
    // Reached only by a value that matches none of the cases.
    return _("Unknown error");
}

std::string coreResult::cause() const
{
    std::string text = coreStrerror(error);
    // An empty detail leaves the bare text, without a dangling colon. With one, readFailed and
    // "Input/output error" give "The file could not be read: Input/output error". The numbered
    // places let a translation swap the two.
    if (!detail.empty())
        // Translators: %1$s is what failed ("The saved workbook failed its check") or where
        // (a sheet, a cell), %2$s why, in detail.
        text = filledText(_("%1$s: %2$s"), {text, detail});
    return text;
}

coreResult systemFailure(int errorNumber, coreError fallback)
{
    // A used-up disk quota (EDQUOT) counts as a full disk too, whatever fallback the caller names.
    const bool full = errorNumber == ENOSPC || errorNumber == EFBIG || errorNumber == EDQUOT;
    // An errorNumber of 0 means no system reason is known: the fallback is returned with an empty
    // detail, as strerror would otherwise supply a misleading text for 0. The detail is a copy, so
    // later strerror calls cannot change it.
    return {full ? coreError::diskFull : fallback, errorNumber != 0 ? std::strerror(errorNumber) : ""};
}
