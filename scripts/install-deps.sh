#!/bin/sh
# Installs the Debian packages Orvalis needs, by need:
#     scripts/install-deps.sh run    building and running the program
#     scripts/install-deps.sh test   that, and what the tests need
# Works as root, and through sudo otherwise. Does nothing when all of them
# are already installed.
set -eu

RUN_PACKAGES="
build-essential cmake ninja-build pkg-config
libpugixml-dev libxlsxwriter-dev libminizip-dev
qt6-base-dev qt6-webengine-dev libqt6svg6
"

# GoogleTest and JSON for the core tests, the Unicode data the case folding
# is checked against, openpyxl and LibreOffice to read the workbooks back,
# clang's libFuzzer for the fuzz run, and the fonts the font tests choose.
TEST_PACKAGES="
libgtest-dev nlohmann-json3-dev unicode-data
python3 python3-openpyxl
libreoffice-calc-nogui
clang-14 libclang-rt-14-dev
dpkg-dev go-md2man
desktop-file-utils appstream man-db
fonts-crosextra-carlito fonts-liberation
"

case "${1:-}" in
    run) PACKAGES=$RUN_PACKAGES ;;
    test) PACKAGES="$RUN_PACKAGES $TEST_PACKAGES" ;;
    *) echo "usage: scripts/install-deps.sh run|test" >&2; exit 2 ;;
esac

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

if [ -z "$missing" ]; then
    exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
    SUDO=""
elif command -v sudo >/dev/null 2>&1; then
    SUDO="sudo"
else
    echo "Orvalis set-up: these packages are missing and neither root nor sudo is available:$missing" >&2
    exit 1
fi

echo "Orvalis set-up: installing$missing"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq $missing
