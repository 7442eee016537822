// What the document and the page both show of the log and the run beyond the figures: the
// header lines split at their keyword, the country file's notices, a stop's message as kept.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/problem.h"
#include "reader/record.h"

namespace qvn {

// How the run ended, as every output shows it: its exit status, and the console message of a
// problem (its text read back from the log).
struct RunEnd {
  int status = 0;
  std::function<std::string(const Problem&)> message;
  // The run went to its end (3: with lines left out), so that its figures stand.
  bool complete() const { return status == 0 || status == 3; }
};

// A header line as read: its keyword with the ':', and its value after the blanks that follow.
struct HeaderLine {
  std::string_view keyword, value;
};
// The kept header lines of the log, in order.
std::vector<HeaderLine> headerLinesOf(const LogFacts& facts);
// The header lines read beyond the kept ones.
int headerLinesLeftOut(const LogFacts& facts);

// The lines of a console text that hold something, in order.
std::vector<std::string_view> linesOf(std::string_view text);

// A stop's message is kept to its first kStopMessageBytes - 1 bytes.
constexpr std::size_t kStopMessageBytes = 1024;
std::string keptStopMessage(std::string message);

}  // namespace qvn
