// The dupe sheet and UpdateDupesheet. The index maps a stored call to its entry, which is the
// first (and only) entry holding that call, so it gives exactly what a scan in order would.
#include "accounting/dupesheet.h"

#include <cstring>
#include <string>

#include "accounting/hours.h"

namespace qvn {

void setUpDupesheet(Store& s) {
  s.numdsptrs = bytesavail / (callsinds * qsomemrequired);
  int i = 1;
  while (i <= s.numdsptrs && i < kChunkSlots && callsinds * qsomemrequired <= 524287) {
    s.dsptr[i] = zeroBlock(static_cast<std::size_t>(callsinds) * qsomemrequired);
    if (!s.dsptr[i]) break;  // a chunk that cannot be had: the capacity shown is smaller
    ++i;
  }
  s.maxqsos = (i - 1) * callsinds;
  s.maxq1 = s.maxqsos / 1000;
  s.maxq2 = s.maxqsos - 1000 * s.maxq1;
  s.band0marks = zeroBlock(static_cast<std::size_t>(s.maxqsos) + 1);
  s.dsindex.clear();
  s.currentdsptr = 1;
  s.startofds = 1;
  s.ds = s.startofds;
}

std::uint8_t* dupesheetEntry(Store& s, int k) {
  return s.dsptr[(k - 1) / callsinds + 1].get() +
         static_cast<std::size_t>((k - 1) % callsinds) * qsomemrequired;
}

const std::uint8_t* dupesheetEntry(const Store& s, int k) {
  return s.dsptr[(k - 1) / callsinds + 1].get() +
         static_cast<std::size_t>((k - 1) % callsinds) * qsomemrequired;
}

namespace {

// The band marker of the current QSO: bytes 13..18 for bands 1..6; a QSO with no band yet
// uses a hidden seventh marker kept apart, so band walks never see it.
std::uint8_t& bandMarker(Store& s, int entry) {
  if (s.band >= 1 && s.band <= 6) return dupesheetEntry(s, entry)[12 + s.band];
  return s.band0marks[entry];
}

void countLength(Store& s) {
  std::size_t len = s.rxcall.size();
  if (len >= 1 && len <= 11) ++s.lettercount[len];
}

}  // namespace

void UpdateDupesheet(Run& run) {
  Store& s = run.s;
  s.notadupe = 1;
  // The sheet keeps and compares the first 12 characters of a call.
  std::string call(s.rxcall.view().substr(0, kStoredCallLength));
  const std::uint8_t bit = s.modebit[s.mode];

  auto found = s.dsindex.find(call);
  if (found != s.dsindex.end()) {
    s.ds = found->second;
    std::uint8_t& marker = bandMarker(s, s.ds);
    bool dupe = (s.multiband == 0 && s.multimode == 0) || (marker & bit) != 0;
    if (dupe) {
      ++s.totaldupes;
      ++s.totalgrossq;
      s.notadupe = 0;
      return;
    }
    marker |= bit;
    ++s.totalgrossq;
    ++s.totalnetq;
    updatehourtotals(run);
    countLength(s);
    return;
  }

  ++s.totalgrossq;
  ++s.totalnetq;
  updatehourtotals(run);
  ++s.totaldscalls;
  countLength(s);
  s.ds = s.totaldscalls;
  std::memcpy(dupesheetEntry(s, s.ds), call.data(), call.size());
  s.dsindex.emplace(std::move(call), s.ds);
  bandMarker(s, s.ds) |= bit;
}

}  // namespace qvn
