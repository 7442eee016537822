#!/usr/bin/env python3
"""Writes a realistic Cabrillo log for the qvn benchmark.

    genlog.py CONTEST OUTFILE --qsos N [--calls D] [--dupes P] [--bytes B] [--seed S]

CONTEST is cqww (CQ-WW-CW), ss (ARRL-SS-CW), naqp (NAQP-CW) or wpx (CQ-WPX-CW).

The received calls are real ones from MASTER.SCP (Debian package hamradio-files) when it is
installed, synthetic ones otherwise; CQ-WW zones come from the country file when there is one.
A single operator moves from band to band in runs, works new calls, works known calls again on
new bands (where the contest's dupe rule allows it) and logs a few true dupes. Times ascend
within each date and the date changes at midnight.

--calls D  sets the number of distinct received calls (default: a share of N typical of the
           contest, at most 24,000, which keeps every log under the dupe sheet's 27,576 calls).
--bytes B  (cqww only) builds the large log: four different contest weekends, the same set of
           calls throughout, repeated weekend after weekend until the file holds B bytes. After
           the first weekends every band of every call has been worked, so nearly every later
           QSO is a dupe; the number of distinct calls never grows.

Prints one line: the file name, QSO lines, distinct calls, bytes.
"""

import argparse
import datetime
import os
import random
import re
import sys
import zlib

SCP = "/usr/share/hamradio-files/MASTER.SCP"
CTY = "/usr/share/hamradio-files/cty.dat"
MYCALL = "W1QVN"

# band index -> (CW segment low kHz, width kHz); bands 160, 80, 40, 20, 15, 10 m.
SEGMENTS = [(1800, 40), (3500, 60), (7000, 60), (14000, 70), (21000, 70), (28000, 70)]

CONTESTS = {
    # name, start, duration (minutes), band weights, default share of distinct calls
    "cqww": ("CQ-WW-CW", datetime.datetime(2022, 11, 26, 0, 0), 48 * 60,
             [4, 10, 25, 30, 20, 11], 0.50),
    "ss": ("ARRL-SS-CW", datetime.datetime(2022, 11, 5, 21, 0), 30 * 60,
           [2, 20, 35, 30, 10, 3], 0.98),
    "naqp": ("NAQP-CW", datetime.datetime(2023, 1, 14, 18, 0), 12 * 60,
             [10, 25, 30, 25, 7, 3], 0.60),
    "wpx": ("CQ-WPX-CW", datetime.datetime(2023, 5, 27, 0, 0), 48 * 60,
            [3, 10, 25, 32, 20, 10], 0.60),
}
MAX_DEFAULT_CALLS = 24000

NA_CALL = re.compile(r"^([KNW]|A[A-L]|V[AEOY])[0-9A-Z]*[0-9][A-Z]+$")
ANY_CALL = re.compile(r"^[A-Z0-9/]{3,12}$")

SS_SECTIONS = {
    "1": "CT EMA ME NH RI VT WMA", "2": "ENY NLI NNJ NNY SNJ WNY", "3": "DE EPA MDC WPA",
    "4": "AL GA KY NC NFL SC SFL WCF TN VA PR VI", "5": "AR LA MS NM NTX OK STX WTX",
    "6": "EB LAX ORG SB SCV SDG SF SJV SV PAC", "7": "AZ EWA ID MT NV OR UT WWA WY AK",
    "8": "MI OH WV", "9": "IL IN WI", "0": "CO IA KS MN MO NE ND SD",
}
VE_SECTIONS = {"1": "NS NB PE", "2": "QC", "3": "ONE ONN ONS GH", "4": "MB", "5": "SK",
               "6": "AB", "7": "BC", "8": "NT", "9": "NB", "0": "NL"}
STATES = {
    "1": "CT MA ME NH RI VT", "2": "NY NJ", "3": "PA DE MD DC", "4": "AL FL GA KY NC SC TN VA",
    "5": "AR LA MS NM OK TX", "6": "CA", "7": "AZ ID MT NV OR UT WA WY", "8": "MI OH WV",
    "9": "IL IN WI", "0": "CO IA KS MN MO ND NE SD",
}
PROVINCES = {"1": "NS", "2": "QC", "3": "ON", "4": "MB", "5": "SK", "6": "AB", "7": "BC",
             "8": "NT", "9": "NB", "0": "NL"}
