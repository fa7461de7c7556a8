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


def subgroup_in_many_groups(folder, n):
    """One subgroup in n groups of one year; hour i of the one teacher's one
    day names group i. Every group shares the subgroup with every other, so
    every group's week holds all n hours."""
    base = os.path.join(folder, f"groups{n}")
    with open(base + "_teachers.xml", "w", encoding="utf-8") as out:
        out.write('<?xml version="1.0" encoding="UTF-8"?>\n<Teachers_Timetable>\n')
        out.write('<Teacher name="T"><Day name="Mon">\n')
        for i in range(n):
            out.write(f'<Hour name="{i + 1}"><Activity id="{i + 1}"/><Subject name="S"/>'
                      f'<Students name="g{i}"/><Room name="R"/></Hour>\n')
        out.write("</Day></Teacher>\n</Teachers_Timetable>\n")
    with open(base + "_data_and_timetable.fet", "w", encoding="utf-8") as out:
        out.write('<?xml version="1.0" encoding="UTF-8"?>\n<fet version="6.8.5">\n<Students_List>\n')
        out.write("<Year><Name>Y</Name>\n")
        for i in range(n):
            out.write(f"<Group><Name>g{i}</Name><Subgroup><Name>s</Name></Subgroup></Group>\n")
        out.write("</Year>\n</Students_List>\n</fet>\n")
    return base + "_teachers.xml"


# (what, input maker, first size, commands as argument lists after the CLI,
# with FILE for the input)
CASES = [
    ("a subgroup in N groups, hour i naming group i", subgroup_in_many_groups, 45000,
     [["list", "students", "FILE"], ["page", "students", "g1", "FILE"]]),
]


def run(cli, arguments):
    """Wall seconds and peak resident megabytes of one run."""
    start = time.monotonic()
    child = subprocess.Popen([cli] + arguments, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(child.pid, 0)
    seconds = time.monotonic() - start
    child.returncode = os.waitstatus_to_exitcode(status)
    if child.returncode != 0:
        sys.exit(f"{' '.join(arguments)} failed: {child.stderr.read().decode(errors='replace')}")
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
