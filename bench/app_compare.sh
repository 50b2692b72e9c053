#!/usr/bin/env bash
# A whole process that draws f = sin(x) and g = log(exp(x)+2*sin(x)/(1-x^2))
# over -3..3 into a PNG: curvix --screenshot against gnuplot's png terminal
# (and pngcairo) at the same size, timed with hyperfine in one run: once at
# curvix's default window size, once with a 1920x1080 plot against gnuplot's
# 1920x1080. Then the peak memory of the largest picture (--size 8000x8000).
#   bench/app_compare.sh [path/to/curvix]     (default build/release/app/curvix)
# Target: curvix's median <= 0.5 x gnuplot png's, at both sizes.
# Then report pictures: curvix --plot-only --grid -f sin(x) as SVG and PDF
# against gnuplot's svg and pdfcairo terminals with border, tics and grid,
# at the size of curvix's picture and with a 1920x1080 plot.
# Target: curvix's median <= 0.5 x gnuplot's, for each kind and size.
# Then 200 figures from one --batch against one gnuplot script (below).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
ensure_packages "${COMPARE_PACKAGES[@]}"
curvix=${1:-build/release/app/curvix}
runs=${RUNS:-30}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
f='sin(x)' g='log(exp(x)+2*sin(x)/(1-x^2))'

# gnuplot script for one terminal and size
plot() {  # terminal width height file
  cat > "$out/$4.gp" <<GP
set terminal $1 size $2,$3
set output '$out/$4.png'
set xrange [-3:3]
set yrange [-2:2]
set samples $2
plot sin(x), log(exp(x)+2*sin(x)/(1-x**2))
GP
}

echo "machine load: $(cut -d' ' -f1-3 /proc/loadavg)"
# the size of curvix's whole window at its default plot size
"$curvix" -f "$f" -g "$g" --screenshot "$out/curvix.png"
read -r w h < <(python3 -c 'import struct,sys; print(*struct.unpack(">II", open(sys.argv[1],"rb").read()[16:24]))' "$out/curvix.png")
plot png "$w" "$h" small_png
plot pngcairo "$w" "$h" small_cairo
plot png 1920 1080 large_png
plot pngcairo 1920 1080 large_cairo

hyperfine -N --warmup 3 --runs "$runs" --export-json "$out/times.json" \
  -n "curvix ${w}x${h}" "$curvix -f $f -g $g --screenshot $out/curvix.png" \
  -n "gnuplot png ${w}x${h}" "gnuplot $out/small_png.gp" \
  -n "gnuplot pngcairo ${w}x${h}" "gnuplot $out/small_cairo.gp" \
  -n "curvix plot 1920x1080" "$curvix -f $f -g $g --size 1920x1080 --screenshot $out/curvix_large.png" \
  -n "gnuplot png 1920x1080" "gnuplot $out/large_png.gp" \
  -n "gnuplot pngcairo 1920x1080" "gnuplot $out/large_cairo.gp" >/dev/null

python3 - "$out/times.json" <<'PY'
import json, sys
r = {x['command']: x for x in json.load(open(sys.argv[1]))['results']}
names = list(r)
for n in names:
    x = r[n]
    print(f"{n:28} median {x['median'] * 1000:7.1f} ms   (user {x['user'] * 1000:5.1f} + system {x['system'] * 1000:5.1f} ms)")
for curvix, png, cairo in ((names[0], names[1], names[2]), (names[3], names[4], names[5])):
    q = r[curvix]['median'] / r[png]['median']
    cpu = (r[curvix]['user'] + r[curvix]['system']) / (r[png]['user'] + r[png]['system'])
    print(f"{curvix}: {q:.2f} x gnuplot png (target 0.5: {'holds' if q <= 0.5 else 'NOT held'}), "
          f"{r[curvix]['median'] / r[cairo]['median']:.2f} x pngcairo; CPU time {cpu:.2f} x gnuplot png")
PY
ls -l "$out"/curvix.png "$out"/curvix_large.png | awk '{print "picture", $NF, $5, "bytes"}'

