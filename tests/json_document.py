#!/usr/bin/env python3
# The JSON document beside the text report: qvn run with --json on every golden case (and on the
# real logs and reference logs, where they are), each document held to the schema and to its report.
"""Usage: json_document.py QVN SCHEMA [--cases DIR] [--logs DIR]... [--reference DIR] [--cty FILE]

For every golden case in the --cases DIR (run as run_binary_cases.sh runs them: a fresh folder,
the case's
args and stdin) qvn is run with --json added; the console, the status and every expected file
must be byte for byte the case's. The document must be written exactly when the run reached its
closing step, must validate against SCHEMA, and the text report and the document are read side
by side: every figure of the report must be the document's. The operating time and the timeline,
which the report does not show, are checked against each other and against the best rates.

Each log of a --logs DIR (*.log) and each case of the --reference DIR is run with and without
--json, without a country file and with the --cty FILE when given, and also with --modern: both
runs must give the same report, console and status, and the document is checked as above.

Exits 77 (skipped) when the jsonschema module is missing or there is nothing to run.
"""

import codecs
import concurrent.futures
import json
import multiprocessing
import os
import re
import shutil
import subprocess
import sys
import tempfile

try:
    import jsonschema
except ImportError:
    print("SKIP: the Python module jsonschema is missing (Debian: apt-get install python3-jsonschema)")
    sys.exit(77)

DOC = "qvn-document.json"
BANDS = ["160", "80", "40", "20", "15", "10"]
FIGURES = ["totals", "rates", "splitRates", "bestRates", "minuteHistogram", "bandChanges",
           "continents", "callLengths", "countries", "multipliers", "exchanges", "sweepstakes",
           "callAreas", "bandSummaries", "operating", "runs", "timeline"]
CONTINENTS = {"North America": "NA", "South America": "SA", "Europe": "EU", "Asia": "AS",
              "Africa": "AF", "Oceania": "OC", "???": "??"}


class Mismatch(Exception):
    pass


def expect(ok, what):
    if not ok:
        raise Mismatch(what)


def equal(got, want, what):
    if got != want:
        raise Mismatch(f"{what}: the document has {got!r}, not {want!r}")


# Log text as the document holds it: valid UTF-8 sequences as they are, every other byte Latin-1.
codecs.register_error("qvn-latin1", lambda e: ("".join(map(chr, e.object[e.start:e.end])), e.end))


def text(b):
    return b.decode("utf-8", errors="qvn-latin1")


# ---- reading the text report

def cells(s, width, count, what):
    """count numbers of width characters each, from s, which must hold exactly them."""
    expect(len(s) == width * count, f"{what}: {s!r} is not {count} cells of {width}")
    out = []
    for i in range(count):
        cell = s[i * width:(i + 1) * width]
        m = re.fullmatch(rb" *(-?\d+(?:\.\d)?)", cell)
        expect(m is not None, f"{what}: {cell!r} in {s!r} is no number")
        v = m.group(1)
        out.append(float(v) if b"." in v else int(v))
    return out


def band_dict(values):
    return dict(zip(BANDS, values))


class Report:
    """The report's lines, read one section at a time from a cursor."""

    def __init__(self, data):
        self.lines = data.split(b"\n")
        self.at = 0

    def peek(self):
        return self.lines[self.at] if self.at < len(self.lines) else None

    def take(self, what="a line"):
        expect(self.at < len(self.lines), f"the report ends before {what}")
        line = self.lines[self.at]
        self.at += 1
        return line

    def take_exact(self, want):
        line = self.take(repr(want))
        expect(line == want, f"report line {self.at}: {line!r}, not {want!r}")

    def take_match(self, pattern, what):
        line = self.take(what)
        m = re.fullmatch(pattern, line)
        expect(m is not None, f"report line {self.at}: {line!r} is not {what}")
        return m

    def skip_blank(self):
        while self.peek() == b"":
            self.at += 1


RULE_HOURS = b"------------------------------------------------------"


def hour_table(r, main):
    """The rows and totals of a rate table, its heading read. With --modern a column of its own
    follows the 10 m column for each band of 50 MHz and up that the log uses, named as the log
    names the band."""
    m = r.take_match(rb"Hour     160     80     40     20     15     10((?: {1,6}\S{1,6})*?)"
                     rb"(?:    Rate Total    Pct|  Total    Pct)", "the hour table's column line")
    above = [name.decode() for name in m.group(1).split()]
    names = BANDS + above
    n = len(names)
    expect(m.group(1) == b"".join(b"%7s" % name.encode() for name in above),
           f"report line {r.at}: the columns above 10 m are not 7 characters each")
    r.take_match(rb"-+", "the rule under the column line")
    rule = RULE_HOURS + b"-------" * len(above)
    rows = []
    while r.peek() != rule:
        line = r.take("an hour row")
        m = re.fullmatch(rb"(\d\d)00 (.*)", line)
        expect(m is not None, f"report line {r.at}: {line!r} is no hour row")
        v = cells(m.group(2), 7, n + (3 if main else 2), "an hour row")
        row = {"clock": int(m.group(1)) * 100, "bands": dict(zip(names, v[:n])), "total": v[n]}
        if main:
            row["running"] = v[n + 1]
        row["percent"] = v[-1]
        rows.append(row)
    r.take_exact(rule)
    m = r.take_match(rb"Total(.*)", "the totals row")
    v = cells(m.group(1), 7, n + 1, "the totals row")
    return rows, {"bands": dict(zip(names, v[:n])), "total": v[n]}


