// The prefix of a received call, its country and continent from the prefix table, and the
// country and continent tallies of a counted QSO.
#pragma once

#include <string_view>

#include "run/run.h"

namespace qvn {

// Derives rxcallpfx from rxcall, taking portable designators into account.
void getRxCallPfx(Store& s);

// Looks rxcallpfx up: the entry of the first whole match in file order, else the longest
// listed prefix (first in file order). Sets ctypfx, or ctyunknown when nothing matches.
void lookupPrefix(Store& s);

// The country text and continent code of the current lookup result.
std::string_view lookupCountryText(const Store& s);
std::string_view lookupContinent(const Store& s);

// The whole country block of a counted QSO, up to the continent tally.
void countryLookup(Run& run);

void updateContTotals(Store& s);

}  // namespace qvn
