// updatehourtotals. The slot search only moves forward and stops at the last real slot; an
// hour it cannot place goes to the overflow slot, which the totals count and no row prints.
#include "accounting/hours.h"

#include "accounting/band_table.h"

namespace qvn {

namespace {

constexpr int kDayAdjustLimit = 1000000000;

void placeInHourSlot(Store& s) {
  s.hours.thishour = static_cast<int>(s.record.thistxtimeint / 60);
  if (s.hours.thishour > 23) {
    // No slot holds this hour; the search goes on from where it was for the next QSO.
    s.hours.qsoslot = kOverflowSlot;
    return;
  }
  while (s.hours.hoursub <= kLastHourSlot &&
         s.hours.Hourprefixes[s.hours.hoursub] != s.hours.thishour)
    ++s.hours.hoursub;
  if (s.hours.hoursub > kLastHourSlot) s.hours.hoursub = kOverflowSlot;  // and it stays there
  s.hours.qsoslot = s.hours.hoursub;
  if (s.hours.firsthourslot == 0 && s.hours.qsoslot != kOverflowSlot)
    s.hours.firsthourslot = s.hours.qsoslot;
}

void countBandChange(Store& s) {
  s.hours.itxfreq = s.record.nfreq;  // the number of this record's frequency, read with its fields
  if (s.header.singleop == 0) return;
  s.hours.itxfreq3 = s.hours.itxfreq2;
  s.hours.itxfreq2 = s.hours.itxfreq1;
  s.hours.itxfreq1 = s.hours.itxfreq / 1000;
  if (s.hours.itxfreq1 != s.hours.itxfreq2 && s.hours.itxfreq2 != 0) {
    ++s.hours.bandchanges;
    if (s.hours.itxfreq1 == s.hours.itxfreq3) ++s.hours.secondradioqsos;
  }
}

// The day roll-over is seen from the time of day alone: the time-order rule keeps the minute
// from going back on one date, so a time that went back means a new UTC day.
void placeOnTimeline(Store& s) {
  s.hours.qsotime = s.record.thistxtimeint + static_cast<unsigned>(s.hours.dayadjust);
  if (s.hours.priorqsotime > s.hours.qsotime) {
    // Far past the timeline's last minute nothing more is counted; stop before the sum wraps.
    if (s.hours.dayadjust < kDayAdjustLimit) s.hours.dayadjust += 1440;
    s.hours.qsotime = s.record.thistxtimeint + static_cast<unsigned>(s.hours.dayadjust);
  }
  if (!s.hours.timelinebegun) {  // minute 0 of the timeline is 00:00 of the first QSO's date
    s.hours.timelinebegun = true;
    s.hours.firstdate.set(s.record.txdate.view());
  }
  s.hours.priorqsotime = s.hours.qsotime;
  if (s.hours.qsotime <= static_cast<unsigned>(kMaxMinute)) {
    ++s.hours.minuterates[s.hours.qsotime];
    s.hours.minuteband[s.hours.qsotime] = static_cast<std::int8_t>(s.record.band);
  }
}

// --modern: a QSO on a VHF band, counted in column 0 of the band tables, is counted by its band
// in the hour's VHF row and in row 0, and its minute of the timeline takes that band.
void countVhfQso(Store& s) {
  ++s.hours.VhfHourTotals[s.hours.qsoslot][s.record.vhfband];
  ++s.hours.VhfHourTotals[0][s.record.vhfband];
  if (s.hours.qsotime <= static_cast<unsigned>(kMaxMinute))
    s.hours.minuteband[s.hours.qsotime] = static_cast<std::int8_t>(6 + s.record.vhfband);
}

}  // namespace

void updatehourtotals(Run& run) {
  Store& s = run.s;
  placeInHourSlot(s);
  countInBandTable(s.hours.HourBandTotals, s.hours.qsoslot, s.record.band);
  countBandChange(s);
  placeOnTimeline(s);
  if (s.record.vhfband != 0) countVhfQso(s);
}

}  // namespace qvn
