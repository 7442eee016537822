// The prefix of a received call and its country and continent from the prefix table: answers
// only; the tallies of the answers are the accounting's.
#pragma once

#include <string_view>

#include "base/run.h"

namespace qvn {

// The prefix looked up for a call, taking portable designators into account: the whole call,
// or the part on one side of its "/" (the call area "K" + digit of a U.S. call sent as "/7").
void callPrefix(const FixedText<16>& call, FixedText<16>& prefix);

// Derives rxcallpfx from rxcall.
inline void getRxCallPfx(Store& s) { callPrefix(s.rxcall, s.rxcallpfx); }

// Looks rxcallpfx up: the entry of the first whole match in file order, else the longest
// listed prefix (first in file order). Sets ctypfx, or ctyunknown when nothing matches.
void lookupPrefix(Store& s);

// The country text and continent code of the current lookup result.
std::string_view lookupCountryText(const Store& s);
std::string_view lookupContinent(const Store& s);

}  // namespace qvn
