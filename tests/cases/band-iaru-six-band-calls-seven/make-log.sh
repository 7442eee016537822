#!/bin/sh
# Writes log.cbr: seven calls each worked once on 160, 80, 40, 20, 15 and 10 m, one QSO a
# minute from 12:00, each call sending its ITU zone (one-digit zones are read as 08 and 04).
{
printf 'START-OF-LOG: 3.0\nCONTEST: IARU-HF\nCALLSIGN: K1ABC\nCATEGORY-OPERATOR: MULTI-OP\nCATEGORY-TRANSMITTER: ONE\n'
m=720
for base in 1820 3520 7020 14020 21020 28020; do
  i=0
  for entry in K1AA:8 W2BB:8 VE3AAA:4 DL1AA:14 G3AA:27 JA1AA:45 PY1AA:15; do
    call=${entry%:*}; zone=${entry#*:}
    printf 'QSO: %5d CW 2024-07-13 %02d%02d K1ABC 599 08 %-6s 599 %s\n' $((base + i)) $((m / 60)) $((m % 60)) $call $zone
    i=$((i + 1)); m=$((m + 1))
  done
done
printf 'END-OF-LOG:\n'
} > log.cbr