def key_summary(r, width, rule, totals):
    """The rows of a country, multiplier or exchange summary: key, bands, total and share."""
    rows = []
    while r.peek() != rule:
        line = r.take("a summary row")
        expect(len(line) >= 56, f"report line {r.at}: {line!r} is no summary row")
        key = line[:-56]
        if len(key) <= width:
            key = key.rstrip(b" ")
        v = cells(line[-56:], 7, 8, "a summary row")
        rows.append({"key": key, "bands": band_dict(v[:6]), "total": v[6], "percent": v[7]})
    r.take_exact(rule)
    total = None
    if totals:
        line = r.take("the totals row")
        expect(line[:width] == b"Total".ljust(width), f"report line {r.at}: {line!r} is no totals row")
        v = cells(line[width:], 7, 7, "the totals row")
        total = {"bands": band_dict(v[:6]), "total": v[6]}
    return rows, total


def call_list(r):
    """A list of calls, six to a line of 12 characters each, up to its blank line."""
    calls = []
    while True:
        line = r.take("a line of calls")
        if line == b"":
            return calls
        expect(len(line) % 12 == 0 and len(line) <= 72, f"report line {r.at}: {line!r} is no line of calls")
        calls += [text(line[i:i + 12].rstrip(b" ")) for i in range(0, len(line), 12)]


def read_report(data):
    """What the report shows: its unknown-prefix notes, and its figures (None for a stopped run)."""
    r = Report(data)
    notes = []
    figures = None
    while r.peek() is not None:
        line = r.peek()
        if re.fullmatch(rb"(\*\*  .*  \*{6} |-{14} )Q S O   R a t e   S u m m a r y .*", line):
            figures = read_figures(r)
            break
        m = re.fullmatch(rb"--> (.*) has an unknown country prefix\.", line)
        if m:
            notes.append(text(m.group(1)))
        r.at += 1
    return notes, figures


def read_figures(r):
    f = {name: None for name in FIGURES if name not in ("operating", "runs", "timeline")}
    f["leftOut"] = []
    split = []
    while r.peek().startswith(b"**  "):
        m = r.take_match(rb"\*\*  (.*)  \*{6} Q S O   R a t e   S u m m a r y \*+", "a split table's heading")
        r.take_exact(b"")
        rows, totals = hour_table(r, main=False)
        split.append({"label": text(m.group(1)), "rows": rows, "totals": totals})
        r.skip_blank()
    if split:
        f["splitRates"] = split
    r.take_exact(b"-------------- Q S O   R a t e   S u m m a r y ---------------------")
    rows, totals = hour_table(r, main=True)
    f["rates"] = {"rows": rows, "totals": totals}
    r.skip_blank()
    m = r.take_match(rb"Gross QSOs=(-?\d+) {8}Dupes=(-?\d+) {8}Net QSOs=(-?\d+)", "the QSO counts")
    r.skip_blank()
    u = r.take_match(rb"Unique callsigns worked = (\d+)", "the unique calls")
    f["totals"] = {"gross": int(m.group(1)), "dupes": int(m.group(2)), "net": int(m.group(3)),
                   "uniqueCalls": int(u.group(1))}
    r.skip_blank()
    f["bestRates"] = {}
    for length in ("60", "30", "10"):
        m = r.take_match(rb"The best " + length.encode() + rb" minute rate was (\d+)/hour from (\d{4}) to (\d{4})",
                         f"the best {length} minute rate")
        f["bestRates"][length] = {"rate": int(m.group(1)), "start": m.group(2).decode(), "end": m.group(3).decode()}
    r.skip_blank()
    r.take_exact(b"The best 1 minute rates were:")
    f["minuteHistogram"] = []
    while r.peek() is not None and b"QSOs/minute" in r.peek():
        m = r.take_match(rb"([ \d]\d) QSOs/minute ([ \d]{3}\d+) times\.", "a histogram row")
        f["minuteHistogram"].append({"qsosPerMinute": int(m.group(1)), "minutes": int(m.group(2))})

    order = ["bandChanges", "continents", "callLengths", "countries", "multipliers", "exchanges",
             "sweepstakes", "callAreas", "precedents", "bandSummaries", "leftOut"]
    done = -1
    while True:
        r.skip_blank()
        line = r.peek()
        if line is None:
            break
        if line.startswith(b"There were ") and b"bandchanges" in line:
            section = "bandChanges"
        elif b"C o n t i n e n t   S u m m a r y" in line:
            section = "continents"
        elif line == b"Number of letters in callsigns":
            section = "callLengths"
        elif b"C o u n t r y   S u m m a r y" in line:
            section = "countries"
        elif b"M u l t i p l i e r   S u m m a r y" in line:
            section = "multipliers"
        elif b"E x c h a n g e       S u m m a r y" in line:
            section = "exchanges"
        elif line == b"Sweepstakes Checks":
            section = "sweepstakes"
        elif line == b"U.S. Call Areas Worked":
            section = "callAreas"
        elif line == b"Sweepstakes Precedents":
            section = "precedents"
        elif line == b"Multi-band QSOs":
            section = "bandSummaries"
        elif b"L i n e s   L e f t   O u t" in line:
            section = "leftOut"
        else:
            raise Mismatch(f"report line {r.at + 1}: {line!r} belongs to no section")
        expect(order.index(section) > done, f"report line {r.at + 1}: the {section} section out of order")
        done = order.index(section)
        SECTIONS[section](r, f)
    return f


