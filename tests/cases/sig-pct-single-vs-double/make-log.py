#!/usr/bin/env python3
"""Writes log.cbr beside this script: a CQ-WPX-SSB log of 2000 phone QSOs on 20 m, all distinct calls.

0000 to 0002: one QSO a minute (3 QSOs in the first hour, 0.15 % of the log).
0100 to 1900: two QSOs in each of the minutes 00 to 49 of every hour (100 an hour).
2000: two QSOs in each of the minutes 00 to 47 and one at 2048 (97).
"""
import os

def call(i):
    n = i // 10
    letters = "".join(chr(65 + (n // 26 ** k) % 26) for k in (2, 1, 0))
    return "K%d%s" % (i % 10, letters)

times = ["%02d%02d" % (0, m) for m in range(3)]
for h in range(1, 20):
    for m in range(50):
        times += ["%02d%02d" % (h, m)] * 2
for m in range(48):
    times += ["20%02d" % m] * 2
times.append("2048")
assert len(times) == 2000

lines = ["START-OF-LOG: 3.0", "CONTEST: CQ-WPX-SSB", "CALLSIGN: K1ZZ", "CATEGORY: MULTI-ONE MIXED"]
for i, t in enumerate(times):
    lines.append("QSO: 14250 PH 2024-03-30 %s K1ZZ 59 %d %s 59 %d" % (t, i + 1, call(i), 1000 + i))
lines.append("END-OF-LOG:")
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "log.cbr"), "w") as f:
    f.write("\n".join(lines) + "\n")
