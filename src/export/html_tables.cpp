// The HTML report's tables, one per section of the text report, with the report's figures and
// its column heads; the band columns go 160 m to 10 m as in the report.
#include "export/html_tables.h"

#include <optional>
#include <string>
#include <vector>

#include "contest/contest.h"
#include "export/html_score.h"
#include "export/log_view.h"

namespace qvn::html {

namespace {

// Turns a run's model into the page's list of key figures and its section of tables. Small helpers
// write single cells and the table frame, the functions above them each write a table or a group
// of related ones, and appendKeyFigures and appendTables call these in page order. Both entry
// points ask about.complete(): an incomplete run gets the header facts, the country file and the
// left-out lines, but no figures. The band tables share one layout, with the totals in row 0, the
// bands from column 1 and the row's sum in kTotalColumn. The model is only read, and many tables
// are left out when they would be empty.
void percentCell(Page& p, double percent) { p.raw("<td>").decimal1(percent).raw("</td>"); }

void numberCell(Page& p, long long n) { p.raw("<td>").num(n).raw("</td>"); }

void textCell(Page& p, std::string_view text) { p.raw("<td class=\"t\">").text(text).raw("</td>"); }

void rowHead(Page& p, std::string_view text) {
  p.raw("<th scope=\"row\">").text(text).raw("</th>");
}

// `cls` "words" for a table whose columns hold words rather than figures.
void openTable(Page& p, const char* id, std::string_view caption, const char* cls = nullptr) {
  p.raw("<div class=\"scroll\"><table id=\"").raw(id);
  // The id's closing quote is left to the next piece written: with a class it opens the class
  // attribute, without one the text before the caption closes the id. Either way exactly one quote
  // is open when the caption starts.
  if (cls) p.raw("\" class=\"").raw(cls);
  p.raw("\"><caption>").text(caption);
  p.raw("</caption>");
}

void closeTable(Page& p) { p.raw("</table></div>\n"); }

// A head row: the first column's head, then the other heads.
void heads(Page& p, std::string_view first, std::initializer_list<const char*> rest,
           bool bands = false) {
  p.raw("<thead><tr><th scope=\"col\">").text(first).raw("</th>");
  // The band heads go between the first head and the rest, the order in which the rows write a
  // name, bandCells and then the total.
  if (bands) {
    for (const char* b : kBandNames) p.raw("<th scope=\"col\">").raw(b).raw("</th>");
  }
  for (const char* h : rest) p.raw("<th scope=\"col\">").raw(h).raw("</th>");
  p.raw("</tr></thead>");
}

// The cells of bands 1..6 (160 to 10 m) of a band-table row.
void bandCells(Page& p, const int* row) {
  for (int b = 1; b <= kBands; ++b) numberCell(p, row[b]);
}

// The totals row under a band table: the bands and the total.
void totalsRow(Page& p, const int* row0, long long total, int before, int after) {
  p.raw("<tfoot><tr><th scope=\"row\">Total</th>");
  // Empty cells pad the columns that have no total, so that the row is as wide as the head.
  // bandTable asks for 0 before and 1 after, the latter under "Pct".
  for (int k = 0; k < before; ++k) p.raw("<td></td>");
  bandCells(p, row0);
  numberCell(p, total);
  for (int k = 0; k < after; ++k) p.raw("<td></td>");
  p.raw("</tr></tfoot>");
}

// ---- the log and the run

void headerTable(Page& p, const LogFacts& facts) {
  const std::vector<HeaderLine> lines = headerLinesOf(facts);
  // Returning here skips the note on left-out lines as well as the table.
  if (lines.empty()) return;
  openTable(p, "header", "The log's header", "words");
  heads(p, "Keyword", {"Value"});
  p.raw("<tbody>");
  for (const HeaderLine& l : lines) {
    p.raw("<tr>");
    rowHead(p, l.keyword);
    textCell(p, l.value);
    p.raw("</tr>");
  }
  p.raw("</tbody>");
  closeTable(p);
  // The note is a paragraph of its own, so it must follow closeTable.
  if (const int left = headerLinesLeftOut(facts); left > 0) {
    p.raw("<p class=\"note\">").num(left).raw(" more header lines are not kept.</p>\n");
  }
}

void countryFile(Page& p, const RunModel& m) {
  const PrefixTable& cty = m.prefixes;
  p.raw("<h3>Country file</h3>");
  // Three cases: a file was loaded, the contest is supported and uses none, or a file could have
  // been used and none was loaded. The order matters, since a loaded file is reported whatever the
  // contest.
  if (cty.ctydatfound != 0) {
    p.raw("<p>").text(cty.ctyname.view()).raw(": ").num(cty.numberofctyprefixes);
    p.raw(" country records, ").num(cty.numberofctydatcalls).raw(" prefixes and calls.</p>");
  } else if (supportedContest(m.header) && !usesCountryFile(m.header)) {
    // Field Day, Sweepstakes, NAQP, ...: a CTY.DAT beside the log is left unread.
    p.raw("<p>This contest's statistics use no country file.</p>");
  } else {
    p.raw("<p>No country file was loaded.</p>");
  }
  // Notices are shown in all three cases above, so those about a file that did not load are not
  // lost.
  if (const std::vector<std::string_view> notices = linesOf(cty.ctynotices.view());
      !notices.empty()) {
    p.raw("<ul>");
    for (const std::string_view n : notices) p.raw("<li>").text(n).raw("</li>");
    p.raw("</ul>");
  }
  p.raw("\n");
  const Tallies& t = m.tallies;
  // The count can exceed the number of calls kept, so the loop stops at the smaller of the two,
  // while the caption gives the full count.
  const int kept = t.unknowncount < kKeptUnknownCalls ? t.unknowncount : kKeptUnknownCalls;
  if (kept == 0) return;
  openTable(p, "unknown", "Calls of no known country (" + std::to_string(t.unknowncount) + ")");
  heads(p, "Call", {"Line"});
  p.raw("<tbody>");
  for (int i = 0; i < kept; ++i) {
    p.raw("<tr>");
    rowHead(p, t.unknowncalls[i].call.view());
    numberCell(p, t.unknowncalls[i].line);
    p.raw("</tr>");
  }
  p.raw("</tbody>");
  closeTable(p);
}

void leftOutTable(Page& p, const Problems& problems) {
  if (problems.leftout.empty()) return;
  openTable(p, "left-out", "QSO lines left out", "words");
  heads(p, "Line", {"Column", "Problem"});
  p.raw("<tbody>");
  for (const Problem& l : problems.leftout) {
    p.raw("<tr><th scope=\"row\">").num(l.line).raw("</th><td>");
    // Column 0 means no column is known, and the cell stays empty but present to keep the row
    // aligned.
    if (l.column != 0) p.num(l.column);
    p.raw("</td>");
    textCell(p, problemSummary(l, {}));
    p.raw("</tr>");
  }
  p.raw("</tbody>");
  closeTable(p);
}

// ---- the rate tables

// --modern: the cells of the bands above 10 m that the log uses, of an hour table's row.
void vhfCells(Page& p, const Figures& f, const int* row) {
  // vhfcolumns maps a printed column to its index in the row. The head in rateTable walks the same
  // list, which keeps heads and cells in step.
  for (int k = 0; k < f.vhfcolumncount; ++k) numberCell(p, row[f.vhfcolumns[k]]);
}

// A rate table: the rows of the hour window from a band table (and its table of the bands above
// 10 m, a column each after the 10 m column), its running totals and shares.
template <typename Percent>
void rateTable(Page& p, const char* id, std::string_view caption, const RunModel& m,
               const int (*table)[kBandColumns], const int (*vhf)[kVhfBands + 1],
               const unsigned* running, Percent percent, long long total) {
  const Figures& f = m.figures;
  // A start after the end is an empty hour window, for which no table is written.
  if (f.hourstart > f.hourend) return;
  openTable(p, id, caption);
  p.raw("<thead><tr><th scope=\"col\">Hour</th><th scope=\"col\">Date</th>");
  for (const char* b : kBandNames) p.raw("<th scope=\"col\">").raw(b).raw("</th>");
  for (int k = 0; k < f.vhfcolumncount; ++k)
    p.raw("<th scope=\"col\">").raw(kVhfBandNames[f.vhfcolumns[k]]).raw("</th>");
  p.raw("<th scope=\"col\">Rate</th><th scope=\"col\">Total</th><th scope=\"col\">Pct</th>");
  p.raw("</tr></thead><tbody>");
  // The start value differs from the day of any date on or after day 0, so that the first dated
  // row shows its date.
  long lastDay = -1;
  for (int slot = f.hourstart; slot <= f.hourend; ++slot) {
    p.raw("<tr><th scope=\"row\">");
    // The hour becomes a four-digit clock time by padding with zeros: hour 0 gives "000" and "0",
    // hour 9 gives "0" and "900", hour 13 needs no padding.
    const long long clock = Hourprefixes[slot] * 100;
    p.raw(clock < 1000 ? (clock < 100 ? (clock < 10 ? "000" : "00") : "0") : "").num(clock);
    p.raw("</th><td>");
    // The date where the day changes, so that the second day's 0000 reads as such.
    if (const auto h = hourTime(m, slot); h && *h / 1440 != lastDay) {
      appendDate(p, *h);
      // Kept only when a date has been written. An hour without a known time leaves its cell empty
      // and does not disturb the comparison for the next one.
      lastDay = *h / 1440;
    }
    p.raw("</td>");
    bandCells(p, table[slot]);
    vhfCells(p, f, vhf[slot]);
    numberCell(p, table[slot][kTotalColumn]);
    numberCell(p, running[slot]);
    // The share comes through a callable because the three tables keep theirs in different arrays,
    // two of which the callers convert to double.
    percentCell(p, percent(slot));
    p.raw("</tr>");
  }
  p.raw("</tbody>");
  p.raw("<tfoot><tr><th scope=\"row\">Total</th><td></td>");
  // Row 0 of each hour table holds the column totals, while the overall total is handed in by the
  // caller.
  bandCells(p, table[0]);
  vhfCells(p, f, vhf[0]);
  numberCell(p, total);
  p.raw("<td></td><td></td></tr></tfoot>");
  closeTable(p);
}

void rateTables(Page& p, const RunModel& m) {
  const Figures& f = m.figures;
  rateTable(
      p, "rates", "QSO rate summary", m, m.hours.HourBandTotals, m.hours.VhfHourTotals, f.running,
      [&f](int slot) { return f.runningpct[slot]; }, m.sheet.totalnetq);
  // The two split tables use the same hour window and the same VHF columns as the main one, so the
  // three can be read side by side.
  if (!f.splittables) return;
  const Tallies& t = m.tallies;
  // The same tallies tx0 and tx1 hold either two transmitters or two modes, and multi2 decides
  // which word the captions use.
  const std::string by = m.header.multi2 != 0 ? "transmitter " : "mode ";
  rateTable(
      p, "rates-0", "QSO rate summary, " + by + std::string(t.tx0.view()), m, t.tx0HourBandTotals,
      t.tx0VhfHourTotals, f.cumtx0qsos,
      [&f](int slot) { return static_cast<double>(f.tx0Hourpct[slot]); }, t.tx0totalnetq);
  rateTable(
      p, "rates-1", "QSO rate summary, " + by + std::string(t.tx1.view()), m, t.tx1HourBandTotals,
      t.tx1VhfHourTotals, f.cumtx1qsos,
      [&f](int slot) { return static_cast<double>(f.tx1Hourpct[slot]); }, t.tx1totalnetq);
}

// ---- the rate analysis

void totalsTable(Page& p, const DupeSheet& sheet) {
  openTable(p, "totals", "QSOs");
  heads(p, "", {"QSOs"});
  p.raw("<tbody>");
  const std::pair<const char*, int> items[] = {{"Gross QSOs", sheet.totalgrossq},
                                               {"Dupes", sheet.totaldupes},
                                               {"Net QSOs", sheet.totalnetq},
                                               {"Unique callsigns", sheet.totaldscalls}};
  for (const auto& [name, count] : items) {
    p.raw("<tr>");
    rowHead(p, name);
    numberCell(p, count);
    p.raw("</tr>");
  }
  p.raw("</tbody>");
  closeTable(p);
}

void bestRatesTable(Page& p, const Figures& f) {
  openTable(p, "best-rates", "Best rates");
  heads(p, "Window", {"Rate per hour", "QSOs", "From (UTC)", "To (UTC)"});
  p.raw("<tbody>");
  for (const BestWindow& w : f.best) {
    p.raw("<tr><th scope=\"row\">").num(w.minutes).raw(" minutes</th>");
    numberCell(p, w.rate);
    numberCell(p, w.qsos);
    // The end is the window's last minute, not the one after it: 60 minutes from timeline minute
    // 120 run to 179.
    for (const int at : {w.start, w.start + w.minutes - 1}) {
      p.raw("<td>");
      // A window that was not found, or a minute without a date, leaves the time cell empty. The
      // rate and the QSOs are written regardless.
      if (const auto t = w.found ? timelineTime(f, at) : std::nullopt) appendTime(p, *t);
      p.raw("</td>");
    }
    p.raw("</tr>");
  }
  p.raw("</tbody>");
  closeTable(p);
}

// The histogram's rows: from the most QSOs in a minute that any minute had down to one.
int histogramTop(const Figures& f) {
  // Searches downwards, so the first count above zero is the busiest minute. The result 0 says
  // that no minute from 1 to 99 QSOs was counted, and the table is then left out.
  for (int k = 99; k >= 1; --k) {
    if (f.bestminutes[k] > 0) return k;
  }
  return 0;
}

void histogramTable(Page& p, const Figures& f) {
  const int top = histogramTop(f);
  if (top == 0) return;
  openTable(p, "minute-rates", "The best 1 minute rates");
  heads(p, "QSOs per minute", {"Minutes"});
  p.raw("<tbody>");
  // Rates between the top and 1 that no minute reached keep their row with a zero, so the
  // histogram has no gaps.
  for (int k = top; k >= 1; --k) {
    p.raw("<tr><th scope=\"row\">").num(k).raw("</th>");
    numberCell(p, f.bestminutes[k]);
    p.raw("</tr>");
  }
  p.raw("</tbody>");
  closeTable(p);
}

void bandChangeTable(Page& p, const HourTotals& hours, const Figures& f) {
  openTable(p, "band-changes", "Band changes");
  heads(p, "", {"Count", "Pct"});
  p.raw("<tbody><tr><th scope=\"row\">Band changes</th>");
  numberCell(p, hours.bandchanges);
  p.raw("<td></td></tr><tr><th scope=\"row\">Probable 2nd radio QSOs</th>");
  numberCell(p, hours.secondradioqsos);
  percentCell(p, f.pct2r);
  p.raw("</tr></tbody>");
  closeTable(p);
}

// ---- run or search and pounce

// The figures of one class: QSOs, minutes and the rate.
void classCells(Page& p, const ClassFigures& c) {
  // Three cells, to match the colspan of 3 that runTables gives each class in its head.
  numberCell(p, c.qsos);
  numberCell(p, c.minutes);
  p.raw("<td>").decimal1(qsosPerHour(c)).raw("</td>");
}

// The name of a split band code as the tables write it: "20 m", "144 MHz", "no band".
std::string splitBandLabel(int band) {
  const std::string_view name = splitBandName(band);
  // Band 0 has to be settled first, or the metre rule below would claim it. Of the others, "20"
  // becomes "20 m", a name such as "10G" loses its last letter and becomes "10 GHz", and "144"
  // becomes "144 MHz".
  if (band == 0) return "no band";
  if (band <= kBands) return std::string(name) + " m";
  if (name.back() == 'G') return std::string(name.substr(0, name.size() - 1)) + " GHz";
  if (name == "LIGHT") return "light";
  return std::string(name) + " MHz";
}

// The frequency in kHz as the log wrote it: 14025.0 or 14025.3.
void frequencyCell(Page& p, std::int32_t tenths) {
  // Split in whole numbers, so no rounding can creep in: 140253 gives 14025 and 3. The value must
  // not be negative.
  p.raw("<td>").num(tenths / 10).raw(".").num(tenths % 10).raw("</td>");
}

const char* modeName(SplitMode mode) {
  switch (mode) {
    case SplitMode::kCw:
      return "CW";
    case SplitMode::kPhone:
      return "phone";
    case SplitMode::kDigital:
      return "digital";
    case SplitMode::kUnknown:
      // An unknown mode becomes an empty text, which leaves the table cell blank.
      break;
  }
  return "";
}

// A row per band with QSOs and the totals: the QSOs, minutes and rate of run and of S&P, and
// the QSOs whose frequency tells nothing; then a table per band of its runs.
// The times of a list in time order, as timelineTime and appendTime give them: the day of the
// last time asked and the date text of the last day written are kept, since the runs of a band
// follow each other through a day or two.
class DateTexts {
 public:
  // timelineTime(f, m): the UTC minute of timeline minute m, where its day has a date.
  std::optional<long> timelineTime(const Figures& f, long m) {
    if (!f.firstday) return std::nullopt;
    // Rounds down for negative minutes too, where plain division would round towards zero: minute
    // -1 gives day -1 and not 0, minute -1440 still gives -1, and -1441 gives -2.
    const long dayOfTimeline = m >= 0 ? m / 1440 : (m - 1439) / 1440;
    const long day = *f.firstday + dayOfTimeline;
    // The answer is kept by day alone, not by Figures, so one DateTexts must serve a single
    // Figures.
    if (!asked_ || day != askedDay_) {
      // A day's minutes all have a date or none have: its first minute tells.
      askedValid_ = qvn::html::timelineTime(f, dayOfTimeline * 1440).has_value();
      askedDay_ = day;
      asked_ = true;
    }
    if (!askedValid_) return std::nullopt;
    // The remainder is from 0 to 1439 even for negative minutes: with a first day of 10, minute -1
    // falls on day 9 at 1439, which is 14399.
    return day * 1440 + (m - dayOfTimeline * 1440);
  }

