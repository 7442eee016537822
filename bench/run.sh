#!/usr/bin/env bash
# The qvn benchmark, in one command: bench/run.sh
#
# Builds qvn in Release and the floor program (bench/floor.cpp: reads the same log and country
# file line by line, nothing else), generates realistic logs (bench/genlog.py), and measures on
# each log, for qvn and the floor side by side: the end-to-end wall time, the instructions
# (perf stat where the machine counts them, valgrind's callgrind otherwise) and the peak memory
# (/usr/bin/time -v). Then the same for the options --json, --json --html and --modern (also on
# the log shuffled) against the run without them, over an older report and into new files.
# Prints the tables and the targets; keeps everything in build-bench/bench-run/.
#
# Environment (all optional):
#   QVN_BENCH_BUILD    build folder                      (default: build-bench in the repo)
#   QVN_BENCH_BIG      bytes of the large log; 0 skips it (default: 1000000000)
#   QVN_BENCH_ROUNDS   rounds over all the logs          (default: 5)
#   QVN_BENCH_RUNS     back-to-back runs of a log in each round (default: 6); the wall time is
#                      the best of all of them; the large logs get the best of 3 runs each
set -euo pipefail
export LC_ALL=C

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
build=${QVN_BENCH_BUILD:-$root/build-bench}
bigbytes=${QVN_BENCH_BIG:-1000000000}
rounds=${QVN_BENCH_ROUNDS:-5}
runs=${QVN_BENCH_RUNS:-6}
started=$EPOCHREALTIME
load_at_start=$(cut -d' ' -f1 /proc/loadavg)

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
cmake --build "$build" -j "$(nproc)" --target qvn qvn-floor qvn-cty >/dev/null
qvn=$build/qvn
floor=$build/bench/qvn-floor
qvncty=$build/tools/qvn-cty/qvn-cty

# ---- 2. logs
work=$build/bench-run
rm -rf "$work"
mkdir -p "$work/cty" "$work/fitted" "$work/nocty" "$work/cg"
big=$(mktemp -d "${TMPDIR:-/tmp}/qvn-bench.XXXXXX")
trap 'rm -rf "$big"' EXIT
trap 'exit 130' INT TERM
cty=/usr/share/hamradio-files/cty.dat
if [ -f "$cty" ]; then
  cp "$cty" "$work/cty/CTY.DAT"
  cp "$cty" "$big/CTY.DAT"
  # The same file fitted to the prefix table by qvn-cty, as the README advises: most calls
  # then have a country, and the report holds no unknown-prefix notes.
  scp=/usr/share/hamradio-files/MASTER.SCP
  "$qvncty" "$cty" "$work/fitted/CTY.DAT" $([ -f "$scp" ] && echo "$scp") >"$work/fitted/qvn-cty.txt"
fi

# name, series, contest, run folder, QSOs, distinct calls ("" = the contest's usual share)
logs=()
add() { logs+=("$1|$2|$3|$4|$5|$6"); }
# Each series begins with a 1-QSO log: the fixed cost of a run, left out of the net cost per QSO.
for n in 1 1000 10000 40000; do add "cqww-$n" CQ-WW cqww cty "$n" ""; done
if [ -f "$cty" ]; then
  for n in 1 40000; do add "fitted-$n" fitted cqww fitted "$n" ""; done
fi
for n in 1 1000 10000 40000; do add "ss-$n" ARRL-SS ss nocty "$n" ""; done
for n in 1 1000 10000 40000; do add "naqp-$n" NAQP naqp nocty "$n" ""; done
# The dupe-sheet series: CQ-WPX, no country file; every call once, half of them again on a
# new band, a few true dupes: 1.5 QSOs per distinct call.
add "sheet-1" sheet wpx nocty 1 1
for d in 1000 3000 9000 27000; do add "sheet-$d" sheet wpx nocty $((d * 3 / 2)) "$d"; done
# One call past the sheet's capacity: must stop with status 2.
add "sheet-27577" capacity wpx nocty 27577 27577

