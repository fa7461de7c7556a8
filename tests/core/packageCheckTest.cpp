#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <unzip.h>

#include "export/packageCheck.h"
#include "export/xlsxWorkbook.h"
#include "testSupport.h"
#include "workbookReader.h"

namespace {

namespace fs = std::filesystem;

class packageCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        xlsxWorkbook book(good);
        ASSERT_TRUE(book.addSheet("One") && book.writeGrid(gridOf({"a|b"})) == coreError::none);
        ASSERT_TRUE(book.addSheet("Two") && book.writeGrid(gridOf({"c"})) == coreError::none);
        ASSERT_TRUE(book.save());
    }

    tempFolder folder;
    const std::string good = folder.file("good.xlsx");
    const std::string damaged = folder.file("damaged.xlsx");
};

TEST_F(packageCheckTest, completePackageWithTheExpectedSheets)
{
    EXPECT_TRUE(isCompleteWorkbookPackage(good, 2));
    EXPECT_FALSE(isCompleteWorkbookPackage(good, 1));
    EXPECT_FALSE(isCompleteWorkbookPackage(good, 3));
    ASSERT_TRUE(mutatePackage(good, damaged, "replace", "docProps/app.xml", "<Properties/>"));
    EXPECT_TRUE(isCompleteWorkbookPackage(damaged, 2)) << "a rewritten zip with every part still passes";
    ASSERT_TRUE(mutatePackage(good, damaged, "stored", "xl/worksheets/sheet1.xml", ""));
    EXPECT_TRUE(isCompleteWorkbookPackage(damaged, 2)) << "a member stored uncompressed passes";
}

TEST_F(packageCheckTest, filesThatAreNoPackage)
{
    writeFile(damaged, "");
    EXPECT_FALSE(isCompleteWorkbookPackage(damaged, 2));
    writeFile(damaged, "<?xml version=\"1.0\"?><workbook/>");
    EXPECT_FALSE(isCompleteWorkbookPackage(damaged, 2));
    const std::string whole = readFile(good);
    for (std::size_t keep : {whole.size() / 2, whole.size() - 10}) {
        writeFile(damaged, whole.substr(0, keep));
        EXPECT_FALSE(isCompleteWorkbookPackage(damaged, 2)) << "cut to " << keep << " bytes";
    }
    EXPECT_FALSE(isCompleteWorkbookPackage(folder.file("missing.xlsx"), 2));
    EXPECT_FALSE(isCompleteWorkbookPackage(folder.path(), 2));
}

struct damage {
    const char* label;
    const char* action;
    const char* member;
    const char* text;
};

class packageDamageTest : public packageCheckTest, public ::testing::WithParamInterface<damage> {};

TEST_P(packageDamageTest, damagedPackageIsIncomplete)
{
    ASSERT_TRUE(mutatePackage(good, damaged, GetParam().action, GetParam().member, GetParam().text));
    EXPECT_FALSE(isCompleteWorkbookPackage(damaged, 2));
}

INSTANTIATE_TEST_SUITE_P(
    damages, packageDamageTest,
    ::testing::Values(
        damage{"sheetMissing", "drop", "xl/worksheets/sheet2.xml", ""},
        damage{"stylesMissing", "drop", "xl/styles.xml", ""},
        damage{"contentTypesMissing", "drop", "[Content_Types].xml", ""},
        damage{"packageRelationshipsMissing", "drop", "_rels/.rels", ""},
        damage{"workbookRelationshipsMissing", "drop", "xl/_rels/workbook.xml.rels", ""},
        damage{"sharedStringsMissing", "drop", "xl/sharedStrings.xml", ""},
        damage{"sheetCutShort", "replace", "xl/worksheets/sheet1.xml",
               "<?xml version=\"1.0\"?><worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c>"},
        damage{"sharedStringsNotXml", "replace", "xl/sharedStrings.xml", "not xml"},
        damage{"workbookWithoutSheets", "replace", "xl/workbook.xml", "<workbook><sheets/></workbook>"},
        damage{"partWithoutContentType", "add", "xl/extra.bin", "data"},
        damage{"relationshipToNothing", "replace", "_rels/.rels",
               "<Relationships><Relationship Id=\"r1\" Type=\"x/officeDocument\" Target=\"xl/workbook.xml\"/>"
               "<Relationship Id=\"r2\" Type=\"x/other\" Target=\"docProps/none.xml\"/></Relationships>"},
        damage{"checksumWrong", "badcrc", "xl/workbook.xml", ""},
        damage{"compressedOtherThanByDeflate", "bzip2", "xl/worksheets/sheet1.xml", ""},
        damage{"sizeOneByteTooLarge", "badsize", "xl/worksheets/sheet1.xml", ""},
        damage{"sizeOneByteTooLargeInAPartThatDescribesThePackage", "badsize", "[Content_Types].xml", ""},
        damage{"storedSizeOneByteTooSmall", "storedshort", "xl/worksheets/sheet1.xml", ""},
        damage{"storedBytesRunPastTheEndOfTheFile", "pastend", "docProps/app.xml", ""},
        // Characters that XML 1.0 forbids, which a non-validating parser takes.
        damage{"controlCharacterInAnAttribute", "replace", "xl/styles.xml",
               "<styleSheet><fonts><font><name val=\"Ari\x01al\"/></font></fonts></styleSheet>"},
        damage{"controlCharacterReference", "replace", "xl/sharedStrings.xml", "<sst><si><t>a&#1;b</t></si></sst>"},
        damage{"hexControlCharacterReference", "replace", "xl/sharedStrings.xml", "<sst><si><t>a&#x1F;b</t></si></sst>"},
        damage{"nonCharacter", "replace", "xl/sharedStrings.xml", "<sst><si><t>a\xEF\xBF\xBE</t></si></sst>"}),
    [](const auto& info) { return std::string(info.param.label); });

