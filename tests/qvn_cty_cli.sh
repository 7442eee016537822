#!/usr/bin/env bash
# qvn-cty as a user runs it: the fitted file of the golden case comes out byte for byte, OUT is
# replaced whole or not at all, and bad calls get a message and their status.
# Arguments: the qvn-cty binary, the golden cases folder, and optionally the qvn binary (whose
# --version qvn-cty's must equal).
set -u
bin=$(readlink -f "$1") cases=$(cd "$2" && pwd) qvn=${3:+$(readlink -f "$3")}
w=$(mktemp -d)
trap 'rm -rf "$w"' EXIT
fail=0
check() {  # description, expected status, command... (standard output and error kept)
  local what=$1 want=$2; shift 2
  "$@" >"$w/out" 2>"$w/err"
  local got=$?
  if [ "$got" != "$want" ]; then echo "FAIL $what: status $got, not $want"; cat "$w/err"; fail=1; fi
}
says() {  # description, text that standard error of the last check must hold
  grep -qF -- "$2" "$w/err" || { echo "FAIL $1: no \"$2\" in:"; cat "$w/err"; fail=1; }
}
same() {  # description, file, expected file
  cmp -s "$2" "$3" || { echo "FAIL $1: $2 differs from $3"; fail=1; }
}
hidden() { ls -A | grep '^\.'; }  # what a run may never leave behind: a hidden temporary file

cd "$w"
cp "$cases/cty-unfitted-file-overflows/CTY.DAT" big.dat
fitted=$cases/cty-fitted-file-fits/CTY.DAT
printf 'K6XV\n# a comment\nBY4VAM\n' >calls.txt
cp calls.txt calls.orig
check "fits the country file" 0 "$bin" big.dat fitted.dat calls.txt
same "the fitted file" fitted.dat "$fitted"
grep -q "another country than with all of IN: 0 " out || { echo "FAIL summary"; cat out; fail=1; }

