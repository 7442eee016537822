#!/usr/bin/env bash
# The claimed scores of the real logs held against the score by the contest's rules: one
# Markdown table row per real log of a scoring family that makes a claim.
#
#   tools/claimed-scores.sh QVN
#
# The logs: QVN_REALLOGS (default ../shared/reallogs from the repository's top) and its
# present-day/, each run with `--score --json` in a fresh folder beside a copy of the published
# country file as cty.dat (QVN_CTY_DAT, default /usr/share/hamradio-files/cty.dat). A log is in
# the table when its CLAIMED-SCORE: is a number other than 0 and qvn scores its contest by the
# rules of a family; the others (no claim, or a contest of no family) are left out.
#
# Options: a log of the old collection is read first without options, and with --modern, then
# --modern --keep-going, only when the reading before stopped; a present-day log starts at
# --modern. The table says which options gave the row.
#
# Columns: the log (its path under QVN_REALLOGS), its CONTEST:, the options, the QSOs scored (the
# QSO lines read, dupes included), the claim, the score by the rules, the ratio score / claim to
# 4 decimals, and what qvn sees that may part the two: the dupes the rules find (and the dupe
# sheet's, where they differ), calls of no known country, X-QSO: lines, QSOs that earn nothing
# by the rules and why, lines --keep-going left out, a missing power category, and QSOs or
# multipliers past the score's room. The cause the log itself shows is worked out by hand
# (docs/claimed-scores.md).
#
# Exits 0 with the table on standard output, 1 when a run gave no document (its log named on
# standard error, the table printed without it), 2 on a usage error. Leaves nothing behind.
set -u
export LC_ALL=C

