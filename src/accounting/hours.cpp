// updatehourtotals. The slot search only moves forward and stops at the last real slot; an
// hour it cannot place goes to the overflow slot, which the totals count and no row prints.
#include "accounting/hours.h"

#include "accounting/band_table.h"

namespace qvn {

namespace {

constexpr int kDayAdjustLimit = 1000000000;

void placeInHourSlot(Store& s) {
  s.thishour = static_cast<int>(s.thistxtimeint / 60);
  if (s.thishour > 23) {
    // No slot holds this hour; the search goes on from where it was for the next QSO.
    s.qsoslot = kOverflowSlot;
    return;
  }
  while (s.hoursub <= kLastHourSlot && s.Hourprefixes[s.hoursub] != s.thishour) ++s.hoursub;
  if (s.hoursub > kLastHourSlot) s.hoursub = kOverflowSlot;  // and it stays there
  s.qsoslot = s.hoursub;
  if (s.facts.firsthourslot == 0 && s.qsoslot != kOverflowSlot) s.facts.firsthourslot = s.qsoslot;
}

void countBandChange(Store& s) {
  s.itxfreq = s.nfreq;  // the number of this record's frequency, read with its fields
  if (s.singleop == 0) return;
  s.itxfreq3 = s.itxfreq2;
  s.itxfreq2 = s.itxfreq1;
  s.itxfreq1 = s.itxfreq / 1000;
  if (s.itxfreq1 != s.itxfreq2 && s.itxfreq2 != 0) {
    ++s.bandchanges;
    if (s.itxfreq1 == s.itxfreq3) ++s.secondradioqsos;
  }
}

// The day roll-over is seen from the time of day alone: the time-order rule keeps the minute
// from going back on one date, so a time that went back means a new UTC day.
void placeOnTimeline(Store& s) {
  s.qsotime = s.thistxtimeint + static_cast<unsigned>(s.dayadjust);
  if (s.priorqsotime > s.qsotime) {
    // Far past the timeline's last minute nothing more is counted; stop before the sum wraps.
    if (s.dayadjust < kDayAdjustLimit) s.dayadjust += 1440;
    s.qsotime = s.thistxtimeint + static_cast<unsigned>(s.dayadjust);
  }
  if (!s.facts.timelinebegun) {  // minute 0 of the timeline is 00:00 of the first QSO's date
    s.facts.timelinebegun = true;
    s.facts.firstdate.set(s.txdate.view());
  }
  s.priorqsotime = s.qsotime;
  if (s.qsotime <= static_cast<unsigned>(kMaxMinute)) {
    ++s.minuterates[s.qsotime];
    s.facts.minuteband[s.qsotime] = static_cast<std::int8_t>(s.band);
  }
}

// --modern: a QSO on a VHF band, counted in column 0 of the band tables, is counted by its band
// in the hour's VHF row and in row 0, and its minute of the timeline takes that band.
void countVhfQso(Store& s) {
  ++s.VhfHourTotals[s.qsoslot][s.vhfband];
  ++s.VhfHourTotals[0][s.vhfband];
  if (s.qsotime <= static_cast<unsigned>(kMaxMinute))
    s.facts.minuteband[s.qsotime] = static_cast<std::int8_t>(6 + s.vhfband);
}

}  // namespace

void updatehourtotals(Run& run) {
  Store& s = run.s;
  placeInHourSlot(s);
  countInBandTable(s.HourBandTotals, s.qsoslot, s.band);
  countBandChange(s);
  placeOnTimeline(s);
  if (s.vhfband != 0) countVhfQso(s);
}

}  // namespace qvn
