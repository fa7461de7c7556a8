#pragma once

#include <optional>

#include <sys/types.h>

// Which file a path led to, whatever the path's text: the device and the
// inode, as fstat gives them. Two paths (through links, "..", another
// spelling) name the same file exactly when the identities are equal.
struct fileIdentity {
    dev_t device = 0;
    ino_t inode = 0;

    bool operator==(const fileIdentity&) const = default;
};

// The files a timetable was read from, which no export may replace: the
// teachers file and the data file of its school structure, when one was
// opened (whether or not its structure could then be read).
struct sourceFiles {
    std::optional<fileIdentity> teachers;
    std::optional<fileIdentity> structure;
};