NAMES = ("JOHN BOB BILL JIM MIKE DAVE TOM DON RON STEVE PAUL DAN GARY KEN JOE RICK JERRY LARRY "
         "FRANK CHUCK AL ED GEORGE ART ROGER DOUG MARK TED PETE HANK JACK FRED RAY RICH BRUCE "
         "CARL DICK ERIC GREG HAL JEFF KURT LOU MARTY NED PHIL RANDY SAM TIM WALT BARB SUE ANN "
         "MARY LINDA KAREN PAT JAN KATHY NANCY JOAN DEB LISA AMY BEN CHRIS DEAN GENE GLENN "
         "HOWIE IVAN JAY KEITH LEE MATT NICK OLLIE RUSS SCOTT TONY VIC WAYNE ZACK ANDY BART "
         "CLIFF DALE EARL FLOYD GUS HERB JOEL KIRK LEN MAX NORM OSCAR PHIL RALPH SKIP TERRY "
         "VERN WES").split()
SS_PRECEDENTS = "A A A A B B B B B B Q Q M M U U S"


def load_calls(rng, na_only):
    """Real calls from MASTER.SCP, shuffled; synthetic ones when it is not installed."""
    if os.path.exists(SCP):
        with open(SCP, encoding="ascii", errors="ignore") as f:
            calls = [line.strip().upper() for line in f if not line.startswith("#")]
        pattern = NA_CALL if na_only else ANY_CALL
        calls = sorted({c for c in calls if pattern.match(c) and any(ch.isdigit() for ch in c)})
        source = "MASTER.SCP"
    else:
        calls = synthetic_calls(rng, na_only)
        source = "synthetic"
    rng.shuffle(calls)
    return calls, source


def synthetic_calls(rng, na_only, count=60000):
    na = ["K", "W", "N", "AA", "AB", "AC", "AD", "AE", "AF", "AG", "AI", "AJ", "AK", "KA",
          "KB", "KC", "KD", "KE", "KF", "KG", "KI", "KJ", "KK", "KN", "KO", "KQ", "KW", "NA",
          "NQ", "WA", "WB", "WD", "WQ", "VE", "VA"]
    dx = ["DL", "DK", "DJ", "G", "M", "F", "I", "IK", "EA", "ON", "PA", "OH", "SM", "OK", "SP",
          "HA", "YU", "UA", "RA", "RU", "UR", "JA", "JH", "LU", "PY", "VK", "ZL", "ZS", "LZ",
          "YO", "9A", "S5", "OE", "HB9", "OZ", "LA", "ES", "YL", "LY", "EI", "CT", "SV", "4X"]
    prefixes = na if na_only else na + dx
    letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
    seen = set()
    while len(seen) < count:
        suffix = "".join(rng.choice(letters) for _ in range(rng.choice((1, 2, 2, 3, 3, 3))))
        seen.add(rng.choice(prefixes) + str(rng.randrange(10)) + suffix)
    return sorted(seen)


class Zones:
    """CQ zone of a call: whole-call entries first, then the longest listed prefix."""

    def __init__(self, path):
        self.exact, self.prefix, self.longest = {}, {}, 0
        if not os.path.exists(path):
            return
        with open(path, encoding="latin-1") as f:
            text = f.read()
        for record in text.split(";"):
            if ":" not in record:
                continue
            fields = record.split(":")
            if len(fields) < 9:
                continue
            zone = fields[1].strip()
            for alias in fields[8].replace("\n", "").split(","):
                alias = alias.strip()
                m = re.match(r"^(=?)([A-Z0-9/]+)(.*)$", alias)
                if not m:
                    continue
                z = re.search(r"\((\d+)\)", m.group(3))
                value = z.group(1) if z else zone
                if m.group(1):
                    self.exact.setdefault(m.group(2), value)
                else:
                    self.prefix.setdefault(m.group(2), value)
                    self.longest = max(self.longest, len(m.group(2)))

    def of(self, call):
        z = self.exact.get(call)
        for n in range(min(len(call), self.longest), 0, -1):
            if z is not None:
                break
            z = self.prefix.get(call[:n])
        if z is None or not z.isdigit():
            z = str(1 + zlib.crc32(call.encode()) % 40)
        return "%02d" % int(z)


