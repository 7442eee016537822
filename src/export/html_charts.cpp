// The HTML report's charts. Every figure is the document's; each bar, band map lane and line
// carries its figures in data- attributes, so that what a chart shows can be held against it.
#include "export/html_charts.h"

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "export/html_score.h"
#include "export/minute_timeline.h"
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
  long first = 0;       // minutes since 1970 of the timeline's first minute
  int firstMinute = 0;  // its index among the run's minutes (Figures::firstminute)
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
  tl.firstMinute = f.firstminute;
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

// The height of a chart's plot in a layout: the wide one's, less on the narrower screens, where
// a chart as tall would take the whole screen.
double plotHeight(const Layout& l, double wide) {
  return l.width < kTabletFrom ? wide * 0.72 : l.width < kWideFrom ? wide * 0.84 : wide;
}

// The minutes of a running total's step: the least of the hour's divisors that gives no more
// steps than the plot is pixels wide, so that a step per minute is kept where it shows and the
// steps keep to the clock where they are longer.
long stepMinutes(const TimeAxis& a) {
  for (const long k : {1L, 2L, 3L, 4L, 5L, 6L, 10L, 12L, 15L, 20L, 30L}) {
    if ((a.end - a.start) / k <= static_cast<long>(a.right - a.left)) return k;
  }
  return 60;
}

// The minutes of a running total that add to it: each one's index on the timeline and what it
// adds (its QSOs, or its new multipliers), in time order. Found once for every layout's line.
struct MinuteGain {
  long i;
  long long n;
};
std::vector<MinuteGain> gainsOf(const Timeline& t, bool multipliers) {
  std::vector<MinuteGain> gains;
  for (long i = 0; i < t.size(); ++i) {
    const long long n = multipliers ? t.newMultipliersAt(i) : t.qsosAt(i);
    if (n > 0) gains.push_back({i, n});
  }
  return gains;
}