say "generating ${#logs[@]} logs in $work (calls from MASTER.SCP when installed)"
pids=()
for entry in "${logs[@]}"; do
  IFS='|' read -r name series contest dir n d <<<"$entry"
  python3 "$here/genlog.py" "$contest" "$work/$dir/$name.log" --qsos "$n" ${d:+--calls "$d"} \
    >"$work/$dir/$name.gen" &
  pids+=($!)
done
if [ "$bigbytes" != 0 ]; then
  say "generating the large logs in $big (deleted at the end)"
  # The same weekends throughout; the one half the size checks that time grows linearly.
  python3 "$here/genlog.py" cqww "$big/cqww-half.log" --qsos 40000 --bytes $((bigbytes / 2)) \
    >"$big/cqww-half.gen" &
  pids+=($!)
  python3 "$here/genlog.py" cqww "$big/cqww-big.log" --qsos 40000 --bytes "$bigbytes" \
    >"$big/cqww-big.gen" &
  pids+=($!)
  logs+=("cqww-half|large|cqww|$big|0|" "cqww-big|large|cqww|$big|0|")
fi
for pid in "${pids[@]}"; do wait "$pid" || { echo "generating a log failed" >&2; exit 1; }; done
# The 40,000-QSO CQ-WW log with its QSO: lines shuffled, for --modern's sorted reading.
python3 "$here/shuffle.py" "$work/cty/cqww-40000.log" "$work/cty/cqww-shuffled.log" \
  >"$work/cty/cqww-shuffled.gen"

# ---- 3. measurements
now_us() { local t=$EPOCHREALTIME; echo "${t/./}"; }
least() { awk 'NR == 1 || $1 < m {m = $1} END {print m}'; }

