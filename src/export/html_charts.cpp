// The HTML report's charts. Every figure is the document's; each bar, band map lane and line
// carries its figures in data- attributes, so that what a chart shows can be held against it.
#include "export/html_charts.h"

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

namespace qvn::html {

namespace {

// The charts share one width, and the time charts one plot area, so that the hourly rates,
// the band map and the operating time line up above each other.
constexpr double kLeft = 58, kRight = 786;

void openChart(Page& p, const char* kind, const char* title, double height, Page& alt) {
  const std::string text = alt.take();
  p.raw("<figure class=\"chart\" id=\"chart-").raw(kind).raw("\"><figcaption><h3>").raw(title);
  p.raw("</h3></figcaption><div class=\"scroll\"><svg class=\"qchart\" data-chart=\"").raw(kind);
  p.raw("\" viewBox=\"0 0 800 ").coord(height).raw("\" role=\"img\" aria-label=\"").text(text);
  p.raw("\"><title>").text(text).raw("</title>");
}

void closeChart(Page& p) { p.raw("</svg></div></figure>\n"); }

// An SVG text; `anchor` is "start", "middle" or "end".
void label(Page& p, double x, double y, std::string_view text, const char* anchor = "start",
           const char* cls = nullptr) {
  p.raw("<text x=\"").coord(x).raw("\" y=\"").coord(y).raw("\" text-anchor=\"").raw(anchor);
  if (cls) p.raw("\" class=\"").raw(cls);
  p.raw("\">").text(text).raw("</text>");
}

void line(Page& p, const char* cls, double x1, double y1, double x2, double y2) {
  p.raw("<line class=\"").raw(cls).raw("\" x1=\"").coord(x1).raw("\" y1=\"").coord(y1);
  p.raw("\" x2=\"").coord(x2).raw("\" y2=\"").coord(y2).raw("\"/>");
}

// The start of a rectangle element, its geometry written; the caller adds attributes and ends
// it with "/>" or with a <title> and "</rect>".
void rectStart(Page& p, const char* cls, double x, double y, double w, double h) {
  p.raw("<rect class=\"").raw(cls).raw("\" x=\"").coord(x).raw("\" y=\"").coord(y);
  p.raw("\" width=\"").coord(w).raw("\" height=\"").coord(h).raw("\"");
}

// The classes of a band's marks: its colour on a legend key, a bar or a band map segment; the
// grey of the bands above 10 m after the six.
enum class Mark { kKey, kBar, kSeg };
constexpr const char* kMarkClasses[3][kBands + 1] = {
    {"key b160", "key b80", "key b40", "key b20", "key b15", "key b10", "key bx"},
    {"bar b160", "bar b80", "bar b40", "bar b20", "bar b15", "bar b10", "bar bx"},
    {"seg b160", "seg b80", "seg b40", "seg b20", "seg b15", "seg b10", "seg bx"}};

// The class of band b's mark (its index in kBandNames, or any other for the grey).
const char* markClass(Mark mark, int b) {
  return kMarkClasses[static_cast<int>(mark)][b >= 0 && b < kBands ? b : kBands];
}

// ---- scales

long long niceStep(long long max, int ticks) {
  long long step = 1;
  for (;;) {
    for (const long long m : {1, 2, 5}) {
      if (max <= step * m * ticks) return step * m;
    }
    step *= 10;
  }
}

// A value scale from 0 up to a round number at least `max`.
struct Scale {
  double low, high;  // the screen positions of 0 and of `top`
  long long top, step;
  Scale(double lowAt, double highAt, long long max, int ticks = 5) : low(lowAt), high(highAt) {
    step = niceStep(max < 1 ? 1 : max, ticks);
    top = (max < 1 ? 1 : (max + step - 1) / step) * step;
  }
  double at(double v) const { return low + (high - low) * v / static_cast<double>(top); }
};

// The vertical value axis of a chart, with its grid and title.
void valueAxis(Page& p, const Scale& s, const char* title) {
  for (long long v = 0; v <= s.top; v += s.step) {
    line(p, "grid", kLeft, s.at(v), kRight, s.at(v));
    label(p, kLeft - 6, s.at(v) + 4, std::to_string(v), "end", "small");
  }
  line(p, "axis", kLeft, s.low, kLeft, s.high);
  p.raw("<text class=\"small\" text-anchor=\"middle\" transform=\"translate(14 ");
  p.raw("").coord((s.low + s.high) / 2).raw(") rotate(-90)\">").text(title).raw("</text>");
}

// The contest's time line: whole UTC hours from the first hour of the rate table (or the first
// counted QSO, when earlier) to the end of its last hour (or of the last counted minute).
struct TimeAxis {
  long start = 0, end = 0;  // minutes since 1970
  double x(long minute) const {
    return kLeft + (kRight - kLeft) * static_cast<double>(minute - start) /
                       static_cast<double>(end - start);
  }
};

long floorHour(long m) { return m / 60 * 60 - (m % 60 < 0 ? 60 : 0); }

std::optional<TimeAxis> timeAxisOf(const Json& doc) {
  long lo = LONG_MAX, hi = LONG_MIN;
  const Json* rates = member(doc, "rates");
  if (const Json* rows = rates ? rowsOf(member(*rates, "rows")) : nullptr) {
    for (const Json& row : *rows) {
      if (const auto m = minuteOf(member(row, "hour"))) {
        lo = std::min(lo, *m);
        hi = std::max(hi, *m + 60);
      }
    }
  }
  if (const Json* t = member(doc, "timeline")) {
    const auto first = minuteOf(member(*t, "first"));
    const long minutes = static_cast<long>(integerAt(*t, "minutes"));
    if (first && minutes > 0) {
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

// The time axis below a chart: hour ticks, the date under each midnight, the axis title.
void timeAxis(Page& p, const TimeAxis& a, double y, double gridTop) {
  line(p, "axis", kLeft, y, kRight, y);
  const long hours = (a.end - a.start) / 60;
  long step = 1;
  for (const long s : {1L, 2L, 3L, 6L, 12L, 24L, 48L, 96L}) {
    step = s;
    if (hours / s <= 16) break;
  }
  double lastDate = -1000;
  for (long m = a.start; m <= a.end; m += 60) {
    const long hourOfDay = (m / 60) % 24;
    const bool tick =
        step < 24 ? hourOfDay % step == 0 : hourOfDay == 0 && (m / 1440) % (step / 24) == 0;
    if (!tick) continue;
    const double x = a.x(m);
    if (gridTop < y) line(p, "grid", x, gridTop, x, y);
    line(p, "axis", x, y, x, y + 4);
    Page t(8);
    t.raw(hourOfDay < 10 ? "0" : "").num(hourOfDay);
    label(p, x, y + 16, t.take(), "middle", "small");
    if ((hourOfDay == 0 || lastDate < -999) && x - lastDate > 70 && x < kRight - 20) {
      Page d(16);
      appendDate(d, m);
      label(p, x, y + 30, d.take(), hourOfDay == 0 ? "middle" : "start", "small muted");
      lastDate = x;
    }
  }
  label(p, kRight, y + 44, "Hour (UTC), date below", "end", "small muted");
}

// The band palette's legend; `others` adds the grey of the bands above 10 m.
void bandLegend(Page& p, double x, double y, bool others) {
  for (int b = 0; b <= kBands; ++b) {
    if (b == kBands && !others) break;
    rectStart(p, markClass(Mark::kKey, b), x + b * 66, y - 10, 11, 11);
    p.raw("/>");
    label(p, x + b * 66 + 15, y, b < kBands ? std::string(kBandNames[b]) + " m" : "others", "start",
          "small");
  }
}

// Calls f(band, count) for each band of a "bands" object with QSOs, in the document's order
// (160 m to 10 m, then any band above), then f("other", n) for what `total` holds beyond
// them, when it holds more; returns whether a band other than the six had QSOs.
template <typename F>
bool forEachBand(const Json* bands, long long total, F f) {
  long long counted = 0;
  bool others = false;
  if (bands && bands->is_object()) {
    for (auto it = bands->begin(); it != bands->end(); ++it) {
      const long long n = integerOf(&it.value());
      if (n <= 0) continue;
      counted += n;
      others |= bandIndex(it.key()) < 0;
      f(std::string_view(it.key()), n);
    }
  }
  if (total > counted) {
    others = true;
    f(std::string_view("other"), total - counted);
  }
  return others;
}

std::string bandLabel(std::string_view band);

// Appends "2024-11-23 14:05 UTC".
void utc(Page& p, long minute) {
  appendTime(p, minute);
  p.raw(" UTC");
}

// Appends "1 QSO" or "n QSOs".
void qsos(Page& p, long long n) { p.num(n).raw(n == 1 ? " QSO" : " QSOs"); }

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

// The minute timeline: its first minute from the document, its cells from the store.
struct Timeline {
  long first = 0;  // minutes since 1970 of the timeline's first minute
  const MinuteTimeline* cells = nullptr;
  bool multipliers = false;  // whether the document lists new multipliers per minute
  Lanes lanes;
  int laneOfCode[MinuteTimeline::kBandCodes] = {};  // the lane of each band code, -1 for none
  long size() const { return cells->minutes(); }
  long long qsosAt(long i) const { return cells->qsos(static_cast<int>(i)); }
  long long newMultipliersAt(long i) const { return cells->newMultipliers(static_cast<int>(i)); }
  // The lane of minute i's band, or -1 for a minute without one.
  int bandAt(long i) const { return laneOfCode[cells->bandCode(static_cast<int>(i))]; }
};

std::optional<Timeline> timelineOf(const Json& doc, const MinuteTimeline& cells) {
  const Json* t = member(doc, "timeline");
  if (!t) return std::nullopt;
  const auto first = minuteOf(member(*t, "first"));
  if (!first || cells.minutes() <= 0 || integerAt(*t, "minutes") != cells.minutes()) {
    return std::nullopt;
  }
  Timeline tl;
  tl.first = *first;
  tl.cells = &cells;
  tl.multipliers = member(*t, "newMultipliers") != nullptr;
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

void hourlyChart(Page& p, const Json& doc, const TimeAxis& a) {
  const Json* rates = member(doc, "rates");
  const Json* rows = rates ? rowsOf(member(*rates, "rows")) : nullptr;
  if (!rows) return;
  long long most = 0, sum = 0;
  long bestHour = LONG_MIN;
  const Json* bestRow = nullptr;
  bool others = false;
  for (const Json& row : *rows) {
    const long long total = integerAt(row, "total");
    sum += total;
    others |= forEachBand(member(row, "bands"), total, [](std::string_view, long long) {});
    const auto m = minuteOf(member(row, "hour"));
    if (m && total > most) {
      most = total;
      bestHour = *m;
      bestRow = &row;
    }
  }
  const Json* best = member(doc, "bestRates");
  const Json* best60 = best ? member(*best, "60") : nullptr;
  // The best 60 minutes, when they were found: their first minute and their QSOs.
  long bestStart = 0;
  long long bestQsos = 0;
  if (const auto m = best60 ? minuteOf(member(*best60, "start")) : std::nullopt) {
    bestStart = *m;
    bestQsos = integerAt(*best60, "qsos");
  }

  Page alt(512);
  alt.raw("QSOs per hour, by band: ");
  qsos(alt, sum);
  alt.raw(" in the ").num(rows->size());
  alt.raw(" hours from ");
  utc(alt, a.start);
  if (bestHour != LONG_MIN) {
    alt.raw("; the best clock hour, from ");
    utc(alt, bestHour);
    alt.raw(", had ");
    qsos(alt, most);
    alt.raw(" (");
    bool firstBand = true;
    forEachBand(member(*bestRow, "bands"), most, [&](std::string_view band, long long n) {
      alt.raw(firstBand ? "" : ", ").raw(bandLabel(band)).raw(" ").num(n);
      firstBand = false;
    });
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
  bandLegend(p, kLeft, 16, others);
  Scale s(bottom, top, most);
  valueAxis(p, s, "QSOs per hour");
  timeAxis(p, a, bottom, bottom);
  for (const Json& row : *rows) {
    const auto m = minuteOf(member(row, "hour"));
    if (!m) continue;
    const double x0 = a.x(*m) + 0.6, w = std::max(a.x(*m + 60) - a.x(*m) - 1.2, 0.6);
    long long below = 0;
    // Stacked from 160 m at the bottom up; what the hour's total holds beyond its bands goes
    // on top as "other".
    forEachBand(
        member(row, "bands"), integerAt(row, "total"), [&](std::string_view band, long long n) {
          const double y1 = s.at(below), y0 = s.at(below + n);
          below += n;
          rectStart(p, markClass(Mark::kBar, bandIndex(band)), x0, y0, w, y1 - y0);
          p.raw(" data-hour=\"").text(textAt(row, "hour")).raw("\" data-band=\"").text(band);
          p.raw("\" data-count=\"").num(n).raw("\"><title>");
          utc(p, *m);
          p.raw(", ").text(bandLabel(band)).raw(": ");
          qsos(p, n);
          p.raw("</title></rect>");
        });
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

long minBreakOf(const Json& doc) {
  const Json* o = member(doc, "operating");
  return o ? static_cast<long>(integerAt(*o, "minBreak")) : 0;
}

void bandMapChart(Page& p, const Json& doc, const TimeAxis& a, const Timeline& t) {
  const long minBreak = minBreakOf(doc);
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
  if (const Json* bc = member(doc, "bandChanges")) changes = integerAt(*bc, "bandChanges");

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
    rectStart(p, markClass(Mark::kKey, b), kLeft - 16, laneTop(b) + 6, 10, 10);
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
    p.raw("<path class=\"").raw(markClass(Mark::kSeg, b)).raw("\" data-band=\"").text(band);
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

void operatingChart(Page& p, const Json& doc, const TimeAxis& a) {
  const Json* o = member(doc, "operating");
  if (!o) return;
  const auto first = minuteOf(member(*o, "firstQso"));
  const auto last = minuteOf(member(*o, "lastQso"));
  if (!first || !last) return;
  struct Period {
    long start, end;
  };
  std::vector<Period> on, off;
  long at = *first;
  if (const Json* offs = rowsOf(member(*o, "offPeriods"))) {
    for (const Json& period : *offs) {
      const auto s = minuteOf(member(period, "start"));
      const auto e = minuteOf(member(period, "end"));
      if (!s || !e) continue;
      on.push_back({at, *s});
      off.push_back({*s, *e});
      at = *e;
    }
  }
  on.push_back({at, *last});
  long long offMinutes = 0;
  for (const Period& q : off) offMinutes += q.end - q.start;
  const long long onMinutes = integerAt(*o, "onMinutes");

  Page alt(512);
  alt.raw("Operating time: on for ");
  appendDuration(alt, onMinutes);
  alt.raw(" from ");
  utc(alt, *first);
  alt.raw(" to ");
  utc(alt, *last);
  alt.raw(", in ").num(on.size()).raw(on.size() == 1 ? " period" : " periods");
  if (off.empty()) {
    alt.raw(", with no break of ").num(integerAt(*o, "minBreak")).raw(" minutes or more.");
  } else {
    alt.raw("; ").num(off.size()).raw(off.size() == 1 ? " break" : " breaks").raw(" of ");
    alt.num(integerAt(*o, "minBreak")).raw(" minutes or more, ");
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

void cumulativeChart(Page& p, const Json& doc, const TimeAxis& a, const Timeline& t) {
  long long total = 0;
  for (long i = 0; i < t.size(); ++i) total += t.qsosAt(i);
  if (total <= 0) return;
  struct Window {
    int minutes;
    long long rate, qsos;
    long start;
  };
  std::vector<Window> windows;
  if (const Json* best = member(doc, "bestRates")) {
    for (const char* key : {"60", "30", "10"}) {
      const Json* w = member(*best, key);
      const auto s = w ? minuteOf(member(*w, "start")) : std::nullopt;
      if (s && integerAt(*w, "rate") > 0) {
        windows.push_back({static_cast<int>(integerAt(*w, "minutes")), integerAt(*w, "rate"),
                           integerAt(*w, "qsos"), *s});
      }
    }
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

void histogramChart(Page& p, const Json& doc) {
  const Json* rows = rowsOf(member(doc, "minuteHistogram"));
  if (!rows) return;
  long long kmax = 0, most = 0, minutes = 0, commonRate = 0, common = 0, topTimes = 0;
  for (const Json& row : *rows) {
    const long long k = integerAt(row, "qsosPerMinute"), n = integerAt(row, "minutes");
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
  for (const Json& row : *rows) {
    const long long k = integerAt(row, "qsosPerMinute"), n = integerAt(row, "minutes");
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

// One chart of horizontal bars; `name` writes a row's name, `tag` its data- attribute.
template <typename Name>
void stackedRows(Page& p, const char* kind, const char* title, const std::vector<const Json*>& rows,
                 const char* tag, const char* key, Name name, Page& alt) {
  long long most = 0;
  bool others = false;
  for (const Json* r : rows) {
    most = std::max(most, integerAt(*r, "total"));
    others |= forEachBand(member(*r, "bands"), integerAt(*r, "total"),
                          [](std::string_view, long long) {});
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
  for (const Json* r : rows) {
    label(p, kNamesRight - 6, y + 15, name(*r), "end", "small");
    long long before = 0;
    forEachBand(
        member(*r, "bands"), integerAt(*r, "total"), [&](std::string_view band, long long n) {
          const double x0 = x(before), x1 = x(before + n);
          before += n;
          rectStart(p, markClass(Mark::kBar, bandIndex(band)), x0, y + 3, x1 - x0, rowHeight - 6);
          p.raw(" data-").raw(tag).raw("=\"").text(textAt(*r, key)).raw("\" data-band=\"");
          p.text(band).raw("\" data-count=\"").num(n).raw("\"><title>");
          p.text(name(*r)).raw(", ").text(bandLabel(band)).raw(": ");
          qsos(p, n);
          p.raw("</title></rect>");
        });
    Page v(32);
    v.num(integerAt(*r, "total")).raw(" (");
    if (const Json* pct = member(*r, "percent"); pct && pct->is_number())
      v.decimal1(pct->get<double>());
    v.raw(" %)");
    label(p, x(before) + 5, y + 15, v.take(), "start", "small");
    y += rowHeight;
  }
  closeChart(p);
}

void continentChart(Page& p, const Json& doc) {
  const Json* c = member(doc, "continents");
  const Json* rows = c ? rowsOf(member(*c, "rows")) : nullptr;
  if (!rows) return;
  std::vector<const Json*> list;
  const Json* most = nullptr;
  for (const Json& r : *rows) {
    list.push_back(&r);
    if (!most || integerAt(r, "total") > integerAt(*most, "total")) most = &r;
  }
  if (integerAt(*most, "total") <= 0) return;
  Page alt(256);
  alt.raw("QSOs by continent and band: most with ").raw(textAt(*most, "name")).raw(" (");
  qsos(alt, integerAt(*most, "total"));
  if (const Json* pct = member(*most, "percent"); pct && pct->is_number()) {
    alt.raw(", ").decimal1(pct->get<double>()).raw(" %");
  }
  alt.raw(").");
  stackedRows(
      p, "continents", "Continents, by band", list, "continent", "continent",
      [](const Json& r) { return std::string(textAt(r, "name")); }, alt);
}

void countryChart(Page& p, const Json& doc) {
  const Json* c = member(doc, "countries");
  const Json* rows = c ? rowsOf(member(*c, "rows")) : nullptr;
  if (!rows) return;
  struct Row {
    long long total;
    const Json* row;
  };
  std::vector<Row> byTotal;
  for (const Json& r : *rows) byTotal.push_back({integerAt(r, "total"), &r});
  // The most-worked first; of equal counts the report's order stays.
  std::stable_sort(byTotal.begin(), byTotal.end(),
                   [](const Row& x, const Row& y) { return x.total > y.total; });
  if (byTotal.size() > 20) byTotal.resize(20);
  std::vector<const Json*> list;
  for (const Row& r : byTotal) list.push_back(r.row);
  if (integerAt(*list.front(), "total") <= 0) return;
  Page alt(256);
  alt.raw("The ")
      .num(list.size())
      .raw(list.size() == 1 ? " most-worked country" : " most-worked countries");
  alt.raw(" of ").num(rows->size()).raw(": first ").raw(countryName(*list.front())).raw(" with ");
  qsos(alt, integerAt(*list.front(), "total"));
  alt.raw(".");
  stackedRows(p, "countries", "The most-worked countries (up to 20), by band", list, "prefix",
              "prefix", countryName, alt);
}

}  // namespace

void appendCharts(Page& p, const Json& doc, const MinuteTimeline& cells) {
  p.raw("<section id=\"charts\"><h2>Charts</h2>\n");
  const auto axis = timeAxisOf(doc);
  const auto timeline = timelineOf(doc, cells);
  long long counted = 0;
  if (timeline) {
    for (long i = 0; i < timeline->size(); ++i) counted += timeline->qsosAt(i);
  }
  const Json* run = member(doc, "run");
  const Json* complete = run ? member(*run, "complete") : nullptr;
  if (complete && complete->is_boolean() && !complete->get<bool>()) {
    p.raw("<p class=\"note\">The log stopped the run, so it has no figures to chart.</p>");
  } else if (!axis || !timeline || counted <= 0) {
    p.raw("<p class=\"note\">No QSO with a date was counted, so there is nothing to chart.</p>");
  } else {
    hourlyChart(p, doc, *axis);
    bandMapChart(p, doc, *axis, *timeline);
    operatingChart(p, doc, *axis);
    cumulativeChart(p, doc, *axis, *timeline);
    histogramChart(p, doc);
    multiplierChart(p, *axis, *timeline);
    continentChart(p, doc);
    countryChart(p, doc);
  }
  p.raw("</section>\n");
}

}  // namespace qvn::html
