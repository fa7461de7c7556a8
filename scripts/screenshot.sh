#!/bin/sh
# Makes docs/screenshot.png: the window under Xvfb with the openbox window
# manager, the bundled sample typed into the file field with xdotool.
# ORVALIS=path/to/orvalis uses that program instead of building one.
set -eu
cd "$(dirname "$0")/.."
ROOT=$(pwd)

scripts/install-deps.sh

if [ -z "${ORVALIS:-}" ]; then
    cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVALIS_BUILD_TESTS=OFF >/dev/null
    cmake --build build/release -j "$(nproc)"
    ORVALIS=$ROOT/build/release/app/orvalis
fi
ORVALIS=$(realpath "$ORVALIS")

WORK=$(mktemp -d)
trap 'kill $APP $WM $XVFB 2>/dev/null || true; rm -rf "$WORK"' EXIT
mkdir -p "$WORK/timetables"
cp examples/khartoum_teachers.xml "$WORK/timetables/"

DISPLAY_NUMBER=${DISPLAY_NUMBER:-77}
Xvfb ":$DISPLAY_NUMBER" -screen 0 1280x720x24 -nolisten tcp &
XVFB=$!
export DISPLAY=":$DISPLAY_NUMBER"
sleep 1
openbox &
WM=$!
sleep 1

cd "$WORK"
"$ORVALIS" &
APP=$!
WINDOW=$(xdotool search --sync --onlyvisible --name '^Orvalis$' | head -n 1)
sleep 3
# Typed as a person types it, then the second teacher chosen with the keys.
xdotool windowactivate --sync "$WINDOW"
xdotool key --window "$WINDOW" alt+f
xdotool type --delay 40 "timetables/khartoum_teachers.xml"
sleep 2
xdotool key alt+s Down
sleep 2
import -window "$WINDOW" -frame "$ROOT/docs/screenshot.png"
echo "Wrote docs/screenshot.png"
