// Orvalis's own words in the reader's language: the blanks of a translated
// text, the choice of the catalogue, and orvalis-cli's messages, pages,
// statistics and workbooks under LANGUAGE and --language. English stays
// byte for byte what it was.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "badInputFiles.h"
#include "export/packageCheck.h"
#include "export/xlsxWorkbook.h"
#include "model/ownWords.h"
#include "model/teachersXmlLoader.h"
#include "testSupport.h"
#include "workbookReader.h"

namespace {

// The values are views held in an initializer_list, whose array lives only as long as the object
// it initialises. The cases below are fine as a local array, but a fillCase should not be copied
// to outlive them.
struct fillCase {
    const char* pattern;
    std::initializer_list<std::string_view> values;
    const char* filled;
};

// Besides the plain fills, the cases fix what happens at the edges. A blank without a value
// becomes empty, as does number 12 when there is one value; surplus values are dropped; a doubled
// percent sign gives one; and an unknown form such as %d or a lone percent sign at the end stays
// as written.
TEST(filledTextTest, fillsEachBlankInTurnOrByItsNumber)
{
    const fillCase cases[] = {
        {"Total hours %s", {"5"}, "Total hours 5"},
        {"Num hole hours %1$s ( %2$s )", {"3", "1 + 2"}, "Num hole hours 3 ( 1 + 2 )"},
        {"%2$s: %1$s", {"a", "b"}, "b: a"},
        {"%s of %s", {"1", "2"}, "1 of 2"},
        {"100%% %s", {"done"}, "100% done"},
        {"%s and %s", {"one"}, "one and "},
        {"%d stays", {"x"}, "%d stays"},
        {"ends in %", {}, "ends in %"},
        {"%12$s", {"a"}, ""},
        {"no blanks", {"a"}, "no blanks"},
    };
    for (const fillCase& c : cases)
        EXPECT_EQ(filledText(c.pattern, c.values), c.filled) << c.pattern;
}

// The program's locale and LANGUAGE as they were, back after each test.
class ownWordsTest : public ::testing::Test {
protected:
    // With a null argument setlocale only reports the current locale. Its result and that of
    // getenv belong to the C library and may change with later calls, so both are copied.
    void SetUp() override
    {
        locale = std::setlocale(LC_ALL, nullptr);
        if (const char* language = std::getenv("LANGUAGE"))
            languageBefore = language;
    }
    // These settings belong to the whole process, so a language left behind would change what
    // later tests in the same run see. LANGUAGE is removed again if it was not set before, since
    // setting it to an empty string would not be the same state.
    void TearDown() override
    {
        if (languageBefore)
            setenv("LANGUAGE", languageBefore->c_str(), 1);
        else
            unsetenv("LANGUAGE");
        std::setlocale(LC_ALL, locale.c_str());
    }

