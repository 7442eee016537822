#!/usr/bin/env bash
# fuzz/run.sh SECONDS: builds the fuzz targets with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, runs each for an equal share of SECONDS, prints the executions and
# the coverage, and fails on any crash, sanitizer report, hang over one second or
# out-of-memory (the input that did it is kept in fuzz/findings/).
#
#   QVN_FUZZ_JOBS     parallel fuzzing processes per target (default 1)
#   QVN_FUZZ_BUILD    build folder (default build-fuzz/ at the top of the tree); the growing
#                     corpora stay in it between runs
#   QVN_FUZZ_TARGETS  the targets to fuzz, of "run cty compare cross_check" (default all four)
set -euo pipefail
seconds=${1:?usage: fuzz/run.sh SECONDS}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QVN_FUZZ_BUILD:-$root/build-fuzz}
jobs=${QVN_FUZZ_JOBS:-1}
targets=${QVN_FUZZ_TARGETS:-run cty compare cross_check}
findings=$root/fuzz/findings
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

echo "== building the fuzz targets in $build"
cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DQVN_FUZZ=ON -DQVN_TESTS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# At most eight compilers at once: the machine is shared.
cores=$(nproc)
[ "$cores" -le 8 ] || cores=8
cmake --build "$build" -j "$cores" --target qvn_fuzz_run qvn_fuzz_cty qvn_fuzz_compare \
  qvn_fuzz_cross_check >/dev/null
bash "$root/fuzz/make_corpus.sh" "$build/fuzz/seeds"
# The compare target's seeds: the logs of each qvn-compare golden case joined by NULs, after
# a choice byte asking for every output (and once for the country file too).
mkdir -p "$build/fuzz/seeds/compare"
for c in "$root"/tests/cases-compare/*/; do
  for choice in 14 15; do
    { printf "\\x$(printf %02x $choice)"; first=1
      for f in "$c"*.cbr; do [ -f "$f" ] || continue; [ $first = 1 ] || printf '\0'; first=0; cat "$f"; done
    } >"$build/fuzz/seeds/compare/$(basename "$c")-$choice"
  done
done
# The cross-check target's seeds: the logs of each cross-check golden case joined by NULs (at
# most four), after a choice byte asking for every output, and once for every option too.
mkdir -p "$build/fuzz/seeds/cross_check"
for c in "$root"/tests/cases-crosscheck/*/; do
  for choice in 31 255; do
    { printf "\\x$(printf %02x $choice)"; first=1
      for f in $(ls "$c"logs/* "$c"*.cbr 2>/dev/null | head -n 4); do
        [ $first = 1 ] || printf '\0'; first=0; cat "$f"; done
    } >"$build/fuzz/seeds/cross_check/$(basename "$c")-$choice"
  done
done
mkdir -p "$findings"

count=$(echo $targets | wc -w)
per=$((seconds / count))
[ "$per" -ge 1 ] || per=1
failed=0 total=0
for target in $targets; do
  case $target in
    run) maxlen=32768 dict=cabrillo.dict ;;
    cty) maxlen=16384 dict=cty.dict ;;
    compare) maxlen=32768 dict=cabrillo.dict ;;
    cross_check) maxlen=32768 dict=cabrillo.dict ;;
    *) echo "fuzz/run.sh: no target $target (run, cty, compare, cross_check)" >&2; exit 2 ;;
  esac
  bin=$build/fuzz/qvn_fuzz_$target corpus=$build/fuzz/corpus-$target logs=$build/fuzz/logs-$target
  mkdir -p "$corpus"
  rm -rf "$logs"
  mkdir -p "$logs"
  common=(-max_len="$maxlen" -timeout=1 -rss_limit_mb=2048 -dict="$root/fuzz/$dict")
  echo "== fuzzing $target: $per s, $jobs job(s)"
  rc=0
  (cd "$logs" && "$bin" "${common[@]}" -max_total_time="$per" -print_final_stats=1 \
     -artifact_prefix="$findings/$target-" -jobs="$jobs" -workers="$jobs" \
     "$corpus" "$build/fuzz/seeds/$target" >driver.log 2>&1) || rc=$?

  execs=$(cat "$logs"/fuzz-*.log 2>/dev/null |
          awk '/^stat::number_of_executed_units:/ { n += $2 } END { print n + 0 }')
  total=$((total + execs))
  # The coverage of the whole corpus now, read back in one pass.
  (cd "$logs" && "$bin" "${common[@]}" -runs=0 -artifact_prefix="$findings/$target-" \
     "$corpus" "$build/fuzz/seeds/$target" >coverage.log 2>&1) || rc=$?
  cov=$(grep -m1 'INITED' "$logs/coverage.log" | sed 's/.*\(cov: [0-9]* ft: [0-9]* corp: [^ ]*\).*/\1/')
  echo "$target: $execs executions in $per s ($jobs job(s)); $cov"

  if [ "$rc" -ne 0 ] ||
     grep -lE 'ERROR: libFuzzer|==[0-9]+==ERROR|runtime error:|SUMMARY: |out-of-memory|Timeout' \
       "$logs"/*.log >/dev/null 2>&1 ||
     compgen -G "$findings/$target-*" >/dev/null; then
    failed=1
    echo "FAIL $target: a finding (exit status $rc); inputs in $findings:"
    ls -l "$findings" | sed 's/^/  /'
    for log in "$logs"/*.log; do
      if grep -qE 'ERROR|runtime error:|SUMMARY: |out-of-memory|Timeout' "$log"; then
        echo "--- $log"
        grep -E -A40 'ERROR|runtime error:' "$log" | head -60
      fi
    done
  fi
done
rmdir "$findings" 2>/dev/null || true
echo "total: $total executions"
exit "$failed"
