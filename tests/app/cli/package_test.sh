#!/bin/sh
# Packs the build folder with scripts/package.sh and checks the Debian
# package: the files a desktop needs, the dependencies dpkg-shlibdeps found,
# what lintian says of it (no error, no warning), and that the program
# unpacked from it runs and finds its bitmaps.
#   package_test.sh SOURCE_DIR BUILD_DIR
set -u
src=$1 build=$2

tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

"$src/scripts/package.sh" --from "$build" "$tmp/out" >"$tmp/package.log" 2>&1 || {
    cat "$tmp/package.log" >&2
    echo "FAIL: scripts/package.sh --from $build" >&2
    exit 1
}
set -- "$tmp"/out/curvix_*.deb
[ $# -eq 1 ] && [ -f "$1" ] || { echo "FAIL: no single curvix_*.deb made: $*" >&2; exit 1; }
deb=$1

files=$(dpkg-deb -c "$deb" | awk '{ print $NF }' | sed 's:^\./::')
has() { echo "$files" | grep -q -- "^$1\$" || fail "the package holds no $2 ($1)"; }
has usr/bin/curvix "program"
has 'usr/lib/\(.*/\)\?curvix/yalo_sdl\.so' "display module"
for name in pfpagup pfpagdw pfhome pfend pfrowup pfrowdw sbup sbdown sbleft sbright; do
    has "usr/share/curvix/yalo/$name\.bmp" "bitmap"
done
has usr/share/applications/curvix.desktop "desktop entry"
has usr/share/icons/hicolor/scalable/apps/curvix.svg "icon"
has usr/share/metainfo/io.curvix.Curvix.metainfo.xml "AppStream metadata"
has 'usr/share/man/man1/curvix\.1\.gz' "compressed man page"
has usr/share/doc/curvix/copyright "copyright file"
has usr/share/doc/curvix/changelog\.gz "compressed changelog"
echo "$files" | grep -q 'gallery' && fail "the package holds the toolkit's gallery"

info=$(dpkg-deb -I "$deb") || fail "dpkg-deb -I"
depends=$(dpkg-deb -f "$deb" Depends)
echo "$info" | grep -q '^ Depends: ' || fail "dpkg-deb -I names no dependencies"
for lib in libc6 'libsdl2-2\.0-0' 'libfreetype6\?' libfontconfig1 libdeflate0; do
    echo "$depends" | grep -q "\(^\|, \)$lib\( \|,\|\$\)" || fail "Depends lacks $lib: $depends"
done
[ "$(dpkg-deb -f "$deb" Package)" = curvix ] || fail "the package is not called curvix"

# Debian's own checker: informational notes are fine, errors and warnings
# are not (lintian warns on stderr when run as root; that is not about us)
if command -v lintian >/dev/null; then
    report=$(lintian --fail-on error,warning "$deb" 2>"$tmp/lintian.err") ||
        fail "lintian finds errors or warnings:
$report$(grep -v 'running with root privileges' "$tmp/lintian.err")"
else
    fail "lintian is not installed (scripts/deps.sh lists it among the test packages)"
fi

# the unpacked program: its version, and a picture drawn off screen with
# the bitmaps of its own tree (not YALODIR, not the source tree)
dpkg-deb -x "$deb" "$tmp/root" || fail "dpkg-deb -x"
version=$(env -u YALODIR "$tmp/root/usr/bin/curvix" --version) || fail "curvix --version failed"
[ "$version" = "curvix $(dpkg-deb -f "$deb" Version | sed 's/-.*//')" ] || fail "curvix --version says '$version'"
env -u YALODIR "$tmp/root/usr/bin/curvix" -f 'sin(x)' --screenshot "$tmp/sin.png" || fail "curvix --screenshot failed"
[ "$(head -c 8 "$tmp/sin.png" 2>/dev/null | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
    fail "curvix --screenshot wrote no PNG"

exit $failed
