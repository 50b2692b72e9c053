#!/usr/bin/env bash
# A million rows of CSV loaded and drawn into a PNG: curvix --data against
# gnuplot plotting the same file with points at the same size, each timed in
# one run by hyperfine (the file written once beforehand).
#   bench/data_compare.sh [path/to/curvix]     (default build/release/app/curvix)
# Target: curvix's time <= 0.5 x gnuplot png's.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
ensure_packages "${COMPARE_PACKAGES[@]}"
curvix=${1:-build/release/app/curvix}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
python3 - "$out/rows.csv" <<'PY'
import math, random, sys
random.seed(1)
with open(sys.argv[1], "w") as f:
    f.write("t,v\n")
    for i in range(1000000):
        t = i * 1e-5
        f.write(f"{t:.6f},{math.sin(t) + random.gauss(0, 0.05):.6f}\n")
PY
echo "machine load: $(cut -d' ' -f1-3 /proc/loadavg)"
# the size of curvix's whole window
"$curvix" --data "$out/rows.csv" -x 0:10 -y -2:2 --screenshot "$out/curvix.png"
read -r w h < <(python3 -c 'import struct,sys; print(*struct.unpack(">II", open(sys.argv[1],"rb").read()[16:24]))' "$out/curvix.png")
cat > "$out/plot.gp" <<GP
set terminal png size $w,$h
set output '$out/gnuplot.png'
set datafile separator ','
set xrange [0:10]
set yrange [-2:2]
plot '$out/rows.csv' using 1:2 with points pointtype 7 pointsize 0.5
GP
hyperfine -N --runs 1 --export-json "$out/times.json" \
  -n "curvix --data ${w}x${h}" "$curvix --data $out/rows.csv -x 0:10 -y -2:2 --screenshot $out/curvix.png" \
  -n "gnuplot png ${w}x${h}" "gnuplot $out/plot.gp" >/dev/null
python3 - "$out/times.json" <<'PY'
import json, sys
r = [x for x in json.load(open(sys.argv[1]))['results']]
for x in r:
    print(f"{x['command']:28} {x['mean'] * 1000:8.1f} ms   (user {x['user'] * 1000:6.1f} + system {x['system'] * 1000:5.1f} ms)")
q = r[0]['mean'] / r[1]['mean']
cpu = (r[0]['user'] + r[0]['system']) / (r[1]['user'] + r[1]['system'])
print(f"curvix: {q:.2f} x gnuplot (target 0.5: {'holds' if q <= 0.5 else 'NOT held'}); CPU time {cpu:.2f} x gnuplot")
PY
