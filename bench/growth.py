#!/usr/bin/env python3
"""Growth of the load and the exports on made-up files that once grew faster
than the input: each case at two sizes four times apart, with the best time
and the highest peak of a few runs, and how much each grew against the size.

    bench/growth.py ORVALIS_BENCH WORK_FOLDER [--repeat N] [--cases a,b] [--instructions]

bench/growth.sh builds orvalis-bench and runs this. ORVALIS_BENCH is the
built orvalis-bench; the files go into WORK_FOLDER. Prints a Markdown table.
With --instructions each step runs once more under valgrind's callgrind,
whose count of instructions does not vary from run to run as times do (it
takes about fifty times as long).
"""

import argparse
import os
import string
import subprocess
import sys

HOUR = '<Day name="Mon"><Hour name="1"><Students name="5A"/></Hour></Day>'


def repeated_teacher(count, path):
    """One teacher's element repeated: the teacher gains a day each time."""
    with open(path, "w", encoding="utf-8") as out:
        out.write('<?xml version="1.0" encoding="UTF-8"?>\n<Teachers_Timetable>\n')
        for _ in range(count):
            out.write('<Teacher name="T">' + HOUR + "</Teacher>\n")
        out.write("</Teachers_Timetable>\n")


def many_teachers(count, path):
    """count teachers of one lesson each: a teachers workbook of count + 1
    sheets, whose temporary files stay open until the save."""
    with open(path, "w", encoding="utf-8") as out:
        out.write('<?xml version="1.0" encoding="UTF-8"?>\n<Teachers_Timetable>\n')
        for number in range(count):
            out.write('<Teacher name="T%d">' % number + HOUR + "</Teacher>\n")
        out.write("</Teachers_Timetable>\n")


def shared_prefix_titles(count, path):
    """count pairs of teachers named with the same 31 characters but for the
    case of the first 27, which all pairs share: every pair clashes once, and
    every second title of a pair is numbered after the same prefix."""
    alphabet = string.ascii_lowercase + string.digits

    def ending(number):
        text = ""
        for _ in range(4):
            text = alphabet[number % len(alphabet)] + text
            number //= len(alphabet)
        return text

    with open(path, "w", encoding="utf-8") as out:
        out.write('<?xml version="1.0" encoding="UTF-8"?>\n<Teachers_Timetable>\n')
        for number in range(count):
            for prefix in ("P" * 27, "p" * 27):
                out.write('<Teacher name="%s%s">%s</Teacher>\n' % (prefix, ending(number), HOUR))
        out.write("</Teachers_Timetable>\n")


def data_file_of(path):
    return path[: -len("_teachers.xml")] + "_data_and_timetable.fet"


def week_lists(days, hours):
    """The data file's Days_List and Hours_List."""
    return ("<Days_List>\n" + "".join("<Day><Name>%s</Name></Day>\n" % day for day in days) + "</Days_List>\n"
            "<Hours_List>\n" + "".join("<Hour><Name>%s</Name></Hour>\n" % hour for hour in hours) + "</Hours_List>\n")


def locked(activity, day, hour):
    """The constraint that places an activity, as fet-cl writes it."""
    return ("<ConstraintActivityPreferredStartingTime><Weight_Percentage>100</Weight_Percentage>"
            "<Activity_Id>%d</Activity_Id><Preferred_Day>%s</Preferred_Day><Preferred_Hour>%s</Preferred_Hour>"
            "<Active>true</Active></ConstraintActivityPreferredStartingTime>\n" % (activity, day, hour))


def one_teacher(path, days, hours, lessons):
    """A teachers file of one teacher T with every day and hour; lessons maps
    (day, hour) to (activity id, students set)."""
    with open(path, "w", encoding="utf-8") as out:
        out.write('<?xml version="1.0" encoding="UTF-8"?>\n<Teachers_Timetable>\n<Teacher name="T">\n')
        for d, day in enumerate(days):
            out.write('<Day name="%s">\n' % day)
            for h, hour in enumerate(hours):
                lesson = lessons.get((d, h))
                inside = "" if lesson is None else ('<Activity id="%d"/><Subject name="S"/><Students name="%s"/>'
                                                    '<Room name="R"/>' % lesson)
                out.write('<Hour name="%s">%s</Hour>\n' % (hour, inside))
            out.write("</Day>\n")
        out.write("</Teacher>\n</Teachers_Timetable>\n")


