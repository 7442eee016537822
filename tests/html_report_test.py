#!/usr/bin/python3
# The HTML report checked against the run's document: its charts, text alternatives and tables,
# its well-formedness, and, in headless Chromium, what a reader's browser makes of it.
"""Usage:
    html_report_test.py pages   QVN CASES EXAMPLES
    html_report_test.py browser QVN CASES EXAMPLES

pages:   every golden case is run without and with --html (and --json): the text report, the
         console text and the status must be the same bytes; every page written must parse as
         XML and hold the charts and tables its document calls for.
browser: a table of golden cases and the bundled example is loaded in headless Chromium: the
         DOM it builds must hold the same charts, Chromium must log nothing for the page, and
         screenshots at 1280 and 390 pixels must show a page no wider than the window. Exits
         77 (skipped) when chromium is not on PATH.

Only the standard library is used: html.parser for the DOM, xml.etree for well-formedness,
zlib for the screenshots' PNG.
"""

import concurrent.futures
import html.parser
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree
import zlib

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
    segments = band_segments(timeline, operating.get("minBreak") or 0)
    if segments:
        charts["bandmap"] = sorted(tuple(map(str, s)) for s in segments)
    if operating.get("firstQso") and operating.get("lastQso"):
        charts["operating"] = None  # checked on its own below
    charts["cumulative"] = None
    hist = [r for r in doc.get("minuteHistogram") or [] if r["minutes"] > 0]
    if hist:
        charts["histogram"] = sorted((str(r["qsosPerMinute"]), str(r["minutes"])) for r in hist)
    mults = timeline.get("newMultipliers")
    if mults is not None and sum(mults) > 0:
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


def band_map_problems(svg, segments):
    """The band map: a path per band, a rectangle for each run, the runs' figures in data-runs
    ("start:minutes:qsos" each) and a title that sums the band."""
    problems, got = [], []
    for lane in svg.find_all("path", "seg"):
        runs = lane.attrs.get("data-runs", "").split()
        got += [(lane.attrs.get("data-band", ""), *r.split(":")) for r in runs]
        if lane.attrs.get("d", "").count("M") != len(runs):
            problems.append(f"bandmap: {lane.attrs.get('data-band')} m draws "
                            f"{lane.attrs.get('d', '').count('M')} runs, data-runs holds {len(runs)}")
        if not [c for c in lane.children if c.tag == "title"]:
            problems.append(f"bandmap: the {lane.attrs.get('data-band')} m lane has no title")
    if sorted(got) != segments:
        problems.append(f"bandmap: {len(got)} runs {sorted(got)[:4]}..., the document has "
                        f"{len(segments)} {segments[:4]}...")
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
        return str(len(band_segments(timeline, doc["operating"]["minBreak"] or 0))) + " runs"
    return ""


def chart_problems(root, doc):
    problems = []
    svgs = {}
    for svg in root.find_all("svg"):
        kind = svg.attrs.get("data-chart")
        if not kind:
            problems.append("an svg without data-chart")
            continue
        svgs[kind] = svg
        label = svg.attrs.get("aria-label", "")
        titles = [c for c in svg.children if c.tag == "title"]
        if svg.attrs.get("role") != "img" or not label or not titles:
            problems.append(f"{kind}: no role, aria-label or <title>")
        elif titles[0].text() != label or svg.children[0] is not titles[0]:
            problems.append(f"{kind}: the <title> is not first or says something else")
        if not svg.find_all("text"):
            problems.append(f"{kind}: no labels")
    expected = expected_charts(doc)
    if sorted(svgs) != sorted(expected):
        problems.append(f"charts {sorted(svgs)}, expected {sorted(expected)}")
    for name, bars in expected.items():
        svg = svgs.get(name)
        if svg is None:
            continue
        if name == "bandmap":
            problems += band_map_problems(svg, bars)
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
    if doc.get("sweepstakes"):
        wanted += ["checks", "precedents"]
    if doc.get("bandSummaries"):
        wanted += ["multi-band", "single-band"]
        for k, table in [("threeBandCalls", "three-band-calls"), ("sixBandCalls", "six-band-calls")]:
            if doc["bandSummaries"][k]:
                wanted.append(table)
    if (doc.get("run") or {}).get("leftOut"):
        wanted.append("left-out")
    problems += [f"no table {t}" for t in wanted if t not in ids]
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


