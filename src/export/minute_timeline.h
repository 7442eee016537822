// The minute timeline of a run as the outputs read it: one cell per minute from the first to the
// last with a counted QSO, its QSOs, the band of its last QSO and its new multipliers.
#pragma once

#include "reader/run_model.h"

namespace qvn {

class MinuteTimeline {
 public:
  explicit MinuteTimeline(const RunModel& s);
  // Cells of the timeline, 0 when no minute has a counted QSO.
  int minutes() const { return first_ < 0 ? 0 : last_ - first_ + 1; }
  // QSOs counted in cell i.
  int qsos(int i) const;
  // The band of the last QSO in cell i as a code, 0 when it has none: 1 to 6 for 160 to 10 m,
  // then the bands of 50 MHz and up (kBandCodes in all).
  int bandCode(int i) const;
  static constexpr int kBandCodes = 7 + kVhfBands;
  // The band's name for a code ("20", "144"), or nullptr for 0.
  static const char* bandName(int code);
  const char* band(int i) const { return bandName(bandCode(i)); }
  // New multipliers in cell i.
  int newMultipliers(int i) const;

 private:
  const RunModel& s_;
  int first_ = -1, last_ = -1;  // the minutes of the timeline with a counted QSO
};

}  // namespace qvn
