#!/usr/bin/env bash
# A whole process that draws f = sin(x) and g = log(exp(x)+2*sin(x)/(1-x^2))
# over -3..3 into a PNG: curvix --screenshot against gnuplot (pngcairo) at
# the same size, timed with hyperfine.
#   bench/app_compare.sh [path/to/curvix]     (default build/release/app/curvix)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
ensure_packages "${COMPARE_PACKAGES[@]}"
curvix=${1:-build/release/app/curvix}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# the size of curvix's whole window at its default plot size
"$curvix" -f 'sin(x)' -g 'log(exp(x)+2*sin(x)/(1-x^2))' --screenshot "$out/curvix.png"
size=$(file "$out/curvix.png" | sed -E 's/.* ([0-9]+) x ([0-9]+).*/\1,\2/')
cat > "$out/plot.gp" <<GP
set terminal pngcairo size $size
set output '$out/gnuplot.png'
set xrange [-3:3]
set yrange [-2:2]
set samples 541
plot sin(x), log(exp(x)+2*sin(x)/(1-x**2))
GP
hyperfine --warmup 3 --runs 30 -N \
  "$curvix -f sin(x) -g log(exp(x)+2*sin(x)/(1-x^2)) --screenshot $out/curvix.png" \
  "gnuplot $out/plot.gp"
