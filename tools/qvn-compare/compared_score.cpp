// The score of a log for the comparison, read from the run's score part: its totals, its points
// and multipliers per band, and the score and the points after each minute of the timeline.
#include "compared_score.h"

namespace qvn::compare {

namespace {

// The comparison's band of a scoring band: 160 to 10 m as the run's band columns, every other
// band in [0].
int logBand(scoring::Band band) {
  const int b = static_cast<int>(band);
  return b >= 1 && b <= 6 ? b : 0;
}

}  // namespace

std::optional<ComparedScore> scoreOf(const RunModel& m, bool byMinute) {
  const RunScore& s = m.score;
  if (s.state != ScoreState::kScored || !s.scorer) return std::nullopt;
  const scoring::Scorer& scorer = *s.scorer;
  const scoring::ScoreTotals& t = scorer.totals();
  ComparedScore c;
  c.score = t.score;
  c.points = t.points + t.qtcs;
  c.multipliers = t.multipliers;
  for (int b = 0; b < scoring::kBands; ++b) {
    for (int mode = 0; mode < scoring::kModeClasses; ++mode) {
      const scoring::CellTotals& cell =
          scorer.cell(static_cast<scoring::Band>(b), static_cast<scoring::ModeClass>(mode));
      BandScore& band = c.bands[static_cast<std::size_t>(logBand(static_cast<scoring::Band>(b)))];
      band.points += cell.points;
      for (int n : cell.mults) band.multipliers += n;
    }
  }
  if (!byMinute) return c;
  c.scoreByMinute.resize(kMaxMinute + 1);
  c.pointsByMinute.resize(kMaxMinute + 1);
  for (int minute = 0; minute <= kMaxMinute; ++minute) {
    const scoring::MinuteTotals after = scorer.afterMinute(minute);
    c.scoreByMinute[static_cast<std::size_t>(minute)] = after.score;
    c.pointsByMinute[static_cast<std::size_t>(minute)] = after.points;
  }
  return c;
}

}  // namespace qvn::compare
