// How much room a cell text takes as it prints: each character's advance
// from the font that prints it, lines wrapped at blanks, rows as tall as
// their lines.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "export/cellLayout.h"
#include "export/textWidth.h"

namespace {

// Advances and line spacings (ascent and descent) in font units of 2048
// to the em, as the font files of Debian 12 hold them (Carlito 1.103,
// DejaVu Sans 2.37).
struct fontCase {
    const char* family;
    const char* file; // the file fontconfig must choose
    double digit;
    double blank;
    double a;
    double capitalM;
    double spacing;
};

const fontCase fonts[] = {
    {"Carlito", "Carlito-Regular.ttf", 1038, 463, 981, 1751, 2048},
    {"DejaVu Sans", "DejaVuSans.ttf", 1303, 651, 1255, 1767, 2384},
};

std::optional<cellMeasure> open(const fontCase& font, double points)
{
    std::optional<cellMeasure> measure;
    const coreResult opened = cellMeasure::open(font.family, points, measure);
    EXPECT_TRUE(opened) << opened.cause();
    return measure;
}

TEST(textWidthTest, calibriPrintsInCarlitoWithItsMetrics)
{
    std::shared_ptr<fontFace> face;
    ASSERT_TRUE(fontFace::open("Calibri", false, face));
    EXPECT_EQ(face->family(), "Carlito");
    EXPECT_NE(face->file().find("Carlito-Regular"), std::string::npos) << face->file();
    std::shared_ptr<fontFace> bold;
    ASSERT_TRUE(fontFace::open("Calibri", true, bold));
    EXPECT_NE(bold->file().find("Carlito-Bold"), std::string::npos) << bold->file();
    EXPECT_GT(bold->advance(U'a'), face->advance(U'a'));
}

TEST(textWidthTest, aTextIsAsWideAsTheAdvancesOfItsCharacters)
{
    for (const fontCase& font : fonts) {
        SCOPED_TRACE(font.family);
        std::shared_ptr<fontFace> face;
        ASSERT_TRUE(fontFace::open(font.family, false, face));
        ASSERT_NE(face->file().find(font.file), std::string::npos) << face->file();
        EXPECT_DOUBLE_EQ(face->lineSpacing(), font.spacing / 2048);
        for (double points : {11.0, 14.0}) {
            const std::optional<cellMeasure> measure = open(font, points);
            ASSERT_TRUE(measure);
            const double em = points / 2048;
            EXPECT_NEAR(measure->textPoints("10", false), 2 * font.digit * em, 1e-3);
            EXPECT_NEAR(measure->textPoints("a M", false), (font.a + font.blank + font.capitalM) * em, 1e-3);
            EXPECT_NEAR(measure->textPoints("aa\naMa\na", false), (2 * font.a + font.capitalM) * em, 1e-3)
                << "the widest line counts";
            EXPECT_DOUBLE_EQ(measure->textPoints("", false), 0);
            EXPECT_GT(measure->textPoints("aaa", true), measure->textPoints("aaa", false)) << "bold is wider";
            EXPECT_DOUBLE_EQ(measure->textPoints("a\xC2\xAD" "a", false), measure->textPoints("aa", false))
                << "a soft hyphen takes no room";
        }
    }
}

TEST(textWidthTest, rowsAreAsTallAsTheLinesAtTheirWidth)
{
    for (const fontCase& font : fonts) {
        SCOPED_TRACE(font.family);
        const std::optional<cellMeasure> measure = open(font, 11);
        ASSERT_TRUE(measure);
        const double em = 11.0 / 2048;
        const double word = 4 * font.a * em;   // "aaaa"
        const double pair = word * 2 + font.blank * em; // "aaaa aaaa"
        const struct {
            const char* text;
            double width;
            int lines;
            double widest;
        } cases[] = {
            {"aaaa aaaa", pair, 1, pair},
            {"aaaa aaaa", pair - 0.01, 2, word},
            {"aaaa aaaa aaaa", pair + 1, 2, pair},
            {"aaaa aaaa\naaaa", pair, 2, pair},
            {"aaaaaaaa", word + 0.01, 2, word}, // a word longer than the line is broken
            {"aaaa  aaaa", word, 2, word},      // the blanks at a break take no line
            {"", 10, 1, 0},
        };
        for (const auto& c : cases) {
            const cellExtent extent = measure->measure(c.text, false, c.width);
            EXPECT_EQ(extent.lines, c.lines) << c.text << " in " << c.width;
            EXPECT_NEAR(extent.points, c.widest, 1e-3) << c.text << " in " << c.width;
        }
        const double line = font.spacing * em;
        EXPECT_NEAR(measure->linePoints(), line, 1e-9);
        for (int lines : {1, 2, 7}) {
            const double height = measure->rowPoints(lines);
            EXPECT_GE(height, lines * line + 3) << "the lines and LibreOffice's margin";
            EXPECT_LE(height, lines * line + 4) << "no more than a small margin";
        }
        const int most = measure->mostLines();
        EXPECT_LE(measure->rowPoints(most), maxRowPoints);
        EXPECT_GT((most + 1) * line + 4, maxRowPoints) << "one line more would not fit a row";
    }
}

// Carlito has no Arabic letters: they take the advances of the font
// fontconfig offers for them, not the box of a missing character.
TEST(textWidthTest, aCharacterTheFontLacksTakesTheAdvanceOfItsFallback)
{
    std::shared_ptr<fontFace> face;
    ASSERT_TRUE(fontFace::open("Carlito", false, face));
    std::shared_ptr<fontFace> dejaVu;
    ASSERT_TRUE(fontFace::open("DejaVu Sans", false, dejaVu));
    const double alef = face->advance(0x0627);
    EXPECT_GT(alef, 0);
    EXPECT_NE(alef, face->advance(0x10FFFF)) << "a missing character's box";
    EXPECT_DOUBLE_EQ(face->advance(0x0627), alef) << "read once, the same after";
    EXPECT_DOUBLE_EQ(face->advance(U'\n'), 0);
}

TEST(textWidthTest, crowdedCellsShareTheirLinesBetweenTheirLessons)
{
    EXPECT_EQ(sharedLines("5A / Maths\n5B / Art\n5C"), "5A / Maths // 5B / Art // 5C");
    EXPECT_EQ(sharedLines("alone"), "alone");
    EXPECT_DOUBLE_EQ(columnWidthFor(0), 0);
    for (double points : {10.0, 55.0, 300.0}) {
        const double width = columnWidthFor(points);
        EXPECT_NEAR(width * 7, std::round(width * 7), 1e-9) << "whole pixels";
        EXPECT_GE(textRoomOf(width), points);
        EXPECT_LT(textRoomOf(width), points + 1) << "less than a pixel more";
        EXPECT_DOUBLE_EQ(pixelRoom(points), textRoomOf(width));
    }
}

// A merged cell's lines are shared among the rows it spans, each as tall
// as its share; the same text in one row makes that row as tall alone. A
// merged cell may hold the lines of all its rows before its lessons share
// lines.
TEST(textWidthTest, aMergedCellsLinesAreSharedAmongItsRows)
{
    const std::optional<cellMeasure> measure = open(fonts[0], 11);
    ASSERT_TRUE(measure);
    const auto sheet = [](const std::string& text, int rows) {
        const auto cell = [](const std::string& value, textRole role, int span = 1) {
            return heldText{value, role, 0, false, 0, span};
        };
        return heldTexts{{cell("hour\\day", textRole::header), cell("Mon", textRole::header)},
                         {cell("1", textRole::header), cell(text, textRole::table, rows)},
                         {cell("2", textRole::header), cell("", textRole::table)},
                         {cell("3", textRole::header), cell("Art", textRole::table)}};
    };
    const std::string sixLines = "Music\n5A\nAnn\nR1\nBob\n5B";
    heldTexts merged = sheet(sixLines, 2);
    EXPECT_EQ(layOutEntitySheet(*measure, merged, 2).lines, (std::vector<int>{1, 3, 3, 1}));
    heldTexts single = sheet(sixLines, 1);
    EXPECT_EQ(layOutEntitySheet(*measure, single, 2).lines, (std::vector<int>{1, 6, 1, 1}));
    heldTexts odd = sheet("Music\n5A\nAnn", 2);
    EXPECT_EQ(layOutEntitySheet(*measure, odd, 2).lines, (std::vector<int>{1, 2, 2, 1})) << "rounded up";

    const int most = measure->mostLines();
    std::string tall = "L";
    for (int line = 1; line <= most; ++line)
        tall += "\nL";
    heldTexts fits = sheet(tall, 2);
    const entitySizes sizes = layOutEntitySheet(*measure, fits, 2);
    EXPECT_EQ(fits[1][1].text, tall) << "two rows hold its lines without sharing";
    EXPECT_EQ(sizes.lines[1], (most + 2) / 2);
    EXPECT_EQ(sizes.lines[2], (most + 2) / 2);
    heldTexts crowded = sheet(tall, 1);
    layOutEntitySheet(*measure, crowded, 2);
    EXPECT_NE(crowded[1][1].text, tall) << "one row shares the lessons' lines";
}

} // namespace
