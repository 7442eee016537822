#!/usr/bin/env python3
"""Writes CTY.DAT beside this script: a country file of exactly 5500 aliases.

Record 1 (Filler, AF, ZD9): 5497 whole-call aliases =ZD9AAA, =ZD9AAB, ... ten to a line.
Record 2 (United States, NA, K): K, N, W -> aliases 5498 to 5500.
"""
import os

calls = []
for i in range(5497):
    calls.append("=ZD9" + "".join(chr(65 + (i // 26 ** k) % 26) for k in (2, 1, 0)))
lines = ["Filler:                   38:  53:  AF:   -7.93:    14.37:     0.0:  ZD9:"]
for k in range(0, len(calls), 10):
    chunk = ",".join(calls[k:k + 10])
    lines.append("    " + chunk + ("," if k + 10 < len(calls) else ";"))
lines.append("United States:            05:  08:  NA:   37.53:    91.67:     5.0:  K:")
lines.append("    K,N,W;")
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "CTY.DAT"), "w") as f:
    f.write("\n".join(lines) + "\n")
