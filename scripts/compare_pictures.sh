#!/usr/bin/env bash
# Draws the same pictures with two builds of curvix and compares them: every
# PNG pixel for pixel, every SVG and PDF as rendered (rsvg-convert, pdftoppm),
# so that a change of the drawing's code that should change nothing for the
# user is seen to change nothing.
#   scripts/compare_pictures.sh OLD_CURVIX NEW_CURVIX [WORK_DIR]
# Prints one line per picture; the status is 1 when any differs.
set -uo pipefail
source "$(dirname "$0")/deps.sh"
# ImageMagick turns the pictures into plain pixels; rsvg-convert and pdftoppm render SVG and PDF
ensure_packages imagemagick librsvg2-bin poppler-utils
old=${1:?usage: compare_pictures.sh OLD_CURVIX NEW_CURVIX [WORK_DIR]}
new=${2:?usage: compare_pictures.sh OLD_CURVIX NEW_CURVIX [WORK_DIR]}
work=${3:-$(mktemp -d)}
mkdir -p "$work"

long='sin(x)+cos(2*x)*0.5+sin(3*x)/3+cos(4*x)/4+sin(5*x)/5+cos(6*x)/6+sin(7*x)/7+x/9'
# name|arguments (one picture each, in PNG, SVG and PDF)
cases=(
  "f|-f sin(x)"
  "fg|-f sin(x) -g cos(x)"
  "g_only|-g x^2-1"
  "poles|-f tan(x) -g 1/x"
  "steps|-f floor(x) -g sqrt(x)"
  "grid|-f sin(x) -g cos(x) --grid"
  "grid_wide|-f exp(x) -x -100:100 -y -1e6:1e6 --grid"
  "exact|-f sin(1/x) --exact"
  "exact_grid|-f sin(1/x) -g x --exact --grid"
  "lock|-f sin(x) -g cos(x) --lock"
  "lock_grid|-f x^3 --lock --grid -x -5:5"
  "scale2|-f sin(x) -g cos(x) --scale 2"
  "scale2_grid|-f sin(x) -g cos(x) --grid --scale 2"
  "size|-f sin(10*x) -g cos(x) --size 800x200"
  "plot|-f sin(x) -g cos(x) --plot-only"
  "plot_grid|-f sin(x) -g cos(x) --plot-only --grid"
  "plot_grid_g|-g log(x) --plot-only --grid"
  "plot_grid_scale2|-f sin(x) -g cos(x) --plot-only --grid --scale 2"
  "plot_grid_lock|-f x^2 --plot-only --grid --lock"
  "plot_exact|-f tan(x) --plot-only --grid --exact"
  "far|-f 1e300*x -y -1:1 --grid"
  "auto|-f sin(x)*5 -y auto --grid"
  "empty|"
  "empty_grid|--grid --plot-only"
)

# The picture as comparable pixels: PNG as it is, SVG and PDF rendered.
pixels() {
  case "$1" in
    *.png) convert "$1" ppm:- ;;
    *.svg) rsvg-convert -f png "$1" | { cat >"$1.r.png"; convert "$1.r.png" ppm:-; } ;;
    *.pdf) pdftoppm -r 144 "$1" ;;
  esac
}

status=0
for c in "${cases[@]}"; do
  name=${c%%|*}
  args=${c#*|}
  for kind in png svg pdf; do
    # shellcheck disable=SC2086
    "$old" $args --screenshot "$work/$name.old.$kind" 2>"$work/$name.old.err"
    a=$?
    # shellcheck disable=SC2086
    "$new" $args --screenshot "$work/$name.new.$kind" 2>"$work/$name.new.err"
    b=$?
    if [ $a != $b ]; then
      echo "DIFFERS $name.$kind: status $a before, $b after"
      status=1
      continue
    fi
    [ $a = 0 ] || { echo "same    $name.$kind (both status $a)"; continue; }
    if cmp -s <(pixels "$work/$name.old.$kind") <(pixels "$work/$name.new.$kind"); then
      echo "same    $name.$kind"
    else
      echo "DIFFERS $name.$kind"
      status=1
    fi
  done
done
# the long legend line is checked on its own: it is meant to change
exit $status
