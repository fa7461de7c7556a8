#!/usr/bin/python3
"""Writes a damaged copy of a workbook package, for tests of the package
check.

Usage: mutatePackage.py IN.xlsx OUT.xlsx ACTION [MEMBER [TEXT]]
  drop MEMBER          leave the member out
  replace MEMBER TEXT  give the member other content
  add MEMBER TEXT      add a member
  badcrc MEMBER        store the member uncompressed with one byte changed
                       after its checksum was taken
"""
import sys
import zipfile


def main():
    source, target, action = sys.argv[1:4]
    member = sys.argv[4] if len(sys.argv) > 4 else None
    text = sys.argv[5] if len(sys.argv) > 5 else ""
    with zipfile.ZipFile(source) as original, zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as copy:
        names = original.namelist()
        if action != "add" and member not in names:
            print("no member %s" % member, file=sys.stderr)
            return 1
        for name in names:
            data = original.read(name)
            if name == member and action == "drop":
                continue
            if name == member and action == "replace":
                data = text.encode("utf-8")
            if name == member and action == "badcrc":
                copy.writestr(zipfile.ZipInfo(name), data, zipfile.ZIP_STORED)
                continue
            copy.writestr(name, data)
        if action == "add":
            copy.writestr(member, text.encode("utf-8"))
    if action == "badcrc":
        # Change the second byte of the stored member's data.
        data = open(target, "rb").read()
        with zipfile.ZipFile(target) as check:
            info = check.getinfo(member)
        header = info.header_offset
        name_length = int.from_bytes(data[header + 26:header + 28], "little")
        extra_length = int.from_bytes(data[header + 28:header + 30], "little")
        start = header + 30 + name_length + extra_length
        patched = bytearray(data)
        patched[start + 1] ^= 0x01
        open(target, "wb").write(bytes(patched))
    return 0


if __name__ == "__main__":
    sys.exit(main())
