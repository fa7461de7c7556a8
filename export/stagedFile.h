#pragma once

#include <string>

// A new, empty file beside a destination, which takes the destination's
// place only when committed. Until then the destination is untouched, and
// the staged file is removed when the object goes.
class stagedFile {
public:
    // Creates the staged file in the destination's folder. ok() is false
    // when the folder cannot take a new file or the destination is a
    // folder; error() then gives the errno (EISDIR for a folder).
    explicit stagedFile(const std::string& destination);
    ~stagedFile();
    stagedFile(const stagedFile&) = delete;
    stagedFile& operator=(const stagedFile&) = delete;

    bool ok() const { return !stagedPath.empty(); }
    int error() const { return creationError; }
    const std::string& path() const { return stagedPath; }
    const std::string& folder() const { return folderPath; }

    // Flushes the staged file to disk, gives it the permissions of the file
    // it replaces (or of a new file), and renames it over the destination.
    // On failure errno tells why; the staged file is removed when the
    // object goes, and the destination stays.
    bool commit();

private:
    std::string destinationPath;
    std::string folderPath;
    std::string stagedPath;
    int creationError = 0;
    bool committed = false;
};
