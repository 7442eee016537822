#!/usr/bin/env bash
# The bench of qvn-compare, in one command: bench/compare.sh
#
# Builds qvn and qvn-compare in Release, writes a contest of 2,000 logs and about 2 million
# QSOs with bench/gencontest.py (kept in the build folder for the next run), and measures:
#   1. the summary table of all 2,000 logs on all cores, against the floor: a plain parallel
#      line pass over the same files, `ls LOGS | xargs -P $(nproc) -n 50 wc -l` (at most 2x),
#      and its peak memory (under 256 MiB);
#   2. the time per log of the table of the first 500, 1,000 and 2,000 logs (within 10 %);
#   3. the side-by-side comparison of two 40,000-QSO logs (bench/genlog.py), against one run of
#      `qvn --json` on one of them (at most 3x), both beside the country file as published.
# Each time is the best of QVN_BENCH_RUNS runs (default 7), taken in turns. The run folder has
# no country file for 1 and 2, as gencontest.py writes it; the same table beside the published
# country file is shown for comparison (every log then reads and indexes it once).
#
# Environment: QVN_BENCH_BUILD (default build-bench in the repository), QVN_BENCH_RUNS.
set -euo pipefail
export LC_ALL=C

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
build=${QVN_BENCH_BUILD:-$root/build-bench}
runs=${QVN_BENCH_RUNS:-7}
say() { printf '== %s\n' "$*"; }

say "building qvn and qvn-compare (Release) in $build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQVN_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(( $(nproc) < 4 ? $(nproc) : 4 ))" --target qvn qvn-compare >/dev/null
qvn=$build/qvn
compare=$build/tools/qvn-compare/qvn-compare

work=$build/compare-run
mkdir -p "$work"
contest=$work/contest-2000
if [ ! -f "$contest/done" ]; then
  say "writing 2,000 logs with gencontest.py (about 40 s, once)"
  rm -rf "$contest"
  python3 "$here/gencontest.py" "$contest" --logs 2000 --qsos 2000000 --seed 26 >"$work/gencontest.txt"
  touch "$contest/done"
fi
two=$work/two-logs
if [ ! -f "$two/done" ]; then
  say "writing two 40,000-QSO logs with genlog.py"
  rm -rf "$two"
  mkdir -p "$two"
  python3 "$here/genlog.py" cqww "$two/a.log" --qsos 40000 --seed 1 >/dev/null
  python3 "$here/genlog.py" cqww "$two/b.log" --qsos 40000 --seed 2 >/dev/null
  touch "$two/done"
fi
if [ -f /usr/share/hamradio-files/cty.dat ]; then
  cp /usr/share/hamradio-files/cty.dat "$two/CTY.DAT"
fi
logs=$contest/logs
qsos=$(cat "$logs"/*.cbr | grep -c '^QSO:')

# best SECONDS-VAR CMD...: the best wall time of $runs runs of CMD (output thrown away).
best() {
  local var=$1 t0 t1 dt b=
  shift
  for ((i = 0; i < runs; i++)); do
    t0=$EPOCHREALTIME
    "$@" >/dev/null 2>&1 || true
    t1=$EPOCHREALTIME
    dt=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.4f", b - a }')
    if [ -z "$b" ] || awk -v x="$dt" -v y="$b" 'BEGIN { exit !(x < y) }'; then b=$dt; fi
  done
  printf -v "$var" '%s' "$b"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
met() { awk -v x="$1" -v l="$2" 'BEGIN { print (x <= l ? "met" : "NOT met") }'; }

floor_pass() { cd "$logs" && ls | xargs -P "$(nproc)" -n 50 wc -l; }
table_of() {  # table_of N: the table of the first N logs, in the logs' folder
  cd "$logs" && ls | head -n "$1" | xargs "$compare" --
}
table_beside_cty() {
  cd "$two" && ls "$logs" | sed "s|^|$logs/|" | xargs "$compare" --
}

say "timing ($runs runs each; $(nproc) cores)"
best floor floor_pass
best all table_of 2000
best t500 table_of 500
best t1000 table_of 1000
best t2 table_of 2
best withcty table_beside_cty
best qvnjson bash -c "cd '$two' && '$qvn' --json a.json a.log a.txt"
best sidebyside bash -c "cd '$two' && '$compare' a.log b.log"
mem=$(cd "$logs" && ls | /usr/bin/time -f '%M' xargs "$compare" -- 2>&1 >/dev/null | tail -n 1 |
  awk '{ printf "%.1f", $1 / 1024 }')

per500=$(awk -v t="$t500" 'BEGIN { printf "%.4f", t / 500 * 1000 }')
per1000=$(awk -v t="$t1000" 'BEGIN { printf "%.4f", t / 1000 * 1000 }')
per2000=$(awk -v t="$all" 'BEGIN { printf "%.4f", t / 2000 * 1000 }')
# Net of the fixed cost of a run (start-up, the threads): (t(N) - t(2 logs)) / (N - 2).
net500=$(awk -v t="$t500" -v f="$t2" 'BEGIN { printf "%.4f", (t - f) / 498 * 1000 }')
net1000=$(awk -v t="$t1000" -v f="$t2" 'BEGIN { printf "%.4f", (t - f) / 998 * 1000 }')
net2000=$(awk -v t="$all" -v f="$t2" 'BEGIN { printf "%.4f", (t - f) / 1998 * 1000 }')
netspread=$(awk -v a="$net500" -v b="$net1000" -v c="$net2000" 'BEGIN {
  lo = a; hi = a; if (b < lo) lo = b; if (c < lo) lo = c; if (b > hi) hi = b; if (c > hi) hi = c
  printf "%.3f", hi / lo }')
spread=$(awk -v a="$per500" -v b="$per1000" -v c="$per2000" 'BEGIN {
  lo = a; hi = a; if (b < lo) lo = b; if (c < lo) lo = c; if (b > hi) hi = b; if (c > hi) hi = c
  printf "%.3f", hi / lo }')

cat <<EOF

machine: $(nproc) cores, $(free -h | awk '/^Mem:/ { print $2 }') memory
contest: 2,000 logs, $qsos QSO lines, $(du -sh "$logs" | cut -f1) ($logs)

case                                         wall s
floor: ls | xargs -P $(nproc) -n 50 wc -l        $floor
table of 2,000 logs                            $all   ($(ratio "$all" "$floor") x floor)
table of 2 logs (the fixed cost of a run)      $t2
table of 500 logs                              $t500   ($per500 ms a log)
table of 1,000 logs                            $t1000   ($per1000 ms a log)
table of 2,000 logs beside CTY.DAT             $withcty   ($(ratio "$withcty" "$floor") x floor, shown)
qvn --json on one 40,000-QSO log               $qvnjson
side by side, two 40,000-QSO logs              $sidebyside   ($(ratio "$sidebyside" "$qvnjson") x qvn --json)

Targets
 the table of 2,000 logs within 2 x the floor: $(ratio "$all" "$floor") x, $(met "$(ratio "$all" "$floor")" 2)
 its peak memory under 256 MiB: $mem MiB, $(met "$mem" 256)
 time per log at 500, 1,000 and 2,000 logs within 10 %:
  gross $per500, $per1000, $per2000 ms (spread $spread), $(met "$spread" 1.10)
  net of the 2-log run $net500, $net1000, $net2000 ms (spread $netspread), $(met "$netspread" 1.10)
 two 40,000-QSO logs side by side within 3 x one qvn --json run: $(ratio "$sidebyside" "$qvnjson") x, $(met "$(ratio "$sidebyside" "$qvnjson")" 3)
EOF
