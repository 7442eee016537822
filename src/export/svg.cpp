// The charts' drawing: every element of an SVG chart is written here, its numbers by the page's
// coordinates and its texts escaped.
#include "export/svg.h"

#include <algorithm>
#include <string>
#include <vector>

namespace qvn::html {

namespace {

// The rows follow the values of Mark, which markClass() uses as the index: key, bar, segment. The
// last column, bx, is for what belongs to none of the named bands.
constexpr const char* kMarkClasses[3][kBands + 1] = {
    {"key b160", "key b80", "key b40", "key b20", "key b15", "key b10", "key bx"},
    {"bar b160", "bar b80", "bar b40", "bar b20", "bar b15", "bar b10", "bar bx"},
    {"seg b160", "seg b80", "seg b40", "seg b20", "seg b15", "seg b10", "seg bx"}};

// The colours of the bands above 10 m, in the order the log's bands take them.
constexpr int kVhfColours = 6;
// The rows are ordered as above, but there is no column for the rest: vhfMarkClass() starts again
// at v0 after v5.
constexpr const char* kVhfMarkClasses[3][kVhfColours] = {
    {"key v0", "key v1", "key v2", "key v3", "key v4", "key v5"},
    {"bar v0", "bar v1", "bar v2", "bar v3", "bar v4", "bar v5"},
    {"seg v0", "seg v1", "seg v2", "seg v3", "seg v4", "seg v5"}};

}  // namespace

// Leaves the figure, the div and the svg open for the chart's elements; closeChart() closes them
// in reverse order. The alt text is taken once and written twice, as the label and as the title.
// The kind and title go in raw, so they have to be fit for markup as they stand.
void openChart(Page& p, const char* kind, const char* title, double height, Page& alt) {
  const std::string text = alt.take();
  p.raw("<figure class=\"chart\" id=\"chart-").raw(kind).raw("\"><figcaption><h3>").raw(title);
  p.raw("</h3></figcaption><div class=\"scroll\"><svg class=\"qchart\" data-chart=\"").raw(kind);
  p.raw("\" viewBox=\"0 0 800 ").coord(height).raw("\" role=\"img\" aria-label=\"").text(text);
  p.raw("\"><title>").text(text).raw("</title>");
}

void closeChart(Page& p) { p.raw("</svg></div></figure>\n"); }

void label(Page& p, double x, double y, std::string_view text, const char* anchor,
           const char* cls) {
  p.raw("<text x=\"").coord(x).raw("\" y=\"").coord(y).raw("\" text-anchor=\"").raw(anchor);
  // The quote that ends text-anchor is the first character of whichever piece follows, so a null
  // class leaves the tag well formed.
  if (cls) p.raw("\" class=\"").raw(cls);
  p.raw("\">").text(text).raw("</text>");
}

void line(Page& p, const char* cls, double x1, double y1, double x2, double y2) {
  p.raw("<line class=\"").raw(cls).raw("\" x1=\"").coord(x1).raw("\" y1=\"").coord(y1);
  p.raw("\" x2=\"").coord(x2).raw("\" y2=\"").coord(y2).raw("\"/>");
}

// The tag stays open so that the caller can add attributes or a child element; the caller has to
// close it, as bandLegend() does with "/>".
void rectStart(Page& p, const char* cls, double x, double y, double w, double h) {
  p.raw("<rect class=\"").raw(cls).raw("\" x=\"").coord(x).raw("\" y=\"").coord(y);
  p.raw("\" width=\"").coord(w).raw("\" height=\"").coord(h).raw("\"");
}

const char* markClass(Mark mark, int b) {
  return kMarkClasses[static_cast<int>(mark)][b >= 0 && b < kBands ? b : kBands];
}

// The colours repeat after six: k = 6 gives v0 again and k = 7 gives v1. A negative k gives v0.
const char* vhfMarkClass(Mark mark, int k) {
  return kVhfMarkClasses[static_cast<int>(mark)][k >= 0 ? k % kVhfColours : 0];
}

void bandLegend(Page& p, double x, double y, bool others,
                const std::vector<std::string>& vhfNames) {
  const int vhf = static_cast<int>(vhfNames.size());
  const int entries = kBands + vhf + (others ? 1 : 0);
  double step = 66;
  // Entries stand 66 apart unless the row would pass kRight; then they share the room evenly. Ten
  // entries with 520 units left need 660, so the step becomes 52.
  if (x + step * entries > kRight) step = (kRight - x) / entries;
  for (int e = 0; e < entries; ++e) {
    const double at = x + e * step;
    const bool band = e < kBands, above = !band && e < kBands + vhf;
    // One row holds the fixed bands, then the VHF names, then "others". The swatch's top is 10
    // above the baseline, so that its 11 units line up with the text.
    rectStart(p,
              band    ? markClass(Mark::kKey, e)
              : above ? vhfMarkClass(Mark::kKey, e - kBands)
                      : markClass(Mark::kKey, kBands),
              at, y - 10, 11, 11);
    p.raw("/>");
    label(p, at + 15, y,
          band    ? std::string(kBandNames[e]) + " m"
          : above ? vhfNames[static_cast<std::size_t>(e - kBands)]
                  : std::string("others"),
          "start", "small");
  }
}

// The smallest of 1, 2, 5, 10, 20, 50 and so on whose multiple by ticks reaches max. For max 37
// and 5 ticks, 5 reaches only 25, so the step is 10. ticks has to be at least 1, or a positive max
// is never reached.
long long niceStep(long long max, int ticks) {
  long long step = 1;
  for (;;) {
    for (const long long m : {1, 2, 5}) {
      if (max <= step * m * ticks) return step * m;
    }
    step *= 10;
  }
}

// The step has to be set before top, which is max rounded up to a whole number of steps: 37 with
// step 10 gives 40. A max below 1 counts as 1, so that top is not 0 even for a chart without data.
Scale::Scale(double lowAt, double highAt, long long max, int ticks) : low(lowAt), high(highAt) {
  step = niceStep(max < 1 ? 1 : max, ticks);
  top = (max < 1 ? 1 : (max + step - 1) / step) * step;
}

void valueAxis(Page& p, const Scale& s, const char* title) {
  for (long long v = 0; v <= s.top; v += s.step) {
    line(p, "grid", kLeft, s.at(v), kRight, s.at(v));
    label(p, kLeft - 6, s.at(v) + 4, std::to_string(v), "end", "small");
  }
  line(p, "axis", kLeft, s.low, kLeft, s.high);
  p.raw("<text class=\"small\" text-anchor=\"middle\" transform=\"translate(14 ");
  p.raw("").coord((s.low + s.high) / 2).raw(") rotate(-90)\">").text(title).raw("</text>");
}

// Division truncates towards zero, so a negative minute inside an hour needs one hour less: -30
// gives -60, while -60 stays -60.
long floorHour(long m) { return m / 60 * 60 - (m % 60 < 0 ? 60 : 0); }

// The loop goes by whole hours from a.start, so a.start has to lie on an hour for the ticks to
// stand where their labels say.
void timeAxis(Page& p, const TimeAxis& a, double y, double gridTop) {
  line(p, "axis", kLeft, y, kRight, y);
  const long hours = (a.end - a.start) / 60;
  long step = 1;
  // Takes the first step that leaves at most 16 intervals, else 96: a 48-hour axis passes over 1
  // and 2 and settles on 3.
  for (const long s : {1L, 2L, 3L, 6L, 12L, 24L, 48L, 96L}) {
    step = s;
    if (hours / s <= 16) break;
  }
  double lastDate = -1000;
  for (long m = a.start; m <= a.end; m += 60) {
    const long hourOfDay = (m / 60) % 24;
    // Steps of a day or more tick at midnight only, on days counted from 1970 and not from the
    // axis's start: a step of 48 takes every second day.
    const bool tick =
        step < 24 ? hourOfDay % step == 0 : hourOfDay == 0 && (m / 1440) % (step / 24) == 0;
    if (!tick) continue;
    const double x = a.x(m);
    if (gridTop < y) line(p, "grid", x, gridTop, x, y);
    line(p, "axis", x, y, x, y + 4);
    Page t(8);
    t.raw(hourOfDay < 10 ? "0" : "").num(hourOfDay);
    label(p, x, y + 16, t.take(), "middle", "small");
    // The first tick gets a date even when it is not midnight; later dates need a midnight and
    // more than 70 units from the last one. The starting value of lastDate marks that none is
    // written yet.
    if ((hourOfDay == 0 || lastDate < -999) && x - lastDate > 70 && x < kRight - 20) {
      Page d(16);
      appendDate(d, m);
      label(p, x, y + 30, d.take(), hourOfDay == 0 ? "middle" : "start", "small muted");
      lastDate = x;
    }
  }
  label(p, kRight, y + 44, "Hour (UTC), date below", "end", "small muted");
}

namespace {

// The advance widths of DejaVu Sans and of DejaVu Sans Bold, characters 32 to 126, in
// thousandths of an em.
constexpr unsigned short kBook[95] = {
    318, 401, 460, 838, 636, 950, 780, 275, 390, 390, 500, 838, 318, 361,  318, 337, 636, 636, 636,
    636, 636, 636, 636, 636, 636, 636, 337, 337, 838, 838, 838, 531, 1000, 684, 686, 698, 770, 632,
    575, 775, 752, 295, 295, 656, 557, 863, 748, 787, 603, 787, 695, 635,  611, 732, 684, 989, 685,
    611, 685, 390, 337, 390, 838, 500, 500, 613, 635, 550, 635, 615, 352,  635, 634, 278, 278, 579,
    278, 974, 634, 612, 635, 635, 411, 521, 392, 634, 592, 818, 592, 592,  525, 636, 337, 636, 838};
constexpr unsigned short kBold[95] = {
    348,  456, 521, 838, 696, 1002, 872, 306,  457, 457, 523, 838, 380, 415,  380, 365,
    696,  696, 696, 696, 696, 696,  696, 696,  696, 696, 400, 400, 838, 838,  838, 580,
    1000, 774, 762, 734, 830, 683,  683, 821,  837, 372, 372, 775, 637, 995,  837, 850,
    733,  850, 770, 720, 682, 812,  774, 1103, 771, 724, 725, 457, 365, 457,  838, 500,
    500,  675, 716, 593, 716, 678,  435, 716,  712, 343, 343, 665, 343, 1042, 712, 687,
    716,  716, 493, 595, 478, 712,  652, 924,  645, 652, 582, 712, 365, 712,  838};

constexpr double kMargin = 2;        // between a label and the edge of the view box
constexpr double kLabelGap = 6;      // between two labels of one row
constexpr double kTickSpacing = 40;  // at least, between two hour ticks

// The dates under a time axis: each day's, start-anchored at its first hour on the axis (moved
// in from the right edge), on the first row where it overlaps no other, else on the second.
struct DateLabel {
  long day;  // days since 1970
  double x;
  // 0 for the first row, 1 for the second, -1 until planAxis() has placed it.
  int row;
};
// Worked out afresh by timeAxisHeight() and by fitTimeAxis(); the same layout and axis give the
// same plan, so the height reserved matches the rows drawn.
struct AxisPlan {
  long step = 1;  // hours between two ticks
  std::vector<DateLabel> dates;
  int rows = 1;
};

// Rounds down for minutes before 1970 too: minute -1 falls on day -1, where plain division would
// give 0.
long floorDay(long minute) { return minute / 1440 - (minute % 1440 < 0 ? 1 : 0); }

// Measured in the small font because fitTimeAxis() draws the dates with the class "small muted".
double dateWidth(long day) {
  Page d(16);
  appendDate(d, day * 1440);
  return textWidth(d.take(), Font::kSmall);
}

AxisPlan planAxis(const Layout& l, const TimeAxis& a) {
  AxisPlan plan;
  // Expects a.end after a.start. With 700 units for 48 hours an hour takes about 14.6; a step of 2
  // gives 29 and a step of 3 gives 43.8, the first to reach kTickSpacing.
  const double perHour = (a.right - a.left) * 60.0 / static_cast<double>(a.end - a.start);
  for (const long s : {1L, 2L, 3L, 4L, 6L, 8L, 12L, 24L, 48L, 96L, 192L}) {
    plan.step = s;
    if (static_cast<double>(s) * perHour >= kTickSpacing) break;
  }
  // The dates of the days whole on the axis first, each on the first row, then those of the
  // first and last days that the axis holds only in part, where they fit on that row, else
  // on the second.
  struct Placed {
    double from, to;
    int row;
  };
  std::vector<Placed> placed;
  // The end is exclusive: an axis that ends exactly at midnight gets no date for the day that
  // begins there.
  for (long day = floorDay(a.start); day * 1440 < a.end; ++day) {
    const double w = dateWidth(day);
    // The right edge is applied first and the left margin last, so a label too wide for both still
    // starts inside the box. With a width of 800 and a date 60 wide, x is at most 738.
    const double x =
        std::max(std::min(a.x(std::max(day * 1440, a.start)), l.width - kMargin - w), kMargin);
    plan.dates.push_back({day, x, -1});
    placed.push_back({x, x + w, -1});
  }
  const auto fitsOn = [&](std::size_t i, int row) {
    for (std::size_t k = 0; k < placed.size(); ++k) {
      // Labels not placed yet have row -1 and so block nothing, which is what gives the whole days
      // their precedence.
      if (k != i && placed[k].row == row && placed[i].from < placed[k].to + kLabelGap &&
          placed[k].from < placed[i].to + kLabelGap)
        return false;
    }
    return true;
  };
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i < placed.size(); ++i) {
      const long day = plan.dates[i].day;
      const bool whole = day * 1440 >= a.start && (day + 1) * 1440 <= a.end;
      if (whole != (pass == 0)) continue;
      // A label that fits on neither row stays on the first, so there are never more than two
      // rows.
      placed[i].row = fitsOn(i, 0) ? 0 : fitsOn(i, 1) ? 1 : 0;
      plan.dates[i].row = placed[i].row;
      plan.rows = std::max(plan.rows, placed[i].row + 1);
    }
  }
  return plan;
}

}  // namespace

