#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QIcon>

#include "controls/CResizableDialog.h"
#include "export/exportCommandRules.h"
#include "model/fieldFlags.h"
#include "model/fileIdentity.h"

enum class messageIcon;
class CCheckComboBox;
class CEditBrowseCtrl;
class CHtmlCtrl;
class CUserDialogs;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QPageLayout;
class QPageRanges;
class QFontComboBox;
class QLabel;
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
    // The page is being laid out as a PDF, in the background.
    bool m_printing = false;
};
