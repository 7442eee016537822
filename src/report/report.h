// The four report operations, called in this order after the last line of the log, and the
// percentage rule that every section shares.
#pragma once

#include "base/run.h"

namespace qvn {

void writeRateTables(Run& run);
void writeRateAnalysis(Run& run);
void writeBreakdownSummaries(Run& run);
void writeContestSummaries(Run& run);
// --keep-going: the section that lists the QSO: lines left out, when there are any.
void writeLeftOutLines(Run& run);
// The line of a left-out line's console message that says what was wrong with it.
std::string_view leftOutProblem(std::string_view message);

// count x 100 / total, the product formed first, in double precision; 0 for a total of 0.
inline double reportPercent(double count, double total) {
  return total == 0 ? 0.0 : count * 100.0 / total;
}
// The same, rounded to single precision and kept so.
inline float reportPercentSingle(double count, double total) {
  return static_cast<float>(reportPercent(count, total));
}

}  // namespace qvn