def band_change_line(r, f):
    m = r.take_match(rb"There were (\d+) bandchanges and (\d+) \((\d+\.\d)%\) probable 2nd radio QSOs\.",
                     "the band-change line")
    f["bandChanges"] = {"bandChanges": int(m.group(1)), "secondRadioQsos": int(m.group(2)),
                        "percent": float(m.group(3))}


def continent_summary(r, f):
    r.take()
    r.take_exact(b"                 160     80     40     20     15     10  Total    Pct")
    r.take_match(rb"-+", "the rule")
    rule = b"-" * 62
    rows = []
    while r.peek() != rule:
        line = r.take("a continent row")
        name = line[:13].rstrip(b" ").decode()
        expect(name in CONTINENTS, f"report line {r.at}: {line!r} is no continent row")
        v = cells(line[13:], 7, 8, "a continent row")
        rows.append({"continent": CONTINENTS[name], "name": name, "bands": band_dict(v[:6]),
                     "total": v[6], "percent": v[7]})
    r.take_exact(rule)
    line = r.take("the continent totals")
    expect(line[:13] == b"Total        ", f"report line {r.at}: {line!r} is no totals row")
    v = cells(line[13:], 7, 7, "the continent totals")
    f["continents"] = {"rows": rows, "totals": {"bands": band_dict(v[:6]), "total": v[6]}}


def call_lengths(r, f):
    r.take()
    r.take_exact(b"Letters  # worked")
    r.take_exact(b"-----------------")
    f["callLengths"] = []
    while r.peek() is not None and re.fullmatch(rb" *\d+   +\d+", r.peek()):
        m = r.take_match(rb" *(\d+)   +(\d+)", "a call-length row")
        f["callLengths"].append({"letters": int(m.group(1)), "calls": int(m.group(2))})


RULE_67 = b"-" * 67


def country_summary(r, f):
    r.take()
    r.take_exact(b"Country        160     80     40     20     15     10  Total    Pct")
    r.take_exact(RULE_67)
    rows, totals = key_summary(r, 11, RULE_67, True)
    out = []
    for row in rows:
        key = row.pop("key")
        marked = key.startswith(b"*")
        out.append({"prefix": text(key[1:] if marked else key), "marked": marked, **row})
    f["countries"] = {"rows": out, "totals": totals}


def multiplier_summary(r, f):
    r.take()
    r.take_exact(b"Mult     160     80     40     20     15     10  Total    Pct")
    r.take_exact(b"-" * 61)
    rows, totals = key_summary(r, 5, RULE_HOURS, True)
    f["multipliers"] = {"rows": [{**row, "key": text(row["key"])} for row in rows], "totals": totals}


def exchange_summary(r, f):
    r.take()
    r.take_exact(b"Exchange       160     80     40     20     15     10  Total    Pct")
    r.take_exact(RULE_67)
    rows, _ = key_summary(r, 11, RULE_67, False)
    f["exchanges"] = {"rows": [{**row, "key": text(row["key"])} for row in rows]}


def sweepstakes_checks(r, f):
    r.take()
    r.take_exact(b"Check  QSOs    Pct")
    r.take_exact(b"----------------------")
    checks = []
    for n in range(100):
        m = r.take_match(rb"  (\d\d)( *\d+)( *\d+\.\d)", "a check row")
        expect(int(m.group(1)) == n, f"report line {r.at}: check {m.group(1)!r}, not {n:02}")
        checks.append({"check": n, "qsos": int(m.group(2)), "percent": float(m.group(3))})
    f["sweepstakes"] = {"checks": checks, "precedents": None}


def call_areas(r, f):
    r.take()
    r.take_exact(b"Area    QSOs     Pct")
    r.take_exact(b"--------------------")
    rows = []
    for a in range(10):
        m = r.take_match(rb" *(\d+) +(\d+) +(\d+\.\d)", "a call-area row")
        expect(int(m.group(1)) == a, f"report line {r.at}: call area {m.group(1)!r}, not {a}")
        rows.append({"area": a, "qsos": int(m.group(2)), "percent": float(m.group(3))})
    r.take_exact(b"--------------------")
    m = r.take_match(rb"Total *(\d+) +(\d+\.\d)", "the call-area total")
    f["callAreas"] = {"rows": rows, "total": {"qsos": int(m.group(1)), "percent": float(m.group(2))}}