def subgroup_in_groups(count, path):
    """One subgroup in count groups of one year, with the data file beside
    the teachers file; hour i of the one teacher's one day names group i.
    Every group shares the subgroup with every other, so every group's week
    holds every hour. The data file places the same lessons, so that it
    belongs and is read whole."""
    hours = [str(i + 1) for i in range(count)]
    one_teacher(path, ["Mon"], hours, {(0, i): (i + 1, "g%d" % i) for i in range(count)})
    with open(data_file_of(path), "w", encoding="utf-8") as out:
        out.write('<?xml version="1.0" encoding="UTF-8"?>\n<fet>\n' + week_lists(["Mon"], hours))
        out.write("<Students_List>\n<Year><Name>Y</Name>\n")
        for i in range(count):
            out.write("<Group><Name>g%d</Name><Subgroup><Name>s</Name></Subgroup></Group>\n" % i)
        out.write("</Year>\n</Students_List>\n<Activities_List>\n")
        for i in range(count):
            out.write("<Activity><Teacher>T</Teacher><Subject>S</Subject><Students>g%d</Students>"
                      "<Duration>1</Duration><Id>%d</Id><Active>true</Active></Activity>\n" % (i, i + 1))
        out.write("</Activities_List>\n<Time_Constraints_List>\n")
        for i in range(count):
            out.write(locked(i + 1, "Mon", hours[i]))
        out.write("</Time_Constraints_List>\n</fet>\n")


DAYS = ["Mon", "Tue", "Wed", "Thu", "Fri"]
HOURS = [str(h + 1) for h in range(10)]


