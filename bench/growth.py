#!/usr/bin/env python3
"""Growth of hostile inputs: each case is run at two sizes, the second four
times the first, through orvalis-cli, and its wall time, peak resident
size and instruction count (valgrind's callgrind, which does not vary from
run to run as wall time does) are printed as a Markdown table with the
ratios. Linear growth gives ratios near 4 (memory less, since the
process's own few megabytes do not grow); quadratic growth would give 16.

    bench/growth.py ORVALIS_CLI [WORK_FOLDER]

The inputs are written into WORK_FOLDER (a new temporary folder by
default)."""

import os
import re
import subprocess
import sys
import tempfile
import time


DAYS = ["Mon", "Tue", "Wed", "Thu", "Fri"]
HOURS_PER_DAY = 10


def subgroup_in_many_groups(folder, n):
    """One subgroup in n groups of one year; hour i of the one teacher's one
    day names group i. Every group shares the subgroup with every other, so
    every group's week holds all n hours. The data file belongs: it places
    the same activities."""
    base = os.path.join(folder, f"groups{n}")
    hours = [str(i + 1) for i in range(n)]
    with open(base + "_teachers.xml", "w", encoding="utf-8") as out:
        out.write('<?xml version="1.0" encoding="UTF-8"?>\n<Teachers_Timetable>\n')
        out.write('<Teacher name="T"><Day name="Mon">\n')
        for i in range(n):
            out.write(f'<Hour name="{i + 1}"><Activity id="{i + 1}"/><Subject name="S"/>'
                      f'<Students name="g{i}"/><Room name="R"/></Hour>\n')
        out.write("</Day></Teacher>\n</Teachers_Timetable>\n")
    with open(base + "_data_and_timetable.fet", "w", encoding="utf-8") as out:
        out.write('<?xml version="1.0" encoding="UTF-8"?>\n<fet version="6.8.5">\n')
        out.write(week_lists(["Mon"], hours))
        out.write("<Students_List>\n<Year><Name>Y</Name>\n")
        for i in range(n):
            out.write(f"<Group><Name>g{i}</Name><Subgroup><Name>s</Name></Subgroup></Group>\n")
        out.write("</Year>\n</Students_List>\n<Activities_List>\n")
        for i in range(n):
            out.write(f"<Activity><Teacher>T</Teacher><Subject>S</Subject><Students>g{i}</Students>"
                      f"<Duration>1</Duration><Id>{i + 1}</Id><Active>true</Active></Activity>\n")
        out.write("</Activities_List>\n<Time_Constraints_List>\n")
        for i in range(n):
            out.write(locked(i + 1, "Mon", hours[i]))
        out.write("</Time_Constraints_List>\n</fet>\n")
    return base + "_teachers.xml"


def week_lists(days, hours):
    return ("<Days_List>\n" + "".join(f"<Day><Name>{d}</Name></Day>\n" for d in days) + "</Days_List>\n"
            "<Hours_List>\n" + "".join(f"<Hour><Name>{h}</Name></Hour>\n" for h in hours) + "</Hours_List>\n")


def teachers_file(path, teacher, days, hours, lessons):
    """A teachers file of one teacher with every day and hour; lessons maps
    (day, hour) to (activity id, students set)."""
    with open(path, "w", encoding="utf-8") as out:
        out.write(f'<?xml version="1.0" encoding="UTF-8"?>\n<Teachers_Timetable>\n<Teacher name="{teacher}">\n')
        for d, day in enumerate(days):
            out.write(f'<Day name="{day}">\n')
            for h, hour in enumerate(hours):
                lesson = lessons.get((d, h))
                inside = "" if lesson is None else (f'<Activity id="{lesson[0]}"/><Subject name="S"/>'
                                                    f'<Students name="{lesson[1]}"/><Room name="R"/>')
                out.write(f'<Hour name="{hour}">{inside}</Hour>\n')
            out.write("</Day>\n")
        out.write("</Teacher>\n</Teachers_Timetable>\n")


def locked(activity, day, hour):
    return (f"<ConstraintActivityPreferredStartingTime><Weight_Percentage>100</Weight_Percentage>"
            f"<Activity_Id>{activity}</Activity_Id><Preferred_Day>{day}</Preferred_Day>"
            f"<Preferred_Hour>{hour}</Preferred_Hour><Active>true</Active>"
            f"</ConstraintActivityPreferredStartingTime>\n")


