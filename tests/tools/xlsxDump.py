#!/usr/bin/python3
"""Prints what openpyxl reads from a workbook as JSON: every sheet in order
with its title, its page set-up (orientation, fitting or scale, page header
and footer, direction, frozen panes, print titles, page breaks), its column
widths and row heights, its merged ranges ("D4:D5"), and the cells that exist, each with its value, data
type, font, alignment, borders and fill. Exits 1 with the reason on standard error
when openpyxl cannot read the workbook.

With --lines it prints the same as lines of text instead, to compare with a
stored copy: each distinct cell format once, numbered, then per sheet its
title, page set-up, widths and heights, and one line per cell with its
reference, format number and value.

Usage: xlsxDump.py [--lines] WORKBOOK.xlsx
"""
import json
import sys

import openpyxl
from openpyxl.utils import get_column_letter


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
        # The border style of each side: left, right, top, bottom.
        "borders": [side.style for side in (cell.border.left, cell.border.right, cell.border.top, cell.border.bottom)],
    }


def page_of(sheet):
    setup = sheet.page_setup
    properties = sheet.sheet_properties.pageSetUpPr
    return {
        "orientation": setup.orientation,
        "fitToPage": bool(properties is not None and properties.fitToPage),
        # Left out, both mean one page.
        "fitToWidth": 1 if setup.fitToWidth is None else setup.fitToWidth,
        "fitToHeight": 1 if setup.fitToHeight is None else setup.fitToHeight,
        "scale": setup.scale,
        "header": sheet.oddHeader.center.text,
        "headerLeft": sheet.oddHeader.left.text,
        "footer": sheet.oddFooter.center.text,
        # The size given to the header's and footer's centre, 0 when none.
        "headerSize": sheet.oddHeader.center.size or 0,
        "footerSize": sheet.oddFooter.center.size or 0,
        "rightToLeft": bool(sheet.sheet_view.rightToLeft),
        "freeze": sheet.freeze_panes,
        "titleRows": sheet.print_title_rows,
        "titleCols": sheet.print_title_cols,
        # Page breaks before these rows or columns, counted from 0.
        "rowBreaks": [brk.id for brk in sheet.row_breaks.brk],
        "colBreaks": [brk.id for brk in sheet.col_breaks.brk],
    }


def widths_of(sheet):
    """Column widths by column number, of the columns that have one."""
    widths = {}
    for key, dimension in sheet.column_dimensions.items():
        if dimension.customWidth and dimension.width:
            for column in range(dimension.min or 0, (dimension.max or 0) + 1):
                widths[str(column)] = dimension.width
    return widths


def heights_of(sheet):
    return {str(row): dimension.height for row, dimension in sheet.row_dimensions.items()
            if dimension.height is not None}


def print_lines(sheets):
    formats = {}
    lines = []
    for sheet in sheets:
        lines.append("== " + sheet["title"])
        lines.append("page " + json.dumps(sheet["page"], sort_keys=True, ensure_ascii=False))
        lines.append("widths " + " ".join("%s=%g" % item for item in sheet["widths"].items()))
        lines.append("heights " + " ".join("%s=%g" % item for item in sheet["heights"].items()))
        for cell in sheet["cells"]:
            form = json.dumps({key: value for key, value in cell.items() if key not in ("row", "col", "value")},
                              sort_keys=True, ensure_ascii=False)
            number = formats.setdefault(form, len(formats))
            lines.append("%s%d %d %s" % (get_column_letter(cell["col"]), cell["row"], number,
                                         json.dumps(cell["value"], ensure_ascii=False)))
    print("formats")
    for form, number in formats.items():
        print(number, form)
    print("\n".join(lines))


def main():
    arguments = sys.argv[1:]
    as_lines = arguments[:1] == ["--lines"]
    path = arguments[-1]
    try:
        workbook = openpyxl.load_workbook(path)
    except Exception as error:  # any reason openpyxl gives is a failure to read
        print("openpyxl cannot read %s: %s" % (path, error), file=sys.stderr)
        return 1
    sheets = []
    for sheet in workbook.worksheets:
        # Only the cells stored in the file, in row order.
        cells = [cell_of(cell) for _, cell in sorted(sheet._cells.items())]
        sheets.append({"title": sheet.title, "cells": cells, "page": page_of(sheet), "widths": widths_of(sheet),
                       "heights": heights_of(sheet),
                       "merged": sorted(str(merged) for merged in sheet.merged_cells.ranges)})
    if as_lines:
        print_lines(sheets)
    else:
        json.dump({"sheets": sheets}, sys.stdout, ensure_ascii=False)
    return 0


if __name__ == "__main__":
    sys.exit(main())
