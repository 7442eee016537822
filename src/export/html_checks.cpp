// The "Before you submit" section of the page, read from the run's checks: every text of the
// log escaped as all text of the page is, each kind's list behind an anchor of its own.
#include "export/html_checks.h"

#include <string>

#include "base/grouped_number.h"

namespace qvn::html {

namespace {

// The anchor of a kind's list: "checks-3".
std::string anchorOf(int kind) { return "checks-" + std::to_string(kind); }

// Writes one row for each kind that has findings, in the order of the kind numbers. It needs at
// least one such kind, or the table has a head and no rows; appendChecksSection returns before the
// call when the sum is 0.
void summary(Page& p, const checks::LogChecks& c) {
  p.raw(
      "<div class=\"scroll\"><table id=\"checks-summary\"><caption>What a checker will find, "
      "by kind</caption><thead><tr><th scope=\"col\">Check</th><th scope=\"col\">Findings"
      "</th><th scope=\"col\">QSOs</th><th scope=\"col\">QSO points</th></tr></thead><tbody>");
  for (int k = 0; k < checks::kKinds; ++k) {
    const checks::KindTotals& t = c.totals(static_cast<checks::Kind>(k));
    // kindList leaves out a kind on the same test, so no link here points to a missing anchor.
    if (t.found == 0) continue;
    p.raw("<tr data-kind=\"").num(k).raw("\" data-found=\"").num(t.found).raw("\">");
    p.raw("<th scope=\"row\"><a href=\"#").raw(anchorOf(k)).raw("\">");
    p.text(checks::kindName(static_cast<checks::Kind>(k))).raw("</a></th>");
    p.raw("<td>").num(t.found).raw("</td><td>").num(t.qsos).raw("</td><td>").num(t.cost);
    p.raw("</td></tr>");
  }
  p.raw("</tbody></table></div>\n");
}

// Goes through all findings once per kind and keeps those of its own kind, so the rows stand in
// the order that findings() gives.
void kindList(Page& p, const checks::LogChecks& c, checks::Kind kind) {
  const checks::KindTotals& t = c.totals(kind);
  if (t.found == 0) return;
  const int k = static_cast<int>(kind);
  p.raw("<div class=\"scroll\"><table class=\"words\" id=\"").raw(anchorOf(k));
  p.raw("\"><caption>").text(checks::kindName(kind)).raw(": ").num(t.found);
  // The two literals differ in length, so the choice between them is a plain pointer and goes to
  // the string_view overload of raw().
  p.raw(t.found == 1 ? " finding" : " findings").raw("</caption>");
  p.raw(
      "<thead><tr><th scope=\"col\">Line</th><th scope=\"col\">Time (UTC)</th>"
      "<th scope=\"col\">Call</th><th scope=\"col\">Action</th><th scope=\"col\">Points</th>"
      "<th scope=\"col\">What</th></tr></thead><tbody>");
  int listed = 0;
  for (const checks::Finding& f : c.findings()) {
    if (f.kind != kind) continue;
    // The count before the increment is compared: the 1000th row sees 999 and is written, the
    // 1001st finding sees 1000 and ends the loop.
    if (listed++ == kPageFindingsPerKind) break;
    p.raw("<tr><td>");
    // A finding without a positive line number is shown as one of the header.
    if (f.line > 0) {
      p.num(f.line);
    } else {
      p.raw("header");
    }
    p.raw("</td><td class=\"t\">").text(checks::timeText(f.minute)).raw("</td><td class=\"t\">");
    p.text(f.call.view()).raw("</td><td class=\"t\">").text(checks::actionName(f.action));
    // The star is explained in the note that closes the section.
    if (f.unsettled) p.raw("*");
    p.raw("</td><td>").num(f.cost).raw("</td><td class=\"t\">").text(checks::findingText(f));
    p.raw("</td></tr>");
  }
  p.raw("</tbody></table></div>\n");
  // With 1003 findings the table holds 1000 rows and this says "And 3 more".
  if (t.found > kPageFindingsPerKind) {
    p.raw("<p class=\"note\">And ").raw(groupedNumber(t.found - kPageFindingsPerKind));
    p.raw(" more of this kind: the document lists them.</p>\n");
  }
}

}  // namespace

void appendChecksSection(Page& p, const RunChecks& c) {
  p.raw("<section id=\"checks\"><h2>Before you submit</h2>\n");
  // Each early return closes the section itself, since the closing tag at the end is not reached.
  if (!c.checks) {
    p.raw("<p class=\"note\">");
    p.raw(c.state == ChecksState::kNoScore
              ? "The checks go by the contest's scoring rules, and no score was worked out: "
                "nothing was checked."
              : "The log holds no QSO to check.");
    p.raw("</p>\n</section>\n");
    return;
  }
  const checks::LogChecks& k = *c.checks;
  // A sum of findings, not of QSOs: a QSO found under two kinds counts twice.
  std::int64_t found = 0;
  for (int i = 0; i < checks::kKinds; ++i) found += k.totals(static_cast<checks::Kind>(i)).found;
  p.raw("<p>What a log checker will find in this log, or is likely to find");
  const checks::PeriodTaken& period = k.period();
  if (period.known) {
    p.raw(", in the contest period ").text(checks::timeText(period.first)).raw(" to ");
    p.text(checks::timeText(period.last)).raw(" UTC");
  }
  p.raw(": ");
  if (found == 0) {
    p.raw("no finding.</p>\n</section>\n");
    return;
  }
  p.raw(groupedNumber(found)).raw(found == 1 ? " finding." : " findings.");
  if (!c.knownCalls)
    p.raw(" With --calls and a list of known calls it also looks for busted calls.");
  p.raw("</p>\n");
  summary(p, k);
  // Runs through the kinds in the same order as the summary, so lists and rows match.
  for (int i = 0; i < checks::kKinds; ++i) kindList(p, k, static_cast<checks::Kind>(i));
  p.raw(
      "<p class=\"note\">An action marked * follows a rule the contest facts leave "
      "unsettled; one QSO may be in findings of more than one kind.</p>\n</section>\n");
}

}  // namespace qvn::html
