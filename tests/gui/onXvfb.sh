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

# waitFor WHAT PID LOG TEST...: waits up to ten seconds for TEST to hold
# while PID runs; else says WHAT did not start, shows its LOG and fails.
waitFor() {
    what=$1 pid=$2 log=$3
    shift 3
    waited=0
    until "$@"; do
        if [ "$waited" -ge 200 ] || ! kill -0 "$pid" 2>/dev/null; then
            echo "onXvfb: $what did not start" >&2
            cat "$log" >&2
            exit 1
        fi
        sleep 0.05
        waited=$((waited + 1))
    done
}

Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
waitFor Xvfb "$xvfb" "$work/xvfb.log" test -s "$work/display"
DISPLAY=:$(cat "$work/display")
export DISPLAY

openbox --sm-disable --startup "touch $work/wm-ready" >"$work/openbox.log" 2>&1 &
wm=$!
waitFor openbox "$wm" "$work/openbox.log" test -e "$work/wm-ready"

export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="$work"
status=0
"$@" || status=$?
exit "$status"
