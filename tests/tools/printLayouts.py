#!/usr/bin/python3
"""LibreOffice's own print layout of a workbook's sheets:

    printLayouts.py reference IN.xlsx OUT.pdf PROFILE_DIR
    printLayouts.py onePage IN.xlsx OUT.pdf PROFILE_DIR
    printLayouts.py onePageA4 IN.xlsx OUT.pdf PROFILE_DIR

reference: the same sheets at the same widths, scale and column breaks,
without their row heights and manual row breaks: LibreOffice sets each
row's height to its text (its optimal height, which it does not work out
on loading a workbook) and breaks the rows itself; printed to OUT.pdf.
onePage: that, with every sheet fitted to one page, on the paper
LibreOffice chooses; onePageA4 the same on A4. LibreOffice runs in a
profile of its own in PROFILE_DIR."""
import os
import re
import subprocess
import sys
import tempfile
import time
import zipfile

import uno
from com.sun.star.beans import PropertyValue


def without_row_layout(sheet, one_page, a4):
    sheet = re.sub(r'(<row [^>]*?) ht="[^"]*"', r"\1", sheet)
    sheet = sheet.replace(' customHeight="1"', "")
    sheet = re.sub(r"<rowBreaks[^>]*>.*?</rowBreaks>", "", sheet, flags=re.S)
    if one_page:
        sheet = re.sub(r"<colBreaks[^>]*>.*?</colBreaks>", "", sheet, flags=re.S)
        sheet = re.sub(r"<sheetPr>.*?</sheetPr>", "", sheet, flags=re.S)
        sheet = sheet.replace("<dimension ", '<sheetPr><pageSetUpPr fitToPage="1"/></sheetPr><dimension ', 1)
        sheet = re.sub(r'<pageSetup( scale="[^"]*")?', '<pageSetup paperSize="9"' if a4 else "<pageSetup", sheet)
    return sheet


def copy_workbook(source, target, one_page, a4):
    with zipfile.ZipFile(source) as given, zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as copy:
        for item in given.infolist():
            data = given.read(item.filename)
            if item.filename.startswith("xl/worksheets/sheet"):
                data = without_row_layout(data.decode("utf-8"), one_page, a4).encode("utf-8")
            copy.writestr(item, data)


def prop(name, value):
    p = PropertyValue()
    p.Name = name
    p.Value = value
    return p


def print_with_office(workbook, pdf, profile):
    pipe = "orvalis%d" % os.getpid()
    office = subprocess.Popen(["soffice", "-env:UserInstallation=file://" + profile, "--headless", "--invisible",
                               "--norestore", "--accept=pipe,name=%s;urp;" % pipe],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
        for _ in range(240):
            try:
                context = resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
                break
            except Exception:
                time.sleep(0.5)
        else:
            raise RuntimeError("LibreOffice did not start")
        desktop = context.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", context)
        document = desktop.loadComponentFromURL(uno.systemPathToFileUrl(os.path.abspath(workbook)), "_blank", 0,
                                                (prop("Hidden", True),))
        sheets = document.Sheets
        for index in range(sheets.Count):
            sheets.getByIndex(index).Rows.OptimalHeight = True
        document.storeToURL(uno.systemPathToFileUrl(os.path.abspath(pdf)), (prop("FilterName", "calc_pdf_Export"),))
        document.close(True)
        try:
            desktop.terminate()
        except Exception:
            pass
    finally:
        try:
            office.wait(timeout=60)
        except subprocess.TimeoutExpired:
            office.kill()


def main():
    mode, source, pdf, profile = sys.argv[1:5]
    with tempfile.TemporaryDirectory() as folder:
        copy = os.path.join(folder, "layout.xlsx")
        copy_workbook(source, copy, mode.startswith("onePage"), mode == "onePageA4")
        print_with_office(copy, pdf, profile)


main()
