#include "app/COrvalisDlg.h"

#include <algorithm>
#include <tuple>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPageLayout>
#include <QPageSize>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QValidator>
#include <QShortcut>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/CUserDialogs.h"
#include "app/fontSizeList.h"
#include "app/nameSearch.h"
#include "app/orvalisDialogTemplate.h"
#include "app/pagePrinting.h"
#include "app/weeksDocument.h"
#include "controls/CCheckComboBox.h"
#include "controls/CDialogUnits.h"
#include "controls/CEditBrowseCtrl.h"
#include "controls/CFocusMark.h"
#include "controls/CHtmlCtrl.h"
#include "controls/CNameComboBox.h"
#include "controls/CPushToggleCtrlGroup.h"
#include "controls/controlId.h"
#include "export/exportSheets.h"
#include "export/wholeFileSave.h"
#include "model/ownWords.h"
#include "model/teachersXmlLoader.h"
#include "model/timeTable.h"
#include "views/fetStatistics.h"
#include "views/htmlPage.h"
#include "views/textDirection.h"

namespace {

constexpr const char* printErrorText = N_("Error printing the page");

// The smallest page, in dialog units: a few days of a few hours.
constexpr int pageMinimumWidth = 150;
constexpr int pageMinimumHeight = 40;

// The raw bytes of a name, kept with its combo box item so that a name
// goes back to the timetable exactly as it came.
constexpr int nameBytesRole = Qt::UserRole;

// Takes a font name only as the workbook can use it (isUsableFontName),
// and the empty field.
class fontNameValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        return input.isEmpty() || isUsableFontName(input.toStdString()) ? Acceptable : Invalid;
    }
};

bool isComboBox(dialogItemKind kind)
{
    return kind == dialogItemKind::dropDownList || kind == dialogItemKind::checkCombo
        || kind == dialogItemKind::fontCombo;
}

