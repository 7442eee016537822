#!/usr/bin/python3
# The HTML report checked against the run's document: its charts, text alternatives and tables,
# its well-formedness, and, in headless Chromium, what a reader's browser makes of it.
"""Usage:
    html_report_test.py pages   QVN CASES EXAMPLES
    html_report_test.py browser QVN CASES EXAMPLES

pages:   every golden case is run without and with --html (and --json): the text report, the
         console text and the status must be the same bytes; every page written must parse as
         XML and hold the charts and tables its document calls for.
browser: a table of golden cases and the bundled example is loaded in headless Chromium, one
         browser per page driven through its DevTools pipe: the DOM it builds must hold the
         same charts, Chromium must report nothing about the page (no console message, no
         error or warning, no Content-Security-Policy violation), and screenshots of windows
         1280 and 390 pixels wide, light and dark, must show a page no wider than the window.
         At 320, 390, 768, 1280 and 1920 pixels each chart shows one drawing, whole, whose
         texts lie within it and are drawn at 10 pixels or more.
         Control pages show that a console message and a violation (an inline script, an
         image from elsewhere) are seen, and that the example page under the policy
         default-src 'none'; style-src 'unsafe-inline'; img-src data: gives none. Chromium is
         QVN_CHROMIUM or chromium on PATH; exits 77 (skipped) without it or without Pillow.

The standard library reads the pages (html.parser for the DOM, xml.etree for well-formedness)
and drives the browser; Pillow (Debian: python3-pil) reads the screenshots.
"""

import base64
import concurrent.futures
import fcntl
import functools
import html.parser
import io
import json
import multiprocessing
import os
import pathlib
import re
import select
import shutil
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ElementTree

try:
    from PIL import Image, ImageChops
except ImportError:  # the browser check is then skipped
    Image = ImageChops = None

SKIP = 77
BANDS = ["160", "80", "40", "20", "15", "10"]

# The cases the browser loads: every chart and every contest's layout, the stopped runs, the
# hostile text, a run with left-out lines and one without QSOs.
BROWSER_CASES = [
    "geo-cty-parsing",                    # CQ-WW with a country file: continents, countries
    "geo-arrldx-dx-cty",                  # ARRL-DX from the DX side
    "geo-arrlrtty-dx-keys",               # ARRL-RTTY, call areas
    "geo-prefix-rules-cq160",             # CQ-160
    "geo-callarea-no-cty-arrl160",        # ARRL-160 without a country file
    "geo-unknown-calls",                  # calls of no known country
    "sig-dupes-arrl10-multimode",         # ARRL-10
    "ss-exchange-tallies",                # Sweepstakes checks and precedents
    "band-sprint-two-chunks",             # NA-Sprint, 3,484 QSOs
    "name-sprint-qth-rules-three-band-list",
    "name-naqp-two-tx-qth-rules",         # NAQP, two transmitters: split rate tables
    "name-fd-2a-section-kept",            # Field Day
    "band-wpx-six-band-calls-six",        # CQ-WPX, six-band calls
    "band-iaru-six-band-calls-seven",     # IARU-HF
    "sig-two-tx-and-mixed-split-cqp",     # CA-QSO-PARTY
    "sig-mixed-split-dupe-sets-tx1",      # a mixed-mode entry split by mode
    "sig-hour-slot-overflow",             # STEW-PERRY, QSOs past the rate table
    "sig-qso-outside-window",
    "sig-pct-single-vs-double",           # 2,000 QSOs
    "kg-bad-field-short-record-time-back",  # --keep-going: left-out lines
    "band-naqp-no-qsos",                  # no QSO: no chart
    "ss-err-rx-check",                    # the log stops the run
    "html-hostile-log-text",              # markup, quotes and bad bytes in the log and CTY.DAT
    "html-hostile-log-text-stops-run",
]

# ---- running qvn on a case


def case_args(case):
    path = os.path.join(case, "args")
    if not os.path.exists(path):
        return ["log.cbr", "report.txt"]
    with open(path, encoding="utf-8") as f:
        return f.read().split("\n")[:-1]


def without_html(args):
    """The arguments less any --html FILE of the case's own."""
    out, i = [], 0
    while i < len(args):
        if args[i] == "--html" and i + 1 < len(args):
            i += 2
            continue
        if args[i].startswith("--html="):
            i += 1
            continue
        out.append(args[i])
        i += 1
    return out


def run_case(qvn, case, extra, work):
    """Runs qvn as a user would in a fresh copy of the case; returns (console, status, files)."""
    os.makedirs(work)
    for name in os.listdir(case):
        if name in ("expected", "README", "args", "stdin") or name.startswith("make-"):
            continue
        source = os.path.join(case, name)
        if os.path.isdir(source):
            shutil.copytree(source, os.path.join(work, name), symlinks=True)
        else:
            shutil.copy(source, work)
    before = set(os.listdir(work))
    stdin_path = os.path.join(case, "stdin")
    with open(stdin_path if os.path.exists(stdin_path) else os.devnull, "rb") as stdin:
        done = subprocess.run([qvn] + extra + without_html(case_args(case)), cwd=work,
                              stdin=stdin, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                              timeout=60)
    files = {}
    for name in sorted(set(os.listdir(work)) - before):
        path = os.path.join(work, name)
        if os.path.isfile(path):
            with open(path, "rb") as f:
                files[name] = f.read()
    return done.stdout, done.returncode, files


# ---- a DOM from HTML text, as html.parser reads it (the file as written or Chromium's dump)

VOID = {"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "source",
        "track", "wbr"}


class Node:
    def __init__(self, tag, attrs, parent=None):
        self.tag, self.attrs, self.parent = tag, dict(attrs), parent
        self.children, self.texts = [], []

    def iter(self):
        yield self
        for c in self.children:
            yield from c.iter()

    def text(self):
        return "".join(self.texts) + "".join(c.text() for c in self.children)

    def classes(self):
        return self.attrs.get("class", "").split()

    def find_all(self, tag=None, cls=None, **attrs):
        return [n for n in self.iter() if (tag is None or n.tag == tag) and
                (cls is None or cls in n.classes()) and
                all(n.attrs.get(k.replace("_", "-")) == v for k, v in attrs.items())]


