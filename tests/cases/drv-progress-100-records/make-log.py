#!/usr/bin/env python3
# Writes log.cbr of this case: a STEW-PERRY log of 100 QSOs, all on 1822 kHz CW at 15:07 of one
# date, each with a call of its own (W1AAA, W1AAB, ...). Run it in this folder.
N = 100
lines = ["START-OF-LOG: 3.0", "CONTEST: STEW-PERRY", "CALLSIGN: K1ABC", "CATEGORY-OPERATOR: SINGLE-OP"]
for i in range(N):
    call = "W1A" + chr(ord("A") + i // 26) + chr(ord("A") + i % 26)
    lines.append("QSO:  1822 CW 2023-12-16 1507 K1ABC         599 FN42   %-13s 599 FN31" % call)
lines.append("END-OF-LOG:")
with open("log.cbr", "w", newline="\n") as f:
    f.write("\n".join(lines) + "\n")
