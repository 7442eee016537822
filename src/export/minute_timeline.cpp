// The minute timeline's cells, read from the hour accounting and the tallies of the run.
#include "export/minute_timeline.h"

namespace qvn {

namespace {

constexpr const char* kBandNames[7] = {"", "160", "80", "40", "20", "15", "10"};

}  // namespace

MinuteTimeline::MinuteTimeline(const RunModel& s)
    : s_(s), first_(s.figures.firstminute), last_(s.figures.lastminute) {}

int MinuteTimeline::qsos(int i) const { return s_.hours.minuterates[first_ + i]; }

int MinuteTimeline::bandCode(int i) const {
  const int m = first_ + i;
  const int code = s_.hours.minuterates[m] != 0 ? s_.hours.minuteband[m] : 0;
  return code >= 1 && code < kBandCodes ? code : 0;
}

const char* MinuteTimeline::bandName(int code) {
  return code >= 1 && code <= 6          ? kBandNames[code]
         : code > 6 && code < kBandCodes ? kVhfBandNames[code - 6]
                                         : nullptr;
}

int MinuteTimeline::newMultipliers(int i) const { return s_.tallies.minutenewmults[first_ + i]; }

}  // namespace qvn
