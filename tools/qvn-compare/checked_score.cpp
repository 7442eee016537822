// The checked score: a second scorer set up as the log's own, fed the QSOs the cross-check
// keeps in the log's order, and the penalty points of each family's log checking.
#include "checked_score.h"

#include <algorithm>
#include <array>
#include <vector>

#include "accounting/run_score.h"
#include "accounting/score.h"

namespace qvn::compare {

namespace {

using scoring::Family;

// clang-format off
constexpr std::array<CheckingPenalty, scoring::kFamilies> kPenalties{{
    {Family::kCqWw, 2, 2, false,
     "a busted call or a NIL costs its points twice more (CQ-WW's log checking; unsettled: "
     "older rules said three); a busted exchange is removed only"},
    {Family::kCqWwRtty, 2, 2, false,
     "a busted call or a NIL costs its points twice more (CQ-WW's log checking; unsettled: "
     "older rules said three); a busted exchange is removed only"},
    {Family::kCqWpx, 1, 1, true,
     "a busted call or a NIL costs its points once more (the CQ-WPX director's FAQ); a busted "
     "serial is removed only"},
    {Family::kCqWpxRtty, 1, 1, true,
     "a busted call or a NIL costs its points once more (the CQ-WPX director's FAQ); a busted "
     "serial is removed only"},
    {Family::kCq160, 2, 2, false,
     "as CQ-WW: a busted call or a NIL costs its points twice more (unsettled); a busted "
     "exchange is removed only"},
    {Family::kArrlDx, 1, 0, false,
     "a busted call costs one more QSO of its value (ARRL's log-checking reports); a NIL or a "
     "busted exchange is removed only (unsettled: some years a NIL cost one more QSO)"},
    {Family::kArrl10, 1, 0, false,
     "a busted call costs one more QSO of its value (ARRL's log-checking reports); a NIL or a "
     "busted exchange is removed only (unsettled: some years a NIL cost one more QSO)"},
    {Family::kArrlRtty, 1, 0, false,
     "a busted call costs one more QSO of its value (ARRL's log-checking reports); a NIL or a "
     "busted exchange is removed only (unsettled: some years a NIL cost one more QSO)"},
    {Family::kArrlSs, 1, 0, false,
     "a busted call costs one more QSO of its value (ARRL's log-checking reports); a NIL or a "
     "busted exchange is removed only (unsettled: some years a NIL cost one more QSO)"},
    {Family::kArrl160, 1, 0, false,
     "a busted call costs one more QSO of its value (ARRL's log-checking reports); a NIL or a "
     "busted exchange is removed only (unsettled: some years a NIL cost one more QSO)"},
    {Family::kCaQsoParty, 0, 0, false,
     "a busted call, a NIL or a busted exchange is removed only (unsettled: no penalty "
     "gathered)"},
    {Family::kNaqp, 0, 0, false,
     "a busted call, a NIL or a busted exchange is removed only (unsettled: no penalty "
     "gathered)"},
    {Family::kNaSprint, 0, 0, false,
     "a busted call, a NIL or a busted exchange is removed only (unsettled: no penalty "
     "gathered)"},
    {Family::kIaruHf, 1, 0, false,
     "a miscopied call costs the QSO and one more QSO, taken as its own points once more (the "
     "IARU-HF rules); a NIL or a busted exchange is removed only"},
    {Family::kFieldDay, 0, 0, false,
     "a busted call, a NIL or a busted exchange is removed only (unsettled: no penalty "
     "gathered)"},
    {Family::kStewPerry, 0, 0, false,
     "a busted call, a NIL or a busted exchange is removed only (unsettled: no penalty "
     "gathered)"},
    {Family::kWae, 0, 0, false,
     "a busted call, a NIL or a busted exchange is removed only (unsettled: no penalty "
     "gathered); QTC lines are not checked"},
}};
// clang-format on

constexpr bool penaltiesInFamilyOrder() {
  // checkingPenalty finds a row by the family's number alone, so a row out of place would charge
  // one family by another's rule. A row left out is caught as well: the last element would then be
  // zero-filled, and its family would not match its index. Either mistake stops the build.
  for (std::size_t i = 0; i < kPenalties.size(); ++i) {
    if (static_cast<std::size_t>(kPenalties[i].family) != i) return false;
  }
  return true;
}
static_assert(penaltiesInFamilyOrder());

// The penalty points of a removed QSO.
std::int64_t penaltyOf(const CheckingPenalty& p, Verdict verdict, int points) {
  // The factor is widened to 64 bits before the product is taken. The result comes on top of
  // losing the QSO itself: with a factor of 2, a busted call of 3 points loses those 3 and costs 6
  // more.
  if (verdict == Verdict::kBustedCall) return std::int64_t{p.bustedCall} * points;
  if (verdict == Verdict::kNotInLog) return std::int64_t{p.notInLog} * points;
  // Busted exchanges and dupes are removed without a penalty, and the kept verdicts cost nothing.
  return 0;
}

}  // namespace

// Has no range check: the family must be one of those counted by kFamilies.
const CheckingPenalty& checkingPenalty(scoring::Family family) {
  return kPenalties[static_cast<std::size_t>(family)];
}

// Confirmed, unique and unchecked QSOs stay in the score, since the check found nothing against
// them that costs points.
bool removedByCheck(Verdict verdict) {
  return verdict == Verdict::kBustedCall || verdict == Verdict::kNotInLog ||
         verdict == Verdict::kBustedExchange || verdict == Verdict::kDupe;
}

// Walks the replay and the judgements in step. Each QSO is either skipped as a dupe, removed (and
// perhaps charged), or fed to the new scorer; the penalties come off the scorer's points at the
// end.
CheckedScore checkedScoreOf(const ScoreReplay& replay, std::span<const Judgement> judgements,
                            const std::optional<ComparedScore>& raw) {
  CheckedScore c;
  // All three conditions guard what follows: raw and replay.row are dereferenced, and judgements
  // is indexed by the replay's count. The result returned here has known false and zeros for its
  // figures.
  if (!raw || replay.row == nullptr || judgements.size() != replay.qsos.size()) return c;
  c.known = true;
  // The raw figures are copied from the log's reading and not worked out again; only the checked
  // ones come from the scorer below.
  c.rawScore = raw->score;
  c.rawPoints = raw->points;
  c.rawMultipliers = raw->multipliers;

  const scoring::ScoringRow& row = *replay.row;
  const CheckingPenalty& penalty = checkingPenalty(row.family);
  // A fresh scorer sees the kept QSOs alone, so its totals, multipliers included, owe nothing to
  // the removed ones.
  scoring::Scorer scorer(row, replay.modes, replay.ownStation(), scoreLookups());
  std::vector<std::string_view> received, sent;
  std::int64_t penaltyPoints = 0;
  for (std::size_t k = 0; k < replay.qsos.size(); ++k) {
    const ReplayQso& q = replay.qsos[k];
    const Verdict verdict = judgements[k].verdict;
    // A dupe counts as such whether the replay or the check found it. It leaves before the
    // counters, so c.removed holds only busted calls, NILs and busted exchanges.
    if (q.dupe || verdict == Verdict::kDupe) continue;
    if (removedByCheck(verdict)) {
      ++c.removed;
      // The charge rests on the points the QSO had in the replay, because a removed QSO is not
      // scored again here.
      const std::int64_t p = penaltyOf(penalty, verdict, q.points);
      penaltyPoints += p;
      // Adds one only for a charge above zero: a busted call worth 0 points is removed but not
      // counted as penalised.
      c.penalised += p > 0;
      continue;
    }
    const ReplayCall& call = replay.calls[q.call];
    // next is both the place to read from and the last argument of wordsAt, so the sent words are
    // read from where the received ones ended. The two reads must keep this order.
    std::uint32_t next = q.words;
    replay.wordsAt(next, received, next);
    if (replay.sentPerQso) replay.wordsAt(next, sent, next);
    scoring::ScoredQso s;
    s.band = q.band;
    s.mode = q.mode;
    s.call = replay.textAt(call.text);
    s.country = replay.countryOf(call.country, s.call);
    // The prefix is stored one place after the end of the call's text: a call of 5 characters at
    // 100 has its prefix at 106.
    s.wpxPrefix = replay.textAt(call.text + 1 + static_cast<std::uint32_t>(s.call.size()));
    s.received = received;
    if (replay.sentPerQso) s.sent = sent;
    scorer.add(s);
  }
  // The count is capped at 2^30 before the cast, so that it fits an int.
  if (replay.qtcs > 0)
    scorer.addQtc(0, static_cast<int>(std::min<std::int64_t>(replay.qtcs, 1 << 30)));
  const scoring::ScoreTotals& t = scorer.totals();
  c.multipliers = t.multipliers;
  // QTC points are kept apart from the QSO points in the totals and have to be added to give the
  // points that are multiplied.
  const std::int64_t points = t.points + t.qtcs;
  // The penalty cannot exceed what the kept QSOs earned: with 10 points left and 14 of penalty, 10
  // are taken and the checked points are 0, not -4.
  c.penaltyPoints = std::min(penaltyPoints, points);
  c.points = points - c.penaltyPoints;
  // Only families scored as QSO points times multipliers have penalties (checkingPenalty).
  c.score = c.penaltyPoints == 0 ? t.score : c.points * t.multipliers;
  return c;
}

}  // namespace qvn::compare