QString fromLocal8Bit(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string toLocal8Bit(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

template <class Map>
void addNames(QComboBox* combo, const Map& names)
{
    for (const auto& entry : names)
        combo->addItem(QString::fromUtf8(entry.first), QByteArray::fromStdString(entry.first));
}

// A text as a CSS string, safe inside a style element.
QByteArray cssString(const std::string& text)
{
    QByteArray quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            quoted += QByteArray("\\") + c;
        else if (c == '<' || c == '>' || c == '&' || static_cast<unsigned char>(c) < 0x20)
            quoted += QByteArray("\\") + QByteArray::number(static_cast<unsigned char>(c), 16) + ' ';
        else
            quoted += c;
    }
    return quoted + "\"";
}

// What the window adds to a page: every name (each in a bdi element of the
// page) in the direction of its own text, the page in the window's font,
// the hours' column as wide as its longest line, the table from right to
// left when the days are written so, and on paper the name whose week it is
// above the table, after the institution's name when the school's data
// file gives one.
QByteArray pageStyleSheet(const QFont& font, bool rightToLeft, const std::string& printedName = {},
                          const std::string& institution = {})
{
    QByteArray css = "bdi { unicode-bidi: isolate; }";
    css += " body { font-family: " + cssString(font.family().toStdString()) + ", sans-serif; }";
    css += " tr > :first-child { width: 1%; white-space: nowrap; }";
    if (rightToLeft)
        css += " table { direction: rtl; }";
    const std::string printedLine = institution.empty() ? printedName : institution + "\u2003\u2003" + printedName;
    if (!printedName.empty())
        css += " @media print { body::before { content: " + cssString(printedLine)
            + "; display: block; font-weight: bold; margin-bottom: 0.5em; unicode-bidi: plaintext; } }";
    return css;
}

// The blank page before the first file, saying in one line how to begin.
QByteArray firstStartStyleSheet(const QFont& font)
{
    const std::string hint =
        _("To begin, open a FET teachers file (*_teachers.xml) with the folder button or Ctrl+O, or drop one here.");
    return pageStyleSheet(font, false) + " body::before { content: " + cssString(hint) + "; color: #555; }";
}

// How many weeks go into the document between two looks at the window's
// events and the Cancel button.
constexpr std::size_t weeksPerSlice = 20;

// A name as part of a file name: the characters no file name may hold, or
// that file managers trip over, become "_".
QString fileNamePart(QString name)
{
    for (QChar& c : name) {
        if (QStringLiteral("/\\:*?\"<>|").contains(c) || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    }
    return name;
}

// The word for one of a kind in a file name, and for all of a kind.
const char* singleKindWord(pageView view)
{
    return view == pageView::students ? "Students" : view == pageView::rooms ? "Room" : "Teacher";
}

const char* allKindWord(pageView view)
{
    return view == pageView::students ? "Students" : view == pageView::rooms ? "Rooms" : "Teachers";
}

// The wait cursor over the application while a piece of work runs.
struct busyCursor {
    busyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~busyCursor() { QApplication::restoreOverrideCursor(); }
    busyCursor(const busyCursor&) = delete;
    busyCursor& operator=(const busyCursor&) = delete;
};

// The font list names a family that more than one foundry makes as
// "C059 [urw]"; a workbook needs the family alone.
QString familyName(const QString& listed)
{
    const qsizetype bracket = listed.lastIndexOf(QStringLiteral(" ["));
    if (bracket > 0 && listed.endsWith(QLatin1Char(']')))
        return listed.left(bracket);
    return listed;
}

std::vector<bool> itemChecks(const CCheckComboBox* combo)
{
    std::vector<bool> checks;
    for (int i = 0; i < combo->count(); ++i)
        checks.push_back(combo->isItemChecked(i));
    return checks;
}

} // namespace

COrvalisDlg::COrvalisDlg(CUserDialogs& dialogs, QWidget* parent)
    : CResizableDialog(IDD_ORVALIS_DIALOG, parent), m_dialogs(dialogs)
{
    setWindowTitle(QString::fromLatin1(orvalisDialogCaption));
    // A window of its own, with a close box but no minimise or maximise box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setAcceptDrops(true);
    QFont dialogFont = font();
    dialogFont.setPointSize(orvalisDialogFontPointSize);
    setFont(dialogFont);
    m_icon.addFile(QStringLiteral(":/icons/orvalis.svg"));
    m_icon.addFile(QStringLiteral(":/icons/orvalis.png"));
    createControls();
    bindControls();
    connectHandlers();
    onInitDialog();
}

COrvalisDlg::~COrvalisDlg() = default;

void COrvalisDlg::createControls()
{
    // The dialog font sets the size of a dialog unit.
    const CDialogUnits units(font());
    resize(units.toPixelsX(orvalisDialogWidth), units.toPixelsY(orvalisDialogHeight));
    m_viewGroup = new QButtonGroup(this);
    std::vector<std::pair<QLabel*, int>> buddies;
    for (const dialogItem& item : orvalisDialogItems) {
        QWidget* control = createControl(item);
        if (item.kind == dialogItemKind::label && item.buddy)
            buddies.emplace_back(static_cast<QLabel*>(control), item.buddy);
        setControlId(control, item.id);
        QRect rect = units.toPixels(item.x, item.y, item.width, item.height);
        if (isComboBox(item.kind)) {
            // The template gives the open list's height; the closed control
            // is as high as its font needs, and the list shows as many items
            // as the template's height holds.
            auto* combo = static_cast<QComboBox*>(control);
            const int closed = combo->sizeHint().height();
            const int itemHeight = qMax(1, combo->fontMetrics().height() + 4);
            combo->setMaxVisibleItems(qMax(5, (rect.height() - closed) / itemHeight));
            rect.setHeight(closed);
        }
        control->setGeometry(rect);
    }
    for (const auto& [label, buddy] : buddies)
        label->setBuddy(findControl(this, buddy));
    // The field lists have no label of their own; they are named after
    // the export button they belong to.
    const std::pair<int, const char*> fieldListNames[] = {{IDC_TEACHER_FIELDS, N_("Teacher's export fields")},
                                                          {IDC_STUDENTS_FIELDS, N_("Students export fields")},
                                                          {IDC_ROOM_FIELDS, N_("Room's export fields")}};
    for (const auto& [id, name] : fieldListNames)
        findControl(this, id)->setAccessibleName(QString::fromUtf8(_(name)));
    findControl(this, IDC_STRUCTURE_STATUS)->setAccessibleName(QString::fromUtf8(_("School structure")));
}

QWidget* COrvalisDlg::createControl(const dialogItem& item)
{
    const QString text = QString::fromUtf8(*item.text != '\0' ? _(item.text) : "");
    switch (item.kind) {
    case dialogItemKind::label:
        return new QLabel(text, client());
    case dialogItemKind::editBrowse:
        return new CEditBrowseCtrl(client());
    case dialogItemKind::radioFirst:
    case dialogItemKind::radio: {
        auto* radio = new QRadioButton(text, client());
        m_viewGroup->addButton(radio, static_cast<int>(m_viewGroup->buttons().size()));
        return radio;
    }
    case dialogItemKind::dropDownList:
        // The names list shows each name in its own direction.
        if (item.id == IDC_SELECTION)
            return new CNameComboBox(client());
        return new QComboBox(client());
    case dialogItemKind::listView: {
        auto* list = new QTreeWidget(client());
        list->setRootIsDecorated(false);
        return list;
    }
    case dialogItemKind::pushButton: {
        // No button is the default, and none becomes it with the focus:
        // keyPressEvent presses the focused one on Enter.
        auto* button = new QPushButton(text, client());
        button->setAutoDefault(false);
        return button;
    }
    case dialogItemKind::checkCombo:
        return new CCheckComboBox(client());
    case dialogItemKind::checkBox:
        return new QCheckBox(text, client());
    case dialogItemKind::fontCombo:
        return new QFontComboBox(client());
    case dialogItemKind::lineEdit:
        return new QLineEdit(client());
    }
    return new QWidget(client());
}

void COrvalisDlg::bindControls()
{
    m_fileEdit = qobject_cast<CEditBrowseCtrl*>(findControl(this, IDC_XML_FILE));
    m_selectionCombo = qobject_cast<QComboBox*>(findControl(this, IDC_SELECTION));
    m_fontSizeCombo = qobject_cast<QComboBox*>(findControl(this, IDC_FONT_SIZE));
    m_fontCombo = qobject_cast<QFontComboBox*>(findControl(this, IDC_FONT));
    m_teacherFieldsCombo = qobject_cast<CCheckComboBox*>(findControl(this, IDC_TEACHER_FIELDS));
    m_studentsFieldsCombo = qobject_cast<CCheckComboBox*>(findControl(this, IDC_STUDENTS_FIELDS));
    m_roomFieldsCombo = qobject_cast<CCheckComboBox*>(findControl(this, IDC_ROOM_FIELDS));
    m_layoutCombo = qobject_cast<QComboBox*>(findControl(this, IDC_LAYOUT));
    m_setFontCheck = qobject_cast<QCheckBox*>(findControl(this, IDC_SET_FONT));
    m_structureStatus = qobject_cast<QLabel*>(findControl(this, IDC_STRUCTURE_STATUS));
    m_nameFilter = qobject_cast<QLineEdit*>(findControl(this, IDC_NAME_FILTER));
}

void COrvalisDlg::connectHandlers()
{
    // textEdited: typed by the user, not set by the window itself.
    connect(m_fileEdit, &QLineEdit::textEdited, this, &COrvalisDlg::OnChangeXmlFile);
    connect(m_fileEdit, &CEditBrowseCtrl::pathCommitted, this, &COrvalisDlg::OnCommitXmlFile);
    connect(m_fileEdit, &CEditBrowseCtrl::browseRequested, this, &COrvalisDlg::OnBrowseXmlFile);
    connect(new QShortcut(QKeySequence::Open, this), &QShortcut::activated, this, &COrvalisDlg::OnBrowseXmlFile);
    connect(m_viewGroup, &QButtonGroup::idClicked, this, &COrvalisDlg::OnViewChoice);
    // activated: a choice of the user, not the refills of fillSelectionCombo.
    connect(m_selectionCombo, &QComboBox::activated, this, &COrvalisDlg::OnSelChangeSelection);
    connect(m_setFontCheck, &QCheckBox::clicked, this, &COrvalisDlg::OnClickedSetFont);
    connect(m_fontCombo, &QComboBox::currentTextChanged, this, &COrvalisDlg::OnSelChangeFont);
    connect(m_layoutCombo, &QComboBox::activated, this, &COrvalisDlg::OnSelChangeLayout);
    // In the week layout the page shows the checked fields.
    for (CCheckComboBox* fields : {m_teacherFieldsCombo, m_studentsFieldsCombo, m_roomFieldsCombo})
        connect(fields, &CCheckComboBox::toggled, this, [this] {
            if (m_layout == sheetLayout::week)
                showSchedulePage();
        });
    const auto button = [this](int id) { return qobject_cast<QPushButton*>(findControl(this, id)); };
    connect(button(IDC_EXPORT_TEACHERS), &QPushButton::clicked, this, &COrvalisDlg::OnClickedExportTeachers);
    connect(button(IDC_EXPORT_STUDENTS), &QPushButton::clicked, this, &COrvalisDlg::OnClickedExportStudents);
    connect(button(IDC_EXPORT_ROOMS), &QPushButton::clicked, this, &COrvalisDlg::OnClickedExportRooms);
    connect(button(IDOK), &QPushButton::clicked, this, &QDialog::accept);

    // The filter: Ctrl+F reaches it from anywhere, Enter takes the first
    // name found, Esc clears it (eventFilter).
    m_nameFilter->setPlaceholderText(QString::fromUtf8(_("Find a name (Ctrl+F)")));
    m_nameFilter->setAccessibleName(QString::fromUtf8(_("Find a name")));
    m_nameFilter->setClearButtonEnabled(true);
    m_nameFilter->installEventFilter(this);
    connect(m_nameFilter, &QLineEdit::textChanged, this, &COrvalisDlg::OnChangeNameFilter);
    connect(m_nameFilter, &QLineEdit::returnPressed, this, &COrvalisDlg::OnTakeFirstMatch);
    connect(new QShortcut(QKeySequence::Find, this), &QShortcut::activated, this, [this] {
        m_nameFilter->setFocus(Qt::ShortcutFocusReason);
        m_nameFilter->selectAll();
    });
    // A kind button that the keyboard moves to is chosen, as a radio
    // button of a group is (eventFilter).
    for (QAbstractButton* radio : m_viewGroup->buttons())
        radio->installEventFilter(this);
    // Tab and Shift+Tab go to the chosen kind only; the arrow keys move to
    // the others and choose them.
    connect(m_viewGroup, &QButtonGroup::buttonToggled, this, [](QAbstractButton* radio, bool checked) {
        radio->setFocusPolicy(checked ? Qt::StrongFocus : Qt::ClickFocus);
    });
    for (QAbstractButton* radio : m_viewGroup->buttons())
        radio->setFocusPolicy(radio->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

void COrvalisDlg::onInitDialog()
{
    updateData(false);
    CResizableDialog::onInitDialog();

    setWindowIcon(m_icon);

    // Font names are listed in the dialog font, not each in its own.
    m_fontCombo->setItemDelegate(new QStyledItemDelegate(m_fontCombo));
    m_fontCombo->setFontFilters(QFontComboBox::ScalableFonts);
    m_fontCombo->setInsertPolicy(QComboBox::NoInsert);
    // A typed or pasted name is one the workbook can take.
    m_fontCombo->setValidator(new fontNameValidator(m_fontCombo));
    m_fontCombo->setCurrentFont(QFont(QStringLiteral("Calibri")));
    // Shown by its own name even where only a stand-in is installed.
    m_fontCombo->setEditText(QStringLiteral("Calibri"));

    m_fontSizeCombo->clear();
    m_fontSizeCombo->addItem(QStringLiteral("11"));
    m_fontSizeCombo->setCurrentIndex(0);
    fillFontSizeCombo();

    m_htmlView = CHtmlCtrl::createInPlaceOfItem(this, IDC_HTML_VIEW);
    if (m_htmlView) {
        // On a small screen the page gives up room down to this before the
        // window scrolls.
        const CDialogUnits units(font());
        m_htmlView->setMinimumSize(units.toPixelsX(pageMinimumWidth), units.toPixelsY(pageMinimumHeight));
        createPageActions();
        m_htmlView->setUserStyleSheet(firstStartStyleSheet(font()));
        m_htmlView->showPage(QByteArray(blankPageText));
        createPageArea();
    }
    // The warning icon stands at the start of the status line.
    m_structureIcon = new QLabel(m_structureStatus);
    m_structureIcon->setAccessibleName(QString::fromUtf8(_("Warning")));
    m_structureIcon->hide();
    m_structureStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);

    const std::uint32_t stretchWidth = ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_RIGHT;
    const std::uint32_t stretchBoth = stretchWidth | ANCHOR_BOTTOM;
    const std::uint32_t bottomLeft = ANCHOR_LEFT | ANCHOR_BOTTOM;
    const std::uint32_t bottomRight = ANCHOR_RIGHT | ANCHOR_BOTTOM;
    m_resizer.add(findControl(this, IDC_XML_FILE), stretchWidth);
    m_resizer.add(findControl(this, IDC_SELECTION), stretchWidth);
    m_resizer.add(m_nameFilter, ANCHOR_TOP | ANCHOR_RIGHT);
    m_resizer.add(m_pageArea ? m_pageArea : findControl(this, IDC_HTML_VIEW), stretchBoth);
    m_resizer.add(findControl(this, IDC_STRUCTURE_STATUS), ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_BOTTOM);
    for (int id : {IDC_SET_FONT, IDC_FONT, IDC_FONT_SIZE, IDC_EXPORT_LABEL, IDC_EXPORT_TEACHERS, IDC_EXPORT_STUDENTS,
                   IDC_EXPORT_ROOMS, IDC_TEACHER_FIELDS, IDC_STUDENTS_FIELDS, IDC_ROOM_FIELDS, IDC_LAYOUT_LABEL,
                   IDC_LAYOUT})
        m_resizer.add(findControl(this, id), bottomLeft);
    for (int id : {IDC_PRINT, IDC_SAVE_PDF, IDC_ALL_WEEKS})
        m_resizer.add(findControl(this, id), ANCHOR_TOP | ANCHOR_RIGHT);
    m_resizer.add(findControl(this, IDOK), bottomRight);

    m_focusMark = new CFocusMark(this);
    scrollArea()->viewport()->installEventFilter(this);
    updateControlStates();

    m_teacherFieldMask = offeredFields(exportKind::teachers);
    m_studentsFieldMask = offeredFields(exportKind::students);
    m_roomFieldMask = offeredFields(exportKind::rooms);
    fillFieldCombo(m_teacherFieldsCombo, m_teacherFieldMask, defaultCheckedFields(exportKind::teachers));
    fillFieldCombo(m_studentsFieldsCombo, m_studentsFieldMask, defaultCheckedFields(exportKind::students));
    fillFieldCombo(m_roomFieldsCombo, m_roomFieldMask, defaultCheckedFields(exportKind::rooms));
    for (const sheetLayoutEntry& entry : sheetLayoutTable)
        m_layoutCombo->addItem(QString::fromUtf8(_(entry.label)));
    m_layoutCombo->setCurrentIndex(0);
}

void COrvalisDlg::setXmlFilePath(const QString& path)
{
    m_fileEdit->setPath(path);
}

void COrvalisDlg::updateData(bool saveAndValidate)
{
    if (saveAndValidate) {
        m_view = m_viewGroup->checkedId();
        m_selection = m_selectionCombo->currentIndex();
        m_setFont = m_setFontCheck->isChecked();
        return;
    }
    if (QAbstractButton* radio = m_viewGroup->button(m_view))
        radio->setChecked(true);
    m_selectionCombo->setCurrentIndex(m_selection);
    m_setFontCheck->setChecked(m_setFont);
}

void COrvalisDlg::OnChangeXmlFile()
{
    loadXmlFile(false);
}

void COrvalisDlg::OnCommitXmlFile()
{
    loadXmlFile(true);
}

void COrvalisDlg::loadXmlFile(bool committed)
{
    // An empty field while typing is no error: the user has not named a
    // file yet.
    if (!committed && m_fileEdit->text().isEmpty()) {
        m_fileEdit->setErrorText({});
        return;
    }
    const std::string teachersXmlPath = toLocal8Bit(m_fileEdit->text());
    loadedTimeTable loaded;
    {
        const busyCursor busy;
        loaded = loadTeachersFile(teachersXmlPath);
    }
    if (!loaded.table) {
        // While typing the field says so; a box only for a path handed
        // over whole.
        const std::string cause = loaded.result.cause();
        m_fileEdit->setErrorText(QString::fromUtf8(_(xmlReadErrorText)) + QLatin1Char(' ') +
                                 QString::fromStdString(cause));
        if (committed)
            message(messageIcon::warning, xmlReadErrorText, cause);
        return;
    }
    m_fileEdit->setErrorText({});
    const busyCursor busy; // filling the names list and the first page
    // Weeks being printed were of the timetable before.
    if (m_allWeeks)
        endAllWeeks();
    m_timeTable.reset();
    m_fetTeachers.reset();
    m_fetStudents.reset();
    updateControlStates();
    m_timeTable = std::move(loaded.table);
    m_exportFont.reset();
    loadedFilePath = teachersXmlPath;
    m_loadedFiles = loaded.sources;
    const structureStatus status = structureStatusOf(loaded);
    setWindowTitle(loadedTitle(status));
    showStructureStatus(status.text,
                        status.state == structureState::structureOnly || status.state == structureState::notRead);
    const std::string institution = m_timeTable->school() ? m_timeTable->school()->institution : std::string();
    if (m_schoolHeading) {
        m_schoolHeading->setText(QString::fromStdString(institution));
        m_schoolHeading->setVisible(!institution.empty());
    }
    updateControlStates();
    fillSelectionCombo();
    showSchedulePage();
}

// What a load tells of the school's data file, in one place for the title
// and the status line: read whole from which file, only its structure and
// why, why it was not read, or that there was none to read.
COrvalisDlg::structureStatus COrvalisDlg::structureStatusOf(const loadedTimeTable& loaded) const
{
    const QString dataFile = QFileInfo(fromLocal8Bit(structureFileBeside(toLocal8Bit(m_fileEdit->text())))).fileName();
    if (loaded.wholeSchool)
        return {structureState::wholeSchool, QString::fromUtf8(_("Whole school read from %1")).arg(dataFile)};
    // A structure read without the rest: the data file does not belong.
    if (loaded.withStructure)
        return {structureState::structureOnly, QStringLiteral("%1 %2").arg(QString::fromUtf8(_(schoolDataUnusedText)),
                                                                             QString::fromStdString(loaded.schoolDataUsed.cause()))};
    if (!loaded.structureRead)
        return {structureState::notRead, QStringLiteral("%1 %2").arg(QString::fromUtf8(_(structureReadErrorText)),
                                                                       QString::fromStdString(loaded.structureRead.cause()))};
    if (dataFile.isEmpty())
        return {structureState::none, QString::fromUtf8(_("No school structure: the file's name does not end in "
                                                        "_teachers.xml, so no data file of FET goes with it"))};
    return {structureState::none, QString::fromUtf8(_("No school structure: no %1 beside the file")).arg(dataFile)};
}

// "Orvalis - school_teachers.xml", with " with the whole school" when its
// data file belongs to it, " with school structure" when only the data
// file's structure was used (and why), or the reason it could not be read.
QString COrvalisDlg::loadedTitle(const structureStatus& status) const
{
    QString title = QString::fromLatin1(orvalisDialogCaption) + QStringLiteral(" - ") +
                    QFileInfo(m_fileEdit->text()).fileName();
    if (status.state == structureState::wholeSchool)
        title += QString::fromUtf8(_(" with the whole school"));
    else if (status.state == structureState::structureOnly)
        title += QString::fromUtf8(_(" with school structure - ")) + status.text;
    else if (status.state == structureState::notRead)
        title += QStringLiteral(" - ") + status.text;
    return title;
}

void COrvalisDlg::OnBrowseXmlFile()
{
    const QString chosen = m_dialogs.openFileName(
        this, {m_fileEdit->text(), {QString::fromUtf8(_("XML files (*.xml)")), QString::fromUtf8(_("All files (*)"))},
               QStringLiteral("xml")});
    if (!chosen.isEmpty())
        setXmlFilePath(chosen);
}

void COrvalisDlg::OnViewChoice()
{
    if (!m_timeTable)
        return;
    updateData(true);
    fillSelectionCombo();
    showSchedulePage();
}

void COrvalisDlg::OnSelChangeSelection()
{
    if (!m_timeTable)
        return;
    updateData(true);
    showSchedulePage();
}

void COrvalisDlg::OnClickedSetFont()
{
    updateData(true);
    updateControlStates();
}

void COrvalisDlg::OnSelChangeFont()
{
    if (isVisible())
        fillFontSizeCombo();
}

void COrvalisDlg::OnSelChangeLayout()
{
    const int index = m_layoutCombo->currentIndex();
    if (index < 0 || static_cast<std::size_t>(index) >= sheetLayoutTable.size() ||
        sheetLayoutTable[static_cast<std::size_t>(index)].layout == m_layout)
        return;
    m_layout = sheetLayoutTable[static_cast<std::size_t>(index)].layout;
    // Each list offers the layout's fields, those checked before still checked.
    const std::tuple<CCheckComboBox*, fieldSet*, exportKind> lists[] = {
        {m_teacherFieldsCombo, &m_teacherFieldMask, exportKind::teachers},
        {m_studentsFieldsCombo, &m_studentsFieldMask, exportKind::students},
        {m_roomFieldsCombo, &m_roomFieldMask, exportKind::rooms}};
    for (const auto& [combo, mask, kind] : lists) {
        const fieldSet checked = checkedFields(itemChecks(combo), *mask);
        *mask = offeredFields(kind, m_layout);
        combo->clear();
        fillFieldCombo(combo, *mask, checked & *mask);
    }
    showSchedulePage();
}

void COrvalisDlg::updateControlStates()
{
    PushToggleCtrl::CPushToggleCtrlGroup group(this);
    const bool loaded = m_timeTable != nullptr;
    for (int id : {IDC_VIEW_TEACHERS, IDC_VIEW_STUDENTS, IDC_VIEW_ROOMS, IDC_SELECTION, IDC_HTML_VIEW,
                   IDC_TEACHER_FIELDS, IDC_STUDENTS_FIELDS, IDC_ROOM_FIELDS, IDC_EXPORT_TEACHERS,
                   IDC_EXPORT_STUDENTS, IDC_EXPORT_ROOMS, IDC_NAME_FILTER, IDC_PRINT, IDC_SAVE_PDF, IDC_ALL_WEEKS,
                   IDC_LAYOUT})
        group.add(id, loaded, false);
    group.add(IDC_FONT, m_setFont, false);
    group.add(IDC_FONT_SIZE, m_setFont, false);
}

void COrvalisDlg::fillSelectionCombo()
{
    m_names.clear();
    // A new list starts unfiltered.
    {
        const QSignalBlocker quiet(m_nameFilter);
        m_nameFilter->clear();
    }
    m_selectionCombo->setPlaceholderText({});
    m_selectionCombo->clear();
    m_selection = -1;
    if (!m_timeTable)
        return;
    if (m_view == 1)
        addNames(m_selectionCombo, m_timeTable->students());
    else if (m_view == 2)
        addNames(m_selectionCombo, m_timeTable->rooms());
    else
        addNames(m_selectionCombo, m_timeTable->teachers());
    m_names.reserve(m_selectionCombo->count());
    for (int i = 0; i < m_selectionCombo->count(); ++i) {
        const QString shown = m_selectionCombo->itemText(i);
        m_names.push_back({shown, m_selectionCombo->itemData(i, nameBytesRole).toByteArray(), nameSearchKey(shown)});
    }
    if (m_selectionCombo->count() > 0)
        m_selection = 0;
    m_selectionCombo->setCurrentIndex(m_selection);
}

void COrvalisDlg::fillNameList()
{
    const QString filterKey = nameSearchKey(m_nameFilter->text());
    m_selectionCombo->clear();
    int shown = -1;
    for (const listedName& name : m_names) {
        if (!nameMatchesFilter(name.key, filterKey))
            continue;
        if (name.bytes.toStdString() == m_shownName)
            shown = m_selectionCombo->count();
        m_selectionCombo->addItem(name.shown, name.bytes);
    }
    // The name shown stays chosen while the filter holds in it; otherwise
    // the list chooses none, and the page stays, until a name is taken.
    const int found = m_selectionCombo->count();
    m_selectionCombo->setPlaceholderText(
        found == 0 ? QString::fromUtf8(_("No name holds this text"))
                   : QString::fromUtf8(ngettext_("%1 name found: Enter shows it", "%1 names found: Enter shows the first",
                                                 static_cast<unsigned long>(found)))
                         .arg(found));
    m_selectionCombo->setCurrentIndex(shown);
    m_selection = shown;
}

void COrvalisDlg::OnChangeNameFilter()
{
    if (!m_timeTable)
        return;
    fillNameList();
}

void COrvalisDlg::OnTakeFirstMatch()
{
    if (!m_timeTable || m_selectionCombo->count() == 0)
        return;
    m_selectionCombo->setCurrentIndex(0);
    OnSelChangeSelection();
}

void COrvalisDlg::fillFieldCombo(CCheckComboBox* combo, fieldSet offeredMask, fieldSet checkedMask)
{
    for (const fieldFlagEntry& entry : fieldFlagTable) {
        if (!(offeredMask & entry.flag))
            continue;
        combo->addItem(QString::fromUtf8(_(entry.label)));
        combo->setItemChecked(combo->count() - 1, (checkedMask & entry.flag) != 0);
    }
}

void COrvalisDlg::fillFontSizeCombo()
{
    const QString faceName = m_fontCombo->currentText();
    if (faceName.isEmpty()) {
        m_fontSizeCombo->clear();
        return;
    }
    const QString previous = m_fontSizeCombo->currentIndex() >= 0 ? m_fontSizeCombo->currentText() : QString();
    m_fontSizeCombo->clear();
    m_fontSizeCombo->addItems(fontSizeItemsFor(faceName));
    // The size chosen before stays chosen when the new list has it;
    // otherwise no size is chosen.
    m_fontSizeCombo->setCurrentIndex(previous.isEmpty() ? -1 : m_fontSizeCombo->findText(previous, Qt::MatchExactly));
}

void COrvalisDlg::applyExportFont()
{
    if (!m_timeTable || !m_setFont)
        return;
    std::optional<std::string> faceName;
    if (!m_fontCombo->currentText().isEmpty())
        faceName = familyName(m_fontCombo->currentText()).toStdString();
    std::optional<std::string> sizeText;
    if (m_fontSizeCombo->currentIndex() >= 0)
        sizeText = m_fontSizeCombo->itemText(m_fontSizeCombo->currentIndex()).toStdString();
    if (auto font = exportFontFor(faceName, sizeText))
        m_exportFont = std::move(font);
}

void COrvalisDlg::showSchedulePage()
{
    const int index = m_selectionCombo->currentIndex();
    if (!m_timeTable)
        return;
    // A view without names says so, and shows no page of another kind.
    if (index < 0) {
        m_shownName.clear();
        showFetFigures();
        if (m_htmlView) {
            m_htmlView->setUserStyleSheet(pageStyleSheet(font(), false));
            m_htmlView->showPage(QByteArray::fromStdString(noNamesPageText(static_cast<pageView>(m_view))));
        }
        return;
    }
    const std::string name = m_selectionCombo->itemData(index, nameBytesRole).toByteArray().toStdString();
    // The week layout shows the fields checked for the view's kind, as its
    // sheet prints them.
    const CCheckComboBox* fields = m_view == 1 ? m_studentsFieldsCombo
        : m_view == 2                           ? m_roomFieldsCombo
                                                : m_teacherFieldsCombo;
    const fieldSet offered = m_view == 1 ? m_studentsFieldMask : m_view == 2 ? m_roomFieldMask : m_teacherFieldMask;
    const std::optional<std::string> page =
        schedulePageText(*m_timeTable, static_cast<pageView>(m_view), name, nameMarkup::isolated, m_layout,
                         checkedFields(itemChecks(fields), offered));
    if (!page || !m_htmlView)
        return;
    m_shownName = name;
    showFetFigures();
    const std::string institution = m_timeTable->school() ? m_timeTable->school()->institution : std::string();
    m_htmlView->setUserStyleSheet(pageStyleSheet(font(), hasRightToLeftDays(*m_timeTable), name, institution));
    m_htmlView->showPage(QByteArray::fromStdString(*page));
}

void COrvalisDlg::OnClickedExportTeachers()
{
    exportCommand(exportKind::teachers);
}

void COrvalisDlg::OnClickedExportStudents()
{
    exportCommand(exportKind::students);
}

void COrvalisDlg::OnClickedExportRooms()
{
    exportCommand(exportKind::rooms);
}

void COrvalisDlg::exportCommand(exportKind kind)
{
    if (!m_timeTable)
        return;
    CCheckComboBox* combo = kind == exportKind::teachers ? m_teacherFieldsCombo
        : kind == exportKind::students                   ? m_studentsFieldsCombo
                                                         : m_roomFieldsCombo;
    const fieldSet offered = kind == exportKind::teachers ? m_teacherFieldMask
        : kind == exportKind::students                    ? m_studentsFieldMask
                                                          : m_roomFieldMask;
    const fieldSet fields = checkedFields(itemChecks(combo), offered);
    if (fields == 0) {
        message(messageIcon::warning, noFieldsText);
        return;
    }
    // Nothing to write: say so before asking for a file name, plainly
    // where the timetable has none of the kind at all.
    if (const coreError exportable = exportableKind(*m_timeTable, kind); exportable != coreError::none) {
        const pageView view = pageViewOf(kind);
        message(messageIcon::warning, exportErrorText,
                hasNames(*m_timeTable, view) ? coreResult{exportable, {}}.cause() : noNamesText(view));
        return;
    }
    const std::optional<std::string> proposed = defaultExportFileName(loadedFilePath, kind);
    const QString path = m_dialogs.saveFileName(
        this, {proposed ? fromLocal8Bit(*proposed) : QString(),
               {QString::fromUtf8(_("Excel Files (*.xlsx)")), QString::fromUtf8(_("All Files (*)"))}, QStringLiteral("xlsx")});
    if (path.isEmpty())
        return;
    applyExportFont();
    const std::string target = toLocal8Bit(path);
    const auto progress = [this](std::size_t sheet, std::size_t sheets) {
        const QString text = QString::fromUtf8(_("Writing sheet %1 of %2")).arg(sheet).arg(sheets);
        return m_dialogs.showProgress(this, text, static_cast<int>(sheet - 1), static_cast<int>(sheets));
    };
    const coreResult saved =
        exportKindTo(*m_timeTable, kind, target, {fields, m_exportFont, progress, m_loadedFiles, m_layout});
    m_dialogs.endProgress();
    // A cancelled export wrote nothing, as the user asked: no message.
    if (saved)
        message(messageIcon::information, fileSavedText);
    else if (saved.error != coreError::cancelled)
        message(messageIcon::warning, exportErrorText, saved.cause());
}

void COrvalisDlg::createPageActions()
{
    // The page's context menu holds these two and nothing else; their keys
    // work anywhere in the window.
    auto* print = new QAction(QString::fromUtf8(_("Print\u2026")), m_htmlView);
    print->setShortcut(QKeySequence::Print);
    connect(print, &QAction::triggered, this, &COrvalisDlg::OnPrintPage);
    auto* pdf = new QAction(QString::fromUtf8(_("Save as PDF\u2026")), m_htmlView);
    pdf->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    connect(pdf, &QAction::triggered, this, &COrvalisDlg::OnSavePageAsPdf);
    m_htmlView->addAction(print);
    m_htmlView->addAction(pdf);
    m_htmlView->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The same in plain sight, as buttons at the top right.
    const auto button = [this](int id) { return qobject_cast<QPushButton*>(findControl(this, id)); };
    connect(button(IDC_PRINT), &QPushButton::clicked, print, &QAction::trigger);
    connect(button(IDC_SAVE_PDF), &QPushButton::clicked, pdf, &QAction::trigger);
    button(IDC_PRINT)->setToolTip(print->shortcut().toString(QKeySequence::NativeText));
    button(IDC_SAVE_PDF)->setToolTip(pdf->shortcut().toString(QKeySequence::NativeText));
    // Every week of the kind shown: a menu of its own, its keys anywhere in
    // the window.
    auto* allPdf = new QAction(QString::fromUtf8(_("Save all as one PDF\u2026")), this);
    allPdf->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    connect(allPdf, &QAction::triggered, this, &COrvalisDlg::OnSaveAllWeeksAsPdf);
    auto* allPrint = new QAction(QString::fromUtf8(_("Print all\u2026")), this);
    connect(allPrint, &QAction::triggered, this, &COrvalisDlg::OnPrintAllWeeks);
    addAction(allPdf);
    addAction(allPrint);
    auto* menu = new QMenu(this);
    menu->addAction(allPdf);
    menu->addAction(allPrint);
    button(IDC_ALL_WEEKS)->setMenu(menu);
    // Esc anywhere else reaches the dialog as a key nobody used, after an
    // open list has closed on it; the browser keeps the keys it gets, so
    // the page has a shortcut of its own. A shortcut of the whole window
    // would close it before an open list could take the key.
    auto* escape = new QShortcut(Qt::Key_Escape, m_htmlView);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &QDialog::reject);
}

namespace {

// Landscape, the page's width fitted to the paper's.
QPageLayout pagePrintLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                       QPageLayout::Millimeter);
}

} // namespace