// A running total drawn as steps: from 0 at the timeline's start, one step up at the end of
// each span of stepMinutes (from a whole hour on) that adds to it. data-step-minutes holds the
// span, data-steps the number of steps; the line has two points per step and one at its
// start. The total is of the gains, the QSOs or the new multipliers.
void stepLine(Page& p, const char* cls, const TimeAxis& a, const Scale& s, const Timeline& t,
              const std::vector<MinuteGain>& gains) {
  const long k = stepMinutes(a);
  const auto spanOf = [&](long i) {  // the first minute since 1970 of minute i's span
    const long m = t.first + i;
    return m - ((m % k) + k) % k;
  };
  long long steps = 0, total = 0;
  long lastSpan = LONG_MIN;
  for (const MinuteGain& g : gains) {
    const long span = spanOf(g.i);
    steps += span != lastSpan;
    lastSpan = span;
    total += g.n;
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
  for (const MinuteGain& g : gains) {
    const long span = spanOf(g.i);
    if (span != lastSpan && lastSpan != LONG_MIN) rise();
    lastSpan = span;
    running += g.n;
  }
  if (lastSpan != LONG_MIN) rise();
  p.raw("\"/>");
}

// ---- 1. QSOs per hour, stacked by band

void hourlyChart(Page& p, const RunModel& m, const TimeAxis& axis) {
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
  utc(alt, axis.start);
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
  const std::string text = alt.take();
  Page best(64);
  if (bestQsos > 0) {
    best.raw("best 60 min: ");
    qsos(best, bestQsos);
    best.raw(" from ");
    appendClock(best, bestStart);
  }
  const std::string bestLabel = best.take();

  // Each bar's place in the stack and its text after its coordinates (its data-, its title):
  // the same in every layout, so written once.
  struct Bar {
    long hour;           // its hour's first UTC minute
    long long below, n;  // the QSOs under it in the stack, and its own
    const char* cls;
    std::string tail;
  };
  std::vector<Bar> bars;
  for (int slot = f.hourstart; slot <= f.hourend; ++slot) {
    const auto h = hourTime(m, slot);
    if (!h) continue;
    const std::string hour = utcText(*h);
    long long below = 0;
    // Stacked from 160 m at the bottom up; what the hour's total holds beyond its bands goes
    // on top as "other".
    forEachBand(
        hours.HourBandTotals[slot], hours.HourBandTotals[slot][kTotalColumn],
        [&](std::string_view band, long long n) {
          Page tail(160);
          tail.raw(" data-hour=\"").text(hour).raw("\" data-band=\"").text(band);
          tail.raw("\" data-count=\"").num(n).raw("\"><title>");
          utc(tail, *h);
          tail.raw(", ").text(bandLabel(band)).raw(": ");
          qsos(tail, n);
          tail.raw("</title></rect>");
          bars.push_back({*h, below, n, bandMark(Mark::kBar, f, band), tail.take()});
          below += n;
        },
        bandsOf(slot));
  }

  openFigure(p, "hourly", "QSOs per hour, by band");
  bandKeys(p, others, vhfLegendNames(f));
  for (const Layout& l : kLayouts) {
    const TimeAxis a = axisFor(axis, l);
    const double top = 30, bottom = top + plotHeight(l, 208);
    openDrawing(p, "hourly", l, bottom + timeAxisHeight(l, a), text);
    Scale s(bottom, top, most);
    fitValueAxis(p, l, s, "QSOs per hour");
    fitTimeAxis(p, l, a, bottom, bottom);
    for (const Bar& b : bars) {
      const double x0 = a.x(b.hour) + 0.6, w = std::max(a.x(b.hour + 60) - a.x(b.hour) - 1.2, 0.6);
      const double y1 = s.at(b.below), y0 = s.at(b.below + b.n);
      rectStart(p, b.cls, x0, y0, w, y1 - y0);
      p.raw(b.tail);
    }
    if (bestQsos > 0) {
      const double x0 = a.x(bestStart), x1 = std::max(a.x(bestStart + 60), x0 + 2);
      rectStart(p, "best", x0, top - 4, x1 - x0, bottom - top + 4);
      p.raw(" data-minutes=\"60\" data-qsos=\"").num(bestQsos).raw("\"/>");
      const bool right = (x0 + x1) / 2 > (a.left + a.right) / 2;
      fitLabel(p, l, right ? x1 : x0, top - 8, bestLabel, right ? "end" : "start", "big");
    }
    closeDrawing(p);
  }
  closeFigure(p);
}

// ---- 4. the band map, each band's QSOs in a run or S&P

struct Segment {
  int band;
  long start, end;  // timeline minutes [start, end)
  long long qsos;
};

// The stints on one band: consecutive minutes with QSOs on the same band, broken by a QSO on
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

// A mark of S&P or unknown QSOs on a band: minutes of the class that follow each other on the
// band with less than kMarkJoin minutes between them.
constexpr long kMarkJoin = 5;

// The HTML legend of the band map: the classes drawn and how each is drawn.
void classKeys(Page& p, bool told, bool unknown) {
  p.raw("<ul class=\"keys\">");
  if (told) {
    p.raw(
        "<li><span class=\"sw run\"></span>run (tall bar: calling CQ on a frequency held)</li>"
        "<li><span class=\"sw sp\"></span>search and pounce (low bar)</li>");
  }
  if (unknown)
    p.raw("<li><span class=\"sw unk\"></span>not known (thin: band edge or no band)</li>");
  p.raw("</ul>");
}

// The frequency in kHz as the log wrote it: 14025.0 or 14025.3.
void appendFrequency(Page& p, std::int32_t tenths) { p.num(tenths / 10).raw(".").num(tenths % 10); }

// What one lane draws of one class: its spans of timeline minutes [start, end), and the
// attributes and title that every layout's drawing of them shares.
struct LaneMarks {
  std::vector<Segment> spans;
  std::string attributes;  // data-band, data-qsos and data-runs or data-marks, with their quotes
  std::string title;
};

// The runs of each lane: a tall bar from the first QSO's minute to the end of the last's, each
// run's first and last minute of the timeline, QSOs and frequency in data-runs
// ("first:last:qsos:kHz"), as the document's run list has them.
std::vector<LaneMarks> runMarks(const Timeline& t, const StyleState& st,
                                const std::vector<int>& laneOfBand) {
  std::vector<LaneMarks> lanes(t.lanes.names.size());
  std::vector<Page> runs;
  std::vector<long long> counts(lanes.size()), qsoCounts(lanes.size());
  for (std::size_t b = 0; b < lanes.size(); ++b) runs.emplace_back(256);
  for (const SplitRun& r : st.split.runs()) {
    const int b = laneOfBand[r.band];
    const long first = r.startMinute - t.firstMinute, last = r.endMinute - t.firstMinute;
    if (b < 0 || first < 0 || last < first) continue;
    const auto k = static_cast<std::size_t>(b);
    lanes[k].spans.push_back({b, first, last + 1, r.qsos});
    runs[k].raw(counts[k] == 0 ? "" : " ").num(first).raw(":").num(last).raw(":").num(r.qsos);
    runs[k].raw(":");
    appendFrequency(runs[k], r.freqTenths);
    counts[k] += 1;
    qsoCounts[k] += r.qsos;
  }
  for (std::size_t k = 0; k < lanes.size(); ++k) {
    if (counts[k] == 0) continue;
    Page a(64), title(96);
    a.raw(" data-band=\"").text(t.lanes.names[k]).raw("\" data-qsos=\"").num(qsoCounts[k]);
    a.raw("\" data-runs=\"");
    lanes[k].attributes = a.take() + runs[k].take() + "\"";
    title.text(laneName(static_cast<int>(k), t.lanes.names[k])).raw(": ").num(counts[k]);
    title.raw(counts[k] == 1 ? " run, " : " runs, ");
    qsos(title, qsoCounts[k]);
    lanes[k].title = title.take();
  }
  return lanes;
}

// The marks of a class on each lane, from the minute cells of the split (or, without a split,
// every QSO as not known): minutes of the class on the lane with less than kMarkJoin minutes
// between them, each mark's first minute of the timeline, minutes and QSOs in data-marks
// ("start:minutes:qsos"), and the lane's QSOs of the class in data-qsos: the split's own figure.
std::vector<LaneMarks> classMarks(const Timeline& t, const StyleState* st, QsoClass c,
                                  const std::vector<int>& laneOfBand, const char* what) {
  std::vector<LaneMarks> lanes(t.lanes.names.size());
  const int k = static_cast<int>(c);
  for (long i = 0; i < t.size(); ++i) {
    long long q = 0;
    int lane = -1;
    if (st != nullptr) {
      const StyleMinute& cell = st->minutes[t.firstMinute + i];
      q = cell.qsos[k];
      lane = laneOfBand[cell.band[k] < kSplitBands ? cell.band[k] : 0];
    } else if (c == QsoClass::kUnknown) {
      q = t.qsosAt(i);
      lane = t.bandAt(i);
    }
    if (q <= 0 || lane < 0) continue;
    std::vector<Segment>& marks = lanes[static_cast<std::size_t>(lane)].spans;
    if (!marks.empty() && i - marks.back().end < kMarkJoin) {
      marks.back().end = i + 1;
      marks.back().qsos += q;
    } else {
      marks.push_back({lane, i, i + 1, q});
    }
  }
  for (std::size_t b = 0; b < lanes.size(); ++b) {
    LaneMarks& lane = lanes[b];
    if (lane.spans.empty()) continue;
    long long qsoCount = 0, minutes = 0;
    for (const Segment& g : lane.spans) qsoCount += g.qsos;
    if (st != nullptr) {
      qsoCount = 0;
      for (int code = 0; code < kSplitBands; ++code) {
        if (laneOfBand[code] == static_cast<int>(b))
          qsoCount += st->split.totals().byBand[code][k].qsos;
      }
    }
    Page a(256), title(96);
    a.raw(" data-band=\"").text(t.lanes.names[b]).raw("\" data-qsos=\"").num(qsoCount);
    a.raw("\" data-marks=\"");
    bool firstMark = true;
    for (const Segment& g : lane.spans) {
      a.raw(firstMark ? "" : " ").num(g.start).raw(":").num(g.end - g.start).raw(":").num(g.qsos);
      firstMark = false;
      minutes += g.end - g.start;
    }
    a.raw("\"");
    lane.attributes = a.take();
    title.text(laneName(static_cast<int>(b), t.lanes.names[b])).raw(": ");
    qsos(title, qsoCount);
    title.raw(" ").raw(what).raw(", marked over ");
    appendDuration(title, minutes);
    lane.title = title.take();
  }
  return lanes;
}

// A lane's marks of one class as one path of strokes along the line y of the lane, as thick as
// the class's style sheet says (a tall bar for a run, a low one for S&P, a thin one else).
void drawMarks(Page& p, const TimeAxis& a, const Timeline& t, const LaneMarks& lane,
               const char* cls, double y) {
  if (lane.spans.empty()) return;
  p.raw("<path class=\"").raw(cls).raw("\"").raw(lane.attributes).raw(" d=\"");
  // Every stroke of the lane is on its line: " y H", written once.
  Page line(32);
  line.raw(" ").coord(y).raw("H");
  const std::string atLine = line.take();
  for (const Segment& g : lane.spans) {
    const double x0 = a.x(t.first + g.start), x1 = std::max(a.x(t.first + g.end), x0 + 1.4);
    p.stroke(x0, atLine, x1);
  }
  p.raw("\"><title>").raw(lane.title).raw("</title></path>");
}

void bandMapChart(Page& p, const RunModel& m, const TimeAxis& axis, const Timeline& t) {
  const Figures& f = m.figures;
  const long minBreak = f.minbreak;
  const std::vector<Segment> segments = bandSegments(t, minBreak);
  if (segments.empty()) return;
  const StyleState* st = m.style.figures();
  const bool told = st != nullptr && !st->split.cannotSplit();
  const int count = static_cast<int>(t.lanes.names.size());
  std::vector<long long> perBand(count, 0);
  for (const Segment& g : segments) perBand[g.band] += g.qsos;
  // The lane of each band code of the split, -1 for none.
  std::vector<int> laneOfBand(kSplitBands, -1);
  for (int code = 1; code < kSplitBands && code < MinuteTimeline::kBandCodes; ++code)
    laneOfBand[code] = t.laneOfCode[code];
  const std::vector<LaneMarks> runs =
      told ? runMarks(t, *st, laneOfBand) : std::vector<LaneMarks>(count);
  const std::vector<LaneMarks> sp =
      told ? classMarks(t, st, QsoClass::kSearchPounce, laneOfBand, "S&amp;P")
           : std::vector<LaneMarks>(count);
  const std::vector<LaneMarks> unknown =
      classMarks(t, st, QsoClass::kUnknown, laneOfBand, "of no known frequency");
  bool anyUnknown = false;
  for (const LaneMarks& lane : unknown) anyUnknown |= !lane.spans.empty();

  Page alt(1024);
  alt.raw("Band map, run or search and pounce (S&P), of ").num(segments.size());
  alt.raw(" stints on the bands: ");
  if (!told) {
    alt.raw(
        "run and S&P cannot be told, as the log's frequencies are band edges or band names "
        "only; ");
  } else {
    const SplitTotals& totals = st->split.totals();
    alt.num(st->split.runsFound()).raw(st->split.runsFound() == 1 ? " run of " : " runs of ");
    qsos(alt, totals.overall[static_cast<int>(QsoClass::kRun)].qsos);
    alt.raw(" and ");
    qsos(alt, totals.overall[static_cast<int>(QsoClass::kSearchPounce)].qsos);
    alt.raw(" S&P; ");
  }
  bool firstLane = true;
  for (int b = 0; b < count; ++b) {
    if (perBand[b] == 0) continue;
    alt.raw(firstLane ? "" : "; ").raw(laneName(b, t.lanes.names[b])).raw(" ");
    firstLane = false;
    if (!told) {
      qsos(alt, perBand[b]);
      continue;
    }
    long long run = 0, pounce = 0;
    for (int code = 0; code < kSplitBands; ++code) {
      if (laneOfBand[code] != b) continue;
      run += st->split.totals().byBand[code][static_cast<int>(QsoClass::kRun)].qsos;
      pounce += st->split.totals().byBand[code][static_cast<int>(QsoClass::kSearchPounce)].qsos;
    }
    alt.num(run).raw(" run, ").num(pounce).raw(" S&P");
  }
  alt.raw(".");
  const std::string text = alt.take();

  openFigure(p, "bandmap", "Band map: run or search and pounce on each band");
  classKeys(p, told, anyUnknown);
  if (!told && st != nullptr) {
    p.raw(
        "<p class=\"note\">Run and S&amp;P cannot be told: the log's frequencies are band "
        "edges or band names only.</p>");
  } else if (told && st->split.runsFound() > static_cast<std::int64_t>(st->split.runs().size())) {
    p.raw("<p class=\"note\">The first ").num(static_cast<long long>(st->split.runs().size()));
    p.raw(" runs of ").num(st->split.runsFound()).raw(" are drawn.</p>");
  }
  const double top = 14, lane = 22, bottom = top + lane * count;
  for (const Layout& l : kLayouts) {
    const TimeAxis a = axisFor(axis, l);
    openDrawing(p, "bandmap", l, bottom + 4 + timeAxisHeight(l, a), text);
    auto laneTop = [&](int b) { return top + lane * (count - 1 - b); };
    const bool keys = l.left >= 56;  // room for the band's colour beside its name
    for (int b = 0; b < count; ++b) {
      rectStart(p, "lane", a.left, laneTop(b) + 1, a.right - a.left, lane - 2);
      p.raw("/>");
      if (keys) {
        rectStart(p, bandMark(Mark::kKey, f, t.lanes.names[b]), a.left - 16, laneTop(b) + 6, 10,
                  10);
        p.raw("/>");
      }
      // Above 10 m the band's own token ("144", "1.2G"), short enough for the margin.
      fitLabel(p, l, a.left - (keys ? 20 : 4), laneTop(b) + 15,
               b < kBands ? laneName(b, t.lanes.names[b]) : t.lanes.names[b], "end", "small");
    }
    fitTimeAxis(p, l, a, bottom + 4, top);
    // The band changes: one thin line from a stint to the next on another band, where no off
    // period lies between them; drawn first, under the marks; not on a phone, where they would
    // cover the marks.
    bool hops = false;
    for (std::size_t k = 1; k < segments.size() && l.width >= kTabletFrom; ++k) {
      const Segment &from = segments[k - 1], &to = segments[k];
      if (from.band == to.band || (minBreak > 0 && to.start - from.end >= minBreak)) continue;
      p.raw(hops ? "M" : "<path class=\"hop\" d=\"M").coord(a.x(t.first + to.start)).raw(" ");
      p.coord(laneTop(from.band) + lane / 2).raw("V").coord(laneTop(to.band) + lane / 2);
      hops = true;
    }
    if (hops) p.raw("\"/>");
    for (int b = 0; b < count; ++b) {
      const auto k = static_cast<std::size_t>(b);
      drawMarks(p, a, t, runs[k], "run", laneTop(b) + lane / 2);     // 16 high
      drawMarks(p, a, t, sp[k], "sp", laneTop(b) + lane - 7);        // 8 high
      drawMarks(p, a, t, unknown[k], "unk", laneTop(b) + lane / 2);  // 4 high
    }
    closeDrawing(p);
  }
  closeFigure(p);
}

// ---- 7. the operating time

void operatingChart(Page& p, const RunModel& m, const TimeAxis& axis) {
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
  const std::string text = alt.take();

  openFigure(p, "operating", "On and off times");
  const double top = 30, bottom = 62;
  for (const Layout& l : kLayouts) {
    const TimeAxis a = axisFor(axis, l);
    openDrawing(p, "operating", l, bottom + 4 + timeAxisHeight(l, a), text);
    rectStart(p, "idle", a.left, top, a.right - a.left, bottom - top);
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
      Page d(24);
      appendDuration(d, q.end - q.start);
      const std::string duration = d.take();
      if (x1 - x0 >= textWidth(duration, Font::kSmall) + 4)
        fitLabel(p, l, (x0 + x1) / 2, top - 6, duration, "middle",
                 cls[1] == 'n' ? "small" : "small muted");
    };
    for (const Period& q : off) period(q, "off");
    for (const Period& q : on) period(q, "on");
    fitLabel(p, l, a.left - 6, (top + bottom) / 2 + 4, "on", "end", "small");
    fitTimeAxis(p, l, a, bottom + 4, bottom + 4);
    closeDrawing(p);
  }
  closeFigure(p);
}

