#!/usr/bin/env bash
# Runs the built qvn binary on every golden case as a user would (in a fresh folder, standard
# output not a terminal) and compares console text, exit status and written files.
set -u
bin=$(readlink -f "$1") cases=$(cd "$2" && pwd)
pass=0 fail=0
for c in "$cases"/*/; do
  c=${c%/}
  [ -d "$c/expected" ] || continue
  w=$(mktemp -d)
  for f in "$c"/*; do
    case $(basename "$f") in expected|README|make-*|args|stdin) ;; *) cp -r "$f" "$w/" ;; esac
  done
  args=(log.cbr report.txt)
  if [ -f "$c/args" ]; then mapfile -t args <"$c/args"; fi
  input=/dev/null
  [ -f "$c/stdin" ] && input="$c/stdin"
  (cd "$w" && "$bin" "${args[@]}" <"$input" >"$w/.console" 2>/dev/null; echo $? >"$w/.status")
  bad=""
  cmp -s "$c/expected/console.txt" "$w/.console" || bad="$bad console"
  cmp -s "$c/expected/status" "$w/.status" || bad="$bad status"
  for e in "$c"/expected/*; do
    n=$(basename "$e")
    [ "$n" = console.txt ] || [ "$n" = status ] || cmp -s "$e" "$w/$n" || bad="$bad $n"
  done
  if [ -z "$bad" ]; then pass=$((pass + 1)); else fail=$((fail + 1)); echo "FAIL $(basename "$c"):$bad"; fi
  rm -rf "$w"
done
echo "$pass passed, $fail failed"
[ "$fail" -eq 0 ]
