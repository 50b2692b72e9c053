#!/bin/sh
# Installs the build into a temporary prefix and checks what a desktop
# needs is there, and that programs run from the installed bin find the
# toolkit's bitmaps in the installed data folder (not through YALODIR, not
# in the source tree).
#   install_test.sh CMAKE BUILD_DIR PROBE
set -u
cmake=$1 build=$2 probe=$3

prefix=$(mktemp -d) || exit 1
trap 'rm -rf "$prefix"' EXIT
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

if ! "$cmake" --install "$build" --prefix "$prefix/usr" >"$prefix/install.log" 2>&1; then
    cat "$prefix/install.log" >&2
    echo "FAIL: cmake --install $build --prefix $prefix/usr" >&2
    exit 1
fi
root=$prefix/usr

[ -x "$root/bin/curvix" ] || fail "no executable bin/curvix"

entry=$root/share/applications/curvix.desktop
if [ -f "$entry" ]; then
    grep -q '^Exec=curvix\( \|$\)' "$entry" || fail "curvix.desktop does not start curvix"
    icon=$(sed -n 's/^Icon=//p' "$entry")
    [ -n "$icon" ] || fail "curvix.desktop names no icon"
    # the icon theme looks for <Icon>.svg or <Icon>.png under share/icons
    found=$(find "$root/share/icons" -path '*/apps/*' \( -name "$icon.svg" -o -name "$icon.png" \) 2>/dev/null)
    [ -n "$found" ] || fail "no icon '$icon' under share/icons/*/apps"
else
    fail "no share/applications/curvix.desktop"
fi

data=$root/share/curvix/yalo
for name in pfpagup pfpagdw pfhome pfend pfrowup pfrowdw sbup sbdown sbleft sbright; do
    [ -f "$data/$name.bmp" ] || fail "no $name.bmp in share/curvix/yalo"
done

# run from an empty folder, without YALODIR: a bare name can only be
# found through the system directory, which must be the installed one
cp "$probe" "$root/bin/find-bitmaps" || exit 1
mkdir "$prefix/cwd" && cd "$prefix/cwd" || exit 1
if dir=$(env -u YALODIR "$root/bin/find-bitmaps"); then
    got=$(cd "$dir" 2>/dev/null && pwd -P)
    want=$(cd "$data" 2>/dev/null && pwd -P)
    [ -n "$want" ] && [ "$got" = "$want" ] || fail "installed program uses '$dir', not $data"
else
    fail "installed program cannot read the standard bitmaps (system directory '$dir')"
fi

# the installed plotter itself starts and draws its window
env -u YALODIR "$root/bin/curvix" -f "sin(x)" --screenshot "$prefix/cwd/shot.png" ||
    fail "installed curvix --screenshot exits $?"
[ -s "$prefix/cwd/shot.png" ] || fail "installed curvix wrote no screenshot"

[ "$failed" = 0 ] && echo "installed tree in order"
exit "$failed"
