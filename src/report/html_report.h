// The HTML report of a run: one self-contained page drawn from the run's document, with its
// charts as inline SVG and every section of the report as a table.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "base/run.h"

namespace qvn {

// The page for the document of a run; the text report, as written, goes at its end.
std::string htmlReport(const nlohmann::ordered_json& document, const std::string& reportText);

}  // namespace qvn
