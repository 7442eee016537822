#!/usr/bin/env bash
# make_corpus.sh OUT: writes the seed corpora OUT/run and OUT/cty from the golden cases' logs
# and country files, plus a few small seeds of our own (one log per contest profile, each with
# some of the options; logs with markup in their text; country files at the limits), and the
# cross-check's earlier findings into OUT/cross_check.
# Seeds for the run target start with the four choice bytes that run_fuzz.cpp reads.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$1
rm -rf "$out/run" "$out/cty"
mkdir -p "$out/run" "$out/cty"

n=0
seed() {  # seed TARGET "BYTE0 BYTE1 BYTE2 BYTE3" FILE... : the choice bytes (the run target
          # only), then the files joined by NULs
  local target=$1 bytes=$2 b f first=1
  shift 2
  n=$((n + 1))
  {
    if [ "$target" = run ]; then
      for b in $bytes; do printf "\\x$(printf %02x "$b")"; done
    fi
    for f in "$@"; do
      [ $first = 1 ] || printf '\0'
      first=0
      cat "$f"
    done
  } >"$out/$target/seed-$n"
}

for c in "$root"/tests/cases/*/; do
  cty=""
  for f in "$c"CTY.DAT "$c"cty.dat; do [ -f "$f" ] && cty=$f && break; done
  lower=0
  [ -n "$cty" ] && [ "$(basename "$cty")" = cty.dat ] && lower=4
  [ -n "$cty" ] && seed cty "" "$cty"
  for log in "$c"*.cbr; do
    [ -f "$log" ] || continue
    seed run "0 0 0 0" "$log"           # the log alone, no country file
    seed run "0 1 0 0" "$log"           # with the small fixed country file
    seed run "0 1 0 31" "$log"          # and the score, its rows, the checks, known calls, --cty
    seed run "0 1 3 0" "$log"           # the same with the document and the HTML page
    [ -n "$cty" ] && seed run "0 $((2 | lower)) 3 0" "$log" "$cty"  # with its own country file
  done
done

# One small log for each contest choice of run_fuzz.cpp (byte 0 = 1..20), single-op, with the
# fixed country file; the exchange follows the contest's layout.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
i=0
for layout in sig sig sig sig sig sig sig sig sig sig sig sig sig sig ss ss naqp naqp sprint fd; do
  i=$((i + 1))
  case $layout in
    sig) printf '%s\n' \
      'QSO: 14025 CW 2022-11-26 0001 K1ABC 599 05 DL1ABC 599 14' \
      'QSO: 21025 CW 2022-11-26 0102 K1ABC 599 05 JA1XYZ 599 25' \
      'QSO: 14025 CW 2022-11-26 0103 K1ABC 599 05 DL1ABC 599 14' ;;
    ss) printf '%s\n' \
      'QSO: 14025 CW 2022-11-05 2101 K1ABC 1 A 72 CT W1AW 15 B 55 CT' \
      'QSO:  7025 CW 2022-11-05 2202 K1ABC 2 A 72 CT VE3XX 9 Q 80 ON' ;;
    naqp) printf '%s\n' \
      'QSO: 14025 CW 2023-01-14 1801 K1ABC JOHN CT W1AW BOB MA' \
      'QSO:  7025 CW 2023-01-14 1902 K1ABC JOHN CT N6XX AL CA' ;;
    sprint) printf '%s\n' \
      'QSO: 14025 CW 2023-02-05 0001 K1ABC 1 JOHN CT W1AW 5 BOB MA' \
      'QSO:  7025 CW 2023-02-05 0011 K1ABC 2 JOHN CT N6XX 7 AL CA' ;;
    fd) printf '%s\n' \
      'QSO: 14025 CW 2023-06-24 1801 K1ABC 2A CT W1AW 1D MA' \
      'QSO:  7200 PH 2023-06-24 1902 K1ABC 2A CT VE3XX 3A ON' ;;
  esac >"$tmp/log"
  echo 'END-OF-LOG:' >>"$tmp/log"
  seed run "$i $((1 | 1 << 3)) 0 0" "$tmp/log"
  # The document and the page, each --min-break choice in turn, --modern, --keep-going and the
  # markup lines by turns.
  seed run "$i $((1 | 1 << 3)) $((3 | (i % 8) << 2 | (i % 2) << 5 | (i / 2 % 2) << 6 | (i / 4 % 2) << 7)) $((i * 13 % 256))" \
    "$tmp/log"
done

# Markup in the log's text where the document and the page show it: header values, calls,
# exchanges, a QSO: line left out by --keep-going; and a log out of time order for --modern.
printf '%s\n' \
  'START-OF-LOG: 3.0' 'CONTEST: CQ-WW-CW' 'CALLSIGN: K1<b>&"' 'CATEGORY-OPERATOR: SINGLE-OP' \
  'OPERATORS: K1ABC <script>alert("&")</script>' 'NAME: a<b & c"d' \
  'QSO: 14025 CW 2022-11-26 0001 K1ABC 599 05 DL1ABC 599 14' \
  'QSO: 14025 CW 2022-11-26 0002 K1ABC 599 05 <SCRIPT> 599 14' \
  'QSO: 14025 CW 2022-11-26 0003 K1ABC 599 05 A&B"C 599 &' \
  'QSO: 14025 CW 2022-11-26 0004 K1ABC 599 05 JA1XYZ 599 <b>' \
  'QSO: 14025 CW 2022-11-26 0005 K1ABC 599 05 W1AW <i>' \
  'QSO: 14025 CW 2022-11-26 0003 K1ABC 599 05 VE3XX 599 05' \
  'END-OF-LOG:' >"$tmp/log"
seed run "0 1 3 0" "$tmp/log"
seed run "0 1 $((3 | 1 << 6)) 45" "$tmp/log"
seed run "0 1 $((3 | 1 << 5 | 1 << 6 | 1 << 7)) 45" "$tmp/log"
printf '%s\n' \
  'START-OF-LOG: 3.0' 'CONTEST: ARRL-SS-CW' 'CATEGORY-OPERATOR: SINGLE-OP' \
  'QSO: 14025 CW 2022-11-05 2101 K1ABC 1 A 72 CT W1AW 15 <B 55 CT&' \
  'QSO:  7025 CW 2022-11-05 2202 K1ABC 2 A 72 CT VE3XX 9 Q 80 "ON"' \
  'QSO:  7025 CW 2022-11-05 2102 K1ABC 3 A 72 CT N6XX 9 Q 80 <s>' \
  'END-OF-LOG:' >"$tmp/log"
seed run "0 1 $((3 | 1 << 5)) 45" "$tmp/log"
seed run "0 1 $((3 | 1 << 5 | 1 << 6)) 45" "$tmp/log"

# --modern on the general layout: sent exchanges longer and shorter than the received ones, words
# of an exchange in one (NTC44, 599VANNI164), a word of a call's shape in an exchange, tabs
# between fields, times 19.03 and 19:03, bad times and a line without a call.
printf '%s\n' \
  'START-OF-LOG: 3.0' 'CONTEST: NTC-QP' 'CALLSIGN: PA0CMU' 'OPERATORS: PA0CMU' 'OPERATORS: PA0XAW' \
  'QSO:  7035 CW 2024-03-21 1903 PA0CMU 599 CAREL NTC 76 F6JOE 599 JEAN 44' \
  'QSO:  7035 CW 2024-03-21 1904 PA0CMU 599 CAREL NTC 76 OK1LO 599 LAD215' \
  'QSO:  7035 CW 2024-03-21 1905 PA0CMU 599 CAREL NTC 76 ON6NL 599 NTC 154 2 POINTS' \
  "$(printf 'QSO: 14050\tCW 2024-03-21\t19.07\tPA0CMU 599 CAREL NTC 76\tI5ECW \t 599-164')" \
  'QSO: 14050 CW 2024-03-21 19:08 PA0CMU 599 CAREL NTC 76 DJ9BM/P 599 2POINTS' \
  'QSO: 14050 CW 2024-03-21 190 PA0CMU 599 CAREL NTC 76 K1ABC/KH6 599 1' \
  'QSO: 14050 CW 2024-03-21 1910 PA0CMU 599 CAREL NTC 76 599 NM' \
  'QSO: 50125 PH 2024-03-21 1911 PA0CMU 59 CAREL NTC 76 W1AW 59 FN31' \
  'END-OF-LOG:' >"$tmp/log"
seed run "0 1 $((3 | 1 << 5)) 45" "$tmp/log"
seed run "0 1 $((3 | 1 << 5 | 1 << 6)) 45" "$tmp/log"
seed run "21 $((1 | 4 << 3)) $((3 | 1 << 5 | 1 << 6)) 45" "$tmp/log"

# Small country files of our own: blanks and line ends inside a list, overrides, whole calls,
# an alias too long to keep, an empty alias, a record cut inside its list.
cat >"$tmp/cty" <<'CTY'
United States:  05:  08:  NA:  37.53:  91.67:  5.0:  K:
    AA,K,
    N , W,=KH6ZZ(31)[61],=W1AW/KH6,ABCDEFGHIJKLMNOP;
Hawaii:  31:  61:  OC:  21.12:  157.48:  10.0:  *KH6:
    AH6,KH6[61](31),,NH6;
Germany:  14:  28:  EU:  51.00:  -10.00:  -1.0:  DL:
    DA,DB,DL,=DL0ABC(14)[28];
Japan:  25:  45:  AS:  36.40:  -138.38:  -9.0:  JA:
    JA,JE,7K
CTY
seed cty "" "$tmp/cty"

# Country files at the load's limits, small enough for -max_len: 500 records (one past the 499
# kept), and 5,501 aliases over four records (one past the 5,500 entries).
awk 'BEGIN {
  split("NA EU AS AF OC SA", cont, " ")
  for (i = 1; i <= 500; i++) printf "C%d:1:2:%s:3:4:5:P%d:P%d;\n", i, cont[i % 6 + 1], i, i
}' >"$tmp/cty-500-records"
awk 'BEGIN {
  chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
  split("K VE DL JA", pfx, " "); split("NA NA EU AS", cont, " ")
  n = 0
  for (r = 1; r <= 4; r++) {
    printf "Country %d:  05:  08:  %s:  1.00:  2.00:  0.0:  %s:\n    ", r, cont[r], pfx[r]
    for (k = 1; k <= (r < 4 ? 1375 : 1376); k++) {
      n++
      if (n <= 1296) a = substr(chars, int((n - 1) / 36) + 1, 1) substr(chars, (n - 1) % 36 + 1, 1)
      else a = substr(chars, n % 36 + 1, 1)
      if (n == 5501) a = "=W1AW"
      printf "%s%s", (k > 1 ? (k % 12 == 1 ? ",\n    " : ",") : ""), a
    }
    printf ";\n"
  }
}' >"$tmp/cty-5501-aliases"
seed cty "" "$tmp/cty-500-records"
seed cty "" "$tmp/cty-5501-aliases"
printf '%s\n' 'QSO: 14025 CW 2022-11-26 0001 K1ABC 599 05 DL1ABC 599 14' \
  'QSO: 14025 CW 2022-11-26 0002 K1ABC 599 05 W1AW 599 05' 'END-OF-LOG:' >"$tmp/log"
seed run "1 $((2 | 1 << 3)) 3 0" "$tmp/log" "$tmp/cty-500-records"
seed run "1 $((2 | 1 << 3)) 3 0" "$tmp/log" "$tmp/cty-5501-aliases"
# The inputs of earlier findings (regressions/run-*, regressions/cty-*, and
# regressions/cross_check-* for the cross-check target, whose other seeds run.sh writes), as
# they are.
mkdir -p "$out/cross_check"
for f in "$root"/fuzz/regressions/*; do
  [ -f "$f" ] || continue
  case $(basename "$f") in
    run-*) cp "$f" "$out/run/" ;;
    cty-*) cp "$f" "$out/cty/" ;;
    cross_check-*) cp "$f" "$out/cross_check/" ;;
  esac
done
echo "$(ls "$out/run" | wc -l) run seeds, $(ls "$out/cty" | wc -l) country-file seeds in $out"