    std::string locale;
    // Has no value when LANGUAGE was not set at all, which TearDown must tell apart from an empty
    // one.
    std::optional<std::string> languageBefore;
};

// A region falls back to its language (de_AT gives de), a list takes its first entry (fr:de gives
// fr), and English and C both report an empty code. The cases run one after another in the same
// process, so German after Arabic also shows that the direction is switched back.
TEST_F(ownWordsTest, theLanguageChosenGivesItsCatalogueAndDirection)
{
    const struct {
        const char* language;
        const char* code;
        bool rightToLeft;
        const char* fileSaved;
    } cases[] = {
        {"ar", "ar", true, "حُفظ الملف"},
        {"de_AT", "de", false, "Datei gespeichert"},
        {"hu", "hu", false, "Fájl mentve"},
        {"fr:de", "fr", false, "Fichier enregistré"},
        {"en", "", false, "File saved"},
        {"C", "", false, "File saved"},
    };
    for (const auto& c : cases) {
        setUpOwnWords(ORVALIS_BUILD_LOCALEDIR, c.language);
        EXPECT_EQ(ownWordsLanguage(), c.code) << c.language;
        EXPECT_EQ(ownWordsRightToLeft(), c.rightToLeft) << c.language;
        EXPECT_STREQ(_("File saved"), c.fileSaved) << c.language;
        // Numbers keep the C form in every language.
        EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C") << c.language;
    }
}

// Each language's plural forms: Arabic has six, French counts 0 as one.
TEST_F(ownWordsTest, countsTakeTheirLanguagesPluralForm)
{
    // The counts sit at the edges of the plural rules. In Arabic 3 and 10 share a form while 11
    // takes another, and for 0 French uses the singular where German uses the plural. In the C
    // rows the wording is the same for 1 and 2.
    const struct {
        const char* language;
        unsigned long days;
        const char* line;
    } cases[] = {
        {"ar", 1, "أقل فاصل بين الحصص: 1 يوم ( 5A )"},
        {"ar", 2, "أقل فاصل بين الحصص: 2 يومان ( 5A )"},
        {"ar", 3, "أقل فاصل بين الحصص: 3 أيام ( 5A )"},
        {"ar", 10, "أقل فاصل بين الحصص: 10 أيام ( 5A )"},
        {"ar", 11, "أقل فاصل بين الحصص: 11 يومًا ( 5A )"},
        {"ar", 100, "أقل فاصل بين الحصص: 100 يوم ( 5A )"},
        {"fr", 0, "Écart minimal entre les cours : 0 jour ( 5A )"},
        {"fr", 1, "Écart minimal entre les cours : 1 jour ( 5A )"},
        {"fr", 2, "Écart minimal entre les cours : 2 jours ( 5A )"},
        {"de", 0, "Kleinster Abstand zwischen Stunden: 0 Tage ( 5A )"},
        {"de", 1, "Kleinster Abstand zwischen Stunden: 1 Tag ( 5A )"},
        {"ca", 4, "Separació mínima entre classes: 4 dies ( 5A )"},
        {"es", 1, "Separación mínima entre clases: 1 día ( 5A )"},
        {"hu", 3, "Órák közti legkisebb távolság: 3 nap ( 5A )"},
        {"C", 1, "N. min Day Between Activities 1 ( 5A )"},
        {"C", 2, "N. min Day Between Activities 2 ( 5A )"},
    };
    for (const auto& c : cases) {
        setUpOwnWords(ORVALIS_BUILD_LOCALEDIR, c.language);
        // The count is used twice: ngettext_ picks the form with it, and filledText then puts it
        // in the first blank as text. Both English patterns are identical, so any difference
        // between the forms comes from a catalogue.
        EXPECT_EQ(filledText(ngettext_("N. min Day Between Activities %1$s ( %2$s )",
                                       "N. min Day Between Activities %1$s ( %2$s )", c.days),
                             {std::to_string(c.days), "5A"}),
                  c.line)
            << c.language << " " << c.days;
    }
}

// The causes built of pieces (why a data file does not belong, why a saved
// workbook failed its check) are whole sentences in each language, the
// school's names and the numbers in their blanks.
TEST_F(ownWordsTest, builtCausesComeOutWholeInThatLanguage)
{
    // The teachers file and the data file lie side by side under the same prefix, since the loader
    // below is given only the path of the first. The data file writes activity 3 as 03, both in
    // the activity and where it is referred to, so the teachers file's activity 3 has no partner
    // in it.
    tempFolder folder;
    const std::string input = folder.file("w_teachers.xml");
    writeFile(input, readFile(fixturePath("structure/whole-school/whole-school_teachers.xml")));
    std::string data = wholeSchoolDataWith("<Id>3</Id>", "<Id>03</Id>");
    const std::string start = "<Activity_Id>3</Activity_Id>";
    // If the text to replace were not there, find would give npos and replace would throw, so a
    // changed fixture fails the test instead of passing unnoticed.
    writeFile(folder.file("w_data_and_timetable.fet"),
              data.replace(data.find(start), start.size(), "<Activity_Id>03</Activity_Id>"));
    const std::string workbook = folder.file("two.xlsx");
    {
        // The block ends the workbook's life before the file is opened again for the check. Sheets
        // are written in order: writeGrid names no sheet, so each grid must follow the addSheet it
        // belongs to.
        xlsxWorkbook book(workbook);
        ASSERT_TRUE(book.addSheet("One") && book.writeGrid(gridOf({"a"})) == coreError::none);
        ASSERT_TRUE(book.addSheet("Two") && book.writeGrid(gridOf({"b"})) == coreError::none);
        ASSERT_TRUE(book.save());
    }
    // Each call opens the file anew, so each check starts at its beginning. The cause is kept as a
    // string before the descriptor is closed. Passing 1 for a workbook of two sheets is what makes
    // the check fail.
    const auto packageCause = [&](std::size_t sheets) {
        const int descriptor = ::open(workbook.c_str(), O_RDONLY | O_CLOEXEC);
        const std::string cause = checkWorkbookPackage(descriptor, sheets).cause();
        ::close(descriptor);
        return cause;
    };

    const struct {
        const char* language;
        const char* doesNotBelong;
        const char* twoSheetsForOne;
    } cases[] = {
        {"de",
         "Die Datendatei gehört nicht zu diesem Stundenplan: Aktivität 3 von Lehrer Ben am Monday, 2, steht nur in "
         "der Lehrerdatei",
         "Die gespeicherte Arbeitsmappe hat die Prüfung nicht bestanden: xl/workbook.xml: 2 Blätter, wo 1 "
         "geschrieben wurden"},
        {"ar",
         "ملف البيانات لا يخص هذا الجدول: النشاط 3 للمعلم Ben في Monday 2 موجود في ملف المعلمين فقط",
         "لم يجتز المصنف المحفوظ فحصه: xl/workbook.xml: ورقتان (2) بينما كُتبت 1"},
        {"fr",
         "Le fichier de données n’appartient pas à cet emploi du temps : l’activité 3 du professeur Ben le Monday 2 "
         "n’est que dans le fichier des professeurs",
         "Le classeur enregistré n’a pas passé sa vérification : xl/workbook.xml : 2 feuilles là où 1 ont été "
         "écrites"},
        {"C",
         "The data file does not belong to this timetable: activity 3 of teacher Ben at Monday 2 is only in the "
         "teachers file",
         "The saved workbook failed its check: xl/workbook.xml: 2 sheets where 1 were written"},
    };
    // The file is loaded again in each round, after the language is set, so that the cause is
    // produced under that language. The table must be there although the data file was turned
    // down: the refusal is reported beside it and does not fail the load.
    for (const auto& c : cases) {
        setUpOwnWords(ORVALIS_BUILD_LOCALEDIR, c.language);
        const loadedTimeTable loaded = loadTeachersFile(input);
        ASSERT_TRUE(loaded.table) << c.language;
        EXPECT_EQ(loaded.schoolDataUsed.cause(), c.doesNotBelong) << c.language;
        EXPECT_EQ(packageCause(1), c.twoSheetsForOne) << c.language;
    }
}

// The environment is put in unquoted because it is a list of options and assignments for env,
// which the shell has to split. For the same reason callers must quote the names and paths within
// the arguments themselves. The program runs as its own process, so the test's locale is not
// touched.
std::string cli(const std::string& environment, const std::string& arguments)
{
    return "env " + environment + " " + shellQuote(ORVALIS_CLI) + " " + arguments;
}

const std::string khartoum = fixturePath("structure/Khartoum-2010-02-13/Khartoum-2010-02-13_teachers.xml");

// An environment with a language but no locale of it, as on a system that
// has generated none: C.UTF-8 is there on every Debian system.
std::string speaking(const std::string& language)
{
    // The options to unset variables come first, because env stops reading options at the first
    // assignment.
    return "-u LANG -u LC_MESSAGES LC_ALL=C.UTF-8 LANGUAGE=" + language;
}

// The messages in noFields and fileSaved have no line end, as the test adds it, while noSuchFile
// holds both of its lines complete. The statistics header is the first line of the output, its
// columns parted by tabs.
struct spokenCase {
    const char* language;
    const char* page[4]; // texts the page holds
    const char* noFields;
    const char* noSuchFile;
    const char* statisticsHeader;
    const char* fileSaved;
};

class cliLanguageTest : public ::testing::TestWithParam<spokenCase> {};

// Takes one language through a page, two failures, the statistics and an export, each in a process
// of its own. Failures must exit with 1 and speak on the error stream, successes exit with 0 and
// speak on the output.
TEST_P(cliLanguageTest, messagesPagesAndStatisticsInThatLanguage)
{
    const spokenCase& c = GetParam();
    const std::string environment = speaking(c.language);
    const commandResult page = runCommand(cli(environment, "page teacher " + shellQuote("Dr. Daniel Thabo") + " " +
                                                               shellQuote(khartoum)));
    EXPECT_EQ(page.status, 0);
    for (const char* text : c.page)
        EXPECT_NE(page.out.find(text), std::string::npos) << c.language << ": " << text << "\n" << page.out;
    // An English label left on the page would mean that it was only partly translated, which the
    // search for the translated texts alone would not show.
    EXPECT_EQ(page.out.find("Total hours"), std::string::npos) << c.language;

    tempFolder folder;
    const commandResult none = runCommand(cli(environment, "export teachers " + shellQuote(khartoum) + " -o " +
                                                               shellQuote(folder.file("w.xlsx")) + " --fields ''"));
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.err, std::string(c.noFields) + "\n");
    // The folder is new and nothing is written under this name, so the file is sure to be missing.
    const commandResult missing = runCommand(cli(environment, "list rooms " + shellQuote(folder.file("no_teachers.xml"))));
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, c.noSuchFile);
    const commandResult statistics = runCommand(cli(environment, "statistics teachers " + shellQuote(khartoum)));
    EXPECT_EQ(statistics.status, 0);
    // Only the first line is compared, since the rows below it hold the school's data. Without a
    // line end find gives npos and the whole output is compared.
    EXPECT_EQ(statistics.out.substr(0, statistics.out.find('\n')), c.statisticsHeader);
    const commandResult saved =
        runCommand(cli(environment, "export rooms " + shellQuote(khartoum) + " -o " + shellQuote(folder.file("r.xlsx"))));
    EXPECT_EQ(saved.status, 0) << saved.err;
    EXPECT_EQ(saved.out, std::string(c.fileSaved) + "\n");
}

