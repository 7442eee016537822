// The dupe sheet: every distinct received call in order of first appearance, with the bands
// and modes it was counted on, in fixed chunks; an index beside it finds a call's entry at once.
#pragma once

#include <cstdint>

#include "run/run.h"

namespace qvn {

// Allocates the zero-filled chunks into dsptr[1..numdsptrs] and sets maxqsos, maxq1, maxq2.
void setUpDupesheet(Store& s);

// Decides whether the current QSO is a dupe under the contest's rule; counts it, and for a
// QSO that counts runs updatehourtotals. Sets notadupe.
void UpdateDupesheet(Run& run);

// Entry k (1-based) of the sheet, as laid out in its chunk: 13 bytes of call, then the band
// markers of bands 1..6 at bytes 13..18. The chunks lie one after another in one block, so
// entry k of chunk dsptr[(k - 1) / callsinds + 1] is also the k-th entry of the block.
inline std::uint8_t* dupesheetEntry(Store& s, int k) {
  return s.dupesheet.get() + static_cast<std::size_t>(k - 1) * qsomemrequired;
}
inline const std::uint8_t* dupesheetEntry(const Store& s, int k) {
  return s.dupesheet.get() + static_cast<std::size_t>(k - 1) * qsomemrequired;
}

// The sheet walk: calls visit(entry) for entries 1..totaldscalls in order, across the chunks.
template <typename Visit>
void walkDupesheet(const Store& s, Visit visit) {
  for (int k = 1; k <= s.totaldscalls; ++k) visit(dupesheetEntry(s, k));
}

}  // namespace qvn
