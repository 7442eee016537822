#!/usr/bin/python3
# Writes a corpus of generated Cabrillo logs, every reading path of qvn many times over, for the
# before/after comparison of tools/compare-runs.sh; and tags a log with the shapes it holds.
#
# Usage:
#   tools/make-compare-corpus.py [--seed N] [--logs N] [--no-large] DIR
#       Writes N logs (default 4000) into DIR (created if needed; its *.log files and MANIFEST.tsv
#       are replaced), the same bytes for the same seed (default 1) and count, and DIR/MANIFEST.tsv:
#       a line per log, "file TAB contest TAB theme TAB QSO lines TAB tags", the tags being what
#       the log exercises (a comma-separated list). Prints a summary line on standard output.
#       4,000 logs take about four seconds. --no-large leaves out the few logs of more unique
#       calls than the dupe sheet holds (about 2 MB each).
#   tools/make-compare-corpus.py --classify FILE...
#       Prints "FILE TAB tags" for each file: the tags worked out from the log's text alone (the
#       ones below), for logs that the generator did not write (real logs, golden cases).
#
# Every theme of the corpus (the "theme" column; each log has one, and most also pick a few
# features of other themes at random):
#   contest    each of the fourteen contests under the names qvn accepts, the present-day names,
#              names outside the table and names refused by a whole-name rule;
#   category   every category shape of Cabrillo 2 and 3, check logs, missing and empty ones, the
#              DX station by ARRL-SECTION: or LOCATION:;
#   two-tx     two-transmitter logs: transmitter fields 0/1 and other values on some or all
#              lines, dupes whose field differs from the transmitter before them, records without
#              the field after a dupe;
#   modes      mixed-mode logs (CW, PH, SSB, RY, DG, FM, other texts);
#   dupes      dupes of every dupe rule: same band and mode, other band, other mode;
#   bands      calls worked on several bands, on all six, on exactly 80, 40 and 20 m;
#   calls      portable designators, calls over 12 characters, one-digit zones, lower case;
#   times      midnight and day changes, steps back of 1-2 minutes, gaps of hours, logs over
#              more than two days, out of time order, dates and times in other spellings, tabs;
#   stops      every message that stops a run, one or several bad lines (--keep-going lists
#              them), more than 100 bad lines;
#   freqs      frequencies in and outside the bands, with a decimal point, VHF band tokens, WARC;
#   lines      CR LF, a last line without a line end, lines over 254 characters, lines after
#              END-OF-LOG:, header lines between QSO lines, X-QSO: and QTC: lines, empty lines,
#              bytes that are not UTF-8 and markup in header values and calls;
#   large      logs of a few thousand QSOs, more than 399 multipliers or 500 names, more than 200
#              header lines;
#   capacity   more unique calls than the dupe sheet holds (27,576): the first three logs.
#
# Tags worked out from the text (--classify and the manifest alike):
#   two-tx-dupe-then-no-tx   a two-transmitter log of a signal-report contest or of STEW-PERRY in
#                            which a dupe with a transmitter field is followed (at once or later,
#                            in the file's order or sorted by date and time) by a record without
#                            the field: the only logs whose reading a dupe's transmitter field
#                            can change. A superset: a dupe is a record whose call was logged
#                            before on the same band and in the same mode (any, for a contest
#                            that counts a call once; a frequency outside the bands and an
#                            unknown mode may be any band and mode).
# Tags that the generator adds from what it built: category:SHAPE, contest:NAME, stop:KIND (the
# bad line or header meant to stop the run), THEME:FEATURE (the features of the themes above), and
#   two-tx-dupe-then-no-tx-sure   such a log built so that the field matters in every run: an
#                            accepted contest, a valid category, no stop, in time order, each a
#                            true dupe whose field (0 or 1) differs from the last counted
#                            contact's, which is the first record's, then a new call without the
#                            field (all move contacts from the first transmitter to the other).
import argparse
import datetime
import os
import random

# ---------------------------------------------------------------------------------------------
# The contests: the name written in CONTEST:, its family (the exchange), its bands and modes,
# the start of its period.

HF = [1, 2, 3, 4, 5, 6]  # 160, 80, 40, 20, 15, 10 m
BAND_NAME = {1: "160", 2: "80", 3: "40", 4: "20", 5: "15", 6: "10"}
CW_PART = {1: (1800, 1860), 2: (3500, 3600), 3: (7000, 7060), 4: (14000, 14070),
           5: (21000, 21070), 6: (28000, 28100)}
PH_PART = {1: (1840, 2000), 2: (3750, 4000), 3: (7150, 7300), 4: (14150, 14350),
           5: (21200, 21450), 6: (28300, 29700)}
DG_PART = {1: (1800, 1840), 2: (3570, 3600), 3: (7035, 7100), 4: (14070, 14100),
           5: (21070, 21100), 6: (28070, 28150)}

# name -> (family, bands, modes, start date, start hour, dupe rule)
# dupe rules: once, band (call per band and mode), mode (ARRL-10: per mode and band), bandmode
CONTESTS = {
    "ARRL-DX-CW": ("arrldx", HF[:], ["CW"], (2024, 2, 17), 0, "band"),
    "ARRL-DX-SSB": ("arrldx", HF[:], ["PH"], (2024, 3, 2), 0, "band"),
    "ARRL-RTTY": ("arrlrtty", [2, 3, 4, 5, 6], ["RY"], (2024, 1, 6), 18, "band"),
    "ARRL-10": ("arrl10", [6], ["CW", "PH"], (2024, 12, 14), 0, "mode"),
    "ARRL-SS-CW": ("ss", [1, 2, 3, 4, 5, 6], ["CW"], (2024, 11, 2), 21, "once"),
    "ARRL-SS-SSB": ("ss", [1, 2, 3, 4, 5, 6], ["PH"], (2024, 11, 16), 21, "once"),
    "ARRL-160": ("arrl160", [1], ["CW"], (2024, 12, 6), 22, "once"),
    "CA-QSO-PARTY": ("cqp", HF[:], ["CW", "PH"], (2024, 10, 5), 16, "bandmode"),
    "CQ-WW-CW": ("cqww", HF[:], ["CW"], (2024, 11, 23), 0, "band"),
    "CQ-WW-SSB": ("cqww", HF[:], ["PH"], (2024, 10, 26), 0, "band"),
    "CQ-WW-RTTY": ("cqww", [2, 3, 4, 5, 6], ["RY"], (2024, 9, 28), 0, "band"),
    "CQ-160-CW": ("cq160", [1], ["CW"], (2024, 1, 26), 22, "once"),
    "CQ-160-SSB": ("cq160", [1], ["PH"], (2024, 2, 23), 22, "once"),
    "CQ-WPX-CW": ("wpx", HF[:], ["CW"], (2024, 5, 25), 0, "band"),
    "CQ-WPX-SSB": ("wpx", HF[:], ["PH"], (2024, 3, 30), 0, "band"),
    "NAQP-CW": ("naqp", HF[:5], ["CW"], (2024, 1, 13), 18, "band"),
    "NAQP-SSB": ("naqp", HF[:5], ["PH"], (2024, 1, 20), 18, "band"),
    "NA-SPRINT-CW": ("sprint", [2, 3, 4], ["CW"], (2024, 2, 4), 0, "band"),
    "IARU-HF": ("iaru", HF[:], ["CW", "PH"], (2024, 7, 13), 12, "bandmode"),
    "FIELD-DAY": ("fd", HF[:], ["CW", "PH", "RY"], (2024, 6, 22), 18, "bandmode"),
    "STEW-PERRY": ("stew", [1], ["CW"], (2024, 12, 28), 15, "once"),
    # present-day names (--modern reads them as their contest; without it they are refused)
    "ARRL-FD": ("fd", HF[:], ["CW", "PH", "DG"], (2025, 6, 28), 18, "bandmode"),
    "NCCC-CQP": ("cqp", HF[:], ["CW", "PH"], (2023, 10, 7), 16, "bandmode"),
    "CALIFORNIA QSO PARTY": ("cqp", HF[:], ["CW", "PH"], (2023, 10, 7), 16, "bandmode"),
    # outside the table (--modern: the general layout)
    "NTC-QSO-PARTY": ("ntc", [3, 4, 5], ["CW"], (2024, 3, 21), 19, "band"),
    "ARRL-VHF-JAN": ("vhf", [4], ["PH", "FM", "CW"], (2025, 1, 18), 19, "band"),
    "WAE-CW": ("wae", HF[1:], ["CW"], (2024, 8, 10), 0, "band"),
    "": ("wpx", HF[:], ["CW"], (2024, 5, 25), 0, "band"),  # an empty or missing CONTEST:
    # refused by a whole-name rule
    "ARRL-10-M": ("arrl10", [6], ["CW", "PH"], (2024, 12, 14), 0, "mode"),
    "IARU-HF-CW": ("iaru", HF[:], ["CW"], (2024, 7, 13), 12, "bandmode"),
}
ACCEPTED = ["ARRL-DX-CW", "ARRL-DX-SSB", "ARRL-RTTY", "ARRL-10", "ARRL-SS-CW", "ARRL-SS-SSB",
            "ARRL-160", "CA-QSO-PARTY", "CQ-WW-CW", "CQ-WW-SSB", "CQ-WW-RTTY", "CQ-160-CW",
            "CQ-160-SSB", "CQ-WPX-CW", "CQ-WPX-SSB", "NAQP-CW", "NAQP-SSB", "NA-SPRINT-CW",
            "IARU-HF", "FIELD-DAY", "STEW-PERRY"]
PRESENT_DAY = ["ARRL-FD", "NCCC-CQP", "CALIFORNIA QSO PARTY"]
OUTSIDE = ["NTC-QSO-PARTY", "ARRL-VHF-JAN", "WAE-CW", ""]
REFUSED = ["ARRL-10-M", "IARU-HF-CW"]
# The contests of the signal-report layout (the two-transmitter shape), by the reading's rules.
SIGNAL_REPORT_BEGINS = ("ARRL-DX", "CA-QSO-PARTY", "CQ-WW", "CQ-160", "CQ-WPX", "NCCC-CQP",
                        "CALIFORNIA QSO PARTY", "CALIFORNIA QSOPARTY")
SIGNAL_REPORT_EXACT = ("ARRL-RTTY", "ARRL-10", "ARRL-160", "IARU-HF", "STEW-PERRY")
TWO_TX_SURE_CONTESTS = ["ARRL-DX-CW", "ARRL-DX-SSB", "ARRL-RTTY", "ARRL-10", "ARRL-160",
                        "CA-QSO-PARTY", "CQ-WW-CW", "CQ-WW-SSB", "CQ-WW-RTTY", "CQ-160-CW",
                        "CQ-WPX-CW", "IARU-HF", "STEW-PERRY"]