// The opening of the page is part of what is searched for: Arabic needs the dir attribute on the
// html tag, and the other two need the tag without it. The last argument names each test after its
// language, which works because these codes are plain letters; gtest does not accept a name such
// as fr:de.
INSTANTIATE_TEST_SUITE_P(
    languages, cliLanguageTest,
    ::testing::Values(
        spokenCase{"de",
                   {"<html><head>", "<th>Stunde\\Tag</th>", "Nicht verfügbar", "<li>Stunden gesamt: 4</li>"},
                   "Bitte wählen Sie, was gedruckt werden soll!",
                   "Fehler beim Lesen der XML-Datei!\nKeine solche Datei\n",
                   "Lehrer\tStunden pro Woche\tFreie Tage\tFreistunden gesamt\tMin. Freistunden pro Tag\t"
                   "Max. Freistunden pro Tag\tMin. Stunden pro Tag\tMax. Stunden pro Tag",
                   "Datei gespeichert"},
        spokenCase{"ar",
                   {"<html dir=\"rtl\"><head>", "<th>الحصة\\اليوم</th>", "غير متاح", "<li>مجموع الحصص: 4</li>"},
                   "اختر ما تريد طباعته!",
                   "خطأ في قراءة ملف XML!\nلا يوجد ملف بهذا الاسم\n",
                   "المعلم\tالحصص في الأسبوع\tأيام الفراغ\tمجموع حصص الفراغ\tأدنى حصص فراغ في اليوم\t"
                   "أقصى حصص فراغ في اليوم\tأدنى حصص في اليوم\tأقصى حصص في اليوم",
                   "حُفظ الملف"},
        spokenCase{"ca",
                   {"<html><head>", "<th>hora\\dia</th>", "No disponible", "<li>Total d’hores: 4</li>"},
                   "Trieu què cal imprimir!",
                   "Error en llegir el fitxer XML!\nNo existeix el fitxer\n",
                   "Professor\tHores per setmana\tDies lliures\tTotal d’hores buides\tMín. hores buides per dia\t"
                   "Màx. hores buides per dia\tMín. hores per dia\tMàx. hores per dia",
                   "Fitxer desat"}),
    [](const auto& info) { return std::string(info.param.language); });

