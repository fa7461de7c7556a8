#!/bin/sh
# Makes docs/screenshot.png: the window on a screen of its own (Xvfb with the
# openbox window manager, as tests/gui/onXvfb.sh starts them), the Khartoum
# example with its school structure typed into the file field with xdotool,
# a students set found with "Find a name".
# ORVALIS=path/to/orvalis uses that program instead of building one.
set -eu
cd "$(dirname "$0")/.."
ROOT=$(pwd)

if [ "${1:-}" = "--on-display" ]; then
    # On the display that onXvfb.sh started.
    WORK=$(mktemp -d)
    APP=""
    trap '[ -z "$APP" ] || kill "$APP" 2>/dev/null || true; rm -rf "$WORK"' EXIT
    mkdir -p "$WORK/timetables"
    cp tests/fixtures/structure/Khartoum-2010-02-13/Khartoum-2010-02-13_teachers.xml \
        tests/fixtures/structure/Khartoum-2010-02-13/Khartoum-2010-02-13_data_and_timetable.fet "$WORK/timetables/"
    cd "$WORK"
    "$ORVALIS" &
    APP=$!
    WINDOW=$(xdotool search --sync --onlyvisible --name '^Orvalis$' | head -n 1)
    sleep 3
    # Typed as a person types it, then a students set chosen with the keys.
    xdotool windowactivate --sync "$WINDOW"
    xdotool key --window "$WINDOW" alt+f
    xdotool type --delay 40 "timetables/Khartoum-2010-02-13_teachers.xml"
    sleep 2
    xdotool key Tab Tab Right
    sleep 1
    xdotool key ctrl+f
    xdotool type --delay 60 "arabic/px"
    xdotool key Return
    sleep 2
    import -window "$WINDOW" -frame "$ROOT/docs/screenshot.png"
    echo "Wrote docs/screenshot.png"
    exit 0
fi

scripts/install-deps.sh screenshot

if [ -z "${ORVALIS:-}" ]; then
    cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVALIS_BUILD_TESTS=OFF >/dev/null
    cmake --build build/release -j "$(nproc)"
    ORVALIS=$ROOT/build/release/app/orvalis
fi
ORVALIS=$(realpath "$ORVALIS")
export ORVALIS
exec tests/gui/onXvfb.sh 1280x720 scripts/screenshot.sh --on-display
