#!/usr/bin/env bash
# Builds curvix (Release) and makes its Debian package with cpack.
#   scripts/package.sh [OUT_DIR]                  -> OUT_DIR/curvix_<version>_<arch>.deb
#   scripts/package.sh --from BUILD_DIR OUT_DIR   packs a build folder as it stands
# OUT_DIR defaults to build/package. Install the package with
#   sudo apt-get install ./build/package/curvix_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."

build=
if [ "${1:-}" = --from ]; then
  [ $# -eq 3 ] || { echo "usage: scripts/package.sh [--from BUILD_DIR] [OUT_DIR]" >&2; exit 2; }
  build=$2
  shift 2
fi
out=${1:-build/package}

if [ -z "$build" ]; then
  source scripts/deps.sh
  ensure_packages "${BUILD_PACKAGES[@]}" dpkg-dev file
  build=build/release
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCURVIX_TESTS=OFF -DCURVIX_BENCH=OFF >/dev/null
  cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target curvix yalo_sdl
fi

mkdir -p "$out"
out=$(cd "$out" && pwd)
config=$(cd "$build" && pwd)/CPackConfig.cmake
[ -f "$config" ] || { echo "error: no CPackConfig.cmake in $build (configure it first)" >&2; exit 1; }
# cpack keeps its staging folder beside the package; it goes when done
(cd "$out" && cpack -G DEB --config "$config" -B "$out" >cpack.log 2>&1) || { cat "$out/cpack.log" >&2; exit 1; }
rm -rf "$out/_CPack_Packages" "$out/cpack.log"
ls "$out"/curvix_*.deb
