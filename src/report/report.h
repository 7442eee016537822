// The text report's sections, written after the last record in this order from the run's parts
// and its figures, which they print and never compute.
#pragma once

#include "base/console.h"
#include "reader/run_model.h"

namespace qvn {

// The per-transmitter or per-mode rate tables, the main QSO rate summary over the hour window,
// and the gross, dupe, net and unique counts.
void writeRateTables(Sink& r, const HourTotals& hours, const Tallies& t, const DupeSheet& sheet,
                     const Figures& f);
// The best 60-, 30- and 10-minute rates, the one-minute histogram and the band-change line.
void writeRateAnalysis(Sink& r, const HourTotals& hours, const Figures& f);
// The continent, callsign-length, country, multiplier and exchange summaries.
void writeBreakdownSummaries(Sink& r, const DupeSheet& sheet, const Tallies& t, const Figures& f);
// The Sweepstakes checks and precedents, the U.S. call areas and the band summaries.
void writeContestSummaries(Sink& r, const DupeSheet& sheet, const Tallies& t, const Figures& f);
// --score: the claimed score by the contest's rules, its table by band, the claim and the
// causes of a difference the run can see.
void writeScoreSection(Sink& r, const RunScore& score, const DupeSheet& sheet,
                       std::string_view contestName);
// The heading of a multiplier type's column in the score's table, at most 9 characters
// ("Zones", "Countries", ...), and a mode class as the table names it ("CW", "PH", "DG").
const char* scoreColumnOf(scoring::MultType type);
const char* scoreModeText(scoring::ModeClass mode);
// --keep-going: the section that lists the QSO: lines left out, when there are any.
void writeLeftOutLines(Sink& r, const Problems& problems);

}  // namespace qvn
