// The four report operations, called in this order after the last line of the log, and the
// percentage rule that every section shares.
#pragma once

#include "base/console.h"
#include "reader/run_model.h"

namespace qvn {

void writeRateTables(Sink& r, const HeaderFacts& h, const HourTotals& hours, const Tallies& t,
                     const DupeSheet& sheet, Figures& f);
void writeRateAnalysis(Sink& r, const HeaderFacts& h, const HourTotals& hours,
                       const DupeSheet& sheet, Figures& f);
void writeBreakdownSummaries(Sink& r, const HeaderFacts& h, const PrefixTable& prefixes,
                             const DupeSheet& sheet, Tallies& t, Figures& f);
void writeContestSummaries(Sink& r, const HeaderFacts& h, const DupeSheet& sheet, const Tallies& t,
                           Figures& f);

// --keep-going: the section that lists the QSO: lines left out, when there are any.
void writeLeftOutLines(Sink& r, const Problems& problems);

// count x 100 / total, the product formed first, in double precision; 0 for a total of 0.
inline double reportPercent(double count, double total) {
  return total == 0 ? 0.0 : count * 100.0 / total;
}
// The same, rounded to single precision and kept so.
inline float reportPercentSingle(double count, double total) {
  return static_cast<float>(reportPercent(count, total));
}

}  // namespace qvn
