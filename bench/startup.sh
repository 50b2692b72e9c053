#!/usr/bin/env bash
# Start-up of curvix, from exec to its first painted frame: off screen (the
# headless display) and on a real display (Xvfb, the sdl backend). The
# environment variable YALO_EXIT_AT_FIRST_FRAME=1 ends the program right
# after that frame is shown, so hyperfine times exactly that span. It is a
# benchmark switch only: with --screenshot it does not apply, the picture is
# written and the program ends after it.
# Beside them, bench/sdl_window (built with the benchmarks) shows a bare SDL
# window under the same Xvfb: the part of the Xvfb figure that is SDL's own.
#   bench/startup.sh [path/to/curvix]     (default build/release/app/curvix)
# Targets: headless <= 10 ms, Xvfb <= 30 ms (medians). Run it as a desktop
# user would: Xlib keeps no parsed compose table for root (see
# platform/compose_cache.cpp), so as root the Xvfb start is ~5-10 ms longer.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
ensure_packages hyperfine xvfb python3
curvix=${1:-build/release/app/curvix}
sdl_window=$(dirname "$curvix")/../bench/sdl_window
runs=${RUNS:-40}
out=$(mktemp -d)
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$out"
}
trap cleanup EXIT

# an X server of our own: Xvfb picks a free display number and tells it.
# -noreset: a desktop's server keeps running between two programs (its window
# manager and panels stay connected); without it Xvfb starts itself afresh
# each time the last client leaves, and the next run waits ~25 ms for that.
exec 3<> "$out/displayfd"
Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$out/displayfd" ] && break; sleep 0.1; done
display=:$(head -n1 "$out/displayfd")

echo "machine load: $(cut -d' ' -f1-3 /proc/loadavg)"
floor=()
[ -x "$sdl_window" ] && floor=(-n "bare SDL" "env -u WAYLAND_DISPLAY DISPLAY=$display $sdl_window")
hyperfine -N --warmup 5 --runs "$runs" --export-json "$out/startup.json" \
  -n headless "env -u DISPLAY -u WAYLAND_DISPLAY YALO_BACKEND=headless YALO_EXIT_AT_FIRST_FRAME=1 $curvix" \
  -n xvfb "env -u YALO_BACKEND -u WAYLAND_DISPLAY DISPLAY=$display YALO_EXIT_AT_FIRST_FRAME=1 $curvix" \
  "${floor[@]}"
python3 - "$out/startup.json" <<'PY'
import json, sys
limits = {'headless': 10.0, 'xvfb': 30.0}
for r in json.load(open(sys.argv[1]))['results']:
    med = r['median'] * 1000
    name = r['command']
    line = (f"exec to first frame, {name:8}: median {med:6.1f} ms, min {r['min'] * 1000:6.1f} ms "
            f"(user {r['user'] * 1000:.1f} + system {r['system'] * 1000:.1f} ms)")
    if name in limits:
        line += f"; target {limits[name]:.0f} ms: {'holds' if med <= limits[name] else 'NOT held'}"
    else:
        line += " (one SDL window, nothing else)"
    print(line)
PY
