// updatehourtotals. The slot search only moves forward and stops at the last real slot; an
// hour it cannot place goes to the overflow slot, which the totals count and no row prints.
#include "accounting/hours.h"

#include "accounting/band_table.h"
#include "base/utc_time.h"

namespace qvn {

namespace {

constexpr int kDayAdjustLimit = 1000000000;

void placeInHourSlot(HourTotals& s, const Contact& qso) {
  s.thishour = static_cast<int>(qso.thistxtimeint / 60);
  if (s.thishour > 23) {
    // No slot holds this hour; the search goes on from where it was for the next QSO.
    s.qsoslot = kOverflowSlot;
    return;
  }
  while (s.hoursub <= kLastHourSlot && Hourprefixes[s.hoursub] != s.thishour) ++s.hoursub;
  if (s.hoursub > kLastHourSlot) s.hoursub = kOverflowSlot;  // and it stays there
  s.qsoslot = s.hoursub;
  if (s.firsthourslot == 0 && s.qsoslot != kOverflowSlot) s.firsthourslot = s.qsoslot;
}

void countBandChange(HourTotals& s, const Contact& qso, int singleop) {
  s.itxfreq = qso.nfreq;  // the number of this record's frequency, read with its fields
  if (singleop == 0) return;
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
void placeOnTimeline(HourTotals& s, const Contact& qso) {
  s.qsotime = qso.thistxtimeint + static_cast<unsigned>(s.dayadjust);
  if (s.priorqsotime > s.qsotime) {
    // Far past the timeline's last minute nothing more is counted; stop before the sum wraps.
    if (s.dayadjust < kDayAdjustLimit) s.dayadjust += 1440;
    s.qsotime = qso.thistxtimeint + static_cast<unsigned>(s.dayadjust);
  }
  if (!s.timelinebegun) {  // minute 0 of the timeline is 00:00 of the first QSO's date
    s.timelinebegun = true;
    s.firstdate.set(qso.txdate.view());
  }
  s.priorqsotime = s.qsotime;
  if (s.qsotime <= static_cast<unsigned>(kMaxMinute)) {
    ++s.minuterates[s.qsotime];
    s.minuteband[s.qsotime] = static_cast<std::int8_t>(qso.band);
    if (qso.txdate.view() != s.lastdate.view()) {  // the date is read once for its QSOs
      s.lastdate.set(qso.txdate.view());
      const std::optional<long> day = dayOfDate(qso.txdate.view());
      s.lastdaystart = day ? std::int64_t{*day} * 1440 : kNoTime;
    }
    s.minutetime[s.qsotime] =
        s.lastdaystart == kNoTime ? kNoTime : s.lastdaystart + qso.thistxtimeint;
  }
}

// --modern: a QSO on a VHF band, counted in column 0 of the band tables, is counted by its band
// in the hour's VHF row and in row 0, and its minute of the timeline takes that band.
void countVhfQso(HourTotals& s, const Contact& qso) {
  ++s.VhfHourTotals[s.qsoslot][qso.vhfband];
  ++s.VhfHourTotals[0][qso.vhfband];
  if (s.qsotime <= static_cast<unsigned>(kMaxMinute))
    s.minuteband[s.qsotime] = static_cast<std::int8_t>(6 + qso.vhfband);
}

}  // namespace

void updatehourtotals(HourTotals& hours, const Contact& qso, int singleop) {
  placeInHourSlot(hours, qso);
  countInBandTable(hours.HourBandTotals, hours.qsoslot, qso.band);
  countBandChange(hours, qso, singleop);
  placeOnTimeline(hours, qso);
  if (qso.vhfband != 0) countVhfQso(hours, qso);
}

}  // namespace qvn
