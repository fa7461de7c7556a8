/*
 * Checks that a saved workbook passes the package check and that a changed copy fails with an
 * error naming the part and the fault. The fixture writes an intact workbook of two sheets; a test
 * derives a second file from it or from a larger one of its own, through mutatePackage, a plain
 * write or changes to single bytes. That file goes to the check the save makes, to the fuller one,
 * or to both. Copies start from an intact file, so they carry one change at a time. Harmless
 * changes go the same way and must pass, which ties the failures to the damage and not to the
 * rewriting.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>
#include <unzip.h>

#include "export/packageCheck.h"
#include "export/xlsxWorkbook.h"
#include "fuzz/fullPackageCheck.h"
#include "testSupport.h"
#include "workbookReader.h"

namespace {

namespace fs = std::filesystem;

// The check the save makes, on a file opened for it.
coreResult savedCheck(const std::string& path, std::size_t sheets)
{
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // A failed open returns the path as detail, while the check returns words about the package,
    // so a test can tell which of the two went wrong.
    if (descriptor < 0)
        return {coreError::readFailed, path};
    // The check works on the descriptor and leaves it open, so it is closed here. The result is
    // stored first because the descriptor has to stay open until the check is done.
    const coreResult checked = checkWorkbookPackage(descriptor, sheets);
    ::close(descriptor);
    return checked;
}

// GoogleTest builds a new fixture and runs SetUp for every test, so good is written anew before
// each test body.
class packageCheckTest : public ::testing::Test {
protected:
    // A fatal assertion here keeps GoogleTest from running the test body, so no test works on a
    // workbook that was not saved.
    void SetUp() override
    {
        xlsxWorkbook book(good);
        // writeGrid is given no sheet name: its place right after addSheet ties the grid to that
        // sheet, and the && skips it when the sheet could not be added.
        ASSERT_TRUE(book.addSheet("One") && book.writeGrid(gridOf({"a|b"})) == coreError::none);
        ASSERT_TRUE(book.addSheet("Two") && book.writeGrid(gridOf({"c"})) == coreError::none);
        ASSERT_TRUE(book.save());
    }

    // Declared ahead of the two paths because members are initialised in order of declaration and
    // both initialisers call folder.file.
    tempFolder folder;
    const std::string good = folder.file("good.xlsx");
    // Just a path at first: SetUp does not write this file, the tests do.
    const std::string damaged = folder.file("damaged.xlsx");
};

TEST_F(packageCheckTest, completePackageWithTheExpectedSheets)
{
    EXPECT_TRUE(savedCheck(good, 2));
    EXPECT_TRUE(checkPackageFully(good, 2));
    // The count has to match exactly, so one sheet too many fails like one too few. cause() puts a
    // sentence ahead of the text that detail holds alone, hence the two forms of the expected
    // text.
    EXPECT_EQ(savedCheck(good, 1).cause(), "The saved workbook failed its check: xl/workbook.xml: 2 sheets where 1 were written");
    EXPECT_EQ(savedCheck(good, 3).detail, "xl/workbook.xml: 2 sheets where 3 were written");
    // An empty root element that closes itself counts as properly ended. This is also the control
    // for the replace cases further down: rewriting the zip does no harm by itself.
    ASSERT_TRUE(mutatePackage(good, damaged, "replace", "docProps/app.xml", "<Properties/>"));
    EXPECT_TRUE(checkPackageFully(damaged, 2)) << "a rewritten zip with every part still passes";
    // Members may be deflated or stored. The damage cases show where that ends: bzip2 is refused,
    // and so is a stored size that is not the member's own.
    ASSERT_TRUE(mutatePackage(good, damaged, "stored", "xl/worksheets/sheet1.xml", ""));
    EXPECT_TRUE(checkPackageFully(damaged, 2)) << "a member stored uncompressed passes";
}

TEST_F(packageCheckTest, filesThatAreNoPackage)
{
    writeFile(damaged, "");
    EXPECT_EQ(savedCheck(damaged, 2).detail, "not a zip archive");
    writeFile(damaged, "<?xml version=\"1.0\"?><workbook/>");
    EXPECT_EQ(savedCheck(damaged, 2).detail, "not a zip archive");
    // Cut where the end record of the archive is gone, or where it points
    // to a directory that is cut short.
    const std::string whole = readFile(good);
    // Half the file still begins with the first member's local header, so a proper start alone
    // does not make it an archive for the check.
    writeFile(damaged, whole.substr(0, whole.size() / 2));
    EXPECT_EQ(savedCheck(damaged, 2).detail, "not a zip archive");
    // Without an archive comment the end record is 22 bytes long. With 10 bytes gone its signature
    // is still there, but the directory's size, its offset and the comment length (4 + 4 + 2
    // bytes) are not, hence another message than for the half file.
    writeFile(damaged, whole.substr(0, whole.size() - 10));
    EXPECT_EQ(savedCheck(damaged, 2).detail, "the archive's directory cannot be read");
    // Opening a directory with O_RDONLY succeeds, so this failure comes from the check when it
    // reads. A failed open would have put the path in detail.
    EXPECT_EQ(savedCheck(folder.path(), 2).detail, "the package cannot be read");
}

// A copy of the good package with one change, and what is wrong with it:
// the check of the save finds it, or only the full check of the tests does
// (what a writer that is handed clean text cannot write).
struct damage {
    // Becomes the last part of the test's name, so it has to be unique and may hold only letters,
    // digits and underscores.
    const char* label;
    // Tells mutatePackage what to do to the member.
    const char* action;
    const char* member;
    // The new contents for replace and add; the other actions get an empty text.
    std::string text;
    // True where the save's check has to pass the file. The test asserts that as well, so a case
    // must change to false once the save's check learns to find its damage.
    bool fullCheckOnly;
    // Matched as a substring, since some messages hold numbers, such as the byte of a parse error,
    // that the case leaves open.
    const char* cause; // the detail of checkFailed, or a part of it
};

// Uses WithParamInterface and not TestWithParam, which derives from ::testing::Test itself:
// together with packageCheckTest that base would be there twice.
class packageDamageTest : public packageCheckTest, public ::testing::WithParamInterface<damage> {};

// A sheet part whose one cell holds the text as the writer stores it.
std::string cellHolding(const char* text)
{
    // The text goes in unescaped, so a character reference reaches the part as a reference and is
    // left for the check to resolve.
    return std::string("<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>") + text +
           "</t></is></c></row></sheetData></worksheet>";
}

TEST_P(packageDamageTest, damagedPackageFailsWithItsCause)
{
    const damage& change = GetParam();
    ASSERT_TRUE(mutatePackage(good, damaged, change.action, change.member, change.text));
    const coreResult saved = savedCheck(damaged, 2);
    const coreResult full = checkPackageFully(damaged, 2);
    EXPECT_EQ(full.error, coreError::checkFailed);
    EXPECT_NE(full.detail.find(change.cause), std::string::npos) << full.detail;
    // The full check has failed in either kind of case; what differs is whether the save's check
    // stops the file too.
    if (change.fullCheckOnly) {
        EXPECT_TRUE(saved) << saved.cause();
    } else {
        EXPECT_EQ(saved.error, coreError::checkFailed);
        // Whole strings are compared here, so the numbers that cause leaves open have to agree as
        // well.
        EXPECT_EQ(saved.detail, full.detail) << "the full check starts with the save's";
    }
}

// The cases run from missing parts, through parts that are cut short or name the wrong things and
// zip records that disagree with the data, to nesting and characters that take a full parse to
// find. In the zip format method 12 is bzip2. The bytes EF BF BE encode U+FFFE, and the two
// references stand for the code points 1 and 31 (hex 1F); XML 1.0 excludes all three.
INSTANTIATE_TEST_SUITE_P(
    damages, packageDamageTest,
    ::testing::Values(
        damage{"sheetMissing", "drop", "xl/worksheets/sheet2.xml", "", false,
               "[Content_Types].xml names /xl/worksheets/sheet2.xml, which is missing"},
        damage{"stylesMissing", "drop", "xl/styles.xml", "", false,
               "[Content_Types].xml names /xl/styles.xml, which is missing"},
        damage{"contentTypesMissing", "drop", "[Content_Types].xml", "", false, "[Content_Types].xml is missing"},
        damage{"packageRelationshipsMissing", "drop", "_rels/.rels", "", false, "_rels/.rels is missing"},
        damage{"workbookRelationshipsMissing", "drop", "xl/_rels/workbook.xml.rels", "", false,
               "xl/_rels/workbook.xml.rels is missing"},
        damage{"themeMissing", "drop", "xl/theme/theme1.xml", "", false,
               "[Content_Types].xml names /xl/theme/theme1.xml, which is missing"},
        damage{"sheetCutShort", "replace", "xl/worksheets/sheet1.xml",
               "<?xml version=\"1.0\"?><worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c>", false,
               "xl/worksheets/sheet1.xml: does not end in the end tag of its worksheet element"},
        damage{"propertiesNotXml", "replace", "docProps/app.xml", "not xml", false,
               "docProps/app.xml: does not end in the end tag of its root element"},
        damage{"workbookNotWellFormed", "replace", "xl/workbook.xml", "<workbook><sheets></workbook>", false,
               "xl/workbook.xml: not well-formed XML: Start-end tags mismatch at byte"},
        damage{"workbookWithoutSheets", "replace", "xl/workbook.xml", "<workbook><sheets/></workbook>", false,
               "xl/workbook.xml: 0 sheets where 2 were written"},
        damage{"partWithoutContentType", "add", "xl/extra.bin", "data", false, "xl/extra.bin: no content type"},
        damage{"relationshipToNothing", "replace", "_rels/.rels",
               "<Relationships><Relationship Id=\"r1\" Type=\"x/officeDocument\" Target=\"xl/workbook.xml\"/>"
               "<Relationship Id=\"r2\" Type=\"x/other\" Target=\"docProps/none.xml\"/></Relationships>",
               false, "_rels/.rels: the target docProps/none.xml is missing"},
        damage{"checksumWrong", "badcrc", "xl/workbook.xml", "", false, "xl/workbook.xml: CRC-32 mismatch"},
        damage{"compressedOtherThanByDeflate", "bzip2", "xl/worksheets/sheet1.xml", "", false,
               "xl/worksheets/sheet1.xml: compressed by method 12"},
        damage{"sizeOneByteTooLarge", "badsize", "xl/worksheets/sheet1.xml", "", false,
               "xl/worksheets/sheet1.xml: its local header does not match the archive's directory"},
        damage{"sizeOneByteTooLargeInAPartThatDescribesThePackage", "badsize", "[Content_Types].xml", "", false,
               "[Content_Types].xml: its local header does not match the archive's directory"},
        damage{"inflatedSizeRecordedOneByteLarger", "grown", "xl/worksheets/sheet1.xml", "", false,
               " bytes where the archive records "},
        damage{"inflatedSizeRecordedOneByteSmaller", "shrunk", "xl/worksheets/sheet1.xml", "", false,
               "xl/worksheets/sheet1.xml: more than the "},
        damage{"storedSizeOneByteTooSmall", "storedshort", "xl/worksheets/sheet1.xml", "", false,
               "xl/worksheets/sheet1.xml: stored in a size other than its own"},
        damage{"storedBytesRunPastTheEndOfTheFile", "pastend", "docProps/app.xml", "", false,
               "docProps/app.xml: its data cannot be read"},
        // A sheet that ends as it should but does not parse.
        damage{"sheetNotWellFormedInside", "replace", "xl/worksheets/sheet1.xml",
               "<worksheet><sheetData><row></sheetData></worksheet>", true,
               "xl/worksheets/sheet1.xml: not well-formed XML: Start-end tags mismatch at byte"},
        // Characters that XML 1.0 forbids, which a non-validating parser takes.
        damage{"controlCharacterInAnAttribute", "replace", "xl/styles.xml",
               "<styleSheet><fonts><font><name val=\"Ari\x01al\"/></font></fonts></styleSheet>", true,
               "xl/styles.xml: holds a character XML does not allow"},
        damage{"controlCharacterReference", "replace", "xl/worksheets/sheet2.xml", cellHolding("a&#1;b"), true,
               "xl/worksheets/sheet2.xml: holds a character XML does not allow"},
        damage{"hexControlCharacterReference", "replace", "xl/worksheets/sheet2.xml", cellHolding("a&#x1F;b"), true,
               "xl/worksheets/sheet2.xml: holds a character XML does not allow"},
        damage{"nonCharacter", "replace", "xl/worksheets/sheet2.xml", cellHolding("a\xEF\xBF\xBE"), true,
               "xl/worksheets/sheet2.xml: holds a character XML does not allow"}),
    [](const auto& info) { return std::string(info.param.label); });

// Each sheet needs an id and a relationship of its own: a writer whose
// sheet numbers wrap gives later sheets those of earlier ones.
TEST_F(packageCheckTest, sheetsThatShareAnIdOrARelationship)
{
    // The second sheet is fixed at id 2 and rId2, so the arguments for the first decide alone what
    // is shared: 2 with rId1 shares the id, 1 with rId2 the relationship.
    const auto workbook = [](const char* firstId, const char* firstLink) {
        return std::string("<workbook xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                           "<sheets><sheet name=\"One\" sheetId=\"") +
               firstId + "\" r:id=\"" + firstLink +
               "\"/><sheet name=\"Two\" sheetId=\"2\" r:id=\"rId2\"/></sheets></workbook>";
    };
    ASSERT_TRUE(mutatePackage(good, damaged, "replace", "xl/workbook.xml", workbook("1", "rId1")));
    EXPECT_TRUE(savedCheck(damaged, 2)) << "the same workbook part as written, but by hand";
    ASSERT_TRUE(mutatePackage(good, damaged, "replace", "xl/workbook.xml", workbook("2", "rId1")));
    EXPECT_EQ(savedCheck(damaged, 2).detail, "xl/workbook.xml: two sheets share an id or a relationship") << "an id";
    ASSERT_TRUE(mutatePackage(good, damaged, "replace", "xl/workbook.xml", workbook("1", "rId2")));
    EXPECT_EQ(savedCheck(damaged, 2).detail, "xl/workbook.xml: two sheets share an id or a relationship")
        << "a relationship";
    // Neither 1 nor rId9 is used by the other sheet, so nothing is shared and the failure comes
    // from looking up rId9 among the workbook's relationships.
    ASSERT_TRUE(mutatePackage(good, damaged, "replace", "xl/workbook.xml", workbook("1", "rId9")));
    EXPECT_EQ(savedCheck(damaged, 2).detail, "xl/workbook.xml: the relationship rId9 of a sheet is missing");
}

// The members in archive order: each one's name, where its data lies in
// the archive, how long it is there and inflated.
struct memberData {
    std::string name;
    // Counted from the start of the file to the first byte of the data itself, past the local
    // header.
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
    // Taken from the archive's directory, not measured by inflating.
    std::uint64_t inflatedSize = 0;
};

// Returns an empty list when the archive does not open and a shorter one when a member cannot be
// read, with no error of its own. Callers therefore assert a minimum number of members first; a
// loop over nothing would pass.
std::vector<memberData> membersOf(const std::string& path)
{
    std::vector<memberData> members;
    unzFile archive = unzOpen64(path.c_str());
    if (archive == nullptr)
        return members;
    for (int status = unzGoToFirstFile(archive); status == UNZ_OK; status = unzGoToNextFile(archive)) {
        char name[512];
        unz_file_info64 info;
        // The member has to be open for the position asked for next: minizip answers 0 when no
        // member is.
        if (unzGetCurrentFileInfo64(archive, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK ||
            unzOpenCurrentFile(archive) != UNZ_OK)
            break;
        // Asked before a byte of the member is read, the stream position is where its data starts.
        members.push_back({name, unzGetCurrentFileZStreamPos64(archive), info.compressed_size, info.uncompressed_size});
        unzCloseCurrentFile(archive);
    }
    unzClose(archive);
    return members;
}

// A bad checksum is found wherever the member sits, in a small member or
// one read in many pieces.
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
    // The 13 are the twelve small sheets and Large. The intact file has to pass before a failure
    // of its copies means anything.
    ASSERT_TRUE(savedCheck(many, 13));
    const std::vector<memberData> members = membersOf(many);
    // 13 sheets and at least six parts that describe the package. This also catches a list that
    // membersOf cut short.
    ASSERT_GE(members.size(), 19u);
    std::uint64_t largest = 0;
    for (const memberData& member : members)
        largest = std::max(largest, member.inflatedSize);
    // Keeps the case meaningful: if sheets were ever written more compactly, the test would fail
    // here instead of quietly losing its large member.
    ASSERT_GT(largest, 256u * 1024);
    for (const memberData& member : members) {
        // Each copy is made from the intact file again, so one member is bad at a time and the
        // message has to name that one.
        ASSERT_TRUE(mutatePackage(many, damaged, "badcrc", member.name, "")) << member.name;
        EXPECT_EQ(savedCheck(damaged, 13).detail, member.name + ": CRC-32 mismatch");
    }
}

// Every byte of every member's deflated data counts: with any one of them
// changed, the member no longer inflates, inflates to another size, or
// fails its CRC-32.
TEST_F(packageCheckTest, aChangedByteOfAnyMembersDataIsFound)
{
    const std::vector<memberData> members = membersOf(good);
    // Two sheets and the seven other parts that the damage cases drop or replace: 2 + 7 = 9.
    ASSERT_GE(members.size(), 9u);
    fs::copy_file(good, damaged, fs::copy_options::overwrite_existing);
    // One descriptor serves the writes and the check, which spares a copy and an open for each
    // byte. It relies on the check leaving the descriptor open and usable for the next round.
    const int descriptor = ::open(damaged.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(descriptor, 0);
    std::size_t changed = 0;
    for (const memberData& member : members) {
        for (std::uint64_t at = member.offset; at < member.offset + member.size; ++at) {
            char original = 0;
            // pread and pwrite take the offset as an argument and do not move the file position
            // that the test shares with the check.
            ASSERT_EQ(::pread(descriptor, &original, 1, static_cast<off_t>(at)), 1);
            // Inverting all eight bits changes any value: 0x00 becomes 0xFF, 0x50 becomes 0xAF.
            const char flipped = static_cast<char>(~original);
            ASSERT_EQ(::pwrite(descriptor, &flipped, 1, static_cast<off_t>(at)), 1);
            const coreResult checked = checkWorkbookPackage(descriptor, 2);
            EXPECT_EQ(checked.error, coreError::checkFailed)
                << member.name << ", byte " << at - member.offset << " of " << member.size;
            // With position 0, rfind can match only at the start, so this asks whether detail
            // begins with the member's name.
            EXPECT_EQ(checked.detail.rfind(member.name + ": ", 0), 0u) << checked.detail;
            // Put back before the next byte is changed; otherwise the damage would add up and a
            // later failure could stem from an earlier byte.
            ASSERT_EQ(::pwrite(descriptor, &original, 1, static_cast<off_t>(at)), 1);
            ++changed;
        }
    }
    ::close(descriptor);
    // Fails if wrong offsets or sizes made the loops cover next to nothing.
    EXPECT_GT(changed, 1000u);
    EXPECT_TRUE(savedCheck(damaged, 2)) << "every byte is back as it was";
}

// A part of several hundred kilobytes is read a piece at a time: the check
// of the save finds a part that does not end in its root's end tag,
// wherever the last piece ends, and the full check a fault anywhere in it.
TEST_F(packageCheckTest, aLargePartMustEndInItsRootsEndTag)
{
    const std::string large = folder.file("large.xlsx");
    {
        xlsxWorkbook book(large);
        const std::vector<std::string> rows(30000, "a|b|c|d");
        ASSERT_TRUE(book.addSheet("Large") && book.writeGrid(gridOf(rows)) == coreError::none);
        ASSERT_TRUE(book.save());
    }
    ASSERT_TRUE(checkPackageFully(large, 1));
    const char* const sheet = "xl/worksheets/sheet1.xml";
    // Two entries of edits point into this string through c_str, so it has to live as long as they
    // do.
    const std::string cutShort = std::string(sheet) + ": does not end in the end tag of its worksheet element";
    struct edit {
        const char* label;
        const char* action;
        // For middle, the text to find and its replacement with a bar between them; for half,
        // empty.
        const char* text;
        const char* savedCause; // empty: the save's check passes
        bool fullPasses;
    };
    // Tags inside a comment are not taken for real ones. A wrong end tag within the part is left
    // to the full check as long as the root is closed at the end. A misspelt end tag of the root,
    // or half a part, fails both checks, while white space after the root is allowed.
    const edit edits[] = {
        {"comment holding tags", "middle", "<row |<!-- </row><row> <c --><row ", "", true},
        {"end tag of another element", "middle", "</row>|</rox>", "", false},
        {"end tag of the root", "middle", "</worksheet>|</worksheeet>", cutShort.c_str(), false},
        {"end tag of the root and a blank line", "middle", "</worksheet>|</worksheet>\n\n", "", true},
        {"cut in half", "half", "", cutShort.c_str(), false},
    };
    for (const edit& change : edits) {
        ASSERT_TRUE(mutatePackage(large, damaged, change.action, sheet, change.text)) << change.label;
        // A passing result has an empty detail, so one comparison covers both success and the
        // exact message.
        EXPECT_EQ(savedCheck(damaged, 1).detail, change.savedCause) << change.label;
        EXPECT_EQ(checkPackageFully(damaged, 1).ok(), change.fullPasses) << change.label;
    }
}

} // namespace
