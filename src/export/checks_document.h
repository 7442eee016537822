// The checks of the log as a member of the run's document: the period taken, the totals of
// every kind of finding and the findings themselves, the first 100,000 of them.
#pragma once

#include <nlohmann/json.hpp>

#include "reader/run_model.h"

namespace qvn {

// The most findings the document holds; the totals count every one.
constexpr std::size_t kDocumentFindings = 100000;

// The document's "checks" member of a run whose figures are worked out.
nlohmann::ordered_json checksDocument(const RunChecks& checks);

}  // namespace qvn
