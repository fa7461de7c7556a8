#include "app/COrvalisDlg.h"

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
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPageLayout>
#include <QPageSize>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QValidator>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTreeWidget>

#include "app/CUserDialogs.h"
#include "app/fontSizeList.h"
#include "app/orvalisDialogTemplate.h"
#include "app/pagePrinting.h"
#include "controls/CCheckComboBox.h"
#include "controls/CDialogUnits.h"
#include "controls/CEditBrowseCtrl.h"
#include "controls/CHtmlCtrl.h"
#include "controls/CNameComboBox.h"
#include "controls/CPushToggleCtrlGroup.h"
#include "controls/controlId.h"
#include "export/exportSheets.h"
#include "export/wholeFileSave.h"
#include "model/teachersXmlLoader.h"
#include "model/timeTable.h"
#include "views/htmlPage.h"
#include "views/textDirection.h"

namespace {

constexpr const char* printErrorText = "Error printing the page";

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
    const std::pair<int, const char*> fieldListNames[] = {{IDC_TEACHER_FIELDS, "Teacher's export fields"},
                                                          {IDC_STUDENTS_FIELDS, "Students export fields"},
                                                          {IDC_ROOM_FIELDS, "Room's export fields"}};
    for (const auto& [id, name] : fieldListNames)
        findControl(this, id)->setAccessibleName(QString::fromLatin1(name));
    findControl(this, IDC_STRUCTURE_STATUS)->setAccessibleName(QStringLiteral("School structure"));
}

QWidget* COrvalisDlg::createControl(const dialogItem& item)
{
    const QString text = QString::fromLatin1(item.text);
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
        m_htmlView->setUserStyleSheet(pageStyleSheet(font(), false));
        m_htmlView->showPage(QByteArray(blankPageText));
    }

    const std::uint32_t stretchWidth = ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_RIGHT;
    const std::uint32_t stretchBoth = stretchWidth | ANCHOR_BOTTOM;
    const std::uint32_t bottomLeft = ANCHOR_LEFT | ANCHOR_BOTTOM;
    const std::uint32_t bottomRight = ANCHOR_RIGHT | ANCHOR_BOTTOM;
    m_resizer.add(findControl(this, IDC_XML_FILE), stretchWidth);
    m_resizer.add(findControl(this, IDC_SELECTION), stretchWidth);
    m_resizer.add(findControl(this, IDC_HTML_VIEW), stretchBoth);
    m_resizer.add(findControl(this, IDC_STRUCTURE_STATUS), ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_BOTTOM);
    for (int id : {IDC_SET_FONT, IDC_FONT, IDC_FONT_SIZE, IDC_EXPORT_LABEL, IDC_EXPORT_TEACHERS, IDC_EXPORT_STUDENTS,
                   IDC_EXPORT_ROOMS, IDC_TEACHER_FIELDS, IDC_STUDENTS_FIELDS, IDC_ROOM_FIELDS, IDC_LAYOUT_LABEL,
                   IDC_LAYOUT})
        m_resizer.add(findControl(this, id), bottomLeft);
    m_resizer.add(findControl(this, IDOK), bottomRight);

    updateControlStates();

    m_teacherFieldMask = offeredFields(exportKind::teachers);
    m_studentsFieldMask = offeredFields(exportKind::students);
    m_roomFieldMask = offeredFields(exportKind::rooms);
    fillFieldCombo(m_teacherFieldsCombo, m_teacherFieldMask, defaultCheckedFields(exportKind::teachers));
    fillFieldCombo(m_studentsFieldsCombo, m_studentsFieldMask, defaultCheckedFields(exportKind::students));
    fillFieldCombo(m_roomFieldsCombo, m_roomFieldMask, defaultCheckedFields(exportKind::rooms));
    for (const sheetLayoutEntry& entry : sheetLayoutTable)
        m_layoutCombo->addItem(QString::fromLatin1(entry.label));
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
        m_fileEdit->setErrorText(QString::fromUtf8(xmlReadErrorText) + QLatin1Char(' ') +
                                 QString::fromStdString(cause));
        if (committed)
            message(messageIcon::warning, xmlReadErrorText, cause);
        return;
    }
    m_fileEdit->setErrorText({});
    const busyCursor busy; // filling the names list and the first page
    m_timeTable.reset();
    updateControlStates();
    m_timeTable = std::move(loaded.table);
    m_exportFont.reset();
    loadedFilePath = teachersXmlPath;
    m_loadedFiles = loaded.sources;
    const structureStatus status = structureStatusOf(loaded);
    setWindowTitle(loadedTitle(status));
    m_structureStatus->setText(status.text);
    m_structureStatus->setToolTip(status.text);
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
        return {structureState::wholeSchool, QStringLiteral("Whole school read from %1").arg(dataFile)};
    // A structure read without the rest: the data file does not belong.
    if (loaded.withStructure)
        return {structureState::structureOnly, QStringLiteral("%1 %2").arg(QString::fromLatin1(schoolDataUnusedText),
                                                                             QString::fromStdString(loaded.school.cause()))};
    if (!loaded.structure)
        return {structureState::notRead, QStringLiteral("%1 %2").arg(QString::fromLatin1(structureReadErrorText),
                                                                       QString::fromStdString(loaded.structure.cause()))};
    if (dataFile.isEmpty())
        return {structureState::none, QStringLiteral("No school structure: the file's name does not end in "
                                                     "_teachers.xml, so no data file of FET goes with it")};
    return {structureState::none, QStringLiteral("No school structure: no %1 beside the file").arg(dataFile)};
}

