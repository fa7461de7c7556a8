#pragma once

#include <array>

#include "model/ownWords.h"

// Ids of the main dialog, its icon and its controls.
inline constexpr int IDD_ORVALIS_DIALOG = 102;
inline constexpr int IDR_MAINFRAME = 128;

inline constexpr int IDC_STATIC = -1;
inline constexpr int IDOK = 1;
inline constexpr int IDC_XML_FILE = 1000;
inline constexpr int IDC_HTML_VIEW = 1001;
inline constexpr int IDC_VIEW_TEACHERS = 1002;
inline constexpr int IDC_VIEW_STUDENTS = 1003;
inline constexpr int IDC_SELECTION = 1004;
inline constexpr int IDC_EXPORT_TEACHERS = 1005;
inline constexpr int IDC_EXPORT_STUDENTS = 1006;
inline constexpr int IDC_SET_FONT = 1007;
inline constexpr int IDC_FONT = 1008;
inline constexpr int IDC_FONT_SIZE = 1009;
inline constexpr int IDC_EXPORT_LABEL = 1010;
inline constexpr int IDC_VIEW_ROOMS = 1011;
inline constexpr int IDC_EXPORT_ROOMS = 1013;
inline constexpr int IDC_TEACHER_FIELDS = 1015;
inline constexpr int IDC_STUDENTS_FIELDS = 1016;
inline constexpr int IDC_ROOM_FIELDS = 1017;
inline constexpr int IDC_STRUCTURE_STATUS = 1018;
inline constexpr int IDC_NAME_FILTER = 1019;
inline constexpr int IDC_PRINT = 1020;
inline constexpr int IDC_SAVE_PDF = 1021;
inline constexpr int IDC_ALL_WEEKS = 1022;
// Not in the template: the page with FET's figures under it, in the page's
// place.
inline constexpr int IDC_PAGE_AREA = 1023;
inline constexpr int IDC_LAYOUT_LABEL = 1024;
inline constexpr int IDC_LAYOUT = 1025;

enum class dialogItemKind {
    label,
    editBrowse,
    radioFirst, // first radio button of a group
    radio,
    dropDownList,
    listView, // a placeholder, replaced by the HTML view
    pushButton,
    checkCombo,
    checkBox,
    fontCombo,
    lineEdit,
};

// One control of the dialog template, placed in dialog units. For combo
// boxes the height is that of the open list; the closed control takes the
// height its font needs. A label names the control given as its buddy: its
// access key (the letter after "&") moves the focus there, and screen
// readers read the label as the control's name.
struct dialogItem {
    int id;
    dialogItemKind kind;
    const char* text;
    int x, y, width, height;
    int buddy = 0;
};

inline constexpr const char* orvalisDialogCaption = "Orvalis";
inline constexpr int orvalisDialogWidth = 589;
inline constexpr int orvalisDialogHeight = 296;
// The template's font is the platform's dialog font at this size.
inline constexpr int orvalisDialogFontPointSize = 8;

// The controls in tab order.
inline constexpr std::array<dialogItem, 26> orvalisDialogItems{{
    {IDC_STATIC, dialogItemKind::label, N_("Teacher XML &file :"), 7, 10, 58, 8, IDC_XML_FILE},
    {IDC_XML_FILE, dialogItemKind::editBrowse, "", 75, 7, 250, 14},
    {IDC_STATIC, dialogItemKind::label, N_("Show time &schedule for:"), 7, 28, 78, 8, IDC_SELECTION},
    {IDC_VIEW_TEACHERS, dialogItemKind::radioFirst, N_("Teacher's"), 97, 27, 47, 10},
    {IDC_VIEW_STUDENTS, dialogItemKind::radio, N_("Students"), 153, 27, 45, 10},
    {IDC_VIEW_ROOMS, dialogItemKind::radio, N_("Room"), 203, 27, 34, 10},
    {IDC_SELECTION, dialogItemKind::dropDownList, "", 246, 26, 200, 262},
    // Narrows the names list to the names that hold what is typed.
    {IDC_NAME_FILTER, dialogItemKind::lineEdit, "", 452, 26, 130, 13},
    // The week shown, and all weeks of its kind, printed or as PDF; at the
    // top right, keyed after the names.
    {IDC_PRINT, dialogItemKind::pushButton, N_("Print\u2026"), 329, 7, 52, 14},
    {IDC_SAVE_PDF, dialogItemKind::pushButton, N_("Save as PDF\u2026"), 385, 7, 78, 14},
    // A menu: every week of the kind shown into one PDF, or to a printer.
    {IDC_ALL_WEEKS, dialogItemKind::pushButton, N_("All weeks of this kind"), 467, 7, 115, 14},
    {IDC_HTML_VIEW, dialogItemKind::listView, "", 7, 48, 575, 196},
    // Whether the school's structure was read with the timetable, or why not.
    {IDC_STRUCTURE_STATUS, dialogItemKind::label, "", 7, 246, 575, 10},
    {IDC_EXPORT_LABEL, dialogItemKind::label, N_("Export to Excel:"), 7, 262, 52, 8},
    // The field lists are wide enough to show all three fields of a kind.
    {IDC_EXPORT_TEACHERS, dialogItemKind::pushButton, N_("Teacher's"), 71, 259, 43, 14},
    {IDC_TEACHER_FIELDS, dialogItemKind::checkCombo, "", 121, 260, 100, 75},
    {IDC_EXPORT_STUDENTS, dialogItemKind::pushButton, N_("Students"), 228, 259, 43, 14},
    {IDC_STUDENTS_FIELDS, dialogItemKind::checkCombo, "", 279, 260, 100, 77},
    {IDC_EXPORT_ROOMS, dialogItemKind::pushButton, N_("Room's"), 387, 259, 43, 14},
    {IDC_ROOM_FIELDS, dialogItemKind::checkCombo, "", 438, 260, 100, 75},
    // How the exports lay a week out, and the page with them.
    {IDC_LAYOUT_LABEL, dialogItemKind::label, N_("&Layout:"), 316, 279, 44, 8, IDC_LAYOUT},
    {IDC_LAYOUT, dialogItemKind::dropDownList, "", 362, 277, 64, 40},
    {IDC_SET_FONT, dialogItemKind::checkBox, N_("Set font in Excel Workbook"), 7, 278, 102, 10},
    {IDC_FONT, dialogItemKind::fontCombo, "", 110, 277, 147, 215},
    {IDC_FONT_SIZE, dialogItemKind::dropDownList, "", 261, 277, 49, 262},
    // Not the default button: Enter anywhere but on a push button does nothing.
    {IDOK, dialogItemKind::pushButton, N_("Exit"), 532, 275, 50, 14},
}};
