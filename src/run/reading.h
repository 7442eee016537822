// The reading loop of a run: every line of the log from the first, header lines and QSO:
// records, with the first-record checks and, with --keep-going, the lines left out.
#pragma once

#include <vector>

#include "base/console.h"
#include "base/run.h"
#include "base/text_file.h"

namespace qvn {

enum class LoopEnd { kLogRead, kFatal, kReadError, kOutOfOrder };

// Reads the log from its first line. sortedLines: the log is read again sorted, after its
// header and first record were shown on the console once, which are not shown again; each line
// of the sorted text has its number in the log there. shownBefore: the left-out lines whose
// message the first reading showed.
LoopEnd readLog(Run& run, RecordingSink& console, TextFile& log,
                const std::vector<int>* sortedLines = nullptr,
                const std::vector<int>& shownBefore = {});

// The number of left-out lines whose message the console shows.
constexpr std::size_t kShownLeftOut = 100;

}  // namespace qvn
