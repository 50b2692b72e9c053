#!/usr/bin/env bash
# The layer check refuses an application whose engine reaches up, or whose
# window and command line reach into each other: a copy of the sources with
# an engine file that includes a plot header and window and command-line
# files that include each other's headers, and a copy of the libraries whose
# engine calls a plot function and whose command line calls the window. Each
# must be named.
#   layers_app_test.sh SOURCE_DIR LIBYALO LIBCURVIX_APP LIBWINDOW LIBCLI LIBPLOT LIBCALC
#                      CALLS_PLOT_OBJECT CLI_CALLS_WINDOW_OBJECT
set -u
src=$1 libyalo=$2 libapp=$3 libwindow=$4 libcli=$5 libplot=$6 libcalc=$7 object=$8 cli_object=$9

tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/src" "$tmp/lib/plot" "$tmp/lib/engine" "$tmp/lib/window" "$tmp/lib/cli"
cp -r "$src/app" "$src/toolkit" "$src/platform" "$tmp/src/" || exit 1
printf '#include "view.h"\n' >"$tmp/src/app/engine/calc_reaches_up.cpp"
printf '#include "options.h"\n' >"$tmp/src/app/window/window_reaches_cli.cpp"
printf '#include "curvixcb.h"\n' >"$tmp/src/app/cli/cli_reaches_window.cpp"
cp "$libapp" "$tmp/lib/libcurvix_app.a" && cp "$libplot" "$tmp/lib/plot/libcurvix_plot.a" &&
  cp "$libwindow" "$tmp/lib/window/libcurvix_window.a" && cp "$libcli" "$tmp/lib/cli/libcurvix_cli.a" &&
  cp "$libcalc" "$tmp/lib/engine/libcalc.a" && ar q "$tmp/lib/engine/libcalc.a" "$object" &&
  ar q "$tmp/lib/cli/libcurvix_cli.a" "$cli_object" || exit 1

out=$(bash "$src/scripts/check_layers.sh" "$tmp/src" "$libyalo" "$tmp/lib/libcurvix_app.a" 2>&1)
rc=$?
failed=0
[ $rc -ne 0 ] || { echo "FAIL: the check passed" >&2; failed=1; }
for want in "app/engine/calc_reaches_up.cpp includes view.h of app/plot, a layer up" \
            "app/window/window_reaches_cli.cpp includes options.h of app/cli, beside it" \
            "app/cli/cli_reaches_window.cpp includes curvixcb.h of app/window, beside it" \
            "the engine calls ViewResolvableAt" \
            "the command line calls CurvixSetUp"; do
  grep -qF "$want" <<<"$out" || { echo "FAIL: the check does not say: $want" >&2; failed=1; }
done
[ $failed -eq 0 ] || echo "$out" >&2
exit $failed
