// The dupe sheet: every distinct received call in order of first appearance, with the bands
// and modes it was counted on, in fixed chunks; an index beside it finds a call's entry at once.
#pragma once

#include <cassert>
#include <cstdint>

#include "base/run.h"

namespace qvn {

// Allocates the zero-filled chunks into dsptr[1..numdsptrs] and sets maxqsos, maxq1, maxq2.
void setUpDupesheet(Store& s);

// Decides whether the current QSO is a dupe under the contest's rule; counts it, and for a
// QSO that counts runs updatehourtotals. Sets notadupe.
void UpdateDupesheet(Run& run);

// The slot of the sheet's index where the search for a call (its first 12 characters) begins.
// The search goes on slot by slot, from the last slot to the first, up to the call's entry or a
// free slot. For tests of crafted calls that share a slot; the program never asks.
std::uint32_t dupeIndexHome(const Store& s, std::string_view call);

// Entry k (1-based) of the sheet. The chunks lie one after another in one block, so entry k
// of chunk dsptr[(k - 1) / callsinds + 1] is also the k-th entry of the block.
inline DupeEntry* dupesheetEntry(Store& s, int k) { return s.sheet.dupesheet.get() + (k - 1); }
inline const DupeEntry* dupesheetEntry(const Store& s, int k) {
  return s.sheet.dupesheet.get() + (k - 1);
}

// The call of an entry: its first 12 characters, NUL-terminated.
inline const char* entryCall(const DupeEntry& e) { return e.call; }

// The marker of band 1..6 of an entry: a bit for each mode that the call was counted on there.
inline std::uint8_t& bandMarker(DupeEntry& e, int band) {
  assert(band >= 1 && band <= 6);
  return e.bands[band - 1];
}
// True when the call was counted on band 1..6, in any mode.
inline bool bandMarked(const DupeEntry& e, int band) {
  assert(band >= 1 && band <= 6);
  return e.bands[band - 1] != 0;
}
// The number of bands 1..6 that the call was counted on.
inline int bandsWorked(const DupeEntry& e) {
  int n = 0;
  for (int b = 1; b <= 6; ++b) n += bandMarked(e, b);
  return n;
}

// The bands of the sprint's three-band list: 80, 40 and 20 m.
constexpr int kSprintBand80 = 2, kSprintBand40 = 3, kSprintBand20 = 4;
inline bool workedAllSprintBands(const DupeEntry& e) {
  return bandMarked(e, kSprintBand80) && bandMarked(e, kSprintBand40) &&
         bandMarked(e, kSprintBand20);
}

// The sheet walk: calls visit(entry) for entries 1..totaldscalls in order, across the chunks.
template <typename Visit>
void walkDupesheet(const Store& s, Visit visit) {
  for (int k = 1; k <= s.sheet.totaldscalls; ++k) visit(*dupesheetEntry(s, k));
}

}  // namespace qvn
