// The dupe sheet: every distinct received call in order of first appearance, with the bands
// and modes it was counted on, in fixed chunks; an index beside it finds a call's entry at once.
#pragma once

#include <cassert>
#include <cstdint>
#include <string_view>

#include "accounting/contact.h"
#include "accounting/hours.h"
#include "base/zero_array.h"
#include "contest/header_facts.h"

namespace qvn {

// Dupe sheet geometry.
constexpr int qsomemrequired = 19;     // bytes per entry: 13 of call, 6 band markers
constexpr int callsinds = 3447;        // entries per chunk
constexpr int bytesavail = 524288;     // the whole sheet's budget
constexpr int kChunkSlots = 10;        // dsptr slots; chunks in 1..numdsptrs
constexpr int kStoredCallLength = 12;  // characters of a call kept and compared

// [mode 1..3] -> the mode's bit in the band markers: CW 1, PH 2, RY 4.
constexpr std::uint8_t modebit[4] = {0, 1, 2, 4};

// One entry of the dupe sheet: the call (12 characters and NUL), then the markers of bands
// 1..6, one bit per mode (modebit). Read through the accessors below.
struct DupeEntry {
  char call[kStoredCallLength + 1];
  std::uint8_t bands[6];
};
static_assert(sizeof(DupeEntry) == qsomemrequired);
using DupeIndexSlot = std::uint16_t;  // an entry number of the sheet's index; 0 is free

// The dupe sheet, its index, and the counts of the dupe test.
struct DupeSheet {
  int numdsptrs = 0;
  ZeroArray<DupeEntry> dupesheet;      // one block holding every chunk
  DupeEntry* dsptr[kChunkSlots] = {};  // chunks in slots 1..numdsptrs, within the block
  ZeroBlock band0marks;                // hidden band-0 marker per entry
  ZeroBlock vhfmarks;                  // --modern: kVhfBands markers per entry, after band0marks
  int maxqsos = 0, maxq1 = 0, maxq2 = 0;
  int ds = 0;         // cursor entry (1-based)
  int startofds = 0;  // first entry
  // Index beside the sheet: an open-addressed table of entry numbers (0 = free), found by a
  // hash of the stored call; twice the sheet's capacity, so a search ends at a free slot soon.
  ZeroArray<DupeIndexSlot> dsindex;
  std::uint32_t dsindexmask = 0;
  int totalgrossq = 0, totaldupes = 0, totalnetq = 0, totaldscalls = 0;
  int notadupe = 0;          // the last contact tested counts (1) or is a dupe (0)
  int lettercount[12] = {};  // [call length 1..11] -> counted QSOs
};

// Allocates the zero-filled chunks into dsptr[1..numdsptrs] and sets maxqsos, maxq1, maxq2;
// with vhf (--modern) the markers of the bands of 50 MHz and up too.
void setUpDupesheet(DupeSheet& sheet, bool vhf);

// Decides whether the contact is a dupe under the contest's rule (the header's dupe-rule flags);
// counts it, and for a contact that counts runs updatehourtotals. Sets notadupe.
void UpdateDupesheet(DupeSheet& sheet, HourTotals& hours, const Contact& qso,
                     const HeaderFacts& header);

// The slot of the sheet's index where the search for a call (its first 12 characters) begins.
// The search goes on slot by slot, from the last slot to the first, up to the call's entry or a
// free slot. For tests of crafted calls that share a slot; the program never asks.
std::uint32_t dupeIndexHome(const DupeSheet& sheet, std::string_view call);

// Entry k (1-based) of the sheet. The chunks lie one after another in one block, so entry k
// of chunk dsptr[(k - 1) / callsinds + 1] is also the k-th entry of the block.
inline DupeEntry* dupesheetEntry(DupeSheet& s, int k) { return s.dupesheet.get() + (k - 1); }
inline const DupeEntry* dupesheetEntry(const DupeSheet& s, int k) {
  return s.dupesheet.get() + (k - 1);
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
void walkDupesheet(const DupeSheet& s, Visit visit) {
  for (int k = 1; k <= s.totaldscalls; ++k) visit(*dupesheetEntry(s, k));
}

}  // namespace qvn
