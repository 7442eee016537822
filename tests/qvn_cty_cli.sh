#!/usr/bin/env bash
# qvn-cty as a user runs it: the fitted file of the golden case comes out byte for byte, an
# existing OUT survives a failed run, and bad calls get a message and a non-zero status.
set -u
bin=$(readlink -f "$1") cases=$(cd "$2" && pwd)
w=$(mktemp -d)
trap 'rm -rf "$w"' EXIT
fail=0
check() {  # description, expected status, command...
  local what=$1 want=$2; shift 2
  "$@" >"$w/out" 2>"$w/err"
  local got=$?
  if [ "$got" != "$want" ]; then echo "FAIL $what: status $got, not $want"; cat "$w/err"; fail=1; fi
}
cd "$w"
cp "$cases/cty-unfitted-file-overflows/CTY.DAT" big.dat
printf 'K6XV\n# a comment\nBY4VAM\n' >calls.txt
check "fits the country file" 0 "$bin" big.dat fitted.dat calls.txt
cmp -s fitted.dat "$cases/cty-fitted-file-fits/CTY.DAT" || { echo "FAIL fitted file differs"; fail=1; }
grep -q "another country than with all of IN: 0 " out || { echo "FAIL summary"; cat out; fail=1; }
check "OUT may not be IN" 2 "$bin" big.dat big.dat
check "OUT may not be IN under another name" 2 "$bin" big.dat ./big.dat
cmp -s big.dat "$cases/cty-unfitted-file-overflows/CTY.DAT" || { echo "FAIL IN was changed"; fail=1; }
check "missing IN" 1 "$bin" nosuch.dat x.dat
echo "no records here" >empty.dat
check "IN without records" 1 "$bin" empty.dat x.dat
echo keep >old.dat
check "unwritable OUT folder" 1 "$bin" big.dat nodir/out.dat
check "missing CALLS" 1 "$bin" big.dat old.dat nosuch.txt
[ "$(cat old.dat)" = keep ] || { echo "FAIL existing OUT was touched by a failed run"; fail=1; }
check "usage" 2 "$bin" big.dat
[ -z "$(ls -A | grep qvn-cty)" ] || { echo "FAIL temporary file left behind"; fail=1; }
[ $fail = 0 ] && echo "qvn-cty: all checks passed"
exit $fail
