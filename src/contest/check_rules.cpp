// The checking rules of each scoring family, from the contest facts: the period of a weekend,
// the operating-time limit, the band-change rules and what a busted call costs.
#include "contest/check_rules.h"

#include <cstddef>
#include <iterator>

namespace qvn::checks {

namespace {

using scoring::Family;
using enum BandChangeRule;

constexpr int hours(int h) { return h * 60; }
// A time of the weekend as the rules write it: day 0 is the Saturday, -1 the Friday, 1 the
// Sunday, 2 the Monday; hhmm as 2359.
constexpr int at(int day, int hhmm) { return day * kDayMinutes + hhmm / 100 * 60 + hhmm % 100; }

constexpr int kFri = -1, kSat = 0, kSun = 1, kMon = 2;
constexpr ContestPeriod kSatToSun{at(kSat, 0), at(kSun, 2359)};

// Single operators: 36 of 48 hours with off periods of at least 60 minutes (CQ-WPX).
constexpr OperatingLimit singleOperator(int limitHours, int minOff, bool unsettled = false) {
  return {.binds = LimitBinds::kSingleOperator,
          .limit = hours(limitHours),
          .off = OffTime::kGapsOfAtLeast,
          .minOff = minOff,
          .unsettled = unsettled};
}

// The rows, in the order of Family. The periods, limits and rules are those of the contest
// facts' tables "Periods, operating time and band changes" and "Checking penalties".
constexpr CheckRules kRules[] = {
    // CQ-WW (CW, SSB): no operating-time limit; the multiplier station of a multi-single may
    // work new multipliers on another band; a busted call costs its points twice more
    // (unsettled: older rules said three times).
    {.family = Family::kCqWw,
     .period = kSatToSun,
     .multiSingle = kTenMinutesOnBand,
     .multiTwo = kEightPerClockHour,
     .multiplierStation = true,
     .bandChangeUnsettled = true,
     .bustPenalty = 2,
     .bustUnsettled = true},
    // CQ-WW-RTTY: 30 of 48 hours (unsettled; the off period taken as CQ's 60 minutes); the
    // band-change rules and the penalties as CQ-WW's.
    {.family = Family::kCqWwRtty,
     .period = kSatToSun,
     .operating = singleOperator(30, 60, true),
     .multiSingle = kTenMinutesOnBand,
     .multiTwo = kEightPerClockHour,
     .multiplierStation = true,
     .bandChangeUnsettled = true,
     .bustPenalty = 2,
     .bustUnsettled = true},
    // CQ-WPX (CW, SSB): 36 of 48 hours, off periods of at least 60 minutes; a band-change
    // error loses the transmitter's QSOs until it complies; a busted call its points once more.
    {.family = Family::kCqWpx,
     .period = kSatToSun,
     .operating = singleOperator(36, 60),
     .multiSingle = kTenMinutesOnBand,
     .multiTwo = kEightPerClockHour,
     .bustPenalty = 1},
    // CQ-WPX-RTTY: 30 of 48 hours, as CQ-WPX otherwise.
    {.family = Family::kCqWpxRtty,
     .period = kSatToSun,
     .operating = singleOperator(30, 60),
     .multiSingle = kTenMinutesOnBand,
     .multiTwo = kEightPerClockHour,
     .bustPenalty = 1},
    // CQ-160 (CW, SSB): Fri 2200 – Sun 2159; penalties as CQ-WW (unsettled).
    {.family = Family::kCq160,
     .period = {at(kFri, 2200), at(kSun, 2159)},
     .bustPenalty = 2,
     .bustUnsettled = true},
    // ARRL-DX (CW, SSB): a busted call loses the QSO and one more of the same value.
    {.family = Family::kArrlDx, .period = kSatToSun, .bustPenalty = 1},
    // ARRL-10: 36 of 48 hours for every entry, off periods of at least 30 minutes.
    {.family = Family::kArrl10,
     .period = kSatToSun,
     .operating = {.binds = LimitBinds::kEveryEntry,
                   .limit = hours(36),
                   .off = OffTime::kGapsOfAtLeast,
                   .minOff = 30},
     .bustPenalty = 1},
    // ARRL-RTTY: Sat 1800 – Sun 2359, 24 of 30 hours, off periods of at least 30 minutes.
    {.family = Family::kArrlRtty,
     .period = {at(kSat, 1800), at(kSun, 2359)},
     .operating = singleOperator(24, 30),
     .bustPenalty = 1},
    // ARRL-SS (CW, SSB): Sat 2100 – Mon 0259, 24 of 30 hours, off periods of at least 30.
    {.family = Family::kArrlSs,
     .period = {at(kSat, 2100), at(kMon, 259)},
     .operating = singleOperator(24, 30),
     .bustPenalty = 1},
    // ARRL-160: Fri 2200 – Sun 1559.
    {.family = Family::kArrl160, .period = {at(kFri, 2200), at(kSun, 1559)}, .bustPenalty = 1},
    // CA-QSO-PARTY: Sat 1600 – Sun 2159; the QSO is removed (penalties unsettled).
    {.family = Family::kCaQsoParty,
     .period = {at(kSat, 1600), at(kSun, 2159)},
     .bustUnsettled = true},
    // NAQP: Sat 1800 – Sun 0559, single operators 10 of 12 hours, off periods of at least 30.
    {.family = Family::kNaqp,
     .period = {at(kSat, 1800), at(kSun, 559)},
     .operating = singleOperator(10, 30),
     .bustUnsettled = true},
    // NA-SPRINT: a Saturday evening in North America, Sun 0000 – 0359 UTC.
    {.family = Family::kNaSprint, .period = {at(kSun, 0), at(kSun, 359)}, .bustUnsettled = true},
    // IARU-HF: Sat 1200 – Sun 1159; a multi-single stays on a band and mode 10 minutes; a
    // miscopied call costs the QSO and one more.
    {.family = Family::kIaruHf,
     .period = {at(kSat, 1200), at(kSun, 1159)},
     .multiSingle = kTenMinutesOnBandAndMode,
     .bandChangeUnsettled = true,
     .bustPenalty = 1},
    // FIELD-DAY: Sat 1800 – Sun 2059; 24 consecutive hours for a station set up before Sat
    // 1800, the whole 27 otherwise, which a log cannot tell apart.
    {.family = Family::kFieldDay,
     .period = {at(kSat, 1800), at(kSun, 2059)},
     .operating = {.binds = LimitBinds::kEveryEntry,
                   .limit = hours(24),
                   .otherLimit = hours(27),
                   .off = OffTime::kNone},
     .bustUnsettled = true},
    // STEW-PERRY: Sat 1500 – Sun 1500, 24 hours: the last minute inside is 1459.
    {.family = Family::kStewPerry,
     .period = {at(kSat, 1500), at(kSun, 1459)},
     .bustUnsettled = true},
    // WAE (CW, SSB): 36 of 48 hours in at most three off periods.
    {.family = Family::kWae,
     .period = kSatToSun,
     .operating = {.binds = LimitBinds::kSingleOperator,
                   .limit = hours(36),
                   .off = OffTime::kThreeLongest},
     .bustUnsettled = true},
};
static_assert(std::size(kRules) == scoring::kFamilies);

constexpr bool rowsInFamilyOrder() {
  for (std::size_t i = 0; i < std::size(kRules); ++i) {
    if (static_cast<std::size_t>(kRules[i].family) != i) return false;
  }
  return true;
}
static_assert(rowsInFamilyOrder());

}  // namespace

const CheckRules& checkRules(scoring::Family family) {
  return kRules[static_cast<std::size_t>(family)];
}

}  // namespace qvn::checks
