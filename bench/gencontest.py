#!/usr/bin/env python3
"""Writes a whole contest: the Cabrillo logs of its stations, with faults planted at known
rates, and the truth file of what a cross-check must find in them.

    gencontest.py OUTDIR [--logs N] [--qsos M] [--contest cqww|members] [--seed S]
                  [--calls FILE] [--no-log SHARE]

N stations send a log (default 12) and about a quarter as many more are on the air without
sending one; M is about the number of QSO lines of all logs (default 60 a log). The contest
is CQ-WW-CW (`599 14`: a signal report and a CQ zone) or MEMBERS-CW (`FELIX 080`: a name and
a member number, written `080`, `80` or `Felix` by different logs). Calls come from MASTER.SCP
(Debian's hamradio-files) when it is installed, synthetic ones otherwise.

The stations work each other over the weekend in sessions of an hour or more on one band at a
time, each at its own rate (15 to 140 QSOs an hour), a few big stations making thousands of
QSOs and most a few hundred. Both stations log each QSO, each a minute of its own (up to 45
seconds apart), by its own clock. Planted, at these rates of QSOs (each QSO gets at most one
fault, and the two QSOs of a dupe none):
  - 1.2 % a call busted by one side (one character changed, added, dropped or two swapped):
    into the call of a station that sent a log, of one that did not, or of no station at all;
  - 1.2 % an exchange busted by one side (another zone, another number or name);
  - 1.2 % a QSO missing from one side's log;
  - 1 % worked again on the same band later (a dupe, logged by both sides or by one);
  - a true unique for one log in 200 (a station heard once, that sends no log);
and 4 % of the logs (of those with 20 QSOs or more with logs) have their clock off by 2 to
15 minutes. Each kind of fault is planted at least once where the contest has a QSO that
can take it. A fault that would make another
one ambiguous to any cross-check (a busted call that two stations' left-over lines could
explain) is taken back, and so are faults that leave nothing to find (a QSO missing from the
log of a station whose partner sent none).

OUTDIR gets logs/CALL.cbr (a / in a call written as -) and truth.tsv: one row per QSO line
that a cross-check must not call confirmed:
    FILE <tab> LINE <tab> KIND <tab> OTHER-FILE <tab> OTHER-LINE
KIND is busted-call, nil, busted-exchange, unique, unchecked or dupe; OTHER-FILE and LINE are
the line the QSO must be matched to (the worked station's line for a busted call, the other
station's line for a busted exchange) or `-`. Rows `clock <tab> FILE <tab> MINUTES` give the
planted clock offsets. The same seed and arguments give the same files, byte for byte.

Prints the counts of what was written and planted.
"""

import argparse
import datetime
import os
import random
import sys

SCP = "/usr/share/hamradio-files/MASTER.SCP"
START = datetime.datetime(2024, 11, 23, 0, 0)  # a CQ-WW-CW weekend, Saturday 00:00 UTC
SLOTS = 48 * 6  # ten-minute slots of the weekend
SLOT_SECONDS = 600
BANDS = [(1800, 40), (3500, 60), (7000, 60), (14000, 70), (21000, 70), (28000, 70)]
BAND_WEIGHTS_DAY = [1, 3, 12, 35, 30, 19]
BAND_WEIGHTS_NIGHT = [12, 30, 40, 15, 2, 1]

P_BUST, P_EXCHANGE, P_MISSING, P_DUPE = 0.012, 0.012, 0.012, 0.01
P_CLOCK = 0.04
UNIQUES_PER_LOG = 1 / 200
CONFLICT_SECONDS = 600  # a busted call and a left-over line closer than this may be taken together

NAMES = ("FELIX JOHN BOB BILL JIM MIKE DAVE TOM DON RON STEVE PAUL DAN GARY KEN JOE RICK JERRY "
         "FRANK AL ED GEORGE ART ROGER DOUG MARK TED PETE HANK JACK FRED RAY RICH BRUCE CARL "
         "ERIC GREG HAL JEFF KURT LOU NED PHIL RANDY SAM TIM WALT SUE ANN MARY LINDA KAREN PAT "
         "JAN HANS ULF PIET JUAN LUIS YURI IVAN KENJI TARO OLE LARS").split()
LETTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
DIGITS = "0123456789"


# ---- Calls and what each station sends

def load_calls(rng, count, path):
    calls = []
    if path and os.path.exists(path):
        with open(path, encoding="ascii", errors="replace") as f:
            for line in f:
                c = line.strip().upper()
                if c and not c.startswith("#") and 3 <= len(c) <= 10 and c.isalnum():
                    calls.append(c)
        calls = sorted(set(calls))
    if len(calls) < count * 2:
        prefixes = ["K", "W", "N", "AA", "KB", "DL", "DK", "G", "M", "F", "I", "EA", "OH", "SM",
                    "LA", "OK", "SP", "HA", "YO", "LZ", "UA", "RA", "UR", "JA", "JH", "VK", "ZL",
                    "PY", "LU", "VE", "VA", "ZS", "PA", "ON", "OE", "HB", "9A", "S5", "YU", "CT"]
        seen = set(calls)
        while len(seen) < count * 3:
            c = (rng.choice(prefixes) + rng.choice(DIGITS) +
                 "".join(rng.choice(LETTERS) for _ in range(rng.choice((1, 2, 2, 3, 3, 3)))))
            seen.add(c)
        calls = sorted(seen)
    return rng.sample(calls, count)


def zone_of(call):
    """A CQ zone that follows the call's prefix, as far as a short table goes."""
    digit = next((ch for ch in call[1:] if ch.isdigit()), "1")
    if call[0] in "KWN" or call[:2] in ("AA", "AB", "AC", "AD", "AE", "AF", "AG", "AI", "AJ", "AK"):
        return {"6": 3, "7": 3, "5": 4, "8": 4, "9": 4, "0": 4}.get(digit, 5)
    if call[:2] in ("VE", "VA", "VY", "VO"):
        return 5 if digit in "123" else 4
    for prefixes, zone in (("DL DK DJ DA DB DC DD DF DG DH DM DO F G M I EA ON PA OE HB ON CT EI "
                            "GM GW LX", 14),
                           ("OK OM SP HA YO LZ S5 9A YU OH SM LA OZ ES YL LY SV E7 Z3", 15),
                           ("UA RA RU RV RW RX RZ UR UT US UX UY EW ER", 16),
                           ("JA JE JF JG JH JI JJ JK JL JM JN JO JP JQ JR JS 7J 7K 7L 7M 7N", 25),
                           ("PY PP PU", 11), ("LU LW", 13), ("VK", 30), ("ZL", 32), ("ZS", 38),
                           ("BY BG BD BA", 24), ("HL DS", 25), ("VU", 22), ("YB", 28)):
        if call[:2] in prefixes.split() or call[:1] in prefixes.split():
            if zone == 16 and digit in "90":
                return 18
            return zone
    return 1 + sum(map(ord, call[:2])) % 40


def one_edit_keys(call):
    keys = {call}
    for i in range(len(call)):
        keys.add(call[:i] + call[i + 1:])
    return keys


def one_edit(a, b):
    if a == b or abs(len(a) - len(b)) > 1:
        return False
    if len(a) < len(b):
        a, b = b, a
    i = 0
    while i < len(b) and a[i] == b[i]:
        i += 1
    if len(a) != len(b):
        return a[i + 1:] == b[i:]
    if a[i + 1:] == b[i + 1:]:
        return True
    return i + 1 < len(a) and a[i] == b[i + 1] and a[i + 1] == b[i] and a[i + 2:] == b[i + 2:]