void COrvalisDlg::OnPrintPage()
{
    if (!m_timeTable || !m_htmlView || isPrinting() || isPrintingAllWeeks())
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(pagePrintLayout());
    if (!m_dialogs.choosePrinter(this, printer))
        return;
    // The PDF that "Save as PDF" writes, laid out on the paper chosen: text
    // and lines as they are, not a picture of each page.
    const printTarget target = printTargetOf(printer);
    const QString title = QString::fromLatin1(orvalisDialogCaption) + QStringLiteral(" - ") + QString::fromUtf8(m_shownName);
    const QPageRanges ranges = printer.printRange() == QPrinter::PageRange ? printer.pageRanges() : QPageRanges();
    printPage(printer.pageLayout(), ranges, [this, target, title](const QByteArray& pdf) {
        if (target.toFile) {
            savePdf(target.fileName, pdf);
            return;
        }
        const QString failed = sendPdfToPrinter(target, title, pdf);
        if (!failed.isEmpty())
            message(messageIcon::warning, printErrorText, failed.toStdString());
    });
}

QString COrvalisDlg::proposedPdfPath(const QString& what) const
{
    const QFileInfo loaded(fromLocal8Bit(loadedFilePath));
    // The loaded file's name before "_teachers.", as the exports cut it.
    QString base = loaded.fileName();
    const qsizetype cut = base.indexOf(QStringLiteral("_teachers."));
    base = cut >= 0 ? base.left(cut) : loaded.completeBaseName();
    return loaded.absolutePath() + QLatin1Char('/') + base + QLatin1Char('_') + what + QStringLiteral(".pdf");
}

