// The run's document: every figure of the report as data, keyed by meaning, with the log's
// header, how the run went, the country file, the operating time and the minute timeline.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "base/run.h"

namespace qvn {

constexpr int kDocumentSchema = 1;

// What the driver tells the document about the run.
struct DocumentRun {
  int status = 0;               // the exit status the run ends with
  std::optional<int> minBreak;  // --min-break, when given
};

// The document of a run, built at its closing step from the store (after the report, whose
// sections leave their figures there). A run stopped early has its figures as null.
nlohmann::ordered_json runDocument(const Run& run, const DocumentRun& about);

// The same document as compact JSON text, with a line end: what --json writes. The minute
// timeline's arrays, most of its values, are written straight from the store.
std::string runDocumentText(const Run& run, const DocumentRun& about);

// The shortest off period of the run: --min-break when given, else the contest's.
int minimumBreak(const Run& run, const DocumentRun& about);

}  // namespace qvn
