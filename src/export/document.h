// The run's document: every figure of the report as data, keyed by meaning, with the log's
// header, how the run went, the country file, the operating time and the minute timeline.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "reader/run_model.h"

namespace qvn {

constexpr int kDocumentSchema = 1;

// What the driver tells the document about the run.
struct DocumentRun {
  int status = 0;  // the exit status the run ends with
  // The console message of a problem, its text read back from the log.
  std::function<std::string(const Problem&)> message;
};

// A stop's message is kept to its first kStopMessageBytes - 1 bytes.
constexpr std::size_t kStopMessageBytes = 1024;

// The document of a run, built at its closing step from the store (after the report, whose
// sections leave their figures there). A run stopped early has its figures as null. The
// minute timeline's three arrays, most of its values, stand in it as placeholders: its text
// (documentText) writes them straight from the store, and the HTML page reads them there too
// (MinuteTimeline).
nlohmann::ordered_json runDocument(const RunModel& s, const DocumentRun& about);

// The document as compact JSON text, with a line end: what --json writes.
std::string documentText(const RunModel& s, const nlohmann::ordered_json& document);

// The minute timeline as the store holds it, what the document's timeline arrays list: one
// cell per minute from the first to the last with a counted QSO.
class MinuteTimeline {
 public:
  explicit MinuteTimeline(const RunModel& s);
  // Cells of the timeline, 0 when no minute has a counted QSO.
  int minutes() const { return first_ < 0 ? 0 : last_ - first_ + 1; }
  // QSOs counted in cell i.
  int qsos(int i) const;
  // The band of the last QSO in cell i as a code, 0 when it has none: 1 to 6 for 160 to 10 m,
  // then the bands of 50 MHz and up (kBandCodes in all).
  int bandCode(int i) const;
  static constexpr int kBandCodes = 7 + kVhfBands;
  // The band's name for a code ("20", "144"), or nullptr for 0.
  static const char* bandName(int code);
  const char* band(int i) const { return bandName(bandCode(i)); }
  // New multipliers in cell i.
  int newMultipliers(int i) const;

 private:
  const RunModel& s_;
  int first_ = -1, last_ = -1;  // the minutes of the rate table that the timeline spans
};

}  // namespace qvn