def precedents(r, f):
    r.take()
    r.take_exact(b"Precedent  QSOs    Pct")
    r.take_exact(b"----------------------")
    rows = []
    for letter in "ABQMUS":
        m = r.take_match(rb"    " + letter.encode() + rb"  ( *\d+)( *\d+\.\d)", f"precedent {letter}")
        rows.append({"precedent": letter, "qsos": int(m.group(1)), "percent": float(m.group(2))})
    expect(f["sweepstakes"] is not None, "precedents without the checks")
    f["sweepstakes"]["precedents"] = rows


def band_summaries(r, f):
    r.take()
    r.take_exact(b"---------------")
    multi = []
    for n in range(1, 7):
        m = r.take_match(rb"%d bands   ( *\d+)" % n, f"the {n}-band count")
        multi.append({"bands": n, "calls": int(m.group(1))})
    lists = {3: None, 6: None}
    r.skip_blank()
    while r.peek() is not None and r.peek().startswith(b"The following stations were worked on "):
        m = r.take_match(rb"The following stations were worked on ([36]) bands:", "a call list's heading")
        r.take_exact(b"")
        lists[int(m.group(1))] = call_list(r)
        r.skip_blank()
    r.take_exact(b"------- S i n g l e   B a n d   Q S O s ------")
    r.take_exact(b"Band    160     80     40     20     15     10")
    r.take_exact(b"----------------------------------------------")
    m = r.take_match(rb"QSOs(.*)", "the single-band counts")
    f["bandSummaries"] = {"multiBand": multi, "threeBandCalls": lists[3], "sixBandCalls": lists[6],
                          "singleBand": band_dict(cells(m.group(1), 7, 6, "the single-band counts"))}


def left_out(r, f):
    r.take()
    r.take_exact(b"  Line  Column  Problem")
    r.take_exact(RULE_67)
    rows = []
    while r.peek() != RULE_67:
        m = r.take_match(rb" *(\d+)  +(\d+|-)  (.*)", "a left-out line")
        rows.append({"line": int(m.group(1)),
                     "column": None if m.group(2) == b"-" else int(m.group(2)),
                     "problem": text(m.group(3))})
    r.take_exact(RULE_67)
    m = r.take_match(rb"(\d+) lines left out", "the left-out count")
    equal(len(rows), int(m.group(1)), "the left-out count")
    f["leftOut"] = rows


SECTIONS = {"bandChanges": band_change_line, "continents": continent_summary,
            "callLengths": call_lengths, "countries": country_summary,
            "multipliers": multiplier_summary, "exchanges": exchange_summary,
            "sweepstakes": sweepstakes_checks, "callAreas": call_areas, "precedents": precedents,
            "bandSummaries": band_summaries, "leftOut": left_out}


# ---- the document against the report

def minute_of(time):
    """Minutes since 0000-03-01 of a document time, for differences."""
    m = re.fullmatch(r"(\d{4,})-(\d\d)-(\d\d)T(\d\d):(\d\d)Z", time)
    y, mo, d, h, mi = map(int, m.groups())
    y -= mo <= 2
    era = y // 400
    yoe = y - era * 400
    doy = (153 * (mo + (-3 if mo > 2 else 9)) + 2) // 5 + d - 1
    days = era * 146097 + yoe * 365 + yoe // 4 - yoe // 100 + doy
    return days * 1440 + h * 60 + mi


def clock_of(time):
    return time[11:13] + time[14:16]


def check_hour_rows(doc_rows, rows, what):
    equal(len(doc_rows), len(rows), f"{what}: the number of hour rows")
    for i, (d, want) in enumerate(zip(doc_rows, rows)):
        got = {k: d[k] for k in want}
        equal(got, want, f"{what}: hour row {i + 1}")
        if d["hour"] is not None:
            equal(int(clock_of(d["hour"])), d["clock"], f"{what}: hour row {i + 1}'s hour and clock")
            if i > 0 and doc_rows[i - 1]["hour"] is not None:
                equal(minute_of(d["hour"]) - minute_of(doc_rows[i - 1]["hour"]), 60,
                      f"{what}: hour row {i + 1} one hour after the row before")