# OUT may be neither of the files read, under any name.
ln -s calls.txt calls.link
for args in "big.dat big.dat|IN" "big.dat ./big.dat|IN" "big.dat $w/big.dat|IN" \
    "big.dat x.dat x.dat|CALLS" "big.dat calls.txt calls.txt|CALLS" \
    "big.dat ./calls.txt calls.txt|CALLS" "big.dat calls.link calls.txt|CALLS" \
    "big.dat calls.txt calls.link|CALLS"; do
  what=${args#*|}
  # shellcheck disable=SC2086
  check "OUT may not be $what: ${args%|*}" 2 "$bin" ${args%|*}
  says "OUT may not be $what" "qvn-cty: OUT may not be $what"
done
same "IN is untouched" big.dat "$cases/cty-unfitted-file-overflows/CTY.DAT"
same "CALLS is untouched" calls.txt calls.orig
[ -L calls.link ] || { echo "FAIL the link to CALLS was replaced"; fail=1; }

check "missing IN" 1 "$bin" nosuch.dat x.dat
says "missing IN" "qvn-cty: cannot read nosuch.dat"
echo "no records here" >empty.dat
check "IN without records" 1 "$bin" empty.dat x.dat
echo keep >old.dat
check "unwritable OUT folder" 1 "$bin" big.dat nodir/out.dat
says "unwritable OUT folder" "qvn-cty: cannot write nodir/out.dat: No such file or directory"
check "missing CALLS" 1 "$bin" big.dat old.dat nosuch.txt
[ "$(cat old.dat)" = keep ] || { echo "FAIL existing OUT was touched by a failed run"; fail=1; }
[ ! -e x.dat ] || { echo "FAIL a failed run left OUT behind"; fail=1; }

# A write that fails: on a device that is always full, and on a file that the size limit cuts
# short, where the older file stays as it was. The devices are reached through names of the
# test's own (a node of its own where it may make one, else a link), so that a run that
# replaced its OUT wrongly would not replace the machine's.
mknod full c 1 7 2>/dev/null || ln -s /dev/full full
check "OUT on /dev/full" 1 "$bin" big.dat full
says "OUT on /dev/full" "qvn-cty: cannot write full: No space left on device"
[ -c full ] || { echo "FAIL the full device was replaced"; fail=1; }
check "OUT cut short by the file size limit" 1 bash -c 'ulimit -f 1; trap "" XFSZ; exec "$@"' \
  - "$bin" big.dat old.dat
says "OUT cut short" "qvn-cty: cannot write old.dat: File too large"
[ "$(cat old.dat)" = keep ] || { echo "FAIL a failed write touched the older OUT"; fail=1; }

# Where OUT goes: a symbolic link keeps the link and gets its target replaced; a device gets
# the file written straight in; permission bits are kept, and a new file follows the umask.
echo old >target.dat
ln -s target.dat link.dat
check "OUT a symbolic link" 0 "$bin" big.dat link.dat
[ -L link.dat ] && [ "$(readlink link.dat)" = target.dat ] || { echo "FAIL link replaced"; fail=1; }
same "the link's target" target.dat "$fitted"
ln -s /dev/stdout stdout
check "OUT /dev/stdout" 0 "$bin" big.dat stdout
[ -L stdout ] || { echo "FAIL the link to /dev/stdout was replaced"; fail=1; }
same "the file on standard output" out "$fitted"
says "the summary beside the file on standard output" "aliases written:"
echo old >private.dat
chmod 0640 private.dat
check "OUT with its own mode" 0 "$bin" big.dat private.dat
[ "$(stat -c %a private.dat)" = 640 ] || { echo "FAIL mode not kept: $(stat -c %a private.dat)"; fail=1; }
check "a new OUT under umask 027" 0 bash -c 'umask 027; exec "$@"' - "$bin" big.dat new.dat
[ "$(stat -c %a new.dat)" = 640 ] || { echo "FAIL umask not followed: $(stat -c %a new.dat)"; fail=1; }

# Random bytes are no country file: even fitted they need far more than the table's entries.
head -c 20000000 /dev/urandom >random.dat
check "random bytes as IN" 1 "$bin" random.dat random-out.dat
says "random bytes as IN" "entries even when fitted, more than the 5500 of the prefix table"
[ ! -e random-out.dat ] || { echo "FAIL an OUT was written for random bytes"; fail=1; }
rm random.dat

# A run ended by a signal, while it reads IN from a FIFO that is fed slowly, ends by that
# signal and leaves the older OUT as it was, with nothing beside it.
mkfifo in.fifo
for sig in TERM INT; do
  env --default-signal=INT "$bin" in.fifo old.dat >/dev/null 2>&1 &
  pid=$!
  exec 3<>in.fifo  # read and write: opening never waits, whatever qvn-cty has come to
  head -c 20000 big.dat >&3
  sleep 0.3  # qvn-cty has read that much and waits for the rest
  kill -s "$sig" "$pid"
  wait "$pid"
  got=$?
  exec 3>&-
  want=$((128 + $(kill -l "$sig")))
  [ "$got" = "$want" ] || { echo "FAIL SIG$sig: status $got, not $want"; fail=1; }
  [ "$(cat old.dat)" = keep ] || { echo "FAIL SIG$sig touched the older OUT"; fail=1; }
done

check "usage" 2 "$bin" big.dat
says "usage" "usage: qvn-cty IN OUT [CALLS]"
check "--help" 0 "$bin" --help
grep -q "^usage: qvn-cty IN OUT \[CALLS\]" out && [ ! -s err ] || { echo "FAIL --help"; fail=1; }
check "--version" 0 "$bin" --version
[ -s out ] && [ "$(wc -l <out)" = 1 ] || { echo "FAIL --version: $(cat out)"; fail=1; }
if [ -n "$qvn" ]; then
  [ "$(cat out)" = "$("$qvn" --version)" ] || { echo "FAIL --version is not qvn's"; fail=1; }
fi

[ -z "$(hidden)" ] || { echo "FAIL left behind: $(hidden)"; fail=1; }
[ $fail = 0 ] && echo "qvn-cty: all checks passed"
exit $fail
