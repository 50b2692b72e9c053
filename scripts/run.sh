#!/usr/bin/env bash
# Installs what is missing, builds curvix (Release) and starts it.
#   scripts/run.sh [curvix options]     e.g. scripts/run.sh -f 'sin(x)' --lock
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh

ensure_packages "${BUILD_PACKAGES[@]}"
dir=build/release
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DCURVIX_TESTS=OFF -DCURVIX_BENCH=OFF >/dev/null
cmake --build "$dir" -j "$(nproc 2>/dev/null || echo 2)" --target curvix
exec "$dir/app/curvix" "$@"
