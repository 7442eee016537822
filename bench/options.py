#!/usr/bin/env python3
# Prints the table and the targets of the options (--json, --json --html, --modern) from
# bench/run.sh's options.tsv, each against the run without them on the same log.
"""
Each case was timed "over" older files of its names (the new report and extra files are renamed
over them, which ext4 writes out at once) and into "new" files (the older ones deleted before
each run). A time is the best of all the runs of a case; the noise is how far the median lies
above the best, and the spread of a ratio is its lowest and highest over the rounds, each round
taking the best of its own runs of the two cases.
"""

import csv
import re
import statistics
import sys

MIB = 1024.0


def runs(field):
    """The runs of a case as {round: [microseconds]}."""
    out = {}
    if field in ("", "-"):
        return out
    for item in field.split(","):
        rnd, us = item.split(":")
        out.setdefault(int(rnd), []).append(float(us))
    return out


def best(r):
    return min(min(v) for v in r.values()) if r else None


def median(r):
    return statistics.median([u for v in r.values() for u in v]) if r else None


def fmt(v, form):
    return "-" if v is None else format(v, form)


def main(path):
    rows = list(csv.DictReader(open(path), delimiter="\t"))
    by = {}
    for r in rows:
        r["over"], r["new"] = runs(r["over_us"]), runs(r["new_us"])
        r["kib"] = float(r["kib"]) if r["kib"] not in ("", "-") else None
        r["ir"] = float(r["ir"]) if r["ir"] not in ("", "-") else None
        by[r["name"]] = r

    def ratio(a, b, mode):
        """a's time over b's: the best against the best, and its spread over the rounds."""
        ra, rb = a[mode], b[mode]
        if not ra or not rb:
            return None, None, None
        per = [min(ra[k]) / min(rb[k]) for k in ra if k in rb]
        return best(ra) / best(rb), min(per), max(per)

    print()
    print("Options: each case against the run without them on the same log. Wall time: the best")
    print("of all runs and their median; over = the older report and files of the case in place,")
    print("new = none (deleted before each run). x = against the run without the options; for the")
    print("shuffled log, against --modern on the log in order.")
    head = ("%-20s %-10s %-23s | %11s %6s | %8s %8s %6s | %8s %8s %6s | %6s %s"
            % ("case", "log", "options", "instr", "x", "over ms", "median", "x", "new ms",
               "median", "x", "MiB", "status"))
    print(head)
    print("-" * len(head))
    base_of = {"opt-modern-shuffled": "opt-modern", "opt-fitted-json-html": "opt-fitted-default"}
    logs = {"cqww-40000.log": "cqww-40000", "cqww-shuffled.log": "shuffled", "cqww-big.log": "1 GB",
            "fitted-40000.log": "fitted"}
    for r in rows:
        big = r["name"].startswith("big-")
        base = by.get(base_of.get(r["name"], "big-default" if big else "opt-default"))
        cells = []
        for mode in ("over", "new"):
            b, m = best(r[mode]), median(r[mode])
            x = ratio(r, base, mode)[0] if base else None
            cells.append("%8s %8s %6s" % (fmt(b and b / 1000, ".1f"), fmt(m and m / 1000, ".1f"),
                                          fmt(x, ".3f")))
        xi = r["ir"] / base["ir"] if base and r["ir"] and base["ir"] else None
        # the files of --json and --html are the case's own: shown as FILE
        words = r["options"].split()
        shown = " ".join("FILE" if i > 0 and words[i - 1] in ("--json", "--html")
                         and not w.startswith("/dev/") else w for i, w in enumerate(words))
        print("%-20s %-10s %-23s | %11s %6s | %s | %s | %6s %s" % (
            r["name"], logs.get(r["log"], r["log"]), shown or "(none)", fmt(r["ir"], ",.0f"),
            fmt(xi, ".3f"), cells[0], cells[1], fmt(r["kib"] and r["kib"] / MIB, ".1f"),
            r["status"]))

    noise = []
    for r in rows:
        for mode in ("over", "new"):
            b, m = best(r[mode]), median(r[mode])
            if b and m and len([u for v in r[mode].values() for u in v]) > 3:
                noise.append(m / b - 1)
    if noise:
        print("wall-time noise: the median lies %.0f to %.0f %% above the best (%.0f %% in the middle)"
              % (100 * min(noise), 100 * max(noise), 100 * statistics.median(noise)))

    print()
    print("Targets of the options")
    verdict = lambda ok: "met" if ok else "MISSED"

    def against(name, base_name, limit, label):
        r, base = by.get(name), by.get(base_name)
        if not r or not base:
            return None
        parts = []
        for mode, what in (("over", "over an older report"), ("new", "into new files")):
            x, lo, hi = ratio(r, base, mode)
            if x is None:
                continue
            parts.append("%s %s (rounds %s to %s) %s" % (what, fmt(x, ".3f"), fmt(lo, ".2f"),
                                                         fmt(hi, ".2f"), verdict(x <= limit)))
        if r["ir"] and base["ir"]:
            xi = r["ir"] / base["ir"]
            parts.append("instructions %.3f %s" % (xi, verdict(xi <= limit)))
        print("  %s (at most %.2f):" % (label, limit))
        print("    " + "; ".join(parts))
        return r

    def peak(names, limit_mib):
        got = [(by[n]["kib"] / MIB, n) for n in names if n in by and by[n]["kib"]]
        if not got:
            return ""
        top = max(got)
        return "peak memory %s, under %d MiB: %s" % (
            ", ".join("%.1f MiB (%s)" % g for g in got), limit_mib,
            verdict(top[0] < limit_mib))

    def status(names):
        wrong = [n for n in names if n in by and by[n]["status"] != "0"]
        return "status 0: " + ("met" if not wrong else "MISSED: " + ", ".join(wrong))

    print(" --json, time against the run without it:")
    against("opt-json", "opt-default", 1.10, "cqww-40000")
    against("big-json", "big-default", 1.10, "the 1 GB log")
    print("    " + peak(["opt-json", "big-json"], 16) + "; " + status(["opt-json", "big-json"]))
    print(" --json --html, time against the run without them:")
    against("opt-json-html", "opt-default", 1.20, "cqww-40000")
    print("    " + peak(["opt-json-html"], 16) + "; " + status(["opt-json-html"]))
    null = by.get("opt-json-html-null")
    if null and by.get("opt-default"):
        x = [ratio(null, by["opt-default"], mode)[0] for mode in ("over", "new")]
        print("  the same with the page written to /dev/null (all of its work but the file's):")
        print("    over an older report %s, into new files %s: the rest of the time above is the"
              % (fmt(x[0], ".3f"), fmt(x[1], ".3f")))
        print("    file system's, writing the page and replacing the older one")
    if by.get("opt-fitted-json-html"):
        against("opt-fitted-json-html", "opt-fitted-default", 1.20,
                "the same QSOs with the country file fitted by qvn-cty")
        print("    " + peak(["opt-fitted-json-html"], 16) + "; " + status(["opt-fitted-json-html"]))
    print(" --modern on a log in order, time against the default reading:")
    against("opt-modern", "opt-default", 1.05, "cqww-40000")
    against("big-modern", "big-default", 1.05, "the 1 GB log (shown; the target is cqww-40000)")
    print("    " + peak(["opt-modern", "big-modern"], 16) + "; "
          + status(["opt-modern", "big-modern"]))
    print(" --modern on the same log shuffled, time against --modern in order:")
    against("opt-modern-shuffled", "opt-modern", 2.0, "cqww-shuffled")
    print("    " + peak(["opt-modern-shuffled"], 64) + "; " + status(["opt-modern-shuffled"]))