// Each sheet needs an id and a relationship of its own: a writer whose
// sheet numbers wrap gives later sheets those of earlier ones.
TEST_F(packageCheckTest, sheetsThatShareAnIdOrARelationship)
{
    const auto workbook = [](const char* firstId, const char* firstLink) {
        return std::string("<workbook xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                           "<sheets><sheet name=\"One\" sheetId=\"") +
               firstId + "\" r:id=\"" + firstLink +
               "\"/><sheet name=\"Two\" sheetId=\"2\" r:id=\"rId2\"/></sheets></workbook>";
    };
    ASSERT_TRUE(mutatePackage(good, damaged, "replace", "xl/workbook.xml", workbook("1", "rId1")));
    EXPECT_TRUE(isCompleteWorkbookPackage(damaged, 2)) << "the same workbook part as written, but by hand";
    ASSERT_TRUE(mutatePackage(good, damaged, "replace", "xl/workbook.xml", workbook("2", "rId1")));
    EXPECT_FALSE(isCompleteWorkbookPackage(damaged, 2)) << "a shared id";
    ASSERT_TRUE(mutatePackage(good, damaged, "replace", "xl/workbook.xml", workbook("1", "rId2")));
    EXPECT_FALSE(isCompleteWorkbookPackage(damaged, 2)) << "a shared relationship";
}

// The member names in archive order; largest gets the largest member's size.
std::vector<std::string> memberNames(const std::string& path, std::uint64_t& largest)
{
    std::vector<std::string> names;
    largest = 0;
    unzFile archive = unzOpen64(path.c_str());
    if (archive == nullptr)
        return names;
    for (int status = unzGoToFirstFile(archive); status == UNZ_OK; status = unzGoToNextFile(archive)) {
        char name[512];
        unz_file_info64 info;
        if (unzGetCurrentFileInfo64(archive, &info, name, sizeof name, nullptr, 0, nullptr, 0) == UNZ_OK) {
            names.emplace_back(name);
            largest = std::max<std::uint64_t>(largest, info.uncompressed_size);
        }
    }
    unzClose(archive);
    return names;
}

// A bad checksum is found wherever the member sits, in a small member or a
// large one.
TEST_F(packageCheckTest, aBadChecksumIsFoundInEveryMember)
{
    const std::string many = folder.file("many.xlsx");
    {
        xlsxWorkbook book(many);
        for (int sheet = 0; sheet < 12; ++sheet)
            ASSERT_TRUE(book.addSheet("Sheet " + std::to_string(sheet)) && book.writeGrid(gridOf({"a|b", "c|d"})) == coreError::none);
        // One sheet of well over 256 KiB of XML.
        const std::vector<std::string> rows(4000, "a|b|c|d");
        ASSERT_TRUE(book.addSheet("Large") && book.writeGrid(gridOf(rows)) == coreError::none);
        ASSERT_TRUE(book.save());
    }
    ASSERT_TRUE(isCompleteWorkbookPackage(many, 13));
    std::uint64_t largest = 0;
    const std::vector<std::string> names = memberNames(many, largest);
    ASSERT_GE(names.size(), 19u);
    ASSERT_GT(largest, 256u * 1024);
    for (const std::string& name : names) {
        ASSERT_TRUE(mutatePackage(many, damaged, "badcrc", name, "")) << name;
        EXPECT_FALSE(isCompleteWorkbookPackage(damaged, 13)) << name;
    }
}

// A part of several hundred kilobytes is parsed a piece at a time. It
// passes with markup that cuts must not split or be misled by, and fails
// with a fault wherever it stands among the pieces.
TEST_F(packageCheckTest, aLargePartIsCheckedPieceByPiece)
{
    const std::string large = folder.file("large.xlsx");
    {
        xlsxWorkbook book(large);
        const std::vector<std::string> rows(30000, "a|b|c|d");
        ASSERT_TRUE(book.addSheet("Large") && book.writeGrid(gridOf(rows)) == coreError::none);
        ASSERT_TRUE(book.save());
    }
    ASSERT_TRUE(isCompleteWorkbookPackage(large, 1));
    const char* const sheet = "xl/worksheets/sheet1.xml";
    struct edit {
        const char* label;
        const char* action;
        const char* text;
        bool passes;
    };
    const edit edits[] = {
        {"comment holding tags", "middle", "<row |<!-- </row><row> <c --><row ", true},
        {"quoted > and />", "middle", "<c r=\"|<c x=\"a>b/>\" r=\"", true},
        {"CDATA holding a tag", "middle", "<v>|<v><![CDATA[</v><x>]]>", true},
        {"processing instruction", "middle", "<row |<?note a>b?><row ", true},
        {"end tag of another element", "middle", "</row>|</rox>", false},
        {"an end tag too many", "middle", "</row>|</row></c>", false},
        {"an element left open", "middle", "</c>|", false},
        {"comment left open", "middle", "<row |<!-- <row ", false},
        {"quote left out", "middle", "\" s=\"|\" s=", false},
        {"end tag of the root", "middle", "</worksheet>|</worksheeet>", false},
        {"cut in half", "half", "", false},
    };
    for (const edit& change : edits) {
        ASSERT_TRUE(mutatePackage(large, damaged, change.action, sheet, change.text)) << change.label;
        EXPECT_EQ(isCompleteWorkbookPackage(damaged, 1), change.passes) << change.label;
    }
}

} // namespace
