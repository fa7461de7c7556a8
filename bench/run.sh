#!/bin/sh
# Builds orvalis-bench (Release) and measures the load, the pages and the
# three exports on generated teachers files, from a school to a district,
# against bare pugixml, bare libxlsxwriter and openpyxl. Prints Markdown
# tables; extra arguments go to orvalis-bench (for example --sizes school,town
# or --repeat 9). The generated files stay in build/bench/data.
set -eu
cd "$(dirname "$0")/.."

scripts/install-deps.sh test

cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVALIS_BUILD_BENCH=ON \
    -DORVALIS_BUILD_TESTS=OFF -DORVALIS_BUILD_GUI=OFF >/dev/null
cmake --build build/bench -j "$(nproc)"

build/bench/bench/orvalis-bench --data build/bench/data --work build/bench/work "$@"
