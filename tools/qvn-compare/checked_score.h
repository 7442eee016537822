// The checked score of a log: its QSOs scored again by the contest's rules with those the
// cross-check removes left out, less the penalties of its sponsor's log checking.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "contest/scoring.h"
#include "cross_check.h"
#include "cross_check_reading.h"

namespace qvn::compare {

// What a family's log checking does with a QSO the cross-check judged. Every judged QSO but a
// confirmed one, a unique and an unchecked one is removed; a busted call and a NIL also cost
// their points that many times more (the points the QSO scored, taken off the QSO points before
// they are multiplied). A dupe is removed without penalty everywhere.
struct CheckingPenalty {
  scoring::Family family;
  std::uint8_t bustedCall = 0;  // times a busted call's points are taken off once more
  std::uint8_t notInLog = 0;    // the same for a NIL
  bool settled = false;         // the sponsor's rule states the amount; else the reading to
                                // use until a real result says otherwise
  std::string_view rule;        // the rule in a sentence, with its source, for the reports
};

// The penalties of each family, in the order of scoring::Family (../shared/SCORING.md,
// "Checking penalties"):
//  - CQ-WW, CQ-WW-RTTY, CQ-160: a busted call or a NIL costs its points twice more (the
//    amount is unsettled: older rules said three); a busted exchange is removed only;
//  - CQ-WPX, CQ-WPX-RTTY: a busted call or a NIL costs its points once more (the contest
//    director's FAQ); a busted serial is removed only;
//  - IARU-HF: a miscopied call costs the QSO and one more QSO, taken as one of its own
//    points; a NIL is removed only;
//  - ARRL-DX, ARRL-10, ARRL-RTTY, ARRL-SS, ARRL-160: a busted call costs one more QSO of the
//    same value; a NIL is removed only (unsettled: some years also one more QSO);
//  - NAQP, NA-SPRINT, CA-QSO-PARTY, WAE, FIELD-DAY, STEW-PERRY: removed only (unsettled: no
//    penalty gathered).
// Penalties apply only to families whose score is QSO points times multipliers.
const CheckingPenalty& checkingPenalty(scoring::Family family);

// A log's claimed, raw and checked score.
struct CheckedScore {
  std::optional<std::int64_t> claimed;  // CLAIMED-SCORE:, when the log makes a claim
  bool known = false;                   // the log has a score by the rules (raw and checked)
  // By the rules, every QSO as the log holds it.
  std::int64_t rawScore = 0, rawPoints = 0;
  int rawMultipliers = 0;
  // Checked: the QSOs the check keeps scored again, less the penalty points.
  std::int64_t score = 0, points = 0;  // points after the penalty, QTC lines included
  std::int64_t penaltyPoints = 0;      // taken off the kept QSOs' points (up to all of them)
  int multipliers = 0;
  int removed = 0;    // QSOs removed: busted calls, NILs and busted exchanges
  int penalised = 0;  // of them, those that cost a penalty
};

// The checked score of a log from its replay and the check's judgements of its QSOs, given in
// the same order (judgements[k] judges replay.qsos[k]); raw is the log's score by the rules as
// its reading worked it out (ReadLog::score). Nothing is known (known false) when the log has
// no score by the rules, or when the judgements are not one for each QSO of the replay. With
// every QSO kept, the checked score is the raw one.
CheckedScore checkedScoreOf(const ScoreReplay& replay, std::span<const Judgement> judgements,
                            const std::optional<ComparedScore>& raw);

// Whether the check removes a QSO of this verdict from the score.
bool removedByCheck(Verdict verdict);

}  // namespace qvn::compare
