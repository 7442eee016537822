#!/bin/sh
# Writes log.cbr: six calls each worked once on 160, 80, 40, 20, 15 and 10 m (one QSO a minute
# from 00:00), then EA5XX on 20 m in CW and in phone, and once more in CW (a dupe).
{
printf 'START-OF-LOG: 3.0\nCONTEST: CQ-WPX-CW\nCALLSIGN: K1ABC\nCATEGORY-OPERATOR: SINGLE-OP\n'
m=0
for base in 1820 3520 7020 14020 21020 28020; do
  i=0
  for call in K1AA DL1ABC JA1XYZ VE3ABC G4AAA OH2BH; do
    printf 'QSO: %5d CW 2024-05-25 %02d%02d K1ABC 599 1 %-6s 599 %d\n' $((base + i)) $((m / 60)) $((m % 60)) $call $((m + 1))
    i=$((i + 1)); m=$((m + 1))
  done
done
printf 'QSO: 14030 CW 2024-05-25 0100 K1ABC 599 37 EA5XX  599 40\n'
printf 'QSO: 14230 PH 2024-05-25 0101 K1ABC 59  38 EA5XX  59  41\n'
printf 'QSO: 14031 CW 2024-05-25 0102 K1ABC 599 39 EA5XX  599 42\n'
printf 'END-OF-LOG:\n'
} > log.cbr
