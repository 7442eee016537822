#!/usr/bin/env python3
# Writes CTY.DAT: eleven countries with their plain prefixes and, as today's published files
# do, thousands of whole calls ("=") that the prefixes already place in the same country.
# More than 5,500 aliases in all, so the analyzer's table loses the later countries.
import random

random.seed(11)
countries = [  # name, cq, itu, continent, lat, lon, utc, prefix, plain prefixes, whole calls
    ("Taiwan", 24, 44, "AS", 23.72, -120.88, -8.0, "BV", "BM,BN,BO,BP,BQ,BU,BV,BW,BX", 40),
    ("China", 24, 44, "AS", 36.00, -102.00, -8.0, "BY", "3H,3H0,3S,B,BA,BD,BG,BH,BI,BJ,BL,BT,BY,BZ", 2600),
    ("Uruguay", 13, 14, "SA", -33.00, 56.00, 3.0, "CX", "CV,CW,CX", 30),
    ("Japan", 25, 45, "AS", 36.40, -138.38, -9.0, "JA", "7J,7K,7L,7M,7N,8J,8K,8L,8M,8N,JA,JE,JF,JG,JH,JI,JJ,JK,JL,JM,JN,JO,JP,JQ,JR,JS", 120),
    ("United States", 5, 8, "NA", 37.53, 91.67, 5.0, "K", "AA,AB,AC,AD,AE,AF,AG,AI,AJ,AK,K,N,W", 2700),
    ("Guam", 27, 64, "OC", 13.37, -144.70, -10.0, "KH2", "AH2,KH2,NH2,WH2", 10),
    ("Argentina", 13, 14, "SA", -34.80, 65.92, 3.0, "LU", "AY,AZ,L2,L3,L4,L5,L6,L7,L8,L9,LO,LP,LQ,LR,LS,LT,LU,LV,LW", 200),
    ("Brazil", 11, 15, "SA", -10.00, 53.00, 3.0, "PY", "PP,PQ,PR,PS,PT,PU,PV,PW,PX,PY,ZV,ZW,ZX,ZY,ZZ", 60),
    ("Asiatic Russia", 17, 30, "AS", 55.88, -84.08, -7.0, "UA9", "R0,R8,R9,RA0,RA8,RA9,RU0,RU8,RU9,UA0,UA8,UA9", 150),
    ("Hong Kong", 24, 44, "AS", 22.28, -114.18, -8.0, "VR", "VR", 5),
    ("Paraguay", 11, 14, "SA", -25.27, 57.67, 4.0, "ZP", "ZP", 5),
]
letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
out = []
for name, cq, itu, cont, lat, lon, utc, pfx, plain, whole in countries:
    first = plain.split(",")
    aliases = list(first)
    calls = set()
    while len(calls) < whole:
        p = random.choice(first)
        suffix = "".join(random.choice(letters) for _ in range(random.randint(2, 3)))
        calls.add("=%s%d%s" % (p if p[-1].isalpha() else p + "A", random.randint(0, 9), suffix))
    aliases += sorted(calls)
    out.append("%-26s%2d:  %2d:  %s:  %6.2f:  %7.2f:  %5.1f:  %s:\n" % (name + ":", cq, itu, cont, lat, lon, utc, pfx))
    lines = [",".join(aliases[i:i + 10]) for i in range(0, len(aliases), 10)]
    out.append("    " + ",\n    ".join(lines) + ";\n")
open("CTY.DAT", "w").write("".join(out))
