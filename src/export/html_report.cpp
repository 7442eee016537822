// The HTML report: the page's frame around the key figures, the charts and the tables, with
// the notice of a stopped run in its first lines and the text report at its end.
#include "export/html_report.h"

#include "export/html_charts.h"
#include "export/html_page.h"
#include "export/html_tables.h"

namespace qvn {

namespace {

using html::integerAt;
using html::Json;
using html::member;
using html::Page;
using html::textAt;

// The page's title and heading: the call and the contest, as the log names them.
void appendName(Page& p, const Json& doc) {
  const Json* log = member(doc, "log");
  const std::string_view call = log ? textAt(*log, "callsign") : std::string_view();
  const Json* contest = log ? member(*log, "contest") : nullptr;
  const std::string_view name = contest ? textAt(*contest, "name") : std::string_view();
  p.text(call.empty() ? "No call" : call);
  if (!name.empty()) p.raw(" \u2013 ").text(name);
}

// Where and why the log stopped the run, when it did.
void appendStop(Page& p, const Json& doc) {
  const Json* run = member(doc, "run");
  if (!run) return;
  const Json* complete = member(*run, "complete");
  if (!complete || !complete->is_boolean() || complete->get<bool>()) return;
  p.raw("<section class=\"stopped\" id=\"stopped\" role=\"alert\"><h2>The log stopped the run");
  const Json* stop = member(*run, "stop");
  const Json* line = stop ? member(*stop, "line") : nullptr;
  const Json* column = stop ? member(*stop, "column") : nullptr;
  if (line) {
    p.raw(" at line ").num(html::integerOf(line));
    if (column) p.raw(", column ").num(html::integerOf(column));
  }
  p.raw("</h2><p>Exit status ").num(integerAt(*run, "status"));
  p.raw(". The text report at the end of this page holds what was written before the stop.</p>");
  if (stop) {
    std::string_view message = textAt(*stop, "message");
    while (!message.empty() && message.front() == '\n') message.remove_prefix(1);
    while (!message.empty() && message.back() == '\n') message.remove_suffix(1);
    p.raw("<pre>").text(message).raw("</pre>");
  }
  p.raw("</section>\n");
}

// A run that went on past lines it could not read says so at the top, too.
void appendLeftOutNotice(Page& p, const Json& doc) {
  const Json* run = member(doc, "run");
  const Json* left = run ? html::rowsOf(member(*run, "leftOut")) : nullptr;
  if (!left) return;
  p.raw("<p class=\"stopped\">").num(left->size());
  p.raw(left->size() == 1 ? " QSO line was" : " QSO lines were");
  p.raw(" left out of the figures: see the table of left-out lines below.</p>\n");
}

}  // namespace

void writeHtmlReport(Sink& out, const nlohmann::ordered_json& document,
                     const MinuteTimeline& timeline, const ReportReader& report) {
  Page p(out);
  p.raw("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>\n");
  p.raw("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"/>\n");
  p.raw("<meta name=\"color-scheme\" content=\"light dark\"/>\n<title>");
  appendName(p, document);
  p.raw(" \u2013 Quorvane report</title>\n<style>").raw(html::kStyle).raw("</style>\n</head>\n");
  p.raw("<body>\n<header><h1>");
  appendName(p, document);
  p.raw("</h1>\n");
  appendStop(p, document);
  p.raw("<p class=\"sub\">Statistics of ");
  if (const Json* log = member(document, "log")) p.text(textAt(*log, "file"));
  p.raw(" by Quorvane ").text(textAt(document, "qvn")).raw(". All times are UTC.</p>\n</header>\n");
  appendLeftOutNotice(p, document);
  p.raw("<main>\n");
  html::appendKeyFigures(p, document);
  html::appendCharts(p, document, timeline);
  html::appendTables(p, document);
  p.raw("<details id=\"text-report\"><summary>The text report</summary><pre>");
  p.textRead(report);  // raw bytes: the escaping reads them as validUtf8 would
  p.raw("</pre></details>\n</main>\n<footer>Written by Quorvane ").text(textAt(document, "qvn"));
  p.raw(" from the run's figures; the charts and tables show the same numbers as the text ");
  p.raw("report.</footer>\n</body>\n</html>\n");
  p.finish();
}

}  // namespace qvn
