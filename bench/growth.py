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


def subgroup_in_groups(count, path):
    """One subgroup in count groups of one year, with the data file beside
    the teachers file; hour i of the one teacher's one day names group i.
    Every group shares the subgroup with every other, so every group's week
    holds every hour."""
    with open(path, "w", encoding="utf-8") as out:
        out.write('<?xml version="1.0" encoding="UTF-8"?>\n<Teachers_Timetable>\n<Teacher name="T"><Day name="Mon">\n')
        for i in range(count):
            out.write('<Hour name="%d"><Activity id="%d"/><Subject name="S"/><Students name="g%d"/></Hour>\n'
                      % (i + 1, i + 1, i))
        out.write("</Day></Teacher>\n</Teachers_Timetable>\n")
    data = path[: -len("_teachers.xml")] + "_data_and_timetable.fet"
    with open(data, "w", encoding="utf-8") as out:
        out.write('<?xml version="1.0" encoding="UTF-8"?>\n<fet>\n<Students_List>\n<Year><Name>Y</Name>\n')
        for i in range(count):
            out.write("<Group><Name>g%d</Name><Subgroup><Name>s</Name></Subgroup></Group>\n" % i)
        out.write("</Year>\n</Students_List>\n</fet>\n")


# name: (what is measured, what the size counts, generator, sizes, step)
CASES = {
    "repeated-teacher": ("load: one teacher's element repeated", "elements", repeated_teacher,
                         [40000, 160000], lambda path, work: ["load", path]),
    "shared-prefix-titles": ("teachers export: titles that clash on a shared prefix", "pairs",
                             shared_prefix_titles, [5000, 20000],
                             lambda path, work: ["export", "teachers", path, os.path.join(work, "book.xlsx")]),
    "subgroup-in-groups-load": ("load with the structure: a subgroup in N groups, hour i naming group i", "groups",
                                subgroup_in_groups, [45000, 180000], lambda path, work: ["structure", path]),
    "subgroup-in-groups-page": ("a group's page: a subgroup in N groups, hour i naming group i", "groups",
                                subgroup_in_groups, [45000, 180000],
                                lambda path, work: ["page", "students", "g1", path]),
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
                     "%.1f" % (size / first[0]), "%.2f" % (best / first[1]), "%.2f" % (peak / first[2])]
            if args.instructions:
                cells += ["%.0f" % (instructions / 1e6), "%.2f" % (instructions / first[3])]
            print("| " + " | ".join(cells) + " |")
            sys.stdout.flush()


if __name__ == "__main__":
    main()
