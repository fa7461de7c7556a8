#include "app/COrvalisDlg.h"

#include <vector>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFontComboBox>
#include <QRegularExpressionValidator>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include "app/CUserDialogs.h"
#include "app/fontSizeList.h"
#include "app/orvalisDialogTemplate.h"
#include "controls/CCheckComboBox.h"
#include "controls/CDialogUnits.h"
#include "controls/CEditBrowseCtrl.h"
#include "controls/CHtmlCtrl.h"
#include "controls/CPushToggleCtrlGroup.h"
#include "controls/controlId.h"
#include "export/exportSheets.h"
#include "model/teachersXmlLoader.h"
#include "model/timeTable.h"
#include "views/htmlPage.h"

namespace {

// The raw bytes of a name, kept with its combo box item so that a name
// goes back to the timetable exactly as it came.
constexpr int nameBytesRole = Qt::UserRole;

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
    for (const dialogItem& item : orvalisDialogItems) {
        QWidget* control = createControl(item);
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
}

QWidget* COrvalisDlg::createControl(const dialogItem& item)
{
    const QString text = QString::fromLatin1(item.text);
    switch (item.kind) {
    case dialogItemKind::label:
        return new QLabel(text, this);
    case dialogItemKind::editBrowse:
        return new CEditBrowseCtrl(this);
    case dialogItemKind::radioFirst:
    case dialogItemKind::radio: {
        auto* radio = new QRadioButton(text, this);
        m_viewGroup->addButton(radio, static_cast<int>(m_viewGroup->buttons().size()));
        return radio;
    }
    case dialogItemKind::dropDownList:
        return new QComboBox(this);
    case dialogItemKind::listView: {
        auto* list = new QTreeWidget(this);
        list->setRootIsDecorated(false);
        return list;
    }
    case dialogItemKind::pushButton:
        return new QPushButton(text, this);
    case dialogItemKind::defaultPushButton: {
        auto* button = new QPushButton(text, this);
        button->setDefault(true);
        return button;
    }
    case dialogItemKind::checkCombo:
        return new CCheckComboBox(this);
    case dialogItemKind::checkBox:
        return new QCheckBox(text, this);
    case dialogItemKind::fontCombo:
        return new QFontComboBox(this);
    }
    return new QWidget(this);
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
    m_setFontCheck = qobject_cast<QCheckBox*>(findControl(this, IDC_SET_FONT));
}

void COrvalisDlg::connectHandlers()
{
    connect(m_fileEdit, &QLineEdit::textChanged, this, &COrvalisDlg::OnChangeXmlFile);
    connect(m_fileEdit, &CEditBrowseCtrl::browseRequested, this, &COrvalisDlg::OnBrowseXmlFile);
    connect(m_viewGroup, &QButtonGroup::idClicked, this, &COrvalisDlg::OnViewChoice);
    // activated: a choice of the user, not the refills of fillSelectionCombo.
    connect(m_selectionCombo, &QComboBox::activated, this, &COrvalisDlg::OnSelChangeSelection);
    connect(m_setFontCheck, &QCheckBox::clicked, this, &COrvalisDlg::OnClickedSetFont);
    connect(m_fontCombo, &QComboBox::currentTextChanged, this, &COrvalisDlg::OnSelChangeFont);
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
    // A typed or pasted name cannot hold a control character, which no
    // workbook can take.
    m_fontCombo->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[^\\x{0}-\\x{1f}\\x{7f}-\\x{9f}]*")), m_fontCombo));
    m_fontCombo->setCurrentFont(QFont(QStringLiteral("Calibri")));
    // Shown by its own name even where only a stand-in is installed.
    m_fontCombo->setEditText(QStringLiteral("Calibri"));

    m_fontSizeCombo->clear();
    m_fontSizeCombo->addItem(QStringLiteral("11"));
    m_fontSizeCombo->setCurrentIndex(0);
    fillFontSizeCombo();

    m_htmlView = CHtmlCtrl::createInPlaceOfItem(this, IDC_HTML_VIEW);
    if (m_htmlView)
        m_htmlView->showPage(QByteArray(blankPageText));

    const std::uint32_t stretchWidth = ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_RIGHT | ANCHOR_SCALE_WIDTH;
    const std::uint32_t stretchBoth = stretchWidth | ANCHOR_BOTTOM | ANCHOR_SCALE_HEIGHT;
    const std::uint32_t bottomLeft = ANCHOR_LEFT | ANCHOR_BOTTOM;
    const std::uint32_t bottomRight = ANCHOR_RIGHT | ANCHOR_BOTTOM;
    m_resizer.add(findControl(this, IDC_XML_FILE), stretchWidth);
    m_resizer.add(findControl(this, IDC_SELECTION), stretchWidth);
    m_resizer.add(findControl(this, IDC_HTML_VIEW), stretchBoth);
    for (int id : {IDC_SET_FONT, IDC_FONT, IDC_FONT_SIZE, IDC_EXPORT_LABEL, IDC_EXPORT_TEACHERS, IDC_EXPORT_STUDENTS,
                   IDC_EXPORT_ROOMS, IDC_TEACHER_FIELDS, IDC_STUDENTS_FIELDS, IDC_ROOM_FIELDS})
        m_resizer.add(findControl(this, id), bottomLeft);
    m_resizer.add(findControl(this, IDOK), bottomRight);

    updateControlStates();

    m_teacherFieldMask = offeredFields(exportKind::teachers);
    m_studentsFieldMask = offeredFields(exportKind::students);
    m_roomFieldMask = offeredFields(exportKind::rooms);
    fillFieldCombo(m_teacherFieldsCombo, m_teacherFieldMask, defaultCheckedFields(exportKind::teachers));
    fillFieldCombo(m_studentsFieldsCombo, m_studentsFieldMask, defaultCheckedFields(exportKind::students));
    fillFieldCombo(m_roomFieldsCombo, m_roomFieldMask, defaultCheckedFields(exportKind::rooms));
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
    const std::string teachersXmlPath = toLocal8Bit(m_fileEdit->text());
    loadedTimeTable loaded = loadTeachersFile(teachersXmlPath);
    if (!loaded.table) {
        message(xmlReadErrorText, loaded.result.cause());
        return;
    }
    m_timeTable.reset();
    updateControlStates();
    m_timeTable = std::move(loaded.table);
    m_exportFont.reset();
    loadedFilePath = teachersXmlPath;
    m_loadedFile = loaded.source;
    updateControlStates();
    fillSelectionCombo();
    showSchedulePage();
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

void COrvalisDlg::updateControlStates()
{
    PushToggleCtrl::CPushToggleCtrlGroup group(this);
    const bool loaded = m_timeTable != nullptr;
    for (int id : {IDC_VIEW_TEACHERS, IDC_VIEW_STUDENTS, IDC_VIEW_ROOMS, IDC_SELECTION, IDC_HTML_VIEW,
                   IDC_TEACHER_FIELDS, IDC_STUDENTS_FIELDS, IDC_ROOM_FIELDS, IDC_EXPORT_TEACHERS,
                   IDC_EXPORT_STUDENTS, IDC_EXPORT_ROOMS})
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
        faceName = m_fontCombo->currentText().toStdString();
    std::optional<std::string> sizeText;
    if (m_fontSizeCombo->currentIndex() >= 0)
        sizeText = m_fontSizeCombo->itemText(m_fontSizeCombo->currentIndex()).toStdString();
    if (auto font = exportFontFor(faceName, sizeText))
        m_exportFont = std::move(font);
}

void COrvalisDlg::showSchedulePage()
{
    const int index = m_selectionCombo->currentIndex();
    if (!m_timeTable || index < 0)
        return;
    const std::string name = m_selectionCombo->itemData(index, nameBytesRole).toByteArray().toStdString();
    const std::optional<std::string> page = schedulePageText(*m_timeTable, static_cast<pageView>(m_view), name);
    if (!page || !m_htmlView)
        return;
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
        message(noFieldsText);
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
    const coreResult saved = exportKindTo(*m_timeTable, kind, target, {fields, m_exportFont, m_loadedFile});
    if (saved)
        message(fileSavedText);
    else
        message(exportErrorText, saved.cause());
}

void COrvalisDlg::message(const char* text, const std::string& cause)
{
    m_dialogs.showMessage(this, QString::fromUtf8(text), QString::fromStdString(cause));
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
