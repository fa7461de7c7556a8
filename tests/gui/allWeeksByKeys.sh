#!/bin/sh
# On the display that onXvfb.sh starts: the window as a user drives it with
# the keys (xdotool), Qt's own save dialog and all. The path of FET's
# Khartoum example (with its data file) typed into the file field, then
# Ctrl+Shift+P and Enter save all teachers' weeks as one PDF beside the
# file: a page per teacher in list order, each headed by the school and the
# teacher, text in fonts and no pictures.
#     allWeeksByKeys.sh ORVALIS ORVALIS_CLI FIXTURES
set -eu
orvalis=$1 cli=$2 fixtures=$3
work=$(mktemp -d)
app=""
trap '[ -z "$app" ] || kill "$app" 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "allWeeksByKeys: $*" >&2; exit 1; }

stem=Khartoum-2010-02-13
cp "$fixtures/structure/$stem/${stem}_teachers.xml" "$fixtures/structure/$stem/${stem}_data_and_timetable.fet" "$work/"
cd "$work"
"$orvalis" >"$work/orvalis.log" 2>&1 &
app=$!
window=$(xdotool search --sync --onlyvisible --name '^Orvalis$' | head -n 1)
sleep 2
xdotool windowactivate --sync "$window"
xdotool key alt+f
xdotool type --delay 10 "$work/${stem}_teachers.xml"
sleep 1
xdotool key ctrl+shift+p
# The save dialog proposes the file beside the loaded one; Enter takes it.
xdotool search --sync --onlyvisible --name '^Save As$' >/dev/null
sleep 0.5
xdotool key Return
pdf="$work/${stem}_Teachers_weeks.pdf"
waited=0
until [ -s "$pdf" ]; do
    [ "$waited" -lt 600 ] || fail "no $pdf"
    sleep 0.1
    waited=$((waited + 1))
done
sleep 1
# "File saved": Enter closes the box.
xdotool key Return

teachers=$("$cli" list teachers "$work/${stem}_teachers.xml")
count=$(printf '%s\n' "$teachers" | wc -l)
[ "$count" -eq 24 ] || fail "$count teachers"
pages=$(pdfinfo "$pdf" | sed -n 's/^Pages: *//p')
[ "$pages" -eq "$count" ] || fail "$pages pages for $count teachers"
school=$(grep -o '<Institution_Name>[^<]*' "${stem}_data_and_timetable.fet" | sed 's/<Institution_Name>//')
[ -n "$school" ] || fail "no institution"
page=1
printf '%s\n' "$teachers" | while IFS= read -r teacher; do
    heading=$(pdftotext -f "$page" -l "$page" -layout "$pdf" - | head -n 1 | tr -s ' ' | sed 's/^ //; s/ $//')
    [ "$heading" = "$school $teacher" ] || fail "page $page is headed \"$heading\", not \"$school $teacher\""
    page=$((page + 1))
done
[ "$(pdffonts "$pdf" | tail -n +3 | wc -l)" -gt 0 ] || fail "no fonts"
[ "$(pdfimages -list "$pdf" | tail -n +3 | wc -l)" -eq 0 ] || fail "pictures in the PDF"
echo "allWeeksByKeys: $pages pages, each headed by the school and its teacher"
