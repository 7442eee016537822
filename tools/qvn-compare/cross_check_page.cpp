// The cross-check's pages: the summary and each log's report as self-contained HTML files in
// the style of qvn's page, their tables printed from the figures, the text as a plain copy.
#include <string>

#include "cross_check_outputs.h"
#include "export/html_page.h"
#include "qvn_version.h"  // version: the version text, set in CMakeLists.txt

namespace qvn::compare {

namespace {

using html::Page;

// Goes in after html::kStyle, so at equal specificity these rules win over the shared ones. The
// class t is for log lines: pre-wrap keeps their runs of blanks, so the columns stay readable, and
// break-all lets a long line wrap within its cell. The class bad marks the findings whose QSO the
// check removed.
constexpr const char* kCheckStyle = R"css(
td.c,th.c{text-align:left}
td.t{text-align:left;font-family:ui-monospace,monospace;font-size:.85rem;white-space:pre-wrap;word-break:break-all}
tr.bad td{background:var(--warn)}
)css";

// The head of a page, its title written by `title`, and the opening of its body.
template <typename Title>
void beginPage(Page& p, Title title) {
  p.raw("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>\n");
  // With default-src 'none' the browser loads nothing that isn't named here. The style sheet is
  // written into the page, so it needs the 'unsafe-inline' exception; without that the page would
  // show unstyled. Anything added to the page later must be inline too, or get its own directive.
  p.raw("<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; ");
  p.raw("style-src 'unsafe-inline'; img-src data:\"/>\n");
  p.raw("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"/>\n");
  p.raw("<meta name=\"color-scheme\" content=\"light dark\"/>\n<title>");
  // The title is written twice, here and in the heading below, so the callable must write the same
  // words each time and leave no state behind.
  title(p);
  p.raw(" \u2013 Quorvane cross-check</title>\n<style>").raw(html::kStyle).raw(kCheckStyle);
  p.raw("</style>\n</head>\n<body>\n<header><h1>");
  title(p);
  // The header element stays open: the caller adds its subtitle line, closes the header and opens
  // main, which endPage then closes.
  p.raw("</h1>\n");
}

// Call it once, last, with main still open. The plain copy sits in a details element, which opens
// and closes without script.
void endPage(Page& p, std::string_view text) {
  p.raw("<details id=\"text\"><summary>As text</summary><pre>").text(text);
  p.raw("</pre></details>\n</main>\n<footer>Written by qvn-compare ").text(version);
  p.raw(
      " from the cross-check's figures; the tables show the same numbers as the text.</footer>\n");
  p.raw("</body>\n</html>\n");
  p.finish();
}

std::string callOf(const ReadLog& log) { return log.call.empty() ? "(no call)" : log.call; }

// A dash stands for a figure not known, so it can't be taken for a score of 0.
void optionalNumber(Page& p, const std::optional<std::int64_t>& n) {
  if (n) {
    p.num(*n);
  } else {
    p.raw("\u2013");
  }
}

// The verdict columns of the tables, confirmed first.
constexpr Verdict kColumns[] = {
    Verdict::kConfirmed, Verdict::kBustedCall, Verdict::kNotInLog, Verdict::kBustedExchange,
    Verdict::kUnique,    Verdict::kUnchecked,  Verdict::kDupe};

// Walks kColumns just as verdictCells does, which keeps each figure under its own head. A verdict
// added to or moved in kColumns changes both together, on the summary and on the log reports.
void verdictHeads(Page& p) {
  for (Verdict v : kColumns) {
    p.raw("<th>").text(verdictWords(v, v != Verdict::kConfirmed && v != Verdict::kUnchecked));
    p.raw("</th>");
  }
}

// The verdict's enum value is the index into counts, so counts needs a slot for each verdict in
// kColumns.
void verdictCells(Page& p, const LogSummary& s) {
  for (Verdict v : kColumns) p.raw("<td>").num(s.counts[static_cast<std::size_t>(v)]).raw("</td>");
}

// A negative rate means there is none to show. The rate isn't scaled here: it has to arrive in
// percent, not as a fraction.
void percent(Page& p, double rate) {
  if (rate < 0) {
    p.raw("\u2013");
  } else {
    p.decimal1(rate).raw("%");
  }
}

}  // namespace

void writeCrossCheckPage(Sink& out, const CrossCheckFigures& f, std::string_view text) {
  Page p(out);
  // Counts the logs read, those left out included, while the subtitle counts the table's rows:
  // with 12 logs and 10 rows the heading says 12 and the subtitle 10.
  auto title = [&](Page& t) {
    t.raw("Cross-check of ").num(static_cast<long long>(f.logs.size())).raw(" logs");
    if (!f.contest.empty()) t.raw(", ").text(f.contest);
  };
  beginPage(p, title);
  p.raw("<p class=\"sub\">").num(static_cast<long long>(f.table.size())).raw(" logs checked by ");
  p.raw("qvn-compare ").text(version).raw(". All times are UTC.</p>\n</header>\n<main>\n");
  std::size_t left = 0;
  // Each log not compared adds 1. The count only decides whether the section is written, so that
  // no heading stands over an empty list.
  for (const ReadLog& log : f.logs) left += !log.compared();
  if (left) {
    p.raw("<h2>Left out</h2>\n<ul>");
    for (const ReadLog& log : f.logs) {
      if (log.compared()) continue;
      p.raw("<li>").text(log.file).raw(": ").text(log.reason).raw("</li>");
    }
    p.raw("</ul>\n");
  }
  p.raw("<h2>The logs checked</h2>\n<div class=\"scroll\"><table>\n<thead><tr>");
  p.raw("<th class=\"c\">Call</th><th>Claimed</th><th>Raw</th><th>Checked</th><th>Errors</th>");
  p.raw("<th>QSOs</th>");
  verdictHeads(p);
  p.raw("<th>Clock</th><th class=\"c\">Report</th></tr></thead>\n<tbody>\n");
  for (const CheckedLog& row : f.table) {
    // row.log is an index into f.logs, so the logs must keep their order once the table is built.
    const ReadLog& log = f.logs[row.log];
    p.raw("<tr><td class=\"c\">").text(callOf(log)).raw("</td><td>");
    optionalNumber(p, row.score.claimed);
    p.raw("</td><td>");
    // Raw and checked scores hold only when known is set; otherwise an empty optional prints the
    // dash. The claimed score doesn't depend on it.
    optionalNumber(p, row.score.known ? std::optional(row.score.rawScore) : std::nullopt);
    p.raw("</td><td>");
    optionalNumber(p, row.score.known ? std::optional(row.score.score) : std::nullopt);
    p.raw("</td><td>");
    percent(p, row.errorRate);
    p.raw("</td><td>").num(row.qsos).raw("</td>");
    verdictCells(p, row.summary);
    p.raw("<td>").text(clockText(row.summary.clockOffset)).raw("</td><td class=\"c\">");
    // Without an output folder a dash takes the place of the report's name. Both arms are made
    // string views to give the conditional one type; the view of row.report stays good as f
    // outlives the call.
    p.text(f.outFolder.empty() ? std::string_view("\u2013") : std::string_view(row.report));
    p.raw("</td></tr>\n");
  }
  p.raw("</tbody>\n</table></div>\n");
  endPage(p, text);
}

void writeLogReportPage(Sink& out, const CrossCheckFigures& f, const LogReport& r,
                        std::string_view text) {
  // Both pointers are followed untested, so a report must come with its log and its row set.
  const ReadLog& log = *r.log;
  const CheckedLog& row = *r.row;
  Page p(out);
  auto title = [&](Page& t) {
    t.raw("Cross-check of ").text(callOf(log));
    if (!log.contest.empty()) t.raw(", ").text(log.contest);
  };
  beginPage(p, title);
  p.raw("<p class=\"sub\">").text(log.file).raw(", checked by qvn-compare ").text(version);
  // The table counts this log as well, so 10 rows give 9 others. The test for an empty table keeps
  // the unsigned size from wrapping round below zero.
  p.raw(" against ").num(static_cast<long long>(f.table.empty() ? 0 : f.table.size() - 1));
  p.raw(" other logs.</p>\n</header>\n<main>\n");

  const CheckedScore& s = row.score;
  p.raw("<h2>Score</h2>\n<div class=\"scroll\"><table>\n<thead><tr><th class=\"c\"></th>");
  p.raw("<th>QSO points</th><th>Multipliers</th><th>Score</th></tr></thead>\n<tbody>\n");
  p.raw("<tr><td class=\"c\">Claimed</td><td></td><td></td><td>");
  optionalNumber(p, s.claimed);
  p.raw("</td></tr>\n");
  // When the score isn't known the two rows are left out, not dashed as in the summary; the
  // claimed row stands alone.
  if (s.known) {
    p.raw("<tr><td class=\"c\">Raw (by the rules)</td><td>").num(s.rawPoints).raw("</td><td>");
    p.num(s.rawMultipliers).raw("</td><td>").num(s.rawScore).raw("</td></tr>\n");
    p.raw("<tr><td class=\"c\">Checked</td><td>").num(s.points).raw("</td><td>");
    p.num(s.multipliers).raw("</td><td>").num(s.score).raw("</td></tr>\n");
  }
  p.raw("</tbody>\n</table></div>\n");

  p.raw("<h2>QSOs</h2>\n<div class=\"scroll\"><table>\n<thead><tr><th>QSOs</th>");
  verdictHeads(p);
  p.raw("<th>Errors</th><th>Clock</th></tr></thead>\n<tbody>\n<tr><td>").num(row.qsos);
  p.raw("</td>");
  verdictCells(p, row.summary);
  p.raw("<td>");
  percent(p, row.errorRate);
  p.raw("</td><td>").text(clockText(row.summary.clockOffset));
  p.raw("</td></tr>\n</tbody>\n</table></div>\n");

  if (!r.findings.empty()) {
    p.raw("<h2>Findings</h2>\n<div class=\"scroll\"><table>\n<thead><tr><th class=\"c\">Kind</th>");
    p.raw("<th>Line</th><th class=\"c\">QSO</th><th class=\"c\">The other log</th>");
    p.raw("<th>Penalty</th></tr></thead>\n<tbody>\n");
    for (const Finding& x : r.findings) {
      // A QSO the other station miscopied is not held against this log, so its row stays unmarked
      // whatever its verdict, and the label below calls it confirmed.
      const bool removed = removedByCheck(x.verdict) && !x.miscopiedByOther;
      p.raw(removed ? "<tr class=\"bad\"><td class=\"c\">" : "<tr><td class=\"c\">");
      p.text(x.miscopiedByOther ? std::string_view("confirmed, miscopied by the other")
                                : verdictWords(x.verdict, false));
      p.raw("</td><td>").num(x.line).raw("</td><td class=\"t\">").text(x.text);
      p.raw("</td><td class=\"t\">");
      // With no other log the cell stays empty but is still written, so the penalty keeps its
      // column.
      if (x.otherLog != kNoLog) {
        p.text(x.otherCall).raw(" line ").num(x.otherLine).raw(": ").text(x.otherText);
      }
      p.raw("</td><td>").num(x.penalty).raw("</td></tr>\n");
    }
    p.raw("</tbody>\n</table></div>\n");
  }
  if (!r.unchecked.empty()) {
    p.raw("<h2>Stations without a log</h2>\n<div class=\"scroll\"><table>\n<thead><tr>");
    p.raw("<th class=\"c\">Call</th><th class=\"c\">Lines</th></tr></thead>\n<tbody>\n");
    for (const UncheckedStation& u : r.unchecked) {
      p.raw("<tr><td class=\"c\">").text(u.call).raw("</td><td class=\"c\">");
      // The separator goes before each line number but the first: 12 and 40 give "12, 40".
      for (std::size_t i = 0; i < u.lines.size(); ++i) p.raw(i ? ", " : "").num(u.lines[i]);
      p.raw("</td></tr>\n");
    }
    p.raw("</tbody>\n</table></div>\n");
  }
  endPage(p, text);
}

}  // namespace qvn::compare
