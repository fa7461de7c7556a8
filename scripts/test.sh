#!/bin/bash
# Builds Orvalis and runs every test: the full build with the window, the
# Debian package from the release build, then the core again under
# AddressSanitizer and UndefinedBehaviorSanitizer, and a minute of fuzzing
# the whole path. A compiler warning in Orvalis's own code stops the test
# build, the sanitizer build and the fuzz build.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh test

JOBS=$(nproc)

echo "== build and test"
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVALIS_BUILD_BENCH=ON -DORVALIS_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build build/test -j "$JOBS"
ctest --test-dir build/test --output-on-failure -j "$JOBS" | tee build/test/ctest.log

echo "== Debian package"
scripts/test-package.sh | tee build/package.log

echo "== core tests under AddressSanitizer and UndefinedBehaviorSanitizer"
SANITIZE="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORVALIS_CORE_ONLY=ON -DORVALIS_WARNINGS_AS_ERRORS=ON \
    -DCMAKE_CXX_FLAGS="$SANITIZE" -DCMAKE_C_FLAGS="$SANITIZE" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build build/asan -j "$JOBS"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build/asan --output-on-failure -j "$JOBS" | tee build/asan/ctest.log

echo "== a minute of fuzzing"
scripts/fuzz.sh 60

# One closing line over all test runs (the fuzz run counts as one test, and
# so does each package check).
total=$(sed -n 's/.*tests failed out of \([0-9]*\).*/\1/p' build/test/ctest.log build/asan/ctest.log |
    awk '{ n += $1 } END { print n }')
package=$(sed -n 's/^\([0-9]*\) package checks passed$/\1/p' build/package.log)
echo
echo "$((total + package + 1)) passed, 0 failed"
