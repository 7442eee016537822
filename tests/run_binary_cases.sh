#!/usr/bin/env bash
# Runs the built qvn binary on every golden case as a user would (in a fresh folder, standard
# output not a terminal) and compares console text, exit status and written files.
# The cases run side by side, as many at a time as the machine has cores (at most 8).
set -u
bin=$(readlink -f "$1") cases=$(cd "$2" && pwd)
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT

# check_case DIR: runs the case and writes what differs (nothing when it passed) to a file of
# its name in $results.
check_case() {
  local c=$1 w args input bad="" e n
  w=$(mktemp -d)
  for f in "$c"/*; do
    case $(basename "$f") in expected|README|make-*|args|stdin) ;; *) cp -r "$f" "$w/" ;; esac
  done
  args=(log.cbr report.txt)
  if [ -f "$c/args" ]; then mapfile -t args <"$c/args"; fi
  input=/dev/null
  [ -f "$c/stdin" ] && input="$c/stdin"
  (cd "$w" && "$bin" "${args[@]}" <"$input" >"$w/.console" 2>/dev/null; echo $? >"$w/.status")
  cmp -s "$c/expected/console.txt" "$w/.console" || bad="$bad console"
  cmp -s "$c/expected/status" "$w/.status" || bad="$bad status"
  for e in "$c"/expected/*; do
    n=$(basename "$e")
    [ "$n" = console.txt ] || [ "$n" = status ] || cmp -s "$e" "$w/$n" || bad="$bad $n"
  done
  printf '%s' "$bad" >"$results/$(basename "$c")"
  rm -rf "$w"
}

jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -le 8 ] || jobs=8
running=0 started=0
for c in "$cases"/*/; do
  c=${c%/}
  [ -d "$c/expected" ] || continue
  check_case "$c" &
  started=$((started + 1)) running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

pass=0 fail=0
for r in "$results"/*; do
  if [ -s "$r" ]; then
    fail=$((fail + 1))
    echo "FAIL $(basename "$r"):$(cat "$r")"
  else
    pass=$((pass + 1))
  fi
done
if [ $((pass + fail)) -ne "$started" ]; then
  echo "FAIL $((started - pass - fail)) of the $started cases gave no result"
  fail=$((fail + started - pass - fail))
fi
echo "$pass passed, $fail failed"
[ "$fail" -eq 0 ]
