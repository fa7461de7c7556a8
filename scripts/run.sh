#!/bin/sh
# Builds Orvalis and runs it on the bundled sample timetable.
set -eu
cd "$(dirname "$0")/.."

scripts/install-deps.sh

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVALIS_BUILD_TESTS=OFF >/dev/null
cmake --build build/release -j "$(nproc)"

SAMPLE=examples/khartoum_teachers.xml
build/release/cli/orvalis-cli list teachers "$SAMPLE"
