#pragma once

#include <functional>

// A seam for tests: makes one chosen call of a writer operation fail, so
// that failure paths that real data cannot reach (a sheet the writer does
// not add, a package cut short while the writer reports success) can be
// tested. Nothing fails unless a test arms it. Two more seams run a test's
// own steps: one between the writing of the package and its check, where
// someone else could meddle with the files of the save, or the save be
// killed; one inside the check, once it has read the archive's directory
// and before it reads the members.
enum class writerOperation {
    addStyle, // the export font's formats cannot be made: the workbook keeps the default font
    addSheet, // xlsxWorkbook::addSheet returns false
    addCell,  // writerSheet::addCell of a non-empty text returns false
    package,  // the saved package is cut to half its size after the writer reported success
    accessList, // the replaced file's access control list cannot be given to the new one
    largePackage, // the save takes the workbook's parts for more than a package without ZIP64 holds
};

class writerFaults {
public:
    // The failingCall-th call of the operation from now on (1: the next one) fails.
    static void arm(writerOperation operation, int failingCall);
    // disarm() also removes the steps.
    static void disarm();

    static void onWritten(std::function<void()> step);
    static void onChecking(std::function<void()> step);
    // Run the step, if there is one.
    static void written();
    static void checking();

    // Counts one call of the operation; true when this call must fail.
    static bool strikes(writerOperation operation);
};
