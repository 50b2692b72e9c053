#!/usr/bin/env bash
# The layer check refuses an application whose engine reaches up: a copy of
# the sources with an engine file that includes a plot header, and a copy of
# the libraries whose engine calls a plot function. Both must be named.
#   layers_app_test.sh SOURCE_DIR LIBYALO LIBCURVIX_APP LIBPLOT LIBCALC CALLS_PLOT_OBJECT
set -u
src=$1 libyalo=$2 libapp=$3 libplot=$4 libcalc=$5 object=$6

tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/src" "$tmp/lib/plot" "$tmp/lib/engine"
cp -r "$src/app" "$src/toolkit" "$src/platform" "$tmp/src/" || exit 1
printf '#include "view.h"\n' >"$tmp/src/app/engine/calc_reaches_up.cpp"
cp "$libapp" "$tmp/lib/libcurvix_app.a" && cp "$libplot" "$tmp/lib/plot/libcurvix_plot.a" &&
  cp "$libcalc" "$tmp/lib/engine/libcalc.a" && ar q "$tmp/lib/engine/libcalc.a" "$object" || exit 1

out=$(bash "$src/scripts/check_layers.sh" "$tmp/src" "$libyalo" "$tmp/lib/libcurvix_app.a" 2>&1)
rc=$?
failed=0
[ $rc -ne 0 ] || { echo "FAIL: the check passed" >&2; failed=1; }
for want in "app/engine/calc_reaches_up.cpp includes view.h of app/plot, a layer up" \
            "the engine calls ViewResolvable"; do
  grep -qF "$want" <<<"$out" || { echo "FAIL: the check does not say: $want" >&2; failed=1; }
done
[ $failed -eq 0 ] || echo "$out" >&2
exit $failed
