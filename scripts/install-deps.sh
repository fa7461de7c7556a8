#!/bin/sh
# Installs the Debian packages that building, testing and running Orvalis
# need. Works as root, and through sudo otherwise. Does nothing when all of
# them are already installed.
set -eu

PACKAGES="
build-essential cmake ninja-build pkg-config
libpugixml-dev libxlsxwriter-dev libminizip-dev
libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev unicode-data
qt6-base-dev qt6-webengine-dev libqt6svg6
fonts-crosextra-carlito fonts-liberation
fet
python3 python3-openpyxl
libreoffice-calc-nogui
clang-14 libclang-rt-14-dev
xvfb xauth imagemagick
dpkg-dev go-md2man
desktop-file-utils appstream man-db
poppler-utils openbox xdotool
"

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
