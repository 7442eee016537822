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
import re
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
            for log in compared:
                if f"{log['call']} {log['totals']['net']}" not in label:
                    problems.append(f"cumulative: the text alternative lacks {log['call']}'s QSOs")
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


def width_problems(tmp, page):
    """The page in frames of each width: its scrolling width against the frame's."""
    frames = "".join(f'<iframe id="w{w}" src="{os.path.basename(page)}" '
                     f'style="width:{w}px;height:900px;border:0"></iframe>' for w in WIDTHS)
    ids = ",".join(f"'w{w}'" for w in WIDTHS)
    wrapper = os.path.join(os.path.dirname(page), "widths.html")
    with open(wrapper, "w", encoding="utf-8") as f:
        f.write(f"""<!DOCTYPE html><html><body style="margin:0">{frames}<pre id="widths"></pre>
<script>
[{ids}].forEach(function (id) {{
  var f = document.getElementById(id);
  f.addEventListener('load', function () {{
    var e = f.contentDocument && f.contentDocument.documentElement;
    document.getElementById('widths').textContent +=
        id + ' ' + (e ? e.scrollWidth + ' ' + e.clientWidth : 'none') + '\\n';
  }});
}});
</script></body></html>""")
    out, _ = qvn_pages.chromium(tmp, "file://" + wrapper, "--dump-dom", "--allow-file-access-from-files",
                                "--virtual-time-budget=5000", "--window-size=2000,1000")
    seen = {int(m[0]): (int(m[1]), int(m[2])) for m in re.findall(r"w(\d+) (\d+) (\d+)", out)}
    problems = []
    for w in WIDTHS:
        if w not in seen:
            problems.append(f"the page's width was not measured at {w} px")
        elif seen[w][0] > seen[w][1]:
            problems.append(f"the page is {seen[w][0]} px wide in a {seen[w][1]} px window")
    return problems


def browser_problems(tmp, name, page):
    url = "file://" + page
    out, err = qvn_pages.chromium(tmp, url, "--dump-dom", "--virtual-time-budget=3000")
    problems = [] if "<main" in out else [f"no DOM dumped: {err[-300:]}"]
    problems += [f"Chromium logged: {l}" for l in qvn_pages.logged_errors(err, page)]
    for w in WIDTHS:
        png = page[:-5] + f"-{w}.png"
        _, err = qvn_pages.chromium(tmp, url, f"--screenshot={png}", f"--window-size={w},1400")
        problems += [f"Chromium logged: {l}" for l in qvn_pages.logged_errors(err, page)]
        if not os.path.exists(png):
            problems.append(f"no screenshot at {w} px")
            continue
        background, share = qvn_pages.ink(png)
        if share < 0.01:
            problems.append(f"the {w} px screenshot is blank ({share:.2%} not background)")
    return problems + width_problems(tmp, page)


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in ("pages", "browser"):
        print(__doc__, file=sys.stderr)
        return 2
    mode, binary, cases = sys.argv[1], *map(os.path.abspath, sys.argv[2:])
    if mode == "browser" and not shutil.which("chromium"):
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
