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
inline void getRxCallPfx(Store& s) { callPrefix(s.record.rxcall, s.prefixes.rxcallpfx); }

// Looks rxcallpfx up: the entry of the first whole match in file order, else the longest
// listed prefix (first in file order; the index gives the same as scans in file order). Sets
// ctypfx, or ctyunknown when nothing matches. Inline, as the two answers below: the tallies ask
// them for every counted QSO.
inline void lookupPrefix(Store& s) {
  const int entry = s.prefixes.ctyindex.find(s.prefixes.rxcallpfx.view());
  s.prefixes.ctyunknown = entry == 0;
  if (entry != 0) s.prefixes.ctypfx = entry;
}

// The country text and continent code of the current lookup result.
inline std::string_view lookupCountryText(const Store& s) {
  if (s.prefixes.ctyunknown) return Unknown;
  return s.prefixes.startofctypfx[s.prefixes.ctypfx - 1].country.view();
}
inline std::string_view lookupContinent(const Store& s) {
  if (s.prefixes.ctyunknown) return "??";
  return s.prefixes.startofctypfx[s.prefixes.ctypfx - 1].continent.view();
}

}  // namespace qvn
