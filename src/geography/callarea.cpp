// getcallarea. With the country file a U.S. call is one whose country is "K"; without it,
// one whose prefix begins with K, N, W or A followed by A to L.
#include "geography/callarea.h"

#include "geography/lookup.h"

namespace qvn {

void getcallarea(Run& run) {
  getRxCallPfx(run.s);
  callAreaOfPrefix(run.s);
}

void callAreaOfPrefix(Store& s) {
  std::string_view pfx = s.rxcallpfx.view();
  bool us;
  if (s.ctydatfound) {
    us = lookupCountryText(s) == "K";
  } else {
    us = !pfx.empty() && (pfx[0] == 'K' || pfx[0] == 'N' || pfx[0] == 'W' ||
                          (pfx[0] == 'A' && pfx.size() > 1 && pfx[1] >= 'A' && pfx[1] <= 'L'));
  }
  s.callarea = 10;
  if (!us) return;
  for (char c : pfx) {
    if (c >= '0' && c <= '9') {
      s.callarea = c - '0';
      return;
    }
  }
}

}  // namespace qvn
