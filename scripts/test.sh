#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
#   scripts/test.sh              plain build: all suites, then the fuzz targets
#   scripts/test.sh --sanitize   all suites built with AddressSanitizer + UBSan
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh

sanitize=OFF
# a compiler cache, where the machine has one, keeps rebuilds of a fresh clone short
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
case "${1:-}" in
  "") ;;
  --sanitize) sanitize=ON ;;
  *) echo "usage: scripts/test.sh [--sanitize]" >&2; exit 2 ;;
esac

ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
jobs=$(nproc 2>/dev/null || echo 2)

if [ "$sanitize" = ON ]; then
  dir=build/sanitize
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Debug -DCURVIX_SANITIZE=ON -DCURVIX_BENCH=OFF "${launcher[@]}"
else
  dir=build/test
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCURVIX_BENCH=ON "${launcher[@]}"
fi
cmake --build "$dir" -j "$jobs"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir "$dir" --output-on-failure -j "$jobs"

# Root writes into read-only folders, so the tests of what an ordinary user
# may not do skip as root: run them again as an ordinary user. The program
# is copied out first: the build folder may be one that user cannot enter.
if [ "$(id -u)" -eq 0 ]; then
  user=curvixtest
  id -u "$user" >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin "$user"
  as_user=$(mktemp -d /tmp/curvix_as_user.XXXXXX)
  trap 'rm -rf "$as_user"' EXIT
  cp "$dir/tests/app/app_test" "$as_user/"
  chmod 755 "$as_user" "$as_user/app_test"
  echo "test.sh: the save tests once more as the ordinary user $user"
  (cd "$as_user" && runuser -u "$user" -- env HOME="$as_user" TMPDIR=/tmp ./app_test \
      --gtest_filter='SaveTest.*:SaveNames.*' --gtest_brief=1) | tee "$as_user/log"
  if grep -q 'SKIPPED' "$as_user/log"; then
    echo "test.sh: a save test skipped as an ordinary user" >&2
    exit 1
  fi
fi

# The fuzz targets need clang's libFuzzer; they run once, with the plain suite.
if [ "$sanitize" = OFF ] && ! command -v clang++ >/dev/null; then
  echo "test.sh: fuzz targets skipped: no clang++ to build them with libFuzzer (install clang)" >&2
elif [ "$sanitize" = ON ]; then
  echo "test.sh: fuzz targets not run: they run with the plain suite (scripts/test.sh)"
fi
if [ "$sanitize" = OFF ] && command -v clang++ >/dev/null; then
  fdir=build/fuzz
  CC=clang CXX=clang++ cmake -S . -B "$fdir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
    -DCURVIX_TESTS=OFF -DCURVIX_BENCH=OFF -DCURVIX_FUZZ=ON -DFUZZ_SECONDS=60
  cmake --build "$fdir" -j "$jobs" --target fuzz_targets
  ctest --test-dir "$fdir" --output-on-failure -L fuzz
fi
