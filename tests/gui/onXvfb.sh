#!/bin/sh
# Runs a window test on a display of its own: an Xvfb screen of the given
# size with the openbox window manager, the test on Qt's xcb platform.
#     tests/gui/onXvfb.sh 1600x1000 build/test/tests/gui/pageSwitchTest [arguments]
# Xvfb picks a free display number, so several of these can run at once.
set -eu

size=$1
shift
work=$(mktemp -d)
xvfb=""
wm=""
cleanup() {
    [ -z "$wm" ] || kill "$wm" 2>/dev/null || true
    [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 129' HUP INT TERM

Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
waited=0
until [ -s "$work/display" ]; do
    if [ "$waited" -ge 200 ] || ! kill -0 "$xvfb" 2>/dev/null; then
        echo "onXvfb: Xvfb did not start" >&2
        cat "$work/xvfb.log" >&2
        exit 1
    fi
    sleep 0.05
    waited=$((waited + 1))
done
DISPLAY=:$(cat "$work/display")
export DISPLAY

openbox --sm-disable --startup "touch $work/wm-ready" >"$work/openbox.log" 2>&1 &
wm=$!
waited=0
until [ -e "$work/wm-ready" ]; do
    if [ "$waited" -ge 200 ] || ! kill -0 "$wm" 2>/dev/null; then
        echo "onXvfb: openbox did not start" >&2
        cat "$work/openbox.log" >&2
        exit 1
    fi
    sleep 0.05
    waited=$((waited + 1))
done

export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="$work"
status=0
"$@" || status=$?
exit "$status"
