#!/usr/bin/env bash
# Checks that calls point down the layers: app -> toolkit (yalo.h only) ->
# platform, inside the toolkit widgets -> core -> backend, except for the
# upward calls that toolkit/README.md lists on purpose, and inside the
# application main -> window and cli -> plot -> engine, window and cli
# neither including nor calling each other, the engine calling nothing of
# ours at all.
#
# Usage: check_layers.sh SOURCE_DIR LIBYALO LIBCURVIX_APP [README]
# README defaults to SOURCE_DIR/toolkit/README.md. LIBCURVIX_APP is the
# library of main/; the window's, the command line's, the plot's and the
# engine's are found beside it (window/, cli/, plot/, engine/). Exits 1 with
# one line per call or include out of place.
set -u -o pipefail

src=$1
libyalo=$2
libapp=$3
readme=${4:-$src/toolkit/README.md}
failed=0

fail() {
  echo "layers: $*" >&2
  failed=1
}

# rank of a toolkit folder: a call may go to the same rank or lower
rank() {
  case $1 in
    backend) echo 0 ;;
    core) echo 1 ;;
    widgets) echo 2 ;;
    *) echo -1 ;;
  esac
}

# toolkit source file (folder/name.cpp) of an archive member (name.cpp.o)
declare -A folder_of
while read -r path; do
  name=${path##*/}
  if [[ -n ${folder_of[$name]:-} ]]; then
    fail "two toolkit sources named $name: the check cannot tell their layers apart"
  fi
  folder_of[$name]=$(basename "$(dirname "$path")")
done < <(cd "$src/toolkit" && find backend core widgets -name '*.cpp')

# symbol -> file that defines it; then every reference that goes up a rank
declare -A defined_in
while read -r member symbol; do
  defined_in[$symbol]=${folder_of[${member%.o}]}/${member%.o}
done < <(nm -A --defined-only "$libyalo" 2>/dev/null |
         awk '$(NF-1) ~ /^[TDBRVW]$/ { split($1, p, ":"); print p[2], $NF }')

upward=$(nm -A -u "$libyalo" 2>/dev/null | awk '{ split($1, p, ":"); print p[2], $NF }' |
  while read -r member symbol; do
    to=${defined_in[$symbol]:-}
    [[ -z $to ]] && continue
    from=${folder_of[${member%.o}]}/${member%.o}
    if (( $(rank "${to%%/*}") > $(rank "${from%%/*}") )); then
      printf '%s %s %s\n' "$from" "$to" "$(echo "$symbol" | c++filt | sed 's/(.*//')"
    fi
  done | sort -u)

# the README's list: lines "from.cpp -> to.cpp  Symbol Symbol ..." inside the
# fenced block that follows the line "<!-- upward calls -->"
listed=$(awk '/<!-- upward calls -->/ { want = 1; next }
              want && /^```/ { if (inside) exit; inside = 1; next }
              inside && $2 == "->" { for (i = 4; i <= NF; i++) print $1, $3, $i }' "$readme" |
         sort -u)

while read -r from to symbol; do
  [[ -z $from ]] && continue
  grep -qxF "$from $to $symbol" <<<"$listed" ||
    fail "$from calls $symbol in $to, a layer up, and toolkit/README.md does not list it"
done <<<"$upward"

# the application: the toolkit's public headers and nothing below them
app_sources=$(find "$src/app" -name '*.cpp' -o -name '*.h' -o -name '*.inc')
for h in $(cd "$src/platform" && find . -name '*.h' | sed 's|^\./||'); do
  grep -n "#include *[\"<]\(.*/\)\?$h[\">]" $app_sources &&
    fail "app includes the platform header $h"
done
grep -n '#include *"\(backend\|core\|widgets\)/' $app_sources &&
  fail "app includes an internal toolkit header"
grep -n '__attribute__ *((constructor' $app_sources && fail "app defines a constructor"
libdir=$(dirname "$libapp")
libwindow=$libdir/window/libcurvix_window.a
libcli=$libdir/cli/libcurvix_cli.a
libplot=$libdir/plot/libcurvix_plot.a
libcalc=$libdir/engine/libcalc.a
for lib in "$libapp" "$libwindow" "$libcli" "$libplot" "$libcalc"; do
  nm -u "$lib" 2>/dev/null | awk '{ print $NF }' | grep -qE '^_?Z?[0-9]*(plat_|headless_)' &&
    fail "app calls the platform directly ($(basename "$lib"))"
done

# inside the application: a folder includes headers of its own rank or
# lower, and the window and the command line, of one rank, not each other's
app_rank() {
  case $1 in
    engine) echo 0 ;;
    plot) echo 1 ;;
    window | cli) echo 2 ;;
    main) echo 3 ;;
    *) echo -1 ;;
  esac
}
declare -A app_folder_of
while read -r path; do
  app_folder_of[${path##*/}]=$(basename "$(dirname "$path")")
done < <(cd "$src/app" && find engine plot window cli main -name '*.h' -o -name '*.inc' 2>/dev/null)
for folder in engine plot window cli main; do
  [[ -d $src/app/$folder ]] || continue
  while read -r file header; do
    to=${app_folder_of[$header]:-}
    [[ -z $to ]] && continue
    if (( $(app_rank "$to") > $(app_rank "$folder") )); then
      fail "app/$folder/$file includes $header of app/$to, a layer up"
    elif [[ $to != "$folder" ]] && (( $(app_rank "$to") == $(app_rank "$folder") )); then
      fail "app/$folder/$file includes $header of app/$to, beside it"
    fi
  done < <(cd "$src/app/$folder" &&
           grep -o '#include *"[^"]*"' -- *.cpp *.h *.inc 2>/dev/null | sed 's/:#include *"\(.*\)"/ \1/')
done

# and calls only what its own rank or lower defines: the engine nothing of
# ours, the plot nothing of the window's or the command line's, and these
# two nothing of each other's
defined() { nm --defined-only "$@" 2>/dev/null | awk 'NF >= 3 && $(NF-1) ~ /^[TDBRVW]$/ { print $NF }' | sort -u; }
undefined() { nm -u "$1" 2>/dev/null | awk '{ print $NF }' | sort -u; }
if [[ -f $libplot && -f $libcalc && -f $libwindow && -f $libcli ]]; then
  for symbol in $(comm -12 <(undefined "$libcalc") <(defined "$libplot" "$libwindow" "$libcli" "$libapp" "$libyalo")); do
    fail "the engine calls $(echo "$symbol" | c++filt), which is not the engine's"
  done
  for symbol in $(comm -12 <(undefined "$libplot") <(defined "$libwindow" "$libcli" "$libapp")); do
    fail "the plot calls $(echo "$symbol" | c++filt) of the window or the command line"
  done
  for symbol in $(comm -12 <(undefined "$libwindow") <(defined "$libcli" "$libapp")); do
    fail "the window calls $(echo "$symbol" | c++filt) of the command line or the entry"
  done
  for symbol in $(comm -12 <(undefined "$libcli") <(defined "$libwindow" "$libapp")); do
    fail "the command line calls $(echo "$symbol" | c++filt) of the window or the entry"
  done
else
  fail "no window, command line, plot or engine library beside $libapp"
fi
grep -rn '#include *<SDL' "$src"/toolkit && fail "the toolkit includes an SDL header"

if (( failed )); then
  exit 1
fi
echo "layers: every upward call is one toolkit/README.md lists"
