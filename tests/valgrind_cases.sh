#!/usr/bin/env bash
# Memcheck over the runs that read a country file: qvn on each golden case that has one, run as
# tests/run_binary_cases.sh runs it, and qvn-cty fitting country files with a calls list.
# Arguments: valgrind, the qvn binary, the qvn-cty binary, the golden cases folder. A run fails on
# any memory error or definitely lost block, and on any difference from the case's expected
# files (a run under memcheck must take the same path as without it). Debian's country file
# (package hamradio-files) is fitted too where it is installed. QVN_VALGRIND_JOBS: runs at once
# (default and at most the core count).
set -u
vg=$1 bin=$(readlink -f "$2") cty=$(readlink -f "$3") cases=$(cd "$4" && pwd)
cores=$(nproc)
jobs=${QVN_VALGRIND_JOBS:-$cores}
[ "$jobs" -ge 1 ] && [ "$jobs" -le "$cores" ] || jobs=$cores
results=$(mktemp -d) tab=$'\t'
trap 'rm -rf "$results"' EXIT
export vg bin cty results tab

# memcheck NAME WORKDIR INPUT COMMAND...: runs COMMAND in WORKDIR under memcheck, standard input
# from INPUT, console into WORKDIR/.console, status into WORKDIR/.status; a finding of memcheck
# is its own status, 86, which no program of the project uses, and its report in .valgrind. A
# run takes a second or two: one still going after five minutes is stopped and fails.
memcheck() {
  local name=$1 w=$2 input=$3 status
  shift 3
  (cd "$w" && timeout --kill-after=10 300 "$vg" -q --error-exitcode=86 --leak-check=full \
     --errors-for-leak-kinds=definite --show-leak-kinds=definite --track-origins=yes \
     --log-file="$w/.valgrind" "$@" <"$input" >"$w/.console" 2>/dev/null; echo $? >"$w/.status")
  status=$(cat "$w/.status")
  if [ "$status" = 124 ] || [ "$status" = 137 ]; then
    echo "FAIL $name: still running after 300 s under memcheck" >"$results/$name.fail"
    return 1
  fi
  if [ -s "$w/.valgrind" ] || [ "$status" = 86 ]; then
    { echo "FAIL $name: memcheck (status $status):"; head -n 60 "$w/.valgrind"; } \
      >"$results/$name.fail"
    return 1
  fi
}
export -f memcheck

# golden CASE: the case as tests/run_binary_cases.sh runs it, under memcheck.
golden() {
  local c=$1 name w f n e bad="" input=/dev/null
  name=$(basename "$c") w=$(mktemp -d)
  for f in "$c"/*; do
    case $(basename "$f") in expected|README|make-*|args|stdin) ;; *) cp -r "$f" "$w/" ;; esac
  done
  local args=(log.cbr report.txt)
  if [ -f "$c/args" ]; then mapfile -t args <"$c/args"; fi
  [ -f "$c/stdin" ] && input="$c/stdin"
  if memcheck "$name" "$w" "$input" "$bin" "${args[@]}"; then
    cmp -s "$c/expected/console.txt" "$w/.console" || bad="$bad console"
    cmp -s "$c/expected/status" "$w/.status" || bad="$bad status"
    for e in "$c"/expected/*; do
      n=$(basename "$e")
      [ "$n" = console.txt ] || [ "$n" = status ] || cmp -s "$e" "$w/$n" || bad="$bad $n"
    done
    if [ -n "$bad" ]; then echo "FAIL $name: differs from expected:$bad" >"$results/$name.fail"
    else touch "$results/$name.pass"; fi
  fi
  rm -rf "$w"
}
export -f golden

# fit NAME WANT IN CALLS [SAME]: qvn-cty IN out.dat CALLS under memcheck, with exit status WANT
# and, when SAME is given, out.dat equal to it.
fit() {
  local name=$1 want=$2 in=$3 calls=$4 same=${5:-} w
  w=$(mktemp -d)
  if memcheck "$name" "$w" /dev/null "$cty" "$in" out.dat "$calls"; then
    if [ "$(cat "$w/.status")" != "$want" ]; then
      echo "FAIL $name: status $(cat "$w/.status"), not $want" >"$results/$name.fail"
    elif [ -n "$same" ] && ! cmp -s "$w/out.dat" "$same"; then
      echo "FAIL $name: the fitted file differs from $same" >"$results/$name.fail"
    else touch "$results/$name.pass"; fi
  fi
  rm -rf "$w"
}
export -f fit

# The calls whose whole-call entries the golden fitted file keeps (as tests/qvn_cty_cli.sh).
printf 'K6XV\n# a comment\nBY4VAM\n' >"$results/calls.txt"
unfitted=$cases/cty-unfitted-file-overflows/CTY.DAT
debian=/usr/share/hamradio-files
# The runs, one a line, their words apart by tabs; the longest first, so that it overlaps the rest.
have_debian=false
[ -f "$debian/cty.dat" ] && [ -f "$debian/MASTER.SCP" ] && have_debian=true
{
  if $have_debian; then
    printf 'fit\t%s\t%s\t%s\t%s\n' cty-debian-master-scp 0 "$debian/cty.dat" "$debian/MASTER.SCP"
  fi
  printf 'fit\t%s\t%s\t%s\t%s\t%s\n' cty-unfitted-with-calls 0 "$unfitted" "$results/calls.txt" \
    "$cases/cty-fitted-file-fits/CTY.DAT"
  printf 'fit\t%s\t%s\t%s\t%s\n' cty-missing-calls 1 "$unfitted" "$results/nosuch.txt"
  for c in "$cases"/*/; do
    c=${c%/}
    [ -d "$c/expected" ] && { [ -f "$c/CTY.DAT" ] || [ -f "$c/cty.dat" ]; } &&
      printf 'golden\t%s\n' "$c"
  done
} >"$results/runs"
$have_debian ||
  echo "note: no $debian/cty.dat and MASTER.SCP: Debian's country file not fitted"
# shellcheck disable=SC2016  # the words are the inner shell's
xargs -d '\n' -n 1 -P "$jobs" bash -c 'IFS=$tab read -r -a run <<<"$1"; "${run[@]}"' _ \
  <"$results/runs"

pass=$(find "$results" -name '*.pass' | wc -l)
fail=$(find "$results" -name '*.fail' | wc -l)
# The first few findings in full, the rest by name (one fault tends to show in many runs).
shown=0
for f in "$results"/*.fail; do
  [ -e "$f" ] || continue
  shown=$((shown + 1))
  if [ "$shown" -le 3 ]; then cat "$f"; else head -n 1 "$f"; fi
done
echo "memcheck: $pass passed, $fail failed"
[ "$fail" -eq 0 ] && [ "$pass" -gt 0 ]