# report pictures: the plot alone with its numbered grid, SVG and PDF
vector() {  # terminal size file samples
  cat > "$out/$3.gp" <<GP
set terminal $1 size $2
set output '$out/$3'
set xrange [-3:3]
set yrange [-2:2]
set grid
set samples $4
plot sin(x)
GP
}
inches() { python3 -c "import sys; print(f'{int(sys.argv[1]) / 72:.4f}in,{int(sys.argv[2]) / 72:.4f}in')" "$1" "$2"; }
"$curvix" --plot-only --grid -f "$f" --screenshot "$out/alone.png"
read -r pw ph < <(python3 -c 'import struct,sys; print(*struct.unpack(">II", open(sys.argv[1],"rb").read()[16:24]))' "$out/alone.png")
"$curvix" --plot-only --grid -f "$f" --size 1920x1080 --screenshot "$out/alone_large.png"
read -r lw lh < <(python3 -c 'import struct,sys; print(*struct.unpack(">II", open(sys.argv[1],"rb").read()[16:24]))' "$out/alone_large.png")
# gnuplot's pdfcairo takes inches: 72 points each, one point per pixel
vector svg "$pw,$ph" small.svg 497
vector pdfcairo "$(inches "$pw" "$ph")" small.pdf 497
vector svg "$lw,$lh" large.svg 1920
vector pdfcairo "$(inches "$lw" "$lh")" large.pdf 1920

hyperfine -N --warmup 3 --runs "$runs" --export-json "$out/vector.json" \
  -n "curvix svg ${pw}x${ph}" "$curvix --plot-only --grid -f $f --screenshot $out/c_small.svg" \
  -n "gnuplot svg ${pw}x${ph}" "gnuplot $out/small.svg.gp" \
  -n "curvix pdf ${pw}x${ph}" "$curvix --plot-only --grid -f $f --screenshot $out/c_small.pdf" \
  -n "gnuplot pdfcairo ${pw}x${ph}" "gnuplot $out/small.pdf.gp" \
  -n "curvix svg plot 1920x1080" "$curvix --plot-only --grid -f $f --size 1920x1080 --screenshot $out/c_large.svg" \
  -n "gnuplot svg ${lw}x${lh}" "gnuplot $out/large.svg.gp" \
  -n "curvix pdf plot 1920x1080" "$curvix --plot-only --grid -f $f --size 1920x1080 --screenshot $out/c_large.pdf" \
  -n "gnuplot pdfcairo ${lw}x${lh}" "gnuplot $out/large.pdf.gp" >/dev/null

python3 - "$out/vector.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))['results']
for x in r:
    print(f"{x['command']:30} median {x['median'] * 1000:7.1f} ms   (user {x['user'] * 1000:5.1f} + system {x['system'] * 1000:5.1f} ms)")
for i in range(0, len(r), 2):
    q = r[i]['median'] / r[i + 1]['median']
    print(f"{r[i]['command']}: {q:.2f} x {r[i + 1]['command']} (target 0.5: {'holds' if q <= 0.5 else 'NOT held'})")
PY

# figures for a journal: two curves, a title, two labels, at 12 x 8 cm, as
# PDF and SVG, against gnuplot's pdfcairo and svg terminals at that size
cat > "$out/fig.pdf.gp" <<GP
set terminal pdfcairo size 12cm,8cm font "Liberation Sans,9"
set output '$out/g_fig.pdf'
set xrange [-3:3]
set yrange [-2:2]
set title "A cubic and a sine"
set xlabel "x"
set ylabel "y"
plot x**3/5, sin(x)
GP
sed -e 's/^set terminal .*/set terminal svg size 453,302 font "Liberation Sans,9"/' \
    -e "s|g_fig.pdf|g_fig.svg|" "$out/fig.pdf.gp" > "$out/fig.svg.gp"
fig=(-f 'x^3/5' -g 'sin(x)' --title 'A cubic and a sine' --xlabel x --ylabel y --plot-only --figure 12cmx8cm)
hyperfine -N --warmup 3 --runs "$runs" --export-json "$out/figure.json" \
  -n "curvix pdf 12cmx8cm" "$curvix ${fig[*]@Q} --screenshot $out/c_fig.pdf" \
  -n "gnuplot pdfcairo 12cm,8cm" "gnuplot $out/fig.pdf.gp" \
  -n "curvix svg 12cmx8cm" "$curvix ${fig[*]@Q} --screenshot $out/c_fig.svg" \
  -n "gnuplot svg 12cm,8cm" "gnuplot $out/fig.svg.gp" >/dev/null
python3 - "$out/figure.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))['results']
for x in r:
    print(f"{x['command']:30} median {x['median'] * 1000:7.1f} ms")
for i in range(0, len(r), 2):
    q = r[i]['median'] / r[i + 1]['median']
    print(f"{r[i]['command']}: {q:.2f} x {r[i + 1]['command']} (target 0.5: {'holds' if q <= 0.5 else 'NOT held'})")
PY