# Where the instructions of the options go: the parts of a run, each a function with all that
# it calls, as callgrind counts them: (label, the function's name as a pattern, the function that
# calls it, or None for all its calls).
PARTS = [
    ("the reading loop (every reading)", r"qvn::readLog\(", None),
    ("the country file (every load)", r"qvn::loadCountryFile\(", None),
    ("--modern: the log read again", r"qvn::logToSort", None),
    ("--modern: the sorted text", r"qvn::sortedLog", None),
    ("the document built", r"qvn::runDocument", "qvn::closingStep("),
    ("the document as JSON text", r"qvn::documentText\(", None),
    ("the document freed", r"nlohmann::.*::json_value::destroy\(", "qvn::closingStep("),
    ("the HTML page", r"qvn::writeHtmlReport\(", None),
    ("  its charts", r"qvn::html::appendCharts\(", "qvn::writeHtmlReport("),
    ("  its tables", r"qvn::html::appendTables\(", "qvn::writeHtmlReport("),
    ("  the report read back, escaped", r"qvn::html::Page::textRead\(", "qvn::writeHtmlReport("),
]


def inclusive(path):
    """{label: instructions} from the output of callgrind_annotate --tree=calling
    --inclusive=yes: a block for each function, its own line marked "*", then a line marked ">"
    for each function that it calls. A name ending in 'N is a deeper level of a recursion."""
    got = {}
    try:
        lines = open(path, errors="replace").read().splitlines()
    except OSError:
        return got
    current = ""
    for line in lines:
        m = re.match(r"\s*([\d,]+)\s+\(\s*[\d.]+%\)\s+([*>])\s+(.*)$", line)
        if not m:
            continue
        count, mark, name = int(m.group(1).replace(",", "")), m.group(2), m.group(3)
        if mark == "*":
            current = name
        if re.search(r"'\d+( \(\d+x\))?( \[.*\])?$", name):
            continue
        function = name.split(":", 1)[-1]  # after the file ("???" when unknown)
        for label, pattern, caller in PARTS:
            if not re.match(pattern, function):
                continue
            if caller is None and mark == "*":
                got[label] = count
            elif caller is not None and mark == ">" and caller in current:
                got[label] = got.get(label, 0) + count
    return got


def where(cgdir, names):
    counts = {n: inclusive("%s/%s.inclusive" % (cgdir, n)) for n in names}
    if not any(counts.values()):
        return
    print()
    print("Where the instructions go on cqww-40000 (callgrind, millions; each part with all that")
    print("it calls; the reading loop and the country file for all the times that they run)")
    print("%-34s" % "part" + "".join("%10s" % short for short in
                                     ("default", "json", "json-html", "modern", "shuffled")))
    for label, _, _ in PARTS:
        if not any(label in c for c in counts.values()):
            continue
        print("%-34s" % label + "".join(
            "%10s" % ("%.1f" % (counts[n][label] / 1e6) if label in counts[n] else "-")
            for n in names))


if __name__ == "__main__":
    main(sys.argv[1])
    if len(sys.argv) > 2:
        where(sys.argv[2], ["opt-default", "opt-json", "opt-json-html", "opt-modern",
                            "opt-modern-shuffled"])