# ---------------------------------------------------------------------------------------------
# Quick draws for the QSO loop: one call of random() each (random.choice and randint take
# several), the same for the same seed.

def pick(rng, seq):
    return seq[int(rng.random() * len(seq))]


def between(rng, low, high):
    return low + int(rng.random() * (high - low + 1))


# ---------------------------------------------------------------------------------------------
# Stations: calls and what they send.

US_PREFIXES = ["K", "W", "N", "AA", "AB", "AC", "AD", "AI", "KA", "KB", "KC", "KD", "KE", "KG",
               "KI", "KJ", "KK", "N", "NA", "WA", "WB", "WD"]
US_STATES = ["MA", "CT", "NH", "ME", "VT", "RI", "NY", "NJ", "PA", "DE", "MD", "DC", "VA", "WV",
             "NC", "SC", "GA", "FL", "AL", "TN", "KY", "OH", "MI", "IN", "IL", "WI", "MN", "IA",
             "MO", "KS", "NE", "SD", "ND", "OK", "TX", "AR", "LA", "MS", "NM", "CO", "WY", "MT",
             "ID", "UT", "AZ", "NV", "CA", "OR", "WA", "AK", "HI"]
PROVINCES = ["NB", "NS", "QC", "ON", "MB", "SK", "AB", "BC", "NT", "NU", "YT", "PE", "NF", "LB",
             "NL", "PEI", "NWT"]
SECTIONS = ["CT", "EMA", "ME", "NH", "RI", "VT", "WMA", "ENY", "NLI", "NNY", "NNJ", "SNJ", "WNY",
            "DE", "EPA", "MDC", "WPA", "AL", "GA", "KY", "NC", "NFL", "SC", "SFL", "WCF", "TN",
            "VA", "PR", "VI", "AR", "LA", "MS", "NM", "NTX", "OK", "STX", "WTX", "EB", "LAX",
            "ORG", "SB", "SCV", "SDG", "SF", "SJV", "SV", "PAC", "AZ", "EWA", "ID", "MT", "NV",
            "OR", "UT", "WWA", "WY", "AK", "MI", "OH", "WV", "IL", "IN", "WI", "CO", "IA", "KS",
            "MN", "MO", "NE", "ND", "SD", "AB", "BC", "GH", "MB", "NB", "NL", "NS", "ONE", "ONN",
            "ONS", "PE", "QC", "SK", "TER"]
CA_COUNTIES = ["ALAM", "ALPI", "AMAD", "BUTT", "CALA", "COLU", "CCOS", "DELN", "ELDO", "FRES",
               "GLEN", "HUMB", "IMPE", "INYO", "KERN", "KING", "LAKE", "LASS", "LANG", "MADE",
               "MARN", "MARP", "MEND", "MERC", "MODO", "MONO", "MONT", "NAPA", "NEVA", "ORAN",
               "PLAC", "PLUM", "RIVE", "SACR", "SBEN", "SBER", "SDIE", "SFRA", "SJOA", "SLUI",
               "SMAT", "SBAR", "SCLA", "SCRU", "SHAS", "SIER", "SISK", "SOLA", "SONO", "STAN",
               "SUTT", "TEHA", "TRIN", "TULA", "TUOL", "VENT", "YOLO", "YUBA"]
MEX_STATES = ["JAL", "DF", "BC", "NL", "CHIH", "SON", "VER", "YUC", "GTO", "QRO"]
NAMES = ["BOB", "JIM", "ANN", "RICK", "DAVE", "MIKE", "TOM", "JOE", "AL", "HANS", "PIERRE",
         "TREE", "MARK", "GARY", "SUE", "KEN", "BILL", "JOHN", "PAUL", "STEVE", "DAN", "ED", "FRED",
         "HELGA", "VANNI", "STEFAN", "DANNY", "CHIP", "RON", "LOU", "Al", "bob", "MARY-ANN", "JO"]
SOCIETIES = ["DARC", "ARRL", "RSGB", "JARL", "IARU", "REF", "URE", "ARI", "IRTS", "AC", "R1",
             "R2", "R3", "SRAL", "PZK", "VERON"]
FD_CLASSES = ["1A", "2A", "3A", "4A", "5A", "1B", "2B", "1C", "1D", "1E", "2E", "1F", "10A",
              "1H", "1I", "3F"]
POWERS = ["100", "KW", "1K", "500", "5", "400", "1500", "QRP", "050"]
# DX prefixes, each with its CQ zone, ITU zone and continent
DX_PREFIXES = [
    ("DL", 14, 28, "EU"), ("G", 14, 27, "EU"), ("F", 14, 27, "EU"), ("I", 15, 28, "EU"),
    ("EA", 14, 37, "EU"), ("OH", 15, 18, "EU"), ("SM", 14, 18, "EU"), ("OK", 15, 28, "EU"),
    ("SP", 15, 28, "EU"), ("UA", 16, 29, "EU"), ("UA9", 17, 30, "AS"), ("R9", 17, 31, "AS"),
    ("JA", 25, 45, "AS"), ("JH", 25, 45, "AS"), ("7K", 25, 45, "AS"), ("BY", 24, 44, "AS"),
    ("HL", 25, 44, "AS"), ("VK", 30, 59, "OC"), ("ZL", 32, 60, "OC"), ("YB", 28, 54, "OC"),
    ("KH6", 31, 61, "OC"), ("KH2", 27, 64, "OC"), ("PY", 11, 15, "SA"), ("LU", 13, 14, "SA"),
    ("CE", 12, 14, "SA"), ("HC8", 10, 12, "SA"), ("ZS", 38, 57, "AF"), ("5B", 20, 39, "AS"),
    ("4X", 20, 39, "AS"), ("9A", 15, 28, "EU"), ("S5", 15, 28, "EU"), ("CT", 14, 37, "EU"),
    ("EI", 14, 27, "EU"), ("GM", 14, 27, "EU"), ("HB9", 14, 28, "EU"), ("PA", 14, 27, "EU"),
    ("ON", 14, 27, "EU"), ("OE", 15, 28, "EU"), ("LY", 15, 29, "EU"), ("ES", 15, 29, "EU"),
    ("4U1", 14, 28, "EU"), ("IT9", 15, 28, "EU"), ("JW", 40, 18, "EU"), ("TA1", 20, 39, "EU"),
    ("CN", 33, 37, "AF"), ("EA8", 33, 36, "AF"), ("5Z", 37, 48, "AF"), ("VE", 4, 4, "NA"),
    ("VA", 5, 9, "NA"), ("VO1", 5, 9, "NA"), ("VO2", 2, 9, "NA"), ("XE", 6, 10, "NA"),
    ("KL7", 1, 1, "NA"), ("KP4", 8, 11, "NA"), ("CY9", 5, 9, "NA"), ("VP2E", 8, 11, "NA"),
    ("9Y", 9, 11, "SA"), ("ZZ", 11, 15, "SA"), ("XX9", 24, 44, "AS"), ("1A", 15, 28, "EU"),
]
LETTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
PORTABLE = ["/P", "/M", "/MM", "/AM", "/QRP", "/3", "/7", "/A", "/QRP/3", "/KH6", "/VE3"]


class Station:
    """One station of a log: its call and what it sends."""

    __slots__ = ("call", "dx", "state", "section", "zone", "itu", "county", "name", "grid",
                 "fdclass", "prov", "power", "serial")

    def __init__(self):
        self.serial = 0


def suffix(rng, low=1, high=3):
    return "".join(rng.choice(LETTERS) for _ in range(rng.randint(low, high)))


def us_call(rng, area=None):
    d = str(rng.randrange(10) if area is None else area)
    return rng.choice(US_PREFIXES) + d + suffix(rng, 1, 3)


def dx_call(rng, prefix):
    digit = "" if prefix[-1].isdigit() else str(rng.randrange(10))
    return prefix + digit + suffix(rng, 1, 3)


def grid(rng):
    return (rng.choice("ABCDEFGHIJKLMNOPQR") + rng.choice("ABCDEFGHIJKLMNOPQR") +
            str(rng.randrange(10)) + str(rng.randrange(10)))


def new_station(rng, kind=None):
    """A station: kind 'us', 've', 'dx' or None for a mix."""
    st = Station()
    if kind is None:
        kind = rng.choices(["us", "ve", "dx"], [5, 1, 4])[0]
    st.dx = kind == "dx"
    if kind == "us":
        area = rng.randrange(10)
        st.call = us_call(rng, area)
        st.state = rng.choice(US_STATES)
        st.zone, st.itu = rng.choice([(5, 8), (4, 7), (3, 6), (5, 8), (4, 8)])
    elif kind == "ve":
        st.call = rng.choice(["VE", "VA", "VY", "VO"]) + str(rng.randint(1, 9)) + suffix(rng, 2, 3)
        st.state = rng.choice(PROVINCES)
        st.zone, st.itu = rng.choice([(4, 4), (5, 9), (3, 2), (2, 4)])
    else:
        prefix, st.zone, st.itu, _cont = rng.choice(DX_PREFIXES)
        st.call = dx_call(rng, prefix)
        st.state = "DX"
    st.prov = st.state
    st.section = rng.choice(SECTIONS) if kind != "dx" else "DX"
    st.county = rng.choice(CA_COUNTIES) if rng.random() < 0.6 else st.state
    st.name = rng.choice(NAMES)
    st.grid = grid(rng)
    st.fdclass = rng.choice(FD_CLASSES)
    st.power = rng.choice(POWERS)
    return st


# The stations that logs work, drawn once for the corpus (fill_station_bank): kind -> stations.
STATION_BANK = {}


def fill_station_bank(rng):
    for kind, count in (("us", 9000), ("ve", 1500), ("dx", 7000)):
        calls = set()
        bank = []
        for _ in range(count):
            st = new_station(rng, kind)
            if st.call not in calls:
                calls.add(st.call)
                bank.append(st)
        STATION_BANK[kind] = bank


