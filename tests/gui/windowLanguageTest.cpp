// The window in the reader's language, on a real screen of 1366x768
// (tests/gui/onXvfb.sh): its own words and Qt's in that language, the
// controls mirrored and the page right to left where the language is
// written so, and every text whole in its control.
#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QWindow>

#include "CScriptedUserDialogs.h"
#include "app/COrvalisDlg.h"
#include "app/orvalisDialogTemplate.h"
#include "app/windowLanguage.h"
#include "controls/controlId.h"
#include "guiTestSupport.h"
#include "model/ownWords.h"

class windowLanguageTest : public QObject {
    Q_OBJECT

private slots:
    // The program itself takes its language from the environment and
    // finds its catalogues beside its own folder, before it opens a window.
    void theProgramFollowsTheEnvironment_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("description");
        QTest::newRow("de") << "de" << "Zeigt die Woche einer Lehrkraft";
        QTest::newRow("ar") << "ar" << "يعرض أسبوع معلم";
        QTest::newRow("English") << "C" << "Shows the week of a teacher";
    }

    void theProgramFollowsTheEnvironment()
    {
        QFETCH(QString, language);
        QFETCH(QString, description);
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANG", "LC_MESSAGES"})
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        environment.insert(QStringLiteral("LANGUAGE"), language);
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(ORVALIS_APP), {"--help"});
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitCode(), 0);
        const QString help = QString::fromUtf8(program.readAllStandardOutput());
        QVERIFY2(help.contains(description), qPrintable(help));
    }

    void cleanupTestCase()
    {
        setUpOwnWords(ORVALIS_BUILD_LOCALEDIR, "C");
        speakOwnLanguage(*qApp);
    }

    void theWindowSpeaksTheLanguageChosen_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("exitText");
        QTest::addColumn<QString>("qtCancel");
        QTest::addColumn<QString>("firstFigure");
        QTest::addColumn<bool>("rightToLeft");
        QTest::addColumn<QString>("wholeSchool");
        QTest::addColumn<QString>("readError");
        QTest::addColumn<QString>("noSuchFile");
        QTest::newRow("ar") << "ar" << "خروج" << "ألغِ" << "مجموع الحصص: 4" << true << " مع المدرسة كاملة"
                            << "خطأ في قراءة ملف XML!" << "لا يوجد ملف بهذا الاسم";
        QTest::newRow("ca") << "ca" << "Surt" << "Cancel·la" << "Total d’hores: 4" << false << " amb tot el centre"
                            << "Error en llegir el fitxer XML!" << "No existeix el fitxer";
        QTest::newRow("de") << "de" << "Beenden" << "Abbrechen" << "Stunden gesamt: 4" << false
                            << " mit der ganzen Schule" << "Fehler beim Lesen der XML-Datei!" << "Keine solche Datei";
        QTest::newRow("es") << "es" << "Salir" << "Cancelar" << "Total de horas: 4" << false << " con todo el centro"
                            << "¡Error al leer el archivo XML!" << "No existe el archivo";
        QTest::newRow("fr") << "fr" << "Quitter" << "Annuler" << "Total des heures : 4" << false
                            << " avec tout l’établissement" << "Erreur de lecture du fichier XML !"
                            << "Fichier introuvable";
        QTest::newRow("hu") << "hu" << "Kilépés" << "Mégse" << "Összes óra: 4" << false << " az egész iskolával"
                            << "Hiba az XML-fájl olvasásakor!" << "Nincs ilyen fájl";
        QTest::newRow("English") << "C" << "Exit" << "Cancel" << "Total hours 4" << false << " with the whole school"
                                 << "Error reading XML file!" << "No such file";
    }

    void theWindowSpeaksTheLanguageChosen()
    {
        QFETCH(QString, language);
        QFETCH(QString, exitText);
        QFETCH(QString, qtCancel);
        QFETCH(QString, firstFigure);
        QFETCH(bool, rightToLeft);
        QFETCH(QString, wholeSchool);
        QFETCH(QString, readError);
        QFETCH(QString, noSuchFile);
        setUpOwnWords(ORVALIS_BUILD_LOCALEDIR, language.toUtf8().constData());
        speakOwnLanguage(*qApp);
        QCOMPARE(QGuiApplication::isRightToLeft(), rightToLeft);
        // Qt's own buttons and dialogs in the same language.
        QDialogButtonBox box(QDialogButtonBox::Cancel);
        QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), qtCancel);

        CScriptedUserDialogs dialogs;
        COrvalisDlg dlg(dialogs);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        dlg.setXmlFilePath(fixturePath("structure/Khartoum-2010-02-13/Khartoum-2010-02-13_teachers.xml"));
        QVERIFY(dlg.currentTimeTable());
        QCOMPARE(static_cast<QPushButton*>(findControl(&dlg, IDOK))->text(), exitText);
        QVERIFY2(dlg.windowTitle().endsWith(wholeSchool), qPrintable(dlg.windowTitle()));

        // Whole on the screen, and every text whole in its control.
        const QRect available = dlg.screen()->availableGeometry();
        QTRY_VERIFY_WITH_TIMEOUT(available.contains(dlg.geometry().marginsAdded(dlg.windowHandle()->frameMargins())), 5000);
        QStringList cut;
        for (QObject* child : dlg.client()->children()) {
            auto* control = qobject_cast<QWidget*>(child);
            const bool hasText = qobject_cast<QLabel*>(control) || qobject_cast<QAbstractButton*>(control);
            if (!hasText || controlId(control) == IDC_STRUCTURE_STATUS)
                continue;
            const QString text = qobject_cast<QLabel*>(control) ? static_cast<QLabel*>(control)->text()
                                                                : static_cast<QAbstractButton*>(control)->text();
            QVERIFY2(!text.isEmpty(), qPrintable(QString::number(controlId(control))));
            // The height is the template's, the same in every language. A
            // push button's size hint is at least the style's least width;
            // its text needs only the text and the button's margins.
            const int needed = qobject_cast<QPushButton*>(control)
                ? control->fontMetrics().size(Qt::TextShowMnemonic, text).width()
                      + 2 * control->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, control)
                : control->sizeHint().width();
            if (needed > control->width())
                cut << QStringLiteral("\"%1\" needs %2 pixels, has %3").arg(text).arg(needed).arg(control->width());
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));

        // Mirrored: the file field's label on its reading side, Exit at the
        // end of the last line.
        const QWidget* field = findControl(&dlg, IDC_XML_FILE);
        const QLabel* label = nullptr;
        for (QLabel* each : dlg.client()->findChildren<QLabel*>())
            if (each->buddy() == field)
                label = each;
        QVERIFY(label);
        QCOMPARE(label->geometry().center().x() > field->geometry().center().x(), rightToLeft);
        const QWidget* exitButton = findControl(&dlg, IDOK);
        QCOMPARE(exitButton->geometry().center().x() < dlg.client()->width() / 2, rightToLeft);

        // The page in the same language and direction.
        QVERIFY(waitForPage(dlg.htmlView()));
        QCOMPARE(renderedValue(dlg.htmlView(), QStringLiteral("getComputedStyle(document.body).direction")).toString(),
                 rightToLeft ? QStringLiteral("rtl") : QStringLiteral("ltr"));
        const QStringList figures = renderedTexts(dlg.htmlView(), QStringLiteral("li"));
        QVERIFY(!figures.isEmpty());
        QCOMPARE(figures.front(), firstFigure);

        // The messages, with their causes from the core.
        dlg.setXmlFilePath(fixturePath("no/such_teachers.xml"));
        QCOMPARE(dialogs.messages, QStringList({readError}));
        QCOMPARE(dialogs.details, QStringList({noSuchFile}));
    }
};

ORVALIS_GUI_TEST_MAIN(windowLanguageTest)
#include "windowLanguageTest.moc"
