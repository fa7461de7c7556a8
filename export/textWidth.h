#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/coreResult.h"

typedef struct FT_FaceRec_* FT_Face;
typedef struct FT_LibraryRec_* FT_Library;

// A face of the font a workbook's cells print in: the file fontconfig
// chooses for the family and weight (Carlito for Calibri, say), with each
// character's advance as FreeType reads it from the font, in ems. A
// character the font lacks takes the advance of the font fontconfig
// offers for it, as applications fall back to another font for a script
// the chosen one lacks; one that no font has, the advance of the font's
// box for a missing character. Control characters and the soft hyphen
// take no room. Each code point is looked up once.
class fontFace {
public:
    // The face of that family, bold or not, opened once for the program;
    // fontNotFound naming the family when fontconfig finds no font for it
    // or FreeType cannot read the font it finds.
    static coreResult open(const std::string& family, bool bold, std::shared_ptr<fontFace>& face);

    fontFace(const fontFace&) = delete;
    fontFace& operator=(const fontFace&) = delete;
    ~fontFace();

    double advance(char32_t code)
    {
        if (code < basic.size() && basic[code] >= 0)
            return basic[code];
        return firstAdvance(code);
    }

    // The distance from one line to the next in a cell, in ems: the
    // font's ascent and descent.
    double lineSpacing() const { return spacing; }

    // The font file that prints the text, and the family it is of.
    const std::string& file() const { return fileName; }
    const std::string& family() const { return familyName; }

private:
    fontFace() = default;
    double firstAdvance(char32_t code);
    double readAdvance(char32_t code);
    FT_Face fallbackFor(char32_t code);

    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::string fileName;
    std::string familyName;
    std::string requested;
    bool bold = false;
    double spacing = 1.2;
    // The advances of the Basic Multilingual Plane by code point, negative
    // until read, and the rest by code point.
    std::vector<float> basic;
    std::unordered_map<char32_t, float> beyond;
    std::unordered_map<std::string, FT_Face> fallbacks; // by file
};
