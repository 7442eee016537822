// The HTML report's charts. Every figure is the document's; each bar, band map lane and line
// carries its figures in data- attributes, so that what a chart shows can be held against it.
#include "export/html_charts.h"

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "export/minute_timeline.h"
#include "export/html_score.h"
#include "export/svg.h"

namespace qvn::html {

namespace {

// Calls f(band, count) for each band of a band-table row (bands 1..6, 160 m to 10 m) with QSOs,
// then for the bands above 10 m of the log (vhf: the hour table and the row's slot, when the
// row has them), then f("other", n) for what `total` holds beyond them, when it holds more;
// returns whether it did (the bands above 10 m are named, no "other").
struct VhfRow {
  const HourTotals* hours = nullptr;
  int slot = 0;
};
template <typename F>
bool forEachBand(const int* row, long long total, F f, VhfRow vhf = {}) {
  long long counted = 0;
  bool others = false;
  for (int b = 1; b <= kBands; ++b) {
    const long long n = row[b];
    if (n <= 0) continue;
    counted += n;
    f(std::string_view(kBandNames[b - 1]), n);
  }
  if (vhf.hours) {
    for (int b = 1; b <= kVhfBands; ++b) {
      if (vhf.hours->VhfHourTotals[0][b] == 0) continue;  // a band the log does not use
      const long long n = vhf.hours->VhfHourTotals[vhf.slot][b];
      if (n <= 0) continue;
      counted += n;
      f(std::string_view(kVhfBandNames[b]), n);
    }
  }
  if (total > counted) {
    others = true;
    f(std::string_view("other"), total - counted);
  }
  return others;
}

std::string bandLabel(std::string_view band);

// --modern: the place of a band above 10 m among the log's, as the report's columns go, or -1.
int vhfColumnOf(const Figures& f, std::string_view band) {
  for (int k = 0; k < f.vhfcolumncount; ++k) {
    if (band == kVhfBandNames[f.vhfcolumns[k]]) return k;
  }
  return -1;
}

// The class of a band's mark by its name: the six bands' colours, a colour of its own for each
// band above 10 m that the log uses, the grey for any other.
const char* bandMark(Mark mark, const Figures& f, std::string_view band) {
  if (const int b = bandIndex(band); b >= 0) return markClass(mark, b);
  const int k = vhfColumnOf(f, band);
  return k >= 0 ? vhfMarkClass(mark, k) : markClass(mark, kBands);
}

// The legend's names of the bands above 10 m that the log uses: "50 MHz", "1.2 GHz".
std::vector<std::string> vhfLegendNames(const Figures& f) {
  std::vector<std::string> names;
  for (int k = 0; k < f.vhfcolumncount; ++k)
    names.push_back(bandLabel(kVhfBandNames[f.vhfcolumns[k]]));
  return names;
}

// ---- the timeline of the document

// The bands of the band map: the report's six, 160 m first, then any other band of the
// timeline (the VHF and up bands of a general log), lowest first.
struct Lanes {
  std::vector<std::string> names;
  Lanes() : names(kBandNames, kBandNames + kBands) {}
  int indexOf(std::string_view band) const {
    for (std::size_t k = 0; k < names.size(); ++k) {
      if (names[k] == band) return static_cast<int>(k);
    }
    return -1;
  }
};

// A band's place above 10 m: its frequency in MHz ("50", "1.2G"), or past all for a word.
double bandOrder(std::string_view band) {
  double v = 0, scale = 0;
  std::size_t k = 0;
  for (; k < band.size() && ((band[k] >= '0' && band[k] <= '9') || band[k] == '.'); ++k) {
    if (band[k] == '.') {
      scale = 1;
    } else {
      v = v * 10 + (band[k] - '0');
      scale *= 10;
    }
  }
  if (k == 0) return 1e12;
  if (scale > 0) v /= scale;
  return k < band.size() && band[k] == 'G' ? v * 1000 : v;
}

// How a lane is named: "20 m", "144 MHz", "1.2 GHz", or the band's own word.
std::string laneName(int lane, std::string_view band) {
  if (lane < kBands) return std::string(band) + " m";
  if (!band.empty() && band.back() == 'G')
    return std::string(band.substr(0, band.size() - 1)) + " GHz";
  if (bandOrder(band) < 1e12) return std::string(band) + " MHz";
  return std::string(band);
}

std::string bandLabel(std::string_view band) {
  if (band == "other") return "other bands";
  const int b = bandIndex(band);
  return laneName(b >= 0 ? b : kBands, band);
}

// The minute timeline: its first minute and its cells.
struct Timeline {
  long first = 0;  // minutes since 1970 of the timeline's first minute
  const MinuteTimeline* cells = nullptr;
  bool multipliers = false;  // whether the run counts its new multipliers per minute
  Lanes lanes;
  int laneOfCode[MinuteTimeline::kBandCodes] = {};  // the lane of each band code, -1 for none
  long size() const { return cells->minutes(); }
  long long qsosAt(long i) const { return cells->qsos(static_cast<int>(i)); }
  long long newMultipliersAt(long i) const { return cells->newMultipliers(static_cast<int>(i)); }
  // The lane of minute i's band, or -1 for a minute without one.
  int bandAt(long i) const { return laneOfCode[cells->bandCode(static_cast<int>(i))]; }
};

std::optional<Timeline> timelineOf(const Figures& f, const MinuteTimeline& cells) {
  if (f.firstminute < 0) return std::nullopt;
  const auto first = timelineTime(f, f.firstminute);
  if (!first || cells.minutes() <= 0) return std::nullopt;
  Timeline tl;
  tl.first = *first;
  tl.cells = &cells;
  tl.multipliers = f.multipliersummary;
  // The bands above the six that the timeline holds, lowest first, each a lane of its own.
  bool used[MinuteTimeline::kBandCodes] = {};
  for (int i = 0; i < cells.minutes(); ++i) used[cells.bandCode(i)] = true;
  std::vector<std::string> others;
  for (int code = 1; code < MinuteTimeline::kBandCodes; ++code) {
    const char* name = MinuteTimeline::bandName(code);
    if (used[code] && bandIndex(name) < 0) others.push_back(name);
  }
  std::stable_sort(others.begin(), others.end(), [](const std::string& x, const std::string& y) {
    return bandOrder(x) < bandOrder(y);
  });
  tl.lanes.names.insert(tl.lanes.names.end(), others.begin(), others.end());
  tl.laneOfCode[0] = -1;
  for (int code = 1; code < MinuteTimeline::kBandCodes; ++code) {
    tl.laneOfCode[code] = tl.lanes.indexOf(MinuteTimeline::bandName(code));
  }
  return tl;
}

// The contest's time line: whole UTC hours from the first hour of the rate table (or the first
// counted QSO, when earlier) to the end of its last hour (or of the last counted minute).
std::optional<TimeAxis> timeAxisOf(const RunModel& m) {
  const Figures& f = m.figures;
  long lo = LONG_MAX, hi = LONG_MIN;
  for (int slot = f.hourstart; slot <= f.hourend; ++slot) {
    if (const auto h = hourTime(m, slot)) {
      lo = std::min(lo, *h);
      hi = std::max(hi, *h + 60);
    }
  }
  if (f.firstminute >= 0) {
    const auto first = timelineTime(f, f.firstminute);
    const long minutes = f.lastminute - f.firstminute + 1;
    if (first) {
      lo = std::min(lo, *first);
      hi = std::max(hi, *first + minutes);
    }
  }
  if (lo > hi) return std::nullopt;
  TimeAxis a;
  a.start = floorHour(lo);
  a.end = floorHour(hi + 59);
  if (a.end <= a.start) a.end = a.start + 60;
  return a;
}

// The minutes of a running total's step: the least of the hour's divisors that gives no more
// steps than the plot is pixels wide, so that a step per minute is kept where it shows and the
// steps keep to the clock where they are longer.
long stepMinutes(const TimeAxis& a) {
  for (const long k : {1L, 2L, 3L, 4L, 5L, 6L, 10L, 12L, 15L, 20L, 30L}) {
    if ((a.end - a.start) / k <= static_cast<long>(kRight - kLeft)) return k;
  }
  return 60;
}

// A running total drawn as steps: from 0 at the timeline's start, one step up at the end of
// each span of stepMinutes (from a whole hour on) that adds to it. data-step-minutes holds the
// span, data-steps the number of steps; the line has two points per step and one at its
// start. The total is of the QSOs, or of the new multipliers.
void stepLine(Page& p, const char* cls, const TimeAxis& a, const Scale& s, const Timeline& t,
              bool multipliers) {
  const auto at = [&](long i) {
    const long long n = multipliers ? t.newMultipliersAt(i) : t.qsosAt(i);
    return n > 0 ? n : 0;
  };
  const long k = stepMinutes(a);
  const auto spanOf = [&](long i) {  // the first minute since 1970 of minute i's span
    const long m = t.first + i;
    return m - ((m % k) + k) % k;
  };
  long long steps = 0, total = 0;
  long lastSpan = LONG_MIN;
  for (long i = 0; i < t.size(); ++i) {
    const long long n = at(i);
    if (n == 0) continue;
    steps += spanOf(i) != lastSpan;
    lastSpan = spanOf(i);
    total += n;
  }
  p.raw("<polyline class=\"").raw(cls).raw("\" data-step-minutes=\"").num(k);
  p.raw("\" data-steps=\"").num(steps).raw("\" data-total=\"").num(total).raw("\" points=\"");
  p.coord(a.x(t.first)).raw(",").coord(s.at(0));
  long long running = 0, before = 0;
  lastSpan = LONG_MIN;
  const auto rise = [&] {  // the step at the end of the last span, from `before` to `running`
    p.riser(a.x(lastSpan + k), s.at(static_cast<double>(before)),
            s.at(static_cast<double>(running)));
    before = running;
  };
  for (long i = 0; i < t.size(); ++i) {
    const long long n = at(i);
    if (n == 0) continue;
    if (spanOf(i) != lastSpan && lastSpan != LONG_MIN) rise();
    lastSpan = spanOf(i);
    running += n;
  }
  if (lastSpan != LONG_MIN) rise();
  p.raw("\"/>");
}

// ---- 1. QSOs per hour, stacked by band

void hourlyChart(Page& p, const RunModel& m, const TimeAxis& a) {
  const Figures& f = m.figures;
  const HourTotals& hours = m.hours;
  if (f.hourstart > f.hourend) return;
  auto bandsOf = [&](int slot) { return VhfRow{&hours, slot}; };
  long long most = 0, sum = 0;
  long bestHour = LONG_MIN;
  int bestSlot = 0;
  bool others = false;
  for (int slot = f.hourstart; slot <= f.hourend; ++slot) {
    const long long total = hours.HourBandTotals[slot][kTotalColumn];
    sum += total;
    others |= forEachBand(
        hours.HourBandTotals[slot], total, [](std::string_view, long long) {}, bandsOf(slot));
    const auto h = hourTime(m, slot);
    if (h && total > most) {
      most = total;
      bestHour = *h;
      bestSlot = slot;
    }
  }
  // The best 60 minutes, when they were found: their first minute and their QSOs.
  long bestStart = 0;
  long long bestQsos = 0;
  const BestWindow& best60 = f.best[0];
  if (const auto t = best60.found ? timelineTime(f, best60.start) : std::nullopt) {
    bestStart = *t;
    bestQsos = best60.qsos;
  }

  Page alt(512);
  alt.raw("QSOs per hour, by band: ");
  qsos(alt, sum);
  alt.raw(" in the ").num(f.hourend - f.hourstart + 1);
  alt.raw(" hours from ");
  utc(alt, a.start);
  if (bestHour != LONG_MIN) {
    alt.raw("; the best clock hour, from ");
    utc(alt, bestHour);
    alt.raw(", had ");
    qsos(alt, most);
    alt.raw(" (");
    bool firstBand = true;
    forEachBand(
        hours.HourBandTotals[bestSlot], most,
        [&](std::string_view band, long long n) {
          alt.raw(firstBand ? "" : ", ").raw(bandLabel(band)).raw(" ").num(n);
          firstBand = false;
        },
        bandsOf(bestSlot));
    alt.raw(")");
  }
  if (bestQsos > 0) {
    alt.raw("; the best 60 minutes, from ");
    utc(alt, bestStart);
    alt.raw(", had ");
    qsos(alt, bestQsos);
  }
  alt.raw(".");

  const double top = 44, bottom = 252;
  openChart(p, "hourly", "QSOs per hour, by band", 312, alt);
  bandLegend(p, kLeft, 16, others, vhfLegendNames(f));
  Scale s(bottom, top, most);
  valueAxis(p, s, "QSOs per hour");
  timeAxis(p, a, bottom, bottom);
  for (int slot = f.hourstart; slot <= f.hourend; ++slot) {
    const auto h = hourTime(m, slot);
    if (!h) continue;
    const std::string hour = utcText(*h);
    const double x0 = a.x(*h) + 0.6, w = std::max(a.x(*h + 60) - a.x(*h) - 1.2, 0.6);
    long long below = 0;
    // Stacked from 160 m at the bottom up; what the hour's total holds beyond its bands goes
    // on top as "other".
    forEachBand(
        hours.HourBandTotals[slot], hours.HourBandTotals[slot][kTotalColumn],
        [&](std::string_view band, long long n) {
          const double y1 = s.at(below), y0 = s.at(below + n);
          below += n;
          rectStart(p, bandMark(Mark::kBar, f, band), x0, y0, w, y1 - y0);
          p.raw(" data-hour=\"").text(hour).raw("\" data-band=\"").text(band);
          p.raw("\" data-count=\"").num(n).raw("\"><title>");
          utc(p, *h);
          p.raw(", ").text(bandLabel(band)).raw(": ");
          qsos(p, n);
          p.raw("</title></rect>");
        },
        bandsOf(slot));
  }
  if (bestQsos > 0) {
    const double x0 = a.x(bestStart), x1 = std::max(a.x(bestStart + 60), x0 + 2);
    rectStart(p, "best", x0, top - 4, x1 - x0, bottom - top + 4);
    p.raw(" data-minutes=\"60\" data-qsos=\"").num(bestQsos).raw("\"/>");
    Page t(64);
    t.raw("best 60 min: ");
    qsos(t, bestQsos);
    t.raw(" from ");
    appendClock(t, bestStart);
    const bool right = (x0 + x1) / 2 > (kLeft + kRight) / 2;
    label(p, right ? x1 : x0, top - 8, t.take(), right ? "end" : "start", "big");
  }
  closeChart(p);
}

// ---- 4. the band map

struct Segment {
  int band;
  long start, end;  // timeline minutes [start, end)
  long long qsos;
};

// The runs on one band: consecutive minutes with QSOs on the same band, broken by a QSO on
// another band or by a gap as long as the shortest off period.
std::vector<Segment> bandSegments(const Timeline& t, long minBreak) {
  std::vector<Segment> segments;
  long last = -1;
  for (long i = 0; i < t.size(); ++i) {
    const long long q = t.qsosAt(i);
    const int band = t.bandAt(i);
    if (q <= 0 || band < 0) continue;
    const bool joins =
        !segments.empty() && segments.back().band == band && (minBreak <= 0 || i - last < minBreak);
    if (joins) {
      segments.back().end = i + 1;
      segments.back().qsos += q;
    } else {
      segments.push_back({band, i, i + 1, q});
    }
    last = i;
  }
  return segments;
}

void bandMapChart(Page& p, const RunModel& m, const TimeAxis& a, const Timeline& t) {
  const long minBreak = m.figures.minbreak;
  const std::vector<Segment> segments = bandSegments(t, minBreak);
  if (segments.empty()) return;
  const int count = static_cast<int>(t.lanes.names.size());
  std::vector<long long> perBand(count, 0);
  for (const Segment& g : segments) perBand[g.band] += g.qsos;
  int used = 0, most = 0;
  for (int b = 0; b < count; ++b) {
    used += perBand[b] > 0;
    if (perBand[b] > perBand[most]) most = b;
  }
  long long changes = 0;
  for (std::size_t k = 1; k < segments.size(); ++k)
    changes += segments[k].band != segments[k - 1].band;
  if (m.figures.bandchangeline) changes = m.hours.bandchanges;

  Page alt(512);
  alt.raw("Band map: ").num(segments.size()).raw(" runs on ").num(used);
  alt.raw(used == 1 ? " band" : " bands")
      .raw(", ")
      .num(changes)
      .raw(" band changes; most QSOs on ");
  alt.raw(laneName(most, t.lanes.names[most])).raw(" (").num(perBand[most]).raw(")");
  for (int b = 0; b < count; ++b) {
    if (perBand[b] == 0 || b == most) continue;
    alt.raw(", ").raw(laneName(b, t.lanes.names[b])).raw(" ").num(perBand[b]);
  }
  alt.raw(".");

  const double top = 14, lane = 22, bottom = top + lane * count;
  openChart(p, "bandmap", "Band map: the band of each minute", bottom + 52, alt);
  auto laneTop = [&](int b) { return top + lane * (count - 1 - b); };
  for (int b = 0; b < count; ++b) {
    rectStart(p, "lane", kLeft, laneTop(b) + 1, kRight - kLeft, lane - 2);
    p.raw("/>");
    rectStart(p, bandMark(Mark::kKey, m.figures, t.lanes.names[b]), kLeft - 16, laneTop(b) + 6, 10,
              10);
    p.raw("/>");
    // Above 10 m the band's own token ("144", "1.2G"), short enough for the margin.
    label(p, kLeft - 20, laneTop(b) + 15,
          b < kBands ? laneName(b, t.lanes.names[b]) : t.lanes.names[b], "end", "small");
  }
  timeAxis(p, a, bottom + 4, top);
  // The band changes: one thin line from a run to the next on another band, where no off
  // period lies between them; drawn first, under the runs.
  bool hops = false;
  for (std::size_t k = 1; k < segments.size(); ++k) {
    const Segment &from = segments[k - 1], &to = segments[k];
    if (from.band == to.band || (minBreak > 0 && to.start - from.end >= minBreak)) continue;
    p.raw(hops ? "M" : "<path class=\"hop\" d=\"M").coord(a.x(t.first + to.start)).raw(" ");
    p.coord(laneTop(from.band) + lane / 2).raw("V").coord(laneTop(to.band) + lane / 2);
    hops = true;
  }
  if (hops) p.raw("\"/>");
  // Each band's runs as one path of rectangles. data-runs holds each run's first minute of the
  // timeline, minutes and QSOs ("start:minutes:qsos"), in time order; the title sums the band.
  for (int b = 0; b < count; ++b) {
    if (perBand[b] == 0) continue;
    const std::string& band = t.lanes.names[b];
    long runs = 0, minutes = 0;
    p.raw("<path class=\"").raw(bandMark(Mark::kSeg, m.figures, band)).raw("\" data-band=\"");
    p.text(band);
    p.raw("\" data-runs=\"");
    for (const Segment& g : segments) {
      if (g.band != b) continue;
      p.raw(runs == 0 ? "" : " ").num(g.start).raw(":").num(g.end - g.start).raw(":").num(g.qsos);
      ++runs;
      minutes += g.end - g.start;
    }
    Page laneY(16);
    laneY.raw(" ").coord(laneTop(b) + 4).raw("H");
    const std::string y = laneY.take();
    p.raw("\" d=\"");
    for (const Segment& g : segments) {
      if (g.band != b) continue;
      const double x0 = a.x(t.first + g.start), x1 = std::max(a.x(t.first + g.end), x0 + 1.4);
      p.raw("M").coord(x0).raw(y).coord(x1).raw("v").coord(lane - 8).raw("H").coord(x0).raw("z");
    }
    p.raw("\"><title>").text(laneName(b, band)).raw(": ").num(runs);
    p.raw(runs == 1 ? " run, " : " runs, ");
    qsos(p, perBand[b]);
    p.raw(" in ");
    appendDuration(p, minutes);
    p.raw("</title></path>");
  }
  closeChart(p);
}

// ---- 7. the operating time

void operatingChart(Page& p, const RunModel& m, const TimeAxis& a) {
  const Figures& f = m.figures;
  if (f.firstminute < 0) return;
  const auto first = timelineTime(f, f.firstminute);
  const auto last = timelineTime(f, f.lastminute);
  if (!first || !last) return;
  struct Period {
    long start, end;
  };
  std::vector<Period> on, off;
  long at = *first;
  for (const OffPeriod& period : f.offperiods) {
    const auto s = timelineTime(f, period.start);
    const auto e = timelineTime(f, period.end);
    if (!s || !e) continue;
    on.push_back({at, *s});
    off.push_back({*s, *e});
    at = *e;
  }
  on.push_back({at, *last});
  long long offMinutes = 0;
  for (const Period& q : off) offMinutes += q.end - q.start;
  const long long onMinutes = f.onminutes;

  Page alt(512);
  alt.raw("Operating time: on for ");
  appendDuration(alt, onMinutes);
  alt.raw(" from ");
  utc(alt, *first);
  alt.raw(" to ");
  utc(alt, *last);
  alt.raw(", in ").num(on.size()).raw(on.size() == 1 ? " period" : " periods");
  if (off.empty()) {
    alt.raw(", with no break of ").num(f.minbreak).raw(" minutes or more.");
  } else {
    alt.raw("; ").num(off.size()).raw(off.size() == 1 ? " break" : " breaks").raw(" of ");
    alt.num(f.minbreak).raw(" minutes or more, ");
    appendDuration(alt, offMinutes);
    alt.raw(" in all.");
  }

  const double top = 30, bottom = 62;
  openChart(p, "operating", "On and off times", bottom + 52, alt);
  rectStart(p, "idle", kLeft, top, kRight - kLeft, bottom - top);
  p.raw("/>");
  auto period = [&](const Period& q, const char* cls) {
    const double x0 = a.x(q.start), x1 = std::max(a.x(q.end), x0 + 1.4);
    rectStart(p, cls, x0, top, x1 - x0, bottom - top);
    p.raw(" data-minutes=\"")
        .num(q.end - q.start)
        .raw("\"><title>")
        .raw(cls[1] == 'n' ? "On" : "Off");
    p.raw(" from ");
    utc(p, q.start);
    p.raw(" for ");
    appendDuration(p, q.end - q.start);
    p.raw("</title></rect>");
    if (x1 - x0 >= 52) {
      Page d(24);
      appendDuration(d, q.end - q.start);
      label(p, (x0 + x1) / 2, top - 6, d.take(), "middle", cls[1] == 'n' ? "small" : "small muted");
    }
  };
  for (const Period& q : off) period(q, "off");
  for (const Period& q : on) period(q, "on");
  label(p, kLeft - 6, (top + bottom) / 2 + 4, "on", "end", "small");
  timeAxis(p, a, bottom + 4, bottom + 4);
  closeChart(p);
}

// ---- 2. the running total, with the best windows

void cumulativeChart(Page& p, const Figures& f, const TimeAxis& a, const Timeline& t) {
  long long total = 0;
  for (long i = 0; i < t.size(); ++i) total += t.qsosAt(i);
  if (total <= 0) return;
  struct Window {
    int minutes;
    long long rate, qsos;
    long start;
  };
  std::vector<Window> windows;
  for (const BestWindow& w : f.best) {
    const auto s = w.found ? timelineTime(f, w.start) : std::nullopt;
    if (s && w.rate > 0) windows.push_back({w.minutes, w.rate, w.qsos, *s});
  }
  Page alt(512);
  alt.raw("Running total of QSOs: ");
  qsos(alt, total);
  alt.raw(" from ");
  utc(alt, t.first);
  for (const Window& w : windows) {
    alt.raw("; best ").num(w.minutes).raw(" minutes ").num(w.rate).raw(" per hour (");
    qsos(alt, w.qsos);
    alt.raw(") from ");
    utc(alt, w.start);
  }
  alt.raw(".");

  const double top = 56, bottom = 252;
  openChart(p, "cumulative", "Running total of QSOs, with the best 60, 30 and 10 minutes", 312,
            alt);
  Scale s(bottom, top, total);
  valueAxis(p, s, "QSOs so far");
  timeAxis(p, a, bottom, bottom);
  int row = 0;
  for (const Window& w : windows) {
    const double x0 = a.x(w.start), x1 = std::max(a.x(w.start + w.minutes), x0 + 1.6);
    rectStart(p, "window", x0, top, x1 - x0, bottom - top);
    p.raw(" data-minutes=\"").num(w.minutes).raw("\" data-rate=\"").num(w.rate);
    p.raw("\" data-qsos=\"").num(w.qsos).raw("\"/>");
    const double y = 14 + 13 * row++;
    line(p, "axis", (x0 + x1) / 2, y + 3, (x0 + x1) / 2, top);
    Page l(96);
    l.raw("best ").num(w.minutes).raw(" min: ").num(w.rate).raw("/h, ");
    appendClock(l, w.start);
    l.raw("\u2013");
    appendClock(l, w.start + w.minutes - 1);
    const double mid = (x0 + x1) / 2;
    const bool right = mid > (kLeft + kRight) / 2;
    label(p, right ? mid - 4 : mid + 4, y, l.take(), right ? "end" : "start", "small");
  }
  stepLine(p, "line", a, s, t, false);
  closeChart(p);
}

// ---- 5. new multipliers over time

void multiplierChart(Page& p, const TimeAxis& a, const Timeline& t) {
  if (!t.multipliers) return;
  long long total = 0;
  for (long i = 0; i < t.size(); ++i) total += t.newMultipliersAt(i);
  if (total <= 0) return;
  long half = t.first;
  long long running = 0;
  for (long i = 0; i < t.size(); ++i) {
    running += t.newMultipliersAt(i);
    if (running * 2 >= total) {
      half = t.first + i;
      break;
    }
  }
  Page alt(256);
  alt.raw("New multipliers over time: ").num(total).raw(" multipliers, half of them by ");
  utc(alt, half);
  alt.raw(".");
  const double top = 20, bottom = 208;
  openChart(p, "multipliers", "New multipliers over time (running total)", 268, alt);
  Scale s(bottom, top, total);
  valueAxis(p, s, "Multipliers so far");
  timeAxis(p, a, bottom, bottom);
  stepLine(p, "mline", a, s, t, true);
  closeChart(p);
}

// ---- 3. the per-minute rate histogram

void histogramChart(Page& p, const Figures& f) {
  // The rows: from the most QSOs that any minute had down to one.
  struct Row {
    long long k, n;
  };
  std::vector<Row> rows;
  bool met = false;
  for (int k = 99; k >= 1; --k) {
    if (f.bestminutes[k] > 0) met = true;
    if (met) rows.push_back({k, f.bestminutes[k]});
  }
  if (rows.empty()) return;
  long long kmax = 0, most = 0, minutes = 0, commonRate = 0, common = 0, topTimes = 0;
  for (const Row& row : rows) {
    const long long k = row.k, n = row.n;
    kmax = std::max(kmax, k);
    most = std::max(most, n);
    minutes += n;
    if (n > common) common = n, commonRate = k;
    if (k == kmax) topTimes = n;
  }
  if (kmax <= 0 || minutes <= 0) return;
  Page alt(256);
  alt.raw("QSOs in one minute: ").num(minutes).raw(" minutes with QSOs; the best minutes had ");
  qsos(alt, kmax);
  alt.raw(" (").num(topTimes).raw(topTimes == 1 ? " time" : " times");
  alt.raw("); most often ").num(commonRate).raw(commonRate == 1 ? " QSO" : " QSOs");
  alt.raw(" in a minute (").num(common).raw(" minutes).");
  const double top = 24, bottom = 200;
  openChart(p, "histogram", "Per-minute rates: how many minutes had each number of QSOs", 246, alt);
  Scale s(bottom, top, most);
  valueAxis(p, s, "Minutes");
  line(p, "axis", kLeft, bottom, kRight, bottom);
  // A slot per count of QSOs from 1 to the best; a few counts do not fill the whole width.
  const double slot = std::min((kRight - kLeft) / static_cast<double>(kmax), 56.0);
  line(p, "axis", kLeft, bottom, kLeft + slot * static_cast<double>(kmax) + 4, bottom);
  const long long every = kmax <= 30 ? 1 : kmax <= 60 ? 2 : 5;
  for (long long k = 1; k <= kmax; ++k) {
    if (k % every == 0 || k == 1) {
      label(p, kLeft + slot * (k - 0.5), bottom + 16, std::to_string(k), "middle", "small");
    }
  }
  for (const Row& row : rows) {
    const long long k = row.k, n = row.n;
    if (n <= 0 || k <= 0) continue;
    const double x0 = kLeft + slot * (k - 1) + std::min(slot * 0.15, 4.0);
    const double w = slot - 2 * std::min(slot * 0.15, 4.0);
    rectStart(p, "bar hbar", x0, s.at(n), w, s.at(0) - s.at(n));
    p.raw(" data-rate=\"").num(k).raw("\" data-minutes=\"").num(n).raw("\"><title>").num(n);
    p.raw(n == 1 ? " minute with " : " minutes with ").num(k).raw(k == 1 ? " QSO" : " QSOs");
    p.raw("</title></rect>");
    if (slot >= 14) label(p, x0 + w / 2, s.at(n) - 4, std::to_string(n), "middle", "small");
  }
  label(p, kLeft, bottom + 34, "QSOs in one minute", "start", "small muted");
  closeChart(p);
}

// ---- 6. continents and countries: horizontal bars stacked by band

constexpr double kNamesRight = 150;  // the right edge of the row names of these charts

// A row of a chart of horizontal bars: its name, what its data- attribute holds, its band-table
// row and its share.
struct BarRow {
  std::string name;
  std::string_view key;
  const int* row;
  double percent;
};

// One chart of horizontal bars; `tag` names the rows' data- attribute.
void stackedRows(Page& p, const char* kind, const char* title, const std::vector<BarRow>& rows,
                 const char* tag, Page& alt) {
  long long most = 0;
  bool others = false;
  for (const BarRow& r : rows) {
    most = std::max(most, static_cast<long long>(r.row[kTotalColumn]));
    others |= forEachBand(r.row, r.row[kTotalColumn], [](std::string_view, long long) {});
  }
  const double rowHeight = 22, top = 30,
               bottom = top + rowHeight * static_cast<double>(rows.size());
  openChart(p, kind, title, bottom + 40, alt);
  bandLegend(p, kNamesRight, 16, others);
  const double right = kRight - 70;
  const long long step = niceStep(most < 1 ? 1 : most, 5);
  const long long scaleTop = (most < 1 ? 1 : (most + step - 1) / step) * step;
  auto x = [&](double v) {
    return kNamesRight + (right - kNamesRight) * v / static_cast<double>(scaleTop);
  };
  for (long long v = 0; v <= scaleTop; v += step) {
    line(p, "grid", x(v), top, x(v), bottom);
    label(p, x(v), bottom + 14, std::to_string(v), "middle", "small");
  }
  label(p, x(scaleTop), bottom + 30, "QSOs", "end", "small muted");
  double y = top;
  for (const BarRow& r : rows) {
    label(p, kNamesRight - 6, y + 15, r.name, "end", "small");
    long long before = 0;
    forEachBand(r.row, r.row[kTotalColumn], [&](std::string_view band, long long n) {
      const double x0 = x(before), x1 = x(before + n);
      before += n;
      rectStart(p, markClass(Mark::kBar, bandIndex(band)), x0, y + 3, x1 - x0, rowHeight - 6);
      p.raw(" data-").raw(tag).raw("=\"").text(r.key).raw("\" data-band=\"");
      p.text(band).raw("\" data-count=\"").num(n).raw("\"><title>");
      p.text(r.name).raw(", ").text(bandLabel(band)).raw(": ");
      qsos(p, n);
      p.raw("</title></rect>");
    });
    Page v(32);
    v.num(r.row[kTotalColumn]).raw(" (").decimal1(r.percent).raw(" %)");
    label(p, x(before) + 5, y + 15, v.take(), "start", "small");
    y += rowHeight;
  }
  closeChart(p);
}

void continentChart(Page& p, const RunModel& m) {
  const Figures& f = m.figures;
  if (!f.continentsummary) return;
  const Tallies& t = m.tallies;
  std::vector<BarRow> list;
  const BarRow* most = nullptr;
  for (int c = 1; c <= 7; ++c) {
    if (c == 7 && t.ContTotals[7][kTotalColumn] == 0) continue;
    list.push_back({CONTNAMES[c], CONTINENTS[c], t.ContTotals[c], f.Contpct[c]});
  }
  for (const BarRow& r : list) {
    if (!most || r.row[kTotalColumn] > most->row[kTotalColumn]) most = &r;
  }
  if (most->row[kTotalColumn] <= 0) return;
  Page alt(256);
  alt.raw("QSOs by continent and band: most with ").raw(most->name).raw(" (");
  qsos(alt, most->row[kTotalColumn]);
  alt.raw(", ").decimal1(most->percent).raw(" %");
  alt.raw(").");
  stackedRows(p, "continents", "Continents, by band", list, "continent", alt);
}

void countryChart(Page& p, const RunModel& m) {
  const Figures& f = m.figures;
  if (!f.countrysummary) return;
  const Tallies& t = m.tallies;
  std::vector<BarRow> rows;
  for (int i = 1; i < f.countryend; ++i) {
    if (t.Nametotals[i][kTotalColumn] <= 0) continue;
    const std::string_view name = t.Names[i].view();
    const bool marked = !name.empty() && name[0] == '*';
    rows.push_back(
        {std::string(name), marked ? name.substr(1) : name, t.Nametotals[i], f.Namepct[i]});
  }
  if (rows.empty()) return;
  // The most-worked first; of equal counts the report's order stays.
  std::vector<BarRow> list = rows;
  std::stable_sort(list.begin(), list.end(), [](const BarRow& x, const BarRow& y) {
    return x.row[kTotalColumn] > y.row[kTotalColumn];
  });
  if (list.size() > 20) list.resize(20);
  if (list.front().row[kTotalColumn] <= 0) return;
  Page alt(256);
  alt.raw("The ")
      .num(list.size())
      .raw(list.size() == 1 ? " most-worked country" : " most-worked countries");
  alt.raw(" of ").num(rows.size()).raw(": first ").raw(list.front().name).raw(" with ");
  qsos(alt, list.front().row[kTotalColumn]);
  alt.raw(".");
  stackedRows(p, "countries", "The most-worked countries (up to 20), by band", list, "prefix", alt);
}

}  // namespace

void appendCharts(Page& p, const RunModel& m, const PageRun& about) {
  p.raw("<section id=\"charts\"><h2>Charts</h2>\n");
  const MinuteTimeline cells(m);
  const auto axis = about.complete() ? timeAxisOf(m) : std::nullopt;
  const auto timeline = about.complete() ? timelineOf(m.figures, cells) : std::nullopt;
  long long counted = 0;
  if (timeline) {
    for (long i = 0; i < timeline->size(); ++i) counted += timeline->qsosAt(i);
  }
  if (!about.complete()) {
    p.raw("<p class=\"note\">The log stopped the run, so it has no figures to chart.</p>");
  } else if (!axis || !timeline || counted <= 0) {
    p.raw("<p class=\"note\">No QSO with a date was counted, so there is nothing to chart.</p>");
  } else {
    hourlyChart(p, m, *axis);
    bandMapChart(p, m, *axis, *timeline);
    operatingChart(p, m, *axis);
    cumulativeChart(p, m.figures, *axis, *timeline);
    histogramChart(p, m.figures);
    if (!appendScoreChart(p, m, *axis)) multiplierChart(p, *axis, *timeline);
    continentChart(p, m);
    countryChart(p, m);
  }
  p.raw("</section>\n");
}

}  // namespace qvn::html