def area_digit(call):
    m = re.search(r"[0-9]", call)
    return m.group(0) if m else "1"


def pick(call, words, salt):
    """A fixed choice for each call, so a station sends the same exchange every time."""
    items = words.split() if isinstance(words, str) else words
    return items[zlib.crc32((salt + call).encode()) % len(items)]


class Exchanges:
    def __init__(self, contest, zones):
        self.contest, self.zones, self.cache = contest, zones, {}

    def received(self, call):
        ex = self.cache.get(call)
        if ex is not None:
            return ex
        digit = area_digit(call)
        canadian = call[0] == "V"
        if self.contest == "cqww":
            ex = "599 %s" % self.zones.of(call)
        elif self.contest == "ss":
            section = pick(call, (VE_SECTIONS if canadian else SS_SECTIONS)[digit], "s")
            check = "%02d" % (zlib.crc32(("c" + call).encode()) % 100)
            ex = "%s %s %s" % (pick(call, SS_PRECEDENTS, "p"), check, section)
        elif self.contest == "naqp":
            qth = pick(call, (PROVINCES if canadian else STATES)[digit], "q")
            ex = "%-10s %s" % (pick(call, NAMES, "n"), qth)
        else:
            ex = "599"
        self.cache[call] = ex
        return ex


class Operator:
    """Chooses band, frequency and call for each QSO; keeps what was worked where."""

    def __init__(self, contest, calls, rng, dupes):
        self.rng, self.calls, self.dupe_share = rng, calls, dupes
        self.multiband = contest != "ss"  # Sweepstakes counts a station once, on any band
        self.weights = CONTESTS[contest][3]
        self.next_new = 0
        self.worked = {}  # call -> bit mask of the bands it was worked on
        self.worked_list = []
        self.on_band = [[] for _ in SEGMENTS]
        self.band = rng.choices(range(6), self.weights)[0]
        self.freq = self.new_freq()

    def new_freq(self):
        low, width = SEGMENTS[self.band]
        return low + self.rng.randrange(width)

    def move(self):
        if self.rng.random() < 0.02:
            self.band = self.rng.choices(range(6), self.weights)[0]
            self.freq = self.new_freq()
        elif self.rng.random() < 0.05:
            self.freq = self.new_freq()

    def new_call(self):
        if self.next_new >= len(self.calls):
            return None
        call = self.calls[self.next_new]
        self.next_new += 1
        return call

    def dupe(self):
        pool = self.on_band[self.band] if self.multiband else self.worked_list
        return self.rng.choice(pool) if pool else None

    def again_on_new_band(self):
        if not self.multiband or not self.worked_list:
            return None
        bit = 1 << self.band
        for _ in range(12):
            call = self.rng.choice(self.worked_list)
            if not self.worked[call] & bit:
                return call
        return None

    def next_call(self, want_new):
        call = None
        if self.rng.random() < self.dupe_share:
            call = self.dupe()
        if call is None and want_new:
            call = self.new_call()
        if call is None:
            call = self.again_on_new_band() or self.dupe() or self.new_call()
        mask = self.worked.get(call)
        if mask is None:
            self.worked[call] = 0
            mask = 0
            self.worked_list.append(call)
        bit = 1 << self.band
        if not mask & bit:
            self.worked[call] = mask | bit
            self.on_band[self.band].append(call)
        return call


def header(contest_name):
    return ("START-OF-LOG: 3.0\nCONTEST: %s\nCALLSIGN: %s\nCATEGORY-OPERATOR: SINGLE-OP\n"
            "CATEGORY-TRANSMITTER: ONE\nCREATED-BY: qvn bench/genlog.py\n"
            % (contest_name, MYCALL))


