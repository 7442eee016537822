#!/bin/sh
# The claimed score's costs in instructions, counted by callgrind in the one function each
# measures: Countries::read, Countries::lookup (per call) and Scorer::add (per QSO, per family).
#
#   bench/score.sh [BUILD]      (BUILD: a Release build with -DQVN_BENCH=ON; default build-bench)
#
# The logs are written by genlog.py (40,000 QSOs each) into a temporary folder; IARU-HF and WAE
# are scored from the CQ-WW log (IARU-HF with the calls' ITU zones and some HQ stations, WAE from
# a European own station with a QTC line after every tenth QSO). Each family is scored twice:
# with the caller's call and entity ids, and by text only (--text).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
bench=$build/bench/qvn-score-bench
cty=/usr/share/hamradio-files/cty.dat
scp=/usr/share/hamradio-files/MASTER.SCP
[ -x "$bench" ] || { echo "no $bench: build with -DQVN_BENCH=ON" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# instructions FUNCTION ARGS...: the instructions spent inside FUNCTION, and ops= of the output.
instructions() {
  fn=$1
  shift
  out=$(valgrind --tool=callgrind --toggle-collect="$fn" --callgrind-out-file="$tmp/cg.out" \
    "$bench" "$@" 2>/dev/null)
  ir=$(sed -n 's/^summary: *//p' "$tmp/cg.out")
  ops=$(echo "$out" | sed -n 's/.*ops=\([0-9]*\).*/\1/p')
  echo "$ir $ops"
}

row() {  # row NAME FUNCTION ARGS...
  name=$1
  shift
  set -- $(instructions "$@")
  awk -v n="$name" -v ir="$1" -v ops="$2" \
    'BEGIN { printf "%-28s %12d instructions %8d calls %10.1f per call\n", n, ir, ops, ir / ops }'
}

for c in cqww wpx ss naqp; do
  python3 "$root/bench/genlog.py" "$c" "$tmp/$c.log" --qsos 40000 >/dev/null
done

row "Countries::read" '*Countries::read(*' read "$cty"
row "Countries::lookup" '*Countries::lookup(*' lookup "$cty" "$scp"
for ids in "" --text; do
  tag=${ids:-ids}
  tag=${tag#--}
  row "add CQ-WW-CW ($tag)" '*Scorer::add(*' score "$cty" CQ-WW-CW "$tmp/cqww.log" $ids
  row "add CQ-WPX-CW ($tag)" '*Scorer::add(*' score "$cty" CQ-WPX-CW "$tmp/wpx.log" $ids
  row "add ARRL-SS-CW ($tag)" '*Scorer::add(*' score "$cty" ARRL-SS-CW "$tmp/ss.log" $ids
  row "add NAQP-CW ($tag)" '*Scorer::add(*' score "$cty" NAQP-CW "$tmp/naqp.log" $ids
  row "add IARU-HF ($tag)" '*Scorer::add(*' score "$cty" IARU-HF "$tmp/cqww.log" --itu-zones $ids
  row "add WAE-CW ($tag)" '*Scorer::add(*' score "$cty" WAE-CW "$tmp/cqww.log" --own DL1AAA \
    --qtcs 10 $ids
done
