#!/usr/bin/python3
"""Writes the cells of a dump from orvalis-bench with openpyxl in write-only
mode, the way a user would script the export: one sheet per sheet record,
one appended row per row record, None for an empty text. Prints the time
from creating the workbook to the end of its save, in milliseconds.

    /usr/bin/python3 bench/bare_openpyxl.py CELLS.dump OUT.xlsx
"""
import struct
import sys
import time

from openpyxl import Workbook

MAGIC = b"ORVCELLS1\n"


def read_dump(path):
    with open(path, "rb") as stream:
        data = stream.read()
    if not data.startswith(MAGIC):
        raise ValueError("not a cell dump: " + path)
    number = struct.Struct("=I")
    at = len(MAGIC)
    sheets = []
    rows = None
    while True:
        tag = data[at:at + 1]
        at += 1
        if tag == b"E":
            return sheets
        if tag == b"S":
            (length,) = number.unpack_from(data, at)
            at += 4
            rows = []
            sheets.append((data[at:at + length].decode("utf-8"), rows))
            at += length + 1
        elif tag == b"R":
            (count,) = number.unpack_from(data, at)
            at += 4
            row = []
            for _ in range(count):
                (length,) = number.unpack_from(data, at)
                at += 4
                row.append(data[at:at + length].decode("utf-8") if length else None)
                at += length + 1
            rows.append(row)
        else:
            raise ValueError("broken cell dump: " + path)


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    sheets = read_dump(sys.argv[1])
    start = time.perf_counter()
    workbook = Workbook(write_only=True)
    for title, rows in sheets:
        sheet = workbook.create_sheet(title)
        for row in rows:
            sheet.append(row)
    workbook.save(sys.argv[2])
    print("ms %.6f" % ((time.perf_counter() - start) * 1000.0))
    return 0


if __name__ == "__main__":
    sys.exit(main())