URL_ATTRIBUTES = {"href", "src", "srcset", "action", "formaction", "poster", "data", "cite",
                  "background", "longdesc", "manifest", "ping", "codebase", "usemap",
                  "xlink:href", "xmlns", "xmlns:xlink"}
FETCHING_TAGS = {"script", "link", "img", "iframe", "frame", "object", "embed", "audio",
                 "video", "source", "track", "base", "form", "input", "image", "use", "picture"}


def safety_problems(root):
    """No element that refers to a URL or runs anything."""
    problems = []
    for n in root.iter():
        if n.tag in FETCHING_TAGS:
            problems.append(f"a <{n.tag}> element")
        for name, value in n.attrs.items():
            value = value or ""
            if name in URL_ATTRIBUTES or name.startswith("on"):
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


def check_pages(qvn, cases, examples, tmp):
    names = sorted(n for n in os.listdir(cases) if os.path.isdir(os.path.join(cases, n, "expected")))
    failures, pages = [], 0

    def one(name):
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

    with concurrent.futures.ThreadPoolExecutor(max_workers=min(8, os.cpu_count() or 2)) as pool:
        for out, n in pool.map(one, names):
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


# ---- the browser


def chromium_command(profile, *flags):
    command = [shutil.which("chromium"), "--headless", "--disable-gpu", "--disable-quic",
               "--no-first-run", "--disable-background-networking", "--disable-component-update",
               "--disable-sync", "--user-data-dir=" + profile, "--enable-logging=stderr", "--v=0",
               "--hide-scrollbars", "--force-device-scale-factor=1"]
    if os.geteuid() == 0:
        command.append("--no-sandbox")
    return command + list(flags)


def chromium(tmp, url, *flags):
    """Runs Chromium once with a fresh profile; returns (stdout, stderr)."""
    profile = tempfile.mkdtemp(dir=tmp, prefix="profile-")
    try:
        done = subprocess.run(chromium_command(profile, *flags, url), stdin=subprocess.DEVNULL,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=90)
    finally:
        shutil.rmtree(profile, ignore_errors=True)
    return done.stdout.decode("utf-8", "replace"), done.stderr.decode("utf-8", "replace")


def logged_errors(stderr, page):
    """What Chromium logged about the page: a console message, or an error that names it."""
    return [l for l in stderr.splitlines()
            if "CONSOLE" in l or (":ERROR:" in l and os.path.basename(page) in l)]


