#!/usr/bin/python3
"""Writes the cells of a dump from orvalis-bench with openpyxl in write-only
mode, the way a user would script the export: one sheet per sheet record,
one appended row per row record, None for an empty text, numbers as
numbers; formats, sizes and page set-up are left out. Prints the time from
creating the workbook to the end of its save, in milliseconds.

    /usr/bin/python3 bench/bare_openpyxl.py CELLS.dump OUT.xlsx
"""
import struct
import sys
import time

from openpyxl import Workbook

MAGIC = b"ORVCELLS3\n"
NUMBER_STYLE = 1


def read_dump(path):
    with open(path, "rb") as stream:
        data = stream.read()
    if not data.startswith(MAGIC):
        raise ValueError("not a cell dump: " + path)
    number = struct.Struct("=I")
    at = len(MAGIC)

    def text():
        nonlocal at
        (length,) = number.unpack_from(data, at)
        at += 4
        value = data[at:at + length].decode("utf-8")
        at += length + 1
        return value

    sheets = []
    rows = None
    while True:
        tag = data[at:at + 1]
        at += 1
        if tag == b"E":
            return sheets
        if tag == b"S":
            rows = []
            sheets.append((text(), rows))
            at += 1  # flags
            text()  # page header
        elif tag == b"R":
            (count,) = number.unpack_from(data, at)
            at += 4 + 8  # the count, the height
            row = []
            for _ in range(count):
                style = data[at]
                at += 1
                value = text()
                row.append((int(value) if style == NUMBER_STYLE else value) if value else None)
            rows.append(row)
        elif tag == b"W":
            (count,) = number.unpack_from(data, at)
            at += 4 + 8 * count
        elif tag == b"P":
            at += 1 + 2 + 1 + 1  # one page, scale, repeated row and column
            for _ in range(2):  # the row breaks, then the column breaks
                (count,) = number.unpack_from(data, at)
                at += 4 + 4 * count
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
