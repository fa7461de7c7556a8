#pragma once

#include <optional>
#include <string>

#include "model/fieldFlags.h"
#include "model/fileIdentity.h"

// The font of every cell of an exported workbook, centred both ways.
struct exportFont {
    std::string name;
    int size = 0;

    bool operator==(const exportFont&) const = default;
};

// What one export writes: the fields of its cells, and its font, or none
// for the writer's default format; and the file the timetable was loaded
// from, which the export refuses to replace.
struct exportOptions {
    fieldSet fields = 0;
    std::optional<exportFont> font;
    std::optional<fileIdentity> loadedFile = std::nullopt;
};
