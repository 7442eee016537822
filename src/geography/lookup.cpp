// The call-prefix rule: the prefix looked up for a call. The lookup through the index and its
// answers are inline in lookup.h, since the tallies ask them for every counted QSO.
#include "geography/lookup.h"

#include "base/short_texts.h"
#include "base/wide.h"
#include "geography/callarea.h"

namespace qvn {

namespace {

// The first "/" of the call, or npos. The call's buffer holds 16 bytes, read at once.
std::size_t slashIn(const FixedText<16>& call) {
  const std::size_t at = wide::firstOf<'/'>(call.c_str(), call.size());
  return at < call.size() ? at : std::string_view::npos;
}

// The prefix of a call with a portable designator after the "/" at slash. Kept out of line:
// the common call without one then takes the whole call with no registers to save.
[[gnu::noinline]] void portablePrefix(const FixedText<16>& rxcall, std::size_t slash,
                                      FixedText<16>& prefix) {
  std::string_view call = rxcall.view();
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

}  // namespace

void callPrefix(const FixedText<16>& rxcall, FixedText<16>& prefix) {
  const std::size_t slash = slashIn(rxcall);
  if (slash == std::string_view::npos || slash + 1 == rxcall.size()) {
    // No portable designator (or a lone "/" at the end): the whole call, copied in one go.
    prefix.setFrom(rxcall.c_str(), rxcall.size());
    return;
  }
  portablePrefix(rxcall, slash, prefix);
}

}  // namespace qvn
