#!/usr/bin/env bash
# The whole of qvn-compare --cross-check on generated contests, as a user runs it: contests of
# bench/gencontest.py (CQ-WW-CW beside the published country file where it is installed, and
# the name-and-number contest), checked with every report written, and the reports scored
# against the faults planted (bench/cross_check_truth.py): precision and recall must be 1, and
# every planted clock found. Status 77 (skipped) without /usr/bin/python3.
set -u
bin=$(readlink -f "$1") root=$(cd "$(dirname "$0")/.." && pwd)
[ -x /usr/bin/python3 ] || exit 77
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
for setting in "cqww 60 30000" "members 60 30000" "cqww 12 0"; do
  set -- $setting
  contest=$1 logs=$2 qsos=$3
  c=$work/$contest-$logs
  /usr/bin/python3 "$root/bench/gencontest.py" "$c" --contest "$contest" --logs "$logs" \
    --qsos "$qsos" --seed 5 >/dev/null || { echo "FAIL: gencontest.py $setting"; failed=1; continue; }
  mkdir -p "$c/run"
  [ -f /usr/share/hamradio-files/cty.dat ] && cp /usr/share/hamradio-files/cty.dat "$c/run/"
  (cd "$c/run" && "$bin" --cross-check --out out --json summary.json "$c/logs" >stdout 2>stderr)
  status=$?
  if [ "$status" -ne 0 ]; then
    echo "FAIL $setting: status $status"; cat "$c/run/stderr"; failed=1; continue
  fi
  if ! /usr/bin/python3 "$root/bench/cross_check_truth.py" "$c/run/out" "$c/truth.tsv"; then
    echo "FAIL $setting"; failed=1
  fi
done
exit "$failed"
