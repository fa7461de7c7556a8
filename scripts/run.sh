#!/bin/sh
# Builds Orvalis and starts its window on the bundled sample timetable.
# Where there is no display, says so and exports the sample's teachers to a
# workbook in build/ with the command-line tool instead.
set -eu
cd "$(dirname "$0")/.."

scripts/install-deps.sh run

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVALIS_BUILD_TESTS=OFF >/dev/null
cmake --build build/release -j "$(nproc)"

SAMPLE=examples/khartoum_teachers.xml

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    exec build/release/app/orvalis "$SAMPLE"
fi

echo "No display (DISPLAY and WAYLAND_DISPLAY are empty), so the window cannot open."
OUT=build/khartoum_Teachers.xlsx
build/release/cli/orvalis-cli export teachers "$SAMPLE" -o "$OUT"
echo "Exported the sample's teachers to $OUT instead."
