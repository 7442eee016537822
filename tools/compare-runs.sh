#!/usr/bin/env bash
# The before/after comparison of a change: two qvn binaries run on the same logs, each run in a
# fresh folder; every file the runs write, their console and their exit status compared exactly.
#
# It checks that a change keeps the default reading, the text report and, with options, the JSON
# document and the page exactly as they were.
#
#   tools/compare-runs.sh [-o OPTIONS]... OLD_QVN NEW_QVN
#       Both binaries get the same options: each -o OPTIONS (words split at blanks; -o '' is a
#       run without options) is one set, and without -o the standard three:
#         no options;
#         --json j.json --html p.html;
#         --modern --keep-going --json j.json --html p.html.
#       Compared: every file either run leaves in its folder (report.txt, j.json, p.html, and
#       any other), the standard output, the standard error and the exit status.
#   tools/compare-runs.sh OLD_QVN NEW_QVN EXTRA_ARGS...
#       EXTRA_ARGS go to NEW only, before the two names (NEW EXTRA_ARGS... LOG report.txt), so that
#       a run with options is held against OLD's default run: only report.txt, the standard
#       output, the standard error and the exit status are compared.
#
# The logs: the real logs (QVN_REALLOGS, default ../shared/reallogs from the repository's top,
# and its present-day/), the benchmark's generated logs when bench/run.sh has left them
# (QVN_BENCH_BUILD, default build-bench: its bench-run/*/*.log), each golden case's log, and the
# generated corpus: QVN_CORPUS=DIR takes the logs of DIR (*.log, and its MANIFEST.tsv), else
# tools/make-compare-corpus.py writes QVN_CORPUS_LOGS logs (default 4000) from QVN_CORPUS_SEED
# (default 1) into the temporary folder; QVN_CORPUS=none leaves the corpus out.
# Each log is run with each option set in three ways: without a country file, with QVN_CTY_DAT
# (default /usr/share/hamradio-files/cty.dat) as CTY.DAT, and with that file fitted by qvn-cty
# (QVN_CTY_TOOL, default build/tools/qvn-cty/qvn-cty; with MASTER.SCP beside the country file as
# the calls, when it is there) as CTY.DAT; a golden case with a CTY.DAT of its own is also run a
# fourth way, with it. A way whose file is missing is left out, with a note.
#
# Each run: a folder of its own holding a hard link (or copy) of the log's copy and of the
# country file's copy, so that no run can touch an original (and a run that changed a copy is
# reported at the end); standard input from /dev/null; at most QVN_TIMEOUT seconds (default 60),
# a run that takes longer being a difference; the folder removed after the comparison. Runs go
# QVN_COMPARE_JOBS at once (default: every core). Nothing is left behind, also on Ctrl-C.
#
# Prints a DIFF line per run that differs ("DIFF LOG (WAY CTY; OPTIONS): what differs"), the
# first lines of the diffs of the first QVN_SHOW_DIFFS differing runs (default 5), a coverage
# table (how many runs, and of how many logs, show each section heading of the report and each
# message of the console, NEW's side), and "N runs, N differ"; exits 1 when a run differs, 2 on
# a usage error.
#
# QVN_EXPECT_DIFF=TAG says that the runs of the logs tagged TAG may differ (the tags of
# tools/make-compare-corpus.py: the corpus's MANIFEST.tsv, and --classify for every other log),
# and that every run of a log tagged TAG-sure must: the summary then counts those, and the exit
# status is 1 only for a difference on a log without TAG or a run of a TAG-sure log that does
# not differ. For example, the check of a change to the reading of two-transmitter logs:
#   QVN_EXPECT_DIFF=two-tx-dupe-then-no-tx tools/compare-runs.sh OLD NEW
# shellcheck disable=SC2317  # cleanup and one run from a trap and from xargs
set -u
export LC_ALL=C
usage() {
  echo "usage: tools/compare-runs.sh [-o OPTIONS]... OLD_QVN NEW_QVN" >&2
  echo "       tools/compare-runs.sh OLD_QVN NEW_QVN EXTRA_ARGS..." >&2
  exit 2
}
started=$SECONDS
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
sets=()
given_sets=0
while [ $# -gt 0 ]; do
  case $1 in
    -o) [ $# -ge 2 ] || usage; sets+=("$2"); given_sets=1; shift 2 ;;
    -o*) sets+=("${1#-o}"); given_sets=1; shift ;;
    --) shift; break ;;
    -*) usage ;;
    *) break ;;
  esac
