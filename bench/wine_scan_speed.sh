#!/usr/bin/env bash
# The real scan's speed against the registry's own: a Wine prefix seeded
# with a large registry tree (about 60,000 keys and 67,000 values of
# real-looking names and data below HKEY_CURRENT_USER\Software), then, in
# alternating rounds, the wall-clock time of `veltrane-cli scan --offline`
# (the whole scan with the shipped definition files) and of the bare walk
# (bench/bare_walk_win32.cc: the same three registry trees with the fewest
# registry calls, nothing matched). Under Wine every registry call is a round
# trip to the wineserver, so the bare walk is what reading the registry
# costs at the least. Prints the times and the ratio of each scan to the bare
# walk of its round (the median over the rounds); asserts nothing.
#
#   bench/wine_scan_speed.sh [--baseline BINDIR] [KEYS [VALUES [ROUNDS]]]
#     (default 60000 67000 5)
#
# BINDIR: the bin folder of another win64 build (its veltrane-cli.exe with the
# data files beside it), timed in the same rounds as "baseline", for example
# an older commit's: git worktree add ../base COMMIT, then in it cmake --preset
# win64 && cmake --build build/win64 --target veltrane_cli.
# Builds what is missing of build/win64 (veltrane_cli, veltrane_bare_walk) and
# build/host (veltrane_scan_seed). Works in build/wine-scan-speed; touches
# nothing outside the work tree.
set -u -o pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
baseline=
if [ "${1:-}" = --baseline ]; then
  baseline=$(cd "${2:?--baseline needs a folder}" && pwd) || exit 2
  shift 2
fi
keys=${1:-60000} values=${2:-67000} rounds=${3:-5}
. "$root/scripts/lib/wine.sh"
. "$root/scripts/lib/demo-seed.sh"
work=$root/build/wine-scan-speed

build() {  # preset target...
  local preset=$1
  shift
  [ -f "$root/build/$preset/build.ninja" ] || cmake --preset "$preset" -S "$root" >/dev/null || return 1
  cmake --build "$root/build/$preset" -j2 --target "$@" >/dev/null
}
build win64 veltrane_cli veltrane_bare_walk || { echo "win64 build failed" >&2; exit 2; }
build host veltrane_scan_seed || { echo "host build failed" >&2; exit 2; }
cli=$root/build/win64/bin/veltrane-cli.exe
bare=$root/build/win64/bin/veltrane_bare_walk.exe
seed=$root/build/host/bin/veltrane_scan_seed
[ -z "$baseline" ] || [ -f "$baseline/veltrane-cli.exe" ] || { echo "no veltrane-cli.exe in $baseline" >&2; exit 2; }

wine_work_fresh "$work" || exit 2
trap 'wine_prefix_stop "$WINEPREFIX"' EXIT
echo "seeding $keys keys and $values values below HKEY_CURRENT_USER\\Software\\VeltraneScanBench" >&2
"$seed" reg "$keys" "$values" >"$work/tree.reg" || exit 2
wine reg import "$(winepath -w "$work/tree.reg" 2>/dev/null)" >/dev/null 2>&1 || { echo "reg import failed" >&2; exit 2; }
# The first start copies the shipped definition files into the settings
# folder; it also brings the prefix's server up before the rounds.
wine "$cli" scan --offline </dev/null >/dev/null 2>&1

kinds=(bare scan)
[ -z "$baseline" ] || kinds+=(baseline)
declare -A fastest found
declare -a ratios baseRatios
run() {  # kind: prints its wall-clock milliseconds
  local program
  case $1 in
    bare) program=$bare ;;
    scan) program=$cli ;;
    baseline) program=$baseline/veltrane-cli.exe ;;
  esac
  local started ms status
  started=$(date +%s%N)
  if [ "$1" = bare ]; then wine "$program" >"$work/$1.log" 2>"$work/$1.err"; else wine "$program" scan --offline </dev/null >"$work/$1.log" 2>"$work/$1.err"; fi
  status=$?
  ms=$((($(date +%s%N) - started) / 1000000))
  [ $status -le 1 ] || { echo "$1 failed ($status): $(tail -n 3 "$work/$1.err")" >&2; return 1; }
  echo "$ms"
}
for ((round = 1; round <= rounds; ++round)); do
  order=("${kinds[@]}")
  # Every other round in the reverse order: what runs first may find the
  # server's caches in another state.
  if ((round % 2 == 0)); then
    order=()
    for ((i = ${#kinds[@]} - 1; i >= 0; --i)); do order+=("${kinds[i]}"); done
  fi
  declare -A took=()
  for kind in "${order[@]}"; do
    took[$kind]=$(run "$kind") || exit 2
    if [ -z "${fastest[$kind]:-}" ] || [ "${took[$kind]}" -lt "${fastest[$kind]}" ]; then fastest[$kind]=${took[$kind]}; fi
  done
  ratios+=("$(awk -v a="${took[scan]}" -v b="${took[bare]}" 'BEGIN { printf "%.3f", a / b }')")
  line="round $round: bare ${took[bare]} ms, scan ${took[scan]} ms"
  if [ -n "$baseline" ]; then
    baseRatios+=("$(awk -v a="${took[baseline]}" -v b="${took[bare]}" 'BEGIN { printf "%.3f", a / b }')")
    line+=", baseline ${took[baseline]} ms"
  fi
  echo "$line" >&2
done
found[scan]=$(grep -c -E 'Infected registry key|Malware Object|Malware Addon' "$work/scan.log")
[ -z "$baseline" ] || found[baseline]=$(grep -c -E 'Infected registry key|Malware Object|Malware Addon' "$work/baseline.log")

median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
printf 'Wine scan of %s keys and %s values seeded (bare walk read: %s); %s rounds, wall clock\n' "$keys" "$values" \
  "$(cat "$work/bare.log")" "$rounds"
printf '  bare walk:      fastest %6d ms\n' "${fastest[bare]}"
printf '  scan:           fastest %6d ms  %s found  median ratio to the bare walk %.2fx\n' "${fastest[scan]}" \
  "${found[scan]}" "$(median "${ratios[@]}")"
if [ -n "$baseline" ]; then
  printf '  baseline scan:  fastest %6d ms  %s found  median ratio to the bare walk %.2fx\n' "${fastest[baseline]}" \
    "${found[baseline]}" "$(median "${baseRatios[@]}")"
fi
printf 'scan against the bare walk: %.2fx\n' "$(median "${ratios[@]}")"
