// The charts of the HTML report: inline SVG drawn from the run's document, each with a title,
// labelled axes and a text alternative that states its main figure.
#pragma once

#include "export/document.h"
#include "export/html_page.h"

namespace qvn::html {

// Every chart that the document's figures call for, in the order of the page: the hourly
// rates, the band map and the operating time on one time axis, then the running total with the
// best windows, the per-minute histogram, the multipliers, the continents and the countries.
// The minute timeline's cells are read from `timeline`, where the document lists them.
void appendCharts(Page& page, const Json& document, const MinuteTimeline& timeline);

}  // namespace qvn::html