// Under C, English or a language without a catalogue, every text is what
// it always was: the golden pages and lists byte for byte.
TEST(cliLanguageTest, englishStaysByteForByte)
{
    const struct {
        const char* file;
        const char* arguments;
        const char* expected;
    } outputs[] = {
        {"fet/Diff1TverouillageTPass3-excerpt_teachers.xml", "page teacher 1ث01_رياضيات", "pages/tunisia.teacher.html"},
        {"fet/High-school_teachers.xml", "page teacher اماني", "pages/high-school.teacher.html"},
        {"structure/school/school_teachers.xml", "page students 10", "pages/school.students.html"},
        {"loader/lessons.xml", "page room Hall", "pages/lessons.room.html"},
        {"examples/khartoum_teachers.xml", "list students", "khartoum_teachers.students.txt"},
    };
    // The environments reach English in different ways: by C, by en, by a language without a
    // catalogue, and by LANGUAGE=de with no locale set. In the last one the program runs in the C
    // locale, where gettext pays no heed to LANGUAGE.
    for (const std::string& environment : {speaking("C"), speaking("en"), speaking("pt_BR"),
                                          std::string("-u LC_ALL -u LANG LANGUAGE=de")}) {
        for (const auto& o : outputs) {
            const std::string arguments = o.arguments;
            // The last word is split off so that it can be quoted by itself, which the Arabic
            // names need to reach the program whole. A name containing a space could not be given
            // in this table. In the list case the last word is "students", and quoting it changes
            // nothing.
            const std::size_t name = arguments.rfind(' ');
            const commandResult r = runCommand(cli(environment, arguments.substr(0, name) + " " +
                                                                     shellQuote(arguments.substr(name + 1)) + " " +
                                                                     shellQuote(fixturePath(o.file))));
            EXPECT_EQ(r.status, 0) << environment << " " << o.expected;
            EXPECT_EQ(r.out, readFile(fixturePath(std::string("expected/") + o.expected))) << environment << " " << o.expected;
        }
        tempFolder folder;
        const commandResult none = runCommand(cli(environment, "export teachers " + shellQuote(khartoum) + " -o " +
                                                                   shellQuote(folder.file("w.xlsx")) + " --fields ''"));
        EXPECT_EQ(none.err, "Please select wath print!\n") << environment;
    }
}

