#!/usr/bin/env bash
# Makes docs/example-report.png, the README's picture of the example's HTML report: runs qvn on
# the example as the README's first command does, then takes a screenshot in headless Chromium.
# Usage: docs/make-screenshot.sh [QVN]   (default: build/qvn; needs Debian's chromium)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
qvn=$(readlink -f "${1:-$root/build/qvn}")
command -v chromium >/dev/null || { echo "chromium is not installed (apt-get install chromium)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/examples" "$work/build"
cp "$root"/examples/* "$work/examples/"
(cd "$work/examples" && "$qvn" --html ../build/report.html cqww-cw-single-op.log ../build/report.txt >/dev/null)
flags=(--headless --disable-gpu --disable-quic --no-first-run --disable-background-networking
       --disable-component-update --disable-sync --user-data-dir="$work/profile" --hide-scrollbars
       --force-device-scale-factor=1 --window-size=1280,1390
       --screenshot="$root/docs/example-report.png")
[ "$(id -u)" -eq 0 ] && flags+=(--no-sandbox)
timeout 120 chromium "${flags[@]}" "file://$work/build/report.html" >/dev/null 2>&1
echo "wrote $root/docs/example-report.png"
