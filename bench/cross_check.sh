#!/usr/bin/env bash
# The cross-check's bench: contests of 2,500, 5,000 and 10,000 logs (500 QSO lines a log) written
# by gencontest.py, each cross-checked by the whole program as a sponsor runs it, beside a plain
# parallel line count of its files (the floor):
#
#     bench/cross_check.sh [LOGS...]      (from the repository's root; default 2500 5000 10000)
#
# For each contest: the floor, `ls LOGS | xargs -P $(nproc) -n 50 wc -l`; `qvn-compare
# --cross-check --out reports LOGS/` beside the published country file (so that every log is
# scored), its reports written into an empty folder; the same without reports; each the best of
# QVN_BENCH_RUNS runs (default 3), with its peak memory (/usr/bin/time), its steps
# (QVN_CROSS_CHECK_STEPS) and its time per QSO; the reports scored against the contest's truth
# file (cross_check_truth.py: precision and recall of the whole program); and the engine alone
# (qvn-cross-check-bench: the check of the logs in memory, scored against the truth too).
#
# Builds into build-bench/ (Release, QVN_BENCH=ON). The contests are kept in
# build-bench/cross-check-run/ for the next run (QVN_BENCH_BUILD names another build folder);
# generating the largest takes about two and a half minutes and 4 GB, and it holds 400 MB.
set -euo pipefail
export LC_ALL=C
cd "$(dirname "$0")/.."
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(2500 5000 10000)
runs=${QVN_BENCH_RUNS:-3}
build=${QVN_BENCH_BUILD:-build-bench}
cty=/usr/share/hamradio-files/cty.dat

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DQVN_BENCH=ON -DQVN_TESTS=OFF >/dev/null
cmake --build "$build" --target qvn-compare qvn-cross-check-bench -j 4 >/dev/null
compare=$(readlink -f "$build/tools/qvn-compare/qvn-compare")
engine=$(readlink -f "$build/bench/qvn-cross-check-bench")
work=$(readlink -f "$build")/cross-check-run
mkdir -p "$work"

# seconds: the wall time of a command in seconds, its output thrown away.
seconds() {
  local t0 t1
  t0=$(date +%s%N)
  "$@" >/dev/null 2>&1
  t1=$(date +%s%N)
  echo "scale=3; ($t1 - $t0) / 1000000000" | bc
}
best() { printf '%s\n' "$@" | sort -n | head -n 1; }

printf '%-6s %9s %7s %8s %6s %8s %8s %6s %8s %8s\n' logs QSOs floor reports x-floor ns/QSO MiB \
  noreport x-floor ns/QSO >"$work/table.txt"
for logs in "${sizes[@]}"; do
  contest=$work/contest-$logs
  if [ ! -f "$contest/done" ]; then
    echo "== writing $logs logs with gencontest.py"
    rm -rf "$contest"
    /usr/bin/python3 bench/gencontest.py "$contest" --logs "$logs" --qsos $((logs * 500)) \
      --seed 7 >"$contest.gencontest.txt"
    touch "$contest/done"
  fi
  qsos=$(cat "$contest"/logs/*.cbr | grep -c '^QSO:')
  run=$contest/run
  rm -rf "$run"
  mkdir -p "$run"
  [ -f "$cty" ] && cp "$cty" "$run/cty.dat"
  echo "== $logs logs, $qsos QSO lines"
  floor=() with=() without=() peak=0
  for ((r = 0; r < runs; r++)); do
    floor+=("$(seconds sh -c "cd '$contest/logs' && ls | xargs -P $(nproc) -n 50 wc -l")")
    rm -rf "$run/reports"
    with+=("$(seconds sh -c "cd '$run' && '$compare' --cross-check --out reports '$contest/logs'")")
    without+=("$(seconds sh -c "cd '$run' && '$compare' --cross-check '$contest/logs'")")
  done
  # One more run with reports for the peak memory and the steps.
  rm -rf "$run/reports"
  (cd "$run" && QVN_CROSS_CHECK_STEPS=1 /usr/bin/time -f '%M' \
    "$compare" --cross-check --out reports "$contest/logs" >summary.txt 2>steps.txt) || true
  peak=$(tail -n 1 "$run/steps.txt")
  f=$(best "${floor[@]}") w=$(best "${with[@]}") wo=$(best "${without[@]}")
  echo "floor ${floor[*]} s; with reports ${with[*]} s; without ${without[*]} s"
  grep 'steps:' "$run/steps.txt" || true
  echo "peak memory with reports: $((peak / 1024)) MiB"
  /usr/bin/python3 bench/cross_check_truth.py "$run/reports" "$contest/truth.tsv" | head -n 5 || true
  "$engine" "$contest" --runs 1 | grep -E 'checked in|truth' || true
  printf '%-6s %9s %7s %8s %6s %8s %8s %6s %8s %8s\n' "$logs" "$qsos" "$f" "$w" \
    "$(echo "scale=1; $w / $f" | bc)" "$(echo "$w * 1000000000 / $qsos" | bc)" \
    "$((peak / 1024))" "$wo" "$(echo "scale=1; $wo / $f" | bc)" \
    "$(echo "$wo * 1000000000 / $qsos" | bc)" >>"$work/table.txt"
done
echo "== the best of $runs runs, in seconds (reports: with every report written; noreport: the"
echo "   summary only; x-floor: times the floor; MiB: peak memory with reports)"
cat "$work/table.txt"
