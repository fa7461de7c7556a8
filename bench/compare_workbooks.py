#!/usr/bin/python3
"""Tells whether two .xlsx workbooks hold the same sheets, in the same order
and with the same titles, and in them the same text cells at the same
places. Formats are not compared. Reads the packages directly (zipfile and
ElementTree), so that large workbooks compare in seconds; shared and inline
strings are both understood.

    /usr/bin/python3 bench/compare_workbooks.py [--parts] A.xlsx B.xlsx

With --parts, the two packages must also hold the same parts with the same
bytes, the dates of docProps/core.xml aside: the same cells in the same
formats, row heights, column widths, merges and page set-up, for two
workbooks that libxlsxwriter wrote in the same mode.

Exit status 0 when they match, 1 with the first difference otherwise.
"""
import posixpath
import re
import sys
import xml.etree.ElementTree as ET
import zipfile

MAIN = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"
REL = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}"
PKG_REL = "{http://schemas.openxmlformats.org/package/2006/relationships}"


def text_of(element):
    """The text of a <si> or <is>: its <t>, or the <t>s of its runs."""
    return "".join(t.text or "" for t in element.iter(MAIN + "t"))


def shared_strings(package):
    try:
        data = package.read("xl/sharedStrings.xml")
    except KeyError:
        return []
    return [text_of(si) for si in ET.fromstring(data).iter(MAIN + "si")]


def sheet_parts(package):
    workbook = ET.fromstring(package.read("xl/workbook.xml"))
    rels = ET.fromstring(package.read("xl/_rels/workbook.xml.rels"))
    targets = {rel.get("Id"): rel.get("Target") for rel in rels.iter(PKG_REL + "Relationship")}
    for sheet in workbook.iter(MAIN + "sheet"):
        target = targets[sheet.get(REL + "id")]
        part = target.lstrip("/") if target.startswith("/") else posixpath.normpath("xl/" + target)
        yield sheet.get("name"), part


def cells_of(package, part, strings):
    cells = []
    with package.open(part) as stream:
        for _, element in ET.iterparse(stream):
            if element.tag != MAIN + "c":
                continue
            kind = element.get("t")
            if kind == "s":
                value = strings[int(element.find(MAIN + "v").text)]
            elif kind == "inlineStr":
                value = text_of(element.find(MAIN + "is"))
            else:
                v = element.find(MAIN + "v")
                value = None if v is None else v.text
            if value is not None and value != "":
                cells.append((element.get("r"), kind in ("s", "inlineStr", "str"), value))
            element.clear()
    return cells


def workbook_cells(path):
    with zipfile.ZipFile(path) as package:
        strings = shared_strings(package)
        return [(title, cells_of(package, part, strings)) for title, part in sheet_parts(package)]


DATES = re.compile(rb"<dcterms:(created|modified)[^>]*>[^<]*</dcterms:\1>")


def part_bytes(package, name):
    data = package.read(name)
    return DATES.sub(b"", data) if name == "docProps/core.xml" else data


def first_part_difference(first_path, second_path):
    """The first part that differs, with the bytes around where it does; None when all are the same."""
    with zipfile.ZipFile(first_path) as first, zipfile.ZipFile(second_path) as second:
        if first.namelist() != second.namelist():
            return "the parts differ: %d and %d parts" % (len(first.namelist()), len(second.namelist()))
        for name in first.namelist():
            a = part_bytes(first, name)
            b = part_bytes(second, name)
            if a == b:
                continue
            at = next((i for i, (x, y) in enumerate(zip(a, b)) if x != y), min(len(a), len(b)))
            start = max(0, a.rfind(b"<", 0, at))
            return "part %s at byte %d: %r against %r" % (name, at, a[start:at + 60], b[start:at + 60])
    return None


def main():
    args = sys.argv[1:]
    parts = args[:1] == ["--parts"]
    if parts:
        args = args[1:]
    if len(args) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    first = workbook_cells(args[0])
    second = workbook_cells(args[1])
    if [t for t, _ in first] != [t for t, _ in second]:
        print("the sheets differ: %d and %d sheets" % (len(first), len(second)))
        return 1
    for (title, a), (_, b) in zip(first, second):
        if a != b:
            for x, y in zip(a + [None], b + [None]):
                if x != y:
                    print("sheet %r: %r against %r" % (title, x, y))
                    break
            return 1
    if parts:
        difference = first_part_difference(args[0], args[1])
        if difference is not None:
            print(difference)
            return 1
    print("same %d sheets, %d cells%s" % (len(first), sum(len(c) for _, c in first),
                                           ", every part the same bytes" if parts else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main())