class Builder(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.root = Node("#document", {})
        self.at = self.root

    def handle_starttag(self, tag, attrs):
        node = Node(tag, attrs, self.at)
        self.at.children.append(node)
        if tag not in VOID:
            self.at = node

    def handle_startendtag(self, tag, attrs):
        self.at.children.append(Node(tag, attrs, self.at))

    def handle_endtag(self, tag):
        n = self.at
        while n is not self.root and n.tag != tag:
            n = n.parent
        if n is not self.root:
            self.at = n.parent

    def handle_data(self, data):
        self.at.texts.append(data)


def dom(text):
    b = Builder()
    b.feed(text)
    b.close()
    return b.root


# ---- what the document calls for

def minute_of(t):
    """Minutes since 1970 of "YYYY-MM-DDTHH:MMZ", or None."""
    m = re.fullmatch(r"(\d{4})-(\d\d)-(\d\d)T(\d\d):(\d\d)Z", t or "")
    if not m:
        return None
    y, mo, d, h, mi = map(int, m.groups())
    import datetime
    days = (datetime.date(y, mo, d) - datetime.date(1970, 1, 1)).days
    return days * 1440 + h * 60 + mi


def band_segments(timeline, min_break):
    """The band map's runs: [band, start, minutes, qsos], as the page draws them."""
    segments, last = [], -1
    for i, (q, band) in enumerate(zip(timeline["qsos"], timeline["bands"])):
        if not q or band is None:
            continue
        if segments and segments[-1][0] == band and (min_break <= 0 or i - last < min_break):
            segments[-1][2] = i + 1 - segments[-1][1]
            segments[-1][3] += q
        else:
            segments.append([band, i, 1, q])
        last = i
    return segments


def stack(row, key):
    """A stacked bar's pieces: (key, band, count) for each band with QSOs, then what the row's
    total holds beyond its bands as band "other"."""
    pieces = [(key, b, str(n)) for b, n in row["bands"].items() if n > 0]
    rest = row["total"] - sum(row["bands"].values())
    return pieces + ([(key, "other", str(rest))] if rest > 0 else [])


def scored(doc):
    """The document's score when its rules scored the log, else None."""
    score = doc.get("score")
    return score if score and score["state"] == "scored" and score["totals"] else None


def expected_charts(doc):
    """The charts the page must hold, each with its bars as a sorted list of attribute tuples."""
    run = doc.get("run") or {}
    timeline = doc.get("timeline")
    if not run.get("complete") or not timeline or minute_of(timeline.get("first")) is None:
        return {}
    if sum(timeline["qsos"]) <= 0:
        return {}
    charts = {}
    rows = (doc.get("rates") or {}).get("rows") or []
    if rows:
        charts["hourly"] = sorted(t for r in rows if r["hour"] for t in stack(r, r["hour"]))
    operating = doc.get("operating") or {}
    if band_segments(timeline, operating.get("minBreak") or 0):
        charts["bandmap"] = None  # checked on its own below
    if operating.get("firstQso") and operating.get("lastQso"):
        charts["operating"] = None  # checked on its own below
    charts["cumulative"] = None
    hist = [r for r in doc.get("minuteHistogram") or [] if r["minutes"] > 0]
    if hist:
        charts["histogram"] = sorted((str(r["qsosPerMinute"]), str(r["minutes"])) for r in hist)
    score = scored(doc)
    mults = timeline.get("newMultipliers")
    if score and (score["totals"]["score"] > 0 or score["totals"]["multipliers"] > 0):
        charts["score"] = None  # the score by the rules replaces the new multipliers
    elif mults is not None and sum(mults) > 0:
        charts["multipliers"] = None
    continents = (doc.get("continents") or {}).get("rows") or []
    if continents and max(r["total"] for r in continents) > 0:
        charts["continents"] = sorted(t for r in continents for t in stack(r, r["continent"]))
    countries = (doc.get("countries") or {}).get("rows") or []
    top = sorted(countries, key=lambda r: -r["total"])[:20]  # stable: equal counts keep order
    if top and top[0]["total"] > 0:
        charts["countries"] = sorted(t for r in top for t in stack(r, r["prefix"]))
    return charts


def step_line_problems(name, svg, per_minute, first):
    """A running total's line: a step for each span of data-step-minutes (a divisor of the
    hour, the spans counted from whole hours) whose minutes add to the total, two points each,
    and one point at its start."""
    lines = svg.find_all("polyline")
    if len(lines) != 1:
        return [f"{name}: {len(lines)} lines, not 1"]
    line = lines[0]
    k = int(line.attrs.get("data-step-minutes", "0"))
    if k <= 0 or 60 % k:
        return [f"{name}: data-step-minutes {k} is no divisor of the hour"]
    steps = len({(first + i) // k for i, v in enumerate(per_minute) if v > 0})
    points = line.attrs.get("points", "").split()
    problems = []
    if line.attrs.get("data-steps") != str(steps) or len(points) != 1 + 2 * steps:
        problems.append(f"{name}: {len(points)} points, data-steps {line.attrs.get('data-steps')}"
                        f"; the document has {steps} spans of {k} minutes that add to it")
    if line.attrs.get("data-total") != str(sum(v for v in per_minute if v > 0)):
        problems.append(f"{name}: total {line.attrs.get('data-total')}, not {sum(per_minute)}")
    return problems


def band_map_problems(svg, doc):
    """The band map: a path of tall bars per band for its runs (a stroke each), each run of the document's run
    list with its first and last minute of the timeline, QSOs and frequency in data-runs; a path
    of marks per band for its S&P QSOs and for those whose frequency tells nothing, with the
    band's QSOs of the class as the document has them; a title for each; and the marks of a
    class add up to the document's QSOs of the class on a band, where the timeline holds every
    QSO."""
    problems, r = [], doc["runs"]
    first = minute_of(doc["timeline"]["first"])
    got = []
    for path in svg.find_all("path", "run"):
        runs = [x.split(":") for x in path.attrs.get("data-runs", "").split()]
        got += [(path.attrs.get("data-band"), int(a), int(b), q, f) for a, b, q, f in runs]
        if path.attrs.get("d", "").count("M") != len(runs):
            problems.append(f"bandmap: the runs of {path.attrs.get('data-band')} draw "
                            f"{path.attrs.get('d', '').count('M')} bars of {len(runs)}")
        if path.attrs.get("data-qsos") != str(sum(int(x[2]) for x in runs)):
            problems.append(f"bandmap: the runs of {path.attrs.get('data-band')} add up to "
                            f"{path.attrs.get('data-qsos')} QSOs")
    want = [] if r["cannotTell"] or first is None else [
        (x["band"], minute_of(x["start"]) - first, minute_of(x["end"]) - first, str(x["qsos"]),
         f"{x['frequency']:.1f}") for x in r["list"]]
    if sorted(got) != sorted(want):
        problems.append(f"bandmap: {len(got)} runs {sorted(got)[:3]}..., the document has "
                        f"{len(want)} {sorted(want)[:3]}...")
    bands = {b["band"]: b for b in r["bands"]}
    whole = sum(doc["timeline"]["qsos"]) == doc["totals"]["net"]
    for cls, key in (("sp", "searchPounce"), ("unk", "unknown")):
        marked = 0
        for path in svg.find_all("path", cls):
            band = path.attrs.get("data-band")
            marks = [m.split(":") for m in path.attrs.get("data-marks", "").split()]
            marked += sum(int(m[2]) for m in marks)
            if path.attrs.get("d", "").count("M") != len(marks):
                problems.append(f"bandmap: the {key} path of {band} draws "
                                f"{path.attrs.get('d', '').count('M')} marks of {len(marks)}")
            if band not in bands or path.attrs.get("data-qsos") != str(bands[band][key]["qsos"]):
                problems.append(f"bandmap: {band} has {path.attrs.get('data-qsos')} {key} QSOs, "
                                f"the document {bands.get(band, {}).get(key)}")
        # The QSOs of no band have no lane.
        lanes = r["total"][key]["qsos"] - (bands[None][key]["qsos"] if None in bands else 0)
        if whole and marked != lanes:
            problems.append(f"bandmap: {marked} {key} QSOs marked, the document has {lanes} on "
                            "the bands")
    for path in svg.find_all("path"):
        if set(path.classes()) & {"run", "sp", "unk"} and not [
                c for c in path.children if c.tag == "title"]:
            problems.append(f"bandmap: a {path.attrs.get('class')} path has no title")
    return problems


def bar_tuples(svg, cls, keys):
    return sorted(tuple(n.attrs.get(k, "") for k in keys) for n in svg.find_all("rect", cls))


BAR_KEYS = {
    "hourly": ("bar", ("data-hour", "data-band", "data-count")),
    "histogram": ("bar", ("data-rate", "data-minutes")),
    "continents": ("bar", ("data-continent", "data-band", "data-count")),
    "countries": ("bar", ("data-prefix", "data-band", "data-count")),
}


def main_figure(name, doc):
    """A number that the chart's text alternative must state."""
    timeline = doc["timeline"]
    if name == "hourly":
        return str(sum(r["total"] for r in doc["rates"]["rows"]))
    if name == "cumulative":
        return str(sum(timeline["qsos"]))
    if name == "multipliers":
        return str(sum(timeline["newMultipliers"]))
    if name == "score":
        return f"{doc['score']['totals']['score']:,}"
    if name == "histogram":
        return str(max(r["qsosPerMinute"] for r in doc["minuteHistogram"] if r["minutes"] > 0))
    if name == "operating":
        m = doc["operating"]["onMinutes"]
        return f"{m // 60} h {m % 60:02d} min" if m >= 60 else f"{m} min"
    if name == "continents":
        return max(doc["continents"]["rows"], key=lambda r: r["total"])["name"]
    if name == "countries":
        top = sorted(doc["countries"]["rows"], key=lambda r: -r["total"])[0]
        return ("*" if top["marked"] else "") + top["prefix"]
    if name == "bandmap":
        r = doc["runs"]
        return "cannot be told" if r["cannotTell"] else f"{r['runsFound']} run"
    return ""


LAYOUTS = ["phone", "tablet", "wide"]


def chart_problems(root, doc):
    """Each chart the document calls for, drawn for each layout, and each drawing held to the
    document."""
    problems = []
    drawings = {}
    for svg in root.find_all("svg"):
        kind = svg.attrs.get("data-chart")
        if not kind:
            problems.append("an svg without data-chart")
            continue
        drawings.setdefault(kind, []).append(svg)
        label = svg.attrs.get("aria-label", "")
        titles = [c for c in svg.children if c.tag == "title"]
        if svg.attrs.get("role") != "img" or not label or not titles:
            problems.append(f"{kind}: no role, aria-label or <title>")
        elif titles[0].text() != label or svg.children[0] is not titles[0]:
            problems.append(f"{kind}: the <title> is not first or says something else")
        if not svg.find_all("text"):
            problems.append(f"{kind}: no labels")
    expected = expected_charts(doc)
    if sorted(drawings) != sorted(expected):
        problems.append(f"charts {sorted(drawings)}, expected {sorted(expected)}")
    for kind, svgs in drawings.items():
        layouts = [svg.attrs.get("data-layout") for svg in svgs]
        if layouts != LAYOUTS:
            problems.append(f"{kind}: drawn for {layouts}, not {LAYOUTS}")
        if len({svg.attrs.get("aria-label") for svg in svgs}) != 1:
            problems.append(f"{kind}: the drawings' text alternatives differ")
    for layout, svgs in zip(LAYOUTS, zip(*(drawings.get(name, [None] * len(LAYOUTS))
                                           for name in expected))):
        problems += [f"{layout}: {p}" for p in drawing_problems(
            {k: v for k, v in zip(expected, svgs) if v is not None}, expected, doc)]
    return problems


def drawing_problems(svgs, expected, doc):
    """One layout's drawings of the charts against the document."""
    problems = []
    for name, bars in expected.items():
        svg = svgs.get(name)
        if svg is None:
            continue
        if name == "bandmap":
            problems += band_map_problems(svg, doc)
        if name in BAR_KEYS:
            cls, keys = BAR_KEYS[name]
            got = bar_tuples(svg, cls, keys)
            if got != bars:
                problems.append(f"{name}: {len(got)} bars {got[:4]}..., the document "
                                f"has {len(bars)} {bars[:4]}...")
        figure = main_figure(name, doc)
        if figure not in svg.attrs.get("aria-label", ""):
            problems.append(f"{name}: the text alternative does not state {figure!r}: "
                            f"{svg.attrs.get('aria-label')!r}")
    timeline = doc.get("timeline") or {}
    if "cumulative" in svgs:
        problems += step_line_problems("cumulative", svgs["cumulative"], timeline["qsos"],
                                       minute_of(timeline["first"]))
        windows = sorted((str(w["minutes"]), str(w["rate"]), str(w["qsos"]))
                         for w in (doc.get("bestRates") or {}).values()
                         if w["rate"] > 0 and w["start"])
        got = bar_tuples(svgs["cumulative"], "window", ("data-minutes", "data-rate", "data-qsos"))
        if got != windows:
            problems.append(f"cumulative: best windows {got}, the document has {windows}")
    if "multipliers" in svgs:
        problems += step_line_problems("multipliers", svgs["multipliers"],
                                       timeline["newMultipliers"], minute_of(timeline["first"]))
    if "score" in svgs:
        totals = doc["score"]["totals"]
        last = [(n.attrs.get("class"), n.attrs.get("data-last"))
                for n in svgs["score"].find_all("polyline")]
        if sorted(last) != sorted([("line", str(totals["score"])),
                                   ("mline", str(totals["multipliers"]))]):
            problems.append(f"score: lines {last}, the document has the score "
                            f"{totals['score']} and {totals['multipliers']} multipliers")
    if "operating" in svgs:
        o = doc["operating"]
        off = [str(p["minutes"]) for p in o["offPeriods"]]
        on = [int(n.attrs["data-minutes"]) for n in svgs["operating"].find_all("rect", "on")]
        got_off = [n.attrs["data-minutes"] for n in svgs["operating"].find_all("rect", "off")]
        if got_off != off or len(on) != len(off) + 1 or sum(on) != o["onMinutes"]:
            problems.append(f"operating: on {on}, off {got_off}; the document has off {off} "
                            f"and {o['onMinutes']} minutes on")
    return problems


def table_problems(root, doc):
    """The key figures and a table for each section of the document."""
    problems = []
    key = root.find_all("dl", "key")
    if len(key) != 1:
        return ["no key figures"]
    shown = {dt.text(): dd for dt, dd in zip(key[0].find_all("dt"), key[0].find_all("dd"))}
    log = doc["log"]
    if log["callsign"] not in shown.get("Call", Node("", {})).text():
        problems.append("the key figures lack the call")
    totals = doc.get("totals")
    if totals:
        for name, k in [("Gross QSOs", "gross"), ("Dupes", "dupes"), ("Net QSOs", "net"),
                        ("Unique calls", "uniqueCalls")]:
            if name not in shown or shown[name].text() != str(totals[k]):
                problems.append(f"key figure {name}: not {totals[k]}")
    score = scored(doc)
    if score and f"{score['totals']['score']:,}" not in shown.get(
            "Score by the rules", Node("", {})).text():
        problems.append(f"key figure Score by the rules: not {score['totals']['score']:,}")
    ids = {t.attrs.get("id") for t in root.find_all("table")}
    wanted = []
    if doc["log"]["headerLines"]:
        wanted.append("header")
    sections = [("rates", "rates"), ("totals", "totals"), ("bestRates", "best-rates"),
                ("minuteHistogram", "minute-rates"), ("bandChanges", "band-changes"),
                ("continents", "continents"), ("callLengths", "call-lengths"),
                ("countries", "countries"), ("multipliers", "multipliers"),
                ("exchanges", "exchanges"), ("callAreas", "call-areas")]
    for k, table in sections:
        v = doc.get(k)
        if v and (not isinstance(v, dict) or "rows" not in v or v["rows"]):
            wanted.append(table)
    if doc.get("splitRates"):
        wanted += ["rates-0", "rates-1"]
    if (doc.get("score") or {}).get("state", "notAsked") != "notAsked":
        wanted.append("score")
    checks = doc.get("checks") or {}
    found = {k: t["found"] for k, t in (checks.get("totals") or {}).items() if t["found"] > 0}
    if found:
        wanted.append("checks-summary")
        rows = [r for t in root.find_all("table") if t.attrs.get("id") == "checks-summary"
                for r in t.find_all("tr") if "data-found" in r.attrs]
        got = sorted(int(r.attrs["data-found"]) for r in rows)
        if got != sorted(found.values()):
            problems.append(f"checks: the summary counts {got}, the document {sorted(found.values())}")
    if doc.get("sweepstakes"):
        wanted += ["checks", "precedents"]
    if doc.get("bandSummaries"):
        wanted += ["multi-band", "single-band"]
        for k, table in [("threeBandCalls", "three-band-calls"), ("sixBandCalls", "six-band-calls")]:
            if doc["bandSummaries"][k]:
                wanted.append(table)
    if (doc.get("run") or {}).get("leftOut"):
        wanted.append("left-out")
    runs = doc.get("runs")
    if runs:
        wanted.append("runs")
        wanted += sorted({f"runs-{r['band']}" for r in runs["list"]})
    problems += [f"no table {t}" for t in wanted if t not in ids]
    if runs:
        problems += run_table_problems(root, runs)
    # The hourly table: a row per hour with the document's figures.
    if doc.get("rates"):
        table = [t for t in root.find_all("table") if t.attrs.get("id") == "rates"][0]
        body = table.find_all("tbody")[0].find_all("tr")
        cells = [[c.text() for c in tr.children if c.tag in ("td", "th")] for tr in body]
        # The six bands, then (--modern) the document's bands of 50 MHz and up, in its order.
        bands = list(doc["rates"]["totals"]["bands"])
        want = [[str(r["bands"][b]) for b in bands] + [str(r["total"]), str(r["running"])]
                for r in doc["rates"]["rows"]]
        if [c[2:4 + len(bands)] for c in cells] != want:
            problems.append("the rate table's figures are not the document's")
    return problems


def band_label(band):
    """A band as the tables name it: 20 m, 144 MHz, 1.2 GHz, light, no band."""
    if band is None:
        return "no band"
    if band in BANDS:
        return band + " m"
    if band.endswith("G"):
        return band[:-1] + " GHz"
    return "light" if band == "LIGHT" else band + " MHz"


def run_table_problems(root, runs):
    """The run or S&P table: a row per band of the document with its QSOs, minutes and rate of
    run and of S&P and its QSOs not known, the totals under them; and a table per band of its
    runs, each with its start, end, frequency and QSOs."""
    tables = {t.attrs.get("id"): t for t in root.find_all("table")}
    cells = lambda tr: [c.text() for c in tr.children if c.tag in ("td", "th")]
    figures = lambda x: [str(x["run"]["qsos"]), str(x["run"]["minutes"]), f"{x['run']['rate']:.1f}",
                         str(x["searchPounce"]["qsos"]), str(x["searchPounce"]["minutes"]),
                         f"{x['searchPounce']['rate']:.1f}", str(x["unknown"]["qsos"])]
    problems = []
    if "runs" not in tables:
        return []  # reported as a missing table
    rows = [cells(tr) for tr in tables["runs"].find_all("tbody")[0].find_all("tr")]
    want = [[band_label(b["band"])] + figures(b) for b in runs["bands"]]
    if rows != want:
        problems.append(f"the run table's rows {rows[:2]}..., the document's {want[:2]}...")
    total = [cells(tr) for tr in tables["runs"].find_all("tfoot")[0].find_all("tr")]
    if total != [["Total"] + figures(runs["total"])]:
        problems.append(f"the run table's totals {total}, the document's {runs['total']}")
    for band in {r["band"] for r in runs["list"]} & {t[5:] for t in tables if t.startswith("runs-")}:
        rows = [cells(tr) for tr in tables[f"runs-{band}"].find_all("tbody")[0].find_all("tr")]
        # The end as its clock time alone where the run ends on the day it began.
        got = [(r[0], r[1] if len(r[1]) != 5 else r[0][:11] + r[1], r[2], r[-1]) for r in rows]
        when = lambda t: (t or "").replace("T", " ")[:16]
        want = [(when(x["start"]), when(x["end"]),
                 f"{x['frequency']:.1f}", str(x["qsos"])) for x in runs["list"] if x["band"] == band]
        if got != want:
            problems.append(f"the runs of {band}: {got[:2]}..., the document's {want[:2]}...")
    return problems


URL_ATTRIBUTES = {"href", "src", "srcset", "action", "formaction", "poster", "data", "cite",
                  "background", "longdesc", "manifest", "ping", "codebase", "usemap",
                  "xlink:href", "xmlns", "xmlns:xlink"}
FETCHING_TAGS = {"script", "link", "img", "iframe", "frame", "object", "embed", "audio",
                 "video", "source", "track", "base", "form", "input", "image", "use", "picture"}


def safety_problems(root):
    """No element that refers to a URL outside the page or runs anything."""
    problems = []
    for n in root.iter():
        if n.tag in FETCHING_TAGS:
            problems.append(f"a <{n.tag}> element")
        for name, value in n.attrs.items():
            value = value or ""
            # A link within the page (href="#checks-3") fetches nothing.
            inPage = n.tag == "a" and name == "href" and re.fullmatch(r"#[A-Za-z0-9-]+", value)
            if (name in URL_ATTRIBUTES and not inPage) or name.startswith("on"):
                problems.append(f"<{n.tag} {name}=...>")
            if re.search(r"url\s*\(|://|^\s*(javascript|data):", value, re.I):
                problems.append(f"<{n.tag} {name}={value[:40]!r}>")
        if n.tag == "style" and re.search(r"url\s*\(|@import", n.text(), re.I):
            problems.append("the style sheet refers to a URL")
    return problems


def hostile_problems(root, case):
    """The hostile cases show their markup as text."""
    if not os.path.basename(case).startswith("html-hostile"):
        return []
    h1 = root.find_all("h1")[0].text()
    want = "<SCRIPT>ALERT(1)</SCRIPT>" if case.endswith("log-text") else "<B>K1&AMP;X</B>"
    problems = [] if want in h1 else [f"the heading shows {h1!r}, not {want!r}"]
    if want not in root.find_all("details")[0].text():
        problems.append("the text report does not show the call's markup as text")
    return problems


def page_problems(text, doc, case):
    root = dom(text)
    return (chart_problems(root, doc) + table_problems(root, doc) + safety_problems(root) +
            hostile_problems(root, case))


# ---- pages: byte-identical runs, well-formed pages, charts against the document


def page_case(qvn, cases, tmp, name):
    """One golden case run without and with --html: its problems, and 1 when it wrote a page."""
    case = os.path.join(cases, name)
    if case_args(case) in (["--help"], ["--version"]):
        return [], 0  # a request of its own, taken only alone: no report to compare
    base = os.path.join(tmp, name)
    plain = run_case(qvn, case, [], base + "-plain")
    paged = run_case(qvn, case, ["--html", "page.html"], base + "-html")
    both = run_case(qvn, case, ["--json", "doc.json", "--html", "page.html"], base + "-both")
    out = []
    for label, (console, status, files) in [("--html", paged), ("--json --html", both)]:
        files = {k: v for k, v in files.items() if k not in ("page.html", "doc.json")}
        if (console, status, files) != plain:
            out.append(f"{name}: console, status or report differ with {label}")
    if "page.html" not in both[2]:
        return out, 0
    text = both[2]["page.html"].decode("utf-8")  # must be valid UTF-8
    try:
        ElementTree.fromstring(text.split("\n", 1)[1])  # past <!DOCTYPE html>
    except ElementTree.ParseError as e:
        out.append(f"{name}: the page is not well-formed: {e}")
    doc = json.loads(both[2]["doc.json"])
    out += [f"{name}: {p}" for p in page_problems(text, doc, case)]
    return out, 1


def check_pages(qvn, cases, examples, tmp):
    names = sorted(n for n in os.listdir(cases) if os.path.isdir(os.path.join(cases, n, "expected")))
    failures, pages = [], 0
    # Worker processes, not threads: parsing the pages is Python's own work.
    with concurrent.futures.ProcessPoolExecutor(
            max_workers=min(8, os.cpu_count() or 2),
            mp_context=multiprocessing.get_context("fork")) as pool:
        for out, n in pool.map(functools.partial(page_case, qvn, cases, tmp), names):
            failures += out
            pages += n
    example = example_page(qvn, examples, os.path.join(tmp, "example"))
    try:
        ElementTree.fromstring(example[0].split("\n", 1)[1])
    except ElementTree.ParseError as e:
        failures.append(f"example: the page is not well-formed: {e}")
    failures += [f"example: {p}" for p in page_problems(example[0], example[1], "example")]
    if not example[1]["countryFile"]["loaded"] or not example[1]["countries"]:
        failures.append("example: no country statistics")
    for f in failures:
        print("FAIL", f)
    print(f"html pages: {len(names)} cases run with and without --html, {pages + 1} pages checked")
    print(f"{len(names) + 1 - len(set(f.split(':')[0] for f in failures))} passed, "
          f"{len(set(f.split(':')[0] for f in failures))} failed")
    return 1 if failures else 0


def example_page(qvn, examples, work):
    """The README's first command: the example log in examples/, the page beside the report."""
    shutil.copytree(examples, work)
    subprocess.run([qvn, "--json", "doc.json", "--html", "report.html",
                    "cqww-cw-single-op.log", "report.txt"], cwd=work, stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, timeout=60, check=True)
    with open(os.path.join(work, "report.html"), encoding="utf-8") as f:
        text = f.read()
    with open(os.path.join(work, "doc.json"), encoding="utf-8") as f:
        return text, json.load(f), os.path.join(work, "report.html")


# ---- the browser: one headless Chromium per page, driven through its DevTools pipe

# The page's policy: the page holds no script and fetches nothing, so a page that names
# anything else breaks it. The doctored control pages carry it where the page does not yet.
POLICY = ("<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
          "style-src 'unsafe-inline'; img-src data:\"/>")

# Run in the page before its own content: keeps each Content-Security-Policy violation that
# the page meets. Scripts given through the DevTools protocol are not held to the page's policy.
VIOLATION_LISTENER = """window.__qvnViolations = [];
document.addEventListener('securitypolicyviolation', function (e) {
  window.__qvnViolations.push(e.violatedDirective + ' ' + (e.blockedURI || ''));
});"""

# Resolves after two frames, so that a new window size or colour scheme has been laid out.
TWO_FRAMES = ("new Promise(function (done) { requestAnimationFrame(function () { "
              "requestAnimationFrame(function () { done(true); }); }); })")


def chromium_path():
    """Chromium as the user has it: QVN_CHROMIUM, or chromium on PATH."""
    return os.environ.get("QVN_CHROMIUM") or shutil.which("chromium")


def high_fd(fd):
    """The descriptor moved to 10 or above, where the child's 3 and 4 cannot be."""
    moved = fcntl.fcntl(fd, fcntl.F_DUPFD_CLOEXEC, 10)
    os.close(fd)
    return moved


class BrowserError(Exception):
    pass


class Browser:
    """One headless Chromium with a fresh profile and one page, driven through the DevTools
    protocol on the pipe of --remote-debugging-pipe: commands on its descriptor 3, answers and
    events on its descriptor 4, each message a JSON text ended by a NUL. Every event is kept,
    for what the browser reported about the page."""

    def __init__(self, tmp, timeout=30):
        self.timeout, self.events, self.buffer, self.next_id = timeout, [], b"", 0
        self.process = None
        self.profile = tempfile.mkdtemp(dir=tmp, prefix="profile-")
        self.stderr = tempfile.TemporaryFile(dir=tmp)
        command_r, self.command_w = map(high_fd, os.pipe())
        self.answer_r, answer_w = map(high_fd, os.pipe())
        flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--user-data-dir=" + self.profile, "--remote-debugging-pipe",
                 "--enable-logging=stderr", "--v=0", "--hide-scrollbars",
                 "--force-device-scale-factor=1"]
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            flags.append("--no-sandbox")  # Chromium will not start as root without it
        # bash puts the two ends where Chromium looks for them, in the child only.
        shell = f'exec "$0" "$@" 3<&{command_r} 4>&{answer_w} {command_r}<&- {answer_w}>&-'
        try:  # a Popen that fails leaves no process: the pipes are closed all the same
            self.process = subprocess.Popen(
                [shutil.which("bash") or "/bin/bash", "-c", shell, chromium_path()] + flags +
                ["about:blank"], pass_fds=(command_r, answer_w), stdin=subprocess.DEVNULL,
                stdout=subprocess.DEVNULL, stderr=self.stderr)
        except OSError:
            os.close(self.command_w)
            os.close(self.answer_r)
            shutil.rmtree(self.profile, ignore_errors=True)
            raise
        finally:
            os.close(command_r)
            os.close(answer_w)
        try:
            target = self.call("Target.createTarget", {"url": "about:blank"}, page=False)
            self.session = self.call("Target.attachToTarget",
                                     {"targetId": target["targetId"], "flatten": True},
                                     page=False)["sessionId"]
            for domain in ("Page", "Runtime", "Log"):
                self.call(domain + ".enable")
            self.call("Page.addScriptToEvaluateOnNewDocument", {"source": VIOLATION_LISTENER})
        except BaseException:
            self.close()
            raise

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()

    def _message(self, deadline):
        while b"\0" not in self.buffer:
            ready, _, _ = select.select([self.answer_r], [], [], max(0.0, deadline - time.time()))
            if not ready:
                raise BrowserError("Chromium did not answer in time")
            chunk = os.read(self.answer_r, 1 << 20)
            if not chunk:
                raise BrowserError("Chromium closed its pipe: " + self.log()[-400:])
            self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def call(self, method, params=None, page=True):
        """Sends a command (to the page, or to the browser) and gives its result."""
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if page:
            message["sessionId"] = self.session
        os.write(self.command_w, json.dumps(message).encode() + b"\0")
        deadline = time.time() + self.timeout
        while True:
            answer = self._message(deadline)
            if answer.get("id") != self.next_id:
                self.events.append(answer)
                continue
            if "error" in answer:
                raise BrowserError(f"{method}: {answer['error']}")
            return answer.get("result", {})

    def wait_for(self, event, since):
        """Waits for an event of the page kept at index `since` or later (it may have come
        already); gives its index."""
        deadline = time.time() + self.timeout
        at = since
        while True:
            while at < len(self.events):
                m = self.events[at]
                if m.get("method") == event and m.get("sessionId") == self.session:
                    return at
                at += 1
            self.events.append(self._message(deadline))

    def evaluate(self, expression):
        """The value of a JavaScript expression in the page (a promise awaited)."""
        result = self.call("Runtime.evaluate", {"expression": expression, "awaitPromise": True,
                                                "returnByValue": True})
        if "exceptionDetails" in result:
            raise BrowserError(f"{expression[:40]}: {result['exceptionDetails'].get('text')}")
        return result["result"].get("value")

    def view(self, width, height, dark=False):
        """The window's size and the colour scheme the page is told the reader prefers."""
        self.call("Emulation.setDeviceMetricsOverride", {"width": width, "height": height,
                                                         "deviceScaleFactor": 1, "mobile": False})
        self.call("Emulation.setEmulatedMedia", {"features": [
            {"name": "prefers-color-scheme", "value": "dark" if dark else "light"}]})
        self.evaluate(TWO_FRAMES)

    def load(self, url):
        """Loads the page and waits until it is shown: its load event, in its own document."""
        since = len(self.events)
        self.call("Page.navigate", {"url": url})
        while True:
            since = self.wait_for("Page.loadEventFired", since) + 1
            if self.evaluate("location.href") == url:
                break
        self.evaluate(TWO_FRAMES)

    def screenshot(self):
        """The window as a PNG."""
        return base64.b64decode(self.call("Page.captureScreenshot", {"format": "png"})["data"])

    def reported(self):
        """What the browser reported about the page: console calls, exceptions, errors and
        warnings of its log, and every Content-Security-Policy violation, each as a line."""
        lines = []
        for m in self.events:
            method, p = m.get("method"), m.get("params", {})
            if method == "Runtime.consoleAPICalled":
                lines.append(f"console.{p.get('type')}: " + " ".join(
                    str(a.get("value", a.get("description", ""))) for a in p.get("args", [])))
            elif method == "Runtime.exceptionThrown":
                lines.append("exception: " + p.get("exceptionDetails", {}).get("text", ""))
            elif method == "Log.entryAdded":
                e = p.get("entry", {})
                if e.get("level") in ("error", "warning") or csp_text(e.get("text", "")):
                    lines.append(f"{e.get('source')} {e.get('level')}: {e.get('text')}")
        for v in self.evaluate("window.__qvnViolations || []"):
            lines.append(f"Content-Security-Policy violation: {v}")
        return lines

    def log(self):
        self.stderr.seek(0)
        return self.stderr.read().decode("utf-8", "replace")

    def close(self):
        """Ends the browser (asked first, then killed) once, and gives its log on standard
        error."""
        if self.command_w is not None:
            if self.process.poll() is None:
                try:
                    self.call("Browser.close", page=False)
                except (BrowserError, OSError):
                    pass
                try:
                    self.process.wait(10)
                except subprocess.TimeoutExpired:
                    self.process.kill()
                    self.process.wait()
            os.close(self.command_w)
            os.close(self.answer_r)
            self.command_w = self.answer_r = None  # the numbers may soon be another's
            shutil.rmtree(self.profile, ignore_errors=True)
        return self.log()


def csp_text(text):
    """A message of Chromium's about a Content-Security-Policy violation."""
    return "Content Security Policy" in text or "Refused to" in text


def logged_problems(log, page):
    """What Chromium's log on standard error says about the page: a console message (CSP
    violations among them), or an error that names it."""
    return [line for line in log.splitlines()
            if "CONSOLE" in line or csp_text(line) or
            (":ERROR:" in line and os.path.basename(page) in line)]


def ink(png):
    """The size of the screenshot, its background (the top-left pixel) and the share of its
    pixels that differ from it by more than 24 in a channel."""
    image = Image.open(io.BytesIO(png)).convert("RGB")
    background = image.getpixel((0, 0))
    differs = ImageChops.difference(image, Image.new("RGB", image.size, background))
    red, green, blue = differs.split()
    far = ImageChops.lighter(ImageChops.lighter(red, green), blue).point(
        lambda v: 255 if v > 24 else 0)
    return image.size, background, far.histogram()[255] / (image.width * image.height)


# The screenshots: a wide and a narrow window in the light scheme, a narrow one in the dark.
VIEWS = [(1280, 1200, False), (390, 1600, False), (390, 700, True)]

# The widths at which every chart must fit: a small phone, a phone, a tablet, two screens.
WIDTHS = [320, 390, 768, 1280, 1920]

# What does not fit in the window as it is, chart by chart: one drawing of each chart shown,
# whole within the page's width and its figure, each of its texts within its box and drawn at
# 10 px or more (its font size in the drawing's units times the drawing's scale). A list of
# lines, empty when everything fits.
FIT_CHECK = """(function () {
  var out = [], page = document.documentElement.clientWidth;
  var charts = document.querySelectorAll('figure.chart');
  for (var i = 0; i < charts.length; i++) {
    var fig = charts[i], shown = [];
    var svgs = fig.querySelectorAll('svg');
    for (var k = 0; k < svgs.length; k++)
      if (svgs[k].getBoundingClientRect().width > 0) shown.push(svgs[k]);
    if (shown.length !== 1) { out.push(fig.id + ': ' + shown.length + ' drawings shown'); continue; }
    var svg = shown[0], box = svg.getBoundingClientRect(), within = fig.getBoundingClientRect();
    var name = fig.id + ' (' + svg.getAttribute('data-layout') + ')';
    if (box.left < -0.5 || box.right > page + 0.5 || box.left < within.left - 0.5 ||
        box.right > within.right + 0.5)
      out.push(name + ': drawn from ' + box.left.toFixed(1) + ' to ' + box.right.toFixed(1) +
               ' px in a page of ' + page + ' px');
    var scale = box.width / svg.viewBox.baseVal.width;
    var texts = svg.querySelectorAll('text');
    for (var t = 0; t < texts.length; t++) {
      var r = texts[t].getBoundingClientRect(), what = JSON.stringify(texts[t].textContent);
      if (r.left < box.left - 0.5 || r.right > box.right + 0.5 || r.top < box.top - 0.5 ||
          r.bottom > box.bottom + 0.5)
        out.push(name + ': ' + what + ' lies outside the chart, at ' + r.left.toFixed(1) + ' to ' +
                 r.right.toFixed(1) + ' of ' + box.left.toFixed(1) + ' to ' + box.right.toFixed(1));
      var px = parseFloat(getComputedStyle(texts[t]).fontSize) * scale;
      if (px < 9.95) out.push(name + ': ' + what + ' is drawn at ' + px.toFixed(2) + ' px');
    }
  }
  return out;
})()"""


def look_at(tmp, page):
    """Loads the page in one browser: its DOM, the lines of what Chromium reported about it,
    for each view its (width, height, dark), its (scrollWidth, clientWidth) and its PNG, and
    what does not fit at each of WIDTHS."""
    shots, fits = [], []
    with Browser(tmp) as b:
        b.view(*VIEWS[0])
        b.load(pathlib.Path(page).as_uri())
        text = b.evaluate("document.documentElement.outerHTML")
        for view in VIEWS:
            b.view(*view)
            widths = b.evaluate("[document.documentElement.scrollWidth, "
                                "document.documentElement.clientWidth]")
            shots.append((view, widths, b.screenshot()))
        for width in WIDTHS:
            b.view(width, 900)
            scroll, client = b.evaluate("[document.documentElement.scrollWidth, "
                                        "document.documentElement.clientWidth]")
            if scroll > client:
                fits.append(f"at {width} px the page is {scroll} px wide")
            fits += [f"at {width} px {line}" for line in b.evaluate(FIT_CHECK)]
        reported = b.reported()
        log = b.close()
    return (text, reported + [f"in its log: {line}" for line in logged_problems(log, page)],
            shots, fits)


def browser_problems(tmp, name, page, doc):
    try:
        text, reported, shots, fits = look_at(tmp, page)
    except BrowserError as e:
        return [str(e)]
    problems = page_problems(text, doc, name)
    problems += [f"Chromium reported: {line}" for line in reported]
    problems += fits
    for (width, height, dark), (scroll, client), png in shots:
        label = f"the {width} px{' dark' if dark else ''} screenshot"
        size, background, share = ink(png)
        if size != (width, height):
            problems.append(f"{label} is {size[0]} by {size[1]} px, not {width} by {height}")
        if share < 0.01:
            problems.append(f"{label} is blank ({share:.2%} not background)")
        if dark and max(background) > 80:
            problems.append(f"{label}'s background is {background}")
        if not dark and min(background) < 200:
            problems.append(f"{label}'s background is {background}")
        if scroll > client:
            problems.append(f"the page is {scroll} px wide in a {client} px window"
                            f"{' (dark)' if dark else ''}")
    return problems


def doctored(text, addition):
    """The page with its policy (added where the page has none yet) and more before </body>."""
    if "Content-Security-Policy" not in text:
        text = text.replace("<head>", "<head>\n" + POLICY, 1)
    return text.replace("</body>", addition + "</body>", 1)


def control_problems(tmp, example):
    """The checks must see what they look for, and only that: a console message of a page, a
    CSP violation of the example page doctored to hold an inline script or an image from
    elsewhere, and nothing at all of the example page under its policy."""
    violations = lambda lines: [l for l in lines if csp_text(l) or "violation" in l]
    controls = [
        ("a page's console message", "<!DOCTYPE html><title>x</title>"
         "<script>console.error('seen')</script>", lambda lines: lines),
        ("an inline script", doctored(example, "<script>document.title = 'ran';</script>"),
         violations),
        ("an external image", doctored(example, '<img src="http://127.0.0.1:9/none.png" alt=""/>'),
         violations),
        ("the example page under its policy", doctored(example, ""), None),
    ]
    problems = []
    for i, (what, text, seen) in enumerate(controls):
        page = os.path.join(tmp, f"control-{i}.html")
        with open(page, "w", encoding="utf-8") as f:
            f.write(text)
        try:
            _, reported, _, _ = look_at(tmp, page)
        except BrowserError as e:
            problems.append(f"{what}: {e}")
            continue
        if seen is None and reported:
            problems.append(f"{what}: Chromium reported {reported[0]}")
        elif seen is not None and not seen(reported):
            problems.append(f"{what} is not seen in what Chromium reports")
    return problems


def check_browser(qvn, cases, examples, tmp):
    if not chromium_path():
        print("SKIP: chromium is not on PATH, so the HTML report is not loaded in a browser "
              "(Debian: apt-get install chromium)")
        return SKIP
    if Image is None:
        print("SKIP: no Pillow, so the browser's screenshots cannot be read "
              "(Debian: apt-get install python3-pil)")
        return SKIP
    jobs = []
    for name in BROWSER_CASES:
        case = os.path.join(cases, name)
        _, _, files = run_case(qvn, case, ["--json", "doc.json", "--html", "page.html"],
                               os.path.join(tmp, name))
        jobs.append((name, os.path.join(tmp, name, "page.html"), json.loads(files["doc.json"])))
    text, doc, page = example_page(qvn, examples, os.path.join(tmp, "example"))
    jobs.append(("example", page, doc))
    failed = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=min(4, os.cpu_count() or 2)) as pool:
        controls = pool.submit(control_problems, tmp, text)
        results = pool.map(lambda j: (j[0], browser_problems(tmp, *j)), jobs)
        for name, problems in results:
            for p in problems:
                print(f"FAIL {name}: {p}")
            failed += bool(problems)
        for p in controls.result():
            print(f"FAIL the check itself: {p}")
        failed += bool(controls.result())
    print(f"html in Chromium: {len(jobs)} pages loaded, one browser each, read and shot at "
          "1280 and 390 px, light and dark, every chart fitted at "
          f"{', '.join(map(str, WIDTHS))} px; 4 control pages")
    print(f"{len(jobs) + 1 - failed} passed, {failed} failed")
    return 1 if failed else 0


def main():
    if len(sys.argv) != 5 or sys.argv[1] not in ("pages", "browser"):
        print(__doc__, file=sys.stderr)
        return 2
    mode, qvn, cases, examples = sys.argv[1], *map(os.path.abspath, sys.argv[2:])
    with tempfile.TemporaryDirectory(prefix="qvn-html-") as tmp:
        return (check_pages if mode == "pages" else check_browser)(qvn, cases, examples, tmp)


if __name__ == "__main__":
    sys.exit(main())
