#!/usr/bin/python3
"""Prints, for each sheet title given, the title and the texts of that
sheet's cells in order, tab-separated, one line per sheet. Reads the package
with zipfile alone, the way a reader finds a sheet: by its title in the
workbook part, through its relationship id to its part, and each cell's
text in the cell itself or through the shared strings. Quick on workbooks of any number of
sheets, where openpyxl takes minutes. Exits 1 with the reason on standard
error when the workbook gives two sheets one id or one relationship.

Usage: xlsxSheetTexts.py WORKBOOK.xlsx TITLE...
"""
import posixpath
import sys
import xml.etree.ElementTree as ElementTree
import zipfile

MAIN = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"
RELATIONSHIP = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}id"
PACKAGE = "{http://schemas.openxmlformats.org/package/2006/relationships}"


def text_of(item):
    return "".join(t.text or "" for t in item.iter(MAIN + "t"))


def main():
    path, wanted = sys.argv[1], sys.argv[2:]
    with zipfile.ZipFile(path) as package:
        workbook = ElementTree.fromstring(package.read("xl/workbook.xml"))
        links = ElementTree.fromstring(package.read("xl/_rels/workbook.xml.rels"))
        targets = {link.get("Id"): posixpath.join("xl", link.get("Target")) for link in links.iter(PACKAGE + "Relationship")}
        shared = package.read("xl/sharedStrings.xml") if "xl/sharedStrings.xml" in package.namelist() else b"<sst/>"
        strings = [text_of(item) for item in ElementTree.fromstring(shared).iter(MAIN + "si")]
        sheets = list(workbook.iter(MAIN + "sheet"))
        ids = [sheet.get("sheetId") for sheet in sheets]
        relationships = [sheet.get(RELATIONSHIP) for sheet in sheets]
        if len(set(ids)) != len(ids) or len(set(relationships)) != len(relationships):
            sys.exit("two sheets share an id or a relationship")
        part_of = {sheet.get("name"): targets[sheet.get(RELATIONSHIP)] for sheet in sheets}
        print(len(sheets))
        for title in wanted:
            cells = ElementTree.fromstring(package.read(part_of[title])).iter(MAIN + "c")
            texts = [strings[int(cell.find(MAIN + "v").text)] if cell.get("t") == "s" else text_of(cell.find(MAIN + "is"))
                     for cell in cells if cell.get("t") in ("s", "inlineStr")]
            print("\t".join([title] + texts))


if __name__ == "__main__":
    main()