def check_figures(doc, f):
    equal(doc["totals"], f["totals"], "totals")
    check_hour_rows(doc["rates"]["rows"], f["rates"]["rows"], "rates")
    equal(doc["rates"]["totals"], f["rates"]["totals"], "rates: totals")
    for b in doc["rates"]["totals"]["bands"].keys() - set(BANDS):
        expect(sum(row["bands"][b] for row in doc["rates"]["rows"]) <= doc["rates"]["totals"]["bands"][b],
               f"rates: the {b} band's hours add up to more than its total")

    if f["splitRates"] is None:
        equal(doc["splitRates"], None, "splitRates")
    else:
        s = doc["splitRates"]
        expect(s is not None, "splitRates: null, but the report has the tables")
        equal(s["by"], "transmitter" if doc["log"]["category"]["twoTransmitters"] else "mode", "splitRates: by")
        equal(len(s["tables"]), len(f["splitRates"]), "splitRates: the number of tables")
        for t, want in zip(s["tables"], f["splitRates"]):
            equal(t["label"], want["label"], "splitRates: label")
            check_hour_rows(t["rows"], want["rows"], f"splitRates {want['label']}")
            running = 0
            for i, row in enumerate(t["rows"]):
                running += row["total"]
                equal(row["running"], running, f"splitRates {want['label']}: running QSOs of row {i + 1}")
            equal(t["totals"], want["totals"], f"splitRates {want['label']}: totals")

    for length, want in f["bestRates"].items():
        w = doc["bestRates"][length]
        what = f"bestRates {length}"
        equal(w["rate"], want["rate"], f"{what}: rate")
        equal(w["minutes"], int(length), f"{what}: minutes")
        equal(w["qsos"], w["rate"] * int(length) // 60, f"{what}: qsos against the rate")
        if w["rate"] == 0:
            equal((w["start"], w["end"]), (None, None), f"{what}: the window of no QSO")
        elif doc["timeline"]["first"] is not None:
            equal(clock_of(w["start"]), want["start"], f"{what}: start")
            equal(clock_of(w["end"]), want["end"], f"{what}: end")
            equal(minute_of(w["end"]) - minute_of(w["start"]), int(length) - 1, f"{what}: its length")

    equal(doc["minuteHistogram"], f["minuteHistogram"], "minuteHistogram")
    for name in ("bandChanges", "continents", "callLengths", "countries", "multipliers", "exchanges",
                 "sweepstakes", "callAreas", "bandSummaries"):
        equal(doc[name], f[name], name)
    equal([{k: l[k] for k in ("line", "column", "problem")} for l in doc["run"]["leftOut"]], f["leftOut"],
          "run.leftOut")


def check_time_figures(doc, contest_break):
    """The operating time and the timeline, against each other and the report's other figures."""
    t, o = doc["timeline"], doc["operating"]
    n = t["minutes"]
    equal(len(t["qsos"]), n, "timeline: qsos cells")
    equal(len(t["bands"]), n, "timeline: bands cells")
    if doc["multipliers"] is None:
        equal(t["newMultipliers"], None, "timeline: newMultipliers of a contest without multipliers")
    else:
        equal(len(t["newMultipliers"]), n, "timeline: newMultipliers cells")
    for i in range(n):
        expect(t["qsos"][i] > 0 or t["bands"][i] is None, f"timeline: cell {i} has a band and no QSO")
    on_timeline = sum(t["qsos"])
    expect(on_timeline <= doc["totals"]["net"], "timeline: more QSOs than the net QSOs")
    if n == 0:
        equal((t["first"], o["firstQso"], o["lastQso"], o["onMinutes"], o["offPeriods"]),
              (None, None, None, 0, []), "an empty timeline's operating time")
        return
    expect(t["qsos"][0] > 0 and t["qsos"][-1] > 0, "timeline: the first and last cells hold a QSO")
    if doc["multipliers"] is not None:
        # An empty key is counted in the first empty row and never written there: no new one.
        new = sum(t["newMultipliers"])
        keys = [row for row in doc["multipliers"]["rows"] if row["key"] != ""]
        expect(new <= len(keys), f"timeline: {new} new multipliers, {len(keys)} in the summary")
        if on_timeline == doc["totals"]["net"]:
            worked = sum(1 for row in keys if row["total"] > 0)
            expect(new >= worked, f"timeline: {new} new multipliers, {worked} worked in the summary")
    equal(o["firstQso"], t["first"], "operating: firstQso")
    if t["first"] is not None:
        equal(minute_of(o["lastQso"]) - minute_of(o["firstQso"]), n - 1, "operating: lastQso")
    equal(o["minBreak"], contest_break, "operating: minBreak")
    off, previous = [], 0
    for i in range(1, n):
        if t["qsos"][i] == 0:
            continue
        if o["minBreak"] > 0 and i - previous >= o["minBreak"]:
            off.append((previous, i, i - previous))
        previous = i
    equal([p["minutes"] for p in o["offPeriods"]], [m for _, _, m in off], "operating: offPeriods")
    if t["first"] is not None:
        base = minute_of(t["first"])
        for p, (a, b, _) in zip(o["offPeriods"], off):
            equal((minute_of(p["start"]) - base, minute_of(p["end"]) - base), (a, b), "operating: an off period")
    equal(o["onMinutes"], n - 1 - sum(m for _, _, m in off), "operating: onMinutes")

    # The best rates again from the cells, when the timeline lies within the minutes searched.
    if t["first"] is not None:
        day = t["first"][:10] + "T00:00Z"
        start = minute_of(t["first"]) - minute_of(day)
        if start + n - 1 < 4400:
            for length in (60, 30, 10):
                best, at = 0, None
                for s in range(n):
                    total = sum(t["qsos"][s:s + length])
                    if total > best:
                        best, at = total, s
                w = doc["bestRates"][str(length)]
                equal(w["qsos"], best, f"bestRates {length} from the timeline's cells")
                equal(minute_of(w["start"]) - minute_of(t["first"]), at, f"bestRates {length}: start on the timeline")


HF_RANGES = {"160": (1800, 2000), "80": (3500, 4000), "40": (7000, 7300), "20": (14000, 14350),
             "15": (21000, 21450), "10": (28000, 29700)}
CLASSES = ("run", "searchPounce", "unknown")


def check_runs(doc):
    """Run or S&P: the classes add up to the net QSOs, band by band as the rate table counts
    them, each rate is its QSOs per hour of its minutes, the run list sums to the run QSOs, and
    the minutes of a one-radio log are its on time with gaps of 30 minutes or more left out."""
    r = doc["runs"]
    net = doc["totals"]["net"]
    total = r["total"]
    equal(total["qsos"], net, "runs: total QSOs against the net QSOs")
    equal(sum(total[c]["qsos"] for c in CLASSES), net, "runs: the classes of the total")
    for c in CLASSES:
        for name, figures in [("total", total[c])] + [(b["band"], b[c]) for b in r["bands"]]:
            q, m = figures["qsos"], figures["minutes"]
            equal(figures["rate"], round(60 * q / m, 1) if m else 0, f"runs: the {c} rate of {name}")
        for k in ("qsos", "minutes"):
            equal(sum(b[c][k] for b in r["bands"]), total[c][k], f"runs: the bands' {c} {k}")
    counted = {b: n for b, n in doc["rates"]["totals"]["bands"].items() if n > 0}
    by_band = {b["band"]: sum(b[c]["qsos"] for c in CLASSES) for b in r["bands"]}
    expect(all(n > 0 for n in by_band.values()), "runs: a band without QSOs")
    equal({b: n for b, n in by_band.items() if b is not None}, counted, "runs: the QSOs per band")
    equal(by_band.get(None, 0), net - sum(counted.values()), "runs: the QSOs of no band")
    if r["cannotTell"]:
        expect(net > 0 and total["unknown"]["qsos"] == net, "runs: cannotTell, but QSOs are told")
    listed = min(r["runsFound"], 2048)
    equal(len(r["list"]), listed, "runs: the list's length")
    run_qsos = {}
    for run in r["list"]:
        expect(run["qsos"] >= 3, f"runs: a run of {run['qsos']} QSOs")
        expect(run["band"] is not None, "runs: a run of no band")
        if run["start"] is not None:
            expect(minute_of(run["start"]) <= minute_of(run["end"]), f"runs: {run} ends before it starts")
        if run["band"] in HF_RANGES:
            low, high = HF_RANGES[run["band"]]
            expect(low <= run["frequency"] <= high, f"runs: {run} lies outside its band")
        expect((run["radio"] is None) == (not r["radios"]) and
               (run["radio"] is None or run["radio"] in r["radios"]), f"runs: {run}'s radio")
        run_qsos[run["band"]] = run_qsos.get(run["band"], 0) + run["qsos"]
    for b in r["bands"]:
        got = run_qsos.get(b["band"], 0)
        if listed == r["runsFound"]:
            equal(got, b["run"]["qsos"], f"runs: the run list's QSOs on {b['band']}")
        else:
            expect(got <= b["run"]["qsos"], f"runs: the run list's QSOs on {b['band']}")
    t = doc["timeline"]
    if len(r["radios"]) <= 1 and sum(t["qsos"]) == net:
        at = [i for i, q in enumerate(t["qsos"]) if q > 0]
        on = sum(b - a for a, b in zip(at, at[1:]) if b - a < 30)
        equal(sum(total[c]["minutes"] for c in CLASSES), on,
              "runs: the minutes of one radio against its on time without gaps of 30 minutes")


def check_document(doc, report, console, status, log_name, log_bytes, contest_break):
    run = doc["run"]
    equal(run["status"], status, "run.status")
    equal(run["complete"], status in (0, 3), "run.complete")
    equal(doc["log"]["file"], log_name, "log.file")
    console_text = text(console)
    if run["stop"] is not None:
        expect(run["stop"]["message"] in console_text, "run.stop.message is not on the console")
    for notice in doc["countryFile"]["notices"]:
        expect(notice in console_text, f"countryFile notice {notice!r} is not on the console")

    log_lines = [text(l.rstrip(b"\r")) for l in log_bytes.split(b"\n")] if log_bytes is not None else None
    if log_lines is not None:
        at = 0  # a line longer than a piece is read as two: both pieces are on one line
        for h in doc["log"]["headerLines"]:
            while at < len(log_lines) and not (h["keyword"] in log_lines[at] and
                                               h["value"] in log_lines[at]):
                at += 1
            expect(at < len(log_lines), f"header line {h!r} is not in the log, in order")

    notes, figures = read_report(report)
    u = doc["unknownPrefixes"]
    equal(u["count"], len(notes), "unknownPrefixes.count")
    equal([n["call"] for n in u["first"]], notes[:100], "unknownPrefixes.first")
    if log_lines is not None:
        for n in u["first"]:
            expect(0 < n["line"] <= len(log_lines) and n["call"] in log_lines[n["line"] - 1],
                   f"unknown prefix {n['call']!r} is not on line {n['line']} of the log")

    if figures is None:
        expect(not run["complete"], "the report of a complete run has no figures")
        for name in FIGURES:
            equal(doc[name], None, f"{name} of a stopped run")
        return
    expect(run["complete"], "the report of a stopped run has figures")
    check_figures(doc, figures)
    check_time_figures(doc, contest_break)
    check_runs(doc)


# ---- the runs

def run_qvn(qvn, folder, args, stdin):
    p = subprocess.run([qvn] + args, cwd=folder, stdin=stdin, stdout=subprocess.PIPE,
                       stderr=subprocess.DEVNULL, timeout=300)
    return p.stdout, p.returncode


def contest_break_of(doc):
    """The shortest off period of a run without --min-break: CQ-WPX's hour, else 30 minutes."""
    return 60 if doc["log"]["contest"]["row"] == "CQ-WPX" else 30


def names_of(args):
    """The file names of a command line: what is left after the options."""
    at = 0
    while (at < len(args) and args[at].startswith("--") and len(args[at]) > 2 and
           args[at] not in ("--help", "--version")):
        if args[at] in ("--json", "--html", "--min-break"):
            at += 1
        at += 1
    if at < len(args) and args[at] == "--":
        at += 1
    return args[at:]


def golden_case(qvn, validator, case):
    folder = tempfile.mkdtemp(prefix="qvn-json-")
    try:
        for name in os.listdir(case):
            if name in ("expected", "README", "args", "stdin") or name.startswith("make-"):
                continue
            src = os.path.join(case, name)
            (shutil.copytree if os.path.isdir(src) else shutil.copy)(src, os.path.join(folder, name))
        args = ["log.cbr", "report.txt"]
        if os.path.exists(os.path.join(case, "args")):
            with open(os.path.join(case, "args"), "rb") as a:
                args = [x.decode() for x in a.read().split(b"\n")]
            if args and args[-1] == "":
                args.pop()
        # --help and --version are options only as the one argument: no document is asked for.
        asks = args not in (["--help"], ["--version"])
        stdin_path = os.path.join(case, "stdin")
        with open(stdin_path if os.path.exists(stdin_path) else os.devnull, "rb") as stdin:
            console, status = run_qvn(qvn, folder, (["--json", DOC] if asks else []) + args, stdin)
        expected = os.path.join(case, "expected")
        with open(os.path.join(expected, "console.txt"), "rb") as e:
            expect(console == e.read(), "the console differs from the case's")
        with open(os.path.join(expected, "status")) as e:
            equal(status, int(e.read()), "the status (as the case's)")
        for name in os.listdir(expected):
            if name in ("console.txt", "status"):
                continue
            with open(os.path.join(expected, name), "rb") as e:
                want = e.read()
            got_path = os.path.join(folder, name)
            expect(os.path.exists(got_path), f"{name} was not written")
            with open(got_path, "rb") as g:
                expect(g.read() == want, f"{name} differs from the case's")
        doc_path = os.path.join(folder, DOC)
        reached = console.endswith(b"\n\nDone\n")
        expect(os.path.exists(doc_path) == (asks and reached),
               "a document was written without the closing step" if os.path.exists(doc_path)
               else "no document, though the run reached its closing step")
        if not os.path.exists(doc_path):
            return
        with open(doc_path, "rb") as d:
            doc = json.loads(d.read().decode("utf-8"))
        validator.validate(doc)
        names = names_of(args)
        written = [n for n in os.listdir(expected) if n not in ("console.txt", "status")]
        if len(names) == 2:
            written = [names[1]]
        expect(len(written) == 1, f"a run with a document wrote {written}, not one report")
        with open(os.path.join(folder, written[0]), "rb") as r:
            report = r.read()
        log_name = doc["log"]["file"]
        log_path = os.path.join(folder, log_name)
        log_bytes = None
        if os.path.isfile(log_path):
            with open(log_path, "rb") as l:
                log_bytes = l.read()
        check_document(doc, report, console, status, log_name, log_bytes, contest_break_of(doc))
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def log_runs(qvn, validator, log, cty, extra):
    """A log run plain and with --json: the same report, console and status, and its document."""
    folder = tempfile.mkdtemp(prefix="qvn-json-")
    try:
        name = "log.cbr"
        shutil.copy(log, os.path.join(folder, name))
        for f in os.listdir(os.path.dirname(log)) if os.path.basename(log) == "log.cbr" else []:
            if f.lower() == "cty.dat":
                shutil.copy(os.path.join(os.path.dirname(log), f), os.path.join(folder, f))
        if cty:
            shutil.copy(cty, os.path.join(folder, "cty.dat"))
        outputs = []
        for json_args in ([], ["--json", DOC]):
            with open(os.devnull, "rb") as stdin:
                console, status = run_qvn(qvn, folder, json_args + extra + [name, "report.txt"], stdin)
            report = b""
            if os.path.exists(os.path.join(folder, "report.txt")):
                with open(os.path.join(folder, "report.txt"), "rb") as r:
                    report = r.read()
                os.remove(os.path.join(folder, "report.txt"))
            outputs.append((console, status, report))
        expect(outputs[0] == outputs[1], "the report, console or status differ with --json")
        console, status, report = outputs[1]
        with open(os.path.join(folder, DOC), "rb") as d:
            doc = json.loads(d.read().decode("utf-8"))
        validator.validate(doc)
        with open(log, "rb") as l:
            log_bytes = l.read()
        check_document(doc, report, console, status, name, log_bytes, contest_break_of(doc))
    finally:
        shutil.rmtree(folder, ignore_errors=True)


# The schema's validator, made before the worker processes start, which inherit it.
VALIDATOR = None


def run_job(fn, args):
    """One golden case or log run, in a worker process: None when it passed, else what failed."""
    try:
        fn(args[0], VALIDATOR, *args[1:])
    except Mismatch as e:
        return str(e)
    except jsonschema.ValidationError as e:
        where = "/".join(map(str, e.absolute_path))
        return e.message + (f" (at {where})" if where else "")
    return None


def schema_describes_every_member(schema, where="schema"):
    """Every member that the schema names has a description of its own."""
    if isinstance(schema, dict):
        for key, sub in schema.get("properties", {}).items():
            if where.endswith(("/if", "/then", "/else")) or "/if/" in where or "/then/" in where or "/else/" in where:
                continue
            expect(isinstance(sub, dict) and "description" in sub, f"{where}/properties/{key} has no description")
        for key, sub in schema.items():
            if key != "enum" and key != "const":
                schema_describes_every_member(sub, f"{where}/{key}")
    elif isinstance(schema, list):
        for i, sub in enumerate(schema):
            schema_describes_every_member(sub, f"{where}/{i}")


def main(argv):
    if len(argv) < 3:
        print(__doc__)
        return 2
    qvn, schema_path = os.path.abspath(argv[1]), argv[2]
    cases, logs, reference, cty = None, [], None, None
    rest = argv[3:]
    while len(rest) >= 2:
        opt, value, rest = rest[0], rest[1], rest[2:]
        if opt == "--cases":
            cases = value
        elif opt == "--logs":
            logs.append(value)
        elif opt == "--reference":
            reference = value
        elif opt == "--cty":
            cty = value
        else:
            rest = [opt]
            break
    if rest:
        print(f"unknown argument {rest[0]}\n{__doc__}")
        return 2
    with open(schema_path) as s:
        schema = json.load(s)
    jsonschema.Draft202012Validator.check_schema(schema)
    schema_describes_every_member(schema)
    global VALIDATOR
    VALIDATOR = jsonschema.Draft202012Validator(schema)

    jobs = []  # (name, function, arguments after the validator)
    for c in sorted(os.listdir(cases)) if cases else []:
        case = os.path.join(cases, c)
        if os.path.isdir(os.path.join(case, "expected")):
            jobs.append((c, golden_case, (qvn, case)))
    extra_logs = []
    for d in logs:
        if os.path.isdir(d):
            extra_logs += [os.path.join(d, f) for f in sorted(os.listdir(d)) if f.endswith(".log")]
    if reference and os.path.isdir(reference):
        extra_logs += [os.path.join(reference, c, "log.cbr") for c in sorted(os.listdir(reference))
                       if os.path.exists(os.path.join(reference, c, "log.cbr"))]
    ctys = [None] + ([cty] if cty and os.path.exists(cty) else [])
    for log in extra_logs:
        for c in ctys:
            for extra in ([], ["--modern"]):
                label = os.path.relpath(log, os.path.dirname(os.path.dirname(log)))
                label += (" with cty.dat" if c else "") + (" --modern" if extra else "")
                jobs.append((label, log_runs, (qvn, log, c, extra)))

    if not jobs:
        print("SKIP: no golden case, real log or reference log was found")
        return 77
    passed = failed = 0
    # Worker processes, not threads: reading the reports and validating the documents is Python's
    # own work, which threads of one process would take in turn.
    with concurrent.futures.ProcessPoolExecutor(max_workers=min(8, os.cpu_count() or 1),
                                                mp_context=multiprocessing.get_context("fork")) as pool:
        futures = [(name, pool.submit(run_job, fn, a)) for name, fn, a in jobs]
        for name, fut in futures:
            failure = fut.result()
            if failure is None:
                passed += 1
            else:
                failed += 1
                print(f"FAIL {name}: {failure}")
    print(f"json documents: {passed} passed, {failed} failed")
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
