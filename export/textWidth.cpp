/*
 * Measures characters as fractions of an em, using font files that fontconfig picks and FreeType
 * reads. Opening a face goes through matchFont to a file, then FreeType, and the finished face is
 * kept in a map shared by later calls for the same family and weight. An advance is read from that
 * face first, then from a fallback font matched for the single character, and finally from the
 * face's glyph 0. Advances and fallback faces are stored in the face, so each is looked up once.
 */
#include "export/textWidth.h"

#include <map>
#include <utility>

#include <fontconfig/fontconfig.h>
#if defined(__SANITIZE_ADDRESS__)
#define ORVALIS_LEAK_CHECKER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Tested in an #if of its own, because a preprocessor without __has_feature could not parse the
// call even behind a defined() check.
#define ORVALIS_LEAK_CHECKER 1
#endif
#endif
#ifdef ORVALIS_LEAK_CHECKER
#include <sanitizer/lsan_interface.h>
#endif
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include "model/ownWords.h"

namespace {

// fontconfig keeps some of its pointers as offsets, which the sanitizers'
// leak checker cannot follow while the program runs: what fontconfig
// allocates is not checked (it is given back at the end).
class fontconfigAllocations {
public:
#ifdef ORVALIS_LEAK_CHECKER
    fontconfigAllocations() { __lsan_disable(); }
    ~fontconfigAllocations() { __lsan_enable(); }
#else
    fontconfigAllocations() {}
#endif
    // A copy would enable the leak checker twice for one disable.
    fontconfigAllocations(const fontconfigAllocations&) = delete;
    fontconfigAllocations& operator=(const fontconfigAllocations&) = delete;
};

FcConfig* loadConfiguration()
{
    const fontconfigAllocations unchecked;
    return FcInitLoadConfigAndFonts();
}

// fontconfig's configuration and fonts, loaded once for the program and
// given back at its end.
class fontConfiguration {
public:
    fontConfiguration() : config(loadConfiguration()) {}
    ~fontConfiguration()
    {
        if (config != nullptr)
            FcConfigDestroy(config);
    }
    fontConfiguration(const fontConfiguration&) = delete;
    fontConfiguration& operator=(const fontConfiguration&) = delete;

    FcConfig* config;
};

FcConfig* configuration()
{
    // Loaded on the first call. A failed load stays null and is not tried again, so matchFont then
    // fails every time.
    static fontConfiguration loaded;
    return loaded.config;
}

// The file and face index fontconfig chooses for the family and weight,
// covering the code point when one is given.
bool matchFont(const std::string& family, bool bold, const char32_t* covering, std::string& file, int& index,
               std::string& matchedFamily)
{
    FcConfig* config = configuration();
    if (config == nullptr)
        return false;
    const fontconfigAllocations unchecked;
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr)
        return false;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcCharSet* characters = nullptr;
    if (covering != nullptr) {
        characters = FcCharSetCreate();
        FcCharSetAddChar(characters, *covering);
        FcPatternAddCharSet(pattern, FC_CHARSET, characters);
    }
    // FcFontMatch expects a pattern that has been through both substitutions, so they come first.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // The match is the nearest font, not necessarily the family asked for or one that has the
    // character; fallbackFor therefore checks the glyph itself.
    FcPattern* match = FcFontMatch(config, pattern, &result);
    bool found = false;
    if (match != nullptr) {
        FcChar8* path = nullptr;
        FcChar8* name = nullptr;
        // The strings belong to the match, so they are copied out before it is destroyed.
        if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path != nullptr) {
            file = reinterpret_cast<const char*>(path);
            if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch)
                index = 0;
            if (FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch && name != nullptr)
                matchedFamily = reinterpret_cast<const char*>(name);
            found = true;
        }
        FcPatternDestroy(match);
    }
    // The pattern holds its own reference to the set; this gives back ours.
    if (characters != nullptr)
        FcCharSetDestroy(characters);
    FcPatternDestroy(pattern);
    return found;
}

double unscaledAdvance(FT_Face face, FT_UInt glyph)
{
    // Unscaled advances come in font units: 1024 in a font of 2048 units per em gives 0.5.
    FT_Fixed advance = 0;
    if (FT_Get_Advance(face, glyph, FT_LOAD_NO_SCALE, &advance) != 0 || face->units_per_EM == 0)
        return 0;
    return static_cast<double>(advance) / face->units_per_EM;
}

} // namespace

