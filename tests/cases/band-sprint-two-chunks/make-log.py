#!/usr/bin/env python3
"""Writes log.cbr: an NA-SPRINT log of 3,460 distinct calls, so the dupe sheet runs into its
second chunk (3,447 calls a chunk). Calls in order of first QSO:
  1 K1TRI (80/40/20 m), 2 W1SIX (all six bands), 3..3446 single-QSO calls,
  3447 N7SIX (six bands, last call of chunk 1), 3448 W8TRI (80/40/20 m, first of chunk 2),
  3449 K9SIX (six bands), 3450 N0FOUR (160/80/40/20 m), 3451..3459 single-QSO calls,
  3460 VE3TRI (80/40/20 m).
First a pass with one QSO for every call, then the other bands of the multi-band calls.
Fifteen QSOs a minute from 00:00."""

BANDS = {1: 1820, 2: 3520, 3: 7020, 4: 14020, 5: 21020, 6: 28020}
NAMES = ["BOB", "JIM", "ANN", "SUE", "TOM", "AL"]
QTHS = ["MA", "NY", "OH", "TX", "CA"]
PFX = ["K", "W", "N", "VE"]


def filler(i):
    s = "".join(chr(65 + (i // 26 ** p) % 26) for p in (2, 1, 0))
    return PFX[i % 4] + str(i % 10) + s


special = {1: ("K1TRI", [2, 3, 4]), 2: ("W1SIX", [1, 2, 3, 4, 5, 6]),
           3447: ("N7SIX", [1, 2, 3, 4, 5, 6]), 3448: ("W8TRI", [2, 3, 4]),
           3449: ("K9SIX", [1, 2, 3, 4, 5, 6]), 3450: ("N0FOUR", [1, 2, 3, 4]),
           3460: ("VE3TRI", [2, 3, 4])}
first, later = [], []
f = 0
for entry in range(1, 3461):
    if entry in special:
        call, bands = special[entry]
        first.append((call, bands[0], "ZED", "CT"))
        later += [(call, b, "ZED", "CT") for b in bands[1:]]
    else:
        first.append((filler(f), f % 6 + 1, NAMES[f % 6], QTHS[f % 5]))
        f += 1
with open("log.cbr", "w", newline="\n") as out:
    out.write("START-OF-LOG: 3.0\nCONTEST: NA-SPRINT-CW\nCALLSIGN: K1ABC\n"
              "CATEGORY-OPERATOR: MULTI-OP\n")
    for k, (call, band, name, qth) in enumerate(first + later):
        m = k // 15
        out.write("QSO: %5d CW 2024-02-04 %02d%02d K1ABC %d JOE CT %s %d %s %s\n"
                  % (BANDS[band] + k % 20, m // 60, m % 60, k + 1, call, k + 1, name, qth))
    out.write("END-OF-LOG:\n")
