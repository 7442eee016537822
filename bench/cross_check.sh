#!/usr/bin/env bash
# The cross-check's bench: contests of 2,500, 5,000 and 10,000 logs (500 QSO lines a log) written
# by gencontest.py into a temporary folder, each checked by qvn-cross-check-bench (read, handed
# over, checked, scored against its truth file), beside a plain parallel line count of its files.
#
#     bench/cross_check.sh [LOGS...]      (from the repository's root; default 2500 5000 10000)
#
# Builds into build-bench/ (Release, QVN_BENCH=ON). The contests are deleted when the script
# ends; generating the largest takes about two and a half minutes and 4 GB.
set -euo pipefail
cd "$(dirname "$0")/.."
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(2500 5000 10000)

cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DQVN_BENCH=ON -DQVN_TESTS=OFF >/dev/null
cmake --build build-bench --target qvn-cross-check-bench -j 4 >/dev/null
bench=build-bench/bench/qvn-cross-check-bench

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for logs in "${sizes[@]}"; do
  folder="$work/contest-$logs"
  echo "== $logs logs"
  /usr/bin/python3 bench/gencontest.py "$folder" --logs "$logs" --qsos $((logs * 500)) --seed 7
  # The floor of any program that reads every log: each file's lines counted, on every core.
  start=$(date +%s%N)
  (cd "$folder/logs" && ls | xargs -P "$(nproc)" -n 50 wc -l >/dev/null)
  echo "plain parallel line pass: $((($(date +%s%N) - start) / 1000000)) ms"
  "$bench" "$folder" --runs 3
  rm -rf "$folder"
done
