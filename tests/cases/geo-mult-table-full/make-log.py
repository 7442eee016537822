#!/usr/bin/env python3
"""Writes log.cbr beside this script: a CQ-WW-CW log of 401 QSOs on 20 m, one a minute from 0000,
each with its own call and its own received zone text 001 to 401 (401 multiplier keys)."""
import os

def call(i):
    n = i // 10
    return "K%d%s" % (i % 10, "".join(chr(65 + (n // 26 ** k) % 26) for k in (2, 1, 0)))

lines = ["START-OF-LOG: 3.0", "CONTEST: CQ-WW-CW", "CALLSIGN: W1XX", "CATEGORY-OPERATOR: MULTI-OP"]
for i in range(401):
    lines.append("QSO: 14025 CW 2024-11-23 %02d%02d W1XX 599 05 %s 599 %03d" % (i // 60, i % 60, call(i), i + 1))
lines.append("END-OF-LOG:")
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "log.cbr"), "w") as f:
    f.write("\n".join(lines) + "\n")
