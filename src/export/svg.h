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

// The contest's time line: whole UTC hours, as minutes since 1970.
struct TimeAxis {
  long start = 0, end = 0;
  double x(long minute) const {
    return kLeft + (kRight - kLeft) * static_cast<double>(minute - start) /
                       static_cast<double>(end - start);
  }
};
// The whole hour of a minute (the one before it, for a minute before 1970).
long floorHour(long m);
// The time axis below a chart: hour ticks, the date under each midnight, the axis title.
void timeAxis(Page& p, const TimeAxis& a, double y, double gridTop);

// Appends "2024-11-23 14:05 UTC".
void utc(Page& p, long minute);
// Appends "1 QSO" or "n QSOs".
void qsos(Page& p, long long n);

}  // namespace qvn::html