// Looks for the word anywhere in the class list, so "small muted" counts as small. A null class
// means the plain font, in line with label(), which then writes no class.
Font fontOfClass(const char* cls) {
  if (cls == nullptr) return Font::kText;
  const std::string_view c(cls);
  if (c.find("small") != std::string_view::npos) return Font::kSmall;
  if (c.find("big") != std::string_view::npos) return Font::kBig;
  return Font::kText;
}

// Estimates the width without a renderer, with 4 percent and one unit to spare. "00" in the small
// font is 1272 thousandths of an em, 13.99 at size 11, and comes out as about 15.6.
double textWidth(std::string_view text, Font font) {
  const unsigned short* widths = font == Font::kBig ? kBold : kBook;
  const double px = font == Font::kBig ? 13 : font == Font::kSmall ? 11 : 12;
  long em = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 32 && c < 127) {
      // The tables begin at the blank, character 32, hence the offset.
      em += widths[c - 32];
    } else if ((c & 0xC0) != 0x80) {  // the first byte of a character beyond ASCII
      // Counts a full em once for each such character; its continuation bytes add nothing, so a
      // two-byte letter is 1000 and not 2000.
      em += 1000;
    }
  }
  return static_cast<double>(em) * px / 1000.0 * 1.04 + 1;
}