def unique_calls(count, rng):
    """count different plain calls, in a shuffled order."""
    calls = []
    pre = ["K", "W", "N", "AA", "KB", "WB", "DL", "JA", "VE", "G", "F", "I", "PY", "UA"]
    n = 0
    while len(calls) < count:
        p = pre[n % len(pre)]
        rest = n // len(pre)
        d = rest % 10
        rest //= 10
        s = LETTERS[rest % 26] + LETTERS[(rest // 26) % 26] + LETTERS[(rest // 676) % 26]
        calls.append(p + str(d) + s)
        n += 1
    rng.shuffle(calls)
    return calls


def odd_call(rng, st):
    """A call with a designator, longer than 12 characters, in lower case, or with odd bytes."""
    kind = rng.randrange(9)
    c = st.call
    if kind == 0:
        return c + rng.choice(PORTABLE)
    if kind == 1:
        return rng.choice(["DL/", "KH6/", "VE3/", "9A/", "PA/", "VP2E/", "F/"]) + c
    if kind == 2:
        return rng.choice(["VP2E/", "DL/", "KH6/"]) + c + rng.choice(["XYZ/QRP", "/QRP/3", "ABC/P"])
    if kind == 3:
        return c.lower()
    if kind == 4:
        return c[:2] + "\xe9" + c[2:]  # a Latin-1 byte: no UTF-8
    if kind == 5:
        return rng.choice(["<b>", "&amp;", "<script>", "]]>", '"', "'", "\\"]) + c
    if kind == 6:
        return c + rng.choice(["<", ">", "&", "]]>", "</td>", "\x7f", "\x1b[2J"])
    if kind == 7:
        return "".join(rng.choice(LETTERS + "0123456789/") for _ in range(rng.randint(13, 20)))
    return c + "/" + c  # twice, with a slash


# ---------------------------------------------------------------------------------------------
# Time: minutes from the log's first day, written as date and time texts.

DATE_STYLES = ["iso", "iso", "iso", "iso", "slash", "compact", "dmy", "mixed"]
TIME_STYLES = ["hhmm", "hhmm", "hhmm", "hhmm", "colon", "dot", "nozero", "seconds"]


def date_text(base, minute, style, rng):
    d = base + datetime.timedelta(minutes=minute)
    if style == "mixed":
        style = rng.choice(["iso", "slash"])
    if style == "iso":
        return "%04d-%02d-%02d" % (d.year, d.month, d.day)
    if style == "slash":
        return "%04d/%02d/%02d" % (d.year, d.month, d.day)
    if style == "compact":
        return "%04d%02d%02d" % (d.year, d.month, d.day)
    return "%02d-%02d-%04d" % (d.day, d.month, d.year)


def time_text(base, minute, style):
    d = base + datetime.timedelta(minutes=minute)
    if style == "hhmm":
        return "%02d%02d" % (d.hour, d.minute)
    if style == "colon":
        return "%02d:%02d" % (d.hour, d.minute)
    if style == "dot":
        return "%02d.%02d" % (d.hour, d.minute)
    if style == "nozero":
        return "%d%02d" % (d.hour, d.minute)
    return "%02d%02d%02d" % (d.hour, d.minute, 0)


# ---------------------------------------------------------------------------------------------
# One log as it is built: its header lines, its QSOs (as dictionaries until they are written),
# the lines around them.

class Log:
    def __init__(self, rng, contest, theme):
        self.rng = rng
        self.contest = contest  # the name in CONTEST:
        family, bands, modes, start, hour, rule = CONTESTS[contest]
        self.family, self.bands, self.modes, self.rule = family, bands, modes, rule
        self.base = datetime.datetime(start[0], start[1], start[2], 0, 0)
        self.start_minute = hour * 60
        self.theme = theme
        self.tags = set()
        self.header = []  # header lines before the first QSO
        self.qsos = []  # dicts: band, freq, mode, minute, call, st, sent, rcvd, tx
        self.me = new_station(rng)
        if family in ("ss", "naqp", "sprint", "fd", "cqp", "arrl160", "cq160", "arrlrtty"):
            if rng.random() < 0.8:
                self.me = new_station(rng, "us")
        if family == "cqp" and rng.random() < 0.3:
            self.me.county = rng.choice(CA_COUNTIES)
        self.dx_station = False
        self.multi2 = False
        self.mixed = False
        self.date_style = "iso"
        self.time_style = "hhmm"
        self.crlf = False
        self.tabs = 0.0  # the share of QSO lines with a tab among their blanks
        self.aligned = rng.random() < 0.4  # fields padded to columns, as loggers write them
        self.end_of_log = True
        self.final_eol = True
        self.after_end = []  # lines after END-OF-LOG:
        self.inserts = []  # (QSO index, line): lines before the QSO of that index
        self.replace = {}  # QSO index -> line in place of the QSO's own
        self.keep_order = True
        self.stations = []  # the pool of stations worked
        self.grids = False  # STEW-PERRY: the grid layout, without signal reports
        self.complete = False  # every received exchange written (no "Exchange missing")

    # --- stations and exchanges

    def pool(self, n, kind=None):
        """Adds n stations of the bank to the log's pool, of the kinds its contest works."""
        rng = self.rng
        fam = self.family
        kinds = ["us", "ve", "dx"]
        weights = [5, 1, 4]
        if kind is not None:
            kinds, weights = [kind], [1]
        elif fam in ("ss", "naqp", "sprint", "fd", "cqp"):
            weights = [8, 2, 1]
        elif fam == "arrldx":
            weights = [0, 0, 1] if not self.me.dx else [4, 1, 0]
        for k in rng.choices(kinds, weights, k=n):
            self.stations.append(rng.choice(STATION_BANK[k]))

    def exchange(self, st, mode):
        """(sent fields, received fields) of a QSO with st, after the calls."""
        me, rng, fam = self.me, self.rng, self.family
        rst = "59" if mode in ("PH", "SSB", "USB", "LSB", "FM", "AM") else "599"
        if rng.random() < 0.03:
            rst = pick(rng, ["5NN", "579", "55", "5995", "3"])
        me.serial += 1
        st.serial += 1
        if fam == "arrldx":
            if self.dx_station:
                return [rst, me.power], [rst, st.state if not st.dx else "DX"]
            return [rst, me.state], [rst, st.power]
        if fam == "arrlrtty":
            mine = me.state if not me.dx else "%04d" % me.serial
            theirs = st.state if not st.dx else "%04d" % between(rng, 1, 900)
            return [rst, mine], [rst, theirs]
        if fam == "arrl10":
            if st.call.endswith("/MM"):
                theirs = pick(rng, ["R1", "R2", "R3"])
            elif st.dx:
                theirs = pick(rng, ["%03d" % between(rng, 1, 999)] + MEX_STATES)
            else:
                theirs = st.state
            return [rst, me.state if not me.dx else "%03d" % me.serial], [rst, theirs]
        if fam == "arrl160":
            mine = me.section if not me.dx else "---"
            if st.dx:
                return [rst, mine], [rst] + ([] if rng.random() < 0.5 and not self.complete
                                             else ["DX"])
            return [rst, mine], [rst, st.section]
        if fam == "cqp":
            return (["%04d" % me.serial, me.county],
                    ["%04d" % st.serial if rng.random() < 0.8 else str(st.serial), st.county])
        if fam == "cqww":
            zone = str(st.zone) if rng.random() < 0.5 else "%02d" % st.zone
            sent, rcvd = [rst, "%02d" % me.zone], [rst, zone]
            if mode in ("RY", "DG", "RTTY"):
                sent.append(me.state if not me.dx else "DX")
                rcvd.append(st.state if not st.dx else "DX")
            return sent, rcvd
        if fam == "cq160":
            mine = me.state if not me.dx else "%02d" % me.zone
            theirs = st.state if not st.dx else str(st.zone)
            return [rst, mine], [rst, theirs]
        if fam == "wpx":
            return [rst, "%03d" % me.serial], [rst, str(between(rng, 1, 2500))]
        if fam == "iaru":
            theirs = str(st.itu) if rng.random() < 0.85 else pick(rng, SOCIETIES)
            return [rst, str(me.itu)], [rst, theirs]
        if fam == "stew":
            if self.grids:
                return [me.grid], [st.grid]
            return [rst, me.grid], [rst, st.grid]
        if fam == "ss":
            prec = pick(rng, "ABQMUS")
            chk = "%02d" % between(rng, 0, 99)
            return ([str(me.serial), pick(rng, "ABQMUS"), "%02d" % between(rng, 50, 99),
                     me.section],
                    [str(st.serial), prec, chk, st.section])
        if fam == "naqp":
            return [me.name, me.state], [st.name, st.state if not st.dx else "DX"]
        if fam == "sprint":
            return ([str(me.serial), me.name, me.state],
                    [str(st.serial), st.name, st.state if not st.dx else "DX"])
        if fam == "fd":
            return [me.fdclass, me.section], [st.fdclass, st.section]
        if fam == "ntc":
            return ([rst, me.name, str(between(rng, 1, 400))],
                    [rst, st.name, str(between(rng, 1, 400))])
        if fam == "vhf":
            return [me.grid], [st.grid]
        if fam == "wae":
            return [rst, "%03d" % me.serial], [rst, "%03d" % between(rng, 1, 900)]
        return [rst], [rst]

    # --- frequencies and modes

    def frequency(self, band, mode):
        part = (CW_PART if mode == "CW" else DG_PART if mode in ("RY", "DG", "RTTY") else
                PH_PART)[band]
        return str(between(self.rng, part[0], part[1]))

    # --- the QSO lines

    def qso_line(self, q):
        me = self.me
        fields = [q["freq"], q["mode"], q["date"], q["time"], me.call]
        fields += q["sent"]
        fields.append(q["call"])
        fields += q["rcvd"]
        if q.get("tx") is not None:
            fields.append(q["tx"])
        if self.tabs and self.rng.random() < self.tabs:
            # a tab in place of a blank, beside one, or after the last field: the tab is part
            # of a field to the reading
            at = int(self.rng.random() * (len(fields) + 1))
            tab = pick(self.rng, ["\t", " \t", "\t "])
            if at == len(fields):
                fields[-1] += "\t"
            elif at > 0:
                fields[at] = tab + fields[at]
        if not self.aligned:
            return "QSO: " + " ".join(fields)
        # in columns: the frequency to the right, the others to the left
        out = [fields[0].rjust(6), fields[1].ljust(2), fields[2], fields[3], me.call.ljust(13)]
        out += [f.ljust(4) for f in q["sent"]]
        out.append(q["call"].ljust(13))
        out += [f.ljust(4) for f in q["rcvd"]]
        if q.get("tx") is not None:
            out.append(q["tx"])
        text = "QSO: " + " ".join(out)
        return text.rstrip() if self.rng.random() < 0.2 else text


# ---------------------------------------------------------------------------------------------
# The QSO sequence: a clock, bands and modes, new calls and repeats.

class Sequence:
    """Adds QSOs to a log: the clock steps, the band and mode change now and then, and each QSO
    is a new call or a repeat of one already worked (a dupe or a QSO on another band or mode)."""

    def __init__(self, log):
        self.log = log
        self.rng = log.rng
        self.minute = log.start_minute
        self.band = log.rng.choice(log.bands)
        self.mode = log.rng.choice(log.modes)
        self.worked = []  # (call, station, band, mode)
        self.sheet = {}  # the dupe sheet as the program keeps it: call -> set of (band, mode)
        self.next_new = 0
        self.last_counted_tx = None
        self.tx_of_band = {}

    def mode_class(self, mode):
        m = mode[:2]
        return m if m in ("CW", "PH", "RY") else None

    def is_dupe(self, call, band, mode):
        log = self.log
        seen = self.sheet.get(call[:12])
        if seen is None:
            return False
        if log.rule == "once":
            return True
        return (band, self.mode_class(mode)) in seen

    def count(self, call, band, mode):
        self.sheet.setdefault(call[:12], set()).add((band, self.mode_class(mode)))

    def step(self, gap=None):
        rng = self.rng
        if gap is None:
            r = rng.random()
            gap = 0 if r < 0.25 else 1 if r < 0.6 else between(rng, 2, 6) if r < 0.97 else \
                between(rng, 30, 200)
        self.minute += gap

    def maybe_move(self, p_band=0.06, p_mode=0.05):
        rng, log = self.rng, self.log
        if rng.random() < p_band and len(log.bands) > 1:
            self.band = pick(rng, log.bands)
        if rng.random() < p_mode and len(log.modes) > 1:
            self.mode = pick(rng, log.modes)

    def station(self):
        """The next station of the pool whose call has not been worked."""
        log = self.log
        while True:
            if self.next_new >= len(log.stations):
                log.pool(max(8, len(log.stations) // 2))
            st = log.stations[self.next_new]
            self.next_new += 1
            if st.call[:12] not in self.sheet:
                return st

    def add(self, st=None, call=None, band=None, mode=None, tx="auto", freq=None, gap=None):
        """Adds one QSO and returns it; st None for a new station."""
        log, rng = self.log, self.rng
        self.step(gap)
        if st is None:
            st = self.station()
        band = self.band if band is None else band
        mode = self.mode if mode is None else mode
        call = st.call if call is None else call
        sent, rcvd = log.exchange(st, mode)
        q = {"band": band, "mode": mode, "minute": self.minute, "call": call, "st": st,
             "sent": sent, "rcvd": rcvd, "tx": None,
             "freq": freq if freq is not None else log.frequency(band, mode)}
        dupe = self.is_dupe(call, band, mode)
        q["dupe"] = dupe
        if log.multi2:
            if tx == "auto":
                tx = self.tx_of_band.setdefault(band, pick(rng, ["0", "1"]))
            q["tx"] = tx
        if not dupe:
            self.count(call, band, mode)
            if q["tx"] is not None:  # a record without the field leaves the transmitter
                self.last_counted_tx = q["tx"]
        self.worked.append((call, st, band, mode))
        log.qsos.append(q)
        return q

    def repeat(self, how):
        """A QSO with a call already worked: 'dupe' (same band and mode), 'band' (another band,
        same mode) or 'mode' (same band, another mode)."""
        log, rng = self.log, self.rng
        if not self.worked:
            return self.add()
        call, st, band, mode = rng.choice(self.worked[-60:])
        other_bands = [b for b in log.bands if b != band]
        other_modes = [m for m in log.modes if m != mode]
        if how == "band" and other_bands:
            band = rng.choice(other_bands)
        elif how == "mode" and other_modes:
            mode = rng.choice(other_modes)
        return self.add(st=st, call=call, band=band, mode=mode)

    def run(self, n, p_repeat=0.08):
        rng = self.rng
        for _ in range(n):
            self.maybe_move()
            if rng.random() < p_repeat:
                self.repeat(rng.choice(["dupe", "dupe", "band", "mode"]))
            else:
                self.add()


# ---------------------------------------------------------------------------------------------
# Header lines.

# Every category shape; the valid ones (that the reading without --modern accepts) first.
VALID_CATEGORY_SHAPES = ["c2-single", "c2-assisted", "c2-single-band", "c2-multi-one",
                         "c2-multi-two", "c2-multi-multi", "c2-mixed", "c2-multi-op", "c2-one",
                         "c2-lower", "c3-single", "c3-multi-one", "c3-multi-two", "c3-mode-mixed",
                         "c3-unlimited", "c2-then-c3", "c3-then-c2", "c2-multi-two-mixed"]
CATEGORY_SHAPES = VALID_CATEGORY_SHAPES + ["checklog", "c3-checklog", "missing", "empty",
                                           "c3-empty", "invalid", "c3-transmitter-only"]


def category_lines(rng, log, shape=None):
    """The category lines of one of the shapes; sets the log's multi2 and mixed flags the way
    the reading will."""
    shapes = CATEGORY_SHAPES
    if shape is None:
        shape = rng.choice(shapes)
    lines = []
    power = rng.choice(["HIGH", "LOW", "QRP"])
    if shape == "c2-single":
        lines = ["CATEGORY: SINGLE-OP ALL " + power]
    elif shape == "c2-assisted":
        lines = ["CATEGORY: SINGLE-OP-ASSISTED ALL " + power]
    elif shape == "c2-single-band":
        lines = ["CATEGORY: SINGLE-OP %sM %s" % (rng.choice(["15", "20", "40", "160"]), power)]
    elif shape == "c2-multi-one":
        lines = ["CATEGORY: MULTI-ONE" + rng.choice(["", " ALL HIGH"])]
    elif shape == "c2-multi-two":
        lines = ["CATEGORY: MULTI-TWO" + rng.choice(["", " ALL HIGH", " ALL LOW"])]
        log.multi2 = True
    elif shape == "c2-multi-two-mixed":
        lines = ["CATEGORY: MULTI-TWO ALL HIGH MIXED"]
        log.multi2 = log.mixed = True
    elif shape == "c2-multi-multi":
        lines = ["CATEGORY: MULTI-MULTI" + rng.choice(["", " MIXED"])]
        log.mixed = "MIXED" in lines[0]
    elif shape == "c2-mixed":
        lines = ["CATEGORY: SINGLE-OP ALL %s MIXED" % power]
        log.mixed = True
    elif shape == "c2-multi-op":
        lines = ["CATEGORY: MULTI-OP"]
    elif shape == "c2-one":
        lines = ["CATEGORY: ONE"]
    elif shape == "c2-lower":
        lines = ["CATEGORY: single-op all low" + rng.choice(["", " mixed"])]
        log.mixed = "mixed" in lines[0]
    elif shape in ("c3-single", "c3-multi-one", "c3-multi-two", "c3-mode-mixed", "c3-unlimited"):
        op = "SINGLE-OP" if shape in ("c3-single", "c3-mode-mixed") else "MULTI-OP"
        tx = {"c3-multi-two": "TWO", "c3-unlimited": "UNLIMITED"}.get(shape, "ONE")
        lines = ["CATEGORY-OPERATOR: " + op, "CATEGORY-TRANSMITTER: " + tx,
                 "CATEGORY-POWER: " + power, "CATEGORY-BAND: ALL",
                 "CATEGORY-MODE: " + ("MIXED" if shape == "c3-mode-mixed" else
                                      rng.choice(["CW", "SSB", "MIXED", "RTTY", "DIGI"])),
                 "CATEGORY-ASSISTED: " + rng.choice(["ASSISTED", "NON-ASSISTED"])]
        rng.shuffle(lines)
        log.multi2 = tx == "TWO"
    elif shape == "c2-then-c3":
        lines = ["CATEGORY: SINGLE-OP ALL HIGH", "CATEGORY-OPERATOR: MULTI-OP",
                 "CATEGORY-TRANSMITTER: " + rng.choice(["ONE", "TWO"])]
        log.multi2 = lines[2].endswith("TWO")
    elif shape == "c3-then-c2":
        lines = ["CATEGORY-OPERATOR: SINGLE-OP", "CATEGORY: MULTI-TWO MIXED"]  # second ignored
    elif shape == "checklog":
        lines = ["CATEGORY: CHECKLOG"]
    elif shape == "c3-checklog":
        lines = ["CATEGORY-OPERATOR: CHECKLOG", "CATEGORY-TRANSMITTER: ONE"]
    elif shape == "missing":
        lines = []
    elif shape == "empty":
        lines = ["CATEGORY:" + rng.choice(["", " ", "   "])]
    elif shape == "c3-empty":
        lines = ["CATEGORY-OPERATOR:", "CATEGORY-TRANSMITTER: TWO"]
        log.multi2 = True
    elif shape == "invalid":
        lines = ["CATEGORY: " + rng.choice(["SO-AB", "SINGLE OP", "SOAB HP", "M/S", "SWL",
                                            "Single-Op"])]
    elif shape == "c3-transmitter-only":
        lines = ["CATEGORY-TRANSMITTER: " + rng.choice(["ONE", "TWO"])]
        log.multi2 = lines[0].endswith("TWO")
    log.tags.add("category:" + shape)
    return lines


def station_lines(rng, log):
    """CALLSIGN:, the location lines, and others that a logger writes."""
    me = log.me
    lines = ["CALLSIGN: " + me.call]
    r = rng.random()
    if me.dx and r < 0.5:
        lines.append(rng.choice(["ARRL-SECTION: DX", "LOCATION: DX", "ARRL-SECTION: dx",
                                 "ARRL-SECTION: DX ", "LOCATION: dx"]))
        log.tags.add("location:" + lines[-1].split(":")[0].lower() + "-dx")
    elif r < 0.8:
        lines.append(rng.choice(["ARRL-SECTION: ", "LOCATION: "]) +
                     (me.section if not me.dx else rng.choice(["DX", "EU", ""])))
    if rng.random() < 0.5:
        lines.append("OPERATORS: " + " ".join([me.call] + [us_call(rng) for _ in
                                                          range(rng.randrange(4))]))
    if rng.random() < 0.4:
        lines.append("NAME: " + rng.choice(["Hans Meyer", "Zoë Dubois".encode().decode("latin-1"),
                                            "J\xf6rg M\xfcller", "Bob <b>Smith</b> & Co"]))
    if rng.random() < 0.3:
        lines.append("CLAIMED-SCORE: %d" % rng.randint(0, 999999))
    if rng.random() < 0.3:
        lines.append("CREATED-BY: " + rng.choice(["N1MM Logger+ 1.0", "Not1MM v0.0.0-test",
                                                  "DXLog.net v2.6.18", "WriteLog V12.53E",
                                                  "HAND"]))
    if rng.random() < 0.2:
        lines.append("SOAPBOX: " + rng.choice(["Great fun!", "<script>alert(1)</script>",
                                               "73 & thanks ]]> all", "\xe9t\xe9 \xff\xfe"]))
    return lines


def start_lines(rng, log, contest_line=True):
    lines = [rng.choice(["START-OF-LOG: 3.0", "START-OF-LOG: 3.0", "START-OF-LOG: 2.0",
                         "START-OF-LOG:"])]
    if contest_line:
        lines.append("CONTEST: " + log.contest)
    return lines


def standard_header(rng, log, shape=None, contest_line=True):
    """The header: the start, then CONTEST:, the station's lines and the category lines in a
    random order (the category lines kept in theirs)."""
    lines = start_lines(rng, log, contest_line)
    rest = lines[1:] + station_lines(rng, log)
    rng.shuffle(rest)
    at = rng.randint(0, len(rest))
    log.header = lines[:1] + rest[:at] + category_lines(rng, log, shape) + rest[at:]
    log.dx_station = any(line.split(":")[0] in ("ARRL-SECTION", "LOCATION") and
                         line.split(":", 1)[1].strip().upper() == "DX" for line in log.header)
    log.me.dx = log.me.dx or log.dx_station


# ---------------------------------------------------------------------------------------------
# Writing a log: its lines, in order, with the lines around the QSOs; its bytes.

def render(log):
    rng = log.rng
    dates, times = {}, {}  # by minute
    mixed = log.date_style == "mixed"
    for q in log.qsos:
        if "date" not in q:
            m = q["minute"]
            if mixed:
                q["date"] = date_text(log.base, m, "mixed", rng)
            else:
                q["date"] = dates.get(m) or dates.setdefault(m, date_text(log.base, m,
                                                                          log.date_style, rng))
            q["time"] = times.get(m) or times.setdefault(m, time_text(log.base, m,
                                                                      log.time_style))
    qsos = log.qsos
    if not log.keep_order:  # a web form's log: sorted by band, then time
        qsos = sorted(qsos, key=lambda q: (-q["band"], q["minute"]))
    lines = list(log.header)
    inserts = {}
    for i, line in log.inserts:
        inserts.setdefault(i, []).append(line)
    for i, q in enumerate(qsos):
        lines += inserts.get(i, [])
        lines.append(log.replace.get(i, None) or log.qso_line(q))
    lines += inserts.get(len(qsos), [])
    if log.end_of_log:
        lines.append("END-OF-LOG:")
    lines += log.after_end
    eol = "\r\n" if log.crlf else "\n"
    text = eol.join(lines) + (eol if log.final_eol else "")
    return text.encode("latin-1", "replace")


# ---------------------------------------------------------------------------------------------
# The themes. Each fills a log; the features add to any log.

def plain_log(rng, contest, theme, n, shape=None):
    """A log of n QSOs of the contest; of the category shape, or mostly of a valid one."""
    log = Log(rng, contest, theme)
    log.grids = log.family == "stew" and rng.random() < 0.4
    if shape is None:
        shape = rng.choice(VALID_CATEGORY_SHAPES if rng.random() < 0.92 else CATEGORY_SHAPES)
    standard_header(rng, log, shape)
    log.pool(max(4, n))
    seq = Sequence(log)
    seq.run(n)
    return log, seq


def qso_count(rng):
    r = rng.random()
    if r < 0.55:
        return rng.randint(1, 60)
    if r < 0.9:
        return rng.randint(60, 250)
    return rng.randint(250, 400)


def theme_contest(rng, i):
    names = ACCEPTED + PRESENT_DAY + OUTSIDE + REFUSED
    contest = names[i % len(names)]
    log, seq = plain_log(rng, contest, "contest", qso_count(rng),
                         rng.choice(["c2-single", "c3-single", "c2-multi-one", "c3-multi-one",
                                     "c2-assisted"]))
    if contest == "" and rng.random() < 0.5:
        log.header = [h for h in log.header if not h.startswith("CONTEST:")]
        log.tags.add("contest:missing")
    elif contest == "":
        log.tags.add("contest:empty")
    else:
        log.tags.add("contest:" + contest)
        if rng.random() < 0.15:  # the same name in lower case, or with no blank after ':'
            log.header = [("CONTEST:" + contest if rng.random() < 0.5 else
                           "CONTEST: " + contest.lower()) if h.startswith("CONTEST:") else h
                          for h in log.header]
            log.tags.add("contest-spelling")
    return log


def theme_category(rng, i):
    shapes = CATEGORY_SHAPES
    shape = shapes[i % len(shapes)]
    contest = rng.choice(ACCEPTED + PRESENT_DAY + OUTSIDE[:2])
    log, seq = plain_log(rng, contest, "category", qso_count(rng), shape)
    if rng.random() < 0.3:  # the DX station, said one way or the other
        log.header.insert(2, rng.choice(["ARRL-SECTION: DX", "LOCATION: DX"]))
        log.tags.add("location:dx")
    return log


def theme_two_tx(rng, i):
    """Two-transmitter logs; one in three built so that a dupe's field matters in every run."""
    sure = i % 3 == 0
    if sure:
        contest = TWO_TX_SURE_CONTESTS[(i // 3) % len(TWO_TX_SURE_CONTESTS)]
    else:
        contest = rng.choice(TWO_TX_SURE_CONTESTS + ["NAQP-CW", "NCCC-CQP", "WAE-CW",
                                                     "NTC-QSO-PARTY", "STEW-PERRY"])
    log = Log(rng, contest, "two-tx")
    log.complete = sure
    log.grids = log.family == "stew" and not sure and rng.random() < 0.5
    standard_header(rng, log, rng.choice(["c2-multi-two", "c3-multi-two"] +
                                         ([] if sure else ["c2-multi-two-mixed"])))
    log.multi2 = True
    n = qso_count(rng)
    log.pool(n + 10)
    seq = Sequence(log)
    values = ["0", "1"]
    if not sure and rng.random() < 0.3:
        values += rng.sample(["2", "A", "B", "R1", "00", "01", "3", "RUN", "MULT"], 2)
        log.tags.add("two-tx:other-values")
    p_missing = 0.0
    if not sure:
        p_missing = rng.choice([0.0, 0.0, 0.05, 0.3, 1.0])
        if p_missing == 1.0:
            log.tags.add("two-tx:no-fields")
        elif p_missing > 0:
            log.tags.add("two-tx:some-fields")
    shapes = 0
    first = True
    while len(log.qsos) < n:
        seq.maybe_move()
        r = rng.random()
        if r < 0.07 and len(seq.worked) > 2:
            # a dupe, its field another transmitter than the one before it; then, often, a
            # record without the field (a new call, or itself a dupe)
            call, st, band, mode = rng.choice(seq.worked)
            before = seq.last_counted_tx
            # A sure log moves contacts one way only, from the first record's transmitter to
            # the other, so that no two of its dupes undo each other in the tables.
            if sure and before != log.qsos[0]["tx"]:
                continue
            other = [v for v in values if v != before] or values
            q = seq.add(st=st, call=call, band=band, mode=mode, tx=rng.choice(other))
            if sure and not q["dupe"]:
                continue
            follow = rng.random()
            if sure or follow < 0.6:
                for _ in range(0 if sure else rng.choice([0, 0, 1])):
                    w = rng.choice(seq.worked)
                    seq.add(st=w[1], call=w[0], band=w[2], mode=w[3], tx=rng.choice(values))
                nq = seq.add(tx=None)
                if not nq["dupe"]:
                    shapes += 1
            elif follow < 0.8:
                seq.add(tx=None, st=q["st"], call=q["call"], band=q["band"], mode=q["mode"])
        elif r < 0.12:
            seq.repeat(rng.choice(["dupe", "band", "mode"]))
        else:
            tx = rng.choice(values) if rng.random() < 0.1 else "auto"
            if not first and rng.random() < p_missing:
                tx = None
            seq.add(tx=tx)
        first = False
    if sure:
        if shapes == 0:  # at least one: a dupe with the other transmitter, then a new call
            first_tx = log.qsos[0]["tx"]
            if seq.last_counted_tx != first_tx:
                seq.add(tx=first_tx)
            call, st, band, mode = seq.worked[-1]
            seq.add(st=st, call=call, band=band, mode=mode, tx="1" if first_tx == "0" else "0")
            seq.add(tx=None)
            shapes += 1
        log.tags.add("two-tx-dupe-then-no-tx-sure")
    log.tags.add("two-tx:" + contest)
    return log


MODE_TEXTS = ["CW", "PH", "SSB", "USB", "LSB", "RY", "RTTY", "DG", "FM", "AM", "PSK", "FT8",
              "cw", "PHONE", "DIGI", "MFSK"]


def theme_modes(rng, i):
    contest = rng.choice(["CA-QSO-PARTY", "IARU-HF", "ARRL-10", "FIELD-DAY", "ARRL-FD",
                          "CQ-WW-CW", "ARRL-RTTY", "NCCC-CQP", "CQ-WPX-CW", "NAQP-CW",
                          "STEW-PERRY", "ARRL-VHF-JAN"])
    log = Log(rng, contest, "modes")
    log.grids = log.family == "stew" and rng.random() < 0.5
    standard_header(rng, log, rng.choice(["c2-mixed", "c3-mode-mixed", "c2-multi-two-mixed",
                                          "c2-lower", "c2-single", "c2-multi-multi"]))
    n = qso_count(rng)
    log.pool(n)
    log.modes = rng.sample(MODE_TEXTS, rng.randint(2, 6))
    if rng.random() < 0.5:
        log.modes[0] = "CW"
    log.tags.add("modes:" + "+".join(sorted(log.modes)))
    seq = Sequence(log)
    seq.run(n, p_repeat=0.15)
    return log


def theme_dupes(rng, i):
    contest = rng.choice(ACCEPTED + ["NCCC-CQP", "ARRL-FD", "WAE-CW"])
    log, seq = plain_log(rng, contest, "dupes", 0)
    n = qso_count(rng)
    if len(log.modes) == 1 and rng.random() < 0.5:  # a second mode: dupes by mode too
        log.modes = log.modes + [rng.choice([m for m in ["PH", "CW", "RY"] if m not in log.modes])]
    kinds = ["dupe", "band", "mode"]
    while len(log.qsos) < n:
        seq.maybe_move(0.15, 0.15)
        if rng.random() < 0.35:
            seq.repeat(rng.choice(kinds))
        else:
            seq.add()
    log.tags.add("dupes:" + log.rule)
    return log


def theme_bands(rng, i):
    contest = rng.choice(["CQ-WW-CW", "CQ-WPX-CW", "ARRL-DX-CW", "CA-QSO-PARTY", "NAQP-CW",
                          "NA-SPRINT-CW", "IARU-HF", "ARRL-RTTY", "CQ-WW-SSB", "FIELD-DAY",
                          "NA-SPRINT-CW", "WAE-CW"])
    log = Log(rng, contest, "bands")
    standard_header(rng, log, rng.choice(["c2-single", "c3-single", "c2-multi-one",
                                          "c3-multi-two"]))
    seq = Sequence(log)
    k = rng.randint(1, 40)
    log.pool(k * 3 + 10)
    regulars = log.stations[:k]
    seq.next_new = k
    bands = log.bands[:]
    if rng.random() < 0.3 and contest.startswith("NA-SPRINT"):
        bands = [2, 3, 4, 5, 1]  # sprint logs with QSOs off its bands too
    for b in (bands if rng.random() < 0.7 else rng.sample(bands, len(bands))):
        seq.band = b
        sample = regulars if rng.random() < 0.6 else rng.sample(regulars, rng.randint(0, k))
        for st in sample:
            seq.add(st=st, band=b)
            if rng.random() < 0.3:
                seq.add()
        if rng.random() < 0.2:
            seq.step(rng.randint(20, 90))
    log.tags.add("bands:%d-calls-on-%d-bands" % (k, len(bands)))
    return log


def theme_calls(rng, i):
    contest = rng.choice(ACCEPTED + ["WAE-CW", "NTC-QSO-PARTY"])
    log, seq = plain_log(rng, contest, "calls", 0)
    n = qso_count(rng)
    log.pool(n)
    for _ in range(n):
        seq.maybe_move()
        st = seq.station()
        call = odd_call(rng, st) if rng.random() < 0.35 else st.call
        q = seq.add(st=st, call=call)
        if rng.random() < 0.05:
            seq.add(st=st, call=call, band=q["band"], mode=q["mode"])  # a dupe of the odd call
    if log.family in ("cqww", "cq160", "iaru"):
        for q in log.qsos:  # one-digit zones
            if len(q["rcvd"]) > 1 and q["rcvd"][1].isdigit() and rng.random() < 0.5:
                q["rcvd"][1] = str(int(q["rcvd"][1]))
        log.tags.add("calls:one-digit-zones")
    log.tags.add("calls:odd")
    return log


def theme_times(rng, i):
    contest = rng.choice(ACCEPTED + ["NCCC-CQP", "WAE-CW", "ARRL-FD"])
    log, seq = plain_log(rng, contest, "times", 0)
    n = qso_count(rng)
    kind = i % 9
    if kind == 0:  # midnight and day changes, long gaps
        seq.minute = rng.choice([23 * 60 + 30, 23 * 60 + 55, 22 * 60])
        log.tags.add("times:midnight")
    elif kind == 1:  # more than two days: past the last hour slot
        log.tags.add("times:over-two-days")
    elif kind == 2:
        log.date_style = rng.choice(["slash", "compact", "dmy", "mixed"])
        log.tags.add("times:date-" + log.date_style)
    elif kind == 3:
        log.time_style = rng.choice(["colon", "dot", "nozero", "seconds"])
        log.tags.add("times:time-" + log.time_style)
    elif kind == 4:
        log.keep_order = False
        log.tags.add("times:sorted-by-band")
    elif kind == 5:
        log.tabs = rng.choice([0.02, 0.1, 0.5, 1.0])
        log.tags.add("times:tabs")
    elif kind == 6:
        seq.minute -= rng.randint(0, 600)  # QSOs before the contest's hours
        log.tags.add("times:before-window")
    elif kind == 7:
        log.tags.add("times:step-back")
    else:
        log.tags.add("times:gaps")
    while len(log.qsos) < n:
        seq.maybe_move()
        r = rng.random()
        if kind == 1 and r < 0.05:
            seq.step(rng.randint(300, 900))
        elif kind in (0, 8) and r < 0.04:
            seq.step(rng.randint(60, 600))
        if kind == 7 and r > 0.9 and log.qsos:
            seq.minute -= rng.choice([1, 2, 1, 2, 3, 0])  # 1-2 allowed; 3 stops (rarely)
            seq.add(gap=0)
            continue
        seq.add()
    if kind == 5 and rng.random() < 0.5:
        log.header = [h.replace(": ", ":\t", 1) for h in log.header]
    return log


def set_token(tokens, at, text):
    """Puts text in field at of a record's fields, or after its last field."""
    if at < len(tokens):
        tokens[at] = text
    else:
        tokens.append(text)


def bad_line(rng, log, q, kind):
    """The QSO line of q broken the way kind says."""
    line = log.qso_line(q)
    tokens = [t for t in line[5:].split(" ") if t]
    sent_at = 5  # the index in tokens of the first sent field after the call
    rcall_at = sent_at + len(q["sent"])
    if kind == "freq-letter":
        return "QSO: " + rng.choice(["l4025", "CW", "-14025", ".14025", "F14025", "\xb514025"]) + \
            " " + " ".join(tokens[1:])
    if kind == "freq-missing":
        return "QSO:"
    if kind == "sent-rst":
        set_token(tokens, sent_at, rng.choice(["S9", "ABC", "---", "N", "/599"]))
    elif kind == "rcvd-rst":
        if len(tokens) > rcall_at + 1:
            tokens[rcall_at + 1] = rng.choice(["NN", "S9", "?", "x59"])
        else:
            tokens = tokens[:rcall_at + 1]
    elif kind == "cut-after-call":
        tokens = tokens[:5]
    elif kind == "cut-after-rcall":
        tokens = tokens[:rcall_at + 1]
    elif kind == "cut-after-date":
        tokens = tokens[:3]
    elif kind.startswith("ss-"):
        at = {"ss-sent-serial": 5, "ss-sent-prec": 6, "ss-sent-check": 7, "ss-sent-section": 8,
              "ss-rx-call": 9, "ss-rx-serial": 10, "ss-rx-prec": 11, "ss-rx-check": 12,
              "ss-rx-section": 13}[kind]
        if rng.random() < 0.3 and kind != "ss-rx-call":
            tokens = tokens[:at]  # the record ends where the field should be
        else:
            bad = {"ss-sent-serial": "A1", "ss-sent-prec": "7", "ss-sent-check": "X5",
                   "ss-sent-section": "9CT", "ss-rx-call": "/K1ABC", "ss-rx-serial": "Q",
                   "ss-rx-prec": "12", "ss-rx-check": "AB", "ss-rx-section": "0NS"}[kind]
            set_token(tokens, at, bad)
    elif kind.startswith("naqp-") or kind.startswith("sprint-"):
        at = {"naqp-tx-name": 5, "naqp-rx-name": 8, "sprint-tx-serial": 5, "sprint-tx-name": 6,
              "sprint-rx-serial": 9, "sprint-rx-name": 10}[kind]
        if rng.random() < 0.25 and kind.endswith("rx-name"):
            tokens = tokens[:at]  # ends after the received serial or call
        else:
            set_token(tokens, at, rng.choice(["2BOB", "7", "-", "\xe9RIC"]) if "name" in kind
                      else rng.choice(["A", "#1", "X12"]))
    elif kind.startswith("fd-"):
        at = 5 if kind == "fd-tx-cat" else 8
        set_token(tokens, at, rng.choice(["\xb2A", "\xe92A", "\xff"]))
    elif kind == "general-short":
        tokens = tokens[:rng.choice([4, 5])]
    return "QSO: " + " ".join(tokens)


STOP_KINDS = {
    "sig": ["freq-letter", "sent-rst", "rcvd-rst", "cut-after-call", "cut-after-rcall",
            "cut-after-date", "time-back", "freq-missing"],
    "ss": ["freq-letter", "ss-sent-serial", "ss-sent-prec", "ss-sent-check", "ss-sent-section",
           "ss-rx-call", "ss-rx-serial", "ss-rx-prec", "ss-rx-check", "ss-rx-section",
           "time-back", "cut-after-call"],
    "naqp": ["freq-letter", "naqp-tx-name", "naqp-rx-name", "time-back", "cut-after-call"],
    "sprint": ["freq-letter", "sprint-tx-serial", "sprint-tx-name", "sprint-rx-serial",
               "sprint-rx-name", "time-back"],
    "fd": ["freq-letter", "fd-tx-cat", "fd-rx-cat", "time-back"],
    "general": ["freq-letter", "general-short", "time-back"],
}
STOP_LAYOUTS = ["sig", "ss", "naqp", "sprint", "fd", "general", "sig"]
LAYOUT_CONTESTS = {
    "sig": ["ARRL-DX-CW", "ARRL-DX-SSB", "ARRL-RTTY", "ARRL-10", "ARRL-160", "CA-QSO-PARTY",
            "CQ-WW-CW", "CQ-WW-SSB", "CQ-WW-RTTY", "CQ-160-CW", "CQ-WPX-CW", "IARU-HF",
            "STEW-PERRY", "NCCC-CQP"],
    "ss": ["ARRL-SS-CW", "ARRL-SS-SSB"], "naqp": ["NAQP-CW", "NAQP-SSB"],
    "sprint": ["NA-SPRINT-CW"], "fd": ["FIELD-DAY", "ARRL-FD"],
    "general": ["WAE-CW", "NTC-QSO-PARTY", "ARRL-VHF-JAN"]}


def theme_stops(rng, i):
    kinds = ["record", "record", "record", "record", "unsupported", "category", "several",
             "record", "precedent", "many"]
    kind = kinds[i % len(kinds)]
    if kind == "unsupported":
        contest = rng.choice(OUTSIDE + PRESENT_DAY + REFUSED + ["CQ-W", "ARRL-1"])
        if contest not in CONTESTS:
            log = Log(rng, "", "stops")
            log.contest = contest
        else:
            log = Log(rng, contest, "stops")
        log.grids = False
        standard_header(rng, log, "c2-single")
        if rng.random() < 0.2:
            log.header.insert(1, "CONTEST: " + rng.choice(["IARU-HF ", "STEW-PERRY-X",
                                                           "FIELD-DAY-2"]))
        log.pool(20)
        Sequence(log).run(rng.randint(1, 30))
        log.tags.add("stop:unsupported-contest")
        return log
    if kind == "category":
        contest = rng.choice(ACCEPTED)
        log, seq = plain_log(rng, contest, "stops", rng.randint(1, 40),
                             rng.choice(["checklog", "c3-checklog", "missing", "empty",
                                         "c3-empty", "invalid", "c3-transmitter-only"]))
        log.tags.add("stop:category")
        return log
    if kind == "precedent":
        log, seq = plain_log(rng, rng.choice(["ARRL-SS-CW", "ARRL-SS-SSB"]), "stops",
                             rng.randint(5, 80), "c3-single")
        for q in rng.sample(log.qsos, min(3, len(log.qsos))):
            q["rcvd"][1] = rng.choice(["X", "q", "a", "Z", "K", "mM"])
        log.tags.add("ss:unknown-precedent")
        return log
    # The layouts in turn, and the first bad line of each kind of its layout in turn.
    layout = STOP_LAYOUTS[i % len(STOP_LAYOUTS)]
    contest = rng.choice(LAYOUT_CONTESTS[layout])
    log, seq = plain_log(rng, contest, "stops", rng.randint(1, 150 if kind != "many" else 400),
                         rng.choice(["c2-single", "c3-single", "c3-multi-two", "c2-multi-one"]))
    if log.family == "stew" and log.grids:
        layout = "general"
    bad = {"record": 1, "several": rng.randint(2, 9), "many": rng.randint(101, 140)}[kind]
    if kind == "many":
        while len(log.qsos) < bad + 20:
            seq.add()
    for n in range(bad):
        kinds_here = STOP_KINDS[layout]
        k = kinds_here[(i // len(STOP_LAYOUTS)) % len(kinds_here)] if n == 0 else \
            rng.choice(kinds_here)
        if k == "fd-rx-cat" and len(log.qsos) == 0:
            k = "freq-letter"
        if not log.qsos:
            seq.add()
        at = rng.randrange(len(log.qsos))
        if k == "time-back":
            # 3 minutes or more before the record above it, on the same date
            if len(log.qsos) < 2:
                seq.add()
            at = max(1, at)
            before = log.qsos[at - 1]["minute"]
            back = min(rng.randint(3, 30), before % 1440)
            if back < 3:
                k = "freq-letter"
            else:
                q = dict(log.qsos[at])
                q["date"] = date_text(log.base, before, log.date_style, rng)
                q["time"] = time_text(log.base, before - back, log.time_style)
                log.replace[at] = log.qso_line(q)
        if k != "time-back":
            q = log.qsos[at]
            if "date" not in q:
                q["date"] = date_text(log.base, q["minute"], log.date_style, rng)
                q["time"] = time_text(log.base, q["minute"], log.time_style)
            log.replace[at] = bad_line(rng, log, q, k)
        log.tags.add("stop:" + k)
    if kind != "record":
        log.tags.add("stops:%d-bad-lines" % bad if bad < 100 else "stops:over-100-bad-lines")
    return log


def theme_freqs(rng, i):
    kind = i % 6
    contest = rng.choice(ACCEPTED + ["ARRL-VHF-JAN", "ARRL-FD", "WAE-CW", "NTC-QSO-PARTY"])
    if kind in (2, 4) and rng.random() < 0.6:
        contest = rng.choice(["ARRL-VHF-JAN", "ARRL-FD", "FIELD-DAY"])
    log, seq = plain_log(rng, contest, "freqs", 0)
    n = qso_count(rng)
    tokens = ["50", "144", "222", "432", "902", "1.2G", "2.3G", "3.4G", "5.7G", "10G", "24G",
              "47G", "76G", "119G", "142G", "241G", "LIGHT", "70", "300G"]
    for j in range(n):
        seq.maybe_move()
        r = rng.random()
        freq = None
        if kind == 0 and r < 0.3:  # outside the bands, and WARC
            freq = str(rng.choice([10105, 18075, 24900, 5357, 3450, 29800, 13999, 2001, 0, 14351,
                                   136, 472, 7301, 99999999, 1234567890123]))
        elif kind == 1 and r < 0.4:  # a decimal point
            freq = log.frequency(seq.band, seq.mode) + rng.choice([".5", ".50", ".0", ".125"])
        elif kind == 2 and r < (0.5 if log.family in ("vhf", "fd") else 0.05):  # VHF tokens
            freq = rng.choice(tokens)
        elif kind == 3 and r < 0.3:  # in MHz, or padded
            f = int(log.frequency(seq.band, seq.mode))
            freq = rng.choice(["%.3f" % (f / 1000.0), "%d" % (f * 1000), "0" + str(f),
                               str(f) + "k"])
        elif kind == 4 and r < 0.3:  # VHF frequencies in kHz
            freq = str(rng.choice([50125, 144200, 432100, 1296100, 70200, 222100, 10368100]))
        elif kind == 5 and j == 0:  # the first record outside every band
            freq = rng.choice(["50", "10105", "3450"])
        seq.add(freq=freq)
    log.tags.add("freqs:" + ["outside-warc", "decimal", "vhf-tokens", "mhz-padded", "vhf-khz",
                             "first-outside"][kind])
    return log


def theme_lines(rng, i):
    contest = rng.choice(ACCEPTED + ["NCCC-CQP", "ARRL-FD", "WAE-CW"])
    log, seq = plain_log(rng, contest, "lines", qso_count(rng))
    kind = i % 14
    n = len(log.qsos)
    if kind == 0:
        log.crlf = True
        log.tags.add("lines:crlf")
    elif kind == 1:
        log.final_eol = False
        if rng.random() < 0.5:
            log.end_of_log = False  # the last QSO line has no line end
            log.tags.add("lines:last-qso-without-eol")
        else:
            log.tags.add("lines:last-line-without-eol")
    elif kind == 2:  # lines over 254 characters
        log.header.append("SOAPBOX: " + "x" * rng.randint(250, 600))
        if n:
            at = rng.randrange(n)
            q = log.qsos[at]
            q["date"] = date_text(log.base, q["minute"], log.date_style, rng)
            q["time"] = time_text(log.base, q["minute"], log.time_style)
            line = log.qso_line(q)
            if rng.random() < 0.5:
                log.replace[at] = line + " " * (254 - len(line)) + " " + line  # a QSO in piece 2
            else:
                log.replace[at] = line + " " * rng.randint(200, 400)
        log.tags.add("lines:over-254")
    elif kind == 3:
        log.after_end = ["QSO: 14025 CW 2024-01-01 0000 K1ZZ 599 5 W1AW 599 5", "CONTEST: X",
                         "garbage", ""]
        log.tags.add("lines:after-end-of-log")
    elif kind == 4:  # header lines between QSO lines
        for _ in range(rng.randint(1, 4)):
            log.inserts.append((rng.randint(1, max(1, n)), rng.choice(
                ["SOAPBOX: between QSOs", "CALLSIGN: " + us_call(rng), "CATEGORY: MULTI-TWO",
                 "CATEGORY: SINGLE-OP ALL LOW MIXED", "ARRL-SECTION: DX", "LOCATION: DX",
                 "CATEGORY-TRANSMITTER: TWO", "CATEGORY-OPERATOR: MULTI-OP",
                 "OPERATORS: " + us_call(rng), "CATEGORY-MODE: MIXED"])))
        log.tags.add("lines:header-between-qsos")
    elif kind == 5:  # CONTEST: changed after the first QSO
        log.inserts.append((rng.randint(1, max(1, n)), "CONTEST: " + rng.choice(
            ["CQ-WW-CW", "ARRL-SS-CW", "NAQP-CW", "WAE-CW", "IARU-HF-CW", "ARRL-10-M", "",
             "NA-SPRINT-CW", "FIELD-DAY", "STEW-PERRY", "ARRL-160"])))
        log.tags.add("lines:contest-changed")
    elif kind == 6:
        for _ in range(rng.randint(1, 10)):
            log.inserts.append((rng.randint(0, n), rng.choice(
                ["X-QSO: 14025 CW 2024-01-01 0000 K1ZZ 599 5 W1AW 599 5",
                 "QTC: 14025 CW 2024-08-10 0100 K1ZZ 001/10 DL1ABC 0001 OK1AA 123",
                 "X-QSO:", "qso: 14025 CW 2024-01-01 0000 K1ZZ 599 5 W1AW 599 5",
                 " QSO: 14025 CW 2024-01-01 0000 K1ZZ 599 5 W1AW 599 5"])))
        log.tags.add("lines:x-qso-qtc")
    elif kind == 7:
        for _ in range(rng.randint(1, 8)):
            log.inserts.append((rng.randint(0, n), rng.choice(["", " ", "\t", "  \t  "])))
        log.tags.add("lines:empty")
    elif kind == 8:  # bytes that are not UTF-8, and markup, in header values and calls
        log.header.append("SOAPBOX: " + rng.choice(["\xe9\xe8\xff\xfe", "<b>bold</b> & <i>",
                                                    "]]><!--", "\x80\x81\x82", "\xc3\x28"]))
        log.header = [h + "\xe9<&>" if h.startswith(("CALLSIGN:", "OPERATORS:")) else h
                      for h in log.header]
        for q in log.qsos:
            if rng.random() < 0.2:
                q["call"] = odd_call(rng, q["st"])
        log.tags.add("lines:bytes-markup")
    elif kind == 9:  # keyword variants that are no header line
        log.header += [" CONTEST: CQ-WW-CW", "contest: cq-ww-cw", "CONTEST : X",
                       "K" * 40 + ": value", "CALLSIGN:" + log.me.call, "NO COLON HERE"]
        log.tags.add("lines:keyword-variants")
    elif kind == 10:
        log.header.insert(1, "START-OF-LOG: 3.0\x00 hidden")
        log.header.append("SOAPBOX: a NUL \x00 in the middle")
        log.tags.add("lines:nul-byte")
    elif kind == 11:
        log.header.append("OPERATORS: " + " ".join(us_call(rng) for _ in range(30)))
        log.header.append("CALLSIGN: " + "K1" + "X" * 40)
        log.header.append("CONTEST: " + log.contest + " " * rng.randint(0, 1))
        log.tags.add("lines:long-values")
    elif kind == 12:
        log.crlf = True
        log.final_eol = rng.random() < 0.5
        log.inserts.append((rng.randint(0, n), "\r"))
        log.tags.add("lines:crlf-and-cr")
    else:
        log.end_of_log = False
        log.tags.add("lines:no-end-of-log")
    return log


def theme_capacity(rng, i):
    """More unique calls than the dupe sheet holds."""
    contest = ["CQ-WPX-CW", "ARRL-SS-CW", "NAQP-CW"][i % 3]
    log = Log(rng, contest, "capacity")
    standard_header(rng, log, "c3-single")
    calls = unique_calls(27576 + rng.randint(1, 40), rng)
    seq = Sequence(log)
    log.pool(1)
    st = log.stations[0]
    sent, rcvd = log.exchange(st, seq.mode)
    head = "QSO: %s %s " % (log.frequency(seq.band, seq.mode), seq.mode)
    middle = " %s %s " % (log.me.call, " ".join(sent))
    tail = " " + " ".join(rcvd)
    lines = []
    for j, c in enumerate(calls):  # twelve QSOs a minute; written here, as one line each
        minute = log.start_minute + j // 12
        lines.append(head + date_text(log.base, minute, "iso", rng) + " " +
                     time_text(log.base, minute, "hhmm") + middle + c + tail)
    log.inserts.append((0, "\n".join(lines)))
    log.tags.add("stop:dupe-sheet-full")
    return log


def theme_large(rng, i):
    kind = i % 6
    if kind in (0, 1):
        contest = rng.choice(ACCEPTED)
        log, seq = plain_log(rng, contest, "large", rng.randint(1000, 5000))
        log.tags.add("large:thousands")
        return log
    if kind == 2:  # more than 399 multipliers
        contest = rng.choice(["NAQP-CW", "CQ-WW-CW", "IARU-HF", "ARRL-10", "CA-QSO-PARTY"])
        log, seq = plain_log(rng, contest, "large", rng.randint(420, 700), "c3-single")
        for j, q in enumerate(log.qsos):
            if log.family == "naqp":
                q["rcvd"][1] = "Q%d" % j
            elif len(q["rcvd"]) > 1:
                q["rcvd"][1] = "M%d" % j
        log.tags.add("large:over-399-multipliers")
        return log
    if kind == 3:  # more than 500 names
        contest = rng.choice(["NAQP-CW", "NA-SPRINT-CW"])
        log, seq = plain_log(rng, contest, "large", rng.randint(520, 800), "c3-single")
        for j, q in enumerate(log.qsos):
            q["rcvd"][-2] = "NAME%s%s%d" % (LETTERS[j % 26], LETTERS[(j // 26) % 26], j)
        log.tags.add("large:over-500-names")
        return log
    if kind == 4:  # more than 200 header lines
        contest = rng.choice(ACCEPTED)
        log, seq = plain_log(rng, contest, "large", rng.randint(1, 100))
        log.header += ["SOAPBOX: line %d" % j for j in range(rng.randint(201, 400))]
        log.tags.add("large:over-200-header-lines")
        return log
    contest = rng.choice(ACCEPTED)  # a long log with many hours and a clock over days
    log, seq = plain_log(rng, contest, "large", 0)
    for _ in range(rng.randint(1500, 3000)):
        seq.maybe_move()
        seq.add(gap=rng.choice([0, 0, 1, 1, 2]))
    log.tags.add("large:long-contest")
    return log


def add_features(rng, log):
    """A few features of other themes, at random, on a log of any theme: they vary the corpus
    without stopping the run."""
    if rng.random() < 0.08:
        log.crlf = True
        log.tags.add("lines:crlf")
    if rng.random() < 0.05:
        log.final_eol = False
        log.tags.add("lines:last-line-without-eol")
    if rng.random() < 0.05:
        log.inserts.append((rng.randint(0, len(log.qsos)), rng.choice(["", "X-QSO: x", "QTC: y"])))
        log.tags.add("lines:extra")
    if rng.random() < 0.04:
        log.end_of_log = False
        log.tags.add("lines:no-end-of-log")


THEMES = [("contest", 10), ("category", 8), ("two-tx", 14), ("modes", 7), ("dupes", 7),
          ("bands", 6), ("calls", 6), ("times", 9), ("stops", 18), ("freqs", 6), ("lines", 9),
          ("large", 1)]


def make_log(rng, theme, i):
    if theme == "contest":
        return theme_contest(rng, i)
    if theme == "category":
        return theme_category(rng, i)
    if theme == "two-tx":
        return theme_two_tx(rng, i)
    if theme == "modes":
        return theme_modes(rng, i)
    if theme == "dupes":
        return theme_dupes(rng, i)
    if theme == "bands":
        return theme_bands(rng, i)
    if theme == "calls":
        return theme_calls(rng, i)
    if theme == "times":
        return theme_times(rng, i)
    if theme == "stops":
        return theme_stops(rng, i)
    if theme == "freqs":
        return theme_freqs(rng, i)
    if theme == "lines":
        return theme_lines(rng, i)
    if theme == "capacity":
        return theme_capacity(rng, i)
    return theme_large(rng, i)


# ---------------------------------------------------------------------------------------------
# The tags worked out from a log's text.

def classify(data):
    """The tags of a log's bytes (see the top of the file)."""
    if b"TWO" not in data.upper():  # no two-transmitter category: no tag of this function
        return []
    multi2 = False
    cab3 = False
    contests = set()
    records = []
    # The reading takes a line longer than 254 characters (its line end counted) in pieces.
    pieces = []
    for raw in data.split(b"\n"):
        raw += b"\n"
        pieces += [raw[k:k + 254] for k in range(0, len(raw), 254)]
    for piece in pieces:
        line = piece.rstrip(b"\n").decode("latin-1")
        if line.startswith("QSO:"):
            records.append(line)
            continue
        key, colon, value = line.partition(":")
        if not colon or len(key) >= 31:
            continue
        value = value.lstrip(" ").split("\r")[0].upper()
        if key == "CONTEST":
            contests.add(value)
        elif key == "CATEGORY-OPERATOR":
            cab3 = True
        elif key == "CATEGORY-TRANSMITTER":
            cab3 = True
            multi2 = multi2 or value.startswith("TWO")
        elif key == "CATEGORY" and not cab3:
            multi2 = multi2 or value.startswith("MULTI-TWO")
        elif key == "END-OF-LOG":
            break
    tags = []
    signal = [c for c in contests if c.rstrip(" ").startswith(SIGNAL_REPORT_BEGINS) or
              c.rstrip(" ") in SIGNAL_REPORT_EXACT]
    if multi2 and signal and two_tx_dupe_then_no_tx(records, signal):
        tags.append("two-tx-dupe-then-no-tx")
    return tags


HF_RANGES = ((27999, 29700, 6), (20999, 21450, 5), (13999, 14350, 4), (6999, 7300, 3),
             (3499, 4000, 2), (1799, 2000, 1))


def band_of(field):
    """The HF band of a frequency field by its leading digits, None outside every band (where
    the reading keeps the band of the record before: any band)."""
    digits = len(field) - len(field.lstrip("0123456789"))
    if digits == 0:
        return None
    khz = int(field[:digits])
    for above, up_to, band in HF_RANGES:
        if above < khz <= up_to:
            return band
    return None


def mode_of(field):
    """The mode class of a mode field, None for a text that keeps the mode before (any)."""
    m = field[:2]
    return m if m in ("CW", "PH", "RY") else None


def two_tx_dupe_then_no_tx(records, contests):
    """True when a dupe with a transmitter field is followed by a record without the field, in
    the file's order or sorted by date and time. Every reading of the fields that the options
    allow is tried (the CQ-WW RTTY fields, a frequency field that a digit run cuts in two, the
    STEW-PERRY grids), and a dupe is any record whose call was logged before on a band and in a
    mode that may be its own (a frequency outside the bands and an unknown mode may be any)."""
    cqww = any(c.startswith("CQ-WW") for c in contests)
    stew = any(c.rstrip(" ") == "STEW-PERRY" for c in contests)
    once = any(c.rstrip(" ") in ("ARRL-160", "STEW-PERRY") or c.startswith("CQ-160")
               for c in contests)
    parsed = []
    for line in records:
        body = line[4:].replace("\r", "")
        tokens = [t for t in body.split(" ") if t]
        keyparts = [t for t in body.replace("\t", " ").split(" ") if t]
        key = (keyparts[2] if len(keyparts) > 2 else "") + " " + \
            (keyparts[3] if len(keyparts) > 3 else "") + " "
        parsed.append((key, tokens))
    for order in (parsed, sorted(parsed, key=lambda p: p[0])):
        seen = {}  # call -> [(band, mode)] of the records that logged it
        repeated = False
        rtty = False
        for _key, tokens in order:
            if len(tokens) < 2:
                continue
            m = tokens[1][:2]
            if m in ("CW", "PH", "RY", "DG", "FM"):
                rtty = m in ("RY", "DG")
            band, mode = band_of(tokens[0]), mode_of(tokens[1])
            # (call position, fields with the transmitter field, band, mode) of each reading
            readings = [(7, 11, band, mode)]
            if cqww and rtty:
                readings.append((8, 13, band, mode))
            if tokens[0][:1].isdigit() and not tokens[0].isdigit():  # 14025.5, 14025<tab>CW
                readings.append((8, 12, None, None))
                if cqww:
                    readings.append((9, 14, None, None))
            if stew and len(tokens) > 5 and tokens[5][:1].isalpha():
                readings = [(6, 9, band, mode)]
            if repeated and any(len(tokens) < full for _c, full, _b, _m in readings):
                return True
            for c, full, b, md in readings:
                if len(tokens) <= c:
                    continue
                call = tokens[c][:12]
                if len(tokens) >= full and any(
                        once or ((b is None or b2 is None or b == b2) and
                                 (md is None or m2 is None or md == m2))
                        for b2, m2 in seen.get(call, ())):
                    repeated = True
                seen.setdefault(call, []).append((b, md))
    return False


# ---------------------------------------------------------------------------------------------

def write_corpus(folder, seed, count, large):
    rng = random.Random(seed)
    fill_station_bank(rng)
    os.makedirs(folder, exist_ok=True)
    for name in os.listdir(folder):
        if name.endswith(".log") or name == "MANIFEST.tsv":
            os.remove(os.path.join(folder, name))
    weights = [w for _, w in THEMES]
    themes = [t for t, _ in THEMES]
    per_theme = {t: 0 for t in themes}
    manifest = []
    total_qsos = 0
    total_bytes = 0
    # The dupe-sheet logs first, so that every corpus of three logs or more has them.
    plan = ["capacity"] * (min(3, count) if large else 0)
    plan += [rng.choices(themes, weights)[0] for _ in range(count - len(plan))]
    per_theme["capacity"] = 0
    for n, theme in enumerate(plan):
        i = per_theme[theme]
        per_theme[theme] += 1
        log = make_log(rng, theme, i)
        sure = "two-tx-dupe-then-no-tx-sure" in log.tags
        if not sure and (theme not in ("stops", "large", "capacity") or rng.random() < 0.3):
            add_features(rng, log)
        data = render(log)
        tags = sorted(log.tags | set(classify(data)))
        if "two-tx-dupe-then-no-tx-sure" in tags and "two-tx-dupe-then-no-tx" not in tags:
            raise SystemExit("the built shape was not found by the classifier: log %d" % n)
        name = "%04d-%s.log" % (n + 1, theme)
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
        qsos = data.count(b"\nQSO:")
        total_qsos += qsos
        total_bytes += len(data)
        manifest.append("%s\t%s\t%s\t%d\t%s" % (name, log.contest.replace("\t", " ") or "-",
                                                theme, qsos, ",".join(tags)))
    with open(os.path.join(folder, "MANIFEST.tsv"), "w") as f:
        f.write("file\tcontest\ttheme\tqsos\ttags\n")
        f.write("\n".join(manifest) + "\n")
    print("%d logs, %d QSO lines, %.1f MB in %s (seed %d)" % (
        len(plan), total_qsos, total_bytes / 1e6, folder, seed))


def main():
    p = argparse.ArgumentParser(description="Writes a corpus of generated Cabrillo logs.")
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--logs", type=int, default=4000)
    p.add_argument("--no-large", action="store_true")
    p.add_argument("--classify", action="store_true")
    p.add_argument("paths", nargs="+")
    a = p.parse_args()
    if a.classify:
        for path in a.paths:
            try:
                with open(path, "rb") as f:
                    data = f.read()
            except OSError:
                continue
            print("%s\t%s" % (path, ",".join(classify(data))))
        return
    if len(a.paths) != 1:
        p.error("one folder")
    write_corpus(a.paths[0], a.seed, a.logs, not a.no_large)


if __name__ == "__main__":
    main()