void COrvalisDlg::OnSavePageAsPdf()
{
    if (!m_timeTable || !m_htmlView || isPrinting() || isPrintingAllWeeks())
        return;
    // Proposed: the kind and the name shown, beside the loaded file:
    // khartoum_Room_R2.pdf.
    const QString name = QString::fromUtf8(m_shownName);
    const QString what = QString::fromLatin1(singleKindWord(static_cast<pageView>(m_view))) + QLatin1Char('_') +
                         fileNamePart(name);
    const QString path = m_dialogs.saveFileName(
        this, {name.isEmpty() ? QString() : proposedPdfPath(what),
               {QString::fromUtf8(_("PDF files (*.pdf)")), QString::fromUtf8(_("All files (*)"))}, QStringLiteral("pdf")});
    if (path.isEmpty())
        return;
    printPage(pagePrintLayout(), {}, [this, path](const QByteArray& pdf) { savePdf(path, pdf); });
}

void COrvalisDlg::printPage(const QPageLayout& layout, const QPageRanges& ranges,
                            std::function<void(const QByteArray&)> done)
{
    m_printing = true;
    const QPointer<COrvalisDlg> self(this);
    m_htmlView->page()->printToPdf(
        [self, done = std::move(done)](const QByteArray& pdf) {
            if (!self)
                return;
            self->m_printing = false;
            if (pdf.isEmpty())
                self->message(messageIcon::warning, printErrorText, _("The page could not be laid out for printing"));
            else
                done(pdf);
        },
        layout, ranges);
}