TEST(cliLanguageTest, languageOptionComesBeforeTheEnvironment)
{
    // The option may stand before the command or after it, so the arguments end where " rooms "
    // and the file follow: the first row runs "--language de export rooms". The environment asks
    // for another language or for none, so the message shows which of the two was obeyed.
    const struct {
        const char* environment;
        const char* arguments;
        const char* said;
    } cases[] = {
        // No locale at all, as a bare system or a cron job has.
        {"-u LC_ALL -u LANG -u LANGUAGE", "--language de export", "Datei gespeichert\n"},
        {"LC_ALL=C.UTF-8 LANGUAGE=ar", "export --language ca", "Fitxer desat\n"},
        {"-u LC_ALL -u LANGUAGE LANG=de_DE.UTF-8", "export --language fr", "Fichier enregistré\n"},
        {"LC_ALL=C.UTF-8 LANGUAGE=hu", "--language en export", "File saved\n"},
        {"-u LANGUAGE LC_ALL=C", "export --language hu", "Fájl mentve\n"},
    };
    for (const auto& c : cases) {
        tempFolder folder;
        const commandResult r = runCommand(cli(c.environment, std::string(c.arguments) + " rooms " + shellQuote(khartoum) +
                                                                  " -o " + shellQuote(folder.file("r.xlsx"))));
        EXPECT_EQ(r.status, 0) << c.arguments << ": " << r.err;
        EXPECT_EQ(r.out, c.said) << c.environment << " " << c.arguments;
    }
    // The file's path is added to each of these. After the bare --language it stands where the
    // language belongs, which leaves no command; the other two give an empty language and the
    // option twice. All must exit with 2, the status for wrong usage, and not with the 1 of a
    // failed command.
    for (const char* wrong : {"--language", "--language '' list teachers", "--language de --language fr list teachers"}) {
        const commandResult r = runCommand(cli("LC_ALL=C.UTF-8", std::string(wrong) + " " + shellQuote(khartoum)));
        EXPECT_EQ(r.status, 2) << wrong;
        // The usage, in the language of the first --language.
        EXPECT_NE(r.err.find("orvalis-cli list {teachers|students|rooms}"), std::string::npos) << wrong;
    }
}

