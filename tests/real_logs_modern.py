#!/usr/bin/env python3
# Every real log read with --modern --keep-going: a complete report and status 0 or 3 for each, no
# received call that is a number, a signal report or empty, and net QSOs, dupes and best 60-minute
# rate of one log per contest family (and the QSOs per band of three general-layout logs), counted
# by hand.
"""Usage: real_logs_modern.py QVN [--cty FILE] DIR...

Each *.log of each DIR is run as `qvn --modern --keep-going --json doc.json --html page.html LOG
report.txt` in a fresh folder, without a country file, with a country file that knows no call
(so that the report notes the received call of every counted QSO of a contest that looks calls
up) and, when FILE exists, again with FILE as CTY.DAT in the folder. Every run must end with
status 0 or 3 (3 exactly when lines were left out), its document must say the run is complete,
and the report must end with the whole of its last section; no received call noted may be
empty, a number (no letter in it) or a signal report. The logs of HAND_COUNTED must also show
the figures counted by hand from the log, and those of BANDS_COUNTED the QSOs per band.

Exits 77 (skipped) when no DIR exists; a counted log missing from a checkout is skipped alone.
"""

import concurrent.futures
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

# Net QSOs, dupes and the best 60-minute rate, counted from the log itself, never from a run:
# the QSO: lines before END-OF-LOG:, the received call cut to 12 characters, the contest's
# repeat rule (once per contest, or once per band and mode: the bands by frequency, a frequency
# outside them on the band before, DG as RY), and the best 60 minutes of the counted QSOs on the
# minute line (a new day when the time of day goes back; up to two minutes back is the minute
# before). Each was counted twice, by a short script and again by awk with a sliding window
# (CQ-WPX-CW-1, read sorted, by reading its 20 lines), and each left-out line was read.
# Fields are counted after "QSO:". Key: folder/file -> (status, net, dupes, best 60).
HAND_COUNTED = {
    # 5005 QSO: lines, all CW; received call field 8; 56 repeats on a band; 281 from 1149 to 1248.
    "present-day/ARRL-DX-CW-3.log": (0, 4949, 56, 281),
    # 1010 lines; received call field 10 (after serial, precedent, check, section); once per
    # contest: 13 calls logged again, one of them twice, 14 repeats.
    "present-day/ARRL-SS-CW-3.log": (0, 996, 14, 87),
    # 1801 lines on 10 m, CW and PH; once per mode: 38 repeats of a call in the same mode.
    "present-day/ARRL-10-1.log": (0, 1763, 38, 131),
    # 253 lines, exchange "---" and a transmitter column; once per contest: 3 repeated calls.
    "reallogs/ARRL-160-1.log": (0, 250, 3, 45),
    # 111 lines all DG (read as RY); 16 calls again on the same band (W7CD, JM1NKT, YB8RW, ...).
    "reallogs/ARRL-RTTY-1.log": (0, 95, 16, 12),
    # 7225 RY lines with the extra field on each side: received call field 9; 98 band repeats.
    "present-day/CQ-WW-RTTY-1.log": (0, 7127, 98, 237),
    # 685 lines on 160 m; once per contest: 14 calls logged twice; 93 from 0148 to 0247.
    "present-day/CQ-160-CW-2.log": (0, 671, 14, 93),
    # 20 lines sorted by band, read sorted by time: the 5 QSOs from 0658 to 0729 of the second
    # day (4 in file order); HL2AEJ and ZM1A on two bands each, no repeat.
    "reallogs/CQ-WPX-CW-1.log": (0, 20, 0, 5),
    # 1322 lines; received call field 8 (after name and state); 13 repeats on a band.
    "present-day/NAQP-CW-1.log": (0, 1309, 13, 158),
    # 10 lines; received call field 9 (after serial, name, state); one repeat on a band.
    "reallogs/NA-SPRINT-1.log": (0, 9, 1, 9),
    # 4595 lines, CW and PH on each band; once per band and mode: 85 repeats.
    "present-day/IARU-HF-2.log": (0, 4510, 85, 297),
    # NCCC-CQP, 693 lines: 7 lack the received serial (lines 528 559 560 637 686 702 704) and are
    # left out; two lack only the county and count; 6 repeats per band and mode.
    "present-day/CA-QSO-PARTY-4.log": (3, 680, 6, 87),
    # ARRL-FD, 2002 lines (CW, PH, one 50 MHz line of mode DI), no call twice on one band and
    # mode; 188 from 2124 to 2223.
    "present-day/ARRL-FD-1.log": (0, 2002, 0, 188),
    # 4 lines in the grid layout; W1AW logged twice: one repeat, once per contest.
    "reallogs/STEW-PERRY-1.log": (0, 3, 1, 3),
    # WAE CW (general layout: call, RST and serial each side), 1708 lines, 1672 QTC: lines that
    # are no QSOs; 17 repeats per band and mode.
    "present-day/WAE-CW-2.log": (0, 1691, 17, 104),
    # The general layout's call found by what varies: NTC QSO Party, 38 lines sent as
    # "599 599VANNI164", received "599 NTC 154 2 POINTS" or "599 NM 1 POINT": the received call
    # is the field after 599VANNI164 (in halves it was 599: 3 net, 35 dupes); 32 stations, six of
    # them on two bands, none twice on one; all 38 within 1901 to 1959.
    "present-day/NTC-QSO-PARTY-36.log": (0, 38, 0, 38),
    # NY QSO Party, 61 lines "599 GA | call 599 county"; 42 stations, 19 of them on two or three
    # bands, none twice on one; 15 from 1750 to 1849 (1750 to 1839 on 15 m).
    "present-day/NY-QSO-PARTY-1.log": (0, 61, 0, 15),
    # WAE CW of II2Q, 1158 lines "599 serial | call 599 serial": 13 calls again on a band.
    "present-day/WAE-CW-4.log": (0, 1145, 13, 75),
}

