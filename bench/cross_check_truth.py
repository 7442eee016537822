#!/usr/bin/env python3
"""Scores the reports of `qvn-compare --cross-check --out OUT` on a contest of gencontest.py
against its truth file: every finding of every log's report (OUT/*.json) held against the
faults planted.

    cross_check_truth.py OUT TRUTH

A line the truth file lists must get its kind (busted-call, nil, busted-exchange, unique,
unchecked, dupe), and for a busted call or a busted exchange the other log's line it names; a
line it leaves out must be confirmed (listed in no finding, or as "confirmed-miscopied": a
confirmed QSO whose other station busted this log's call). A planted clock must be found to a
minute, and a log without one must keep its clock to a minute.

Prints the precision (of the lines the reports do not call confirmed, the share whose kind the
truth gives) and the recall (of the truth's lines, the share the reports gave their kind), per
kind too, the other lines and the clocks, and the first disagreements. Exits 0 when all are 1,
2 when not, 1 when the files cannot be read.
"""

import json
import os
import sys

KINDS = ("busted-call", "nil", "busted-exchange", "unique", "unchecked", "dupe")


def read_truth(path):
    rows, clocks = {}, {}
    with open(path, encoding="ascii") as f:
        for line in f:
            if not line.strip() or line.startswith("#"):
                continue
            fields = line.rstrip("\n").split("\t")
            if fields[0] == "clock":
                clocks[fields[1]] = int(fields[2])
                continue
            file, number, kind, other_file, other_line = fields
            other = None if other_file == "-" else (other_file, int(other_line))
            rows[(file, int(number))] = (kind, other)
    return rows, clocks


def read_reports(folder):
    """(file, line) -> (kind, other) for every line a report lists; file -> clock offset;
    file -> the QSOs the report judged."""
    found, clocks, judged = {}, {}, {}
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".json"):
            continue
        with open(os.path.join(folder, name), encoding="utf-8") as f:
            doc = json.load(f)
        if "findings" not in doc:
            continue
        file = os.path.basename(doc["log"]["file"])
        clocks[file] = doc["log"]["clock"]["offset"]
        judged[file] = doc["log"]["qsos"]
        for x in doc["findings"]:
            if x["kind"] == "confirmed-miscopied":
                continue
            other = None
            if x["other"] is not None:
                other = (os.path.basename(x["other"]["file"]), x["other"]["line"])
            found[(file, x["line"])] = (x["kind"], other)
        for station in doc["unchecked"]:
            for line in station["lines"]:
                found[(file, line)] = ("unchecked", None)
    return found, clocks, judged


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.split("\n\n")[1])
    try:
        truth, planted = read_truth(sys.argv[2])
        found, clocks, judged = read_reports(sys.argv[1])
    except (OSError, ValueError, KeyError) as e:
        print("cross_check_truth.py: %s" % e, file=sys.stderr)
        return 1
    tally = {k: [0, 0, 0] for k in KINDS}  # expected, found, right
    others = [0, 0]  # lines naming another log's line, and right
    misses = []
    for key in sorted(set(truth) | set(found)):
        want = truth.get(key, ("confirmed", None))
        got = found.get(key, ("confirmed", None))
        if want[0] != "confirmed":
            tally[want[0]][0] += 1
        if got[0] != "confirmed":
            tally.setdefault(got[0], [0, 0, 0])[1] += 1
        if want[0] == got[0] and want[0] != "confirmed":
            tally[want[0]][2] += 1
        other_right = True
        if want[1] is not None:
            others[0] += 1
            other_right = want[1] == got[1]
            others[1] += other_right
        if (want[0] != got[0] or not other_right) and len(misses) < 20:
            misses.append("%s:%d want %s got %s%s" % (key[0], key[1], want[0], got[0],
                                                      "" if other_right else " (another line)"))
    expected = sum(t[0] for t in tally.values())
    got = sum(t[1] for t in tally.values())
    right = sum(t[2] for t in tally.values())
    precision = right / got if got else 1.0
    recall = right / expected if expected else 1.0
    clock_right = sum(1 for f, m in planted.items() if abs(clocks.get(f, 0) - m) <= 1)
    steady = [f for f in clocks if f not in planted]
    steady_right = sum(1 for f in steady if abs(clocks[f]) <= 1)
    print("%d reports, %d QSOs; precision %.6f, recall %.6f over %d lines not confirmed; %s "
          "(right/expected/found); other lines %d/%d; clocks off found %d/%d, steady %d/%d"
          % (len(clocks), sum(judged.values()), precision, recall, expected,
             " ".join("%s %d/%d/%d" % (k, t[2], t[0], t[1]) for k, t in tally.items()),
             others[1], others[0], clock_right, len(planted), steady_right, len(steady)))
    for m in misses:
        print("  " + m)
    perfect = (right == expected == got and others[1] == others[0] and
               clock_right == len(planted) and steady_right == len(steady))
    return 0 if perfect else 2


if __name__ == "__main__":
    sys.exit(main())