def png_pixels(path):
    """Width, height, channels (3 or 4) and the unfiltered rows of an 8-bit RGB or RGBA PNG."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    at, idat, width = 8, b"", 0
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        chunk = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", chunk[:10])
            assert depth == 8 and colour in (2, 6), f"PNG depth {depth} colour type {colour}"
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += chunk
        at += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytes(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], raw[start + 1:start + 1 + stride]
        if kind == 2:
            line = bytes((a + b) & 255 for a, b in zip(line, previous))
        elif kind == 4 and not line.strip(b"\0") and previous == previous[:channels] * width:
            line = previous  # no change under a row of one colour: the same row again
        elif kind != 0:
            line = bytearray(line)
            for i in range(stride):
                left = line[i - channels] if i >= channels else 0
                if kind == 1:
                    line[i] = (line[i] + left) & 255
                    continue
                up = previous[i]
                if kind == 3:
                    line[i] = (line[i] + (left + up) // 2) & 255
                    continue
                upleft = previous[i - channels] if i >= channels else 0
                p = left + up - upleft
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - upleft)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else upleft)) & 255
            line = bytes(line)
        rows.append(line)
        previous = line
    return width, height, channels, rows


def ink(path):
    """The background (the top-left pixel) and the share of pixels that differ from it."""
    width, height, channels, rows = png_pixels(path)
    background = tuple(rows[0][:3])
    far = 0
    for row in rows:
        for x in range(0, width * channels, channels):
            if (abs(row[x] - background[0]) > 24 or abs(row[x + 1] - background[1]) > 24 or
                    abs(row[x + 2] - background[2]) > 24):
                far += 1
    return background, far / (width * height)


WRAPPER = """<!DOCTYPE html>
<html><body style="margin:0">
<iframe id="narrow" src="{page}" style="width:390px;height:900px;border:0"></iframe>
<iframe id="wide" src="{page}" style="width:1280px;height:900px;border:0"></iframe>
<pre id="widths"></pre>
<script>
var seen = 0;
function measure(frame) {{
  var d = frame.contentDocument, e = d && d.documentElement;
  document.getElementById('widths').textContent +=
      frame.id + ' ' + (e ? e.scrollWidth + ' ' + e.clientWidth : 'none') + '\\n';
}}
['narrow', 'wide'].forEach(function (id) {{
  var f = document.getElementById(id);
  f.addEventListener('load', function () {{ measure(f); }});
}});
</script>
</body></html>
"""


def browser_problems(tmp, name, page, doc):
    problems = []
    url = "file://" + page
    out, err = chromium(tmp, url, "--dump-dom", "--virtual-time-budget=3000")
    if "<svg" not in out and "<main" not in out:
        return [f"no DOM dumped: {err[-300:]}"]
    problems += page_problems(out, doc, name)
    problems += [f"Chromium logged: {l}" for l in logged_errors(err, page)]
    shots = []
    for width, height, flags in [(1280, 1200, []), (390, 1600, []),
                                 (390, 700, ["--force-dark-mode"])]:
        png = page[:-5] + f"-{width}{'-dark' if flags else ''}.png"
        _, err = chromium(tmp, url, *flags, f"--screenshot={png}", f"--window-size={width},{height}")
        problems += [f"Chromium logged: {l}" for l in logged_errors(err, page)]
        if not os.path.exists(png):
            problems.append(f"no screenshot at {width} px")
            continue
        background, share = ink(png)
        shots.append((width, flags, background, share))
        if share < 0.01:
            problems.append(f"the {width} px screenshot is blank ({share:.2%} not background)")
        if flags and max(background) > 80:
            problems.append(f"the dark screenshot's background is {background}")
        if not flags and min(background) < 200:
            problems.append(f"the light screenshot's background is {background}")
    wrapper = os.path.join(os.path.dirname(page), "widths.html")
    with open(wrapper, "w", encoding="utf-8") as f:
        f.write(WRAPPER.format(page=os.path.basename(page)))
    out, _ = chromium(tmp, "file://" + wrapper, "--dump-dom", "--allow-file-access-from-files",
                      "--virtual-time-budget=3000", "--window-size=1700,1000")
    widths = dict((m[0], (int(m[1]), int(m[2])))
                  for m in re.findall(r"(narrow|wide) (\d+) (\d+)", out))
    for frame in ("narrow", "wide"):
        if frame not in widths:
            problems.append(f"the {frame} page's width was not measured")
        elif widths[frame][0] > widths[frame][1]:
            problems.append(f"the page is {widths[frame][0]} px wide in a {widths[frame][1]} px "
                            f"window ({frame})")
    return problems


def check_browser(qvn, cases, examples, tmp):
    if not shutil.which("chromium"):
        print("SKIP: chromium is not on PATH, so the HTML report is not loaded in a browser "
              "(Debian: apt-get install chromium)")
        return SKIP
    # The log check must see a page's console: a page that logs an error must be caught.
    control = os.path.join(tmp, "control.html")
    with open(control, "w") as f:
        f.write("<!DOCTYPE html><title>x</title><script>console.error('seen')</script>")
    _, err = chromium(tmp, "file://" + control, "--dump-dom")
    if not logged_errors(err, control):
        print("FAIL the console of a page is not seen in Chromium's log")
        return 1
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
        results = pool.map(lambda j: (j[0], browser_problems(tmp, *j)), jobs)
        for name, problems in results:
            for p in problems:
                print(f"FAIL {name}: {p}")
            failed += bool(problems)
    print(f"html in Chromium: {len(jobs)} pages loaded, dumped and shot at 1280 and 390 px")
    print(f"{len(jobs) - failed} passed, {failed} failed")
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
