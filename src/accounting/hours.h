// Hour and minute accounting of every counted QSO: its hour slot by band, its minute on the
// contest timeline, and the band changes and second-radio QSOs of single-operator logs.
#pragma once

#include <array>
#include <climits>
#include <cstdint>

#include "accounting/band_table.h"
#include "accounting/contact.h"
#include "base/fixed_text.h"

namespace qvn {

constexpr int kHourRows = 56;       // hour slot rows 0..55; slots 1..53 are real, 54 is overflow
constexpr int kLastHourSlot = 53;   // the last slot that holds a real UTC hour
constexpr int kOverflowSlot = 54;   // QSOs whose hour was not found; counted, never printed
constexpr int kMinuteCells = 4401;  // minute index 0..4400
constexpr int kMaxMinute = 4400;
constexpr std::int64_t kNoTime = INT64_MIN;  // of a QSO whose date does not read

// [slot 1..53] -> the UTC hour of the slot, (slot + 21) mod 24: slot 1 is 22:00, slot 3 is
// 00:00 of the first contest day; cell 0 is 0.
constexpr std::array<int, 54> Hourprefixes = [] {
  std::array<int, 54> hours{};
  for (int slot = 1; slot <= kLastHourSlot; ++slot) hours[slot] = (slot + 21) % 24;
  return hours;
}();

struct HourTotals {
  int HourBandTotals[kHourRows][kBandColumns] = {};  // [hour slot][band column]
  int minuterates[kMinuteCells] = {};                // [minute index] -> counted QSOs
  int VhfHourTotals[kHourRows][kVhfBands + 1] = {};  // --modern: [hour slot][VHF band]
  int hoursub = 1;  // current hour slot; the slot search only moves forward
  int qsoslot = 0;  // slot the current counted QSO went to (hoursub, or the overflow slot)
  int thishour = 0;
  unsigned qsotime = 0, priorqsotime = 0;  // minute index of the current and the last QSO
  int dayadjust = 0;                       // minutes added for the days begun since minute 0
  int itxfreq = 0, itxfreq1 = 0, itxfreq2 = 0, itxfreq3 = 0;
  int bandchanges = 0, secondradioqsos = 0;
  bool timelinebegun = false;  // a counted QSO has been placed on the timeline
  FixedText<12> firstdate;     // the date of the timeline's minute 0: the first counted QSO's
  int firsthourslot = 0;       // the hour slot of the first counted QSO placed in a real slot
  std::int8_t minuteband[kMinuteCells] = {};  // [minute] -> band of its last QSO, 0 none;
                                              // 6 + its VHF band (--modern)
  // [minute] -> its last QSO's own time, in minutes since 1970-01-01 00:00 (its date and its
  // time of day), kNoTime where the date does not read: the timeline counts a new day only when
  // the time goes back.
  std::int64_t minutetime[kMinuteCells] = {};
  FixedText<12> lastdate;  // the date of the last QSO placed, and its first minute
  std::int64_t lastdaystart = kNoTime;
};

// Places a counted contact in its hour slot and on the minute timeline, and, for a single
// operator (singleop 1), counts its band change and probable second-radio QSO.
void updatehourtotals(HourTotals& hours, const Contact& qso, int singleop);

}  // namespace qvn
