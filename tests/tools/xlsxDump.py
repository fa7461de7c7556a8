#!/usr/bin/python3
"""Prints what openpyxl reads from a workbook as JSON: every sheet in order
with its title and the cells that exist, each with its value, data type,
font, alignment and fill. Exits 1 with the reason on standard error when
openpyxl cannot read the workbook.

Usage: xlsxDump.py WORKBOOK.xlsx
"""
import json
import sys

import openpyxl


def color_of(color):
    if color is None:
        return {"type": None, "theme": None, "rgb": None}
    return {
        "type": color.type,
        "theme": color.theme if color.type == "theme" else None,
        "rgb": color.rgb if color.type == "rgb" else None,
    }


def cell_of(cell):
    font = cell.font
    return {
        "row": cell.row,
        "col": cell.column,
        "value": cell.value,
        "type": cell.data_type,
        "styled": bool(cell.has_style and cell.style_id != 0),
        "font": {
            "name": font.name,
            "size": float(font.sz) if font.sz is not None else None,
            "color": color_of(font.color),
            "bold": bool(font.b),
            "italic": bool(font.i),
            "underline": font.u,
            "strike": bool(font.strike),
        },
        "horizontal": cell.alignment.horizontal,
        "vertical": cell.alignment.vertical,
        "wrap": bool(cell.alignment.wrap_text),
        "fill": cell.fill.fill_type,
    }


def main():
    try:
        workbook = openpyxl.load_workbook(sys.argv[1])
    except Exception as error:  # any reason openpyxl gives is a failure to read
        print("openpyxl cannot read %s: %s" % (sys.argv[1], error), file=sys.stderr)
        return 1
    sheets = []
    for sheet in workbook.worksheets:
        # Only the cells stored in the file, in row order.
        cells = [cell_of(cell) for _, cell in sorted(sheet._cells.items())]
        sheets.append({"title": sheet.title, "cells": cells})
    json.dump({"sheets": sheets}, sys.stdout, ensure_ascii=False)
    return 0


if __name__ == "__main__":
    sys.exit(main())
