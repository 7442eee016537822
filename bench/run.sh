#!/usr/bin/env bash
# The qvn benchmark, in one command: bench/run.sh
#
# Builds qvn in Release and the floor program (bench/floor.cpp: reads the same log and country
# file line by line, nothing else), generates realistic logs (bench/genlog.py), and measures on
# each log, for qvn and the floor side by side: the end-to-end wall time, the instructions
# (perf stat where the machine counts them, valgrind's callgrind otherwise) and the peak memory
# (/usr/bin/time -v). Prints the table and the targets; keeps everything in build-bench/bench-run/.
#
# Environment (all optional):
#   QVN_BENCH_BUILD    build folder                      (default: build-bench in the repo)
#   QVN_BENCH_BIG      bytes of the large log; 0 skips it (default: 1000000000)
#   QVN_BENCH_REPEAT   timed runs per log, median taken  (default: 9; 1 for the large logs)
set -euo pipefail
export LC_ALL=C

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
build=${QVN_BENCH_BUILD:-$root/build-bench}
bigbytes=${QVN_BENCH_BIG:-1000000000}
repeat=${QVN_BENCH_REPEAT:-9}
started=$EPOCHREALTIME

say() { printf '== %s\n' "$*"; }

# ---- 0. tools: installed only when missing (Debian, as root)
apt_updated=0
need() {  # need PACKAGE TEST...: installs PACKAGE when the test command fails
  local pkg=$1
  shift
  if "$@" >/dev/null 2>&1; then return 0; fi
  if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then
    say "installing $pkg"
    export DEBIAN_FRONTEND=noninteractive
    if [ $apt_updated = 0 ]; then apt-get update -qq; apt_updated=1; fi
    apt-get install -y -qq --no-install-recommends "$pkg" >/dev/null
  fi
  "$@" >/dev/null 2>&1
}
need cmake command -v cmake || { echo "cmake is missing" >&2; exit 1; }
need g++ command -v g++ || { echo "g++ is missing" >&2; exit 1; }
need python3 command -v python3 || { echo "python3 is missing" >&2; exit 1; }
need time test -x /usr/bin/time || { echo "/usr/bin/time is missing" >&2; exit 1; }
need hamradio-files test -f /usr/share/hamradio-files/cty.dat ||
  echo "note: hamradio-files not installed: synthetic calls, CQ-WW without a country file"

# Instructions: perf stat where the kernel gives the counter, callgrind otherwise.
perf_instructions() {  # perf_instructions OUT CMD...: user-space instructions of CMD into OUT
  local out=$1
  shift
  perf stat -x, -e instructions:u -o "$out.perf" -- "$@" >/dev/null 2>&1 </dev/null || true
  awk -F, '$3 ~ /^instructions/ && $1 ~ /^[0-9]+$/ {print $1}' "$out.perf" >"$out"
}
counter=callgrind
if command -v perf >/dev/null 2>&1; then
  probe=$(mktemp)
  perf_instructions "$probe" true
  if [ -s "$probe" ]; then counter=perf; fi
  rm -f "$probe" "$probe.perf"
fi
if [ $counter = callgrind ]; then
  need valgrind command -v valgrind || { echo "valgrind is missing" >&2; exit 1; }
fi

# ---- 1. build: qvn in Release, and the floor
say "building qvn (Release) and the floor in $build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQVN_BENCH=ON -DQVN_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target qvn qvn-floor >/dev/null
qvn=$build/qvn
floor=$build/bench/qvn-floor

# ---- 2. logs
work=$build/bench-run
rm -rf "$work"
mkdir -p "$work/cty" "$work/nocty" "$work/cg"
big=$(mktemp -d "${TMPDIR:-/tmp}/qvn-bench.XXXXXX")
trap 'rm -rf "$big"' EXIT
cty=/usr/share/hamradio-files/cty.dat
if [ -f "$cty" ]; then cp "$cty" "$work/cty/CTY.DAT"; cp "$cty" "$big/CTY.DAT"; fi