def random_edit(rng, call):
    """A call one edit from call, in the shape of a miscopy."""
    kind = rng.random()
    i = rng.randrange(len(call))
    pool = DIGITS if call[i].isdigit() else LETTERS
    if kind < 0.55:
        return call[:i] + rng.choice(pool.replace(call[i], "")) + call[i + 1:]
    if kind < 0.7 and len(call) > 3:
        return call[:i] + call[i + 1:]
    if kind < 0.85:
        return call[:i] + rng.choice(LETTERS) + call[i:]
    if i + 1 < len(call) and call[i] != call[i + 1]:
        return call[:i] + call[i + 1] + call[i] + call[i + 2:]
    return call[:i] + rng.choice(pool.replace(call[i], "")) + call[i + 1:]


class Contest:
    def __init__(self, kind):
        self.kind = kind
        self.name = "CQ-WW-CW" if kind == "cqww" else "MEMBERS-CW"

    def exchange_of(self, rng, call):
        if self.kind == "cqww":
            return zone_of(call)
        return (rng.choice(NAMES), rng.randint(1, 999))

    def written(self, exchange, style):
        """The exchange as a log of this style writes it (signal report included)."""
        if self.kind == "cqww":
            return "599 %02d" % exchange if style else "599 %d" % exchange
        name, number = exchange
        name = name.capitalize() if style & 2 else name
        return "%s %03d" % (name, number) if style & 1 else "%s %d" % (name, number)

    def busted(self, rng, exchange):
        """Another exchange, different once case and leading zeros are set aside."""
        if self.kind == "cqww":
            zone = exchange
            while zone == exchange:
                zone = max(1, min(40, exchange + rng.choice((-3, -2, -1, 1, 2, 3, 10))))
            return zone
        name, number = exchange
        if rng.random() < 0.6:
            other = number
            while other == number:
                text = "%03d" % number
                i = rng.randrange(3)
                other = int(text[:i] + rng.choice(DIGITS) + text[i + 1:]) or 1
            return (name, other)
        other = name
        while other == name:
            i = rng.randrange(len(name))
            other = name[:i] + rng.choice(LETTERS) + name[i + 1:]
        return (other, number)


# ---- Stations and their weekend

class Stations:
    def __init__(self, rng, contest, calls, logs):
        self.call = calls
        self.count = len(calls)
        self.has_log = [i < logs for i in range(self.count)]
        self.exchange = [contest.exchange_of(rng, c) for c in calls]
        self.style = [rng.randrange(4) for _ in calls]
        self.rate, self.hours = [], []
        for _ in calls:
            r = rng.random()
            if r < 0.05:
                self.hours.append(rng.uniform(36, 46)), self.rate.append(rng.uniform(80, 140))
            elif r < 0.30:
                self.hours.append(rng.uniform(12, 30)), self.rate.append(rng.uniform(40, 80))
            else:
                self.hours.append(rng.uniform(2, 12)), self.rate.append(rng.uniform(15, 50))
        self.index = {c: i for i, c in enumerate(calls)}
        self.keys = {}
        for i, c in enumerate(calls):
            for k in one_edit_keys(c):
                self.keys.setdefault(k, []).append(i)

    def neighbours(self, call):
        found = set()
        for k in one_edit_keys(call):
            for i in self.keys.get(k, ()):
                if one_edit(call, self.call[i]):
                    found.add(i)
        return sorted(found)


