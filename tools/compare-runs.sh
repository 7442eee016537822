#!/usr/bin/env bash
# Runs two qvn binaries on the same logs, each in a fresh folder, and compares their report,
# console text and exit status byte for byte: the check that a change keeps the default run.
#
#   tools/compare-runs.sh OLD_QVN NEW_QVN [EXTRA_ARGS...]
#
# EXTRA_ARGS go to NEW only, before the two names (NEW EXTRA_ARGS... LOG report.txt), so that a
# run with options can be held against OLD's default run; only report.txt is compared, not the
# other files such options write.
#
# The logs: the real logs (QVN_REALLOGS, default ../shared/reallogs from the repository's top,
# and its present-day/), the benchmark's generated logs when bench/run.sh has left them
# (QVN_BENCH_BUILD, default build-bench: its bench-run/*/*.log), and each golden case's log.
# Each is run three ways: without a country file, with QVN_CTY_DAT (default
# /usr/share/hamradio-files/cty.dat) as CTY.DAT, and with that file fitted by qvn-cty
# (QVN_CTY_TOOL, default build/tools/qvn-cty/qvn-cty; with MASTER.SCP beside the country file
# as the calls, when it is there) as CTY.DAT. A way whose file is missing is left out, with a
# note. Prints a line per difference and "N runs, N differ"; exits 1 when any run differs.
# QVN_COMPARE_JOBS sets the runs at once (default: the number of cores, at most 8).
set -u
export LC_ALL=C
if [ $# -lt 2 ]; then
  echo "usage: tools/compare-runs.sh OLD_QVN NEW_QVN [EXTRA_ARGS...]" >&2
  exit 2
fi
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
old=$(readlink -f "$1") new=$(readlink -f "$2")
shift 2
for b in "$old" "$new"; do [ -x "$b" ] || { echo "not a program: $b" >&2; exit 2; }; done
reallogs=${QVN_REALLOGS:-$root/../shared/reallogs}
benchrun=${QVN_BENCH_BUILD:-$root/build-bench}/bench-run
ctydat=${QVN_CTY_DAT:-/usr/share/hamradio-files/cty.dat}
ctytool=${QVN_CTY_TOOL:-$root/build/tools/qvn-cty/qvn-cty}
jobs=${QVN_COMPARE_JOBS:-$(n=$(nproc); echo $((n > 8 ? 8 : n)))}

tmp=$(mktemp -d "${TMPDIR:-/tmp}/qvn-compare.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
trap 'exit 130' INT TERM
mkdir "$tmp/in" "$tmp/cty" "$tmp/runs"
: >"$tmp/extra"
[ $# = 0 ] || printf '%s\0' "$@" >"$tmp/extra"

# ---- the country files: none, the plain one, the fitted one
ways=(none)
if [ -f "$ctydat" ]; then
  cp "$ctydat" "$tmp/cty/plain"
  cp "$ctydat" "$tmp/cty/source"
  ways+=(plain)
  if [ -x "$ctytool" ]; then
    calls=()
    [ -f "$(dirname "$ctydat")/MASTER.SCP" ] && calls=("$(dirname "$ctydat")/MASTER.SCP")
    if "$ctytool" "$ctydat" "$tmp/cty/fitted" "${calls[@]}" >"$tmp/cty/fitted.txt" 2>&1; then
      ways+=(fitted)
      cp "$tmp/cty/fitted" "$tmp/cty/fitted.orig"
    else
      echo "note: qvn-cty could not fit $ctydat; the fitted way is left out:" >&2
      cat "$tmp/cty/fitted.txt" >&2
    fi
  else
    echo "note: no qvn-cty at $ctytool; the fitted way is left out" >&2
  fi
else
  echo "note: no country file at $ctydat; only runs without one" >&2
fi

# ---- the logs: label TAB path; each copied once, so that no run can touch the original
logs=()
add() { [ -f "$2" ] && logs+=("$1"$'\t'"$2"); }
if [ -d "$reallogs" ]; then
  for f in "$reallogs"/*.log; do add "reallogs/${f##*/}" "$f"; done
  for f in "$reallogs"/present-day/*.log; do add "present-day/${f##*/}" "$f"; done
else
  echo "note: no real logs at $reallogs" >&2
fi
if [ -d "$benchrun" ]; then
  for f in "$benchrun"/*/*.log; do add "bench/${f#"$benchrun"/}" "$f"; done
fi
for c in "$root"/tests/cases/*/; do
  c=${c%/}
  log=$c/log.cbr
  if [ -f "$c/args" ] && [ "$(wc -l <"$c/args")" = 2 ]; then log=$c/$(head -n 1 "$c/args"); fi
  add "cases/${c##*/}" "$log"
done
[ ${#logs[@]} -gt 0 ] || { echo "no logs found" >&2; exit 2; }

list=$tmp/list
i=0
for entry in "${logs[@]}"; do
  path=${entry#*$'\t'}
  i=$((i + 1))
  mkdir "$tmp/in/$i"
  cp "$path" "$tmp/in/$i/"
  for way in "${ways[@]}"; do printf '%s\t%s\t%s\t%s\n' "$i" "${path##*/}" "$way" "${entry%%$'\t'*}"; done
done >"$list"

# one "ID<TAB>NAME<TAB>WAY<TAB>LABEL": runs OLD and NEW on one log one way; prints a line when
# they differ.
one() {
  local id name way label side run diffs=""
  IFS=$'\t' read -r id name way label <<<"$1"
  local -a extra=()
  mapfile -d '' extra <"$tmp/extra"
  for side in old new; do
    run=$tmp/runs/$id-$way/$side
    mkdir -p "$run"
    ln "$tmp/in/$id/$name" "$run/$name" 2>/dev/null || cp "$tmp/in/$id/$name" "$run/$name"
    if [ "$way" != none ]; then
      ln "$tmp/cty/$way" "$run/CTY.DAT" 2>/dev/null || cp "$tmp/cty/$way" "$run/CTY.DAT"
    fi
  done
  run=$tmp/runs/$id-$way
  (cd "$run/old" && "$old" "$name" report.txt </dev/null >../old.out 2>../old.err; echo $? >../old.status)
  (cd "$run/new" && "$new" "${extra[@]}" "$name" report.txt </dev/null >../new.out 2>../new.err
    echo $? >../new.status)
  cmp -s "$run/old.status" "$run/new.status" ||
    diffs+=" status $(cat "$run/old.status")->$(cat "$run/new.status")"
  cmp -s "$run/old.out" "$run/new.out" || diffs+=" console"
  cmp -s "$run/old.err" "$run/new.err" || diffs+=" stderr"
  if [ -e "$run/old/report.txt" ] || [ -e "$run/new/report.txt" ]; then
    cmp -s "$run/old/report.txt" "$run/new/report.txt" || diffs+=" report"
  fi
  [ -z "$diffs" ] || echo "DIFF $label ($way CTY):$diffs"
  rm -rf "$run"
}
export -f one
export tmp old new
# shellcheck disable=SC2016  # the inner bash expands $1
xargs -P "$jobs" -d '\n' -n 1 bash -c 'one "$1"' _ <"$list" >"$tmp/diffs"

# A run that wrote into its log or its country file would have changed these copies.
i=0
for entry in "${logs[@]}"; do
  i=$((i + 1))
  path=${entry#*$'\t'}
  cmp -s "$path" "$tmp/in/$i/${path##*/}" || echo "DIFF ${entry%%$'\t'*}: a run changed the log"
done >>"$tmp/diffs"
for way in "${ways[@]}"; do
  case $way in
    plain) cmp -s "$tmp/cty/source" "$tmp/cty/plain" ;;
    fitted) cmp -s "$tmp/cty/fitted.orig" "$tmp/cty/fitted" ;;
  esac || echo "DIFF a run changed the $way country file"
done >>"$tmp/diffs"

sort "$tmp/diffs"
runs=$(wc -l <"$list")
differ=$(grep -c '^DIFF' "$tmp/diffs")
echo "$runs runs, $differ differ"
[ "$differ" = 0 ]