// ---- 2. the running total, with the best windows

void cumulativeChart(Page& p, const Figures& f, const TimeAxis& axis, const Timeline& t) {
  long long total = 0;
  for (long i = 0; i < t.size(); ++i) total += t.qsosAt(i);
  if (total <= 0) return;
  struct Window {
    int minutes;
    long long rate, qsos;
    long start;
    std::string label;
  };
  std::vector<Window> windows;
  for (const BestWindow& w : f.best) {
    const auto s = w.found ? timelineTime(f, w.start) : std::nullopt;
    if (!s || w.rate <= 0) continue;
    Page l(96);
    l.raw("best ").num(w.minutes).raw(" min: ").num(w.rate).raw("/h, ");
    appendClock(l, *s);
    l.raw("\u2013");
    appendClock(l, *s + w.minutes - 1);
    windows.push_back({w.minutes, w.rate, w.qsos, *s, l.take()});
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
  const std::string text = alt.take();

  const std::vector<MinuteGain> gains = gainsOf(t, false);
  openFigure(p, "cumulative", "Running total of QSOs, with the best 60, 30 and 10 minutes");
  for (const Layout& l : kLayouts) {
    const TimeAxis a = axisFor(axis, l);
    const double top = 56, bottom = top + plotHeight(l, 196);
    openDrawing(p, "cumulative", l, bottom + timeAxisHeight(l, a), text);
    Scale s(bottom, top, total);
    fitValueAxis(p, l, s, "QSOs so far");
    fitTimeAxis(p, l, a, bottom, bottom);
    int row = 0;
    for (const Window& w : windows) {
      const double x0 = a.x(w.start), x1 = std::max(a.x(w.start + w.minutes), x0 + 1.6);
      rectStart(p, "window", x0, top, x1 - x0, bottom - top);
      p.raw(" data-minutes=\"").num(w.minutes).raw("\" data-rate=\"").num(w.rate);
      p.raw("\" data-qsos=\"").num(w.qsos).raw("\"/>");
      const double y = 14 + 13 * row++;
      const double mid = (x0 + x1) / 2;
      line(p, "axis", mid, y + 3, mid, top);
      const bool right = mid > (a.left + a.right) / 2;
      fitLabel(p, l, right ? mid - 4 : mid + 4, y, w.label, right ? "end" : "start", "small");
    }
    stepLine(p, "line", a, s, t, gains);
    closeDrawing(p);
  }
  closeFigure(p);
}

// ---- 5. new multipliers over time

void multiplierChart(Page& p, const TimeAxis& axis, const Timeline& t) {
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
  const std::string text = alt.take();
  const std::vector<MinuteGain> gains = gainsOf(t, true);
  openFigure(p, "multipliers", "New multipliers over time (running total)");
  for (const Layout& l : kLayouts) {
    const TimeAxis a = axisFor(axis, l);
    const double top = 20, bottom = top + plotHeight(l, 188);
    openDrawing(p, "multipliers", l, bottom + timeAxisHeight(l, a), text);
    Scale s(bottom, top, total);
    fitValueAxis(p, l, s, "Multipliers so far");
    fitTimeAxis(p, l, a, bottom, bottom);
    stepLine(p, "mline", a, s, t, gains);
    closeDrawing(p);
  }
  closeFigure(p);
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
  const std::string text = alt.take();
  openFigure(p, "histogram", "Per-minute rates: how many minutes had each number of QSOs");
  for (const Layout& l : kLayouts) {
    const double top = 24, bottom = top + plotHeight(l, 176);
    openDrawing(p, "histogram", l, bottom + 46, text);
    Scale s(bottom, top, most);
    fitValueAxis(p, l, s, "Minutes");
    // A slot per count of QSOs from 1 to the best; a few counts do not fill the whole width.
    const double slot = std::min((l.right - l.left) / static_cast<double>(kmax), 56.0);
    line(p, "axis", l.left, bottom, l.left + slot * static_cast<double>(kmax) + 4, bottom);
    long long every = 1;  // a count labelled every so many, as far apart as the labels are wide
    const double wide = textWidth(std::to_string(kmax), Font::kSmall) + 4;
    for (const long long e : {1LL, 2LL, 5LL, 10LL, 20LL, 50LL}) {
      every = e;
      if (slot * static_cast<double>(e) >= wide) break;
    }
    for (long long k = 1; k <= kmax; ++k) {
      if (k % every == 0 || (k == 1 && slot * static_cast<double>(every - 1) >= wide))
        fitLabel(p, l, l.left + slot * (static_cast<double>(k) - 0.5), bottom + 16,
                 std::to_string(k), "middle", "small");
    }
    for (const Row& row : rows) {
      const long long k = row.k, n = row.n;
      if (n <= 0 || k <= 0) continue;
      const double x0 = l.left + slot * static_cast<double>(k - 1) + std::min(slot * 0.15, 4.0);
      const double w = slot - 2 * std::min(slot * 0.15, 4.0);
      rectStart(p, "bar hbar", x0, s.at(static_cast<double>(n)), w,
                s.at(0) - s.at(static_cast<double>(n)));
      p.raw(" data-rate=\"").num(k).raw("\" data-minutes=\"").num(n).raw("\"><title>").num(n);
      p.raw(n == 1 ? " minute with " : " minutes with ").num(k).raw(k == 1 ? " QSO" : " QSOs");
      p.raw("</title></rect>");
      const std::string count = std::to_string(n);
      if (slot >= textWidth(count, Font::kSmall) + 2)
        fitLabel(p, l, x0 + w / 2, s.at(static_cast<double>(n)) - 4, count, "middle", "small");
    }
    fitLabel(p, l, l.left, bottom + 34, "QSOs in one minute", "start", "small muted");
    closeDrawing(p);
  }
  closeFigure(p);
}

// ---- 6. continents and countries: horizontal bars stacked by band

// A row of a chart of horizontal bars: its name, what its data- attribute holds, its band-table
// row and its share.
struct BarRow {
  std::string name;
  std::string_view key;
  const int* row;
  double percent;
};

// The name of a row cut, with an ellipsis, to the width of the names' column.
std::string nameWithin(const std::string& name, double width) {
  if (textWidth(name, Font::kSmall) <= width) return name;
  std::string cut = name;
  while (!cut.empty() && textWidth(cut + "\u2026", Font::kSmall) > width) {
    cut.pop_back();
    while (!cut.empty() && (static_cast<unsigned char>(cut.back()) & 0xC0) == 0x80) cut.pop_back();
    if (!cut.empty() && static_cast<unsigned char>(cut.back()) >= 0xC0) cut.pop_back();
  }
  return cut + "\u2026";
}

// One chart of horizontal bars; `tag` names the rows' data- attribute.
void stackedRows(Page& p, const char* kind, const char* title, const std::vector<BarRow>& rows,
                 const char* tag, const std::string& alt) {
  long long most = 0;
  bool others = false;
  double names = 0, values = 0;
  std::vector<std::string> shares;
  for (const BarRow& r : rows) {
    most = std::max(most, static_cast<long long>(r.row[kTotalColumn]));
    others |= forEachBand(r.row, r.row[kTotalColumn], [](std::string_view, long long) {});
    names = std::max(names, textWidth(r.name, Font::kSmall));
    Page v(32);
    v.num(r.row[kTotalColumn]).raw(" (").decimal1(r.percent).raw(" %)");
    shares.push_back(v.take());
    values = std::max(values, textWidth(shares.back(), Font::kSmall));
  }
  // Each bar's QSOs, class and text after its coordinates (its data-, its title): the same in
  // every layout, so written once.
  struct Bar {
    long long n;
    const char* cls;
    std::string tail;
  };
  std::vector<std::vector<Bar>> bars(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const BarRow& r = rows[i];
    forEachBand(r.row, r.row[kTotalColumn], [&](std::string_view band, long long n) {
      Page tail(160);
      tail.raw(" data-").raw(tag).raw("=\"").text(r.key).raw("\" data-band=\"");
      tail.text(band).raw("\" data-count=\"").num(n).raw("\"><title>");
      tail.text(r.name).raw(", ").text(bandLabel(band)).raw(": ");
      qsos(tail, n);
      tail.raw("</title></rect>");
      bars[i].push_back({n, markClass(Mark::kBar, bandIndex(band)), tail.take()});
    });
  }
  openFigure(p, kind, title);
  bandKeys(p, others);
  const double rowHeight = 22, top = 8, bottom = top + rowHeight * static_cast<double>(rows.size());
  for (const Layout& l : kLayouts) {
    openDrawing(p, kind, l, bottom + 40, alt);
    const double namesRight = std::min(names + 8, l.width * 0.4);
    const double right = l.width - values - 8;
    const int ticks = std::clamp(static_cast<int>((right - namesRight) / 60), 2, 5);
    const long long step = niceStep(most < 1 ? 1 : most, ticks);
    const long long scaleTop = (most < 1 ? 1 : (most + step - 1) / step) * step;
    auto x = [&](double v) {
      return namesRight + (right - namesRight) * v / static_cast<double>(scaleTop);
    };
    for (long long v = 0; v <= scaleTop; v += step) {
      line(p, "grid", x(static_cast<double>(v)), top, x(static_cast<double>(v)), bottom);
      fitLabel(p, l, x(static_cast<double>(v)), bottom + 14, std::to_string(v), "middle", "small");
    }
    fitLabel(p, l, x(static_cast<double>(scaleTop)), bottom + 30, "QSOs", "end", "small muted");
    double y = top;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const BarRow& r = rows[i];
      fitLabel(p, l, namesRight - 6, y + 15, nameWithin(r.name, namesRight - 8), "end", "small");
      long long before = 0;
      for (const Bar& b : bars[i]) {
        const double x0 = x(static_cast<double>(before)), x1 = x(static_cast<double>(before + b.n));
        before += b.n;
        rectStart(p, b.cls, x0, y + 3, x1 - x0, rowHeight - 6);
        p.raw(b.tail);
      }
      fitLabel(p, l, x(static_cast<double>(before)) + 5, y + 15, shares[i], "start", "small");
      y += rowHeight;
    }
    closeDrawing(p);
  }
  closeFigure(p);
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
  stackedRows(p, "continents", "Continents, by band", list, "continent", alt.take());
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
  stackedRows(p, "countries", "The most-worked countries (up to 20), by band", list, "prefix",
              alt.take());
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