coreResult fontFace::open(const std::string& family, bool bold, std::shared_ptr<fontFace>& face)
{
    static std::map<std::pair<std::string, bool>, std::shared_ptr<fontFace>> opened;
    const auto key = std::make_pair(family, bold);
    if (const auto found = opened.find(key); found != opened.end()) {
        face = found->second;
        return {};
    }
    // Owned from the start, so that each early return below releases through the destructor
    // whatever was opened by then.
    std::shared_ptr<fontFace> made(new fontFace);
    int index = 0;
    if (!matchFont(family, bold, nullptr, made->fileName, index, made->familyName))
        return {coreError::fontNotFound, filledText(_("fontconfig finds no font for \"%s\""), {family})};
    if (FT_Init_FreeType(&made->library) != 0) {
        made->library = nullptr;
        return {coreError::fontNotFound, _("FreeType cannot start")};
    }
    if (FT_New_Face(made->library, made->fileName.c_str(), index, &made->face) != 0) {
        made->face = nullptr;
        return {coreError::fontNotFound,
                filledText(_("FreeType cannot read %1$s for \"%2$s\""), {made->fileName, family})};
    }
    // Fonts that are not scalable have no em size, and the spacing and every advance are divided
    // by it.
    if (made->face->units_per_EM == 0)
        return {coreError::fontNotFound,
                filledText(_("FreeType cannot read %1$s for \"%2$s\""), {made->fileName, family})};
    made->requested = family;
    made->bold = bold;
    // LibreOffice sets the lines of a cell at the font's ascent and descent,
    // without the line gap.
    if (made->face->ascender - made->face->descender > 0)
        made->spacing = static_cast<double>(made->face->ascender - made->face->descender) / made->face->units_per_EM;
    // One entry for each code point below U+10000. The mark for unread is -1 because 0 is a real
    // result, as for control characters.
    made->basic.assign(0x10000, -1.0f);
    // The map takes its copy before the pointer is moved out to the caller.
    opened.emplace(key, made);
    face = std::move(made);
    return {};
}

fontFace::~fontFace()
{
    // Faces go before the library, which would otherwise free them itself. A null entry is a font
    // that could not be opened.
    for (auto& [file, fallback] : fallbacks)
        if (fallback != nullptr)
            FT_Done_Face(fallback);
    if (face != nullptr)
        FT_Done_Face(face);
    if (library != nullptr)
        FT_Done_FreeType(library);
}

// An advance not read before.
double fontFace::firstAdvance(char32_t code)
{
    // U+0041 is stored in the array, U+1F600 in the map. Both paths return the value already
    // rounded to float, so later reads agree with the first.
    if (code < basic.size())
        return basic[code] = static_cast<float>(readAdvance(code));
    const auto found = beyond.find(code);
    if (found != beyond.end())
        return found->second;
    return beyond.emplace(code, static_cast<float>(readAdvance(code))).first->second;
}

double fontFace::readAdvance(char32_t code)
{
    if (code < 0x20 || code == 0x7F || code == 0xAD)
        return 0;
    // Glyph 0 means that the font lacks the character.
    if (const FT_UInt glyph = FT_Get_Char_Index(face, code); glyph != 0)
        return unscaledAdvance(face, glyph);
    if (FT_Face other = fallbackFor(code); other != nullptr)
        return unscaledAdvance(other, FT_Get_Char_Index(other, code));
    return unscaledAdvance(face, 0);
}

// The face of the font fontconfig offers for a character this one lacks,
// or null when that font lacks it too.
FT_Face fontFace::fallbackFor(char32_t code)
{
    std::string file;
    std::string family;
    int index = 0;
    // Getting this face's own file back means fontconfig has nothing better to offer.
    if (!matchFont(requested, bold, &code, file, index, family) || file == fileName)
        return nullptr;
    auto found = fallbacks.find(file);
    if (found == fallbacks.end()) {
        FT_Face opened = nullptr;
        if (FT_New_Face(library, file.c_str(), index, &opened) != 0) {
            opened = nullptr;
        } else if (opened->units_per_EM == 0) {
            FT_Done_Face(opened);
            opened = nullptr;
        }
        // A failed opening is stored as null too, so the file is not tried again for the next
        // character.
        found = fallbacks.emplace(file, opened).first;
    }
    FT_Face other = found->second;
    return other != nullptr && FT_Get_Char_Index(other, code) != 0 ? other : nullptr;
}
