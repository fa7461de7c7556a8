#!/bin/sh
# Makes po/orvalis.pot from the texts the sources, the desktop entry and
# the AppStream file mark for translation, and brings every catalogue of
# po/ up to it (msgmerge: a new text comes in untranslated, a changed one
# fuzzy, until a translator has seen to it).
#     scripts/update-pot.sh          writes po/orvalis.pot and updates po/*.po
#     scripts/update-pot.sh --check  writes nothing; fails, naming the texts,
#                                    when po/orvalis.pot is not what the
#                                    sources give
# In C++ a text is marked with _("..."), N_("...") or
# ngettext_("one", "many", n) of model/ownWords.h.
set -eu

cd "$(dirname "$0")/.."
check=no
[ "${1:-}" = --check ] && check=yes

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

sources=$(find model views export cli app controls -name '*.cpp' -o -name '*.h' | LC_ALL=C sort)

common="--from-code=UTF-8 --add-location=file --package-name=Orvalis --msgid-bugs-address=https://github.com/orvalis/orvalis/issues --no-wrap"
version=$(sed -n 's/^project(Orvalis VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

# shellcheck disable=SC2086
xgettext $common --package-version="$version" --language=C++ \
    --keyword --keyword=_ --keyword=N_ --keyword=ngettext_:1,2 --add-comments=Translators: \
    --flag=filledText:1:c-format --flag=_:1:pass-c-format --flag=ngettext_:1:pass-c-format \
    --flag=ngettext_:2:pass-c-format \
    -o "$work/code.pot" $sources
# shellcheck disable=SC2086
xgettext $common --language=Desktop -o "$work/desktop.pot" app/resources/orvalis.desktop
# shellcheck disable=SC2086
xgettext $common -o "$work/metainfo.pot" app/resources/io.github.orvalis.orvalis.metainfo.xml
msgcat --use-first --add-location=file --no-wrap -o "$work/orvalis.pot" \
    "$work/code.pot" "$work/desktop.pot" "$work/metainfo.pot"
# The date of the run is no change of the texts.
sed -i -e '/^"POT-Creation-Date:/d' -e 's/^# SOME DESCRIPTIVE TITLE\./# The texts of Orvalis, for its translations./' \
    -e 's/^# Copyright (C) YEAR THE PACKAGE.S COPYRIGHT HOLDER/# Copyright (C) The Orvalis developers/' \
    -e '/^# FIRST AUTHOR/d' "$work/orvalis.pot"

if [ "$check" = yes ]; then
    if ! cmp -s "$work/orvalis.pot" po/orvalis.pot; then
        echo "po/orvalis.pot is not what the sources give; run scripts/update-pot.sh and translate what it adds:" >&2
        diff -u po/orvalis.pot "$work/orvalis.pot" | grep '^[-+]msgid' >&2 || diff -u po/orvalis.pot "$work/orvalis.pot" >&2 || true
        exit 1
    fi
    exit 0
fi

cp "$work/orvalis.pot" po/orvalis.pot
for po in po/*.po; do
    [ -e "$po" ] || continue
    msgmerge --quiet --update --backup=none --add-location=file --no-wrap "$po" po/orvalis.pot
done