# The counted QSOs per band of three general-layout logs of different contests, counted from the
# log as above (the bands by frequency; NTC-QSO-PARTY-36 by its three blocks of lines on 14057,
# 7015 and 3558 kHz).
BANDS_COUNTED = {
    "present-day/NTC-QSO-PARTY-36.log": {"160": 0, "80": 7, "40": 19, "20": 12, "15": 0, "10": 0},
    "present-day/NY-QSO-PARTY-1.log": {"160": 0, "80": 0, "40": 6, "20": 33, "15": 22, "10": 0},
    "present-day/WAE-CW-4.log": {"160": 0, "80": 70, "40": 260, "20": 415, "15": 309, "10": 91},
}

# A country file of one country, whose prefix no real call begins with: every call that a
# contest looks up is noted in the report as one of an unknown country.
KNOWS_NO_CALL = "Nowhere:  01:  01:  NA:  0.00:  0.00:  0.0:  QQ9:\n    QQ9;\n"

# A received call that is none: empty, a number (no letter in it: 76, 599-181) or a signal report.
NOT_A_CALL = re.compile(r"[^A-Za-z]*|[1-5][0-9Nn]{1,2}")
UNKNOWN_NOTE = re.compile(r"--> (.*) has an unknown country prefix\.")

# The report's last sections in the order they are written, each with the document member
# that is there exactly when the section is; the last one present closes the report.
SECTIONS = [
    ("callLengths", "Number of letters in callsigns"),
    ("countries", "------------------ C o u n t r y   S u m m a r y ------------------"),
    ("multipliers", "------------ M u l t i p l i e r   S u m m a r y ------------"),
    ("exchanges", "------------ E x c h a n g e       S u m m a r y ------------------"),
    ("sweepstakes", "Sweepstakes Checks"),
    ("callAreas", "U.S. Call Areas Worked"),
    ("sweepstakes", "Sweepstakes Precedents"),
    ("bandSummaries", "------- S i n g l e   B a n d   Q S O s ------"),
    ("leftOut", "------------------- L i n e s   L e f t   O u t -------------------"),
]
BANDS = ["160", "80", "40", "20", "15", "10"]


class Failure(Exception):
    pass


def expect(ok, what):
    if not ok:
        raise Failure(what)


def closing_line(doc, member):
    """The last line of the report when member's section is the last one written."""
    net = doc["totals"]["net"]
    if member == "leftOut":
        return f"{len(doc['run']['leftOut'])} lines left out"
    if member == "bandSummaries":
        single = doc["bandSummaries"]["singleBand"]
        return "QSOs" + "".join(f"{single[b]:7d}" for b in BANDS)
    if member == "sweepstakes":
        return re.compile(r" {4}S +\d+ +\d+\.\d")
    if member == "callAreas":
        return re.compile(rf"Total *{doc['callAreas']['total']['qsos']} +\d+\.\d")
    if member == "exchanges":
        return "-" * 67
    if member in ("multipliers", "countries"):
        return re.compile(rf"Total( +\d+){{6}} +{net}")
    rows = doc["callLengths"]
    return f"{rows[-1]['letters']:4d}   {rows[-1]['calls']:7d}" if rows else "-" * 17


def check_complete_report(doc, report):
    present = {m: doc["run"]["leftOut"] if m == "leftOut" else doc[m] for m, _ in SECTIONS}
    member, heading = [s for s in SECTIONS if present[s[0]]][-1]
    lines = report.split("\n")
    expect(lines[-1] == "", "the report does not end with a line end")
    at = {h: i for i, line in enumerate(lines) for _, h in SECTIONS if line == h}
    expect(heading in at, f"the last section ({heading.strip('- ')!r}) is not in the report")
    last = max(at, key=at.get)
    expect(last == heading, f"the report's last section is {last.strip('- ')!r}, "
                            f"not {heading.strip('- ')!r}")
    want, got = closing_line(doc, member), lines[-2]
    ok = got == want if isinstance(want, str) else want.fullmatch(got) is not None
    expect(ok, f"the report ends with {got!r}, not with the close of "
               f"{heading.strip('- ')!r} ({want if isinstance(want, str) else want.pattern!r})")


