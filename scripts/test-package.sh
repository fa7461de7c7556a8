#!/bin/bash
# Builds the Debian package from the release build and checks it: its
# control fields and files, the programs as installed (unpacked into a
# scratch folder with dpkg -x, never onto this machine), the desktop entry,
# the AppStream metadata and the manual pages. Ends with the number of
# checks that passed; stops at the first that fails.
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD=build/release
SCRATCH=build/package-check
passed=0

fail() {
    echo "package check failed: $*" >&2
    exit 1
}

ok() {
    echo "ok - $1"
    passed=$((passed + 1))
}

cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVALIS_BUILD_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j "$(nproc)"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD/CMakeCache.txt")
arch=$(dpkg --print-architecture)
[ -n "$version" ] || fail "no project version in $BUILD/CMakeCache.txt"

rm -f "$BUILD"/orvalis_*.deb
(cd "$BUILD" && cpack -G DEB >cpack.log 2>&1) || fail "cpack -G DEB: $(cat "$BUILD/cpack.log")"
deb="$BUILD/orvalis_${version}_${arch}.deb"
[ -f "$deb" ] || fail "cpack wrote no $deb"
ok "cpack -G DEB writes orvalis_${version}_${arch}.deb"

# Control fields.
dpkg-deb --info "$deb" >/dev/null
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = orvalis ] || fail "Package is \"$(field Package)\""
[ "$(field Version)" = "$version" ] || fail "Version is \"$(field Version)\", the project's is $version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is \"$(field Architecture)\""
[ "$(field Section)" = education ] || fail "Section is \"$(field Section)\""
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer is \"$(field Maintainer)\""
[ -z "$(field Homepage)" ] || fail "there is a Homepage field"
description=$(field Description)
[ "$(printf '%s\n' "$description" | sed -n 1p)" = "show and export the timetables that FET builds" ] ||
    fail "the description's summary is \"$(printf '%s\n' "$description" | sed -n 1p)\""
printf '%s\n' "$description" | sed -n '2,$p' | grep -q 'orvalis-cli' || fail "the description has no paragraph"
! printf '%s\n' "$description" | sed -n '2,$p' | grep -qx ' \.' || fail "the description has more than one paragraph"
# The fonts and Qt's SVG plugin by hand, the libraries from the binaries.
depends=$(field Depends | tr ',' '\n' | sed 's/([^)]*)//; s/^ *//; s/ *$//')
for need in fonts-crosextra-carlito fonts-liberation libqt6svg6 libpugixml1v5 libminizip1 libdeflate0 libacl1 libfreetype6 libfontconfig1 libqt6webenginewidgets6 libc6; do
    grep -qx "$need" <<<"$depends" || fail "Depends lacks $need: $(field Depends)"
done
grep -q '^libxlsxwriter' <<<"$depends" || fail "Depends lacks libxlsxwriter: $(field Depends)"
# apt would install the package here as it is, with nothing more: the
# dependencies name packages in the versions this machine runs the tests with.
simulated=$(apt-get install --simulate --no-install-recommends "$PWD/$deb" 2>&1) ||
    fail "apt-get install --simulate: $simulated"
[ "$(printf '%s\n' "$simulated" | grep '^Inst ' | cut -d' ' -f2)" = orvalis ] ||
    fail "apt would install more than the package: $simulated"
ok "dpkg-deb --info: name, version, architecture, section, maintainer, description; apt can install it"

# Files: exactly these, owned by root, programs executable.
expected="./usr/bin/orvalis
./usr/bin/orvalis-cli
./usr/share/applications/orvalis.desktop
./usr/share/doc/orvalis/changelog.gz
./usr/share/doc/orvalis/copyright
./usr/share/icons/hicolor/256x256/apps/orvalis.png
./usr/share/icons/hicolor/scalable/apps/orvalis.svg
./usr/share/locale/ar/LC_MESSAGES/orvalis.mo
./usr/share/locale/ca/LC_MESSAGES/orvalis.mo
./usr/share/locale/de/LC_MESSAGES/orvalis.mo
./usr/share/locale/es/LC_MESSAGES/orvalis.mo
./usr/share/locale/fr/LC_MESSAGES/orvalis.mo
./usr/share/locale/hu/LC_MESSAGES/orvalis.mo
./usr/share/man/man1/orvalis-cli.1.gz
./usr/share/man/man1/orvalis.1.gz
./usr/share/metainfo/io.github.orvalis.orvalis.metainfo.xml"
contents=$(dpkg-deb --contents "$deb")
files=$(printf '%s\n' "$contents" | awk '$1 !~ /^d/ { print $6 }' | sort)
[ "$files" = "$expected" ] || fail "the package holds other files than expected:
$(diff <(printf '%s\n' "$expected") <(printf '%s\n' "$files") || true)"
printf '%s\n' "$contents" | awk '$2 != "root/root" { bad = 1 } END { exit bad }' || fail "a file is not owned by root"
printf '%s\n' "$contents" | awk '$1 ~ /^d/ { if ($1 != "drwxr-xr-x") bad = 1; next }
    $6 ~ /^\.\/usr\/bin\// { if ($1 != "-rwxr-xr-x") bad = 1; next }
    $1 != "-rw-r--r--" { bad = 1 } END { exit bad }' || fail "file modes:
