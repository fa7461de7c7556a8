#!/usr/bin/python3
"""Writes the cells of a dump from orvalis-bench with openpyxl in write-only
mode, the way a user would script the export: one sheet per sheet record,
its rows appended from the top, None for an empty or blank cell, numbers
as numbers; formats, sizes, merges and page set-up are left out. Prints
the time from creating the workbook to the end of its save, in
milliseconds.

    /usr/bin/python3 bench/bare_openpyxl.py CELLS.dump OUT.xlsx
"""
import struct
import sys
import time

from openpyxl import Workbook

MAGIC = b"ORVCELLS5\n"

# The fixed part of each record after its tag (a text follows 'T').
PLACE = struct.Struct("=IHB")  # row, column, style
FIXED = {b"B": PLACE.size, b"M": 4 + 4 + 2 + 1, b"H": 4 + 8, b"W": 2 + 2 + 8}


def read_dump(path):
    """The sheets as (title, rows), each row a list of its cells' values."""
    with open(path, "rb") as stream:
        data = stream.read()
    if not data.startswith(MAGIC):
        raise ValueError("not a cell dump: " + path)
    count = struct.Struct("=I")
    number = struct.Struct("=d")
    at = len(MAGIC)

    def text():
        nonlocal at
        (length,) = count.unpack_from(data, at)
        at += 4
        value = data[at:at + length].decode("utf-8")
        at += length + 1
        return value

    def put(rows, row, column, value):
        while len(rows) <= row:
            rows.append([])
        cells = rows[row]
        while len(cells) <= column:
            cells.append(None)
        cells[column] = value

    sheets = []
    rows = None
    while True:
        tag = data[at:at + 1]
        at += 1
        if tag == b"E":
            return sheets
        if tag == b"F":
            at += 1
            text()
            at += 8
        elif tag == b"S":
            rows = []
            sheets.append((text(), rows))
            text()  # the page header
            at += 1  # flags
        elif tag == b"R":
            (sheet,) = count.unpack_from(data, at)
            at += count.size
            rows = sheets[sheet][1]
        elif tag == b"T":
            row, column, _ = PLACE.unpack_from(data, at)
            at += PLACE.size
            put(rows, row, column, text())
        elif tag == b"N":
            row, column, _ = PLACE.unpack_from(data, at)
            at += PLACE.size
            put(rows, row, column, int(number.unpack_from(data, at)[0]))
            at += 8
        elif tag in FIXED:
            at += FIXED[tag]
        elif tag == b"P":
            at += 1 + 2 + 1 + 1  # one page, scale, repeated row and column
            for _ in range(2):  # the row breaks, then the column breaks
                (breaks,) = count.unpack_from(data, at)
                at += 4 + 4 * breaks
            at += 8 + 8  # the margins
            text()  # the footer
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
