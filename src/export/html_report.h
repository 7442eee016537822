// The HTML report of a run: one self-contained page drawn from the run's model and figures, with
// its charts as inline SVG and every section of the report as a table.
#pragma once

#include "base/console.h"
#include "export/html_page.h"

namespace qvn {

// The text report as the page reads it, from the first byte it shows.
using ReportReader = html::TextReader;

// Writes the page of a run to `out` as it is built; the text report, as written, goes at its
// end.
void writeHtmlReport(Sink& out, const RunModel& m, const html::PageRun& about,
                     const ReportReader& report);

}  // namespace qvn