def run_log(qvn, log, cty, counted, bands):
    with tempfile.TemporaryDirectory(prefix="qvn-modern-") as folder:
        if cty == KNOWS_NO_CALL:
            with open(os.path.join(folder, "CTY.DAT"), "w") as f:
                f.write(cty)
        elif cty:
            shutil.copyfile(cty, os.path.join(folder, "CTY.DAT"))
        command = [qvn, "--modern", "--keep-going", "--json", "doc.json", "--html", "page.html",
                   log, "report.txt"]
        p = subprocess.run(command, cwd=folder, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                           stderr=subprocess.STDOUT, timeout=120)
        tail = [line for line in p.stdout.decode("latin-1").split("\n") if line.strip()][-3:]
        expect(p.returncode in (0, 3), f"status {p.returncode}; the console ends with {tail!r}")
        expect(os.path.exists(os.path.join(folder, "doc.json")), "no document was written")
        with open(os.path.join(folder, "doc.json"), encoding="utf-8") as f:
            doc = json.load(f)
        with open(os.path.join(folder, "report.txt"), "rb") as f:
            report = f.read().decode("latin-1")
    run = doc["run"]
    expect(run["complete"] is True, "the document says the run is not complete")
    expect(run["status"] == p.returncode, f"the document's status is {run['status']}")
    expect((p.returncode == 3) == bool(run["leftOut"]),
           f"status {p.returncode} with {len(run['leftOut'])} lines left out")
    check_complete_report(doc, report)
    for line in report.split("\n"):
        m = UNKNOWN_NOTE.fullmatch(line)
        expect(m is None or NOT_A_CALL.fullmatch(m.group(1)) is None,
               f"a received call that is no call: {line!r}")
    if bands:
        got = {b: doc["rates"]["totals"]["bands"][b] for b in BANDS}
        expect(got == bands, f"the QSOs per band are {got}, counted by hand {bands}")
    if counted:
        got = (p.returncode, doc["totals"]["net"], doc["totals"]["dupes"],
               doc["bestRates"]["60"]["rate"])
        expect(got == counted, "status, net, dupes, best 60 are {}, counted by hand {}".format(
            got, counted))


def main(argv):
    args = argv[1:]
    if not args or args[0].startswith("-"):
        print(__doc__)
        return 2
    qvn, args, cty = os.path.abspath(args[0]), args[1:], None
    if len(args) >= 2 and args[0] == "--cty":
        cty, args = args[1], args[2:]
    dirs = [os.path.abspath(d) for d in args if os.path.isdir(d)]
    for d in args:
        if not os.path.isdir(d):
            print(f"skip: {d} is not beside this checkout")
    if not dirs:
        print("SKIP: no folder of real logs was found")
        return 77
    ctys = [None, KNOWS_NO_CALL] + ([cty] if cty and os.path.exists(cty) else [])
    if cty and len(ctys) == 2:
        print(f"note: {cty} is not installed; the logs run without a country file only")

    jobs, found = [], set()
    for d in dirs:
        for name in sorted(os.listdir(d)):
            if not name.endswith(".log"):
                continue
            key = f"{os.path.basename(os.path.normpath(d))}/{name}"
            found.add(key)
            for c in ctys:
                label = key + (" knowing no call" if c == KNOWS_NO_CALL else
                               " with CTY.DAT" if c else "")
                jobs.append((label, (qvn, os.path.join(d, name), c, HAND_COUNTED.get(key),
                                     BANDS_COUNTED.get(key))))
    skipped = sorted(set(HAND_COUNTED) - found)
    for key in skipped:
        print(f"skip: {key}, counted by hand, is not in this checkout")
    if not jobs:
        print("SKIP: the folders hold no log")
        return 77

    passed = failed = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=min(8, os.cpu_count() or 1)) as pool:
        futures = [(label, pool.submit(run_log, *a)) for label, a in jobs]
        for label, fut in futures:
            try:
                fut.result()
                passed += 1
            except (Failure, subprocess.TimeoutExpired, OSError, ValueError, KeyError) as e:
                failed += 1
                print(f"FAIL {label}: {e}")
    counted = len(HAND_COUNTED) - len(skipped)
    print(f"real logs, --modern --keep-going ({counted} of them counted by hand):")
    print(f"{passed} passed, {failed} failed, {len(skipped)} skipped")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
