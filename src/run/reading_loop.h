// The reading loop of a run: every line of the log from the first, header lines and QSO:
// records, with the first-record checks and, with --keep-going, the lines left out.
#pragma once

#include <vector>

#include "base/console.h"
#include "base/text_file.h"
#include "reader/run_model.h"
#include "run/place.h"

namespace qvn {

enum class LoopEnd { kLogRead, kFatal, kReadError, kOutOfOrder };

// A log read again sorted, after its header and first record were shown on the console once,
// which are not shown again: the log's number of each line of the sorted text, and the
// left-out lines whose message the first reading showed.
struct SortedReading {
  const std::vector<int>& lines;
  const std::vector<int>& shownBefore;
};

// Reads the log from its first line into the model, the header echo and the notes into the
// report, the messages onto the place's console. A stop is kept as the model's stop problem
// (kFatal), a line left out among its left-out problems.
// With qsoRows (--qsos), the row of each QSO scored is written there as it is scored.
LoopEnd readLog(RunModel& m, TextFile& log, const RunPlace& place, Sink& report,
                const SortedReading* sorted = nullptr, Sink* qsoRows = nullptr);

// The number of left-out lines whose message the console shows.
constexpr std::size_t kShownLeftOut = 100;

}  // namespace qvn
