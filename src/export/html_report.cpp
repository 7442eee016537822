// The HTML report: the page's frame around the key figures, the charts and the tables, with
// the notice of a stopped run in its first lines and the text report at its end.
#include "export/html_report.h"

#include "export/html_charts.h"
#include "export/html_page.h"
#include "export/html_tables.h"
#include "export/log_view.h"
#include "qvn_version.h"  // version: the version text, set in CMakeLists.txt

namespace qvn {

namespace {

using html::Page;
using html::PageRun;

// The page's title and heading: the call and the contest, as the log names them.
void appendName(Page& p, const HeaderFacts& h) {
  p.text(h.callsign.empty() ? "No call" : h.callsign.view());
  if (!h.contestname.empty()) p.raw(" \u2013 ").text(h.contestname.view());
}

// Where and why the log stopped the run, when it did.
void appendStop(Page& p, const RunModel& m, const PageRun& about) {
  if (about.complete()) return;
  p.raw("<section class=\"stopped\" id=\"stopped\" role=\"alert\"><h2>The log stopped the run");
  const std::optional<Problem>& stop = m.problems.stop;
  if (stop && stop->line != 0) {
    p.raw(" at line ").num(stop->line);
    if (stop->column != 0) p.raw(", column ").num(stop->column);
  }
  p.raw("</h2><p>Exit status ").num(about.status);
  p.raw(". The text report at the end of this page holds what was written before the stop.</p>");
  if (stop) {
    const std::string kept = keptStopMessage(about.message(*stop));
    std::string_view message = kept;
    while (!message.empty() && message.front() == '\n') message.remove_prefix(1);
    while (!message.empty() && message.back() == '\n') message.remove_suffix(1);
    p.raw("<pre>").text(message).raw("</pre>");
  }
  p.raw("</section>\n");
}

// A run that went on past lines it could not read says so at the top, too.
void appendLeftOutNotice(Page& p, const Problems& problems) {
  const std::size_t left = problems.leftout.size();
  if (left == 0) return;
  p.raw("<p class=\"stopped\">").num(static_cast<long long>(left));
  p.raw(left == 1 ? " QSO line was" : " QSO lines were");
  p.raw(" left out of the figures: see the table of left-out lines below.</p>\n");
}

}  // namespace

void writeHtmlReport(Sink& out, const RunModel& m, const PageRun& about,
                     const ReportReader& report) {
  Page p(out);
  p.raw("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>\n");
  // The page runs nothing and loads nothing, even if a text of the log ever went unescaped.
  p.raw("<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; ");
  p.raw("style-src 'unsafe-inline'; img-src data:; base-uri 'none'; form-action 'none'\"/>\n");
  p.raw("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"/>\n");
  p.raw("<meta name=\"color-scheme\" content=\"light dark\"/>\n<title>");
  appendName(p, m.header);
  p.raw(" \u2013 Quorvane report</title>\n<style>").raw(html::kStyle);
  if (m.figures.vhfcolumncount > 0) p.raw(html::kVhfStyle);
  p.raw("</style>\n</head>\n");
  p.raw("<body>\n<header><h1>");
  appendName(p, m.header);
  p.raw("</h1>\n");
  appendStop(p, m, about);
  p.raw("<p class=\"sub\">Statistics of ").text(m.facts.cabfilename);
  p.raw(" by Quorvane ").text(version).raw(". All times are UTC.</p>\n</header>\n");
  appendLeftOutNotice(p, m.problems);
  p.raw("<main>\n");
  html::appendKeyFigures(p, m, about);
  html::appendCharts(p, m, about);
  html::appendTables(p, m, about);
  p.raw("<details id=\"text-report\"><summary>The text report</summary><pre>");
  p.textRead(report);  // raw bytes: the escaping reads them as validUtf8 would
  p.raw("</pre></details>\n</main>\n<footer>Written by Quorvane ").text(version);
  p.raw(" from the run's figures; the charts and tables show the same numbers as the text ");
  p.raw("report.</footer>\n</body>\n</html>\n");
  p.finish();
}

}  // namespace qvn
