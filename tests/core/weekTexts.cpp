/*
 * Turns one entity's week into a grid of text cells for tests to compare. The name-based functions
 * look the entity up and the fill ones take its reference; both go through the weekGrid that
 * builds a week, then the one that writes it. weekCells fills the grid first, and the joined
 * layout then rewrites the cells that have lessons.
 */
#include "weekTexts.h"

#include "export/exportSheets.h"
#include "model/timeTable.h"

void weekGrid(const week& shown, scheduleGrid& grid, fieldSet fields, lessonLayout layout)
{
    weekCells(shown, fields, grid);
    if (layout == lessonLayout::lines)
        return;
    for (int hourOfDay = 0; hourOfDay < shown.hours(); ++hourOfDay) {
        for (int day = 0; day < shown.days(); ++day) {
            const std::span<const weekLesson> lessons = shown.lessonsAt(day, hourOfDay);
            // Skipped cells keep what weekCells wrote, such as a break's label.
            if (lessons.empty())
                continue;
            // Row 0 and column 0 hold the names: hour 2 of day 0 is at (3, 1).
            std::string& cell = grid.at(hourOfDay + 1, day + 1);
            cell.clear();
            for (const weekLesson& lesson : lessons) {
                // Compares addresses, not cell.empty(): a first lesson without text still gets its
                // separator, giving " // Maths".
                if (&lesson != &lessons.front())
                    cell += " // ";
                appendLessonText(cell, lesson, fields);
            }
        }
    }
}

bool weekGrid(const timeTable& table, weekKind kind, nameRef entity, scheduleGrid& grid,
              fieldSet fields, lessonLayout layout)
{
    week shown;
    if (!weekBuilder(table, kind, entity).build(entity, shown))
        return false;
    weekGrid(shown, grid, fields, layout);
    return true;
}

bool teacherGrid(const timeTable& table, const std::string& name, scheduleGrid& grid, fieldSet fields)
{
    // The lookup's result is passed on unchecked; the builder decides whether there is a week.
    return weekGrid(table, weekKind::teachers, table.findTeacher(name), grid, fields);
}

bool studentsGrid(const timeTable& table, const std::string& name, scheduleGrid& grid, fieldSet fields,
                  lessonLayout layout)
{
    return weekGrid(table, weekKind::students, table.students().find(name), grid, fields, layout);
}

bool roomGrid(const timeTable& table, const std::string& name, scheduleGrid& grid, fieldSet fields,
              lessonLayout layout)
{
    return weekGrid(table, weekKind::rooms, table.rooms().find(name), grid, fields, layout);
}

bool fillStudentsGrid(const timeTable& table, nameRef set, scheduleGrid& grid,
                      fieldSet fields, lessonLayout layout)
{
    return weekGrid(table, weekKind::students, set, grid, fields, layout);
}

bool fillRoomGrid(const timeTable& table, nameRef room, scheduleGrid& grid,
                  fieldSet fields, lessonLayout layout)
{
    return weekGrid(table, weekKind::rooms, room, grid, fields, layout);
}