  // appendTime(p, minute) of a UTC minute.
  void appendTime(Page& p, long minute) {
    const long day = minute >= 0 ? minute / 1440 : (minute - 1439) / 1440;
    // The flag is needed besides the day: day_ starts at 0, which is a possible day, and without
    // the flag its date text would come out empty.
    if (!has_ || day != day_) {
      Page date(24);
      appendDate(date, minute);
      date_ = date.take();
      day_ = day;
      has_ = true;
    }
    p.raw(date_).raw(" ");
    // The date text is reused, but the clock is worked out anew for each call from the minutes
    // past the start of the day.
    appendClock(p, minute - day * 1440);
  }

  // "HH:MM" of a minute of the day, 0 to 1439.
  static void appendClock(Page& p, long inDay) {
    // Digit by digit: 754 gives 1 and 2 for the hour, 3 and 4 for the minutes, thus "12:34". A
    // value outside the stated range would yield characters that are not digits.
    const char clock[5] = {
        static_cast<char>('0' + inDay / 600), static_cast<char>('0' + inDay / 60 % 10), ':',
        static_cast<char>('0' + inDay % 60 / 10), static_cast<char>('0' + inDay % 10)};
    // The array has no terminating zero, so the length has to be passed along.
    p.raw(std::string_view(clock, sizeof clock));
  }

