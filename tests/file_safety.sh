#!/usr/bin/env bash
# What only a real qvn process shows about its report file: replaced whole or not at all, links,
# devices, FIFOs and modes, signals, two runs at once, failed writes, refused and typed names.
# Arguments: the qvn binary and the golden cases folder.
set -u
umask 022  # an older report's bits below are ones that this umask would take away
bin=$(readlink -f "$1") cases=$(cd "$2" && pwd) script=$(readlink -f "${BASH_SOURCE[0]}")
w=$(cd "$(mktemp -d)" && pwd -P)  # as the process table names it
kids=()
cleanup() {
  local p
  for p in "${kids[@]}"; do kill -9 "$p" 2>/dev/null; done
  exec 3>&- 4>&- 5>&- 6>&-
  rm -rf "$w"
}
trap cleanup EXIT
pass=0 fail=0 skip=0
ok() { pass=$((pass + 1)); }
bad() { echo "FAIL $*"; fail=$((fail + 1)); }
skipped() { echo "SKIP $*"; skip=$((skip + 1)); }
check() {  # description, condition command...: one check, counted
  local what=$1
  shift
  if "$@"; then ok; else bad "$what"; fi
}
run() {  # expected status, command...: runs in the current folder, console into $w/out
  local want=$1
  shift
  "$@" >"$w/out" 2>"$w/err" </dev/null
  got=$?
  [ "$got" = "$want" ] || { echo "  status $got, not $want; console:"; sed 's/^/  | /' "$w/out"; return 1; }
}
lacks() { ! grep -qF -- "$1" "$w/out"; }                      # the console has not the text
ends() { tail -c "${#1}" "$w/out" | cmp -s - <(printf %s "$1"); }  # the console ends with it
same() { cmp -s "$1" "$2"; }
# The folder's entries, hidden ones included; a run may leave nothing beside its report.
entries() { (cd "$1" && LC_ALL=C ls -A); }
unchanged() { [ "$(entries "$1")" = "$2" ]; }
# The files that process PID holds open in folder DIR under no name (an unnamed file, or one
# removed): what the report is written to while the run goes on.
unnamed_in() {
  local fd
  for fd in "/proc/$1"/fd/*; do
    case $(readlink "$fd" 2>/dev/null) in "$2"/*" (deleted)") return 0 ;; esac
  done
  return 1
}
wait_for() {  # seconds, command...: polls the command every 10 ms until it holds
  local n=$(($1 * 100))
  shift
  while ((n-- > 0)); do "$@" && return 0; sleep 0.01; done
  return 1
}

dx=$cases/geo-arrldx-dx-cty        # a complete run with a country file: status 0
stop=$cases/name-sprint-err-rx-serial  # a run that a log error stops: status 2, partial report
dirlog=$cases/drv-log-is-directory # a log that opens and fails to read: status 1
nl=$'\n'

# ---- the report is replaced whole, on each way a run can close; its permission bits stay
for c in "log.cbr|0|$dx" "log.cbr|2|$stop" "logdir|1|$dirlog"; do
  IFS='|' read -r log want case <<<"$c"
  d=$w/close-$want
  mkdir "$d" && cd "$d" || exit 1
  if [ "$log" = logdir ]; then mkdir logdir; else cp "$case/log.cbr" .; fi
  [ -f "$case/CTY.DAT" ] && cp "$case/CTY.DAT" .
  printf 'an older report\n' >report.txt
  chmod 0664 report.txt
  before=$(entries .)
  what="$(basename "$case"), status $want"
  check "$what" run "$want" "$bin" "$log" report.txt
  if [ "$want" = 1 ]; then  # a log that cannot be read: nothing is put in place
    check "$what: the older report stays" test "$(cat report.txt)" = "an older report"
  else
    check "$what: the report is the whole new one" same report.txt "$case/expected/report.txt"
  fi
  check "$what: the console" same "$w/out" "$case/expected/console.txt"
  check "$what: the permission bits of the older report are kept" \
    test "$(stat -c %a report.txt)" = 664
  check "$what: nothing left beside the report" unchanged . "$before"
done
d=$w/names
mkdir "$d" && cd "$d" || exit 1
cp "$dx/log.cbr" log.cbr
cp "$dx/CTY.DAT" .
check "a new report follows the umask" run 0 bash -c 'umask 027; exec "$@"' - "$bin" log.cbr new.txt
check "a new report follows the umask: mode" test "$(stat -c %a new.txt)" = 640
check "a new report: its text" same new.txt "$dx/expected/report.txt"

# A report name behind a symbolic link: the link stays, its target gets the report.
printf 'old\n' >target.txt
ln -s target.txt link.txt
check "report through a link" run 0 "$bin" log.cbr link.txt
check "report through a link: the link stays" test -L link.txt -a "$(readlink link.txt)" = target.txt
check "report through a link: the target is replaced" same target.txt "$dx/expected/report.txt"

# Names that cannot be created: the message, status 1, nothing made, an older file untouched.
mkdir adir
before=$(entries .)
for name in nodir/report.txt adir; do
  check "cannot create $name" run 1 "$bin" log.cbr "$name"
  check "cannot create $name: message" ends "${nl}Error: Can't open $name.$nl"
  check "cannot create $name: nothing made" unchanged . "$before"
done
check "a folder named as the report stays a folder" test -d adir -a -z "$(entries adir)"
if [ "$(id -u)" != 0 ]; then
  mkdir ro && chmod 0555 ro
  check "read-only folder" run 1 "$bin" log.cbr ro/report.txt
  check "read-only folder: message" ends "${nl}Error: Can't open ro/report.txt.$nl"
elif command -v setpriv >/dev/null; then
  # As root no folder is read-only; the run goes as the unprivileged user instead.
  u=$w/ro-user
  mkdir -p "$u/ro" && cp log.cbr "$u/" && chmod 0755 "$w" "$u" && chmod 0555 "$u/ro"
  cd "$u" || exit 1
  nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  if "${nobody[@]}" "$bin" --version >/dev/null 2>&1 && "${nobody[@]}" test -r log.cbr; then
    check "read-only folder (as nobody)" run 1 "${nobody[@]}" "$bin" log.cbr ro/report.txt
    check "read-only folder: message" ends "${nl}Error: Can't open ro/report.txt.$nl"
    check "read-only folder: nothing made" test -z "$(entries ro)"
  else
    skipped "read-only folder: the unprivileged user cannot reach the binary or the folder"
  fi
  cd "$d" || exit 1
else
  skipped "read-only folder: running as root and no setpriv to drop the privileges"
fi

# ---- a failed write: on a device that is always full, and on a file cut short by the file
# size limit, where the older report stays. The devices are nodes of the test's own, so that a
# wrong run could not replace the machine's.
if mknod full c 1 7 2>/dev/null && mknod null c 1 3 2>/dev/null && (: >null) 2>/dev/null; then
  check "report on the full device" run 1 "$bin" log.cbr full
  check "report on the full device: message" ends "${nl}Error: Can't write full.$nl"
  check "report on the full device: no Done" lacks Done
  check "the full device stays a device" test -c full
  check "report on the null device" run 0 "$bin" log.cbr null
  check "report on the null device: Done" ends "${nl}${nl}Done$nl"
  check "the null device stays a device" test -c null
  rm full null
else
  rm -f full null
  skipped "report on the full and null devices: cannot make or open device nodes here"
fi
printf 'an older report\n' >report.txt
cp report.txt older.txt
before=$(entries .)
check "report cut short by the file size limit" run 1 \
  bash -c 'ulimit -f 1; trap "" XFSZ; exec "$@"' - "$bin" log.cbr report.txt
check "report cut short: message" ends "${nl}Error: Can't write report.txt.$nl"
check "report cut short: the older report stays" same report.txt older.txt
check "report cut short: nothing left beside it" unchanged . "$before"

# ---- a report that is no regular file is written straight into
mkfifo report.fifo
cat report.fifo >from-fifo &
kids+=($!)
check "report into a FIFO" run 0 "$bin" log.cbr report.fifo
wait "${kids[-1]}"
check "report into a FIFO: all of it" same from-fifo "$dx/expected/report.txt"
check "report into a FIFO: the FIFO stays" test -p report.fifo
"$bin" log.cbr /dev/stdout 2>stderr.txt </dev/null | cat >stdout.txt
check "report on standard output: status" test "${PIPESTATUS[0]}" = 0
check "report on standard output: the report alone" same stdout.txt "$dx/expected/report.txt"
check "report on standard output: the console on standard error" \
  same stderr.txt "$dx/expected/console.txt"
# Standard output as the shell set it: its position and its append mode are kept.
printf 'the start of all.txt\n' >all.txt
"$bin" log.cbr /dev/stdout >>all.txt 2>/dev/null </dev/null
check "report appended to standard output: status" test $? = 0
check "report appended to standard output: the older start stays" \
  same all.txt <(printf 'the start of all.txt\n'; cat "$dx/expected/report.txt")
for name in /dev/fd/1 /proc/self/fd/1; do
  "$bin" --json "$name" log.cbr fromjson.txt 2>/dev/null </dev/null >run.json
  check "the document on $name: status" test $? = 0
  check "the document on $name: standard output holds the document alone" \
    /usr/bin/python3 -c 'import json, sys; json.load(open(sys.argv[1]))' run.json
  check "the document on $name: the report beside it" same fromjson.txt "$dx/expected/report.txt"
done
rm -f all.txt run.json fromjson.txt stdout.txt stderr.txt

# ---- outputs that name one file, not yet there; a descriptor the run opens itself
before=$(entries .)
for args in "--json ./r.txt log.cbr r.txt" "--json a.out --html ./a.out log.cbr r.txt" \
  "--json $d/a.out --html adir/../a.out log.cbr r.txt"; do
  # shellcheck disable=SC2086
  check "two outputs of one name ($args)" run 1 "$bin" $args
  check "two outputs of one name: message" ends "${nl}Use a different output Filename.$nl"
  check "two outputs of one name: nothing made" unchanged . "$before"
done
check "an output on a descriptor not open" run 1 \
  bash -c 'exec 4>&-; exec "$@"' - "$bin" --json /proc/self/fd/4 log.cbr r.txt
# Descriptor 4 is not open, or, where the run was handed more descriptors, it is the log's.
refused_fd4() { ends "${nl}Error: Can't open /proc/self/fd/4.$nl" || ends "${nl}Use a different output Filename.$nl"; }
# (A sanitizer build may hold descriptor 4 itself, and fails on it otherwise.)
if ! ldd "$bin" 2>/dev/null | grep -q libasan; then
  check "an output on a descriptor not open: message" refused_fd4
fi
check "an output on a descriptor not open: nothing made" unchanged . "$before"

# ---- one output that cannot be made: every older file stays
printf 'older\n' >r.txt
printf 'older\n' >j.json
before=$(entries .)
long=$(printf '%300s' '' | tr ' ' p).html
check "a page name too long" run 1 "$bin" --json j.json --html "$long" log.cbr r.txt
check "a page name too long: message" ends "${nl}Error: Can't open $long.$nl"
check "a page name too long: the older files stay" test "$(cat r.txt j.json)" = "older${nl}older"
check "a page name too long: nothing made" unchanged . "$before"

# ---- a console that is closed: the run ends before the files are new, or ends complete
"$bin" log.cbr r.txt </dev/null 2>/dev/null | true
got=${PIPESTATUS[0]}
if [ "$got" = 141 ]; then
  check "a closed console (status 141): the older report stays" test "$(cat r.txt)" = older
else
  check "a closed console: status 0 or 141 (not $got)" test "$got" = 0
  check "a closed console (status 0): the whole new report" same r.txt "$dx/expected/report.txt"
fi
check "a closed console: nothing beside" unchanged . "$before"
rm -f r.txt j.json

# ---- the log as a stream, read once: the same report as from the file
if python3 "$cases/../../bench/shuffle.py" "$dx/log.cbr" shuffled.cbr >/dev/null 2>&1; then
  "$bin" --modern shuffled.cbr from-file.txt >/dev/null 2>&1 </dev/null
  cat shuffled.cbr | "$bin" --modern /dev/stdin from-pipe.txt >/dev/null 2>&1
  check "a shuffled log through a pipe: status" test "${PIPESTATUS[1]}" = 0
  check "a shuffled log through a pipe: the file's report" same from-pipe.txt from-file.txt
  mkfifo log.fifo
  cat shuffled.cbr >log.fifo &
  kids+=($!)
  check "a shuffled log through a FIFO" run 0 "$bin" --modern log.fifo from-fifo.txt
  check "a shuffled log through a FIFO: the file's report" same from-fifo.txt from-file.txt
  rm -f shuffled.cbr from-file.txt from-pipe.txt from-fifo.txt log.fifo
else
  skipped "a log through a pipe: bench/shuffle.py cannot shuffle the log"
fi

# ---- an older report's owner, mode and setgid bit stay
if [ "$(id -u)" = 0 ]; then
  printf 'older\n' >owned.txt
  chown 65534:65534 owned.txt && chmod 2754 owned.txt
  check "a report owned by another" run 0 "$bin" log.cbr owned.txt
  check "a report owned by another: owner and mode with the setgid bit" \
    test "$(stat -c '%u:%g %a' owned.txt)" = "65534:65534 2754"
  rm -f owned.txt
fi

# ---- refused report names: the country file, under its names
cp "$dx/CTY.DAT" cty.dat
ln -s CTY.DAT country.link
for name in CTY.DAT ./cty.dat "$d/CTY.DAT" ./adir/../CTY.DAT country.link; do
  check "report name $name is the country file" run 1 "$bin" log.cbr "$name"
  check "report name $name: message" ends "${nl}Use a different output Filename.$nl"
done
check "the country file is unchanged" same CTY.DAT "$dx/CTY.DAT"
check "the other country file is unchanged" same cty.dat "$dx/CTY.DAT"
check "the link to the country file stays" test -L country.link

# A folder named CTY.DAT beside a good cty.dat: the statistics come from cty.dat, as they do
# from the same file named CTY.DAT.
d=$w/ctydir
mkdir -p "$d/CTY.DAT" && cd "$d" || exit 1
cp "$dx/log.cbr" log.cbr
cp "$dx/CTY.DAT" cty.dat
check "a CTY.DAT folder beside cty.dat" run 0 "$bin" log.cbr report.txt
check "a CTY.DAT folder beside cty.dat: the country statistics of cty.dat" \
  same report.txt "$dx/expected/report.txt"
check "a CTY.DAT folder beside cty.dat: the console" same "$w/out" "$dx/expected/console.txt"

# ---- typed names: more than 4,096 characters is too long; 4,096 is a name
d=$w/typed
mkdir "$d" && cd "$d" || exit 1
cp "$dx/log.cbr" log.cbr
before=$(entries .)
long=$(printf '%4096s' '' | tr ' ' a)
typed=("$long" "${long}b" "log.cbr$nl${long}b")  # at the log prompt, twice; at the report prompt
for t in "${typed[@]}"; do
  printf '%s\n' "$t" >"$w/typed.txt"
  name=$(tail -n 1 <<<"$t")
  what="typed $([ "$name" = "$t" ] && echo log || echo report) name of ${#name} characters"
  "$bin" <"$w/typed.txt" >"$w/out" 2>/dev/null
  got=$?
  check "$what: status 1 (not $got)" test $got = 1
  if [ ${#name} -le 4096 ]; then
    check "$what is used whole" ends "${nl}Error: Can't find $name.$nl"
  else
    check "$what: message" ends "${nl}Error: The filename is too long.$nl"
  fi
  check "$what: nothing made" unchanged . "$before"
done
if bash -c 'ulimit -v 524288 && exec "$@"' - "$bin" --version >/dev/null 2>&1; then
  timeout 10 bash -c 'ulimit -v 524288; exec "$@"' - "$bin" </dev/zero >"$w/out" 2>/dev/null
  got=$?
  check "an endless typed name under 512 MB: status 1 (not $got)" test $got = 1
  check "an endless typed name: message" ends "${nl}Error: The filename is too long.$nl"
  check "an endless typed name: nothing made" unchanged . "$before"
else
  skipped "an endless typed name under 512 MB: the binary does not start under ulimit -v"
fi

# ---- runs stopped while they read a slow log: a FIFO fed in two halves, the signal sent while
# qvn waits for the second. The report, meanwhile, has no name in its folder.
d=$w/signal
mkdir "$d" && cd "$d" || exit 1
cp "$dx/CTY.DAT" .
mkfifo log1.fifo log2.fifo
feed=$dx/log.cbr
half=$(($(wc -c <"$feed") / 2))
printf 'an older report\n' >report.txt
cp report.txt "$w/older.txt"
before=$(entries .)
# Where the file system has unnamed files, the new report is one; elsewhere it has a hidden name.
tmpfile=0
/usr/bin/python3 -c 'import os, sys; os.open(sys.argv[1], os.O_TMPFILE | os.O_WRONLY, 0o600)' \
  "$d" 2>/dev/null && tmpfile=1
# start N [REDIRECTION]: starts qvn on logN.fifo and report.txt (its console to /dev/null or as
# the redirection says), opens the FIFO's writing end as fd N+2, writes the first half of the
# log $feed into it and waits until qvn holds its new report open; sets pid.
start() {
  eval "env --default-signal \"\$bin\" log$1.fifo report.txt ${2:->/dev/null} \
    2>/dev/null </dev/null 3>&- 4>&- 5<&- &"
  pid=$!
  kids+=("$pid")
  eval "exec $(($1 + 2))>log$1.fifo"
  head -c "$half" "$feed" >&$(($1 + 2))
  wait_for 5 unnamed_in "$pid" "$PWD"
}
for sig in INT TERM HUP QUIT ALRM USR1 USR2 XFSZ XCPU VTALRM PROF; do
  start 1
  held=$?
  if [ $tmpfile = 1 ]; then
    check "SIG$sig: the new report is an unnamed file in the report's folder" test $held = 0
    check "SIG$sig: nothing named beside the older report during the run" unchanged . "$before"
  fi
  kill -s "$sig" "$pid"
  wait "$pid" 2>/dev/null
  got=$?
  exec 3>&-
  check "SIG$sig ends the run with status 128 + $(kill -l "$sig") (not $got)" \
    test "$got" = $((128 + $(kill -l "$sig")))
  check "SIG$sig: the older report stays" same report.txt "$w/older.txt"
  check "SIG$sig: nothing left beside it" unchanged . "$before"
done

# Two runs on one report name at once: both hold their new report open before either ends;
# one whole report stands, as a lone run writes it.
start 1
p1=$pid
start 2
p2=$pid
tail -c +$((half + 1)) "$dx/log.cbr" >&3
tail -c +$((half + 1)) "$dx/log.cbr" >&4
exec 3>&- 4>&-
wait "$p1"
s1=$?
wait "$p2"
s2=$?
check "two runs at once: both end with status 0 (not $s1, $s2)" test "$s1$s2" = 00
check "two runs at once: one whole report stands" same report.txt "$dx/expected/report.txt"
check "two runs at once: nothing left beside it" unchanged . "$before"

# ---- a console that goes away: SIGPIPE. A log of some thousands of QSOs fills the console's
# buffer with progress text before the report is done.
# The report after such a run: the older one, or the whole report of a lone run.
old_or_whole() { same report.txt "$w/older.txt" || same report.txt lone.txt; }
if python3 "$cases/../../bench/genlog.py" ss big.cbr --qsos 20000 >/dev/null 2>&1; then
  rm -f CTY.DAT
  "$bin" big.cbr lone.txt >/dev/null 2>&1 </dev/null
  cp "$w/older.txt" report.txt
  before=$(entries .)
  env --default-signal=PIPE "$bin" big.cbr report.txt 2>/dev/null </dev/null | head -1 >/dev/null
  got=${PIPESTATUS[0]}
  check "console cut by head: status 0 or 141 (not $got)" test "$got" = 0 -o "$got" = 141
  check "console cut by head: the older report or the whole new one" \
    old_or_whole
  check "console cut by head: nothing left beside it" unchanged . "$before"
  # A console whose reader goes while qvn waits for its log: the first full buffer of
  # progress text ends the run (or the last, after the report is in place).
  cp "$w/older.txt" report.txt
  mkfifo console.fifo
  before=$(entries .)
  exec 5<>console.fifo
  feed=big.cbr
  half=$(($(wc -c <"$feed") / 2))
  start 1 '>console.fifo'
  exec 5<&-
  tail -c +$((half + 1)) big.cbr >&3 2>/dev/null
  exec 3>&-
  wait "$pid" 2>/dev/null
  got=$?
  check "a console without a reader: status 141 (not $got)" test "$got" = 141
  check "a console without a reader: the older report or the whole new one" \
    old_or_whole
  check "a console without a reader: nothing left beside it" unchanged . "$before"
else
  skipped "SIGPIPE on the console: bench/genlog.py cannot make the log"
fi
[ $tmpfile = 1 ] || skipped "the unnamed new report: the file system of $w has no unnamed files"

# ---- the same on the file systems a root run can make: a tmpfs, and a FUSE mount (bindfs)
if [ -z "${QVN_SAFETY_ON:-}" ]; then
  again() {  # file system name, folder: the whole script again with its folders there
    local out
    out=$(QVN_SAFETY_ON=$1 TMPDIR=$2 bash "$script" "$bin" "$cases" 2>&1)
    local st=$?
    echo "$out" | grep -E "^(FAIL|SKIP)|passed" | sed "s/^/[$1] /"
    check "every check on $1" test $st = 0
  }
  if [ "$(id -u)" = 0 ] && mkdir "$w/tmpfs" && mount -t tmpfs -o size=64m qvn-safety "$w/tmpfs" 2>/dev/null; then
    again tmpfs "$w/tmpfs"
    umount "$w/tmpfs"
  else
    skipped "the checks on a tmpfs: not root, or no mount"
  fi
  if command -v bindfs >/dev/null && [ -e /dev/fuse ] && mkdir -p "$w/under" "$w/fuse" &&
    bindfs --no-allow-other "$w/under" "$w/fuse" 2>/dev/null; then
    again fuse "$w/fuse"
    fusermount -u "$w/fuse" 2>/dev/null || umount "$w/fuse"
  else
    skipped "the checks on a FUSE file system: no bindfs, or it cannot mount"
  fi
fi

if [ $skip = 0 ]; then echo "$pass passed, $fail failed"; else echo "$pass passed, $fail failed, $skip skipped"; fi
[ $fail = 0 ]