void COrvalisDlg::savePdf(const QString& path, const QByteArray& pdf)
{
    const coreResult saved = saveWholeFile(toLocal8Bit(path), std::string_view(pdf.constData(), pdf.size()), m_loadedFiles);
    if (saved)
        message(messageIcon::information, fileSavedText, QFileInfo(path).absoluteFilePath().toStdString());
    else
        message(messageIcon::warning, printErrorText, saved.cause());
}

// text is one of the program's English texts, said in the reader's language.
void COrvalisDlg::message(messageIcon icon, const char* text, const std::string& cause)
{
    m_dialogs.showMessage(this, icon, QString::fromUtf8(_(text)), QString::fromStdString(cause));
}

void COrvalisDlg::keyPressEvent(QKeyEvent* event)
{
    // Enter presses the focused push button (or the browse button) and
    // does nothing anywhere else; QDialog would press a default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        QWidget* focused = focusWidget();
        if (qobject_cast<QPushButton*>(focused) || qobject_cast<QToolButton*>(focused))
            static_cast<QAbstractButton*>(focused)->click();
        event->accept();
        return;
    }
    CResizableDialog::keyPressEvent(event);
}

void COrvalisDlg::dragEnterEvent(QDragEnterEvent* event)
{
    if (!CEditBrowseCtrl::droppedLocalFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void COrvalisDlg::dragMoveEvent(QDragMoveEvent* event)
{
    if (!CEditBrowseCtrl::droppedLocalFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void COrvalisDlg::dropEvent(QDropEvent* event)
{
    const QString path = CEditBrowseCtrl::droppedLocalFile(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    setXmlFilePath(path);
}

bool COrvalisDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && (watched == client() || watched == scrollArea()->viewport())) {
        const bool handled = CResizableDialog::eventFilter(watched, event);
        keepPageInView();
        return handled;
    }
    // Esc in the filter clears it; in an empty filter it is Esc anywhere.
    if (watched == m_nameFilter && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && !m_nameFilter->text().isEmpty()) {
        m_nameFilter->clear();
        return true;
    }
    if (event->type() == QEvent::FocusIn) {
        auto* radio = qobject_cast<QRadioButton*>(watched);
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        const bool byKeyboard = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                                reason == Qt::ShortcutFocusReason || reason == Qt::OtherFocusReason;
        if (radio && m_viewGroup->buttons().contains(radio) && byKeyboard && !radio->isChecked() &&
            radio->isEnabled())
            radio->click();
    }
    return CResizableDialog::eventFilter(watched, event);
}

void COrvalisDlg::keepPageInView()
{
    // Where the window is too narrow for its controls and scrolls across,
    // the page still ends at the window's right edge, so that the week
    // fits what can be seen (zoomed out where it must) rather than run off
    // to the right, under the controls that scroll.
    if (!m_pageArea)
        return;
    const int initialMargin = m_initialClient.width() - m_pageAreaInitialRight;
    const int right = qMin(client()->width(), scrollArea()->viewport()->width()) - initialMargin;
    const int width = qMax(m_pageArea->minimumWidth(), right - m_pageArea->x() + 1);
    if (width != m_pageArea->width())
        m_pageArea->resize(width, m_pageArea->height());
}

void COrvalisDlg::createPageArea()
{
    // The page keeps its id and its place in the template's rectangle, now
    // with the school's name over it and FET's figures under it.
    m_pageArea = new QWidget(client());
    setControlId(m_pageArea, IDC_PAGE_AREA);
    m_pageArea->setGeometry(m_htmlView->geometry());
    m_pageAreaInitialRight = m_pageArea->geometry().right();
    m_pageArea->setMinimumSize(m_htmlView->minimumSize());
    auto* layout = new QVBoxLayout(m_pageArea);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_schoolHeading = new QLabel(m_pageArea);
    QFont bold = font();
    bold.setBold(true);
    m_schoolHeading->setFont(bold);
    m_schoolHeading->setAccessibleName(QString::fromUtf8(_("School")));
    m_schoolHeading->hide();
    m_fetHeading = new QLabel(QString::fromUtf8(_("FET's statistics")), m_pageArea);
    m_fetHeading->setFont(bold);
    m_fetHeading->hide();
    m_fetFigures = new QTreeWidget(m_pageArea);
    m_fetFigures->setRootIsDecorated(false);
    m_fetFigures->setAccessibleName(m_fetHeading->text());
    m_fetFigures->setSelectionMode(QAbstractItemView::NoSelection);
    m_fetFigures->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_fetFigures->header()->setStretchLastSection(false);
    m_fetFigures->hide();
    m_htmlView->setParent(m_pageArea);
    m_htmlView->setMinimumSize(0, 0);
    layout->addWidget(m_schoolHeading);
    layout->addWidget(m_htmlView, 1);
    layout->addWidget(m_fetHeading);
    layout->addWidget(m_fetFigures);
    m_pageArea->show();
    m_htmlView->show();
    // In the keyboard's order: after the names, the page, then the figures.
    setTabOrder(findControl(this, IDC_ALL_WEEKS), m_htmlView);
    setTabOrder(m_htmlView, m_fetFigures);
    setTabOrder(m_fetFigures, findControl(this, IDC_EXPORT_TEACHERS));
}

void COrvalisDlg::showFetFigures()
{
    if (!m_fetFigures)
        return;
    m_fetFigures->clear();
    std::vector<const fetStatisticsRow*> rows;
    const pageView view = static_cast<pageView>(m_view);
    // FET's figures need the school's week: without the data file only the
    // page's own figures show.
    if (m_timeTable && m_timeTable->school() && !m_shownName.empty()) {
        if (view == pageView::teachers) {
            if (!m_fetTeachers)
                m_fetTeachers = fetTeacherStatistics(*m_timeTable);
            for (const fetStatisticsRow& row : m_fetTeachers->rows) {
                if (row.name == m_shownName)
                    rows.push_back(&row);
            }
        } else if (view == pageView::students && m_timeTable->structure()) {
            if (!m_fetStudents)
                m_fetStudents = fetStudentStatistics(*m_timeTable);
            const schoolStructure& structure = *m_timeTable->structure();
            const std::optional<schoolStructure::setId> set = structure.find(m_shownName);
            if (*m_fetStudents && set) {
                // The set's subgroups, in FET's order of its rows.
                const std::vector<schoolStructure::setId>& members = structure.members(*set);
                const std::vector<fetStatisticsRow>& all = (*m_fetStudents)->rows;
                for (std::size_t i = 0; i < all.size() && i < structure.subgroupRows.size(); ++i) {
                    if (std::binary_search(members.begin(), members.end(), structure.subgroupRows[i].id))
                        rows.push_back(&all[i]);
                }
            }
        }
    }
    const bool shown = !rows.empty();
    m_fetHeading->setVisible(shown);
    m_fetFigures->setVisible(shown);
    if (!shown)
        return;
    m_fetFigures->setHeaderLabels(
        {QString::fromUtf8(view == pageView::teachers ? _("Teacher") : _("Subgroup")),
         QString::fromUtf8(_("Hours per week")), QString::fromUtf8(_("Free days")), QString::fromUtf8(_("Total gaps")),
         QString::fromUtf8(_("Min gaps per day")), QString::fromUtf8(_("Max gaps per day")),
         QString::fromUtf8(_("Min hours per day")), QString::fromUtf8(_("Max hours per day"))});
    for (const fetStatisticsRow* row : rows) {
        auto* item = new QTreeWidgetItem(m_fetFigures);
        item->setText(0, QString::fromStdString(row->name));
        const int figures[] = {row->hoursPerWeek,  row->freeDays,       row->gaps,          row->minGapsPerDay,
                               row->maxGapsPerDay, row->minHoursPerDay, row->maxHoursPerDay};
        for (int column = 0; column < 7; ++column) {
            item->setText(column + 1, QString::number(figures[column]));
            item->setTextAlignment(column + 1, Qt::AlignCenter);
        }
    }
    // As high as its rows, up to four of them and a third of the page's
    // room; more scroll.
    const int rowHeight = qMax(1, m_fetFigures->sizeHintForRow(0));
    const int roomRows = qMax(1, (m_pageArea->height() / 3 - m_fetFigures->header()->sizeHint().height()) / rowHeight);
    const int visibleRows = std::min({4, roomRows, static_cast<int>(rows.size())});
    m_fetFigures->setFixedHeight(m_fetFigures->header()->sizeHint().height() + visibleRows * rowHeight +
                                 2 * m_fetFigures->frameWidth());
}

void COrvalisDlg::showStructureStatus(const QString& text, bool warning)
{
    m_structureStatus->setText(text);
    m_structureStatus->setToolTip(text);
    const int side = m_structureStatus->height();
    if (warning) {
        m_structureIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(side, side));
        m_structureIcon->setGeometry(0, 0, side, side);
    }
    m_structureIcon->setVisible(warning);
    m_structureStatus->setIndent(warning ? side + side / 3 : -1);
}

struct COrvalisDlg::allWeeksJob {
    allWeeksJob(pageView shown, std::string institution, const QPageLayout& paper,
                std::function<void(const QByteArray&)> then)
        : view(shown), document(std::move(institution)), layout(paper), done(std::move(then))
    {
    }
    pageView view;
    std::vector<std::string> names;
    std::size_t next = 0;
    weeksDocument document;
    QPageLayout layout;
    std::function<void(const QByteArray&)> done;
    QTimer timer;
};

void COrvalisDlg::OnSaveAllWeeksAsPdf()
{
    if (!m_timeTable || !m_htmlView || isPrinting() || isPrintingAllWeeks())
        return;
    const pageView view = static_cast<pageView>(m_view);
    if (m_names.empty()) {
        message(messageIcon::warning, printErrorText, noNamesText(view));
        return;
    }
    const QString path = m_dialogs.saveFileName(
        this, {proposedPdfPath(QString::fromLatin1(allKindWord(view)) + QStringLiteral("_weeks")),
               {QString::fromUtf8(_("PDF files (*.pdf)")), QString::fromUtf8(_("All files (*)"))}, QStringLiteral("pdf")});
    if (path.isEmpty())
        return;
    printAllWeeks(pagePrintLayout(), [this, path](const QByteArray& pdf) { savePdf(path, pdf); });
}

void COrvalisDlg::OnPrintAllWeeks()
{
    if (!m_timeTable || !m_htmlView || isPrinting() || isPrintingAllWeeks())
        return;
    const pageView view = static_cast<pageView>(m_view);
    if (m_names.empty()) {
        message(messageIcon::warning, printErrorText, noNamesText(view));
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(pagePrintLayout());
    if (!m_dialogs.choosePrinter(this, printer))
        return;
    const printTarget target = printTargetOf(printer);
    const QString title = QString::fromLatin1(orvalisDialogCaption) + QStringLiteral(" - ") +
                          QFileInfo(proposedPdfPath(QString::fromLatin1(allKindWord(view)) + QStringLiteral("_weeks")))
                              .completeBaseName();
    printAllWeeks(printer.pageLayout(), [this, target, title](const QByteArray& pdf) {
        if (target.toFile) {
            savePdf(target.fileName, pdf);
            return;
        }
        const QString failed = sendPdfToPrinter(target, title, pdf);
        if (!failed.isEmpty())
            message(messageIcon::warning, printErrorText, failed.toStdString());
    });
}

void COrvalisDlg::printAllWeeks(const QPageLayout& layout, std::function<void(const QByteArray&)> done)
{
    const std::string institution = m_timeTable->school() ? m_timeTable->school()->institution : std::string();
    m_allWeeks = std::make_unique<allWeeksJob>(static_cast<pageView>(m_view), institution, layout, std::move(done));
    // In the list's order, whatever the filter shows.
    for (const listedName& name : m_names)
        m_allWeeks->names.push_back(name.bytes.toStdString());
    m_allWeeks->timer.setSingleShot(true);
    connect(&m_allWeeks->timer, &QTimer::timeout, this, &COrvalisDlg::addWeeksSlice);
    m_allWeeks->timer.start(0);
}

void COrvalisDlg::addWeeksSlice()
{
    allWeeksJob& job = *m_allWeeks;
    const std::size_t total = job.names.size();
    // One step more for laying the pages out.
    if (!m_dialogs.showProgress(this, QString::fromUtf8(_("Preparing week %1 of %2")).arg(job.next + 1).arg(total),
                                static_cast<int>(job.next), static_cast<int>(total + 1))) {
        endAllWeeks();
        return;
    }
    for (std::size_t end = qMin(total, job.next + weeksPerSlice); job.next < end; ++job.next) {
        const std::string& name = job.names[job.next];
        if (const std::optional<std::string> page = schedulePageText(*m_timeTable, job.view, name, nameMarkup::isolated))
            job.document.add(name, *page);
    }
    if (job.next < total) {
        job.timer.start(0);
        return;
    }
    const QByteArray css = pageStyleSheet(font(), hasRightToLeftDays(*m_timeTable)) + weeksDocument::styleSheet;
    const QByteArray document = CHtmlCtrl::withStyleSheet(QByteArray::fromStdString(job.document.finish()), css);
    m_htmlView->printDocument(document, job.layout, [this](const QByteArray& pdf) {
        if (!m_allWeeks)
            return;
        const std::function<void(const QByteArray&)> done = std::move(m_allWeeks->done);
        endAllWeeks();
        if (pdf.isEmpty())
            message(messageIcon::warning, printErrorText, _("The pages could not be laid out for printing"));
        else
            done(pdf);
    });
    disconnect(&job.timer, nullptr, this, nullptr);
    connect(&job.timer, &QTimer::timeout, this, &COrvalisDlg::waitForAllWeeks);
    job.timer.start(100);
}

void COrvalisDlg::waitForAllWeeks()
{
    allWeeksJob& job = *m_allWeeks;
    const int total = static_cast<int>(job.names.size());
    if (!m_dialogs.showProgress(this, QString::fromUtf8(_("Laying out %1 weeks")).arg(total), total, total + 1)) {
        endAllWeeks();
        return;
    }
    job.timer.start(100);
}

void COrvalisDlg::endAllWeeks()
{
    if (m_htmlView)
        m_htmlView->cancelPrintDocument();
    m_dialogs.endProgress();
    m_allWeeks.reset();
}