# a scripting user's figures: 200 plots of different functions from one
# --batch file against gnuplot writing the same 200 from one script, as PDF
# (pdfcairo), PNG (png) and SVG, each at the size of curvix's plot alone.
# gnuplot samples each curve at as many points as curvix's plot of the
# default --size has columns (497; its picture's plot is 541 wide), as the
# report pictures above do: the same 200 pictures. Its default of 100
# samples, a coarser picture of the faster functions, is timed beside them.
# Target: curvix's median <= 0.5 x gnuplot's at the same samples, for each kind.
batch() {  # kind gnuplot-terminal size
  mkdir -p "$out/batch_$1" "$out/batch_$1_100"
  : > "$out/batch_$1.txt"
  echo "set terminal $2 size $3" > "$out/batch_$1.gp"
  printf '%s\n' 'set xrange [-3:3]' 'set yrange [-2:2]' >> "$out/batch_$1.gp"
  cp "$out/batch_$1.gp" "$out/batch_$1_100.gp"
  echo "set samples 497" >> "$out/batch_$1.gp"
  for k in $(seq 200); do
    echo "-f 'sin(x*$k/10)+$k/100' --plot-only --screenshot $out/batch_$1/c$k.$1" >> "$out/batch_$1.txt"
    printf '%s\n' "set output '$out/batch_$1/g$k.$1'" "plot sin(x*$k/10.0)+$k/100.0" >> "$out/batch_$1.gp"
    printf '%s\n' "set output '$out/batch_$1_100/g$k.$1'" "plot sin(x*$k/10.0)+$k/100.0" >> "$out/batch_$1_100.gp"
  done
}
batch pdf pdfcairo "$(inches "$pw" "$ph")"
batch png png "$pw,$ph"
batch svg svg "$pw,$ph"
brun=${BATCH_RUNS:-5}
# each run writes new files, as a script's first run does: a file replaced
# makes ext4 write the old one's blocks out at once (auto_da_alloc), which
# times the disk, not the program
hyperfine -N --warmup 1 --runs "$brun" --export-json "$out/batch.json" \
  --prepare "find $out/batch_pdf $out/batch_png $out/batch_svg $out/batch_pdf_100 $out/batch_png_100 $out/batch_svg_100 -type f -delete" \
  -n "curvix --batch 200 pdf" "$curvix --batch $out/batch_pdf.txt" \
  -n "gnuplot 200 pdfcairo" "gnuplot $out/batch_pdf.gp" \
  -n "gnuplot 200 pdfcairo, 100 samples" "gnuplot $out/batch_pdf_100.gp" \
  -n "curvix --batch 200 png" "$curvix --batch $out/batch_png.txt" \
  -n "gnuplot 200 png" "gnuplot $out/batch_png.gp" \
  -n "gnuplot 200 png, 100 samples" "gnuplot $out/batch_png_100.gp" \
  -n "curvix --batch 200 svg" "$curvix --batch $out/batch_svg.txt" \
  -n "gnuplot 200 svg" "gnuplot $out/batch_svg.gp" \
  -n "gnuplot 200 svg, 100 samples" "gnuplot $out/batch_svg_100.gp" >/dev/null
python3 - "$out/batch.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))['results']
for x in r:
    print(f"{x['command']:36} median {x['median'] * 1000:7.1f} ms   (user {x['user'] * 1000:6.1f} + system {x['system'] * 1000:6.1f} ms)")
for i in range(0, len(r), 3):
    c, g, coarse = r[i], r[i + 1], r[i + 2]
    q = c['median'] / g['median']
    cpu = (c['user'] + c['system']) / (g['user'] + g['system'])
    print(f"{c['command']}: {q:.2f} x {g['command']} (target 0.5: {'holds' if q <= 0.5 else 'NOT held'}); "
          f"CPU time {cpu:.2f} x; {c['median'] / coarse['median']:.2f} x gnuplot at 100 samples")
PY
echo "cores: $(nproc)"

# peak memory of the largest pictures: the window, the plot alone in SVG
# (the legend's place found on a coarse mask) and in PNG
if [ -x /usr/bin/time ]; then
  /usr/bin/time -f '%M' -o "$out/peak" "$curvix" -f "$f" -g "$g" --size 8000x8000 --screenshot "$out/huge.png"
  window=$(( $(cat "$out/peak") / 1024 ))
  echo "peak memory of --size 8000x8000: $window MB (target < 300 MB)"
  /usr/bin/time -f '%M' -o "$out/peak" "$curvix" -f "$f" -g "$g" --size 8000x8000 --plot-only --screenshot "$out/huge.svg"
  echo "peak memory of --plot-only --size 8000x8000 SVG: $(( $(cat "$out/peak") / 1024 )) MB (target <= 20 MB)"
  /usr/bin/time -f '%M' -o "$out/peak" "$curvix" -f "$f" -g "$g" --size 8000x8000 --plot-only --screenshot "$out/alone.png"
  echo "peak memory of --plot-only --size 8000x8000 PNG: $(( $(cat "$out/peak") / 1024 )) MB (target <= the window's $window MB)"
fi
