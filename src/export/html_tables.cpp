// The HTML report's tables, one per section of the text report, with the report's figures and
// its column heads; the band columns go 160 m to 10 m as in the report.
#include "export/html_tables.h"

#include <string>

namespace qvn::html {

namespace {

bool truth(const Json* v) { return v && v->is_boolean() && v->get<bool>(); }

void percentCell(Page& p, const Json& row, const char* key = "percent") {
  p.raw("<td>");
  if (const Json* v = member(row, key); v && v->is_number()) p.decimal1(v->get<double>());
  p.raw("</td>");
}

void numberCell(Page& p, long long n) { p.raw("<td>").num(n).raw("</td>"); }

void textCell(Page& p, std::string_view text) { p.raw("<td class=\"t\">").text(text).raw("</td>"); }

void rowHead(Page& p, std::string_view text) {
  p.raw("<th scope=\"row\">").text(text).raw("</th>");
}

// `cls` "words" for a table whose columns hold words rather than figures.
void openTable(Page& p, const char* id, std::string_view caption, const char* cls = nullptr) {
  p.raw("<div class=\"scroll\"><table id=\"").raw(id);
  if (cls) p.raw("\" class=\"").raw(cls);
  p.raw("\"><caption>").text(caption);
  p.raw("</caption>");
}

void closeTable(Page& p) { p.raw("</table></div>\n"); }

// A head row: the first column's head, then the other heads.
void heads(Page& p, std::string_view first, std::initializer_list<const char*> rest,
           bool bands = false) {
  p.raw("<thead><tr><th scope=\"col\">").text(first).raw("</th>");
  if (bands) {
    for (const char* b : kBandNames) p.raw("<th scope=\"col\">").raw(b).raw("</th>");
  }
  for (const char* h : rest) p.raw("<th scope=\"col\">").raw(h).raw("</th>");
  p.raw("</tr></thead>");
}

void bandCells(Page& p, const Json& row) {
  long long counts[kBands];
  bandCounts(member(row, "bands"), counts);
  for (const long long c : counts) numberCell(p, c);
}

// The totals row under a band table: the bands and the total.
void totalsRow(Page& p, const Json* totals, int before, int after) {
  if (!totals) return;
  p.raw("<tfoot><tr><th scope=\"row\">Total</th>");
  for (int k = 0; k < before; ++k) p.raw("<td></td>");
  bandCells(p, *totals);
  numberCell(p, integerAt(*totals, "total"));
  for (int k = 0; k < after; ++k) p.raw("<td></td>");
  p.raw("</tr></tfoot>");
}

// ---- the log and the run

void headerTable(Page& p, const Json& log) {
  const Json* lines = rowsOf(member(log, "headerLines"));
  if (!lines) return;
  openTable(p, "header", "The log's header", "words");
  heads(p, "Keyword", {"Value"});
  p.raw("<tbody>");
  for (const Json& l : *lines) {
    p.raw("<tr>");
    rowHead(p, textAt(l, "keyword"));
    textCell(p, textAt(l, "value"));
    p.raw("</tr>");
  }
  p.raw("</tbody>");
  closeTable(p);
  if (const long long left = integerAt(log, "headerLinesLeftOut"); left > 0) {
    p.raw("<p class=\"note\">").num(left).raw(" more header lines are not kept.</p>\n");
  }
}

void countryFile(Page& p, const Json& doc) {
  const Json* cty = member(doc, "countryFile");
  if (!cty) return;
  p.raw("<h3>Country file</h3>");
  if (truth(member(*cty, "loaded"))) {
    p.raw("<p>").text(textAt(*cty, "name")).raw(": ").num(integerAt(*cty, "records"));
    p.raw(" country records, ").num(integerAt(*cty, "aliases")).raw(" prefixes and calls.</p>");
  } else {
    p.raw("<p>No country file was loaded.</p>");
  }
  if (const Json* notices = rowsOf(member(*cty, "notices"))) {
    p.raw("<ul>");
    for (const Json& n : *notices) p.raw("<li>").text(textOf(&n)).raw("</li>");
    p.raw("</ul>");
  }
  p.raw("\n");
  const Json* unknown = member(doc, "unknownPrefixes");
  const Json* first = unknown ? rowsOf(member(*unknown, "first")) : nullptr;
  if (!first) return;
  openTable(p, "unknown",
            "Calls of no known country (" + std::to_string(integerAt(*unknown, "count")) + ")");
  heads(p, "Call", {"Line"});
  p.raw("<tbody>");
  for (const Json& u : *first) {
    p.raw("<tr>");
    rowHead(p, textAt(u, "call"));
    numberCell(p, integerAt(u, "line"));
    p.raw("</tr>");
  }
  p.raw("</tbody>");
  closeTable(p);
}

void leftOutTable(Page& p, const Json& run) {
  const Json* lines = rowsOf(member(run, "leftOut"));
  if (!lines) return;
  openTable(p, "left-out", "QSO lines left out", "words");
  heads(p, "Line", {"Column", "Problem"});
  p.raw("<tbody>");
  for (const Json& l : *lines) {
    p.raw("<tr><th scope=\"row\">").num(integerAt(l, "line")).raw("</th><td>");
    if (const Json* c = member(l, "column")) p.num(integerOf(c));
    p.raw("</td>");
    textCell(p, textAt(l, "problem"));
    p.raw("</tr>");
  }
  p.raw("</tbody>");
  closeTable(p);
}

// ---- the rate tables

void rateTable(Page& p, const char* id, std::string_view caption, const Json& table) {
  const Json* rows = rowsOf(member(table, "rows"));
  if (!rows) return;
  openTable(p, id, caption);
  p.raw("<thead><tr><th scope=\"col\">Hour</th><th scope=\"col\">Date</th>");
  for (const char* b : kBandNames) p.raw("<th scope=\"col\">").raw(b).raw("</th>");
  p.raw("<th scope=\"col\">Rate</th><th scope=\"col\">Total</th><th scope=\"col\">Pct</th>");
  p.raw("</tr></thead><tbody>");
  long lastDay = -1;
  for (const Json& row : *rows) {
    p.raw("<tr><th scope=\"row\">");
    const long long clock = integerAt(row, "clock");
    p.raw(clock < 1000 ? (clock < 100 ? (clock < 10 ? "000" : "00") : "0") : "").num(clock);
    p.raw("</th><td>");
    // The date where the day changes, so that the second day's 0000 reads as such.
    if (const auto m = minuteOf(member(row, "hour")); m && *m / 1440 != lastDay) {
      appendDate(p, *m);
      lastDay = *m / 1440;
    }
    p.raw("</td>");
    bandCells(p, row);
    numberCell(p, integerAt(row, "total"));
    numberCell(p, integerAt(row, "running"));
    percentCell(p, row);
    p.raw("</tr>");
  }
  p.raw("</tbody>");
  totalsRow(p, member(table, "totals"), 1, 2);
  closeTable(p);
}

void rateTables(Page& p, const Json& doc) {
  if (const Json* rates = member(doc, "rates")) rateTable(p, "rates", "QSO rate summary", *rates);
  const Json* split = member(doc, "splitRates");
  const Json* tables = split ? rowsOf(member(*split, "tables")) : nullptr;
  if (!tables) return;
  const bool byMode = textAt(*split, "by") == "mode";
  int k = 0;
  for (const Json& t : *tables) {
    std::string caption = std::string("QSO rate summary, ") + (byMode ? "mode " : "transmitter ");
    caption += textAt(t, "label");
    rateTable(p, k++ == 0 ? "rates-0" : "rates-1", caption, t);
  }
}

// ---- the rate analysis

void totalsTable(Page& p, const Json& totals) {
  openTable(p, "totals", "QSOs");
  heads(p, "", {"QSOs"});
  p.raw("<tbody>");
  const std::pair<const char*, const char*> items[] = {{"Gross QSOs", "gross"},
                                                       {"Dupes", "dupes"},
                                                       {"Net QSOs", "net"},
                                                       {"Unique callsigns", "uniqueCalls"}};
  for (const auto& [name, key] : items) {
    p.raw("<tr>");
    rowHead(p, name);
    numberCell(p, integerAt(totals, key));
    p.raw("</tr>");
  }
  p.raw("</tbody>");
  closeTable(p);
}

void bestRatesTable(Page& p, const Json& best) {
  openTable(p, "best-rates", "Best rates");
  heads(p, "Window", {"Rate per hour", "QSOs", "From (UTC)", "To (UTC)"});
  p.raw("<tbody>");
  for (const char* key : {"60", "30", "10"}) {
    const Json* w = member(best, key);
    if (!w) continue;
    p.raw("<tr><th scope=\"row\">").raw(key).raw(" minutes</th>");
    numberCell(p, integerAt(*w, "rate"));
    numberCell(p, integerAt(*w, "qsos"));
    for (const char* end : {"start", "end"}) {
      p.raw("<td>");
      if (const auto m = minuteOf(member(*w, end))) appendTime(p, *m);
      p.raw("</td>");
    }
    p.raw("</tr>");
  }
  p.raw("</tbody>");
  closeTable(p);
}

void histogramTable(Page& p, const Json* rows) {
  if (!(rows = rowsOf(rows))) return;
  openTable(p, "minute-rates", "The best 1 minute rates");
  heads(p, "QSOs per minute", {"Minutes"});
  p.raw("<tbody>");
  for (const Json& r : *rows) {
    p.raw("<tr><th scope=\"row\">").num(integerAt(r, "qsosPerMinute")).raw("</th>");
    numberCell(p, integerAt(r, "minutes"));
    p.raw("</tr>");
  }
  p.raw("</tbody>");
  closeTable(p);
}

void bandChangeTable(Page& p, const Json& bc) {
  openTable(p, "band-changes", "Band changes");
  heads(p, "", {"Count", "Pct"});
  p.raw("<tbody><tr><th scope=\"row\">Band changes</th>");
  numberCell(p, integerAt(bc, "bandChanges"));
  p.raw("<td></td></tr><tr><th scope=\"row\">Probable 2nd radio QSOs</th>");
  numberCell(p, integerAt(bc, "secondRadioQsos"));
  percentCell(p, bc);
  p.raw("</tr></tbody>");
  closeTable(p);
}

// ---- the breakdowns: a row per key, a column per band

template <typename Name>
void bandTable(Page& p, const char* id, std::string_view caption, std::string_view head,
               const Json& section, Name name, bool percent = true) {
  const Json* rows = rowsOf(member(section, "rows"));
  if (!rows) return;
  openTable(p, id, caption);
  if (percent) {
    heads(p, head, {"Total", "Pct"}, true);
  } else {
    heads(p, head, {"Total"}, true);
  }
  p.raw("<tbody>");
  for (const Json& r : *rows) {
    p.raw("<tr>");
    rowHead(p, name(r));
    bandCells(p, r);
    numberCell(p, integerAt(r, "total"));
    if (percent) percentCell(p, r);
    p.raw("</tr>");
  }
  p.raw("</tbody>");
  totalsRow(p, member(section, "totals"), 0, percent ? 1 : 0);
  closeTable(p);
}

void callLengthTable(Page& p, const Json* rows) {
  if (!(rows = rowsOf(rows))) return;
  openTable(p, "call-lengths", "Number of letters in callsigns");
  heads(p, "Letters", {"Calls worked"});
  p.raw("<tbody>");
  for (const Json& r : *rows) {
    p.raw("<tr><th scope=\"row\">").num(integerAt(r, "letters")).raw("</th>");
    numberCell(p, integerAt(r, "calls"));
    p.raw("</tr>");
  }
  p.raw("</tbody>");
  closeTable(p);
}

// A table of count and percentage rows: Sweepstakes checks and precedents, call areas.
void countTable(Page& p, const char* id, std::string_view caption, std::string_view head,
                const Json* rows, const char* key, bool twoDigits, const Json* total = nullptr) {
  if (!(rows = rowsOf(rows))) return;
  openTable(p, id, caption);
  heads(p, head, {"QSOs", "Pct"});
  p.raw("<tbody>");
  for (const Json& r : *rows) {
    p.raw("<tr><th scope=\"row\">");
    const Json* k = member(r, key);
    if (k && k->is_string()) {
      p.text(textOf(k));
    } else {
      const long long n = integerOf(k);
      p.raw(twoDigits && n < 10 ? "0" : "").num(n);
    }
    p.raw("</th>");
    numberCell(p, integerAt(r, "qsos"));
    percentCell(p, r);
    p.raw("</tr>");
  }
  p.raw("</tbody>");
  if (total) {
    p.raw("<tfoot><tr><th scope=\"row\">Total</th>");
    numberCell(p, integerAt(*total, "qsos"));
    percentCell(p, *total);
    p.raw("</tr></tfoot>");
  }
  closeTable(p);
}

void callList(Page& p, const char* id, std::string_view caption, const Json* calls) {
  if (!(calls = rowsOf(calls))) return;
  openTable(p, id, caption);
  heads(p, "Call", {});
  p.raw("<tbody>");
  for (const Json& c : *calls) {
    p.raw("<tr>");
    rowHead(p, textOf(&c));
    p.raw("</tr>");
  }
  p.raw("</tbody>");
  closeTable(p);
}

void bandSummaryTables(Page& p, const Json& bs) {
  if (const Json* multi = rowsOf(member(bs, "multiBand"))) {
    openTable(p, "multi-band", "Multi-band QSOs");
    heads(p, "Bands", {"Calls"});
    p.raw("<tbody>");
    for (const Json& r : *multi) {
      p.raw("<tr><th scope=\"row\">").num(integerAt(r, "bands")).raw("</th>");
      numberCell(p, integerAt(r, "calls"));
      p.raw("</tr>");
    }
    p.raw("</tbody>");
    closeTable(p);
  }
  callList(p, "three-band-calls", "Stations worked on 3 bands", member(bs, "threeBandCalls"));
  callList(p, "six-band-calls", "Stations worked on 6 bands", member(bs, "sixBandCalls"));
  if (const Json* single = member(bs, "singleBand")) {
    openTable(p, "single-band", "Single band QSOs");
    heads(p, "Band", {}, true);
    p.raw("<tbody><tr><th scope=\"row\">QSOs</th>");
    long long counts[kBands];
    bandCounts(single, counts);
    for (const long long c : counts) numberCell(p, c);
    p.raw("</tr></tbody>");
    closeTable(p);
  }
}

std::string keyName(const Json& r) { return std::string(textAt(r, "key")); }

}  // namespace

void appendKeyFigures(Page& p, const Json& doc) {
  const Json* log = member(doc, "log");
  p.raw("<dl class=\"key\">");
  auto item = [&](const char* name) { p.raw("<div><dt>").raw(name).raw("</dt><dd>"); };
  auto end = [&] { p.raw("</dd></div>"); };
  if (log) {
    item("Call");
    p.text(textAt(*log, "callsign"));
    end();
    item("Contest");
    if (const Json* c = member(*log, "contest")) p.text(textAt(*c, "name"));
    end();
    item("Categories");
    if (const Json* c = member(*log, "category")) {
      p.text(textAt(*c, "category"));
      if (!textAt(*c, "transmitter").empty())
        p.raw("<small>").text(textAt(*c, "transmitter")).raw("</small>");
    }
    end();
    item("Operators");
    p.text(textAt(*log, "operators"));
    end();
  }
  if (const Json* t = member(doc, "totals")) {
    const std::pair<const char*, const char*> items[] = {{"Gross QSOs", "gross"},
                                                         {"Dupes", "dupes"},
                                                         {"Net QSOs", "net"},
                                                         {"Unique calls", "uniqueCalls"}};
    for (const auto& [name, key] : items) {
      item(name);
      p.num(integerAt(*t, key));
      end();
    }
  }
  if (const Json* best = member(doc, "bestRates")) {
    for (const char* key : {"60", "30", "10"}) {
      const Json* w = member(*best, key);
      if (!w) continue;
      p.raw("<div><dt>Best ").raw(key).raw(" minutes</dt><dd>").num(integerAt(*w, "rate"));
      p.raw("/h");
      if (const auto m = minuteOf(member(*w, "start")); m && integerAt(*w, "rate") > 0) {
        p.raw("<small>").num(integerAt(*w, "qsos")).raw(" QSOs from ");
        appendTime(p, *m);
        p.raw(" UTC</small>");
      }
      end();
    }
  }
  if (const Json* bc = member(doc, "bandChanges")) {
    item("Band changes");
    p.num(integerAt(*bc, "bandChanges"));
    end();
  }
  if (const Json* o = member(doc, "operating")) {
    item("On time");
    appendDuration(p, integerAt(*o, "onMinutes"));
    const auto first = minuteOf(member(*o, "firstQso"));
    const auto last = minuteOf(member(*o, "lastQso"));
    if (first && last) {
      p.raw("<small>");
      appendTime(p, *first);
      p.raw(" to ");
      appendTime(p, *last);
      p.raw(" UTC</small>");
    }
    end();
  }
  p.raw("</dl>\n");
}

void appendTables(Page& p, const Json& doc) {
  p.raw("<section id=\"tables\"><h2>The report's tables</h2>\n");
  if (const Json* log = member(doc, "log")) headerTable(p, *log);
  countryFile(p, doc);
  if (const Json* run = member(doc, "run")) leftOutTable(p, *run);
  rateTables(p, doc);
  if (const Json* t = member(doc, "totals")) totalsTable(p, *t);
  if (const Json* best = member(doc, "bestRates")) bestRatesTable(p, *best);
  histogramTable(p, member(doc, "minuteHistogram"));
  if (const Json* bc = member(doc, "bandChanges")) bandChangeTable(p, *bc);
  if (const Json* c = member(doc, "continents")) {
    bandTable(p, "continents", "Continent summary", "Continent", *c,
              [](const Json& r) { return std::string(textAt(r, "name")); });
  }
  callLengthTable(p, member(doc, "callLengths"));
  if (const Json* c = member(doc, "countries")) {
    bandTable(p, "countries", "Country summary", "Country", *c, countryName);
  }
  if (const Json* m = member(doc, "multipliers")) {
    bandTable(p, "multipliers", "Multiplier summary", "Mult", *m, keyName);
  }
  if (const Json* e = member(doc, "exchanges")) {
    bandTable(p, "exchanges", "Exchange summary", "Exchange", *e, keyName);
  }
  if (const Json* ss = member(doc, "sweepstakes")) {
    countTable(p, "checks", "Sweepstakes checks", "Check", member(*ss, "checks"), "check", true);
    countTable(p, "precedents", "Sweepstakes precedents", "Precedent", member(*ss, "precedents"),
               "precedent", false);
  }
  if (const Json* ca = member(doc, "callAreas")) {
    countTable(p, "call-areas", "U.S. call areas worked", "Area", member(*ca, "rows"), "area",
               false, member(*ca, "total"));
  }
  if (const Json* bs = member(doc, "bandSummaries")) bandSummaryTables(p, *bs);
  p.raw("</section>\n");
}

}  // namespace qvn::html
