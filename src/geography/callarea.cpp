// The U.S.-call rule by a call's letters, and getcallarea: with the country file a U.S. call is
// one whose country is "K"; without it, one whose prefix begins like a U.S. call.
#include "geography/callarea.h"

#include "geography/lookup.h"

namespace qvn {

bool beginsLikeUsCall(std::string_view call) {
  if (call.empty()) return false;
  const char c = call[0];
  if (c == 'K' || c == 'N' || c == 'W') return true;
  return c == 'A' && call.size() > 1 && call[1] >= 'A' && call[1] <= 'L';
}

void getcallarea(PrefixTable& t, const FixedText<16>& rxcall) {
  getRxCallPfx(t, rxcall);
  callAreaOfPrefix(t);
}

void callAreaOfPrefix(PrefixTable& t) {
  const std::string_view pfx = t.rxcallpfx.view();
  const bool us = t.ctydatfound ? lookupCountryText(t) == "K" : beginsLikeUsCall(pfx);
  t.callarea = 10;
  if (!us) return;
  for (char c : pfx) {
    if (c >= '0' && c <= '9') {
      t.callarea = c - '0';
      return;
    }
  }
}

}  // namespace qvn
