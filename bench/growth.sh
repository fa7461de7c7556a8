#!/bin/sh
# Builds orvalis-bench (Release) as bench/run.sh does and measures the
# growth of the load and the exports on the made-up files of
# bench/growth.py, each at sizes four times apart. Prints a Markdown table;
# extra arguments go to growth.py (for example --instructions, or
# --cases repeated-teacher). The files stay in build/bench/growth.
set -eu
cd "$(dirname "$0")/.."

scripts/install-deps.sh test

cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVALIS_BUILD_BENCH=ON \
    -DORVALIS_BUILD_TESTS=OFF -DORVALIS_BUILD_GUI=OFF >/dev/null
cmake --build build/bench -j "$(nproc)"

python3 bench/growth.py build/bench/bench/orvalis-bench build/bench/growth "$@"
