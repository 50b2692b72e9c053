#!/bin/sh
# The man page renders without a warning and names every option of the
# program's usage text; the AppStream metadata validates and names the
# desktop entry and icon that are installed with it.
#   docs_test.sh SOURCE_DIR CURVIX
set -u
src=$1 curvix=$2
failed=0
man_err=$(mktemp) || exit 1
trap 'rm -f "$man_err"' EXIT
fail() { echo "FAIL: $*" >&2; failed=1; }

page=$src/app/curvix.1
out=$(groff -ww -z -man "$page" 2>&1) || fail "groff -ww -z -man curvix.1 failed"
[ -z "$out" ] || fail "groff warns about curvix.1: $out"
text=$(MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -l "$page" 2>"$man_err") || fail "man -l curvix.1 failed"
[ -s "$man_err" ] && fail "man -l warns about curvix.1: $(cat "$man_err")"
for section in NAME SYNOPSIS DESCRIPTION OPTIONS "KEYS AND MOUSE" ENVIRONMENT FILES "EXIT STATUS" EXAMPLES; do
    echo "$text" | grep -q "^$section\$" || fail "curvix.1 has no section $section"
done
for variable in YALO_SCALE GDK_SCALE YALO_PALETTE; do
    echo "$text" | grep -q "^ *$variable\$" || fail "curvix.1 does not describe $variable"
done
# each option of the usage heads an entry of OPTIONS (alone or after another)
options=$(echo "$text" | sed -n '/^OPTIONS$/,/^[A-Z]/p' | grep '^       -')
usage=$("$curvix" --help) || fail "curvix --help failed"
for option in $(echo "$usage" | grep -o -- '--\?[a-z][a-z-]*' | sort -u); do
    echo "$options" | grep -q -- "^ *\(.*, \)\?$option\( \|,\|\$\)" || fail "curvix.1 does not describe $option"
done

meta=$src/app/io.curvix.Curvix.metainfo.xml
appstreamcli validate --no-net "$meta" >&2 || fail "appstreamcli validate io.curvix.Curvix.metainfo.xml"
desktop=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$meta")
[ -n "$desktop" ] && [ -f "$src/app/$desktop" ] || fail "the metainfo launches '$desktop', which app/ does not hold"
icon=$(sed -n 's:.*<icon type="stock">\(.*\)</icon>.*:\1:p' "$meta")
[ -n "$icon" ] && [ -f "$src/app/$icon.svg" ] || fail "the metainfo's icon '$icon' is not app/$icon.svg"
grep -q "^Icon=$icon\$" "$src/app/$desktop" 2>/dev/null || fail "the desktop entry's icon is not the metainfo's"

exit $failed