usage() {
  echo "usage: tools/claimed-scores.sh QVN" >&2
  exit 2
}
[ $# -eq 1 ] || usage
qvn=$1
if [ ! -f "$qvn" ] || [ ! -x "$qvn" ]; then
  echo "claimed-scores: $qvn is not an executable file" >&2
  exit 2
fi
case $qvn in /*) ;; *) qvn=$PWD/$qvn ;; esac

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
reallogs=${QVN_REALLOGS:-$root/../shared/reallogs}
cty=${QVN_CTY_DAT:-/usr/share/hamradio-files/cty.dat}
[ -d "$reallogs" ] || {
  echo "claimed-scores: no folder of real logs at $reallogs (set QVN_REALLOGS)" >&2
  exit 2
}
[ -f "$cty" ] || {
  echo "claimed-scores: no country file at $cty (set QVN_CTY_DAT)" >&2
  exit 2
}
command -v python3 >/dev/null || {
  echo "claimed-scores: python3 is needed to read the JSON documents" >&2
  exit 2
}

work=$(mktemp -d "${TMPDIR:-/tmp}/claimed-scores.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# A claim worth a row: a CLAIMED-SCORE: line whose first word is a number other than 0. The
# document's "claimed" member decides in the end; this only spares the runs of logs without one.
makesClaim() {
  grep -aiqE '^CLAIMED-SCORE:[[:space:]]*0*[1-9]' "$1"
}

# Runs one log in its folder with each option set in turn, until one reads the log to its end
# (status 0 or 3); prints the options used, and leaves the document as $1/j.json.
scoreLog() {
  local dir=$1 log=$2
  shift 2
  local opts rc
  for opts in "$@"; do
    rm -f "$dir/j.json" "$dir/r.txt"
    # shellcheck disable=SC2086  # the option set splits at blanks
    (cd "$dir" && "$qvn" --score $opts --json j.json "$log" r.txt </dev/null >console.txt 2>&1)
    rc=$?
    if [ "$rc" -ne 2 ]; then
      break
    fi
  done
  echo "$opts"
}

status=0
rows=$work/rows.tsv
: >"$rows"
n=0
for log in "$reallogs"/*.log "$reallogs"/present-day/*.log; do
  [ -f "$log" ] || continue
  makesClaim "$log" || continue
  rel=${log#"$reallogs"/}
  n=$((n + 1))
  dir=$work/run$n
  mkdir "$dir" && cp "$cty" "$dir/cty.dat" || exit 1
  case $rel in
  present-day/*) opts=$(scoreLog "$dir" "$log" "--modern" "--modern --keep-going") ;;
  *) opts=$(scoreLog "$dir" "$log" "" "--modern" "--modern --keep-going") ;;
  esac
  if [ ! -s "$dir/j.json" ]; then
    echo "claimed-scores: no document from $rel ($(head -c 200 "$dir/console.txt" | tr '\n' ' '))" >&2
    status=1
    continue
  fi
  printf '%s\t%s\t%s\n' "$rel" "${opts:-none}" "$dir/j.json" >>"$rows"
done

python3 - "$rows" <<'EOF' || exit 1
import json
import sys

# The words of the cause column, one per thing a run counts that may part score and claim.
NOTHING_BY = {
    "band": "not on a band of the contest",
    "mode": "not in a mode of the contest",
    "noCall": "no call",
    "sameSide": "same side (the rules bar it)",
    "neitherInside": "neither station inside",
    "notInside": "not with a station inside",
    "unknownCountry": "call of no known country",
    "dupeKeysFull": "past the dupe keys' room",
}


def grouped(n):
    return f"{n:,}"


def counted(n, word, words):
    return f"{n:,} {word if n == 1 else words}"


def causes(doc):
    score = doc["score"]
    totals = score["totals"]
    seen = score["causes"]
    said = []
    if score["state"] != "scored":
        said.append(f"not scored ({score['state']})")
        return said
    if totals["dupes"] or seen["sheetDupes"]:
        if totals["dupes"] == seen["sheetDupes"]:
            said.append(counted(totals["dupes"], "dupe", "dupes"))
        else:
            said.append(
                counted(totals["dupes"], "dupe", "dupes")
                + f" by the rules, {seen['sheetDupes']:,} on the dupe sheet"
            )
    if seen["unknownCountries"]:
        calls = ", ".join(
            f"{c['call']} l. {c['line']}" for c in seen["unknownCalls"][:3]
        )
        more = ", ..." if seen["unknownCountries"] > 3 else ""
        said.append(
            counted(seen["unknownCountries"], "call", "calls")
            + f" of no known country ({calls}{more})"
        )
    by = [
        f"{count} {NOTHING_BY.get(reason, reason)}"
        for reason, count in totals["earningNothingBy"].items()
        if count and reason != "unknownCountry"
    ]
    if by:
        said.append("earning nothing: " + ", ".join(by))
    if seen["xQsoLines"]:
        said.append(counted(seen["xQsoLines"], "X-QSO: line", "X-QSO: lines"))
    if doc["run"]["leftOut"]:
        said.append(
            counted(len(doc["run"]["leftOut"]), "line", "lines") + " left out"
        )
    if totals["powerMissing"]:
        said.append("no power category (x 1)")
    if seen["qsosPastDupeKeys"]:
        said.append(
            counted(seen["qsosPastDupeKeys"], "QSO", "QSOs") + " past the dupe keys' room"
        )
    if seen["multipliersPastRoom"]:
        said.append(
            counted(seen["multipliersPastRoom"], "multiplier", "multipliers")
            + " past the room"
        )
    return said


print("| Log | Contest | Options | QSOs | Claim | Score | Ratio | Cause seen |")
print("|---|---|---|---:|---:|---:|---:|---|")
for line in open(sys.argv[1], encoding="utf-8"):
    rel, opts, path = line.rstrip("\n").split("\t")
    doc = json.load(open(path, encoding="utf-8"))
    score = doc.get("score")
    if not score or score["rules"] is None or not score["claimed"]:
        continue  # no family's rules, or no claim that the reading took
    claim = score["claimed"]
    totals = score["totals"]
    got = totals["score"] if totals else 0
    logged = totals["logged"] if totals else 0
    ratio = f"{got / claim:.4f}"
    cause = "; ".join(causes(doc)) or "-"
    contest = (doc["log"]["contest"]["name"] or "").replace("|", "\\|")
    opts = "none" if opts == "none" else f"`{opts}`"
    print(
        f"| {rel} | {contest} | {opts} | {grouped(logged)} | {grouped(claim)} "
        f"| {grouped(got)} | {ratio} | {cause} |"
    )
EOF
exit $status
