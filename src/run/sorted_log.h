// --modern: a log whose QSO: records are out of time order is read again from its text, the
// records sorted by date and time.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/problem.h"
#include "base/text_file.h"
#include "run/place.h"

namespace qvn {

// The log's text with its QSO: lines sorted by date and time, stable: the other lines up to the
// END-OF-LOG: line first in their order, then the QSO: lines, then the rest. A last line
// without a line end is left out, as the reading leaves it. lines gets the log's number of each
// line of the sorted text.
std::string sortedLog(std::string_view text, std::vector<int>& lines);

// The whole log again, from the stream being read (a file from its start, a stream from its
// spool and then on to its end), so that a stream is read once; nothing when it cannot be read
// (failure is then kUnreadableLog) or is too large to sort (kLogTooLargeToSort).
std::optional<std::string> logToSort(TextFile& log, ProblemKind& failure);

}  // namespace qvn
