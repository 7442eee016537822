// The HTML report of a run: one self-contained page drawn from the run's document, with its
// charts as inline SVG and every section of the report as a table.
#pragma once

#include <nlohmann/json.hpp>

#include "base/console.h"
#include "export/document.h"
#include "export/html_page.h"

namespace qvn {

// The text report as the page reads it, from the first byte it shows.
using ReportReader = html::TextReader;

// Writes the page for the document of a run to `out` as it is built: the charts read the
// minute timeline's cells where the document lists them, and the text report, as written, goes
// at its end.
void writeHtmlReport(Sink& out, const nlohmann::ordered_json& document,
                     const MinuteTimeline& timeline, const ReportReader& report);

}  // namespace qvn