 private:
  bool has_ = false, asked_ = false, askedValid_ = false;
  long day_ = 0, askedDay_ = 0;
  std::string date_;
};

void runTables(Page& p, const RunModel& m) {
  const StyleState* st = m.style.figures();
  // Without style figures the whole part goes, including the rule's note and the lists of runs.
  if (st == nullptr) return;
  const RunSplit& split = st->split;
  const SplitTotals& t = split.totals();
  constexpr int kRun = static_cast<int>(QsoClass::kRun);
  constexpr int kSp = static_cast<int>(QsoClass::kSearchPounce);
  constexpr int kUnknown = static_cast<int>(QsoClass::kUnknown);
  openTable(p, "runs", "Run or search and pounce (S&P), by band");
  p.raw("<thead><tr><th scope=\"col\" rowspan=\"2\">Band</th>");
  p.raw("<th scope=\"colgroup\" colspan=\"3\">Run</th>");
  p.raw("<th scope=\"colgroup\" colspan=\"3\">S&amp;P</th>");
  p.raw("<th scope=\"col\" rowspan=\"2\">Not known</th></tr><tr>");
  // The second head row gives each of the two classes its three heads. Band and "Not known" span
  // both rows and so have none here.
  for (int k = 0; k < 2; ++k)
    p.raw("<th scope=\"col\">QSOs</th><th scope=\"col\">min</th><th scope=\"col\">/h</th>");
  p.raw("</tr></thead>");
  p.raw("<tbody>");
  for (int k = 1; k <= kSplitBands; ++k) {
    const int band = k % kSplitBands;  // the QSOs of no band last
    const ClassFigures(&c)[kQsoClasses] = t.byBand[band];
    // A band is left out when none of its three classes has a QSO, while the totals below come
    // from the split's own overall figures.
    if (c[kRun].qsos + c[kSp].qsos + c[kUnknown].qsos == 0) continue;
    p.raw("<tr>");
    rowHead(p, splitBandLabel(band));
    classCells(p, c[kRun]);
    classCells(p, c[kSp]);
    numberCell(p, c[kUnknown].qsos);
    p.raw("</tr>");
  }
  p.raw("</tbody><tfoot><tr><th scope=\"row\">Total</th>");
  classCells(p, t.overall[kRun]);
  classCells(p, t.overall[kSp]);
  numberCell(p, t.overall[kUnknown].qsos);
  p.raw("</tr></tfoot>");
  closeTable(p);
  p.raw("<p class=\"note\" id=\"runs-rule\">");
  if (split.cannotSplit()) {
    p.raw(
        "Run and S&amp;P cannot be told: the log's frequencies are band edges or band names "
        "only. ");
  }
  p.raw(
      "A run is 3 QSOs or more of one radio on one band and mode, each within 0.3 kHz (CW and "
      "digital) or 1 kHz (phone) of the run's first frequency where the log writes tenths of a "
      "kHz, within the same kHz (CW and digital) or 1 kHz (phone) where it does not, with at "
      "most 2 QSOs of the band in between and less than 30 minutes from one to the next; every "
      "other QSO with a frequency is S&amp;P. Each QSO takes the minutes since the previous "
      "QSO of its radio, none after 30 minutes or more; a rate is QSOs per hour of those "
      "minutes.");
  // The station per band is tested first, so such a log gets this sentence and not the one on
  // radios, even with several radios.
  if (st->perBand) {
    p.raw(" The log has a station per band: each band's counts its own minutes.");
  } else if (st->radios > 1) {
    // The names are joined as in a sentence: two read "A and B", three read "A, B and C".
    p.raw(" Each of the ").num(st->radios).raw(" radios (transmitters ");
    for (int r = 0; r < st->radios; ++r)
      p.raw(r == 0 ? "" : r + 1 == st->radios ? " and " : ", ").text(st->radioNames[r].view());
    p.raw(") counts its own minutes.");
  }
  p.raw("</p>\n");
  if (split.runs().empty()) return;
  p.raw("<details id=\"run-lists\"><summary>The runs, band by band (");
  // runsFound can be larger than the list, which may hold only the first runs. The summary then
  // gives both numbers, so the tables are not taken for complete.
  p.num(split.runsFound()).raw(split.runsFound() == 1 ? " run" : " runs");
  if (split.runsFound() > static_cast<std::int64_t>(split.runs().size()))
    p.raw(", the first ").num(static_cast<long long>(split.runs().size())).raw(" listed");
  p.raw(")</summary>\n");
  const bool radios = st->radios > 0;
  const Figures& f = m.figures;
  // The kept runs of each band, in the order they became runs: one pass over the list.
  std::vector<std::vector<const SplitRun*>> ofBand(kSplitBands);
  // The pointers lead into the split's own list, which must stay unchanged until the tables are
  // written. A band code past the last one is dropped rather than used as an index.
  for (const SplitRun& r : split.runs())
    if (r.band < kSplitBands) ofBand[r.band].push_back(&r);
  // One object serves all the bands. It remembers a single day for each kind of question, so
  // moving on to the next band at worst works out a date again.
  DateTexts dates;
  // Starts at 1, so runs of no band get no table here, although the summary line counts them.
  for (int band = 1; band < kSplitBands; ++band) {
    if (ofBand[band].empty()) continue;
    // The id takes the bare band name, as the label of a band can hold a space: "runs-20" beside
    // the caption "Runs on 20 m".
    const std::string id = "runs-" + std::string(splitBandName(band));
    openTable(p, id.c_str(), "Runs on " + splitBandLabel(band));
    p.raw("<thead><tr><th scope=\"col\">From (UTC)</th><th scope=\"col\">To (UTC)</th>");
    p.raw("<th scope=\"col\">kHz</th><th scope=\"col\">Mode</th>");
    if (radios) p.raw("<th scope=\"col\">Radio</th>");
    p.raw("<th scope=\"col\">QSOs</th></tr></thead><tbody>");
    for (const SplitRun* run : ofBand[band]) {
      const SplitRun& r = *run;
      p.raw("<tr><th scope=\"row\">");
      const auto from = dates.timelineTime(f, r.startMinute);
      const auto to = dates.timelineTime(f, r.endMinute);
      if (from) dates.appendTime(p, *from);
      p.raw("</th><td>");
      // The end's clock time alone where the run ends on the day it began.
      if (to && from && *to / 1440 == *from / 1440) {
        // The end needs no date here, as the cell before it shows the same day. A run from 23:50
        // to 00:10 takes the other branch and gets its date.
        const long inDay = *to % 1440;
        // Hours and minutes are each padded to two digits: 65 gives "0", 1, ":0" and 5, thus
        // "01:05".
        p.raw(inDay / 60 < 10 ? "0" : "").num(inDay / 60).raw(inDay % 60 < 10 ? ":0" : ":");
        p.num(inDay % 60);
      } else if (to) {
        dates.appendTime(p, *to);
      }
      p.raw("</td>");
      frequencyCell(p, r.freqTenths);
      p.raw("<td>").raw(modeName(r.mode)).raw("</td>");
      // The radio is an index into radioNames. The cell is written under the same condition as its
      // head.
      if (radios) textCell(p, st->radioNames[r.radio].view());
      numberCell(p, r.qsos);
      p.raw("</tr>");
    }
    p.raw("</tbody>");
    closeTable(p);
  }
  p.raw("</details>\n");
}

// ---- the breakdowns: a row per key, a column per band

// A row of a breakdown: its name, its band-table row and its share.
struct BandTableRow {
  // The name and the row are borrowed, not copied: what they point to must outlive the bandTable
  // call. The callers point the rows at the model's tallies.
  std::string_view name;
  const int* row;
  double percent;
};

void bandTable(Page& p, const char* id, std::string_view caption, std::string_view head,
               const std::vector<BandTableRow>& rows, const int* totals, long long total) {
  if (rows.empty()) return;
  openTable(p, id, caption);
  heads(p, head, {"Total", "Pct"}, true);
  p.raw("<tbody>");
  for (const BandTableRow& r : rows) {
    p.raw("<tr>");
    rowHead(p, r.name);
    bandCells(p, r.row);
    numberCell(p, r.row[kTotalColumn]);
    percentCell(p, r.percent);
    p.raw("</tr>");
  }
  p.raw("</tbody>");
  // A null totals pointer leaves the foot out, as the exchange summary does. Otherwise the total
  // is the caller's net count, not a sum of the rows.
  if (totals) totalsRow(p, totals, total, 0, 1);
  closeTable(p);
}

void callLengthTable(Page& p, const DupeSheet& sheet) {
  bool any = false;
  // Looks at all the lengths before anything is written, so that a sheet without calls leaves no
  // empty table behind.
  for (int n = 1; n <= 11; ++n) any |= sheet.lettercount[n] != 0;
  if (!any) return;
  openTable(p, "call-lengths", "Number of letters in callsigns");
  heads(p, "Letters", {"Calls worked"});
  p.raw("<tbody>");
  for (int n = 1; n <= 11; ++n) {
    // Lengths with no calls are skipped, unlike the empty rates in histogramTable.
    if (sheet.lettercount[n] == 0) continue;
    p.raw("<tr><th scope=\"row\">").num(n).raw("</th>");
    numberCell(p, sheet.lettercount[n]);
    p.raw("</tr>");
  }
  p.raw("</tbody>");
  closeTable(p);
}

// A row of a table of counts and shares: Sweepstakes checks and precedents, call areas.
struct CountRow {
  // A string of its own and not a view, because callers build the heads on the fly, such as "07"
  // for a check.
  std::string head;
  long long qsos;
  double percent;
};

void countTable(Page& p, const char* id, std::string_view caption, std::string_view head,
                const std::vector<CountRow>& rows, const CountRow* total = nullptr) {
  openTable(p, id, caption);
  heads(p, head, {"QSOs", "Pct"});
  p.raw("<tbody>");
  for (const CountRow& r : rows) {
    p.raw("<tr><th scope=\"row\">").text(r.head).raw("</th>");
    numberCell(p, r.qsos);
    percentCell(p, r.percent);
    p.raw("</tr>");
  }
  p.raw("</tbody>");
  if (total) {
    p.raw("<tfoot><tr><th scope=\"row\">Total</th>");
    numberCell(p, total->qsos);
    percentCell(p, total->percent);
    p.raw("</tr></tfoot>");
  }
  closeTable(p);
}

void callList(Page& p, const char* id, std::string_view caption, const DupeSheet& sheet,
              const std::vector<int>& entries) {
  if (entries.empty()) return;
  openTable(p, id, caption);
  heads(p, "Call", {});
  p.raw("<tbody>");
  for (const int k : entries) {
    p.raw("<tr>");
    // The entries are positions in the dupe sheet, and each must lead to an existing entry, as the
    // result is dereferenced at once.
    rowHead(p, entryCall(*dupesheetEntry(sheet, k)));
    p.raw("</tr>");
  }
  p.raw("</tbody>");
  closeTable(p);
}

void bandSummaryTables(Page& p, const DupeSheet& sheet, const Figures& f) {
  openTable(p, "multi-band", "Multi-band QSOs");
  heads(p, "Bands", {"Calls"});
  p.raw("<tbody>");
  for (int n = 1; n <= 6; ++n) {
    p.raw("<tr><th scope=\"row\">").num(n).raw("</th>");
    numberCell(p, f.bandcountqsos[n]);
    p.raw("</tr>");
  }
  p.raw("</tbody>");
  closeTable(p);
  // The two lists have different conditions: the list of 3 bands follows a flag in the figures,
  // the list of 6 bands appears when its count is not zero.
  if (f.threebandlist)
    callList(p, "three-band-calls", "Stations worked on 3 bands", sheet, f.threebandcalls);
  if (f.bandcountqsos[6] != 0)
    callList(p, "six-band-calls", "Stations worked on 6 bands", sheet, f.sixbandcalls);
  openTable(p, "single-band", "Single band QSOs");
  // With no further heads, the band columns are the whole table, so the single row ends after
  // bandCells.
  heads(p, "Band", {}, true);
  p.raw("<tbody><tr><th scope=\"row\">QSOs</th>");
  bandCells(p, f.singleband);
  p.raw("</tr></tbody>");
  closeTable(p);
}

void breakdownTables(Page& p, const RunModel& m) {
  const Figures& f = m.figures;
  const Tallies& t = m.tallies;
  const int net = m.sheet.totalnetq;
  if (f.continentsummary) {
    std::vector<BandTableRow> rows;
    for (int c = 1; c <= 7; ++c) {
      // Continent 7 gets a row only when it has QSOs, while 1 to 6 are listed even with zeros.
      if (c == 7 && t.ContTotals[7][kTotalColumn] == 0) continue;
      rows.push_back({CONTNAMES[c], t.ContTotals[c], f.Contpct[c]});
    }
    bandTable(p, "continents", "Continent summary", "Continent", rows, t.ContTotals[0], net);
  }
  callLengthTable(p, m.sheet);
  if (f.countrysummary) {
    std::vector<BandTableRow> rows;
    // Row 0 of Nametotals holds the totals, so countries start at 1, and countryend is one past
    // the last.
    for (int i = 1; i < f.countryend; ++i) {
      if (t.Nametotals[i][kTotalColumn] <= 0) continue;
      rows.push_back({countryName(t.Names[i]), t.Nametotals[i], f.Namepct[i]});
    }
    bandTable(p, "countries", "Country summary", "Country", rows, t.Nametotals[0], net);
  }
  if (f.multipliersummary) {
    std::vector<BandTableRow> rows;
    // The order is worked out beforehand: each entry is an index shared by the names, the totals
    // and the shares, which must be read with the same i.
    for (const int i : f.multiplierorder)
      rows.push_back({t.Multprefixes[i].view(), t.Multtotals[i], f.Multpct[i]});
    bandTable(p, "multipliers", "Multiplier summary", "Mult", rows, t.Multtotals[0], net);
  }
  if (f.exchangesummary) {
    std::vector<BandTableRow> rows;
    // Exchanges are read from the same Names, Nametotals and Namepct arrays as the countries
    // above, here through an order list of their own.
    for (const int i : f.exchangeorder)
      rows.push_back({t.Names[i].view(), t.Nametotals[i], f.Namepct[i]});
    bandTable(p, "exchanges", "Exchange summary", "Exchange", rows, nullptr, 0);
  }
}

void contestTables(Page& p, const RunModel& m) {
  const Figures& f = m.figures;
  const Tallies& t = m.tallies;
  if (f.sweepstakes) {
    std::vector<CountRow> checks, precedents;
    // All 100 checks are listed, those with no QSO too, with two digits each: 7 becomes "07".
    for (int n = 0; n <= 99; ++n)
      checks.push_back({(n < 10 ? "0" : "") + std::to_string(n), t.sschecktot[n], f.sscheckpct[n]});
    for (int k = 0; k < 6; ++k)
      precedents.push_back({std::string(1, kPrecedents[k]), precedentCount(t, k), f.precpct[k]});
    countTable(p, "checks", "Sweepstakes checks", "Check", checks);
    countTable(p, "precedents", "Sweepstakes precedents", "Precedent", precedents);
  }
  if (f.callareas) {
    std::vector<CountRow> areas;
    for (int a = 0; a <= 9; ++a)
      areas.push_back({std::to_string(a), t.callareatot[a], f.callareapct[a]});
    // The head stays empty because countTable writes the word "Total" itself and reads just the
    // count and the share.
    const CountRow total{"", f.callareatotal, f.callareatotalpct};
    countTable(p, "call-areas", "U.S. call areas worked", "Area", areas, &total);
  }
  if (f.bandsummaries) bandSummaryTables(p, m.sheet, f);
}

}  // namespace

void appendKeyFigures(Page& p, const RunModel& m, const PageRun& about) {
  const HeaderFacts& h = m.header;
  p.raw("<dl class=\"key\">");
  // item leaves a div and a dd open, and end closes them, so each call of one needs a call of the
  // other before the next item.
  auto item = [&](const char* name) { p.raw("<div><dt>").raw(name).raw("</dt><dd>"); };
  auto end = [&] { p.raw("</dd></div>"); };
  item("Call");
  p.text(h.callsign.view());
  end();
  item("Contest");
  p.text(h.contestname.view());
  end();
  item("Categories");
  p.text(h.category.view());
  if (!h.categoryTx.empty()) p.raw("<small>").text(h.categoryTx.view()).raw("</small>");
  end();
  item("Operators");
  p.text(operatorsShown(h));
  end();
  // The list must be closed on this early way out too. The four items above come from the header
  // and need no counted figures.
  if (!about.complete()) {
    p.raw("</dl>\n");
    return;
  }
  if (m.score.asked) appendScoreCard(p, m.score);
  const DupeSheet& sheet = m.sheet;
  const std::pair<const char*, int> items[] = {{"Gross QSOs", sheet.totalgrossq},
                                               {"Dupes", sheet.totaldupes},
                                               {"Net QSOs", sheet.totalnetq},
                                               {"Unique calls", sheet.totaldscalls}};
  for (const auto& [name, count] : items) {
    item(name);
    p.num(count);
    end();
  }
  const Figures& f = m.figures;
  for (const BestWindow& w : f.best) {
    p.raw("<div><dt>Best ").num(w.minutes).raw(" minutes</dt><dd>").num(w.rate);
    p.raw("/h");
    // The small print needs three things: a window that was found, a start with a date and a rate
    // above zero. Failing one of them, the rate stands alone.
    if (const auto t = w.found ? timelineTime(f, w.start) : std::nullopt; t && w.rate > 0) {
      p.raw("<small>").num(w.qsos).raw(" QSOs from ");
      appendTime(p, *t);
      p.raw(" UTC</small>");
    }
    end();
  }
  if (f.bandchangeline) {
    item("Band changes");
    p.num(m.hours.bandchanges);
    end();
  }
  item("On time");
  // A negative first minute means there is no timeline to show: the on time is then written as 0
  // and the two times are left out.
  const bool any = f.firstminute >= 0;
  appendDuration(p, any ? f.onminutes : 0);
  const auto first = any ? timelineTime(f, f.firstminute) : std::nullopt;
  const auto last = any ? timelineTime(f, f.lastminute) : std::nullopt;
  // Both ends need a date, as a span with one end would say little. The duration above stands
  // either way.
  if (first && last) {
    p.raw("<small>");
    appendTime(p, *first);
    p.raw(" to ");
    appendTime(p, *last);
    p.raw(" UTC</small>");
  }
  end();
  p.raw("</dl>\n");
}

void appendTables(Page& p, const RunModel& m, const PageRun& about) {
  p.raw("<section id=\"tables\"><h2>The report's tables</h2>\n");
  headerTable(p, m.facts);
  countryFile(p, m);
  leftOutTable(p, m.problems);
  // The tables before this test describe the log as read and are offered for an incomplete run as
  // well. Those inside depend on figures that only a complete run has, so a new table belongs on
  // the side that matches its source.
  if (about.complete()) {
    rateTables(p, m);
    totalsTable(p, m.sheet);
    // The score table appears when a score was asked for, even if none could be worked out, since
    // it then gives the reason.
    if (m.score.asked) appendScoreTable(p, m.score);
    bestRatesTable(p, m.figures);
    histogramTable(p, m.figures);
    if (m.figures.bandchangeline) bandChangeTable(p, m.hours, m.figures);
    runTables(p, m);
    breakdownTables(p, m);
    contestTables(p, m);
  }
  p.raw("</section>\n");
}

}  // namespace qvn::html