// "Orvalis - school_teachers.xml", with " with the whole school" when its
// data file belongs to it, " with school structure" when only the data
// file's structure was used (and why), or the reason it could not be read.
QString COrvalisDlg::loadedTitle(const structureStatus& status) const
{
    QString title = QString::fromLatin1(orvalisDialogCaption) + QStringLiteral(" - ") +
                    QFileInfo(m_fileEdit->text()).fileName();
    if (status.state == structureState::wholeSchool)
        title += QStringLiteral(" with the whole school");
    else if (status.state == structureState::structureOnly)
        title += QStringLiteral(" with school structure - ") + status.text;
    else if (status.state == structureState::notRead)
        title += QStringLiteral(" - ") + status.text;
    return title;
}

void COrvalisDlg::OnBrowseXmlFile()
{
    const QString chosen = m_dialogs.openFileName(
        this, {m_fileEdit->text(), {QStringLiteral("XML files (*.xml)"), QStringLiteral("All files (*)")},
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
                   IDC_EXPORT_STUDENTS, IDC_EXPORT_ROOMS, IDC_LAYOUT})
        group.add(id, loaded, false);
    group.add(IDC_FONT, m_setFont, false);
    group.add(IDC_FONT_SIZE, m_setFont, false);
}

void COrvalisDlg::fillSelectionCombo()
{
    m_selectionCombo->clear();
    m_selection = -1;
    if (!m_timeTable)
        return;
    if (m_view == 1)
        addNames(m_selectionCombo, m_timeTable->students);
    else if (m_view == 2)
        addNames(m_selectionCombo, m_timeTable->rooms);
    else
        addNames(m_selectionCombo, m_timeTable->teachers);
    if (m_selectionCombo->count() > 0)
        m_selection = 0;
    m_selectionCombo->setCurrentIndex(m_selection);
}

void COrvalisDlg::fillFieldCombo(CCheckComboBox* combo, fieldSet offeredMask, fieldSet checkedMask)
{
    for (const fieldFlagEntry& entry : fieldFlagTable) {
        if (!(offeredMask & entry.flag))
            continue;
        combo->addItem(QString::fromLatin1(entry.label));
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
    const std::string institution = m_timeTable->school ? m_timeTable->school->institution : std::string();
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
               {QStringLiteral("Excel Files (*.xlsx)"), QStringLiteral("All Files (*)")}, QStringLiteral("xlsx")});
    if (path.isEmpty())
        return;
    applyExportFont();
    const std::string target = toLocal8Bit(path);
    const auto progress = [this](std::size_t sheet, std::size_t sheets) {
        const QString text = QStringLiteral("Writing sheet %1 of %2").arg(sheet).arg(sheets);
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
    auto* print = new QAction(QStringLiteral("Print\u2026"), m_htmlView);
    print->setShortcut(QKeySequence::Print);
    connect(print, &QAction::triggered, this, &COrvalisDlg::OnPrintPage);
    auto* pdf = new QAction(QStringLiteral("Save as PDF\u2026"), m_htmlView);
    connect(pdf, &QAction::triggered, this, &COrvalisDlg::OnSavePageAsPdf);
    m_htmlView->addAction(print);
    m_htmlView->addAction(pdf);
    m_htmlView->setContextMenuPolicy(Qt::ActionsContextMenu);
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
    if (!m_timeTable || !m_htmlView || isPrinting())
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(pagePrintLayout());
    if (!m_dialogs.choosePrinter(this, printer))
        return;
    // The PDF that "Save as PDF" writes, laid out on the paper chosen: text
    // and lines as they are, not a picture of each page.
    const printTarget target = printTargetOf(printer);
    const QString title = QString::fromLatin1(orvalisDialogCaption) + QStringLiteral(" - ") + m_selectionCombo->currentText();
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

void COrvalisDlg::OnSavePageAsPdf()
{
    if (!m_timeTable || !m_htmlView || isPrinting())
        return;
    // Proposed: the name shown, beside the loaded file.
    QString name = m_selectionCombo->currentText();
    for (QChar& c : name) {
        if (QStringLiteral("/\\:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    }
    const QString folder = QFileInfo(fromLocal8Bit(loadedFilePath)).absolutePath();
    const QString path = m_dialogs.saveFileName(
        this, {name.isEmpty() ? QString() : folder + QLatin1Char('/') + name + QStringLiteral(".pdf"),
               {QStringLiteral("PDF files (*.pdf)"), QStringLiteral("All files (*)")}, QStringLiteral("pdf")});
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
                self->message(messageIcon::warning, printErrorText, "The page could not be laid out for printing");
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

void COrvalisDlg::message(messageIcon icon, const char* text, const std::string& cause)
{
    m_dialogs.showMessage(this, icon, QString::fromUtf8(text), QString::fromStdString(cause));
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
