#pragma once

#include <string>

enum class writerAlignment { general, center };

// A cell style as the writer adds it. What is not here stays at the
// writer's default: the font colour is theme colour 1 (the theme's text
// colour), no font attributes, no fill, no border, the General number
// format, no text wrapping.
struct writerStyle {
    std::string fontName = "Calibri";
    double fontSize = 11;
    writerAlignment horizontal = writerAlignment::general;
    writerAlignment vertical = writerAlignment::general;
};
