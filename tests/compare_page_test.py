#!/usr/bin/python3
# The page of qvn-compare checked against its JSON document and its text, and, in headless
# Chromium, at the widths of qvn's page: what a reader's browser makes of it.
"""Usage:
    compare_page_test.py pages   QVN-COMPARE CASES
    compare_page_test.py browser QVN-COMPARE CASES

pages:   each case of CASES (tests/cases-compare) that compares logs is run with --html and
         --json: the page must parse as XML, hold its Content Security Policy and no element
         that fetches or runs anything, the charts and tables of its layout with the document's
         figures, and the text of standard output whole.
browser: the same pages are loaded in headless Chromium: Chromium must log nothing for them,
         and at 320, 390, 768, 1280 and 1920 pixels the page must be no wider than the window
         and its screenshot not blank. Exits 77 (skipped) when chromium is not on PATH.

The DOM, the safety check, Chromium's command line and the PNG reading are those of
html_report_test.py, imported from beside this file.
"""

import concurrent.futures
import html
import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import html_report_test as qvn_pages  # noqa: E402

SKIP = 77
WIDTHS = [320, 390, 768, 1280, 1920]
CSP = "default-src 'none'; style-src 'unsafe-inline'; img-src data:"


def run_case(binary, case, work):
    """Runs qvn-compare on a copy of the case with --html and --json; returns (stdout, page,
    document), or None for a case that compares nothing (a refused command line)."""
    shutil.copytree(case, work, ignore=shutil.ignore_patterns("expected", "args"))
    for make in sorted(n for n in os.listdir(work) if n.startswith("make-")):
        subprocess.run(["bash", make], cwd=work, check=True)
    with open(os.path.join(case, "args"), encoding="utf-8") as f:
        args = f.read().split("\n")[:-1]
    done = subprocess.run([binary, "--html", "page.html", "--json", "doc.json"] + args, cwd=work,
                          stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL, timeout=120)
    page = os.path.join(work, "page.html")
    if not os.path.exists(page):
        return None
    with open(page, encoding="utf-8") as f:
        text = f.read()
    with open(os.path.join(work, "doc.json"), encoding="utf-8") as f:
        doc = json.load(f)
    return done.stdout.decode("utf-8"), text, doc, page


def page_problems(stdout, text, doc):
    problems = []
    try:
        ElementTree.fromstring(text.split("\n", 1)[1])  # past <!DOCTYPE html>
    except ElementTree.ParseError as e:
        problems.append(f"the page is not well-formed: {e}")
    root = qvn_pages.dom(text)
    csp = [m for m in root.find_all("meta") if m.attrs.get("http-equiv") == "Content-Security-Policy"]
    if len(csp) != 1 or csp[0].attrs.get("content") != CSP:
        problems.append("no Content Security Policy, or another one")
    problems += qvn_pages.safety_problems(root)
    compared = [doc["logs"][i] for i in doc["compared"]]
    calls = [log["call"] for log in compared]
    svgs = {s.attrs.get("data-chart"): s for s in root.find_all("svg") if s.attrs.get("data-chart")}
    if doc["layout"] == "side-by-side":
        want = {"cumulative", "difference", "hourly", "bandmap"} if doc["hours"] else set()
        if set(svgs) != want:
            problems.append(f"charts {sorted(svgs)}, expected {sorted(want)}")
        for name, svg in svgs.items():
            titles = [c for c in svg.children if c.tag == "title"]
            if svg.attrs.get("role") != "img" or not titles or not svg.attrs.get("aria-label"):
                problems.append(f"{name}: no role, title or text alternative")
        if "hourly" in svgs:
            bars = sorted((b.attrs["data-log"], b.attrs["data-count"])
                          for b in svgs["hourly"].find_all("rect") if "data-log" in b.attrs)
            expected = sorted((str(k), str(q)) for h in doc["hours"] for k, q in enumerate(h["qsos"]) if q)
            if bars != expected:
                problems.append(f"hourly: bars {bars[:4]}..., the document has {expected[:4]}...")
        if "cumulative" in svgs:
            lines = svgs["cumulative"].find_all("polyline")
            if len(lines) != len(compared):
                problems.append(f"cumulative: {len(lines)} lines for {len(compared)} logs")
            label = svgs["cumulative"].attrs.get("aria-label", "")
            # The score of each log where every log has one, else its QSOs.
            scores = all(log.get("score") for log in compared)
            for log in compared:
                figure = log["score"]["score"] if scores else log["totals"]["net"]
                if f"{log['call']} {figure}" not in label:
                    problems.append(f"cumulative: the text alternative lacks {log['call']}'s "
                                    f"{'score' if scores else 'QSOs'}")
        if "difference" in svgs and len(svgs["difference"].find_all("polyline")) != len(compared) - 1:
            problems.append("difference: not a line per rival")
        if "bandmap" in svgs:
            lanes = {r.attrs["data-log"] for r in svgs["bandmap"].find_all("rect") if "data-log" in r.attrs}
            with_qsos = {str(k) for k, log in enumerate(compared) if log["totals"]["net"] > 0}
            if lanes != with_qsos:
                problems.append(f"bandmap: lanes of logs {sorted(lanes)}, logs with QSOs {sorted(with_qsos)}")
        tables = {t.attrs.get("id") for t in root.find_all("table")}
        for t in ("figures", "hours", "calls", "missing-multipliers", "summary"):
            if t not in tables and (t != "hours" or doc["hours"]):
                problems.append(f"no table {t}")
        figures = [t for t in root.find_all("table") if t.attrs.get("id") == "figures"]
        if figures:
            head = [th.text() for th in figures[0].find_all("thead")[0].find_all("th")][1:]
            if head != calls:
                problems.append(f"the figures are headed {head}, not {calls}")
    elif svgs:
        problems.append(f"a table of logs with charts {sorted(svgs)}")
    summary = [t for t in root.find_all("table") if t.attrs.get("id") == "summary"]
    if not summary:
        problems.append("no summary table")
    else:
        rows = summary[0].find_all("tbody")[0].find_all("tr")
        got = [[c.text() for c in tr.children if c.tag == "td"][1] for tr in rows]
        want = [doc["logs"][r["log"]]["call"] for r in doc["table"]["rows"]]
        if got != want:
            problems.append(f"the summary's calls {got}, the document's {want}")
    copy = [d for d in root.find_all("details") if d.attrs.get("id") == "text"]
    if not copy or copy[0].find_all("pre")[0].text() != stdout:
        problems.append("the page's text is not the text of standard output")
    for log in doc["logs"]:
        if not log["compared"] and log["leftOut"]["reason"] not in html.unescape(text):
            problems.append(f"{log['file']}: its reason for being left out is not on the page")
    return problems


