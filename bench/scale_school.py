#!/usr/bin/python3
"""Makes a real school's teachers file as large as a city's:

    scale_school.py SCHOOL_teachers.xml COPIES OUT.xml

writes the school's timetable COPIES times into one teachers file, each
copy under renamed entities: its teachers, students sets, subjects and
rooms get "·2", "·3", ... after their names (the first copy keeps them),
and its activities ids of their own. Days and hours stay. The names keep
their own script, so that a school with accented or Arabic names stays
one whose texts are not ASCII."""
import re
import sys

NAMED = re.compile(r'(<(?:Teacher|Students|Subject|Room|Real_Room) name=")([^"]*)(")')
ACTIVITY = re.compile(r'(<Activity id=")(\d+)(")')


def main():
    source, copies, target = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    text = open(source, encoding="utf-8-sig").read()
    start = text.index("<Teachers_Timetable>") + len("<Teachers_Timetable>")
    end = text.rindex("</Teachers_Timetable>")
    body = text[start:end]
    step = max((int(found.group(2)) for found in ACTIVITY.finditer(body)), default=0) + 1
    parts = [text[:start]]
    for copy in range(copies):
        suffix = "" if copy == 0 else "\u00b7%d" % (copy + 1)
        renamed = NAMED.sub(lambda m: m.group(1) + m.group(2) + suffix + m.group(3), body)
        renamed = ACTIVITY.sub(lambda m: m.group(1) + str(int(m.group(2)) + copy * step) + m.group(3), renamed)
        parts.append(renamed)
    parts.append(text[end:])
    with open(target, "w", encoding="utf-8-sig") as out:
        out.write("".join(parts))


main()
