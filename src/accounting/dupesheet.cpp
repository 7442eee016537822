// The dupe sheet and UpdateDupesheet. The index maps a stored call to its entry, which is the
// first (and only) entry holding that call, so it gives exactly what a scan in order would.
#include "accounting/dupesheet.h"

#include <cstring>
#include <string>

#include "accounting/hours.h"
#include "base/text_map.h"

namespace qvn {

// Entry numbers of the index fit 16 bits, which keeps the index small enough to stay in cache.
static_assert((kChunkSlots - 1) * callsinds < 65536 && sizeof(DupeIndexSlot) == 2);

void setUpDupesheet(DupeSheet& s, bool vhf) {
  s.numdsptrs = bytesavail / (callsinds * qsomemrequired);
  const std::size_t chunkBytes = static_cast<std::size_t>(callsinds) * qsomemrequired;
  const std::size_t chunkEntries = static_cast<std::size_t>(callsinds);
  int chunks = 0;
  if (chunkBytes <= 524287) chunks = s.numdsptrs < kChunkSlots - 1 ? s.numdsptrs : kChunkSlots - 1;
  // The chunks lie in one block, so that the pages of the sheet a log never reaches are never
  // touched. When memory is short, fewer chunks are had and the capacity shown is smaller.
  while (chunks > 0 &&
         !(s.dupesheet = zeroArray<DupeEntry>(chunkEntries * static_cast<std::size_t>(chunks))))
    --chunks;
  int i = 1;
  for (; i <= chunks; ++i)
    s.dsptr[i] = s.dupesheet.get() + chunkEntries * static_cast<std::size_t>(i - 1);
  s.maxqsos = (i - 1) * callsinds;
  s.maxq1 = s.maxqsos / 1000;
  s.maxq2 = s.maxqsos - 1000 * s.maxq1;
  s.band0marks = zeroBlock(static_cast<std::size_t>(s.maxqsos) + 1);
  if (vhf) {
    s.vhfmarks = zeroBlock((static_cast<std::size_t>(s.maxqsos) + 1) * kVhfBands);
  }
  std::uint32_t slots = 1;
  while (slots < 2u * static_cast<std::uint32_t>(s.maxqsos) + 2u) slots <<= 1;
  s.dsindex = zeroArray<DupeIndexSlot>(slots);
  s.dsindexmask = slots - 1;
  s.startofds = 1;
  s.ds = s.startofds;
}

namespace {

// The band marker of the current QSO: the entry's marker of bands 1..6; a QSO with no band
// yet uses a hidden seventh marker kept apart, so band walks never see it, and a QSO on a VHF
// band (--modern) that band's marker, kept apart too.
std::uint8_t& currentMarker(DupeSheet& s, const Contact& qso, int entry) {
  if (qso.band >= 1 && qso.band <= 6) return bandMarker(*dupesheetEntry(s, entry), qso.band);
  if (qso.vhfband != 0 && s.vhfmarks) {
    return s.vhfmarks[static_cast<std::size_t>(entry) * kVhfBands + (qso.vhfband - 1)];
  }
  return s.band0marks[entry];
}

// The index's hash of the call's first 12 characters: the text read as two words with the
// bytes past it masked off, each multiplied by a constant of its own. The top 16 bits of a
// product depend on every byte of its word, so they are the hash.
std::uint32_t hashOfCall(const TextKey& key) {
  const std::uint64_t h = key.lo * 0x9E3779B97F4A7C15ull ^ key.hi * 0xC2B2AE3D27D4EB4Full;
  return static_cast<std::uint32_t>(h >> 48);
}

// The entry holding call, or 0; *slot is where the search ended (the free slot for a new call).
int findCall(DupeSheet& s, std::string_view call, std::uint32_t* slot) {
  const DupeIndexSlot* slots = s.dsindex.get();
  const std::uint32_t hash = hashOfCall(TextKey::of(call));
  for (std::uint32_t i = hash & s.dsindexmask;; i = (i + 1) & s.dsindexmask) {
    int entry = slots[i];
    if (entry == 0) {
      *slot = i;
      return 0;
    }
    const char* stored = entryCall(*dupesheetEntry(s, entry));
    // A call holds no NUL, so equal bytes and a NUL after them mean the same call.
    if (sameText(stored, call.data(), call.size()) && stored[call.size()] == '\0') {
      return entry;
    }
  }
}

void countLength(DupeSheet& s, const Contact& qso) {
  std::size_t len = qso.rxcall.size();
  if (len >= 1 && len <= 11) ++s.lettercount[len];
}

}  // namespace

std::uint32_t dupeIndexHome(const DupeSheet& s, std::string_view call) {
  return hashOfCall(TextKey::of(call.substr(0, kStoredCallLength))) & s.dsindexmask;
}

void UpdateDupesheet(DupeSheet& s, HourTotals& hours, const Contact& qso,
                     const HeaderFacts& header) {
  s.notadupe = 1;
  // The sheet keeps and compares the first 12 characters of a call.
  std::string_view call = qso.rxcall.view().substr(0, kStoredCallLength);
  const std::uint8_t bit = modebit[qso.mode];

  std::uint32_t slot = 0;
  if (int found = findCall(s, call, &slot); found != 0) {
    s.ds = found;
    std::uint8_t& marker = currentMarker(s, qso, s.ds);
    bool dupe = (header.multiband == 0 && header.multimode == 0) || (marker & bit) != 0;
    if (dupe) {
      ++s.totaldupes;
      ++s.totalgrossq;
      s.notadupe = 0;
      return;
    }
    marker |= bit;
    ++s.totalgrossq;
    ++s.totalnetq;
    updatehourtotals(hours, qso, header.singleop);
    countLength(s, qso);
    return;
  }

  ++s.totalgrossq;
  ++s.totalnetq;
  updatehourtotals(hours, qso, header.singleop);
  ++s.totaldscalls;
  countLength(s, qso);
  s.ds = s.totaldscalls;
  std::memcpy(dupesheetEntry(s, s.ds)->call, call.data(), call.size());
  s.dsindex[slot] = static_cast<DupeIndexSlot>(s.ds);
  currentMarker(s, qso, s.ds) |= bit;
}

}  // namespace qvn
