// The HTML report of a run: one self-contained page drawn from the run's document, with its
// charts as inline SVG and every section of the report as a table.
#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

#include "base/console.h"
#include "report/document.h"

namespace qvn {

// Writes the page for the document of a run to `out` as it is built: the charts read the
// minute timeline's cells where the document lists them, and the text report, as written, goes
// at its end.
void writeHtmlReport(Sink& out, const nlohmann::ordered_json& document,
                     const MinuteTimeline& timeline, std::string_view reportText);

}  // namespace qvn
