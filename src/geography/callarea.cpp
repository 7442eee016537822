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

void getcallarea(Run& run) {
  getRxCallPfx(run.s);
  callAreaOfPrefix(run.s);
}

void callAreaOfPrefix(Store& s) {
  const std::string_view pfx = s.prefixes.rxcallpfx.view();
  const bool us = s.prefixes.ctydatfound ? lookupCountryText(s) == "K" : beginsLikeUsCall(pfx);
  s.prefixes.callarea = 10;
  if (!us) return;
  for (char c : pfx) {
    if (c >= '0' && c <= '9') {
      s.prefixes.callarea = c - '0';
      return;
    }
  }
}

}  // namespace qvn