// Unlike openChart() this opens no svg: openDrawing() adds a drawing for a given layout, with its
// own alt text, before closeFigure() ends the figure.
void openFigure(Page& p, const char* kind, const char* title) {
  p.raw("<figure class=\"chart fit\" id=\"chart-").raw(kind).raw("\"><figcaption><h3>");
  p.raw(title).raw("</h3></figcaption>");
}

void closeFigure(Page& p) { p.raw("</figure>\n"); }

// The legend as an HTML list outside the drawings. Its swatches repeat after six colours just as
// vhfMarkClass() does, so a band's key keeps the colour of its marks.
void bandKeys(Page& p, bool others, const std::vector<std::string>& vhfNames) {
  static constexpr const char* kSwatches[kBands + 1] = {"sw b160", "sw b80", "sw b40", "sw b20",
                                                        "sw b15",  "sw b10", "sw bx"};
  static constexpr const char* kVhfSwatches[kVhfColours] = {"sw v0", "sw v1", "sw v2",
                                                            "sw v3", "sw v4", "sw v5"};
  p.raw("<ul class=\"keys\">");
  for (int b = 0; b < kBands; ++b)
    p.raw("<li><span class=\"")
        .raw(kSwatches[b])
        .raw("\"></span>")
        .raw(kBandNames[b])
        .raw(" m</li>");
  for (std::size_t k = 0; k < vhfNames.size(); ++k) {
    p.raw("<li><span class=\"").raw(kVhfSwatches[k % kVhfColours]).raw("\"></span>");
    p.text(vhfNames[k]).raw("</li>");
  }
  if (others) p.raw("<li><span class=\"").raw(kSwatches[kBands]).raw("\"></span>others</li>");
  p.raw("</ul>");
}

