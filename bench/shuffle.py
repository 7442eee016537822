#!/usr/bin/env python3
# Writes a log with its QSO: lines shuffled for the qvn benchmark: the header lines and the
# END-OF-LOG: line stay where they are, the QSO: lines trade places among themselves.
"""
    shuffle.py INFILE OUTFILE [--seed S]

The records of the shuffled log are out of time order from the start, so that --modern reads
the log again, sorted by date and time, as it does for a logger that writes its records in
the order they were entered. Prints one line: the file name, QSO lines, bytes.
"""

import argparse
import random


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("infile")
    ap.add_argument("outfile")
    ap.add_argument("--seed", type=int, default=1)
    a = ap.parse_args()
    with open(a.infile, encoding="ascii", newline="") as f:
        lines = f.readlines()
    places = [i for i, line in enumerate(lines) if line.startswith("QSO:")]
    qsos = [lines[i] for i in places]
    random.Random(a.seed).shuffle(qsos)
    for i, line in zip(places, qsos):
        lines[i] = line
    with open(a.outfile, "w", encoding="ascii", newline="") as f:
        f.write("".join(lines))
        size = f.tell()
    print("%s qsos=%d bytes=%d" % (a.outfile, len(places), size))


if __name__ == "__main__":
    main()
