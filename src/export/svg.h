// The drawing of the page's charts: an inline SVG chart with its title and text alternative,
// its texts, lines and rectangles, the band marks, and the value and time axes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "export/html_page.h"

namespace qvn::html {

// The charts share one width, and the time charts one plot area, so that the hourly rates,
// the band map and the operating time line up above each other.
constexpr double kLeft = 58, kRight = 786;

// Opens a chart of the kind (its id and data-chart) with its title, its height in the 800 wide
// view box, and the text alternative gathered in alt (taken from it).
void openChart(Page& p, const char* kind, const char* title, double height, Page& alt);
void closeChart(Page& p);

// An SVG text; `anchor` is "start", "middle" or "end".
void label(Page& p, double x, double y, std::string_view text, const char* anchor = "start",
           const char* cls = nullptr);
void line(Page& p, const char* cls, double x1, double y1, double x2, double y2);
// The start of a rectangle element, its geometry written; the caller adds attributes and ends
// it with "/>" or with a <title> and "</rect>".
void rectStart(Page& p, const char* cls, double x, double y, double w, double h);

// The classes of a band's marks: its colour on a legend key, a bar or a band map segment; the
// grey of the bands above 10 m after the six.
enum class Mark { kKey, kBar, kSeg };
// The class of band b's mark (its index in kBandNames, or any other for the grey).
const char* markClass(Mark mark, int b);
// --modern: the class of the mark of the k-th band above 10 m that the log uses (0 its lowest,
// as the report's columns go), a colour of its own among the first six of them.
const char* vhfMarkClass(Mark mark, int k);
// The band palette's legend: the six bands, then each band above 10 m that the log uses by
// name (vhfNames, as the legend writes them: "50 MHz", "1.2 GHz"), then, with `others`, the grey
// of the QSOs that no band shown holds. The entries share the row from x to the right edge.
void bandLegend(Page& p, double x, double y, bool others,
                const std::vector<std::string>& vhfNames = {});

// The least of 1, 2 or 5 times a power of ten that divides 0..max into at most `ticks` steps.
long long niceStep(long long max, int ticks);

// A value scale from 0 up to a round number at least `max`.
struct Scale {
  double low, high;  // the screen positions of 0 and of `top`
  long long top, step;
  Scale(double lowAt, double highAt, long long max, int ticks = 5);
  double at(double v) const { return low + (high - low) * v / static_cast<double>(top); }
};

// The vertical value axis of a chart, with its grid and title.
void valueAxis(Page& p, const Scale& s, const char* title);

// The contest's time line: whole UTC hours, as minutes since 1970, over a plot from left to
// right.
struct TimeAxis {
  long start = 0, end = 0;
  double left = kLeft, right = kRight;
  double x(long minute) const {
    return left +
           (right - left) * static_cast<double>(minute - start) / static_cast<double>(end - start);
  }
};
// The whole hour of a minute (the one before it, for a minute before 1970).
long floorHour(long m);
// The time axis below a chart: hour ticks, the date under each midnight, the axis title.
void timeAxis(Page& p, const TimeAxis& a, double y, double gridTop);

// ---- charts laid out for the width they are shown at

// A layout of the page's charts for a range of widths. Each chart is drawn once for each
// layout, and the style sheet shows the one whose range holds the width of the chart's figure
// (a container query; without them, the wide one), scaled to that width: the phone's and the
// tablet's from their own width up, the wide one from kWideFrom up, at 0.92 of its width or
// more. So the smallest text, 11 px, is never drawn below 10 px from 320 px windows up, and
// each layout places its labels within its view box, so that none is cut at any width.
struct Layout {
  const char* name;    // the drawing's class "l-NAME" and its data-layout
  double width;        // the view box's width
  double left, right;  // the plot area of the time charts, the value labels left of it
  bool axisTitles;     // the value axis has its title beside it (the phone's heading says it)
};
inline constexpr Layout kLayouts[] = {
    {"phone", 288, 44, 280, false},
    {"tablet", 464, 58, 452, true},
    {"wide", 800, kLeft, kRight, true},
};
constexpr double kTabletFrom = 464, kWideFrom = 736;  // the figure widths of the ranges
static_assert(kTabletFrom == kLayouts[1].width && kWideFrom >= 0.92 * kLayouts[2].width);

// The texts of the charts: the default 12 px, "small" 11 px, "big" 13 px of weight 600.
enum class Font { kText, kSmall, kBig };
Font fontOfClass(const char* cls);
// The width of a text as drawn, at most: the advance widths of DejaVu Sans (Bold for the big
// text), the widest of the common fonts of a page, a little more, 1 em for a character
// beyond ASCII.
double textWidth(std::string_view text, Font font);

// Opens the figure of a chart: its id "chart-KIND" and its heading. The caller may add a legend
// or a note in HTML, then one drawing per layout, then closeFigure.
void openFigure(Page& p, const char* kind, const char* title);
void closeFigure(Page& p);
// The band palette as an HTML legend under a chart's heading, which wraps to the width: the six
// bands, each band above 10 m that the log uses by name (vhfNames, as bandLegend takes them),
// and, with `others`, the grey of the QSOs that no band shown holds.
void bandKeys(Page& p, bool others, const std::vector<std::string>& vhfNames = {});
// Opens the drawing of a chart of the kind for a layout: its view box of the layout's width and
// the height, and the text alternative alt (escaped here) as its label and first child.
void openDrawing(Page& p, const char* kind, const Layout& l, double height, std::string_view alt);
void closeDrawing(Page& p);

// A label kept within the layout's view box: anchored at x as `anchor` says where it fits, else
// moved in just far enough. Gives where it lies from left to right.
struct Extent {
  double from, to;
};
Extent fitLabel(Page& p, const Layout& l, double x, double y, std::string_view text,
                const char* anchor = "start", const char* cls = nullptr);

// The time axis of a layout's drawing: the contest's hours over the layout's plot area.
TimeAxis axisFor(const TimeAxis& a, const Layout& l);
// The height below the axis that fitTimeAxis writes in: the hour labels, one or two rows of
// dates, the axis title.
double timeAxisHeight(const Layout& l, const TimeAxis& a);
// The time axis below a layout's chart: hour ticks as many as fit, every day's date under
// it (each day of the axis, the first and last ones however short), the axis title.
void fitTimeAxis(Page& p, const Layout& l, const TimeAxis& a, double y, double gridTop);
// The vertical value axis of a layout's chart over its plot area, with its grid, and its title
// where the layout has room for it.
void fitValueAxis(Page& p, const Layout& l, const Scale& s, const char* title);

// Appends "2024-11-23 14:05 UTC".
void utc(Page& p, long minute);
// Appends "1 QSO" or "n QSOs".
void qsos(Page& p, long long n);

}  // namespace qvn::html
