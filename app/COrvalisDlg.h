#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QIcon>

#include "controls/CResizableDialog.h"
#include "export/exportCommandRules.h"
#include "model/fieldFlags.h"
#include "model/fileIdentity.h"
#include "views/fetStatistics.h"

enum class messageIcon;
class CCheckComboBox;
class CEditBrowseCtrl;
class CFocusMark;
class CHtmlCtrl;
class CUserDialogs;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QPageLayout;
class QPageRanges;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QTreeWidget;
class timeTable;
struct dialogItem;
struct loadedTimeTable;

// The main window: pick a FET teachers XML file, look at the week of a
// teacher, students set or room, and export all of one kind to a workbook.
class COrvalisDlg : public CResizableDialog {
    Q_OBJECT
public:
    // dialogs answers the message boxes and file dialogs.
    explicit COrvalisDlg(CUserDialogs& dialogs, QWidget* parent = nullptr);
    ~COrvalisDlg() override;

    // Puts a path into the file field and commits it, which loads it; the
    // path the field already holds is loaded again. A path that does not
    // read is reported in a message box.
    void setXmlFilePath(const QString& path);

    const timeTable* currentTimeTable() const { return m_timeTable.get(); }
    const std::string& loadedPath() const { return loadedFilePath; }
    // Whether the page is still being printed or saved as PDF.
    bool isPrinting() const { return m_printing; }
    int viewChoice() const { return m_view; }
    int selectionIndex() const { return m_selection; }
    // The font the exports use: the last one chosen since the load.
    const std::optional<exportFont>& exportFontInUse() const { return m_exportFont; }
    CHtmlCtrl* htmlView() const { return m_htmlView; }
    QLineEdit* nameFilter() const { return m_nameFilter; }
    // FET's figures under the page, with their heading; hidden without them.
    QTreeWidget* fetFigures() const { return m_fetFigures; }
    QLabel* fetFiguresHeading() const { return m_fetHeading; }
    // The school's name over the page, when the data file belongs.
    QLabel* schoolHeading() const { return m_schoolHeading; }
    // The warning icon at the start of the status line under the page.
    QLabel* structureIcon() const { return m_structureIcon; }
    CFocusMark* focusMark() const { return m_focusMark; }
    // The name whose page is shown, as the timetable has it; empty when none.
    const std::string& shownName() const { return m_shownName; }
    // Whether all weeks of a kind are being prepared or laid out.
    bool isPrintingAllWeeks() const { return m_allWeeks != nullptr; }

    // Handlers.
    // Typed into the file field: a path that does not read is reported in
    // the field only.
    void OnChangeXmlFile();
    // Committed: Enter in the file field, the browse dialog, a drop, the
    // command line. A path that does not read is also reported in a box.
    void OnCommitXmlFile();
    void OnBrowseXmlFile();
    void OnViewChoice();
    void OnSelChangeSelection();
    void OnClickedSetFont();
    void OnSelChangeFont();
    // The layout list: the field lists offer the layout's fields, the page
    // shows it.
    void OnSelChangeLayout();
    void OnClickedExportTeachers();
    void OnClickedExportStudents();
    void OnClickedExportRooms();
    void OnPrintPage();
    void OnSavePageAsPdf();
    void OnChangeNameFilter();
    // Enter in the filter: the first name found is chosen and shown.
    void OnTakeFirstMatch();
    void OnSaveAllWeeksAsPdf();
    void OnPrintAllWeeks();

