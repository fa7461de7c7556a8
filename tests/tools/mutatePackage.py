#!/usr/bin/python3
"""Writes a damaged copy of a workbook package, for tests of the package
check.

Usage: mutatePackage.py IN.xlsx OUT.xlsx ACTION [MEMBER [TEXT]]
  drop MEMBER          leave the member out
  replace MEMBER TEXT  give the member other content
  add MEMBER TEXT      add a member
  badcrc MEMBER        store the member uncompressed with one byte changed
                       after its checksum was taken
  stored MEMBER        store the member uncompressed, as it is
  bzip2 MEMBER         compress the member with bzip2
  badsize MEMBER       make the central directory give the member one byte
                       more than it holds
  grown MEMBER         make the central directory and the local header give
                       the member's inflated size one byte more than it is
  shrunk MEMBER        the same, one byte less
  storedshort MEMBER   store the member uncompressed and make the central
                       directory give it one byte less than it holds
  middle MEMBER TEXT   TEXT is OLD|NEW: the first OLD from the middle of the
                       member on becomes NEW
  half MEMBER          keep the first half of the member
  pastend MEMBER       make the central directory and the local header say
                       that the member's stored bytes run one byte past the
                       end of the file
"""
import sys
import zipfile


def directory_entry(data, member):
    """Where the member's entry in the central directory begins."""
    at = data.find(b"PK\x01\x02")
    while at >= 0:
        name_length = int.from_bytes(data[at + 28:at + 30], "little")
        if data[at + 46:at + 46 + name_length].decode("utf-8") == member:
            return at
        at = data.find(b"PK\x01\x02", at + 4)
    raise KeyError(member)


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
            if name == member and action == "middle":
                old, new = (part.encode("utf-8") for part in text.split("|", 1))
                at = data.find(old, len(data) // 2)
                if at < 0:
                    print("no %r in the second half of %s" % (old, member), file=sys.stderr)
                    return 1
                data = data[:at] + new + data[at + len(old):]
            if name == member and action == "half":
                data = data[:len(data) // 2]
            if name == member and action in ("badcrc", "stored", "storedshort"):
                copy.writestr(zipfile.ZipInfo(name), data, zipfile.ZIP_STORED)
                continue
            if name == member and action == "bzip2":
                copy.writestr(zipfile.ZipInfo(name), data, zipfile.ZIP_BZIP2)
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
    if action in ("badsize", "storedshort"):
        data = bytearray(open(target, "rb").read())
        at = directory_entry(data, member)
        size = int.from_bytes(data[at + 24:at + 28], "little")
        change = 1 if action == "badsize" else -1
        data[at + 24:at + 28] = (size + change).to_bytes(4, "little")
        open(target, "wb").write(bytes(data))
    if action in ("grown", "shrunk"):
        data = bytearray(open(target, "rb").read())
        with zipfile.ZipFile(target) as check:
            info = check.getinfo(member)
        change = 1 if action == "grown" else -1
        size = (info.file_size + change).to_bytes(4, "little")
        data[info.header_offset + 22:info.header_offset + 26] = size
        at = directory_entry(data, member)
        data[at + 24:at + 28] = size
        open(target, "wb").write(bytes(data))
    if action == "pastend":
        data = bytearray(open(target, "rb").read())
        with zipfile.ZipFile(target) as check:
            info = check.getinfo(member)
        header = info.header_offset
        name_length = int.from_bytes(data[header + 26:header + 28], "little")
        extra_length = int.from_bytes(data[header + 28:header + 30], "little")
        packed = (len(data) - (header + 30 + name_length + extra_length) + 1).to_bytes(4, "little")
        data[header + 18:header + 22] = packed
        at = directory_entry(data, member)
        data[at + 20:at + 24] = packed
        open(target, "wb").write(bytes(data))
    return 0


if __name__ == "__main__":
    sys.exit(main())