def pages(binary, cases, tmp):
    jobs, failed = [], 0
    for name in sorted(os.listdir(cases)):
        result = run_case(binary, os.path.join(cases, name), os.path.join(tmp, name))
        if result is None:
            continue
        jobs.append((name, *result))
        for p in page_problems(result[0], result[1], result[2]):
            print(f"FAIL {name}: {p}")
            failed += 1
    return jobs, failed


def browser_problems(tmp, name, page):
    """The page in one browser at each width: nothing reported about it, no sideways scrolling,
    and a screenshot that is not blank."""
    problems = []
    try:
        with qvn_pages.Browser(tmp) as b:
            b.view(WIDTHS[0], 1400)
            b.load(pathlib.Path(page).as_uri())
            if "<main" not in b.evaluate("document.documentElement.outerHTML"):
                problems.append("the page has no <main>")
            for w in WIDTHS:
                b.view(w, 1400)
                scroll, client = b.evaluate("[document.documentElement.scrollWidth, "
                                            "document.documentElement.clientWidth]")
                if scroll > client:
                    problems.append(f"the page is {scroll} px wide in a {client} px window")
                size, _, share = qvn_pages.ink(b.screenshot())
                if share < 0.01:
                    problems.append(f"the {w} px screenshot is blank ({share:.2%} not background)")
            problems += [f"Chromium reported: {line}" for line in b.reported()]
            log = b.close()
        problems += [f"in its log: {line}" for line in qvn_pages.logged_problems(log, page)]
    except qvn_pages.BrowserError as e:
        problems.append(str(e))
    return problems


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in ("pages", "browser"):
        print(__doc__, file=sys.stderr)
        return 2
    mode, binary, cases = sys.argv[1], *map(os.path.abspath, sys.argv[2:])
    if mode == "browser" and not qvn_pages.chromium_path():
        print("SKIP: chromium is not on PATH, so the compare page is not loaded in a browser "
              "(Debian: apt-get install chromium)")
        return SKIP
    with tempfile.TemporaryDirectory(prefix="qvn-compare-page-") as tmp:
        jobs, failed = pages(binary, cases, tmp)
        if mode == "pages":
            print(f"compare pages: {len(jobs)} pages checked against their documents")
            print(f"{len(jobs) - min(failed, len(jobs))} passed, {failed} failed")
            return 1 if failed else 0
        with concurrent.futures.ThreadPoolExecutor(max_workers=min(4, os.cpu_count() or 2)) as pool:
            results = list(pool.map(lambda j: (j[0], browser_problems(tmp, j[0], j[4])), jobs))
        bad = 0
        for name, problems in results:
            for p in problems:
                print(f"FAIL {name}: {p}")
            bad += bool(problems)
        print(f"compare pages in Chromium: {len(jobs)} pages at {', '.join(map(str, WIDTHS))} px")
        print(f"{len(jobs) - bad} passed, {bad} failed")
        return 1 if bad or failed else 0


if __name__ == "__main__":
    sys.exit(main())
