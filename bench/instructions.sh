#!/bin/sh
# Counts the instructions of the load against the bare parse, of what the
# data file beside it adds against a bare parse of that file, and of each
# export against the bare libxlsxwriter writer that writes the same cells in
# the same formats, at one size, with valgrind's callgrind: the load's call
# (loadTeachersFile, without the school structure, as the Load step) and the
# bare parse step (parse and walk), the export's call (exportKindTo, the
# save's check included) and the bare writer's call (writeBareWorkbook)
# alone, each in a process of its own. Instruction counts do not move from
# run to run, as wall times on a shared machine do.
#
#     bench/instructions.sh [SIZE] [load]      (city or district; district when left out)
#
# With "load", only the load and the data file are counted (seconds, not minutes).
#
# Needs valgrind, and the generated files and the Release build of
# bench/run.sh (run it once before). Prints a Markdown table.
set -eu
cd "$(dirname "$0")/.."

size=${1:-district}
only=${2:-}
bench=build/bench/bench/orvalis-bench
data=build/bench/data/${size}_teachers.xml
work=build/bench/instructions/$size
[ -x "$bench" ] && [ -f "$data" ] || { echo "run bench/run.sh --sizes $size first" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "valgrind is not installed (apt-get install valgrind)" >&2; exit 1; }
mkdir -p "$work"

# The mode the export writes in, libxlsxwriter's constant memory, which the
# bare writer uses too.
mode=constant

count() { # OUTFILE TOGGLE COMMAND...: the instructions collected
    out=$1 toggle=$2
    shift 2
    valgrind --tool=callgrind --callgrind-out-file="$out" --toggle-collect="$toggle" "$@" >"$out.log" 2>&1
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$out.log"
}

if [ "$only" != load ]; then
    for kind in teachers students rooms; do
        "$bench" step dump "$kind" "$data" "$work/$kind.cells" >/dev/null
    done
fi
count "$work/load" 'loadTeachersFile*' "$bench" step load "$data" >"$work/load.count" &
count "$work/parse" '*parseStep*' "$bench" step parse "$data" >"$work/parse.count" &
# The data file beside the teachers file: what it adds to the load against
# a bare parse of it alone.
count "$work/structure" 'loadTeachersFile*' "$bench" step structure "$data" >"$work/structure.count" &
count "$work/parse-data" 'pugi::xml_document::load_file*' "$bench" step parse-data "${data%_teachers.xml}_data_and_timetable.fet" \
    >"$work/parse-data.count" &
[ "$only" = load ] || for kind in teachers students rooms; do
    count "$work/export.$kind" 'exportKindTo*' "$bench" step export "$kind" "$data" "$work/$kind.xlsx" >"$work/export.$kind.count" &
    count "$work/bare.$kind" '*writeBareWorkbook*' "$bench" step bare "$work/$kind.cells" "$work/$kind-bare.xlsx" "$mode" \
        >"$work/bare.$kind.count" &
done
wait

echo "| size | step | Orvalis M instructions | bare M instructions | Orvalis / bare |"
echo "|---|---|---|---|---|"
awk -v s="$size" -v e="$(cat "$work/load.count")" -v b="$(cat "$work/parse.count")" \
    'BEGIN { printf "| %s | load (bare: pugixml parse and walk) | %.0f | %.0f | %.2f |\n", s, e / 1e6, b / 1e6, e / b }'
awk -v s="$size" -v w="$(cat "$work/structure.count")" -v e="$(cat "$work/load.count")" \
    -v b="$(cat "$work/parse-data.count")" \
    'BEGIN { printf "| %s | the data file, added to the load (bare: pugixml parse of it) | %.0f | %.0f | %.2f |\n", s, (w - e) / 1e6, b / 1e6, (w - e) / b }'
[ "$only" = load ] || for kind in teachers students rooms; do
    exported=$(cat "$work/export.$kind.count")
    bare=$(cat "$work/bare.$kind.count")
    awk -v s="$size" -v k="$kind" -v e="$exported" -v b="$bare" \
        'BEGIN { printf "| %s | %s export (bare: libxlsxwriter) | %.0f | %.0f | %.2f |\n", s, k, e / 1e6, b / 1e6, e / b }'
done
