// The claimed score by the rules as the comparison shows it, for each log: the score, its QSO
// points and multipliers, per band, and after each minute. Every score figure comes from here.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "reader/run_model.h"

namespace qvn::compare {

// The bands of the comparison's tables: [1..6] 160, 80, 40, 20, 15 and 10 m as the run's band
// columns number them; [0] every other QSO (VHF and up, or no band).
constexpr int kLogBands = 7;

// The score of one band.
struct BandScore {
  std::int64_t points = 0;
  int multipliers = 0;
};

// A log's score by the contest's rules.
struct ComparedScore {
  std::int64_t score = 0;
  std::int64_t points = 0;
  int multipliers = 0;
  std::array<BandScore, kLogBands> bands{};  // [band as kLogBands numbers them]
  // The score and the points after each minute of the run's timeline ([minute 0..kMaxMinute],
  // as RunModel::hours.minuterates counts it), or empty where they are not known.
  std::vector<std::int64_t> scoreByMinute, pointsByMinute;
};

// The score by the rules of a log read to its end, with its figures worked out; nothing when
// the run's model holds none (a contest of no scoring family, or one that needs a country file
// and has none). byMinute: also the score and the points after each minute (about 70 KB a log,
// which only the side-by-side comparison reads); else those stay empty.
std::optional<ComparedScore> scoreOf(const RunModel& m, bool byMinute = true);

}  // namespace qvn::compare