# name, series, contest, run folder, QSOs, distinct calls ("" = the contest's usual share)
logs=()
add() { logs+=("$1|$2|$3|$4|$5|$6"); }
for n in 1 1000 10000 40000; do
  add "cqww-$n" CQ-WW cqww cty "$n" ""
  add "ss-$n" ARRL-SS ss nocty "$n" ""
  add "naqp-$n" NAQP naqp nocty "$n" ""
done
# The dupe-sheet series: CQ-WPX, no country file; every call once, half of them again on a
# new band, a few true dupes: 1.5 QSOs per distinct call.
add "sheet-1" sheet wpx nocty 1 1
for d in 1000 3000 9000 27000; do add "sheet-$d" sheet wpx nocty $((d * 3 / 2)) "$d"; done
# One call past the sheet's capacity: must stop with status 2.
add "sheet-27577" capacity wpx nocty 27577 27577

say "generating ${#logs[@]} logs in $work (calls from MASTER.SCP when installed)"
for entry in "${logs[@]}"; do
  IFS='|' read -r name series contest dir n d <<<"$entry"
  python3 "$here/genlog.py" "$contest" "$work/$dir/$name.log" --qsos "$n" ${d:+--calls "$d"} \
    >"$work/$dir/$name.gen" &
done
wait
if [ "$bigbytes" != 0 ]; then
  say "generating the large logs in $big (deleted at the end)"
  python3 "$here/genlog.py" cqww "$big/cqww-big8.log" --qsos 40000 --bytes $((bigbytes / 8)) \
    >"$big/cqww-big8.gen" &
  python3 "$here/genlog.py" cqww "$big/cqww-big.log" --qsos 40000 --bytes "$bigbytes" \
    >"$big/cqww-big.gen" &
  wait
  logs+=("cqww-big8|large|cqww|$big|0|" "cqww-big|large|cqww|$big|0|")
fi

# ---- 3. measurements
now_us() { local t=$EPOCHREALTIME; echo "${t/./}"; }
median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

# timed PROGRAM LOG REPORT RUNS: median wall microseconds; the status of the last run in $status
timed() {
  local prog=$1 log=$2 rep=$3 runs=$4 i t0 t1
  for ((i = 0; i < runs; i++)); do
    t0=$(now_us)
    set +e
    "$prog" "$log" "$rep" >/dev/null 2>&1 </dev/null
    status=$?
    set -e
    t1=$(now_us)
    echo $((t1 - t0))
  done | median
}
# peak PROGRAM LOG REPORT: maximum resident set size in KiB (and wall time of that run in $peak_us)
peak() {
  local t0 t1
  t0=$(now_us)
  /usr/bin/time -v -o "$3.time" "$1" "$2" "$3" >/dev/null 2>&1 </dev/null || true
  t1=$(now_us)
  peak_us=$((t1 - t0))
  awk -F': ' '/Maximum resident set size/ {print $2}' "$3.time"
}

results=$work/results.tsv
printf 'name\tseries\tqsos\tcalls\tbytes\tstatus\tqvn_us\tfloor_us\tqvn_kib\tfloor_kib\tqvn_ir\tfloor_ir\n' \
  >"$results"