def lessons_without_teacher(count, path):
    """A week of 5 days of 10 hours and a year of count groups; the one
    teacher's one lesson is the year's, and each group has a lesson without
    a teacher in room R, group i at hour i of the 50, so that R's week holds
    all of them."""
    one_teacher(path, DAYS, HOURS, {(0, 0): (1, "Y")})
    with open(data_file_of(path), "w", encoding="utf-8") as out:
        out.write('<?xml version="1.0" encoding="UTF-8"?>\n<fet>\n' + week_lists(DAYS, HOURS))
        out.write("<Teachers_List><Teacher><Name>T</Name></Teacher></Teachers_List>\n")
        out.write("<Students_List>\n<Year><Name>Y</Name>\n")
        for i in range(count):
            out.write("<Group><Name>g%d</Name></Group>\n" % i)
        out.write("</Year>\n</Students_List>\n<Activities_List>\n")
        out.write("<Activity><Teacher>T</Teacher><Subject>S</Subject><Students>Y</Students><Duration>1</Duration>"
                  "<Id>1</Id><Active>true</Active></Activity>\n")
        for i in range(count):
            out.write("<Activity><Subject>Study</Subject><Students>g%d</Students><Duration>1</Duration>"
                      "<Id>%d</Id><Active>true</Active></Activity>\n" % (i, i + 2))
        out.write("</Activities_List>\n<Time_Constraints_List>\n" + locked(1, DAYS[0], HOURS[0]))
        for i in range(count):
            slot = i % (len(DAYS) * len(HOURS))
            out.write(locked(i + 2, DAYS[slot // len(HOURS)], HOURS[slot % len(HOURS)]))
        out.write("</Time_Constraints_List>\n<Space_Constraints_List>\n")
        for i in range(count):
            out.write("<ConstraintActivityPreferredRoom><Weight_Percentage>100</Weight_Percentage>"
                      "<Activity_Id>%d</Activity_Id><Room>R</Room><Active>true</Active>"
                      "</ConstraintActivityPreferredRoom>\n" % (i + 2))
        out.write("</Space_Constraints_List>\n</fet>\n")


def lessons_of_one_teacher(count, path):
    """One day of count hours; the one teacher has a lesson in every hour,
    each its own activity for a set of its own, which both files give: the
    check that the data file belongs compares every one."""
    hours = ["h%d" % h for h in range(count)]
    one_teacher(path, ["Mon"], hours, {(0, h): (h + 1, "s%d" % h) for h in range(count)})
    with open(data_file_of(path), "w", encoding="utf-8") as out:
        out.write('<?xml version="1.0" encoding="UTF-8"?>\n<fet>\n' + week_lists(["Mon"], hours))
        out.write("<Teachers_List><Teacher><Name>T</Name></Teacher></Teachers_List>\n")
        out.write("<Students_List>\n<Year><Name>Y</Name>\n")
        for h in range(count):
            out.write("<Group><Name>s%d</Name></Group>\n" % h)
        out.write("</Year>\n</Students_List>\n<Activities_List>\n")
        for h in range(count):
            out.write("<Activity><Teacher>T</Teacher><Subject>S</Subject><Students>s%d</Students>"
                      "<Duration>1</Duration><Id>%d</Id><Active>true</Active></Activity>\n" % (h, h + 1))
        out.write("</Activities_List>\n<Time_Constraints_List>\n")
        for h in range(count):
            out.write(locked(h + 1, "Mon", hours[h]))
        out.write("</Time_Constraints_List>\n</fet>\n")


def many_constraints(count, path):
    """A week of 5 days of 10 hours, a year of count / 4 groups, the one
    teacher's one lesson the year's; count constraints, a quarter each of
    breaks, the teacher's, the groups' and room R's not-available times,
    constraint i at an hour of the 49 without the lesson."""
    one_teacher(path, DAYS, HOURS, {(0, 0): (1, "Y")})
    quarter = count // 4

    def time(i):
        slot = 1 + i % (len(DAYS) * len(HOURS) - 1)
        return "<Day>%s</Day><Hour>%s</Hour>" % (DAYS[slot // len(HOURS)], HOURS[slot % len(HOURS)])

    with open(data_file_of(path), "w", encoding="utf-8") as out:
        out.write('<?xml version="1.0" encoding="UTF-8"?>\n<fet>\n' + week_lists(DAYS, HOURS))
        out.write("<Teachers_List><Teacher><Name>T</Name></Teacher></Teachers_List>\n")
        out.write("<Students_List>\n<Year><Name>Y</Name>\n")
        for i in range(quarter):
            out.write("<Group><Name>g%d</Name></Group>\n" % i)
        out.write("</Year>\n</Students_List>\n<Activities_List>\n")
        out.write("<Activity><Teacher>T</Teacher><Subject>S</Subject><Students>Y</Students><Duration>1</Duration>"
                  "<Id>1</Id><Active>true</Active></Activity>\n</Activities_List>\n<Time_Constraints_List>\n")
        out.write(locked(1, DAYS[0], HOURS[0]))
        for i in range(quarter):
            out.write("<ConstraintBreakTimes><Weight_Percentage>100</Weight_Percentage>"
                      "<Break_Time>%s</Break_Time><Active>true</Active></ConstraintBreakTimes>\n" % time(i))
            out.write("<ConstraintTeacherNotAvailableTimes><Weight_Percentage>100</Weight_Percentage>"
                      "<Teacher>T</Teacher><Not_Available_Time>%s</Not_Available_Time>"
                      "<Active>true</Active></ConstraintTeacherNotAvailableTimes>\n" % time(i + 7))
            out.write("<ConstraintStudentsSetNotAvailableTimes><Weight_Percentage>100</Weight_Percentage>"
                      "<Students>g%d</Students><Not_Available_Time>%s</Not_Available_Time>"
                      "<Active>true</Active></ConstraintStudentsSetNotAvailableTimes>\n" % (i, time(i + 13)))
        out.write("</Time_Constraints_List>\n<Space_Constraints_List>\n")
        for i in range(quarter):
            out.write("<ConstraintRoomNotAvailableTimes><Weight_Percentage>100</Weight_Percentage><Room>R</Room>"
                      "<Not_Available_Time>%s</Not_Available_Time><Active>true</Active>"
                      "</ConstraintRoomNotAvailableTimes>\n" % time(i + 29))
        out.write("</Space_Constraints_List>\n</fet>\n")


def lesson_of_many_sets(count, path):
    """One day of count hours; the one teacher's one lesson is year Y's, and
    one lesson without a teacher in room R, for all count groups of Y at
    once, lasts the whole day: count sets of count hours each."""
    hours = [str(h + 1) for h in range(count)]
    one_teacher(path, ["Mon"], hours, {(0, 0): (1, "Y")})
    with open(data_file_of(path), "w", encoding="utf-8") as out:
        out.write('<?xml version="1.0" encoding="UTF-8"?>\n<fet>\n' + week_lists(["Mon"], hours))
        out.write("<Teachers_List><Teacher><Name>T</Name></Teacher></Teachers_List>\n")
        out.write("<Students_List>\n<Year><Name>Y</Name>\n")
        for i in range(count):
            out.write("<Group><Name>g%d</Name></Group>\n" % i)
        out.write("</Year>\n</Students_List>\n<Activities_List>\n")
        out.write("<Activity><Teacher>T</Teacher><Subject>S</Subject><Students>Y</Students><Duration>1</Duration>"
                  "<Id>1</Id><Active>true</Active></Activity>\n<Activity><Subject>Study</Subject>")
        for i in range(count):
            out.write("<Students>g%d</Students>" % i)
        out.write("<Duration>%d</Duration><Id>2</Id><Active>true</Active></Activity>\n" % count)
        out.write("</Activities_List>\n<Time_Constraints_List>\n" + locked(1, "Mon", "1") + locked(2, "Mon", "1"))
        out.write("</Time_Constraints_List>\n<Space_Constraints_List>\n<ConstraintActivityPreferredRoom>"
                  "<Weight_Percentage>100</Weight_Percentage><Activity_Id>2</Activity_Id><Room>R</Room>"
                  "<Active>true</Active></ConstraintActivityPreferredRoom>\n</Space_Constraints_List>\n</fet>\n")


def lessons_of_many_hours(count, path):
    """One day of count hours; count lessons without a teacher, each for a
    group of its own for the whole day."""
    hours = [str(h + 1) for h in range(count)]
    one_teacher(path, ["Mon"], hours, {(0, 0): (1, "Y")})
    with open(data_file_of(path), "w", encoding="utf-8") as out:
        out.write('<?xml version="1.0" encoding="UTF-8"?>\n<fet>\n' + week_lists(["Mon"], hours))
        out.write("<Teachers_List><Teacher><Name>T</Name></Teacher></Teachers_List>\n")
        out.write("<Students_List>\n<Year><Name>Y</Name>\n")
        for i in range(count):
            out.write("<Group><Name>g%d</Name></Group>\n" % i)
        out.write("</Year>\n</Students_List>\n<Activities_List>\n")
        out.write("<Activity><Teacher>T</Teacher><Subject>S</Subject><Students>Y</Students><Duration>1</Duration>"
                  "<Id>1</Id><Active>true</Active></Activity>\n")
        for i in range(count):
            out.write("<Activity><Subject>Study</Subject><Students>g%d</Students><Duration>%d</Duration>"
                      "<Id>%d</Id><Active>true</Active></Activity>\n" % (i, count, i + 2))
        out.write("</Activities_List>\n<Time_Constraints_List>\n" + locked(1, "Mon", "1"))
        for i in range(count):
            out.write(locked(i + 2, "Mon", "1"))
        out.write("</Time_Constraints_List>\n</fet>\n")


def year_not_available(count, path):
    """A year of one group of count subgroups, not available at the count
    hours of the day after the first, which has the one teacher's lesson
    for the year."""
    hours = [str(h + 1) for h in range(count + 1)]
    one_teacher(path, ["Mon"], hours, {(0, 0): (1, "Y")})
    with open(data_file_of(path), "w", encoding="utf-8") as out:
        out.write('<?xml version="1.0" encoding="UTF-8"?>\n<fet>\n' + week_lists(["Mon"], hours))
        out.write("<Teachers_List><Teacher><Name>T</Name></Teacher></Teachers_List>\n")
        out.write("<Students_List>\n<Year><Name>Y</Name>\n<Group><Name>G</Name>\n")
        for i in range(count):
            out.write("<Subgroup><Name>s%d</Name></Subgroup>\n" % i)
        out.write("</Group>\n</Year>\n</Students_List>\n<Activities_List>\n")
        out.write("<Activity><Teacher>T</Teacher><Subject>S</Subject><Students>Y</Students><Duration>1</Duration>"
                  "<Id>1</Id><Active>true</Active></Activity>\n</Activities_List>\n<Time_Constraints_List>\n")
        out.write(locked(1, "Mon", "1"))
        out.write("<ConstraintStudentsSetNotAvailableTimes><Weight_Percentage>100</Weight_Percentage>"
                  "<Students>Y</Students>")
        for hour in hours[1:]:
            out.write("<Not_Available_Time><Day>Mon</Day><Hour>%s</Hour></Not_Available_Time>" % hour)
        out.write("<Active>true</Active></ConstraintStudentsSetNotAvailableTimes>\n</Time_Constraints_List>\n</fet>\n")


def teacher_named_many_times(count, path):
    """One day of count hours, all of them the one teacher's lesson of
    activity 1; the data file's activity 1 names the teacher count times,
    with a Duration of count: it does not belong (the teacher would teach
    count lessons at once)."""
    hours = [str(h + 1) for h in range(count)]
    one_teacher(path, ["Mon"], hours, {(0, h): (1, "Y") for h in range(count)})
    with open(data_file_of(path), "w", encoding="utf-8") as out:
        out.write('<?xml version="1.0" encoding="UTF-8"?>\n<fet>\n' + week_lists(["Mon"], hours))
        out.write("<Teachers_List><Teacher><Name>T</Name></Teacher></Teachers_List>\n")
        out.write("<Students_List>\n<Year><Name>Y</Name></Year>\n</Students_List>\n<Activities_List>\n<Activity>")
        for _ in range(count):
            out.write("<Teacher>T</Teacher>")
        out.write("<Subject>S</Subject><Students>Y</Students><Duration>%d</Duration><Id>1</Id><Active>true</Active>"
                  "</Activity>\n</Activities_List>\n<Time_Constraints_List>\n" % count)
        out.write(locked(1, "Mon", "1") + "</Time_Constraints_List>\n</fet>\n")


def padded_data_file(megabytes, path):
    """A small school whose data file belongs, followed by NUL bytes up to
    that many MiB (a sparse file: the NULs take no disk)."""
    one_teacher(path, ["Mon"], ["1"], {(0, 0): (1, "Y")})
    with open(data_file_of(path), "w", encoding="utf-8") as out:
        out.write('<?xml version="1.0" encoding="UTF-8"?>\n<fet>\n' + week_lists(["Mon"], ["1"]))
        out.write("<Students_List><Year><Name>Y</Name></Year></Students_List>\n<Activities_List>\n")
        out.write("<Activity><Teacher>T</Teacher><Subject>S</Subject><Students>Y</Students><Duration>1</Duration>"
                  "<Id>1</Id><Active>true</Active></Activity>\n</Activities_List>\n<Time_Constraints_List>\n")
        out.write(locked(1, "Mon", "1") + "</Time_Constraints_List>\n</fet>\n")
        out.truncate(megabytes << 20)


# name: (what is measured, what the size counts, generator, sizes, step)
CASES = {
    "repeated-teacher": ("load: one teacher's element repeated", "elements", repeated_teacher,
                         [40000, 160000], lambda path, work: ["load", path]),
    "many-sheets": ("teachers export: a sheet per teacher, each with one lesson", "teachers", many_teachers,
                    [4900, 19600],
                    lambda path, work: ["export", "teachers", path, os.path.join(work, "book.xlsx")]),
    "shared-prefix-titles": ("teachers export: titles that clash on a shared prefix", "pairs",
                             shared_prefix_titles, [5000, 20000],
                             lambda path, work: ["export", "teachers", path, os.path.join(work, "book.xlsx")]),
    "subgroup-in-groups-load": ("load with the structure: a subgroup in N groups, hour i naming group i", "groups",
                                subgroup_in_groups, [45000, 180000], lambda path, work: ["structure", path]),
    "subgroup-in-groups-page": ("a group's page: a subgroup in N groups, hour i naming group i", "groups",
                                subgroup_in_groups, [45000, 180000],
                                lambda path, work: ["page", "students", "g1", path]),
    "without-teacher-load": ("load with the data file: N lessons without a teacher", "activities",
                             lessons_without_teacher, [25000, 100000], lambda path, work: ["structure", path]),
    "without-teacher-page": ("the room's page: N lessons without a teacher in room R", "activities",
                             lessons_without_teacher, [25000, 100000],
                             lambda path, work: ["page", "rooms", "R", path]),
    "without-teacher-statistics": ("FET's students statistics: N groups with a lesson without a teacher",
                                   "activities", lessons_without_teacher, [25000, 100000],
                                   lambda path, work: ["statistics", "students", path]),
    "one-teacher-load": ("load with the data file: N lessons of one teacher, all checked", "activities",
                         lessons_of_one_teacher, [25000, 100000], lambda path, work: ["structure", path]),
    "one-teacher-statistics": ("FET's teachers statistics: one teacher's N lessons", "activities",
                               lessons_of_one_teacher, [25000, 100000],
                               lambda path, work: ["statistics", "teachers", path]),
    "constraints-load": ("load with the data file: N breaks and not-available times", "constraints",
                         many_constraints, [25000, 100000], lambda path, work: ["structure", path]),
    "constraints-page": ("the year's page: N / 4 groups not available, N / 4 breaks", "constraints",
                         many_constraints, [25000, 100000], lambda path, work: ["page", "students", "Y", path]),
    "constraints-statistics": ("FET's students statistics: N breaks and not-available times", "constraints",
                               many_constraints, [25000, 100000],
                               lambda path, work: ["statistics", "students", path]),
    "many-sets-load": ("load with the data file: one lesson without a teacher of N sets and N hours", "sets",
                       lesson_of_many_sets, [10000, 40000], lambda path, work: ["structure", path]),
    "many-sets-page": ("a group's page: one lesson without a teacher of N sets and N hours", "sets",
                       lesson_of_many_sets, [10000, 40000], lambda path, work: ["page", "students", "g1", path]),
    "many-hours-load": ("load with the data file: N lessons without a teacher of N hours", "lessons",
                        lessons_of_many_hours, [2000, 8000], lambda path, work: ["structure", path]),
    "many-hours-page": ("a group's page: N lessons without a teacher of N hours", "lessons",
                        lessons_of_many_hours, [2000, 8000], lambda path, work: ["page", "students", "g1", path]),
    "year-unavailable-load": ("load with the data file: a year of N subgroups not available at N hours",
                              "subgroups", year_not_available, [20000, 80000], lambda path, work: ["structure", path]),
    "year-unavailable-page": ("a subgroup's page: a year of N subgroups not available at N hours", "subgroups",
                              year_not_available, [20000, 80000], lambda path, work: ["page", "students", "s1", path]),
    "year-unavailable-statistics": ("FET's students statistics: a year of N subgroups not available at N hours",
                                    "subgroups", year_not_available, [20000, 80000],
                                    lambda path, work: ["statistics", "students", path]),
    "teacher-named-load": ("load with the data file: a teacher named N times in an activity of N hours, checked",
                           "names", teacher_named_many_times, [25000, 100000],
                           lambda path, work: ["structure-any", path]),
    "padded-data-read": ("load beside a data file padded with NUL bytes to N MiB, read", "MiB",
                         padded_data_file, [16, 64], lambda path, work: ["structure-any", path]),
    "padded-data-refused": ("load beside a data file padded with NUL bytes to N MiB, not read", "MiB",
                            padded_data_file, [1024, 4096], lambda path, work: ["structure-any", path]),
}


def run_step(bench, step):
    result = subprocess.run([bench, "step"] + step, stdout=subprocess.PIPE, check=True, text=True)
    values = {}
    for line in result.stdout.splitlines():
        key, _, value = line.partition(" ")
        values[key] = float(value)
    return values


def count_instructions(bench, step):
    result = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null", bench, "step"] + step,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, check=True, text=True)
    for line in result.stderr.splitlines():
        if "Collected :" in line:
            return int(line.split(":")[-1])
    raise RuntimeError("callgrind printed no count")


def ratio(value, first):
    """value / first for the table, "-" where the first size measured nothing."""
    return "%.2f" % (value / first) if first > 0 else "-"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("bench")
    parser.add_argument("work")
    parser.add_argument("--repeat", type=int, default=3)
    parser.add_argument("--cases", default=",".join(CASES))
    parser.add_argument("--instructions", action="store_true")
    args = parser.parse_args()
    os.makedirs(args.work, exist_ok=True)

    columns = ["case", "size", "file MB", "best ms", "peak over start MB", "size ×", "time ×", "peak ×"]
    if args.instructions:
        columns += ["instructions (M)", "instructions ×"]
    print("| " + " | ".join(columns) + " |")
    print("|" + "---|" * len(columns))
    for name in args.cases.split(","):
        title, unit, generate, sizes, step = CASES[name]
        first = None
        for size in sizes:
            path = os.path.join(args.work, "%s-%d_teachers.xml" % (name, size))
            if not os.path.exists(path):
                generate(size, path)
            runs = [run_step(args.bench, step(path, args.work)) for _ in range(args.repeat)]
            best = min(run["ms"] for run in runs)
            peak = max(run["peak_kb"] - run["base_kb"] for run in runs) / 1024
            instructions = count_instructions(args.bench, step(path, args.work)) if args.instructions else 0
            megabytes = os.path.getsize(path) / 1e6
            if first is None:
                first = (size, best, peak, instructions)
            cells = [title, "%d %s" % (size, unit), "%.1f" % megabytes, "%.0f" % best, "%.1f" % peak,
                     "%.1f" % (size / first[0]), ratio(best, first[1]), ratio(peak, first[2])]
            if args.instructions:
                cells += ["%.0f" % (instructions / 1e6), ratio(instructions, first[3])]
            print("| " + " | ".join(cells) + " |")
            sys.stdout.flush()


if __name__ == "__main__":
    main()
