// The call-prefix rule and the two-pass lookup through the index (identical to scans in file order);
// the country and continent of its result.
#include "geography/lookup.h"

#include "base/wide.h"
#include "base/words.h"
#include "geography/callarea.h"

namespace qvn {

namespace {

// The first "/" of the call, or npos. The call's buffer holds 16 bytes, read at once.
std::size_t slashIn(const FixedText<16>& call) {
  const std::size_t at = wide::firstOf<'/'>(call.c_str(), call.size());
  return at < call.size() ? at : std::string_view::npos;
}

}  // namespace

void callPrefix(const FixedText<16>& rxcall, FixedText<16>& prefix) {
  std::string_view call = rxcall.view();
  const std::size_t slash = slashIn(rxcall);
  if (slash == std::string_view::npos || slash + 1 == call.size()) {
    // No portable designator (or a lone "/" at the end): the whole call, copied in one go.
    prefix.setFrom(rxcall.c_str(), call.size());
    return;
  }
  std::string_view before = call.substr(0, slash);
  std::string_view after = call.substr(slash + 1);  // further slashes included
  const std::size_t L = before.size(), S = after.size();
  if (S == 1) {
    if (after[0] >= '0' && after[0] <= '9' && beginsLikeUsCall(call)) {
      char area[3] = {'K', after[0], '\0'};
      prefix.set(area);
    } else {
      prefix.set(call);
    }
    return;
  }
  if ((S == 2 && after == "MM") || (S == 3 && after == "QRP")) {
    prefix.set(before);
    return;
  }
  prefix.set(L > S ? after : before);
}

void lookupPrefix(Store& s) {
  int entry = s.ctyindex.find(s.rxcallpfx.view());
  s.ctyunknown = entry == 0;
  if (entry != 0) s.ctypfx = entry;
}

std::string_view lookupCountryText(const Store& s) {
  if (s.ctyunknown) return Unknown;
  return s.startofctypfx[s.ctypfx - 1].country.view();
}

std::string_view lookupContinent(const Store& s) {
  if (s.ctyunknown) return "??";
  return s.startofctypfx[s.ctypfx - 1].continent.view();
}

}  // namespace qvn
