// The charts of the HTML report: inline SVG drawn from the run's figures, each with a title,
// labelled axes and a text alternative that states its main figure.
#pragma once

#include "export/html_page.h"

namespace qvn::html {

// Every chart that the figures call for, in the order of the page: the hourly rates, the band
// map and the operating time on one time axis, then the running total with the best windows,
// the per-minute histogram, the multipliers, the continents and the countries.
void appendCharts(Page& page, const RunModel& m, const PageRun& about);

}  // namespace qvn::html