def schedule(rng, stations, count):
    """on_air[slot][band]: the stations (of the first count) on that band in that slot. In a
    small contest most stations keep to the band that the contest is on at the hour (one band
    a slot, for all), as a few dozen stations must to find each other; in a large one each
    chooses its own."""
    common = []
    for s in range(SLOTS):
        hour = (s // 6) % 24
        if s % 6 == 0:
            band = rng.choices(range(len(BANDS)), BAND_WEIGHTS_DAY if 8 <= hour < 20 else BAND_WEIGHTS_NIGHT)[0]
        common.append(band)
    herd = max(0.0, 1.0 - count / 300)
    on_air = [[[] for _ in BANDS] for _ in range(SLOTS)]
    for i in range(count):
        want = int(stations.hours[i] * 6)
        taken = {}
        follows = rng.random() < herd
        while len(taken) < want:
            start = rng.randrange(SLOTS)
            length = rng.randint(6, 24)
            hour = (start // 6) % 24
            weights = BAND_WEIGHTS_DAY if 8 <= hour < 20 else BAND_WEIGHTS_NIGHT
            band = rng.choices(range(len(BANDS)), weights)[0]
            for s in range(start, min(SLOTS, start + length)):
                if s not in taken:
                    taken[s] = common[s] if follows else band
                if rng.random() < 0.08:
                    band = rng.choices(range(len(BANDS)), weights)[0]
        for s, band in taken.items():
            on_air[s][band].append(i)
    return on_air


class Events:
    """The QSOs as they happened: stations a and b, band, second of the weekend, kHz."""

    def __init__(self):
        self.a, self.b, self.band, self.t, self.khz = [], [], [], [], []
        self.dupe_of = {}  # event -> the earlier event it repeats

    def add(self, a, b, band, t, khz):
        self.a.append(a), self.b.append(b), self.band.append(band), self.t.append(t)
        self.khz.append(khz)
        return len(self.a) - 1


def work(rng, stations, on_air, target_lines):
    per_station = sum(stations.rate[i] * stations.hours[i] for i in range(stations.count)
                      if stations.has_log[i])
    scale = target_lines / max(per_station, 1.0)
    events = Events()
    worked = set()  # (low, high, band) of every pair that worked on a band
    n = stations.count
    has_log = stations.has_log
    for slot in range(SLOTS):
        for band, members in enumerate(on_air[slot]):
            if len(members) < 2:
                continue
            members = sorted(members)
            cum, total = [], 0.0
            for i in members:
                total += stations.rate[i]
                cum.append(total)
            wanted = total * scale / 6 / 2
            count = int(wanted) + (rng.random() < wanted - int(wanted))
            if count == 0:
                continue
            picks = rng.choices(members, cum_weights=cum, k=count * 4)
            made = 0
            for k in range(0, len(picks), 2):
                a, b = picks[k], picks[k + 1]
                if a == b or not (has_log[a] or has_log[b]):
                    continue
                key = (min(a, b) * n + max(a, b)) * 8 + band
                if key in worked:
                    continue
                worked.add(key)
                t = slot * SLOT_SECONDS + rng.randrange(SLOT_SECONDS)
                low, width = BANDS[band]
                events.add(a, b, band, t, low + rng.randrange(width))
                made += 1
                if made == count:
                    break
    return events, worked


# ---- Faults

class Faults:
    def __init__(self):
        self.bust = {}      # event -> (side station, call it logged)
        self.exchange = {}  # event -> (side station, exchange it logged)
        self.missing = {}   # event -> side station that did not log it
        self.protected = set()
        self.dupe_loggers = {}  # dupe event -> stations that log it

    def take_back(self, e):
        self.bust.pop(e, None)
        self.exchange.pop(e, None)
        self.missing.pop(e, None)
        self.protected.add(e)


def plant(rng, contest, stations, events, worked, on_air_count):
    """Plants the faults in the QSOs of the first on_air_count stations: each QSO gets one at
    the rates above, and each kind is planted at least once where some QSO can take it (so
    that a contest of a dozen logs shows every kind)."""
    faults = Faults()
    n = stations.count
    has_log = stations.has_log
    busted_into = set()  # (station, call, band) of every busted call logged

    def pair_key(a, b, band):
        return (min(a, b) * n + max(a, b)) * 8 + band

    def dupe(e, a, b, band, loggers):
        t = events.t[e] + rng.randint(120, 1800)
        if t >= SLOTS * SLOT_SECONDS:
            return False
        d = events.add(a, b, band, t, events.khz[e])
        events.dupe_of[d] = e
        faults.protected.update((e, d))
        faults.dupe_loggers[d] = loggers if rng.random() < 0.7 else [rng.choice(loggers)]
        return True

    def bust(e, a, b, band, loggers):
        side = rng.choice(loggers)
        other = b if side == a else a
        kind = rng.random()
        choices = [x for x in stations.neighbours(stations.call[other])
                   if x != side and x < on_air_count and (has_log[x] == (kind < 0.4)) and
                   pair_key(side, x, band) not in worked and
                   (side, stations.call[x], band) not in busted_into and
                   (x, stations.call[side], band) not in busted_into]
        if kind < 0.7 and choices:
            call = stations.call[rng.choice(choices)]
        else:
            for _ in range(20):
                call = random_edit(rng, stations.call[other])
                if call not in stations.index and (side, call, band) not in busted_into:
                    break
            else:
                return False
        busted_into.add((side, call, band))
        faults.bust[e] = (side, call)
        return True

    def exchange(e, a, b, band, loggers):
        if len(loggers) < 2:
            return False
        side = rng.choice(loggers)
        other = b if side == a else a
        faults.exchange[e] = (side, contest.busted(rng, stations.exchange[other]))
        return True

    def missing(e, a, b, band, loggers):
        if len(loggers) < 2:
            return False
        faults.missing[e] = rng.choice(loggers)
        return True

    kinds = ((P_DUPE, dupe), (P_BUST, bust), (P_EXCHANGE, exchange), (P_MISSING, missing))
    planted = {what: 0 for _, what in kinds}

    def try_plant(e, what):
        a, b, band = events.a[e], events.b[e], events.band[e]
        if e in faults.protected or e in faults.bust or e in faults.exchange or \
                e in faults.missing or max(a, b) >= on_air_count:
            return
        if what(e, a, b, band, [s for s in (a, b) if has_log[s]]):
            planted[what] += 1

    original = len(events.a)
    for e in range(original):
        u = rng.random()
        for p, what in kinds:
            if u < p:
                try_plant(e, what)
                break
            u -= p
    for _, what in kinds:
        for _ in range(200 if original else 0):
            if planted[what]:
                break
            try_plant(rng.randrange(original), what)
    return faults


def add_uniques(rng, stations, events, count):
    """Stations heard once (the last count): each works a log once, a few minutes after one
    of that log's QSOs, on its band."""
    for u in range(stations.count - count, stations.count):
        e = rng.randrange(len(events.a))
        a = events.a[e] if stations.has_log[events.a[e]] else events.b[e]
        t = min(events.t[e] + rng.randint(60, 300), SLOTS * SLOT_SECONDS - 1)
        events.add(a, u, events.band[e], t, events.khz[e])


# ---- Lines, truth, conflicts

class Line:
    __slots__ = ("owner", "event", "call", "band", "t", "minute", "received", "number", "dupe")


def logged_lines(rng, stations, events, faults, clock):
    """Every log's lines in the order of its clock, each a Line; the minute is the log's."""
    lines = {i: [] for i in range(stations.count) if stations.has_log[i]}
    delay = random.Random(rng.random())
    for e in range(len(events.a)):
        a, b = events.a[e], events.b[e]
        loggers = faults.dupe_loggers.get(e, (a, b))
        for side, other in ((a, b), (b, a)):
            if not stations.has_log[side] or side not in loggers or faults.missing.get(e) == side:
                continue
            ln = Line()
            ln.owner, ln.event, ln.band, ln.t = side, e, events.band[e], events.t[e]
            bust = faults.bust.get(e)
            ln.call = bust[1] if bust and bust[0] == side else stations.call[other]
            exch = faults.exchange.get(e)
            ln.received = exch[1] if exch and exch[0] == side else stations.exchange[other]
            ln.minute = (events.t[e] + delay.randrange(46)) // 60 + clock.get(side, 0)
            lines[side].append(ln)
    for side, own in lines.items():
        own.sort(key=lambda ln: (ln.minute, ln.t, ln.event))
        seen = set()
        for k, ln in enumerate(own):
            ln.number = HEADER_LINES + k + 1
            key = (ln.call, ln.band)
            ln.dupe = key in seen
            seen.add(key)
    return lines


def line_of_event(lines):
    """(event, station) -> its line."""
    found = {}
    for own in lines.values():
        for ln in own:
            found[(ln.event, ln.owner)] = ln
    return found


def conflicts(stations, events, faults, lines, by_event):
    """The events whose faults a cross-check could not tell apart from another's: a left-over
    line (one without its counterpart) that two busted-call explanations fit, or that one fits
    where none was planted."""
    index = stations.index
    left_over = []  # lines no line of the logged station answers
    waiting = {}    # (logged station, band) -> left-over lines that logged it
    for own in lines.values():
        for ln in own:
            if ln.dupe:
                continue
            x = index.get(ln.call)
            partner = events.b[ln.event] if events.a[ln.event] == ln.owner else events.a[ln.event]
            theirs = by_event.get((ln.event, partner))
            answered = (x == partner and theirs is not None and not theirs.dupe and
                        theirs.call == stations.call[ln.owner])
            if answered:
                continue
            left_over.append(ln)
            if x is not None and stations.has_log[x]:
                waiting.setdefault((x, ln.band), []).append(ln)
    bad = set()
    claims = {}
    for ln in left_over:
        found = []
        for other in waiting.get((ln.owner, ln.band), ()):
            if abs(other.t - ln.t) <= CONFLICT_SECONDS and one_edit(ln.call, stations.call[other.owner]):
                found.append(other)
        bust = faults.bust.get(ln.event)
        planted = bust is not None and bust[0] == ln.owner
        expected = [o for o in found if o.event == ln.event] if planted else []
        if found != expected or len(found) > 1:
            bad.add(ln.event)
            bad.update(o.event for o in found)
        for o in found:
            claims.setdefault(id(o), []).append(ln)
    for claimers in claims.values():
        if len(claimers) > 1:
            bad.update(c.event for c in claimers)
    return bad


def truth_rows(stations, events, faults, lines, by_event, files):
    """The kind every line must get, by the cross-check's rules applied to what was planted."""
    index = stations.index
    holders = {}
    for own in lines.values():
        for ln in own:
            holders[ln.call] = holders.get(ln.call, 0) + 1
    rows = []
    for side in sorted(lines):
        for ln in lines[side]:
            e = ln.event
            partner = events.b[e] if events.a[e] == side else events.a[e]
            theirs = by_event.get((e, partner))
            x = index.get(ln.call)
            bust = faults.bust.get(e)
            other = "-\t-"
            if ln.dupe:
                kind = "dupe"
            elif bust and bust[0] == side and theirs is not None:
                kind = "busted-call"
                other = "%s\t%d" % (files[partner], theirs.number)
            elif x is not None and stations.has_log[x]:
                if x == partner and theirs is not None:
                    exch = faults.exchange.get(e)
                    if exch and exch[0] == side:
                        kind = "busted-exchange"
                        other = "%s\t%d" % (files[partner], theirs.number)
                    else:
                        continue
                else:
                    kind = "nil"
            elif holders[ln.call] == 1:
                kind = "unique"
            else:
                kind = "unchecked"
            rows.append("%s\t%d\t%s\t%s" % (files[side], ln.number, kind, other))
    return rows


# ---- Files

HEADER = """START-OF-LOG: 3.0
CALLSIGN: {call}
CONTEST: {contest}
CATEGORY-OPERATOR: SINGLE-OP
CATEGORY-ASSISTED: NON-ASSISTED
CATEGORY-BAND: ALL
CATEGORY-MODE: CW
CATEGORY-POWER: {power}
CATEGORY-TRANSMITTER: ONE
CREATED-BY: gencontest.py
NAME: {name}
"""
HEADER_LINES = HEADER.count("\n")


def write_logs(folder, contest, stations, events, lines, files):
    os.makedirs(folder, exist_ok=True)
    days = {}

    def stamp(minute):
        day, rest = divmod(minute, 1440)
        if day not in days:
            days[day] = (START + datetime.timedelta(days=day)).strftime("%Y-%m-%d")
        return "%s %02d%02d" % (days[day], rest // 60, rest % 60)

    for side, own in lines.items():
        call = stations.call[side]
        style = stations.style[side]
        sent = contest.written(stations.exchange[side], style)
        out = [HEADER.format(call=call, contest=contest.name, power=("HIGH", "LOW")[side % 2],
                             name=NAMES[side % len(NAMES)].capitalize())]
        for ln in own:
            out.append("QSO: %5d CW %s %-13s %s %-13s %s\n" % (
                events.khz[ln.event], stamp(ln.minute), call, sent, ln.call,
                contest.written(ln.received, style)))
        out.append("END-OF-LOG:\n")
        with open(os.path.join(folder, files[side]), "w", encoding="ascii") as f:
            f.write("".join(out))


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("outdir")
    ap.add_argument("--logs", type=int, default=12)
    ap.add_argument("--qsos", type=int, default=0)
    ap.add_argument("--contest", choices=("cqww", "members"), default="cqww")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--calls", default=SCP)
    ap.add_argument("--no-log", type=float, default=0.25, dest="no_log",
                    help="stations on the air without a log, as a share of the logs")
    args = ap.parse_args()
    if args.logs < 2:
        sys.exit("gencontest.py: --logs must be at least 2")
    rng = random.Random(args.seed)
    contest = Contest(args.contest)
    uniques = max(1, round(args.logs * UNIQUES_PER_LOG))
    total = args.logs + round(args.logs * args.no_log) + uniques
    calls = load_calls(rng, total, args.calls)
    stations = Stations(rng, contest, calls, args.logs)
    on_air = schedule(rng, stations, total - uniques)
    events, worked = work(rng, stations, on_air, args.qsos or 60 * args.logs)
    add_uniques(rng, stations, events, uniques)
    faults = plant(rng, contest, stations, events, worked, total - uniques)
    # A clock off only where 20 QSOs or more with logs show it: with fewer, no checker can
    # tell a clock from QSOs that are not in the other logs. One log at least, where one can.
    with_logs = [0] * args.logs
    for a, b in zip(events.a, events.b):
        if a < args.logs and b < args.logs:
            with_logs[a] += 1
            with_logs[b] += 1
    able = [i for i in range(args.logs) if with_logs[i] >= 20]
    clock = {i: 0 for i in able if rng.random() < P_CLOCK}
    if able and not clock:
        clock[rng.choice(able)] = 0
    for i in clock:
        clock[i] = rng.choice((-1, 1)) * rng.randint(2, 15)
    files = {i: stations.call[i].replace("/", "-") + ".cbr" for i in range(args.logs)}
    line_seed = rng.random()
    taken_back = 0
    while True:
        lines = logged_lines(random.Random(line_seed), stations, events, faults, clock)
        by_event = line_of_event(lines)
        bad = conflicts(stations, events, faults, lines, by_event)
        bad = {e for e in bad if e in faults.bust or e in faults.exchange or e in faults.missing}
        if not bad:
            break
        for e in bad:
            faults.take_back(e)
        taken_back += len(bad)
    write_logs(os.path.join(args.outdir, "logs"), contest, stations, events, lines, files)
    rows = truth_rows(stations, events, faults, lines, by_event, files)
    with open(os.path.join(args.outdir, "truth.tsv"), "w", encoding="ascii") as f:
        f.write("# file\tline\tkind\tother-file\tother-line\n")
        for i in sorted(clock):
            f.write("clock\t%s\t%d\n" % (files[i], clock[i]))
        f.write("".join(r + "\n" for r in rows))
    kinds = {}
    for r in rows:
        k = r.split("\t")[2]
        kinds[k] = kinds.get(k, 0) + 1
    print("%d logs, %d QSO lines, %d stations without a log; planted: %d busted calls, "
          "%d busted exchanges, %d missing, %d dupes, %d clocks off; %d faults taken back"
          % (args.logs, sum(len(v) for v in lines.values()), total - args.logs, len(faults.bust),
             len(faults.exchange), len(faults.missing), len(events.dupe_of), len(clock), taken_back))
    print("truth: " + ", ".join("%s %d" % (k, kinds[k]) for k in sorted(kinds)))


if __name__ == "__main__":
    main()
