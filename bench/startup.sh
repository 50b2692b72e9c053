#!/usr/bin/env bash
# Start-up of curvix, from exec to its first painted frame: off screen (the
# headless display) and on a real display (Xvfb, the sdl backend; and sway's
# headless backend, a Wayland display drawn in software, when sway is
# installed: as root, sway and those runs go through the user curvixtest,
# made when missing, since sway refuses root). The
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
sway_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  [ -n "$sway_pid" ] && kill "$sway_pid" 2>/dev/null || true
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

# a Wayland display of our own: one output at scale 1, windows floating
wayland=()
if command -v sway >/dev/null; then
  as_user=()
  if [ "$(id -u)" -eq 0 ]; then
    id curvixtest >/dev/null 2>&1 ||
      useradd --system --no-create-home --shell /usr/sbin/nologin curvixtest
    as_user=(setpriv --reuid="$(id -u curvixtest)" --regid="$(id -g curvixtest)" --clear-groups --)
    chmod 755 "$out"
  fi
  runtime=$out/wayland
  mkdir -m 700 "$runtime"
  [ ${#as_user[@]} -gt 0 ] && chown curvixtest: "$runtime"
  printf '%s\n' 'output HEADLESS-1 resolution 1280x1024 scale 1' \
    'for_window [app_id=".*"] floating enable' 'xwayland disable' > "$runtime/config"
  env -u DISPLAY -u WAYLAND_DISPLAY HOME="$runtime" XDG_RUNTIME_DIR="$runtime" WLR_BACKENDS=headless \
    WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 "${as_user[@]}" sway -c "$runtime/config" \
    >/dev/null 2>&1 &
  sway_pid=$!
  for _ in $(seq 50); do
    socket=$(cd "$runtime" && ls wayland-[0-9] 2>/dev/null | head -n1) || true
    [ -n "$socket" ] && break
    sleep 0.1
  done
  [ -n "$socket" ] && wayland=(-n wayland "${as_user[*]} env -u DISPLAY -u YALO_BACKEND XDG_RUNTIME_DIR=$runtime \
WAYLAND_DISPLAY=$socket YALO_EXIT_AT_FIRST_FRAME=1 $(realpath "$curvix")")
fi

echo "machine load: $(cut -d' ' -f1-3 /proc/loadavg)"
floor=()
[ -x "$sdl_window" ] && floor=(-n "bare SDL" "env -u WAYLAND_DISPLAY DISPLAY=$display $sdl_window")
hyperfine -N --warmup 5 --runs "$runs" --export-json "$out/startup.json" \
  -n headless "env -u DISPLAY -u WAYLAND_DISPLAY YALO_BACKEND=headless YALO_EXIT_AT_FIRST_FRAME=1 $curvix" \
  -n xvfb "env -u YALO_BACKEND -u WAYLAND_DISPLAY DISPLAY=$display YALO_EXIT_AT_FIRST_FRAME=1 $curvix" \
  "${wayland[@]}" "${floor[@]}"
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
    elif name == 'wayland':
        line += " (sway's headless backend, in software as Xvfb)"
    else:
        line += " (one SDL window, nothing else)"
    print(line)
PY
