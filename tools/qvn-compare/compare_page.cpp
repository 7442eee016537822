// The comparison's page: one self-contained HTML file in the style and palette of qvn's page,
// its charts drawn with the page's SVG primitives, the tables, and the text as a plain copy.
#include <algorithm>
#include <cmath>
#include <string>

#include "compare_outputs.h"
#include "export/html_page.h"
#include "export/svg.h"
#include "qvn_version.h"  // version: the version text, set in CMakeLists.txt

namespace qvn::compare {

namespace {

using html::Page;

// The logs' colours: yours in the text colour, the rivals in the band palette's colours (the
// colour-blind-safe set of qvn's page), each also drawn with a dash of its own.
constexpr const char* kLogStyle = R"css(
.chart .lg{fill:none;stroke-width:2;stroke-linejoin:round}
.lg0{stroke:var(--fg)}.lg1{stroke:var(--b80);stroke-dasharray:7 2}.lg2{stroke:var(--b15);stroke-dasharray:2 2}
.lg3{stroke:var(--b40);stroke-dasharray:9 3 2 3}.lg4{stroke:var(--b160);stroke-dasharray:4 4}
.lg5{stroke:var(--b20);stroke-dasharray:12 3}.lg6{stroke:var(--b10);stroke-dasharray:1 3}.lg7{stroke:var(--muted);stroke-dasharray:6 2 1 2}
.lf0{fill:var(--fg)}.lf1{fill:var(--b80)}.lf2{fill:var(--b15)}.lf3{fill:var(--b40)}.lf4{fill:var(--b160)}.lf5{fill:var(--b20)}.lf6{fill:var(--b10)}.lf7{fill:var(--muted)}
.chart .zero{stroke:var(--muted);stroke-width:1.2}
td.c{text-align:left}
tr.marked td,tr.marked th{background:var(--warn)}
.legend{margin:-1.2rem 0 1.8rem;padding:0;list-style:none;display:flex;flex-wrap:wrap;gap:.3rem 1rem;font-size:.9rem}
.legend svg{vertical-align:middle;margin-right:.3rem}
)css";

// The class of the k-th compared log's line, counted as in c.compared, so 0 is yours. The
// remainder keeps the index inside the eight entries: a ninth log (k = 8) would share the look of
// the first. kLogStyle must hold a rule for each class named here.
const char* lineClass(std::size_t k) {
  static constexpr const char* kLines[] = {"lg lg0", "lg lg1", "lg lg2", "lg lg3",
                                           "lg lg4", "lg lg5", "lg lg6", "lg lg7"};
  return kLines[k % 8];
}
// Takes the same k as lineClass, so a log's bars match its line and its entry in the legend. The
// two arrays and the rules .lg0 to .lg7 and .lf0 to .lf7 have to stay in the same order.
const char* fillClass(std::size_t k) {
  static constexpr const char* kFills[] = {"lf0", "lf1", "lf2", "lf3", "lf4", "lf5", "lf6", "lf7"};
  return kFills[k % 8];
}

// k is a position among the compared logs, not an index into c.logs, which also holds the logs
// left out; c.compared translates one into the other. k must be below c.compared.size(), as
// nothing here checks it.
const ReadLog& comparedLog(const Comparison& c, std::size_t k) { return c.logs[c.compared[k]]; }
std::string callOf(const ReadLog& log) { return log.call.empty() ? "(no call)" : log.call; }

// The legend of the logs, as a list above a chart: a line in each log's colour and its call.
void logLegend(Page& p, const Comparison& c, std::size_t from) {
  // `from` skips the logs a chart does not draw: the difference chart passes 1, since yours has no
  // line of its own there.
  p.raw("<ul class=\"legend\">");
  for (std::size_t k = from; k < c.compared.size(); ++k) {
    p.raw(
        "<li><svg width=\"28\" height=\"10\" viewBox=\"0 0 28 10\" aria-hidden=\"true\"><line "
        "class=\"");
    p.raw(lineClass(k))
        .raw("\" x1=\"0\" y1=\"5\" x2=\"28\" y2=\"5\" style=\"stroke-width:3\"/></svg>");
    p.text(callOf(comparedLog(c, k)));
    // k counts from yours whatever `from` is, so a legend that starts at 1 marks no log as yours.
    if (k == 0) p.raw(" (yours)");
    p.raw("</li>");
  }
  p.raw("</ul>");
}

// The span of the axis: from the first hour to the hour after the last minute.
html::TimeAxis axisOf(const Comparison& c) {
  // The running differences give the length in minutes where there are any; with no rival the rows
  // of hours do, at 60 minutes each.
  const long length = c.qsoDifference.empty() ? static_cast<long>(c.hours.size()) * 60
                                              : static_cast<long>(c.qsoDifference[0].size());
  html::TimeAxis a;
  a.start = c.axisStart;
  // Rounds the length up to whole hours: 2880 minutes stay 2880, while 2881 become 2940 / 60 * 60
  // = 2940. The floor of 60 keeps the span above zero, which hourlyChart needs because it divides
  // by it.
  a.end = c.axisStart + std::max(60L, (length + 59) / 60 * 60);
  return a;
}

// The minutes between two points of a line: no narrower than about a pixel of the plot.
long stepOf(long length) { return std::max(1L, (length + 727) / 728); }

// The running totals of every compared log on the axis: yours from its own timeline (or its
// score after each minute), each rival's as yours less the running difference.
std::vector<std::vector<std::int64_t>> runningTotals(const Comparison& c, bool score) {
  const std::size_t n = c.compared.size();
  // The QSO differences set the length for the score as well, so each row of scoreDifference must
  // be at least this long. With no rival the length is 0 and every row returned is empty, which
  // totalsChart takes as nothing to draw.
  const std::size_t length = c.qsoDifference.empty() ? 0 : c.qsoDifference[0].size();
  std::vector<std::vector<std::int64_t>> totals(n, std::vector<std::int64_t>(length, 0));
  if (length == 0) return totals;
  const ReadLog& yours = comparedLog(c, 0);
  if (score) {
    // yours.score is read without a test, so `score` may be true only when your log has a score;
    // totalsChart passes c.scoresKnown.
    const std::vector<std::int64_t>& byMinute = yours.score->scoreByMinute;
    for (std::size_t i = 0; i < length && !byMinute.empty(); ++i) {
      // Turns minute i of the axis back into a minute of your own timeline by taking out the shift
      // and the start of its day. With the axis at 660, the day at 600 and no shift, i = 5 gives m
      // = 65. Minutes before the day keep 0, and those past the timeline's end hold its last
      // score.
      const long m = c.axisStart + static_cast<long>(i) - c.shift[0] - yours.dayStart;
      if (m >= 0)
        totals[0][i] = byMinute[std::min(static_cast<std::size_t>(m), byMinute.size() - 1)];
    }
  } else if (yours.dayStart >= 0) {
    for (std::size_t m = 0; m < yours.qsosByMinute.size(); ++m) {
      // The same conversion the other way, from a minute of your log to one of the axis.
      long at = yours.dayStart + static_cast<long>(m) + c.shift[0] - c.axisStart;
      // QSOs from before the axis are added to its first minute, so they count in every total
      // after it; QSOs past the end of the axis are dropped.
      if (at < 0) at = 0;
      if (at < static_cast<long>(length))
        totals[0][static_cast<std::size_t>(at)] += yours.qsosByMinute[m];
    }
    // Sums the counts in place, so per-minute counts of 2, 0, 3 become totals of 2, 2, 5. It has
    // to come after all the counts are in.
    for (std::size_t i = 1; i < length; ++i) totals[0][i] += totals[0][i - 1];
  }
  // The rows of differences start at the first rival, hence r - 1. A difference is yours less the
  // rival's, so subtracting it gives the rival back: yours at 500 with a difference of -20 means
  // 520 for the rival. Your row must be complete by now.
  for (std::size_t r = 1; r < n; ++r) {
    for (std::size_t i = 0; i < length; ++i)
      totals[r][i] =
          totals[0][i] - (score ? c.scoreDifference[r - 1][i] : c.qsoDifference[r - 1][i]);
  }
  return totals;
}

// A line through the values at every step'th minute of the axis, and the last.
void valueLine(Page& p, const char* cls, const html::TimeAxis& a, long start,
               const std::vector<std::int64_t>& values, auto y) {
  // `values` holds one entry per minute from `start` and must not be empty, as values.back() is
  // read below; both charts return early when their first row has no minutes.
  const long length = static_cast<long>(values.size());
  // Thins long contests: 2880 minutes give (2880 + 727) / 728 = 4, so every fourth minute becomes
  // a point. Up to 728 minutes the step is 1.
  const long step = stepOf(length);
  p.raw("<polyline class=\"").raw(cls).raw("\" points=\"");
  for (long i = 0; i < length; i += step) {
    p.raw(i ? " " : "")
        .coord(a.x(start + i))
        .raw(",")
        .coord(y(values[static_cast<std::size_t>(i)]));
  }
  // The loop can stop short of the end: with 2880 minutes and a step of 4 its last point is minute
  // 2876. This one adds minute 2879, so the line ends on the final value. Where the loop already
  // reached it, the point is repeated and the line looks the same.
  p.raw(" ").coord(a.x(start + length - 1)).raw(",").coord(y(values.back()));
  p.raw("\"/>");
}

// Draws scores when they are known and counted QSOs otherwise; the heading, the axis label and the
// text alternative all follow the same flag, so they have to change together.
void totalsChart(Page& p, const Comparison& c) {
  const std::vector<std::vector<std::int64_t>> totals = runningTotals(c, c.scoresKnown);
  if (totals.empty() || totals[0].empty()) return;
  const std::size_t n = c.compared.size();
  // Starting at 1 keeps the top of the value axis above zero when no log has a total yet.
  std::int64_t top = 1;
  for (const auto& t : totals)
    top = std::max(top, t.back() > 0 ? *std::max_element(t.begin(), t.end()) : 0);
  // The text alternative is built in a Page of its own and handed to openChart. It names each log
  // with its final total, so the outcome can be read without the drawing.
  Page alt(512);
  alt.raw(c.scoresKnown ? "The score of each log through the contest: "
                        : "The counted QSOs of each log through the contest: ");
  for (std::size_t k = 0; k < n; ++k)
    alt.raw(k ? ", " : "").text(callOf(comparedLog(c, k))).raw(" ").num(totals[k].back());
  alt.raw(".");
  const double height = 320;
  html::openChart(p, "cumulative",
                  c.scoresKnown
                      ? "Score through the contest"
                      : "QSOs through the contest (the score by the rules is not known yet)",
                  height, alt);
  // Zero lies at height - 56 and the top value at 16, as y grows downwards in SVG. The time axis
  // below gets the same two edges; changing one call alone would part the lines from the axis.
  const html::Scale s(height - 56, 16, top);
  html::valueAxis(p, s, c.scoresKnown ? "Score" : "QSOs");
  const html::TimeAxis a = axisOf(c);
  html::timeAxis(p, a, height - 56, 16);
  // Counts down from the last log so that yours is drawn last and lies over the others, SVG
  // painting later shapes on top. Testing before the decrement lets the unsigned k reach 0 without
  // wrapping round.
  for (std::size_t k = n; k-- > 0;)
    valueLine(p, lineClass(k), a, c.axisStart, totals[k],
              [&](std::int64_t v) { return s.at(static_cast<double>(v)); });
  html::closeChart(p);
  logLegend(p, c, 0);
}

// Plots yours less each rival's around a zero line in the middle, so a line above it means that
// you lead that rival. Rows are numbered from the first rival, while comparedLog and lineClass
// count from yours; that is why both get r + 1.
void differenceChart(Page& p, const Comparison& c) {
  if (c.qsoDifference.empty() || c.qsoDifference[0].empty()) return;
  const bool score = c.scoresKnown;
  const std::size_t rivals = c.qsoDifference.size();
  std::vector<std::vector<std::int64_t>> diffs(rivals);
  std::int64_t most = 1;
  for (std::size_t r = 0; r < rivals; ++r) {
    if (score) {
      diffs[r] = c.scoreDifference[r];
    } else {
      diffs[r].assign(c.qsoDifference[r].begin(), c.qsoDifference[r].end());
    }
    // Takes the largest distance from zero on either side, because the axis reaches equally far up
    // and down. The starting value of 1 keeps `edge`, which y divides by, above zero.
    for (std::int64_t v : diffs[r]) most = std::max<std::int64_t>(most, v < 0 ? -v : v);
  }
  const std::string yours = callOf(comparedLog(c, 0));
  Page alt(512);
  alt.raw("The running difference in ").raw(score ? "score" : "QSOs").raw(": ").text(yours);
  alt.raw(" less each rival, at the end: ");
  for (std::size_t r = 0; r < rivals; ++r)
    alt.raw(r ? ", " : "")
        .raw("against ")
        .text(callOf(comparedLog(c, r + 1)))
        .raw(" ")
        .num(diffs[r].back());
  alt.raw(".");
  const double height = 300, top = 16, bottom = height - 56, mid = (top + bottom) / 2;
  html::openChart(p, "difference",
                  score ? "Your score less each rival's" : "Your QSOs less each rival's", height,
                  alt);
  const long long step = html::niceStep(most, 3);
  // Rounds up to a whole number of steps: a `most` of 130 with a step of 50 gives 179 / 50 * 50 =
  // 150. The ticks from -edge to edge then land exactly on 0, which the test for the zero line
  // relies on.
  const long long edge = (most + step - 1) / step * step;
  auto y = [&](std::int64_t v) {
    // With a height of 300 the plot runs from 16 to 244 and its middle is 130. A value of +edge
    // comes out at 130 - 114 = 16 and one of -edge at 244.
    return mid - (bottom - top) / 2 * static_cast<double>(v) / static_cast<double>(edge);
  };
  for (long long v = -edge; v <= edge; v += step) {
    html::line(p, v == 0 ? "zero" : "grid", html::kLeft, y(v), html::kRight, y(v));
    html::label(p, html::kLeft - 6, y(v) + 4, (v > 0 ? "+" : "") + std::to_string(v), "end",
                "small");
  }
  html::line(p, "axis", html::kLeft, top, html::kLeft, bottom);
  const html::TimeAxis a = axisOf(c);
  html::timeAxis(p, a, bottom, top);
  // Drawn in reverse, so the first rival's line ends up on top of the other rivals'.
  for (std::size_t r = rivals; r-- > 0;)
    valueLine(p, lineClass(r + 1), a, c.axisStart, diffs[r], y);
  html::label(p, html::kLeft + 6, top + 12, "yours ahead", "start", "small muted");
  html::label(p, html::kLeft + 6, bottom - 6, "yours behind", "start", "small muted");
  html::closeChart(p);
  logLegend(p, c, 1);
}

void hourlyChart(Page& p, const Comparison& c) {
  if (c.hours.empty()) return;
  const std::size_t n = c.compared.size();
  int top = 1;
  // The tallest bar is the busiest hour of a single log, not the sum of the logs, because the bars
  // stand side by side.
  for (const HourRow& h : c.hours)
    top = std::max(top, *std::max_element(h.qsos.begin(), h.qsos.end()));
  Page alt(256);
  alt.raw("QSOs per hour of each log, side by side, over ")
      .num(static_cast<long long>(c.hours.size()));
  alt.raw(" hours; the busiest hour of a log held ").num(top).raw(" QSOs.");
  const double height = 300;
  html::openChart(p, "hourly", "QSOs per hour", height, alt);
  const html::Scale s(height - 56, 16, top);
  html::valueAxis(p, s, "QSOs");
  const html::TimeAxis a = axisOf(c);
  html::timeAxis(p, a, height - 56, 16);
  // The width of one hour on the plot: over 48 hours it is a 48th of the whole.
  const double slot = (html::kRight - html::kLeft) * 60.0 / static_cast<double>(a.end - a.start);
  // The bars of an hour share 84 per cent of its slot, and the 0.08 in x below leaves 8 per cent
  // free at each side. With four logs each bar takes 21 per cent. The two factors belong together:
  // raising one alone pushes bars into the next hour.
  const double bar = slot * 0.84 / static_cast<double>(n);
  for (const HourRow& h : c.hours) {
    for (std::size_t k = 0; k < n; ++k) {
      // An hour without QSOs gets no bar, but its place stays empty, since x depends on k and not
      // on the bars drawn so far.
      if (h.qsos[k] == 0) continue;
      const double x = a.x(h.hour) + slot * 0.08 + bar * static_cast<double>(k);
      html::rectStart(p, fillClass(k), x, s.at(h.qsos[k]), bar, s.at(0) - s.at(h.qsos[k]));
      p.raw(" data-log=\"")
          .num(static_cast<long long>(k))
          .raw("\" data-count=\"")
          .num(h.qsos[k])
          .raw("\"/>");
    }
  }
  html::closeChart(p);
  logLegend(p, c, 0);
}

void bandMapChart(Page& p, const Comparison& c) {
  if (c.hours.empty()) return;
  const std::size_t n = c.compared.size();
  // The height grows by 22 for each log and leaves 52 below the lanes for the time axis and the
  // legend of the bands: eight logs give 10 + 176 + 52 = 238.
  const double lane = 22, top = 10, height = top + lane * static_cast<double>(n) + 52;
  Page alt(256);
  alt.raw("The band of each log's QSOs through the contest, a lane per log, on one time axis.");
  html::openChart(p, "bandmap", "Bands through the contest", height, alt);
  const html::TimeAxis a = axisOf(c);
  const double bottom = top + lane * static_cast<double>(n);
  html::timeAxis(p, a, bottom, top);
  for (std::size_t k = 0; k < n; ++k) {
    const ReadLog& log = comparedLog(c, k);
    const double y = top + lane * static_cast<double>(k);
    html::rectStart(p, "lane", html::kLeft, y + 3, html::kRight - html::kLeft, lane - 6);
    p.raw("/>");
    html::label(p, html::kLeft - 4, y + lane / 2 + 4, callOf(log), "end", "small");
    // A negative dayStart means there is no day to place the minutes on; the lane and its label
    // are already drawn and stay empty.
    if (log.dayStart < 0) continue;
    // A segment goes on while the band stays and no break of the log's shortest off period
    // comes between two QSOs.
    const long base = log.dayStart + c.shift[k];
    // -1 stands for no open segment, so the first flush draws nothing. 0 cannot serve for this, as
    // it is the value for the other bands.
    int band = -1;
    long from = 0, to = 0;
    auto flush = [&]() {
      if (band < 0) return;
      // Cuts the segment to the axis. The + 1 counts the last minute in full, so a lone QSO at
      // minute 90 spans 90 to 91 and not nothing. A segment wholly outside the axis fails the test
      // e > s and is not drawn.
      const long s = std::max(base + from, a.start), e = std::min(base + to + 1, a.end);
      if (e > s) {
        // Bands 1 to 6 become the mark indexes 0 to 5; every other band is passed as -1.
        const int b = band >= 1 && band <= 6 ? band - 1 : -1;
        html::rectStart(p, html::markClass(html::Mark::kBar, b), a.x(s), y + 3,
                        std::max(0.6, a.x(e) - a.x(s)), lane - 6);
        p.raw(" data-log=\"").num(static_cast<long long>(k)).raw("\"/>");
      }
    };
    // Where the log gives no shortest off period, 30 minutes is used to split the segments.
    const int gap = log.minBreak > 0 ? log.minBreak : 30;
    for (std::size_t m = 0; m < log.qsosByMinute.size(); ++m) {
      if (log.qsosByMinute[m] == 0) continue;
      const int b = log.bandByMinute[m];
      const long mm = static_cast<long>(m);
      // With a gap of 30, QSOs on one band at minutes 100 and 129 share a segment, while 100 and
      // 130 start a new one. The distance is measured from the last QSO, not from the segment's
      // start.
      if (b == band && mm - to < gap) {
        to = mm;
        continue;
      }
      // Must run before band, from and to are overwritten, because flush reads all three to draw
      // the segment that has just ended.
      flush();
      band = b;
      from = to = mm;
    }
    // The last segment has no later QSO to close it, so without this call it would be missing from
    // the lane.
    flush();
  }
  html::bandLegend(p, html::kLeft, height - 6, true);
  html::closeChart(p);
}

// ---- tables

void cell(Page& p, const std::string& s) { p.raw("<td>").text(s).raw("</td>"); }

void figuresTable(Page& p, const Comparison& c) {
  const std::size_t n = c.compared.size();
  p.raw(
      "<div class=\"scroll\"><table id=\"figures\"><caption>Each log's "
      "figures</caption><thead><tr><th></th>");
  for (std::size_t k = 0; k < n; ++k) p.raw("<th>").text(callOf(comparedLog(c, k))).raw("</th>");
  p.raw("</tr></thead><tbody>\n");
  // Writes one row with a cell per log, f giving the cell's text. `name` goes out raw and so has
  // to be HTML already, as in "S&amp;P"; the values pass through text().
  auto row = [&](const char* name, auto f) {
    p.raw("<tr><th>").raw(name).raw("</th>");
    for (std::size_t k = 0; k < n; ++k) cell(p, f(comparedLog(c, k)));
    p.raw("</tr>\n");
  };
  auto num = [](long long v) { return std::to_string(v); };
  // Shows "-" for a log without a score, which keeps an unknown figure apart from a true 0 and
  // avoids reading an empty score.
  auto known = [&](const ReadLog& l, auto f) {
    return l.score ? num(f(*l.score)) : std::string("-");
  };
  row("Claimed score",
      [](const ReadLog& l) { return l.claimedScore.empty() ? std::string("-") : l.claimedScore; });
  row("Score by the rules",
      [&](const ReadLog& l) { return known(l, [](const ComparedScore& s) { return s.score; }); });
  row("QSO points",
      [&](const ReadLog& l) { return known(l, [](const ComparedScore& s) { return s.points; }); });
  row("Multipliers", [&](const ReadLog& l) {
    return known(l, [](const ComparedScore& s) { return s.multipliers; });
  });
  row("QSOs (counted)", [&](const ReadLog& l) { return num(l.net); });
  row("Dupes", [&](const ReadLog& l) { return num(l.dupes); });
  row("Unique calls", [&](const ReadLog& l) { return num(l.uniqueCalls); });
  // Index 0 collects the other bands and is put last, after the named ones. A band's row is left
  // out when no compared log has a QSO there.
  for (int b : {1, 2, 3, 4, 5, 6, 0}) {
    const auto bi = static_cast<std::size_t>(b);
    bool used = false;
    for (std::size_t k = 0; k < n; ++k) used = used || comparedLog(c, k).bandQsos[bi] > 0;
    if (!used) continue;
    const std::string name = b == 0 ? std::string("Other bands") : std::string(bandLabel(b)) + " m";
    p.raw("<tr><th>").text(name + " QSOs / mult keys").raw("</th>");
    for (std::size_t k = 0; k < n; ++k)
      cell(p, num(comparedLog(c, k).bandQsos[bi]) + " / " + num(comparedLog(c, k).bandMults[bi]));
    p.raw("</tr>\n");
  }
  row("Multiplier keys", [&](const ReadLog& l) { return num(l.multiplierKeys); });
  row("Operating time", [](const ReadLog& l) { return hoursText(l.onMinutes); });
  row("Off periods",
      [&](const ReadLog& l) { return num(static_cast<long long>(l.offPeriods.size())); });
  row("Run QSOs / time", [&](const ReadLog& l) {
    return num(l.runShare.run.qsos) + " / " + hoursText(l.runShare.run.minutes);
  });
  row("S&amp;P QSOs / time", [&](const ReadLog& l) {
    return num(l.runShare.searchPounce.qsos) + " / " + hoursText(l.runShare.searchPounce.minutes);
  });
  row("Band changes", [&](const ReadLog& l) { return num(l.bandChanges); });
  row("Best 60 / 30 / 10 min (QSOs/h)", [&](const ReadLog& l) {
    return num(l.best[0].rate) + " / " + num(l.best[1].rate) + " / " + num(l.best[2].rate);
  });
  p.raw("</tbody></table></div>\n");
}

void hoursTable(Page& p, const Comparison& c) {
  if (c.hours.empty()) return;
  const std::size_t n = c.compared.size();
  p.raw(
      "<div class=\"scroll\"><table id=\"hours\"><caption>QSOs per hour (UTC, on your log's "
      "calendar; ");
  p.raw("the hours where yours lost most are marked)</caption><thead><tr><th>Hour</th>");
  for (std::size_t k = 0; k < n; ++k) p.raw("<th>").text(callOf(comparedLog(c, k))).raw("</th>");
  p.raw("<th>Lost</th></tr></thead><tbody>\n");
  for (const HourRow& h : c.hours) {
    p.raw(h.marked ? "<tr class=\"marked\">" : "<tr>")
        .raw("<th>")
        .text(timeText(h.hour))
        .raw("</th>");
    for (std::size_t k = 0; k < n; ++k) {
      std::string v = std::to_string(h.qsos[k]);
      // The points are added only when the scores are known, as in "34 (92 pts)"; otherwise the
      // cell holds the count alone.
      if (c.scoresKnown) v += " (" + std::to_string(h.points[k]) + " pts)";
      cell(p, v);
    }
    // The star repeats in text what the row's background shows, so the mark survives where the
    // colour is lost.
    cell(p, std::to_string(h.lost) + (h.marked ? " *" : ""));
    p.raw("</tr>\n");
  }
  p.raw("</tbody></table></div>\n");
}

void callsTable(Page& p, const Comparison& c) {
  const std::size_t n = c.compared.size();
  p.raw("<div class=\"scroll\"><table id=\"calls\"><caption>Calls</caption><thead><tr><th></th>");
  for (std::size_t k = 0; k < n; ++k) p.raw("<th>").text(callOf(comparedLog(c, k))).raw("</th>");
  p.raw("</tr></thead><tbody><tr><th>Calls worked</th>");
  // callsWorked and callsOnlyHere are indexed by position among the compared logs, in the same
  // order as the header cells.
  for (std::size_t k = 0; k < n; ++k) cell(p, std::to_string(c.callsWorked[k]));
  p.raw("</tr><tr><th>Worked by no other log</th>");
  for (std::size_t k = 0; k < n; ++k) cell(p, std::to_string(c.callsOnlyHere[k]));
  p.raw("</tr></tbody></table></div>\n<p>Worked by every log: ")
      .num(static_cast<long long>(c.callsAllWorked.size()));
  if (!c.callsAllWorked.empty()) {
    p.raw(" calls: ");
    for (std::size_t i = 0; i < c.callsAllWorked.size(); ++i)
      p.raw(i ? ", " : "").text(c.callsAllWorked[i]);
  }
  p.raw(".</p>\n");
}

void missingTable(Page& p, const Comparison& c) {
  p.raw(
      "<div class=\"scroll\"><table id=\"missing-multipliers\" "
      "class=\"words\"><caption>Multipliers a rival ");
  p.raw(
      "has on a band that yours lacks "
      "there</caption><thead><tr><th>Rival</th><th>Band</th><th>Key</th>");
  p.raw("<th>First worked (rival's clock)</th></tr></thead><tbody>\n");
  for (const MissingMult& m : c.missingMults) {
    p.raw("<tr>");
    // m.rival is a position among the compared logs with yours at 0, unlike the rows of
    // qsoDifference, which start at the first rival.
    cell(p, callOf(comparedLog(c, m.rival)));
    cell(p, m.band == 0 ? std::string("other") : std::string(bandLabel(m.band)) + " m");
    cell(p, m.key);
    cell(p, timeText(m.minute));
    p.raw("</tr>\n");
  }
  // Tells an empty result from a table that failed to fill; the colspan has to match the four
  // header cells.
  if (c.missingMults.empty()) p.raw("<tr><td colspan=\"4\">none</td></tr>\n");
  p.raw("</tbody></table></div>\n");
}

void summaryTable(Page& p, const Comparison& c) {
  p.raw("<div class=\"scroll\"><table id=\"summary\"><caption>The logs ranked by ");
  // Says which figure the rank rests on, because the ranking falls back from the score to the
  // claimed score and then to the counted QSOs.
  p.raw(c.sortedBy == SortKey::kScore ? "the score by the rules"
        : c.sortedBy == SortKey::kClaimedScore
            ? "the claimed score (the score by the rules is not known)"
            : "the counted QSOs (no score is known)");
  p.raw(
      "</caption><thead><tr><th>Rank</th><th>Call</th><th>Category</th><th>Operators</th><th>QSOs</"
      "th>");
  p.raw(
      "<th>Dupes</th><th>Points</th><th>Mults</th><th>Claimed</th><th>Score</th><th>On time</th>");
  p.raw("<th>Best 60 min</th><th>Run %</th><th>Rank in category</th></tr></thead><tbody>\n");
  for (const TableRow& r : c.table) {
    // r.log indexes c.logs directly. Passing it to comparedLog would pick a wrong log as soon as
    // one before it was left out.
    const ReadLog& l = c.logs[r.log];
    auto known = [&](auto f) { return l.score ? std::to_string(f(*l.score)) : std::string("-"); };
    p.raw("<tr>");
    cell(p, std::to_string(r.rank));
    p.raw("<td class=\"c\">").text(callOf(l)).raw("</td><td class=\"t\">").text(l.category);
    p.raw("</td><td class=\"t\">").text(l.operators).raw("</td>");
    cell(p, std::to_string(l.net));
    cell(p, std::to_string(l.dupes));
    cell(p, known([](const ComparedScore& s) { return s.points; }));
    cell(p, known([](const ComparedScore& s) { return s.multipliers; }));
    cell(p, l.claimedScore.empty() ? "-" : l.claimedScore);
    cell(p, known([](const ComparedScore& s) { return s.score; }));
    cell(p, hoursText(l.onMinutes));
    cell(p, std::to_string(l.best[0].rate));
    const double run = runPercent(l.runShare);
    // A negative share means there is none to show, so it becomes "-" and not a number below zero.
    if (run < 0) {
      cell(p, "-");
    } else {
      p.raw("<td>").decimal1(run).raw("</td>");
    }
    cell(p, std::to_string(r.categoryRank));
    p.raw("</tr>\n");
  }
  p.raw("</tbody></table></div>\n");
}

void leftOutList(Page& p, const Comparison& c) {
  bool any = false;
  for (const ReadLog& l : c.logs) {
    if (l.compared()) continue;
    // The section is opened at the first log left out and closed below only if it was opened, so a
    // run that compared every log writes no empty box.
    if (!any) p.raw("<section class=\"stopped\" id=\"left-out\"><h2>Logs left out</h2><ul>");
    any = true;
    p.raw("<li>").text(l.file).raw(": ").text(l.reason).raw("</li>");
  }
  if (any) p.raw("</ul></section>\n");
}

}  // namespace