def activities_without_teacher(folder, n):
    """A week of 5 days of 10 hours; one year of n groups; the one teacher's
    one lesson is the year's, and each group has a lesson without a teacher
    in room R at hour i of the 50, so that R's week holds all n."""
    base = os.path.join(folder, f"untaught{n}")
    hours = [str(h + 1) for h in range(HOURS_PER_DAY)]
    teachers_file(base + "_teachers.xml", "T", DAYS, hours, {(0, 0): (1, "Y")})
    with open(base + "_data_and_timetable.fet", "w", encoding="utf-8") as out:
        out.write('<?xml version="1.0" encoding="UTF-8"?>\n<fet version="6.8.5">\n<Institution_Name>Growth</Institution_Name>\n')
        out.write(week_lists(DAYS, hours))
        out.write("<Teachers_List><Teacher><Name>T</Name></Teacher></Teachers_List>\n<Students_List><Year><Name>Y</Name>\n")
        for i in range(n):
            out.write(f"<Group><Name>g{i}</Name></Group>\n")
        out.write("</Year></Students_List>\n<Activities_List>\n")
        out.write("<Activity><Teacher>T</Teacher><Subject>S</Subject><Students>Y</Students><Duration>1</Duration>"
                  "<Id>1</Id><Active>true</Active></Activity>\n")
        for i in range(n):
            out.write(f"<Activity><Subject>Study</Subject><Students>g{i}</Students><Duration>1</Duration>"
                      f"<Id>{i + 2}</Id><Active>true</Active></Activity>\n")
        out.write("</Activities_List>\n<Time_Constraints_List>\n")
        out.write(locked(1, DAYS[0], hours[0]))
        for i in range(n):
            slot = i % (len(DAYS) * HOURS_PER_DAY)
            out.write(locked(i + 2, DAYS[slot // HOURS_PER_DAY], hours[slot % HOURS_PER_DAY]))
        out.write("</Time_Constraints_List>\n<Space_Constraints_List>\n")
        for i in range(n):
            out.write(f"<ConstraintActivityPreferredRoom><Weight_Percentage>100</Weight_Percentage>"
                      f"<Activity_Id>{i + 2}</Activity_Id><Room>R</Room><Active>true</Active>"
                      f"</ConstraintActivityPreferredRoom>\n")
        out.write("</Space_Constraints_List>\n</fet>\n")
    return base + "_teachers.xml"


def activities_of_one_teacher(folder, n):
    """One day of n hours; the one teacher has a lesson in every hour, each
    its own activity for a set of its own, which both files give."""
    base = os.path.join(folder, f"taught{n}")
    hours = [f"h{h}" for h in range(n)]
    teachers_file(base + "_teachers.xml", "T", ["Mon"], hours, {(0, h): (h + 1, f"s{h}") for h in range(n)})
    with open(base + "_data_and_timetable.fet", "w", encoding="utf-8") as out:
        out.write('<?xml version="1.0" encoding="UTF-8"?>\n<fet version="6.8.5">\n')
        out.write(week_lists(["Mon"], hours))
        out.write("<Teachers_List><Teacher><Name>T</Name></Teacher></Teachers_List>\n<Students_List><Year><Name>Y</Name>\n")
        for h in range(n):
            out.write(f"<Group><Name>s{h}</Name></Group>\n")
        out.write("</Year></Students_List>\n<Activities_List>\n")
        for h in range(n):
            out.write(f"<Activity><Teacher>T</Teacher><Subject>S</Subject><Students>s{h}</Students>"
                      f"<Duration>1</Duration><Id>{h + 1}</Id><Active>true</Active></Activity>\n")
        out.write("</Activities_List>\n<Time_Constraints_List>\n")
        for h in range(n):
            out.write(locked(h + 1, "Mon", hours[h]))
        out.write("</Time_Constraints_List>\n</fet>\n")
    return base + "_teachers.xml"


def many_constraints(folder, n):
    """A week of 5 days of 10 hours, a year of n / 4 groups, the one
    teacher's one lesson the year's; n constraints, a quarter each of
    breaks, the teacher's, the groups' and room R's not-available times,
    constraint i at hour i of the 50."""
    base = os.path.join(folder, f"constraints{n}")
    hours = [str(h + 1) for h in range(HOURS_PER_DAY)]
    teachers_file(base + "_teachers.xml", "T", DAYS, hours, {(0, 0): (1, "Y")})
    quarter = n // 4

    def time(i):
        slot = 1 + i % (len(DAYS) * HOURS_PER_DAY - 1)  # never the lesson's
        return f"<Day>{DAYS[slot // HOURS_PER_DAY]}</Day><Hour>{hours[slot % HOURS_PER_DAY]}</Hour>"

    with open(base + "_data_and_timetable.fet", "w", encoding="utf-8") as out:
        out.write('<?xml version="1.0" encoding="UTF-8"?>\n<fet version="6.8.5">\n')
        out.write(week_lists(DAYS, hours))
        out.write("<Teachers_List><Teacher><Name>T</Name></Teacher></Teachers_List>\n<Students_List><Year><Name>Y</Name>\n")
        for i in range(quarter):
            out.write(f"<Group><Name>g{i}</Name></Group>\n")
        out.write("</Year></Students_List>\n<Activities_List>\n")
        out.write("<Activity><Teacher>T</Teacher><Subject>S</Subject><Students>Y</Students><Duration>1</Duration>"
                  "<Id>1</Id><Active>true</Active></Activity>\n</Activities_List>\n<Time_Constraints_List>\n")
        out.write(locked(1, DAYS[0], hours[0]))
        for i in range(quarter):
            out.write(f"<ConstraintBreakTimes><Weight_Percentage>100</Weight_Percentage>"
                      f"<Break_Time>{time(i)}</Break_Time><Active>true</Active></ConstraintBreakTimes>\n")
            out.write(f"<ConstraintTeacherNotAvailableTimes><Weight_Percentage>100</Weight_Percentage>"
                      f"<Teacher>T</Teacher><Not_Available_Time>{time(i + 7)}</Not_Available_Time>"
                      f"<Active>true</Active></ConstraintTeacherNotAvailableTimes>\n")
            out.write(f"<ConstraintStudentsSetNotAvailableTimes><Weight_Percentage>100</Weight_Percentage>"
                      f"<Students>g{i}</Students><Not_Available_Time>{time(i + 13)}</Not_Available_Time>"
                      f"<Active>true</Active></ConstraintStudentsSetNotAvailableTimes>\n")
        out.write("</Time_Constraints_List>\n<Space_Constraints_List>\n")
        for i in range(quarter):
            out.write(f"<ConstraintRoomNotAvailableTimes><Weight_Percentage>100</Weight_Percentage><Room>R</Room>"
                      f"<Not_Available_Time>{time(i + 29)}</Not_Available_Time><Active>true</Active>"
                      f"</ConstraintRoomNotAvailableTimes>\n")
        out.write("</Space_Constraints_List>\n</fet>\n")
    return base + "_teachers.xml"


# (what, input maker, first size, commands as argument lists after the CLI,
# with FILE for the input)
CASES = [
    ("a subgroup in N groups, hour i naming group i", subgroup_in_many_groups, 45000,
     [["list", "students", "FILE"], ["page", "students", "g1", "FILE"]]),
    ("N activities without a teacher, in one room", activities_without_teacher, 25000,
     [["statistics", "students", "FILE"], ["page", "room", "R", "FILE"]]),
    ("N activities of one teacher, on a day of N hours", activities_of_one_teacher, 25000,
     [["statistics", "teachers", "FILE"], ["page", "teacher", "T", "FILE"]]),
    ("N constraints: breaks and not-available times", many_constraints, 25000,
     [["statistics", "students", "FILE"], ["page", "students", "Y", "FILE"]]),
]


def run(cli, arguments):
    """Wall seconds and peak resident megabytes of one run."""
    start = time.monotonic()
    child = subprocess.Popen([cli] + arguments, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(child.pid, 0)
    seconds = time.monotonic() - start
    child.returncode = os.waitstatus_to_exitcode(status)
    # A message (a data file that does not belong, say) means the case did
    # not measure what it is for.
    told = child.stderr.read().decode(errors='replace')
    if child.returncode != 0 or told:
        sys.exit(f"{' '.join(arguments)} failed: {told}")
    return seconds, usage.ru_maxrss / 1024


def instructions(cli, arguments):
    """Instructions of one run, counted by callgrind."""
    counted = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null", cli] + arguments,
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, check=True)
    return int(re.search(r"Collected : (\d+)", counted.stderr).group(1))


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    cli = sys.argv[1]
    folder = sys.argv[2] if len(sys.argv) == 3 else tempfile.mkdtemp(prefix="orvalis-growth-")
    os.makedirs(folder, exist_ok=True)
    print("| case | command | N | s | peak MB | M instructions | 4N | s | peak MB | M instructions "
          "| time ratio | memory ratio | instructions ratio |")
    print("|---|---|---|---|---|---|---|---|---|---|---|---|---|")
    for what, make, first, commands in CASES:
        files = {n: make(folder, n) for n in (first, 4 * first)}
        for command in commands:
            figures = {}
            for n, path in files.items():
                arguments = [path if word == "FILE" else word for word in command]
                figures[n] = run(cli, arguments) + (instructions(cli, arguments),)
            (t1, m1, i1), (t4, m4, i4) = figures[first], figures[4 * first]
            shown = " ".join(word for word in command if word != "FILE")
            print(f"| {what} | `{shown}` | {first:,} | {t1:.2f} | {m1:.1f} | {i1 / 1e6:,.0f} "
                  f"| {4 * first:,} | {t4:.2f} | {m4:.1f} | {i4 / 1e6:,.0f} "
                  f"| {t4 / t1:.1f} | {m4 / m1:.1f} | {i4 / i1:.2f} |")


if __name__ == "__main__":
    main()
