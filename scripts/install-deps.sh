#!/bin/sh
# Installs the Debian packages Orvalis needs, by need:
#     scripts/install-deps.sh run    building and running the program
#     scripts/install-deps.sh package  that, and what building the Debian package needs
#     scripts/install-deps.sh test   all of that, and what the tests need
#     scripts/install-deps.sh screenshot  building and running, and what
#                                    scripts/screenshot.sh needs
# Works as root, and through sudo otherwise. Does nothing when all of them
# are already installed.
set -eu

RUN_PACKAGES="
build-essential cmake ninja-build pkg-config
libpugixml-dev libxlsxwriter-dev libminizip-dev zlib1g-dev libdeflate-dev libacl1-dev libcups2-dev
libfreetype-dev libfontconfig-dev fonts-crosextra-carlito
qt6-base-dev qt6-webengine-dev libqt6svg6
gettext qt6-translations-l10n
"

# GoogleTest and JSON for the core tests, the Unicode data the case folding
# is checked against, openpyxl and LibreOffice to read the workbooks back,
# poppler's pdfinfo and pdftotext and PyMuPDF to read the printed pages, clang's
# libFuzzer for the fuzz run, the fonts the font tests choose, the tools
# that check the Debian package's files, setfacl and getfacl, and Xvfb with
# openbox and xdotool for the window tests that need a real display.
# The manual pages' converter and dpkg-shlibdeps for the Debian package.
PACKAGE_PACKAGES="
dpkg-dev go-md2man
"

TEST_PACKAGES="
libgtest-dev nlohmann-json3-dev unicode-data
python3 python3-openpyxl
libreoffice-calc-nogui
clang-14 libclang-rt-14-dev
fonts-crosextra-carlito fonts-liberation
desktop-file-utils appstream man-db
poppler-utils python3-fitz xvfb openbox xdotool acl
"

# Xvfb, openbox, xdotool and ImageMagick's import for the README's picture.
SCREENSHOT_PACKAGES="
xvfb openbox xdotool imagemagick
"

case "${1:-}" in
    run) PACKAGES=$RUN_PACKAGES ;;
    package) PACKAGES="$RUN_PACKAGES $PACKAGE_PACKAGES" ;;
    test) PACKAGES="$RUN_PACKAGES $PACKAGE_PACKAGES $TEST_PACKAGES" ;;
    screenshot) PACKAGES="$RUN_PACKAGES $SCREENSHOT_PACKAGES" ;;
    *) echo "usage: scripts/install-deps.sh run|package|test|screenshot" >&2; exit 2 ;;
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