void writeComparisonPage(Sink& out, const Comparison& c, std::string_view text) {
  Page p(out);
  const std::size_t n = c.compared.size();
  // Used for both the title element and the heading, so the two agree. Side by side it joins the
  // calls, as in "AA – BB, contest"; otherwise it gives the number of logs.
  auto title = [&](Page& t) {
    if (c.sideBySide && n > 0) {
      for (std::size_t k = 0; k < n; ++k)
        t.raw(k ? " \u2013 " : "").text(callOf(comparedLog(c, k)));
    } else {
      t.num(static_cast<long long>(n)).raw(" logs");
    }
    if (!c.contest.empty()) t.raw(", ").text(c.contest);
  };
  p.raw("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>\n");
  // The policy forbids whatever it does not list, scripts included. Inline styles have to stay
  // allowed, because the page carries its style sheet in itself and the legend uses style
  // attributes.
  p.raw("<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; ");
  p.raw("style-src 'unsafe-inline'; img-src data:\"/>\n");
  p.raw("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"/>\n");
  p.raw("<meta name=\"color-scheme\" content=\"light dark\"/>\n<title>");
  title(p);
  // kLogStyle follows qvn's style sheet, so where two rules are equally specific its own wins.
  p.raw(" \u2013 Quorvane comparison</title>\n<style>").raw(html::kStyle).raw(kLogStyle);
  p.raw("</style>\n</head>\n<body>\n<header><h1>");
  title(p);
  p.raw("</h1>\n<p class=\"sub\">").num(static_cast<long long>(n)).raw(" of ");
  p.raw("")
      .num(static_cast<long long>(c.logs.size()))
      .raw(" logs compared by qvn-compare ")
      .text(version);
  p.raw(c.sideBySide && n > 0 ? ", the first is yours. " : ". ")
      .raw("All times are UTC.</p>\n</header>\n");
  leftOutList(p, c);
  p.raw("<main>\n");
  // The test on n matters besides the flag: with every log left out, the charts would ask for
  // compared log 0, which does not exist. The page then holds the list of logs left out and the
  // text.
  if (c.sideBySide && n > 0) {
    p.raw("<h2>Side by side</h2>\n");
    totalsChart(p, c);
    differenceChart(p, c);
    hourlyChart(p, c);
    bandMapChart(p, c);
    figuresTable(p, c);
    hoursTable(p, c);
    callsTable(p, c);
    missingTable(p, c);
  }
  if (n > 0) {
    p.raw("<h2>Summary</h2>\n");
    summaryTable(p, c);
  }
  p.raw("<details id=\"text\"><summary>The comparison as text</summary><pre>").text(text);
  p.raw("</pre></details>\n</main>\n<footer>Written by qvn-compare ").text(version);
  p.raw(
      " from the logs' figures; the charts and tables show the same numbers as the "
      "text.</footer>\n");
  p.raw("</body>\n</html>\n");
  p.finish();
}

}  // namespace qvn::compare