// A workbook exported under Arabic: its own words in Arabic and every sheet
// right to left, the school's names as they are.
TEST(cliLanguageTest, arabicWorkbookRunsRightToLeft)
{
    tempFolder folder;
    const std::string path = folder.file("teachers.xlsx");
    const commandResult r =
        runCommand(cli(speaking("ar"), "export teachers " + shellQuote(khartoum) + " -o " + shellQuote(path)));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::optional<workbookDump> book = readWorkbook(path);
    ASSERT_TRUE(book);
    // The second sheet is read by its index further down, so the test has to stop here if there is
    // none.
    ASSERT_GT(book->sheets.size(), 1u);
    // The first sheet carries a title of the program's own and is translated; the second is named
    // after a teacher and must stay as the school wrote it.
    EXPECT_EQ(book->sheets[0].title, "كل المعلمين");
    EXPECT_EQ(book->sheets[1].title, "Dr. Daniel Thabo");
    for (const sheetDump& sheet : book->sheets) {
        EXPECT_TRUE(sheet.page.rightToLeft) << sheet.title;
        // The sheet's own page and its own count of them.
        const std::string page = "صفحة &P من ";
        // In a sheet's footer &P stands for the current page number. This check must stop the test
        // when it fails, because taking the rest of a footer shorter than the prefix would throw.
        ASSERT_EQ(sheet.page.footer.substr(0, page.size()), page) << sheet.title;
        const std::string count = sheet.page.footer.substr(page.size());
        // The total has to be written as digits and not as a footer code. The test for an empty
        // text is needed because find_first_not_of gives npos for that too.
        EXPECT_TRUE(!count.empty() && count.find_first_not_of("0123456789") == std::string::npos)
            << sheet.title << ": " << sheet.page.footer;
    }
    const std::vector<std::vector<std::string>> rows = book->sheets[1].rows();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0][0], "الحصة\\اليوم");
    EXPECT_EQ(rows[0][1], "Monday");
    // The cells are joined with a bar after each, so a word searched for together with its bar is
    // found only at the end of a cell. The English words are searched for without it and must not
    // appear anywhere, not even inside a longer text.
    std::string texts;
    for (const auto& row : rows)
        for (const std::string& cell : row)
            texts += cell + "|";
    for (const char* word : {"غير متاح|", "مجموع الحصص|", "حصص الفراغ|", "أقل أيام بين الحصص|", "أكثر أيام بين الحصص|"})
        EXPECT_NE(texts.find(word), std::string::npos) << word;
    for (const char* english : {"Not available", "Total hours", "Hole hours", "hour\\day"})
        EXPECT_EQ(texts.find(english), std::string::npos) << english;
}

} // namespace
