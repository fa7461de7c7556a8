#!/bin/sh
# Fuzzes the whole path from a teachers file (and the data file beside it,
# after "<!--data_and_timetable-->" in an input) to pages, statistics and
# workbooks for SECONDS seconds (default 60), starting from the loader, FET
# and regression fixtures and the hand-made seeds in fuzz/seeds/. Fails
# when an input crashes, trips a sanitizer, runs past its time or breaks a
# promise of the program; the input is then kept under
# build/fuzz/run/artifacts/ (add it to tests/fixtures/regressions/).
set -eu
cd "$(dirname "$0")/.."

TIME=${1:-60}
case "$TIME" in
    ''|*[!0-9]*) echo "usage: scripts/fuzz.sh [SECONDS]" >&2; exit 2 ;;
esac

scripts/install-deps.sh test

CC=clang-14 CXX=clang++-14 cmake -S fuzz -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DORVALIS_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build build/fuzz -j "$(nproc)"

RUN=build/fuzz/run
rm -rf "$RUN/tmp" "$RUN/artifacts"
mkdir -p "$RUN/corpus" "$RUN/artifacts" "$RUN/tmp"

# Half the cores, at most 8, each process with its own memory limit.
WORKERS=$(( $(nproc) / 2 ))
[ "$WORKERS" -ge 1 ] || WORKERS=1
[ "$WORKERS" -le 8 ] || WORKERS=8

echo "== fuzzing the whole path for $TIME s with $WORKERS processes"
status=0
TMPDIR="$PWD/$RUN/tmp" \
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    build/fuzz/orvalis-fuzz -fork="$WORKERS" -max_total_time="$TIME" -timeout=60 -rss_limit_mb=2048 -ignore_timeouts=0 -ignore_ooms=0 \
        -dict=fuzz/teachers.dict -print_final_stats=1 -artifact_prefix="$RUN/artifacts/" \
        "$RUN/corpus" tests/fixtures/loader tests/fixtures/fet tests/fixtures/regressions fuzz/seeds \
        >"$RUN/fuzz.log" 2>&1 || status=$?
rm -rf "$RUN/tmp"
tail -n 20 "$RUN/fuzz.log"
# libFuzzer also keeps inputs that ran longer than ten seconds as slow-unit-*
# files; under the sanitizers a week of tens of thousands of days does, and
# that is no failure. Anything past the 60 s limit is a timeout-* and fails.
failures=$(find "$RUN/artifacts" -type f ! -name 'slow-unit-*' | head -n 1)
if [ "$status" -ne 0 ] || [ -n "$failures" ]; then
    echo "fuzzing found a failing input (exit $status):" >&2
    ls -l "$RUN/artifacts" >&2
    exit 1
fi
if [ -n "$(ls -A "$RUN/artifacts")" ]; then
    echo "slow inputs, kept in $RUN/artifacts (not failures):"
    ls -l "$RUN/artifacts"
fi
echo "fuzzing found nothing"
