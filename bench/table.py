#!/usr/bin/env python3
"""Prints the benchmark table and the targets from bench/run.sh's results.tsv.

Per QSO: "gross" is the whole run divided by the QSOs; "net" leaves out the fixed cost of a
run (start-up, the country file, the report's fixed part), measured on the 1-QSO log of the
same series: (run(N) - run(1)) / (N - 1). Net is the cost that must stay flat as a log grows.
"""

import csv
import sys

MIB = 1024.0


def num(v):
    return None if v in ("", "-", None) else float(v)


def ratio(a, b):
    return None if a is None or b is None or b == 0 else a / b


def fmt(v, form):
    return "-" if v is None else format(v, form)


def main(path):
    rows = list(csv.DictReader(open(path), delimiter="\t"))
    for r in rows:
        for k in ("qsos", "calls", "bytes", "qvn_us", "floor_us", "qvn_kib", "floor_kib",
                  "qvn_ir", "floor_ir"):
            r[k] = num(r[k])
    by = {r["name"]: r for r in rows}
    base_of = {"CQ-WW": "cqww-1", "fitted": "fitted-1", "ARRL-SS": "ss-1", "NAQP": "naqp-1",
               "sheet": "sheet-1", "capacity": "sheet-1", "large": "cqww-1"}

    def per_qso(r, key, net):
        if r[key] is None or not r["qsos"] or r["qsos"] <= 1:
            return None
        if not net:
            return r[key] / r["qsos"]
        base = by.get(base_of[r["series"]])
        if base is None or base[key] is None or r["qsos"] <= 1:
            return None
        return (r[key] - base[key]) / (r["qsos"] - 1)

    head = ("%-12s %10s %6s %7s | %9s %9s %7s | %9s %7s %7s %7s | %6s %6s %s"
            % ("log", "QSOs", "calls", "MB", "instr/QSO", "net", "x floor",
               "wall ms", "us/QSO", "net", "x floor", "MiB", "floor", "status"))
    print()
    print(head)
    print("-" * len(head))
    series = None
    for r in rows:
        if series is not None and r["series"] != series:
            print()
        series = r["series"]
        print("%-12s %10d %6d %7.1f | %9s %9s %7s | %9s %7s %7s %7s | %6s %6s %s" % (
            r["name"], r["qsos"], r["calls"], r["bytes"] / 1e6,
            fmt(per_qso(r, "qvn_ir", False), ".0f"), fmt(per_qso(r, "qvn_ir", True), ".0f"),
            fmt(ratio(r["qvn_ir"], r["floor_ir"]), ".1f"),
            fmt(r["qvn_us"] / 1000, ".1f"), fmt(per_qso(r, "qvn_us", False), ".3f"),
            fmt(per_qso(r, "qvn_us", True), ".3f"), fmt(ratio(r["qvn_us"], r["floor_us"]), ".1f"),
            fmt(r["qvn_kib"] / MIB, ".1f"), fmt(r["floor_kib"] / MIB, ".1f"), r["status"]))

    print()
    print("Targets")
    verdict = lambda ok: "met" if ok else "MISSED"

    def flat(label, small, large):
        a, b = by.get(small), by.get(large)
        if a is None or b is None:
            return
        parts = []
        for key, unit in (("qvn_ir", "instructions"), ("qvn_us", "wall time")):
            g = ratio(per_qso(b, key, False), per_qso(a, key, False))
            n = ratio(per_qso(b, key, True), per_qso(a, key, True))
            parts.append("%s net %s (gross %s) %s"
                         % (unit, fmt(n, ".2f"), fmt(g, ".2f"),
                            "" if n is None else verdict(n <= 1.3)))
        print("  %-34s %s" % (label, "; ".join(parts)))

    print(" per-QSO cost, large / small log (at most 1.3):")
    flat("CQ-WW 40,000 / 1,000 QSOs", "cqww-1000", "cqww-40000")
    flat("ARRL-SS 40,000 / 1,000 QSOs", "ss-1000", "ss-40000")
    flat("NAQP 40,000 / 1,000 QSOs", "naqp-1000", "naqp-40000")
    flat("dupe sheet 27,000 / 1,000 calls", "sheet-1000", "sheet-27000")

    r = by.get("cqww-40000")
    if r:
        w, i = ratio(r["qvn_us"], r["floor_us"]), ratio(r["qvn_ir"], r["floor_ir"])
        # The run is what the user waits for: the target is its wall time, process start to
        # exit. The instruction ratio is shown beside it, as the machine-independent view.
        print(" whole run on cqww-40000 against the floor (at most 5, in wall time):")
        print("  wall time %s x floor %s; instructions %s x floor (shown, no target)"
              % (fmt(w, ".1f"), "" if w is None else verdict(w <= 5), fmt(i, ".1f")))

    r = by.get("fitted-40000")
    if r:
        w, i = ratio(r["qvn_us"], r["floor_us"]), ratio(r["qvn_ir"], r["floor_ir"])
        print(" the same log with the country file fitted by qvn-cty (for comparison):")
        print("  wall time %s x floor; instructions %s x floor" % (fmt(w, ".1f"), fmt(i, ".1f")))

    top = max(rows, key=lambda x: x["qvn_kib"] or 0)
    print(" peak memory under 16 MiB on every log: highest %.1f MiB (%s) %s"
          % (top["qvn_kib"] / MIB, top["name"], verdict(top["qvn_kib"] < 16 * MIB)))

    wrong = [r["name"] for r in rows if r["series"] != "capacity" and r["status"] != "0"]
    print(" every log but the capacity one runs to the end (status 0): %s"
          % ("met" if not wrong else "MISSED: " + ", ".join(wrong)))

    cap = by.get("sheet-27577")
    if cap:
        print(" one call past the dupe sheet's 27,576: status %s (2 expected) %s"
              % (cap["status"], verdict(cap["status"] == "2")))

    half, whole = by.get("cqww-half"), by.get("cqww-big")
    if half and whole:
        t = ratio(whole["qvn_us"], half["qvn_us"])
        q = ratio(whole["qsos"], half["qsos"])
        per = t / q  # time per QSO of the whole log against the half
        bounded = whole["qvn_kib"] < 16 * MIB and whole["qvn_kib"] <= half["qvn_kib"] + 1024
        print(" large log: %.2f GB, %d QSOs, %d distinct calls, status %s"
              % (whole["bytes"] / 1e9, whole["qsos"], whole["calls"], whole["status"]))
        print("  peak memory %.1f MiB (%.1f MiB on the half-size log, %.1f MiB on cqww-40000) %s"
              % (whole["qvn_kib"] / MIB, half["qvn_kib"] / MIB,
                 by["cqww-40000"]["qvn_kib"] / MIB if "cqww-40000" in by else 0,
                 verdict(bounded)))
        print("  time %.1f s, %.2fx the half-size log's for %.2fx its QSOs (time per QSO %.2fx) %s"
              % (whole["qvn_us"] / 1e6, t, q, per,
                 verdict(whole["status"] == "0" and 0.85 <= per <= 1.15)))

if __name__ == "__main__":
    main(sys.argv[1])
