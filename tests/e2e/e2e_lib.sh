# What the seeded end-to-end scripts share. Source it from bash after setting
# work (the work folder).
#
#   fail TEXT, ok TEXT     count a failed check, report a passed one
#   e2e_fresh_prefix       a fresh Wine prefix in $work (see scripts/lib/wine.sh), or exit 1
#   e2e_finish TEXT        exit 1 naming the count when a check failed, else print TEXT
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
. "$root/scripts/lib/wine.sh"
. "$root/scripts/lib/demo-seed.sh"

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
ok() { echo "ok: $*"; }

e2e_fresh_prefix() { wine_work_fresh "$work" || { echo "no wine prefix" >&2; exit 1; }; }

e2e_finish() {
  if [ $failures -ne 0 ]; then
    echo "$failures check(s) failed; outputs are in $work" >&2
    exit 1
  fi
  echo "$1"
}
