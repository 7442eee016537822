#!/usr/bin/env bash
# Writes stops.cbr: an NAQP log of 27,577 distinct calls, one more than the dupe sheet holds, so
# that its reading stops at its last QSO: line (line 27,580). Run in the case's work folder.
{
  printf 'START-OF-LOG: 3.0\nCONTEST: NAQP-CW\nCALLSIGN: K9ZZZ\n'
  for ((i = 0; i < 27577; i++)); do
    printf 'QSO: 14025 CW 2024-01-20 %02d%02d K9ZZZ BOB IL W%dX%d JOE MA\n' $((18 + i / 18000)) $((i / 300 % 60)) $((i % 10)) "$i"
  done
  printf 'END-OF-LOG:\n'
} >stops.cbr
