// The contest-specific tallies of a QSO after its dupe test: multiplier and name keys, the
// transmitter or mode split, Sweepstakes precedents and checks, call areas and countries.
#pragma once

#include <string_view>

#include "run/run.h"

namespace qvn {

// Search-or-append over Multprefixes (slots 1..399) or Names (slots 1..500): the slot of the
// key, a new key taking the first empty slot. 0 when the table is full and the key is new.
int searchOrAppendMult(Run& run, std::string_view key);
int searchOrAppendName(Run& run, std::string_view key);

void multiplierTally(Run& run, std::string_view key);
void nameTally(Run& run, std::string_view key);
void split(Run& run, std::string_view value, bool counting);
void callAreaCount(Run& run);

// The tally sequences, one per exchange layout; each ends the record.
void signalReportTallies(Run& run);
void sweepstakesTallies(Run& run);
void naqpTallies(Run& run);
void naSprintTallies(Run& run);
void fieldDayTallies(Run& run);

}  // namespace qvn