def weekend(contest, op, ex, n, target, rng, date_of):
    """The QSO lines of one contest period: n QSOs at ascending random minutes."""
    name, start, duration, _, _ = CONTESTS[contest]
    minutes = sorted(rng.randrange(duration) for _ in range(n))
    lines = []
    for i, minute in enumerate(minutes):
        at = start + datetime.timedelta(minutes=minute)
        date, hhmm = date_of(at), at.strftime("%H%M")
        op.move()
        call = op.next_call(len(op.worked) < target * (i + 1) / n)
        rx = ex.received(call)
        if contest == "cqww":
            lines.append("QSO: %5d CW %s %s %-13s 599 05     %-13s %s\n"
                         % (op.freq, date, hhmm, MYCALL, call, rx))
        elif contest == "ss":
            lines.append("QSO: %5d CW %s %s %-10s %4d A 72 CT  %-10s %4d %s\n"
                         % (op.freq, date, hhmm, MYCALL, i + 1, call,
                            1 + zlib.crc32(call.encode()) % 1500, rx))
        elif contest == "naqp":
            lines.append("QSO: %5d CW %s %s %-10s JOHN       CT  %-10s %s\n"
                         % (op.freq, date, hhmm, MYCALL, call, rx))
        else:
            lines.append("QSO: %5d CW %s %s %-13s 599 %-6d %-13s %s %d\n"
                         % (op.freq, date, hhmm, MYCALL, i + 1, call, rx,
                            1 + zlib.crc32(call.encode()) % 3000))
    return lines


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("contest", choices=sorted(CONTESTS))
    ap.add_argument("out")
    ap.add_argument("--qsos", type=int, required=True)
    ap.add_argument("--calls", type=int)
    ap.add_argument("--dupes", type=float, default=0.015, help="share of true dupes")
    ap.add_argument("--bytes", type=int, help="large log: repeat weekends up to this size")
    ap.add_argument("--seed", type=int, default=1)
    a = ap.parse_args()

    rng = random.Random(a.seed)
    name, start, _, _, share = CONTESTS[a.contest]
    calls, source = load_calls(rng, na_only=a.contest in ("ss", "naqp"))
    target = a.calls if a.calls is not None else min(round(a.qsos * share), MAX_DEFAULT_CALLS)
    target = min(target, a.qsos)
    if target > len(calls):
        sys.exit("genlog: only %d calls available, %d asked" % (len(calls), target))
    dupes = 0.0 if target == a.qsos else a.dupes
    op = Operator(a.contest, calls, rng, dupes)
    ex = Exchanges(a.contest, Zones(CTY))

    with open(a.out, "w", encoding="ascii", newline="\n") as f:
        f.write(header(name))
        if a.bytes is None:
            lines = weekend(a.contest, op, ex, a.qsos, target, rng,
                            lambda at: at.strftime("%Y-%m-%d"))
            f.write("".join(lines))
            count = len(lines)
        else:
            if a.contest != "cqww":
                sys.exit("genlog: --bytes is for cqww")
            # Four weekends with the dates left open ("\x01" day one, "\x02" day two).
            day1 = start.date()
            placeholder = lambda at: "\x01" if at.date() == day1 else "\x02"
            blocks = [weekend(a.contest, op, ex, a.qsos, target, rng, placeholder)
                      for _ in range(4)]
            blocks = [("".join(b), len(b)) for b in blocks]
            size, count, k = f.tell(), 0, 0
            while size < a.bytes:
                text, n = blocks[k % len(blocks)]
                d1 = day1 + datetime.timedelta(days=2 * k)
                d2 = d1 + datetime.timedelta(days=1)
                text = text.replace("\x01", d1.isoformat()).replace("\x02", d2.isoformat())
                f.write(text)
                size += len(text)
                count += n
                k += 1
        f.write("END-OF-LOG:\n")
        size = f.tell()
    print("%s qsos=%d calls=%d bytes=%d source=%s"
          % (a.out, count, len(op.worked), size, source))


if __name__ == "__main__":
    main()