$contents"
ok "dpkg-deb --contents: programs, desktop entry, icons, message catalogues, manual pages, metainfo, copyright and changelog"

# The programs as installed.
rm -rf "$SCRATCH"
mkdir -p "$SCRATCH/root" "$SCRATCH/work"
dpkg -x "$deb" "$SCRATCH/root"
root=$(cd "$SCRATCH/root" && pwd)
work=$(cd "$SCRATCH/work" && pwd)
for program in orvalis orvalis-cli; do
    if readelf --sections "$root/usr/bin/$program" | grep -qE '\.(symtab|debug_info)'; then
        fail "$program is not stripped"
    fi
done
[ "$("$root/usr/bin/orvalis-cli" --version)" = "orvalis-cli $version" ] ||
    fail "installed orvalis-cli --version says \"$("$root/usr/bin/orvalis-cli" --version)\""
mkdir -p -m 700 "$work/runtime"
window_version=$(QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/runtime" "$root/usr/bin/orvalis" --version 2>/dev/null)
[ "$window_version" = "Orvalis $version" ] || fail "installed orvalis --version says \"$window_version\""
ok "installed orvalis-cli and orvalis are stripped and print version $version"

# A run of FET: the teachers file with its data file beside it, which
# "statistics students" needs; the data file again for the examples with
# --structure.
cp tests/fixtures/structure/Khartoum-2010-02-13/Khartoum-2010-02-13_teachers.xml "$work/school_teachers.xml"
cp tests/fixtures/structure/Khartoum-2010-02-13/Khartoum-2010-02-13_data_and_timetable.fet \
    "$work/school_data_and_timetable.fet"
cp "$work/school_data_and_timetable.fet" "$work/school.fet"
saved=$(cd "$work" && "$root/usr/bin/orvalis-cli" export teachers school_teachers.xml -o all.xlsx)
[ "$saved" = "File saved" ] || fail "the installed export printed \"$saved\""
teachers=$("$root/usr/bin/orvalis-cli" list teachers "$work/school_teachers.xml" | wc -l)
/usr/bin/python3 - "$work/all.xlsx" "$teachers" <<'EOF' || fail "the installed export wrote a wrong workbook"
import sys
import openpyxl

book = openpyxl.load_workbook(sys.argv[1], read_only=True)
names = book.sheetnames
assert names[0] == "All teachers", names
assert len(names) == 1 + int(sys.argv[2]), (len(names), sys.argv[2])
EOF
ok "installed orvalis-cli exports the teachers to a workbook with a sheet per teacher"

# The installed programs find their catalogues beside them.
said=$(cd "$work" && LC_ALL=C.UTF-8 LANGUAGE=de "$root/usr/bin/orvalis-cli" export teachers school_teachers.xml -o de.xlsx)
[ "$said" = "Datei gespeichert" ] || fail "the installed export under LANGUAGE=de printed \"$said\""
said=$(cd "$work" && env -u LC_ALL -u LANG -u LANGUAGE "$root/usr/bin/orvalis-cli" --language ar export teachers school_teachers.xml -o ar.xlsx)
[ "$said" = "حُفظ الملف" ] || fail "the installed export with --language ar printed \"$said\""
ok "installed orvalis-cli speaks German under LANGUAGE=de and Arabic with --language ar"

# Desktop entry and AppStream metadata.
desktop="$root/usr/share/applications/orvalis.desktop"
report=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate: $report"
grep -qx 'Exec=orvalis %f' "$desktop" || fail "the desktop entry does not open the file given: $(grep '^Exec=' "$desktop")"
grep -q '^MimeType=\(.*;\)\?application/xml;' "$desktop" || fail "the desktop entry does not declare application/xml"
for language in ar ca de es fr hu; do
    grep -q "^Comment\[$language\]=" "$desktop" || fail "the desktop entry has no Comment[$language]"
    grep -q "<summary xml:lang=\"$language\">" "$root/usr/share/metainfo/io.github.orvalis.orvalis.metainfo.xml" ||
        fail "the AppStream file has no summary in $language"
done
report=$(appstreamcli validate-tree --no-net "$root" 2>&1) || fail "appstreamcli validate-tree: $report"
ok "desktop-file-validate and appstreamcli validate-tree pass; the entry opens XML files with %f; both speak the six languages"

# Manual pages: no warnings, a NAME line for whatis, the project's version,
# and every command and option that --help prints.
for page in orvalis-cli orvalis; do
    file="$root/usr/share/man/man1/$page.1.gz"
    report=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$file" 2>&1 >/dev/null) || fail "man $page: $report"
    [ -z "$report" ] || fail "man --warnings -l $page: $report"
    lexgrog "$file" | grep -q "\"$page - " || fail "lexgrog finds no NAME line in $page(1): $(lexgrog "$file" || true)"
    text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$file" 2>/dev/null | col -b)
    printf '%s\n' "$text" | tail -n 1 | grep -q "Orvalis $version" || fail "$page(1) is not of version $version"
done
cli_page=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$root/usr/share/man/man1/orvalis-cli.1.gz" 2>/dev/null | col -b)
cli_help=$("$root/usr/bin/orvalis-cli" --help)
words=$(printf '%s\n' "$cli_help" | sed -n 's/^ *\(Usage: \)\?orvalis-cli \([a-z][a-z]*\).*/\2/p'
    printf '%s\n' "$cli_help" | grep -oE '(^|[ |[])--?[a-z][a-z-]*' | sed 's/^[ |[]//')
for word in $(printf '%s\n' "$words" | sort -u); do
    grep -qE "(^|[^a-z-])$word([^a-z-]|\$)" <<<"$cli_page" || fail "orvalis-cli(1) does not mention $word"
done
# Here-strings, not pipes: grep -q stops at the first match, and under
# pipefail a writer cut off by that would fail the check.
for message in "Error reading XML file!" "Please select wath print!" "File saved" "Error exporting data" \
    "Error writing output" "Only the school structure used:"; do
    grep -qF "\"$message\"" <<<"$cli_page" || fail "orvalis-cli(1) does not list the message \"$message\""
done
window_page=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$root/usr/share/man/man1/orvalis.1.gz" 2>/dev/null | col -b)
window_help=$(QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/runtime" "$root/usr/bin/orvalis" --help 2>/dev/null)
for word in $(printf '%s\n' "$window_help" | grep -oE '(^|[ ,])--?[a-z][a-z-]*' | sed 's/^[ ,]//' | sort -u); do
    grep -qE "(^|[^a-z-])$word([^a-z-]|\$)" <<<"$window_page" || fail "orvalis(1) does not mention $word"
done
ok "man --warnings and lexgrog pass; the pages carry the version and every command and option of --help"

# The examples of orvalis-cli(1) run as written on the sample, with the
# installed programs.
zcat "$root/usr/share/man/man1/orvalis-cli.1.gz" >"$work/orvalis-cli.1"
examples=$(sed -n '/^\.SH EXAMPLES/,/^\.SH /p' "$work/orvalis-cli.1" | sed -n '/^\.nf/,/^\.fi/p' | grep -v '^\.' |
    sed 's/\\\\/\\/g; s/\\-/-/g')
[ -n "$examples" ] || fail "orvalis-cli(1) has no examples"
(cd "$work" && PATH="$root/usr/bin:$PATH" bash -euo pipefail -c "$examples" >/dev/null) ||
    fail "an example of orvalis-cli(1) failed:
$examples"
for made in thabo.html school_Students.xlsx rooms-2025.xlsx school_Teachers.xlsx school_Rooms.xlsx; do
    [ -s "$work/$made" ] || fail "the examples of orvalis-cli(1) wrote no $made"
done
ok "the examples of orvalis-cli(1) run with the installed program"

# Changelog and copyright.
zcat "$root/usr/share/doc/orvalis/changelog.gz" >"$work/changelog"
logged=$(dpkg-parsechangelog -l "$work/changelog" -S Version)
[ "$logged" = "$version" ] || fail "the changelog's newest entry is $logged, the project's version is $version"
grep -q '/usr/share/common-licenses/GPL-3' "$root/usr/share/doc/orvalis/copyright" ||
    fail "the copyright file does not name the GPL-3"
ok "the changelog's newest entry is $version; the copyright names the GPL-3"

echo "$passed package checks passed"
