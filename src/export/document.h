// The run's document: every figure of the report as data, keyed by meaning, with the log's
// header, how the run went, the country file, the operating time and the minute timeline.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "export/log_view.h"
#include "reader/run_model.h"

namespace qvn {

constexpr int kDocumentSchema = 1;

// What the document shows of the run beyond its model.
using DocumentRun = RunEnd;

// The document of a run, built at its closing step from the model and its figures: every
// member but the minute timeline, whose arrays, most of its values, documentText writes straight
// from the model. A run stopped early has its figures as null.
struct Document {
  nlohmann::ordered_json body;         // every member but "timeline", in order
  const RunModel& model;               // whose timeline ends the document
  bool complete = false;               // the run went to its end: its timeline is written
  const DocumentRun* about = nullptr;  // whose messages the left-out lines are written with
};
Document runDocument(const RunModel& s, const DocumentRun& about);

// The document as compact JSON text, with a line end: what --json writes. writeDocumentText
// writes it into out as it goes, the left-out lines and the timeline straight from the model,
// so that its size costs no memory.
std::string documentText(const Document& document);
void writeDocumentText(Sink& out, const Document& document);
// The text of the timeline member, with the document's closing brace and line end.
std::string timelineText(const Document& document);

}  // namespace qvn