    // Operations the handlers share.
    void updateData(bool saveAndValidate);
    void updateControlStates();
    void fillSelectionCombo();
    void fillFieldCombo(CCheckComboBox* combo, fieldSet offeredMask, fieldSet checkedMask);
    void fillFontSizeCombo();
    void applyExportFont();
    void showSchedulePage();

protected:
    void onInitDialog() override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadXmlFile(bool committed);
    void createControls();
    QWidget* createControl(const dialogItem& item);
    void bindControls();
    void connectHandlers();
    void exportCommand(exportKind kind);
    // The cause, when given, stands under the message.
    void message(messageIcon icon, const char* text, const std::string& cause = {});
    enum class structureState { wholeSchool, structureOnly, notRead, none };
    struct structureStatus {
        structureState state;
        QString text; // the status line under the page
    };
    structureStatus structureStatusOf(const loadedTimeTable& loaded) const;
    QString loadedTitle(const structureStatus& status) const;
    void createPageActions();
    // Lays the page out as a PDF in the background; done gets it.
    void printPage(const QPageLayout& layout, const QPageRanges& ranges, std::function<void(const QByteArray&)> done);
    // Saves a printed page and says where it went, or why it did not.
    void savePdf(const QString& path, const QByteArray& pdf);
    // The school's name over the page and FET's figures under it.
    void createPageArea();
    void keepPageInView();
    void showFetFigures();
    void showStructureStatus(const QString& text, bool warning);
    // A PDF's proposed path beside the loaded file: "<base>_<what>.pdf".
    QString proposedPdfPath(const QString& what) const;
    // Every week of the kind shown, one after the other into one document,
    // a few at a time so that the window goes on, then laid out as a PDF
    // for done; with progress and Cancel.
    void printAllWeeks(const QPageLayout& layout, std::function<void(const QByteArray&)> done);
    void addWeeksSlice();
    void waitForAllWeeks();
    void endAllWeeks();
    // The names of the kind shown, with the filter's key of each.
    struct listedName {
        QString shown;
        QByteArray bytes;
        QString key;
    };
    void fillNameList();

    CUserDialogs& m_dialogs;

    std::unique_ptr<timeTable> m_timeTable;
    std::optional<exportFont> m_exportFont;
    std::string loadedFilePath;
    // The files loadedFilePath and its school structure led to, which no
    // export may replace.
    sourceFiles m_loadedFiles;
    int m_view = 0;
    int m_selection = 0;
    bool m_setFont = false;
    fieldSet m_teacherFieldMask = 0;
    fieldSet m_studentsFieldMask = 0;
    fieldSet m_roomFieldMask = 0;
    sheetLayout m_layout = sheetLayout::tables;
    QIcon m_icon;

    CEditBrowseCtrl* m_fileEdit = nullptr;
    QComboBox* m_selectionCombo = nullptr;
    QComboBox* m_fontSizeCombo = nullptr;
    QFontComboBox* m_fontCombo = nullptr;
    CCheckComboBox* m_teacherFieldsCombo = nullptr;
    CCheckComboBox* m_studentsFieldsCombo = nullptr;
    CCheckComboBox* m_roomFieldsCombo = nullptr;
    QComboBox* m_layoutCombo = nullptr;
    CHtmlCtrl* m_htmlView = nullptr;
    QCheckBox* m_setFontCheck = nullptr;
    QLabel* m_structureStatus = nullptr;
    QButtonGroup* m_viewGroup = nullptr;
    QLineEdit* m_nameFilter = nullptr;
    QWidget* m_pageArea = nullptr;
    int m_pageAreaInitialRight = 0;
    QLabel* m_schoolHeading = nullptr;
    QLabel* m_fetHeading = nullptr;
    QTreeWidget* m_fetFigures = nullptr;
    QLabel* m_structureIcon = nullptr;
    CFocusMark* m_focusMark = nullptr;
    std::vector<listedName> m_names;
    std::string m_shownName;
    // FET's statistics of the loaded timetable, counted the first time
    // they are shown.
    std::optional<fetStatisticsTable> m_fetTeachers;
    std::optional<std::optional<fetStatisticsTable>> m_fetStudents;
    struct allWeeksJob;
    std::unique_ptr<allWeeksJob> m_allWeeks;
    // The page is being laid out as a PDF, in the background.
    bool m_printing = false;
};