void openDrawing(Page& p, const char* kind, const Layout& l, double height, std::string_view alt) {
  p.raw("<svg class=\"qchart l-").raw(l.name).raw("\" data-chart=\"").raw(kind);
  p.raw("\" data-layout=\"").raw(l.name).raw("\" viewBox=\"0 0 ").coord(l.width).raw(" ");
  p.coord(height).raw("\" role=\"img\" aria-label=\"").text(alt).raw("\"><title>").text(alt);
  p.raw("</title>");
}

void closeDrawing(Page& p) { p.raw("</svg>"); }

// Shifts a label that would pass the edge and returns the span it really covers, so that a caller
// can keep others clear of it. With a width of 800, a label 40 wide centred on 795 is moved to
// start at 758, is centred on 778 and returns 758 to 798.
Extent fitLabel(Page& p, const Layout& l, double x, double y, std::string_view text,
                const char* anchor, const char* cls) {
  const double w = textWidth(text, fontOfClass(cls));
  const std::string_view a(anchor);
  double from = a == "end" ? x - w : a == "middle" ? x - w / 2 : x;
  from = std::max(std::min(from, l.width - kMargin - w), kMargin);
  // The start is turned back into the point the anchor refers to, since the SVG still places the
  // text by its anchor.
  const double at = a == "end" ? from + w : a == "middle" ? from + w / 2 : from;
  label(p, at, y, text, anchor, cls);
  return {from, from + w};
}

