#!/usr/bin/env bash
# Runs the built qvn-compare on every case of tests/cases-compare as a user would (in a fresh
# folder, standard output not a terminal): its standard output, exit status and written files
# against the case's expected/ (stdout, status, and any other file by its name). A case's
# make-*.sh, when it has one, writes its large logs into the folder first.
set -u
bin=$(readlink -f "$1") cases=$(cd "$2" && pwd)
pass=0 fail=0
for c in "$cases"/*/; do
  c=${c%/}
  [ -d "$c/expected" ] || continue
  w=$(mktemp -d)
  for f in "$c"/*; do
    case $(basename "$f") in expected|README|make-*|args) ;; *) cp -r "$f" "$w/" ;; esac
  done
  for m in "$c"/make-*.sh; do [ -f "$m" ] && (cd "$w" && bash "$m"); done
  args=()
  [ -f "$c/args" ] && mapfile -t args <"$c/args"
  (cd "$w" && "$bin" "${args[@]}" </dev/null >"$w/.stdout" 2>"$w/.stderr"; echo $? >"$w/.status")
  bad=""
  cmp -s "$c/expected/stdout" "$w/.stdout" || bad="$bad stdout"
  cmp -s "$c/expected/status" "$w/.status" || bad="$bad status"
  for e in "$c"/expected/*; do
    n=$(basename "$e")
    case $n in stdout|status) ;; *) cmp -s "$e" "$w/$n" || bad="$bad $n" ;; esac
  done
  if [ -z "$bad" ]; then
    pass=$((pass + 1))
  else
    fail=$((fail + 1))
    echo "FAIL $(basename "$c"):$bad"
    diff "$c/expected/stdout" "$w/.stdout" | head -20
  fi
  rm -rf "$w"
done
echo "$pass passed, $fail failed"
[ "$fail" -eq 0 ]