# once PROGRAM LOG REPORT: wall microseconds of one run
once() {
  local t0 t1
  t0=$(now_us)
  "$1" "$2" "$3" >/dev/null 2>&1 </dev/null || true
  t1=$(now_us)
  echo $((t1 - t0))
}
# peak PROGRAM LOG REPORT: one run under /usr/bin/time -v; prints the maximum resident set size
# in KiB, the exit status and the wall microseconds of that run
peak() {
  local t0 t1
  t0=$(now_us)
  /usr/bin/time -v -o "$3.time" "$1" "$2" "$3" >/dev/null 2>&1 </dev/null || true
  t1=$(now_us)
  awk -F': ' -v us=$((t1 - t0)) '/Maximum resident set size/ {kib = $2}
    /Exit status/ {st = $2} END {print kib, st, us}' "$3.time"
}
folder() { case $1 in /*) echo "$1" ;; *) echo "$work/$1" ;; esac; }

say "peak memory and status (one run each under /usr/bin/time -v)"
mkdir -p "$work/times"
for entry in "${logs[@]}"; do
  IFS='|' read -r name series contest dir n d <<<"$entry"
  cd "$(folder "$dir")"
  read -r qkib status qus < <(peak "$qvn" "$name.log" "$name.report")
  read -r fkib _ fus < <(peak "$floor" "$name.log" "$name.floor")
  echo "$qkib $status $fkib" >"$work/times/$name.peak"
  if [ "$series" = large ]; then  # the first of the large logs' timed runs
    echo "$qus" >"$work/times/$name.qvn"
    echo "$fus" >"$work/times/$name.floor"
  fi
done
cd "$root"

# The large logs: two more runs of each, the two logs in turn, so that a slow moment of the
# machine does not decide their ratio; the best of the three counts.
for ((i = 0; i < 2; i++)); do
  for entry in "${logs[@]}"; do
    IFS='|' read -r name series contest dir n d <<<"$entry"
    [ "$series" = large ] || continue
    cd "$(folder "$dir")"
    once "$qvn" "$name.log" "$name.report" >>"$work/times/$name.qvn"
    once "$floor" "$name.log" "$name.floor" >>"$work/times/$name.floor"
  done
done
cd "$root"

# Wall time: the best of rounds x runs. Each round runs every log: qvn $runs times back to back
# (warm caches, as in any repeated measurement), then the floor as often; the rounds spread a
# burst of load elsewhere on the machine over all the logs instead of one.
say "wall time (best of $rounds rounds x $runs runs; the large logs: the best of their 3 runs)"
for ((round = 0; round < rounds; round++)); do
  for entry in "${logs[@]}"; do
    IFS='|' read -r name series contest dir n d <<<"$entry"
    [ "$series" = large ] && continue
    cd "$(folder "$dir")"
    for ((i = 0; i < runs; i++)); do once "$qvn" "$name.log" "$name.report"; done \
      >>"$work/times/$name.qvn"
    for ((i = 0; i < runs; i++)); do once "$floor" "$name.log" "$name.floor"; done \
      >>"$work/times/$name.floor"
  done
done
cd "$root"

# ---- 3b. the options, against the run without them
# Each case: name, log, folder, options ("@" stands for the case's name, so that its files are
# its own). The report, and the files of --json and --html, are renamed over the older ones of
# their names at the end of a run, a whole-or-nothing write: on ext4 that writes the new file
# out at once. So every case is timed twice: "over", with the older files of the last run in
# place, and "new", with them deleted before each run (outside the time).
cases=(
  "opt-default|cqww-40000.log|cty|"
  "opt-json|cqww-40000.log|cty|--json @.json"
  "opt-json-html|cqww-40000.log|cty|--json @.json --html @.html"
  "opt-json-html-null|cqww-40000.log|cty|--json @.json --html /dev/null"
  "opt-modern|cqww-40000.log|cty|--modern"
  "opt-modern-shuffled|cqww-shuffled.log|cty|--modern"
)
# The same 40,000 QSOs with the country file fitted by qvn-cty, as the README advises: the
# report then holds no notes of unknown prefixes (31,000 lines with the file as published).
if [ -f "$cty" ]; then
  cases+=(
    "opt-fitted-default|fitted-40000.log|fitted|"
    "opt-fitted-json-html|fitted-40000.log|fitted|--json @.json --html @.html"
  )
fi
bigcases=()
if [ "$bigbytes" != 0 ]; then
  bigcases=(
    "big-default|cqww-big.log|$big|"
    "big-json|cqww-big.log|$big|--json @.json"
    "big-modern|cqww-big.log|$big|--modern"
  )
fi
# case_once CASE MODE: one timed run of a case in its folder; prints the wall microseconds
case_once() {
  local name log dir opts t0 t1
  IFS='|' read -r name log dir opts <<<"$1"
  if [ "$2" = new ]; then rm -f "$name.report" "$name.json" "$name.html"; fi
  t0=$(now_us)
  # shellcheck disable=SC2086  # the options are words without blanks
  "$qvn" ${opts//@/$name} "$log" "$name.report" >/dev/null 2>&1 </dev/null || true
  t1=$(now_us)
  echo $((t1 - t0))
}
say "options: peak memory and status (one run each under /usr/bin/time -v)"
for c in "${cases[@]}" "${bigcases[@]}"; do
  IFS='|' read -r name log dir opts <<<"$c"
  cd "$(folder "$dir")"
  # shellcheck disable=SC2086
  /usr/bin/time -v -o "$name.time" "$qvn" ${opts//@/$name} "$log" "$name.report" \
    >/dev/null 2>&1 </dev/null || true
  awk -F': ' '/Maximum resident set size/ {kib = $2} /Exit status/ {st = $2}
    END {print kib, st}' "$name.time" >"$work/times/$name.peak"
  rm -f "$work/times/$name.over" "$work/times/$name.new"
done
say "options: wall time (best of $rounds rounds x $runs runs, over older files and into new ones)"
# The cases take turns within each round, so that a busy moment of the machine falls on all
# of them; each round's best of each case is kept too, for the spread of the ratios.
for ((round = 0; round < rounds; round++)); do
  for c in "${cases[@]}"; do
    IFS='|' read -r name log dir opts <<<"$c"
    cd "$(folder "$dir")"
    for mode in over new; do
      for ((i = 0; i < runs; i++)); do
        printf '%s %s\n' "$round" "$(case_once "$c" $mode)"
      done >>"$work/times/$name.$mode"
    done
  done
done
if [ ${#bigcases[@]} != 0 ]; then
  say "options: the large log (3 runs of each case, in turn)"
  for ((round = 0; round < 3; round++)); do
    for c in "${bigcases[@]}"; do
      IFS='|' read -r name log dir opts <<<"$c"
      cd "$(folder "$dir")"
      printf '%s %s\n' "$round" "$(case_once "$c" over)" >>"$work/times/$name.over"
    done
  done
fi
cd "$root"
options=$work/options.tsv
printf 'name\toptions\tlog\tstatus\tkib\tover_us\tnew_us\tir\n' >"$options"

results=$work/results.tsv
printf 'name\tseries\tqsos\tcalls\tbytes\tstatus\tqvn_us\tfloor_us\tqvn_kib\tfloor_kib\tqvn_ir\tfloor_ir\n' \
  >"$results"
for entry in "${logs[@]}"; do
  IFS='|' read -r name series contest dir n d <<<"$entry"
  gen=$(cat "$(folder "$dir")/$name.gen")
  [[ $gen =~ qsos=([0-9]+)\ calls=([0-9]+)\ bytes=([0-9]+) ]] || { echo "bad: $gen" >&2; exit 1; }
  qsos=${BASH_REMATCH[1]} calls=${BASH_REMATCH[2]} bytes=${BASH_REMATCH[3]}
  read -r qkib status fkib <"$work/times/$name.peak"
  qus=$(least <"$work/times/$name.qvn")
  fus=$(least <"$work/times/$name.floor")
  printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$name" "$series" "$qsos" "$calls" "$bytes" \
    "$status" "$qus" "$fus" "$qkib" "$fkib" >>"$work/measured.tsv"
done

# Instructions: deterministic, so the runs go in parallel after the timed ones. Callgrind is
# far too slow for the large logs; perf counts them too.
say "instructions ($counter)"
count_one() {  # count_one DIR NAME PROGRAM TAG [LOG [OPTIONS]]; "@" in OPTIONS: NAME.cg-TAG
  local dir=$1 name=$2 prog=$3 tag=$4 log=${5:-$2.log} opts=${6:-}
  opts=${opts//@/$name.cg-$tag}
  cd "$dir"
  # shellcheck disable=SC2086  # the options are words without blanks
  if [ "$counter" = perf ]; then
    perf_instructions "$work/cg/$name.$tag.ir" "$prog" $opts "$log" "$name.cg-$tag"
  else
    valgrind --tool=callgrind --callgrind-out-file="$work/cg/$name.$tag.out" \
      "$prog" $opts "$log" "$name.cg-$tag" >/dev/null 2>"$work/cg/$name.$tag.err" </dev/null || true
    awk '/^summary:/ {print $2}' "$work/cg/$name.$tag.out" >"$work/cg/$name.$tag.ir"
  fi
}
jobs=()
for entry in "${logs[@]}"; do
  IFS='|' read -r name series contest dir n d <<<"$entry"
  dir=$(folder "$dir")
  if [ "$series" = large ] && [ "$counter" = callgrind ]; then continue; fi
  jobs+=("$dir|$name|$qvn|qvn" "$dir|$name|$floor|floor")
done
for c in "${cases[@]}" "${bigcases[@]}"; do
  IFS='|' read -r name log dir opts <<<"$c"
  if [[ $name == big-* ]] && [ "$counter" = callgrind ]; then continue; fi
  jobs+=("$(folder "$dir")|$name|$qvn|qvn|$log|$opts")
done
export -f count_one perf_instructions
export counter work
# shellcheck disable=SC2016  # the inner bash expands $1
printf '%s\n' "${jobs[@]}" |
  xargs -P "$(nproc)" -d '\n' -n 1 bash -c \
    'IFS="|" read -r a b c d e f <<<"$1"; count_one "$a" "$b" "$c" "$d" "$e" "$f"' _

ir() { local f=$work/cg/$1.$2.ir; if [ -s "$f" ]; then cat "$f"; else echo -; fi; }
while IFS=$'\t' read -r name rest; do
  printf '%s\t%s\t%s\t%s\n' "$name" "$rest" "$(ir "$name" qvn)" "$(ir "$name" floor)" >>"$results"
done <"$work/measured.tsv"
# joined FILE: the runs of a case, "round:microseconds" separated by commas ("-" for none)
joined() {
  if [ -s "$1" ]; then awk '{printf "%s%s:%s", (NR > 1 ? "," : ""), $1, $2}' "$1"; else echo -; fi
}
for c in "${cases[@]}" "${bigcases[@]}"; do
  IFS='|' read -r name log dir opts <<<"$c"
  read -r kib status <"$work/times/$name.peak"
  printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$name" "${opts//@/$name}" "$log" "$status" "$kib" \
    "$(joined "$work/times/$name.over")" "$(joined "$work/times/$name.new")" "$(ir "$name" qvn)" \
    >>"$options"
done

# ---- 4. the table, the targets, and where the instructions go on the 40,000-QSO CQ-WW log
{
  echo "machine: $(nproc) cores, $(free -h | awk '/^Mem:/ {print $2}') memory," \
    "$(awk -F': ' '/^model name/ {print $2; exit}' /proc/cpuinfo); instructions: $counter;" \
    "load average $load_at_start at the start, $(cut -d' ' -f1 /proc/loadavg) at the end"
  python3 "$here/table.py" "$results"
  if [ "$counter" = callgrind ]; then
    for c in "${cases[@]}"; do
      name=${c%%|*}
      callgrind_annotate --tree=calling --inclusive=yes "$work/cg/$name.qvn.out" \
        >"$work/cg/$name.inclusive" 2>/dev/null || true
    done
  fi
  python3 "$here/options.py" "$options" "$work/cg"
  if [ "$counter" = callgrind ] && [ -s "$work/cg/cqww-40000.qvn.out" ]; then
    echo
    echo "Top functions of qvn on cqww-40000 (callgrind, self instructions):"
    short() { sed -E 's/ \[[^]]*\]$//; s/\(([^()]|\([^()]*\))*\)( const)?$//; s/  \?\?\?:/  /' | cut -c1-100; }
    callgrind_annotate "$work/cg/cqww-40000.qvn.out" >"$work/cg/cqww-40000.self" 2>/dev/null
    awk '/file:function/ {on = 1; next} on && /^-+$/ {next} on && NF && n++ < 10 {print}' \
      "$work/cg/cqww-40000.self" | short
    echo "Top functions of qvn on cqww-40000 (callgrind, inclusive: with what they call):"
    callgrind_annotate --inclusive=yes "$work/cg/cqww-40000.qvn.out" \
      >"$work/cg/cqww-40000.inclusive" 2>/dev/null
    awk '/file:function/ {on = 1; next}
      on && /qvn::/ && !/runProgram|readLog|read[A-Za-z]*QsoRecord|Exchange\(|Tallies\(/ && n++ < 10 {print}' \
      "$work/cg/cqww-40000.inclusive" | short
  fi
} | tee "$work/table.txt"

elapsed=$(( $(now_us) - ${started/./} ))
echo
echo "total time $((elapsed / 1000000)) s; results in $work/ (results.tsv, options.tsv, table.txt)"