done
[ $# -ge 2 ] || usage
old=$(readlink -f "$1") new=$(readlink -f "$2")
shift 2
for b in "$old" "$new"; do
  if ! [ -f "$b" ] || ! [ -x "$b" ]; then echo "not a program: $b" >&2; exit 2; fi
done
newonly=0
if [ $# -gt 0 ]; then
  [ "$given_sets" = 0 ] || { echo "-o and EXTRA_ARGS do not go together" >&2; usage; }
  newonly=1
fi
[ "$given_sets" = 1 ] ||
  sets=("" "--json j.json --html p.html" "--modern --keep-going --json j.json --html p.html")

reallogs=${QVN_REALLOGS:-$root/../shared/reallogs}
benchrun=${QVN_BENCH_BUILD:-$root/build-bench}/bench-run
ctydat=${QVN_CTY_DAT:-/usr/share/hamradio-files/cty.dat}
ctytool=${QVN_CTY_TOOL:-$root/build/tools/qvn-cty/qvn-cty}
corpus=${QVN_CORPUS:-}
jobs=${QVN_COMPARE_JOBS:-$(nproc)}
limit=${QVN_TIMEOUT:-60}
showdiffs=${QVN_SHOW_DIFFS:-5}
expect=${QVN_EXPECT_DIFF:-}
python=/usr/bin/python3
[ -x "$python" ] || python=python3

tmp=$(mktemp -d "${TMPDIR:-/tmp}/qvn-compare.XXXXXX")
workers=""
cleanup() {
  # The runs go in a session of their own: one signal ends them all, then the folder goes.
  if [ -n "$workers" ]; then
    kill -TERM -- "-$workers" 2>/dev/null
    wait "$workers" 2>/dev/null
  fi
  rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
mkdir "$tmp/in" "$tmp/cty" "$tmp/runs" "$tmp/results" "$tmp/kept" "$tmp/sets"

# ---- the option sets: K.old and K.new hold each side's words (NUL-separated), K.label the name
if [ "$newonly" = 1 ]; then
  : >"$tmp/sets/0.old"
  printf '%s\0' "$@" >"$tmp/sets/0.new"
  echo "NEW only: $*" >"$tmp/sets/0.label"
  nsets=1
else
  nsets=0
  for s in "${sets[@]}"; do
    read -r -a words <<<"$s"
    : >"$tmp/sets/$nsets.old"
    [ ${#words[@]} = 0 ] || printf '%s\0' "${words[@]}" >"$tmp/sets/$nsets.old"
    cp "$tmp/sets/$nsets.old" "$tmp/sets/$nsets.new"
    label="no options"
    [ ${#words[@]} = 0 ] || label="${words[*]}"
    echo "$label" >"$tmp/sets/$nsets.label"
    nsets=$((nsets + 1))
  done
fi

# ---- the country files: none, the plain one, the fitted one (each CTY.DAT in a folder of its way)
ways=(none)
if [ -f "$ctydat" ]; then
  mkdir "$tmp/cty/plain"
  cp "$ctydat" "$tmp/cty/plain/CTY.DAT"
  cp "$ctydat" "$tmp/cty/plain.orig"
  ways+=(plain)
  if [ -x "$ctytool" ]; then
    calls=()
    [ -f "$(dirname "$ctydat")/MASTER.SCP" ] && calls=("$(dirname "$ctydat")/MASTER.SCP")
    mkdir "$tmp/cty/fitted"
    if "$ctytool" "$ctydat" "$tmp/cty/fitted/CTY.DAT" "${calls[@]}" \
      >"$tmp/cty/fitted.txt" 2>&1; then
      ways+=(fitted)
      cp "$tmp/cty/fitted/CTY.DAT" "$tmp/cty/fitted.orig"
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

# ---- the corpus
manifest=""
case $corpus in
  none) corpusdir="" ;;
  "")
    corpusdir=$tmp/corpus
    if ! "$python" "$root/tools/make-compare-corpus.py" --seed "${QVN_CORPUS_SEED:-1}" \
        --logs "${QVN_CORPUS_LOGS:-4000}" "$corpusdir" >"$tmp/corpus.txt" 2>&1; then
      echo "the corpus could not be written:" >&2
      cat "$tmp/corpus.txt" >&2
      exit 2
    fi
    echo "corpus: $(cat "$tmp/corpus.txt")"
    ;;
  *)
    corpusdir=$(readlink -f "$corpus")
    [ -d "$corpusdir" ] || { echo "no corpus folder: $corpus" >&2; exit 2; }
    ;;
esac
[ -n "$corpusdir" ] && [ -f "$corpusdir/MANIFEST.tsv" ] && manifest=$corpusdir/MANIFEST.tsv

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
if [ -n "$corpusdir" ]; then
  for f in "$corpusdir"/*.log; do add "corpus/${f##*/}" "$f"; done
fi
[ ${#logs[@]} -gt 0 ] || { echo "no logs found" >&2; exit 2; }

# The list of runs, "ID TAB NAME TAB WAY TAB SET TAB LABEL", the largest logs first so that no
# core is left with one at the end; and each log's label by its ID.
list=$tmp/list
i=0
for entry in "${logs[@]}"; do
  label=${entry%%$'\t'*} path=${entry#*$'\t'}
  i=$((i + 1))
  mkdir "$tmp/in/$i"
  cp "$path" "$tmp/in/$i/"
  own=""
  if [[ $label == cases/* ]] && [ -f "$(dirname "$path")/CTY.DAT" ]; then
    mkdir "$tmp/cty/own-$i"
    cp "$(dirname "$path")/CTY.DAT" "$tmp/cty/own-$i/CTY.DAT"
    cp "$(dirname "$path")/CTY.DAT" "$tmp/cty/own-$i.orig"
    own=own-$i
  fi
  size=$(stat -c %s "$path")
  for way in "${ways[@]}" $own; do
    for ((k = 0; k < nsets; k++)); do
      printf '%s\t%s\t%s\t%s\t%s\t%s\n' "$size" "$i" "${path##*/}" "$way" "$k" "$label"
    done
  done
  printf '%s\t%s\n' "$i" "$label" >>"$tmp/labels"
done | sort -t $'\t' -k1,1nr -s | cut -f 2- >"$list"
runs=$(wc -l <"$list")

# ---- the sections and messages that the coverage table counts: "where TAB match TAB text
# [TAB shown [TAB note]]", where report or console, match start (a line begins with the text),
# within (a line holds it) or re (a line matches the extended regular expression); shown is the
# text of the table's line when it is not the text, and the note stands in the table for one that
# no log of a comparison can show
cat >"$tmp/patterns" <<'EOF'
report	within	  ****** Q S O   R a t e   S u m m a r y
report	start	-------------- Q S O   R a t e   S u m m a r y
report	start	Gross QSOs=
report	start	Unique callsigns worked = 
report	start	The best 60 minute rate was
report	start	The best 1 minute rates were:
report	within	probable 2nd radio QSOs.
report	within	C o n t i n e n t   S u m m a r y
report	start	Number of letters in callsigns
report	within	C o u n t r y   S u m m a r y
report	within	M u l t i p l i e r   S u m m a r y
report	within	E x c h a n g e       S u m m a r y
report	start	Sweepstakes Checks
report	start	U.S. Call Areas Worked
report	start	Sweepstakes Precedents
report	start	Multi-band QSOs
report	start	The following stations were worked on 3 bands:
report	start	The following stations were worked on 6 bands:
report	within	S i n g l e   B a n d   Q S O s
report	within	L i n e s   L e f t   O u t
report	start	-->Exchange missing from the following line:
report	within	 has an unknown country prefix.
report	start	==> CTY.DAT not found.  Country Stats will not be produced.
report	within	holds no country record.  Country Stats will not be produced.
report	within	 is read with the general layout.
report	start	--> The log names no contest; it is read with the general layout.
report	within	is a check log; the log is read as a single operator.
report	within	is not recognised; the log is read as a single operator.
report	within	The log names no category; it is read as a single operator.
console	re	^--> WARNING, CTY.DAT contains [0-9]+ prefixes	--> WARNING, CTY.DAT contains N prefixes (max = 5500).
console	within	countries; the rest are ignored.
console	start	--> WARNING, more than 399 multipliers; the rest are not counted.
console	start	--> WARNING, more than 500 names; the rest are not counted.
console	start	Unknown precedent = 
console	start	--> The QSO records are out of time order: the log is read again, sorted
console	within	 QSO: lines were left out; the report lists them.
console	start	Processing QSO number
console	start	QVN does not support this contest: 
console	start	This Cabrillo File does not contain a valid CATEGORY: statement.
console	start	Sorry, QSO capacity for this PC has been exceeded.
console	start	This QSO TIME is out of sequence by > 2 minutes.
console	start	The QSO records are out of time order, and the log is larger than		(--modern, a log over 256 MB out of time order: none here)
console	start	Probable Cabrillo File format error ...
console	re	^Probable .+ Cabrillo File format error \.\.\.	Probable CONTEST Cabrillo File format error ...
console	start	Transmit frequency was expected in position
console	start	Transmitted RST number was expected in position
console	start	Received RST number was expected in position
console	start	Transmit qso number was expected in position
console	start	Precedent was expected in position
console	start	SS Check was expected in position
console	start	SS Section name was expected in position
console	start	A received callsign was expected in position
console	start	A received SS QSO number was expected in position
console	start	SS Precedent was expected in position
console	start	Received SS check number was expected in position
console	start	Received SS section was expected in position
console	start	Transmitted name was expected in position
console	start	Received name was expected in position
console	start	Transmitted QSO number was expected in position
console	start	Received QSO number was expected in position
console	start	Transmitted category was expected in position
console	start	Received category was expected in position
EOF
cat >"$tmp/cover.awk" <<'EOF'
# Prints the numbers (lines of the pattern table) of the patterns that the report (the first
# file) and the console text (the second) show, on one line.
BEGIN {
  FS = "\t"
  while ((getline line < patterns) > 0) {
    split(line, f, "\t")
    n++; where[n] = f[1]; how[n] = f[2]; text[n] = f[3]
  }
  FS = "\n"
}
FNR == 1 { side = (FILENAME ~ /@console$/) ? "console" : "report" }
{
  for (k = 1; k <= n; k++) {
    if (seen[k] || where[k] != side) continue
    if ((how[k] == "start" && index($0, text[k]) == 1) ||
        (how[k] == "within" && index($0, text[k]) > 0) || (how[k] == "re" && $0 ~ text[k]))
      seen[k] = 1
  }
}
END {
  out = ""
  for (k = 1; k <= n; k++) if (seen[k]) out = out " " k
  print id out
}
EOF

# ---- one run: "ID TAB NAME TAB WAY TAB SET TAB LABEL": OLD and NEW on one log one way with one
# option set; prints a DIFF line when they differ, and the coverage line of NEW's side.
one() {
  local id name way set label side run code diffs="" line f
  IFS=$'\t' read -r id name way set label <<<"$1"
  run=$tmp/runs/$id-$way-$set
  local -a inputs=("$tmp/in/$id/$name") args
  [ "$way" = none ] || inputs+=("$tmp/cty/$way/CTY.DAT")
  mkdir -p "$run/old" "$run/new"
  for side in old new; do
    cp -l "${inputs[@]}" "$run/$side/" 2>/dev/null || cp "${inputs[@]}" "$run/$side/"
    mapfile -d '' args <"$tmp/sets/$set.$side"
    local bin=$old
    [ "$side" = new ] && bin=$new
    (cd "$run/$side" &&
      exec timeout --foreground -k 5 "$limit" "$bin" "${args[@]}" "$name" report.txt \
        </dev/null >@console 2>@stderr)
    code=$?
    echo "$code" >"$run/$side/@status"
    case $code in 124 | 137) diffs+=" timeout($side)" ;; esac
  done
  # What differs: every file of the two folders, or (NEW only) the report and the console.
  while IFS= read -r line; do
    case $line in
      "Only in $run/"*) # "Only in DIR/old: NAME", or "Only in DIR/old/SUB: NAME"
        f=${line#"Only in $run/"}
        local from=${f:0:3}
        f=${f:3}; f=${f#/}; f=${f#: }
        f="${f/: //} (only ${from^^})" ;;
      Files*) f=${line#"Files $run/old/"}; f=${f%% and *} ;;
      *) f=$line ;;
    esac
    if [ "$newonly" = 1 ]; then
      case $f in report.txt* | @console* | @stderr* | @status*) ;; *) continue ;; esac
    fi
    case $f in
      @status) f="status $(cat "$run/old/@status")->$(cat "$run/new/@status")" ;;
      @console) f=console ;;
      @stderr) f=stderr ;;
    esac
    diffs+=" $f"
  done < <(diff -rq "$run/old" "$run/new" 2>&1)
  if [ -n "$diffs" ]; then
    echo "DIFF $label ($way CTY; $(cat "$tmp/sets/$set.label")):$diffs" \
      >>"$tmp/results/diffs.$BASHPID"
    printf '%s\t%s\t%s\n' "$id" "$way" "$set" >>"$tmp/results/differing.$BASHPID"
    local k=0
    # The first differing runs of different logs are kept for their diffs.
    mkdir "$tmp/kept/log-$id" 2>/dev/null && for ((k = 1; k <= showdiffs; k++)); do
      if mkdir "$tmp/kept/$k" 2>/dev/null; then
        mv "$run" "$tmp/kept/$k/run"
        echo "$label ($way CTY; $(cat "$tmp/sets/$set.label")):$diffs" >"$tmp/kept/$k/what"
        break
      fi
    done
  fi
  if [ -d "$run" ]; then
    awk -v patterns="$tmp/patterns" -v id="$id" -f "$tmp/cover.awk" \
      "$run/new/report.txt" "$run/new/@console" 2>/dev/null >>"$tmp/results/cover.$BASHPID"
    rm -rf "$run"
  else
    awk -v patterns="$tmp/patterns" -v id="$id" -f "$tmp/cover.awk" \
      "$tmp/kept/$k/run/new/report.txt" "$tmp/kept/$k/run/new/@console" 2>/dev/null \
      >>"$tmp/results/cover.$BASHPID"
  fi
}
export -f one
export tmp old new limit newonly showdiffs
echo "$runs runs: ${#logs[@]} logs; ways ${ways[*]} (and own, for a golden case with a CTY.DAT);" \
  "$nsets option set(s); $jobs at once"
# shellcheck disable=SC2016  # the inner bash expands $@
setsid xargs -P "$jobs" -d '\n' -n 40 bash -c 'for e in "$@"; do one "$e"; done' _ <"$list" &
workers=$!
wait "$workers"
workers=""

# ---- a run that wrote into its log or its country file would have changed these copies
cat "$tmp"/results/diffs.* 2>/dev/null >"$tmp/diffs"
i=0
for entry in "${logs[@]}"; do
  i=$((i + 1))
  path=${entry#*$'\t'}
  printf '%s\0%s\0%s\0' "${entry%%$'\t'*}" "$path" "$tmp/in/$i/${path##*/}"
done >"$tmp/copies"
# shellcheck disable=SC2016  # the inner sh expands them
xargs -0 -n 3 -P "$jobs" sh -c 'cmp -s "$2" "$3" || echo "DIFF $1: a run changed the log"' _ \
  <"$tmp/copies" >>"$tmp/diffs"
for f in "$tmp"/cty/*.orig; do
  w=${f##*/}
  w=${w%.orig}
  cmp -s "$f" "$tmp/cty/$w/CTY.DAT" || echo "DIFF a run changed the $w country file"
done >>"$tmp/diffs"

# ---- the tags of the logs, for QVN_EXPECT_DIFF
if [ -n "$expect" ]; then
  : >"$tmp/tags"
  if [ -n "$manifest" ]; then
    awk -F '\t' 'NR > 1 { print "corpus/" $1 "\t" $5 }' "$manifest" >>"$tmp/tags"
  fi
  i=0
  for entry in "${logs[@]}"; do
    i=$((i + 1))
    label=${entry%%$'\t'*}
    [[ -n $manifest && $label == corpus/* ]] && continue
    printf '%s\t%s\n' "$label" "${entry#*$'\t'}"
  done >"$tmp/toclassify"
  cut -f 2 "$tmp/toclassify" | tr '\n' '\0' |
    xargs -0 -r "$python" "$root/tools/make-compare-corpus.py" --classify |
    paste "$tmp/toclassify" - | awk -F '\t' '{ print $1 "\t" $4 }' >>"$tmp/tags"
fi

# ---- the report
sort "$tmp/diffs" -o "$tmp/diffs"
# tagged TAG: the labels of the logs that carry the tag TAG, one a line.
tagged() {
  awk -F '\t' -v tag="$1" '
    { n = split($2, t, ","); for (k = 1; k <= n; k++) if (t[k] == tag) print $1 }' "$tmp/tags"
}
if [ -n "$expect" ]; then
  tagged "$expect" >"$tmp/expected-logs"
  awk 'FILENAME == ARGV[1] { ok[$0] = 1; next }
    { label = $0; sub(/^DIFF /, "", label); sub(/ \(.*$/, "", label)
      print ((label in ok) ? "DIFF (expected)" substr($0, 5) : $0) }' \
    "$tmp/expected-logs" "$tmp/diffs" >"$tmp/diffs.shown"
else
  cp "$tmp/diffs" "$tmp/diffs.shown"
fi
cat "$tmp/diffs.shown"
for ((k = 1; k <= showdiffs; k++)); do
  [ -d "$tmp/kept/$k" ] || break
  echo
  echo "== $(cat "$tmp/kept/$k/what")"
  r=$tmp/kept/$k/run
  { ls -A "$r/old"; ls -A "$r/new"; } | sort -u | while IFS= read -r f; do
    [ -f "$r/old/$f" ] && [ -f "$r/new/$f" ] && cmp -s "$r/old/$f" "$r/new/$f" && continue
    echo "-- $f"
    diff -u --label "OLD/$f" --label "NEW/$f" "$r/old/$f" "$r/new/$f" 2>&1 |
      head -n "${QVN_DIFF_LINES:-20}" | cut -c 1-200
  done
done

# The coverage table: for each pattern, the runs and the logs whose NEW side shows it.
echo
echo "Coverage (NEW's report and console): runs that show it, and of how many logs"
cat "$tmp"/results/cover.* 2>/dev/null | awk -v patterns="$tmp/patterns" '
  BEGIN {
    FS = "\t"
    while ((getline line < patterns) > 0) {
      split(line, f, "\t")
      n++; where[n] = f[1]; text[n] = f[4] != "" ? f[4] : f[3]; note[n] = f[5]
    }
    FS = " "
  }
  {
    for (k = 2; k <= NF; k++) {
      runs[$k]++
      if (!(($k, $1) in seen)) { seen[$k, $1] = 1; logs[$k]++ }
    }
  }
  END {
    for (k = 1; k <= n; k++) {
      printf "  %7d %6d  %-7s %s%s\n", runs[k], logs[k], where[k], text[k],
        runs[k] ? "" : note[k] != "" ? "   " note[k] : "   <-- NOT SEEN"
      if (!runs[k] && note[k] == "") missing++
      if (note[k] != "") noted++
    }
    printf "  %d of %d sections and messages seen (%d left out as noted)\n",
      n - noted - missing, n - noted, noted
  }'

differ=$(grep -c '^DIFF' "$tmp/diffs")
status=0
if [ -n "$expect" ]; then
  expected=$(grep -c '^DIFF (expected)' "$tmp/diffs.shown")
  unexpected=$((differ - expected))
  difflogs=$(grep '^DIFF (expected)' "$tmp/diffs.shown" | sed 's/^DIFF (expected) //; s/ (.*$//' |
    sort -u | wc -l)
  echo
  echo "QVN_EXPECT_DIFF=$expect: $expected differing runs on $difflogs of the" \
    "$(wc -l <"$tmp/expected-logs") logs tagged $expect; $unexpected differing runs on other logs"
  # Every run of a log tagged TAG-sure must differ: its runs in the list, against those that did.
  tagged "$expect-sure" >"$tmp/sure-logs"
  cat "$tmp"/results/differing.* 2>/dev/null | sort -u >"$tmp/differing"
  awk -F '\t' -v tag="$expect-sure" '
    FILENAME == ARGV[1] { id[$2] = $1; next }
    FILENAME == ARGV[2] { if ($1 in id) sure[id[$1]] = $1; next }
    FILENAME == ARGV[3] { d[$1, $2, $3] = 1; next }
    $1 in sure { total[$1]++; if (($1, $3, $4) in d) hit[$1]++ }
    END {
      for (s in sure) {
        logs++
        if (hit[s] == total[s]) { all++; continue }
        bad++
        print "  NOT EVERY RUN DIFFERS: " sure[s] " (" hit[s] + 0 " of " total[s] ")"
      }
      printf "logs tagged %s: %d, every run differing: %d\n", tag, logs, all
      exit (bad > 0)
    }' "$tmp/labels" "$tmp/sure-logs" "$tmp/differing" "$list" || status=1
  [ "$unexpected" = 0 ] || status=1
else
  [ "$differ" = 0 ] || status=1
fi
echo "$runs runs, $differ differ ($((SECONDS - started)) s)"
exit "$status"