// Keeps the time range and takes only the horizontal edges from the layout, so one axis can serve
// drawings of different widths.
TimeAxis axisFor(const TimeAxis& a, const Layout& l) {
  TimeAxis out = a;
  out.left = l.left;
  out.right = l.right;
  return out;
}

double timeAxisHeight(const Layout& l, const TimeAxis& a) {
  // The hours and dates take 30 and 14 for each date row, which is where the caption's baseline
  // lies, and 8 remain below it: 52 for one row, 66 for two.
  return 30 + 14 * planAxis(l, a).rows + 8;
}

void fitTimeAxis(Page& p, const Layout& l, const TimeAxis& a, double y, double gridTop) {
  const AxisPlan plan = planAxis(l, a);
  line(p, "axis", a.left, y, a.right, y);
  for (long m = a.start; m <= a.end; m += 60) {
    const long hourOfDay = (m / 60) % 24;
    // floorDay() keeps the choice of days steady before 1970 as well; with a step of 48 the days
    // with an even number get the tick.
    const bool tick = plan.step < 24 ? hourOfDay % plan.step == 0
                                     : hourOfDay == 0 && floorDay(m) % (plan.step / 24) == 0;
    if (!tick) continue;
    const double x = a.x(m);
    if (gridTop < y) line(p, "grid", x, gridTop, x, y);
    line(p, "axis", x, y, x, y + 4);
    Page t(8);
    t.raw(hourOfDay < 10 ? "0" : "").num(hourOfDay);
    fitLabel(p, l, x, y + 16, t.take(), "middle", "small");
  }
  for (const DateLabel& d : plan.dates) {
    Page t(16);
    appendDate(t, d.day * 1440);
    // planAxis() has already kept d.x inside the box for a start anchor, so label() is enough
    // here.
    label(p, d.x, y + 30 + 14 * d.row, t.take(), "start", "small muted");
  }
  fitLabel(p, l, a.right, y + 30 + 14 * plan.rows, "Hour (UTC), date below", "end", "small muted");
}

// Scale makes top a multiple of step, so the last grid line falls exactly on the top of the axis.
void fitValueAxis(Page& p, const Layout& l, const Scale& s, const char* title) {
  for (long long v = 0; v <= s.top; v += s.step) {
    line(p, "grid", l.left, s.at(static_cast<double>(v)), l.right, s.at(static_cast<double>(v)));
    fitLabel(p, l, l.left - 5, s.at(static_cast<double>(v)) + 4, std::to_string(v), "end", "small");
  }
  line(p, "axis", l.left, s.low, l.left, s.high);
  // A layout without axis titles still gets its grid, numbers and axis line.
  if (!l.axisTitles) return;
  p.raw("<text class=\"small\" text-anchor=\"middle\" transform=\"translate(14 ");
  p.coord((s.low + s.high) / 2).raw(") rotate(-90)\">").text(title).raw("</text>");
}

void utc(Page& p, long minute) {
  appendTime(p, minute);
  p.raw(" UTC");
}

// Only 1 takes the singular; 0 reads "0 QSOs".
void qsos(Page& p, long long n) { p.num(n).raw(n == 1 ? " QSO" : " QSOs"); }

}  // namespace qvn::html
