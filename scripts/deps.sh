# Sourced by run.sh and test.sh: installs the Debian packages that are missing.
# Usage: ensure_packages PKG...

ensure_packages() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "error: need root or sudo to install: ${missing[*]}" >&2; return 1; }
    sudo=(sudo)
  fi
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# What building and running the program needs.
BUILD_PACKAGES=(build-essential cmake pkg-config libsdl2-dev libx11-dev libwayland-dev libfreetype-dev libfontconfig-dev
                libpng-dev zlib1g-dev libdeflate-dev libcairo2-dev fonts-liberation2 libcsv-dev libcminpack-dev
                libboost-math-dev)
# What the test suite, benchmarks and fuzz targets need on top.
TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool x11-apps x11-utils x11-xserver-utils x11-xkb-utils xkb-data openbox
               sway wtype grim wayvnc wl-clipboard
               clang libclang-rt-14-dev libmuparser-dev python3 poppler-utils librsvg2-bin
               appstream groff man-db dpkg-dev file lintian)
# What bench/app_compare.sh needs: the plotter it is compared with, and the timer.
COMPARE_PACKAGES=(gnuplot-nox hyperfine python3 time)
