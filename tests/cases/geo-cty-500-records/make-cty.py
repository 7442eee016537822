#!/usr/bin/env python3
"""Writes CTY.DAT beside this script: 500 country records, record n being "Land n" in Europe with the
primary prefix Qnnn and the one alias Qnnn (Q001 to Q500)."""
import os

lines = []
for n in range(1, 501):
    lines.append("Land %03d:                 14:  28:  EU:   50.00:   -10.00:    -1.0:  Q%03d:" % (n, n))
    lines.append("    Q%03d;" % n)
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "CTY.DAT"), "w") as f:
    f.write("\n".join(lines) + "\n")
