// The prefix of a received call and its country and continent from the prefix table: answers
// only; the tallies of the answers are the accounting's.
#pragma once

#include <string_view>

#include "geography/prefix_table.h"

namespace qvn {

// The prefix looked up for a call, taking portable designators into account: the whole call,
// or the part on one side of its "/" (the call area "K" + digit of a U.S. call sent as "/7").
void callPrefix(const FixedText<16>& call, FixedText<16>& prefix);

// Derives rxcallpfx from the received call.
inline void getRxCallPfx(PrefixTable& t, const FixedText<16>& rxcall) {
  callPrefix(rxcall, t.rxcallpfx);
}

// Looks rxcallpfx up: the entry of the first whole match in file order, else the longest
// listed prefix (first in file order; the index gives the same as scans in file order). Sets
// ctypfx, or ctyunknown when nothing matches. Inline, as the two answers below: the tallies ask
// them for every counted QSO.
inline void lookupPrefix(PrefixTable& t) {
  const int entry = t.ctyindex.find(t.rxcallpfx.view());
  t.ctyunknown = entry == 0;
  if (entry != 0) t.ctypfx = entry;
}

// The country text and continent code of the current lookup result.
inline std::string_view lookupCountryText(const PrefixTable& t) {
  if (t.ctyunknown) return kUnknownCountryText;
  return t.startofctypfx[t.ctypfx - 1].country.view();
}
inline std::string_view lookupContinent(const PrefixTable& t) {
  if (t.ctyunknown) return "??";
  return t.startofctypfx[t.ctypfx - 1].continent.view();
}

}  // namespace qvn
