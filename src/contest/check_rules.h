// The rules that a log checker holds a log to, as data: one row per scoring family with its
// contest period, the operating-time limit, the band-change rule and the penalty of a busted call.
#pragma once

#include <cstdint>

#include "contest/scoring.h"

namespace qvn::checks {

// Minutes in a day and in a week.
constexpr int kDayMinutes = 1440;
constexpr int kWeekMinutes = 7 * kDayMinutes;

// The contest period of a weekend, in minutes from the Saturday's 0000 UTC: the first minute
// inside and the last one inside (CQ-WW's Sat 0000 – Sun 2359 is 0 and 2879; CQ-160's Fri 2200
// – Sun 2159 is -120 and 2759).
struct ContestPeriod {
  int first = 0;
  int last = 0;
};

// Who an operating-time limit binds.
enum class LimitBinds : std::uint8_t {
  kNobody,          // the family has none
  kSingleOperator,  // single-operator entries only
  kEveryEntry,      // every entry (ARRL-10, FIELD-DAY)
};

// How the operating time is counted. The clock starts at the first QSO; a gap between two QSOs
// is off time when the rule says so, and every other gap counts as operating.
enum class OffTime : std::uint8_t {
  kGapsOfAtLeast,  // every gap of at least minOff minutes is off time
  kThreeLongest,   // the three longest gaps are off time (WAE: at most three off periods)
  kNone,           // nothing is off time: the hours since the first QSO (FIELD-DAY's
                   // consecutive hours)
};

struct OperatingLimit {
  LimitBinds binds = LimitBinds::kNobody;
  int limit = 0;       // minutes on the air allowed
  int otherLimit = 0;  // FIELD-DAY: the second limit (27 hours for a station set up late); 0: none
  OffTime off = OffTime::kGapsOfAtLeast;
  int minOff = 0;  // kGapsOfAtLeast: the shortest off period, in minutes
  bool unsettled = false;
};

// The band-change rule of a multi-operator category.
enum class BandChangeRule : std::uint8_t {
  kNone,
  kTenMinutesOnBand,         // stay on a band at least 10 minutes
  kTenMinutesOnBandAndMode,  // stay on a band and mode at least 10 minutes (IARU-HF)
  kEightPerClockHour,        // at most 8 band changes per clock hour per transmitter
};

struct CheckRules {
  scoring::Family family = scoring::Family::kCqWw;
  ContestPeriod period = {};
  OperatingLimit operating = {};
  BandChangeRule multiSingle = BandChangeRule::kNone;  // multi-operator, one transmitter
  BandChangeRule multiTwo = BandChangeRule::kNone;     // multi-operator, two transmitters
  // CQ-WW: a QSO on another band than the run's that brings a new multiplier is the
  // multiplier station's, which the 10-minute rule leaves alone.
  bool multiplierStation = false;
  bool bandChangeUnsettled = false;  // the cost of a band-change error is unsettled
  // A busted call: the QSO is lost and this many times its points more are taken.
  std::uint8_t bustPenalty = 0;
  bool bustUnsettled = false;
};

// The rules of a family.
const CheckRules& checkRules(scoring::Family family);

}  // namespace qvn::checks
