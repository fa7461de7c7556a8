#pragma once

#include <optional>
#include <string>

#include "model/fieldFlags.h"

class timeTable;

// Which kind of entity a page shows; the values are the window's view choice.
enum class pageView { teachers = 0, students = 1, rooms = 2 };

// A complete page with an empty body, shown before anything is selected.
extern const char* const blankPageText;

// Everything of a timetable page up to and including the opening body tag.
extern const char* const pageHeadText;

// Writes "&", "<" and ">" as entities, so that no name adds markup.
std::string escapeMarkup(const std::string& text);

// Replaces the UTF-8 encodings of a few accented letters and quotation marks
// by their named entities; every other byte passes through.
std::string& replaceEntities(std::string& text);

// Whether the timetable has any teacher, students set or room of a view's
// kind.
bool hasNames(const timeTable& table, pageView view);

// What a view whose kind the timetable has none of says in place of a page:
// "This timetable has no rooms".
const char* noNamesText(pageView view);

// That text as a page, blank but for it.
std::string noNamesPageText(pageView view);

// How a page marks the names it holds. plain: as they are, the page that
// orvalis-cli prints. isolated: each name (each name of a lesson, whole;
// each part of a day or hour name between "/" and ", "; the students set
// of a statistics line) in a <bdi> element of its own, its blanks at either
// end outside, so that it reads in its own direction wherever it stands;
// the window shows this one.
enum class nameMarkup { plain, isolated };

// The page of one teacher, students set or room, or nothing when the name
// gives no week. A cell puts a line break between the parts of a lesson
// and two between lessons, the blanks around them kept; a "/" in a name
// stays, while in a day or hour name it breaks the line. In the tables
// layout the cells show the view's own fields (a teacher's the sets, a
// set's the subject, a room's the subject and the teachers) and fields is
// not looked at; in the week layout they show the given fields as a
// workbook sheet of the week layout does (forEachWeekName), a lesson over
// consecutive hours one cell with a rowspan.
std::optional<std::string> schedulePageText(const timeTable& table, pageView view, const std::string& name,
                                            nameMarkup markup = nameMarkup::plain,
                                            sheetLayout layout = sheetLayout::tables, fieldSet fields = 0);