say "timing (median of $repeat runs; one run for the large logs) and peak memory"
for entry in "${logs[@]}"; do
  IFS='|' read -r name series contest dir n d <<<"$entry"
  case $dir in /*) ;; *) dir=$work/$dir ;; esac
  gen=$(cat "$dir/$name.gen")
  qsos=$(sed 's/.*qsos=\([0-9]*\).*/\1/' <<<"$gen")
  calls=$(sed 's/.*calls=\([0-9]*\).*/\1/' <<<"$gen")
  bytes=$(sed 's/.*bytes=\([0-9]*\).*/\1/' <<<"$gen")
  cd "$dir"
  if [ "$series" = large ]; then
    qkib=$(peak "$qvn" "$name.log" "$name.report")
    qus=$peak_us
    status=$(awk -F': ' '/Exit status/ {print $2}' "$name.report.time")
    fkib=$(peak "$floor" "$name.log" "$name.floor")
    fus=$peak_us
  else
    qus=$(timed "$qvn" "$name.log" "$name.report" "$repeat")
    qkib=$(peak "$qvn" "$name.log" "$name.report")
    status=$(awk -F': ' '/Exit status/ {print $2}' "$name.report.time")
    fus=$(timed "$floor" "$name.log" "$name.floor" "$repeat")
    fkib=$(peak "$floor" "$name.log" "$name.floor")
  fi
  cd "$root"
  printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$name" "$series" "$qsos" "$calls" "$bytes" \
    "$status" "$qus" "$fus" "$qkib" "$fkib" >>"$work/measured.tsv"
  printf '  %-12s %9s QSOs  status %s  qvn %8.1f ms  floor %7.1f ms\n' "$name" "$qsos" "$status" \
    "$(awk -v u="$qus" 'BEGIN {print u / 1000}')" "$(awk -v u="$fus" 'BEGIN {print u / 1000}')"
done

# Instructions: deterministic, so the runs go in parallel after the timed ones. Callgrind is
# far too slow for the large logs; perf counts them too.
say "instructions ($counter)"
count_one() {  # count_one DIR NAME PROGRAM TAG
  local dir=$1 name=$2 prog=$3 tag=$4
  cd "$dir"
  if [ "$counter" = perf ]; then
    perf_instructions "$work/cg/$name.$tag.ir" "$prog" "$name.log" "$name.cg-$tag"
  else
    valgrind --tool=callgrind --callgrind-out-file="$work/cg/$name.$tag.out" \
      "$prog" "$name.log" "$name.cg-$tag" >/dev/null 2>"$work/cg/$name.$tag.err" </dev/null || true
    awk '/^summary:/ {print $2}' "$work/cg/$name.$tag.out" >"$work/cg/$name.$tag.ir"
  fi
}
jobs=()
for entry in "${logs[@]}"; do
  IFS='|' read -r name series contest dir n d <<<"$entry"
  case $dir in /*) ;; *) dir=$work/$dir ;; esac
  if [ "$series" = large ] && [ "$counter" = callgrind ]; then continue; fi
  jobs+=("$dir|$name|$qvn|qvn" "$dir|$name|$floor|floor")
done
export -f count_one perf_instructions
export counter work
printf '%s\n' "${jobs[@]}" |
  xargs -P "$(nproc)" -d '\n' -n 1 bash -c 'IFS="|" read -r a b c d <<<"$1"; count_one "$a" "$b" "$c" "$d"' _

ir() { local f=$work/cg/$1.$2.ir; if [ -s "$f" ]; then cat "$f"; else echo -; fi; }
while IFS=$'\t' read -r name rest; do
  [ "$name" = name ] && continue
  printf '%s\t%s\t%s\t%s\n' "$name" "$rest" "$(ir "$name" qvn)" "$(ir "$name" floor)" >>"$results"
done <"$work/measured.tsv"

# ---- 4. the table, the targets, and where the instructions go on the 40,000-QSO CQ-WW log
{
  echo "machine: $(nproc) cores, $(free -h | awk '/^Mem:/ {print $2}') memory," \
    "$(awk -F': ' '/^model name/ {print $2; exit}' /proc/cpuinfo); instructions: $counter"
  python3 "$here/table.py" "$results"
  if [ "$counter" = callgrind ] && [ -s "$work/cg/cqww-40000.qvn.out" ]; then
    echo
    echo "Top functions of qvn on cqww-40000 (callgrind, self instructions):"
    callgrind_annotate "$work/cg/cqww-40000.qvn.out" 2>/dev/null |
      awk '/file:function/ {on = 1; next} on && NF {print} on && !NF && n++ {exit}' |
      head -12 | sed -E 's/ \[[^]]*\]$//; s/\(([^()]|\([^()]*\))*\)$//' | cut -c1-110
  fi
} | tee "$work/table.txt"

elapsed=$(( $(now_us) - ${started/./} ))
echo
echo "total time $((elapsed / 1000000)) s; results in $work/ (results.tsv, table.txt)"
