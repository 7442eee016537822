// The charts' drawing: every element of an SVG chart is written here, its numbers by the page's
// coordinates and its texts escaped.
#include "export/svg.h"

namespace qvn::html {

namespace {

constexpr const char* kMarkClasses[3][kBands + 1] = {
    {"key b160", "key b80", "key b40", "key b20", "key b15", "key b10", "key bx"},
    {"bar b160", "bar b80", "bar b40", "bar b20", "bar b15", "bar b10", "bar bx"},
    {"seg b160", "seg b80", "seg b40", "seg b20", "seg b15", "seg b10", "seg bx"}};

// The colours of the bands above 10 m, in the order the log's bands take them.
constexpr int kVhfColours = 6;
constexpr const char* kVhfMarkClasses[3][kVhfColours] = {
    {"key v0", "key v1", "key v2", "key v3", "key v4", "key v5"},
    {"bar v0", "bar v1", "bar v2", "bar v3", "bar v4", "bar v5"},
    {"seg v0", "seg v1", "seg v2", "seg v3", "seg v4", "seg v5"}};

}  // namespace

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
  if (cls) p.raw("\" class=\"").raw(cls);
  p.raw("\">").text(text).raw("</text>");
}

void line(Page& p, const char* cls, double x1, double y1, double x2, double y2) {
  p.raw("<line class=\"").raw(cls).raw("\" x1=\"").coord(x1).raw("\" y1=\"").coord(y1);
  p.raw("\" x2=\"").coord(x2).raw("\" y2=\"").coord(y2).raw("\"/>");
}

void rectStart(Page& p, const char* cls, double x, double y, double w, double h) {
  p.raw("<rect class=\"").raw(cls).raw("\" x=\"").coord(x).raw("\" y=\"").coord(y);
  p.raw("\" width=\"").coord(w).raw("\" height=\"").coord(h).raw("\"");
}

const char* markClass(Mark mark, int b) {
  return kMarkClasses[static_cast<int>(mark)][b >= 0 && b < kBands ? b : kBands];
}

const char* vhfMarkClass(Mark mark, int k) {
  return kVhfMarkClasses[static_cast<int>(mark)][k >= 0 ? k % kVhfColours : 0];
}

void bandLegend(Page& p, double x, double y, bool others,
                const std::vector<std::string>& vhfNames) {
  const int vhf = static_cast<int>(vhfNames.size());
  const int entries = kBands + vhf + (others ? 1 : 0);
  double step = 66;
  if (x + step * entries > kRight) step = (kRight - x) / entries;
  for (int e = 0; e < entries; ++e) {
    const double at = x + e * step;
    const bool band = e < kBands, above = !band && e < kBands + vhf;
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

long long niceStep(long long max, int ticks) {
  long long step = 1;
  for (;;) {
    for (const long long m : {1, 2, 5}) {
      if (max <= step * m * ticks) return step * m;
    }
    step *= 10;
  }
}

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

long floorHour(long m) { return m / 60 * 60 - (m % 60 < 0 ? 60 : 0); }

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

void utc(Page& p, long minute) {
  appendTime(p, minute);
  p.raw(" UTC");
}

void qsos(Page& p, long long n) { p.num(n).raw(n == 1 ? " QSO" : " QSOs"); }

}  // namespace qvn::html
