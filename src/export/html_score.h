// The claimed score on the page: its card among the key figures, its table by band as
// contesters post it, and its chart of the score and the multipliers over time.
#pragma once

#include "export/html_page.h"
#include "export/svg.h"

namespace qvn::html {

// The score's card (a <div> of the key figures' list): the score by the rules, and the claim
// with the difference, or why there is no score.
void appendScoreCard(Page& p, const RunScore& score);

// The score's table: a row per band (or band and mode class), QSOs, dupes, points and each
// multiplier type, the total line and the score; a note where no score was worked out.
void appendScoreTable(Page& p, const RunScore& score);

// The chart of the score and the multipliers by the rules over the contest's time line; false
// when there is no score to draw (the caller then draws the new multipliers of the tallies).
bool appendScoreChart(Page& p, const RunModel& m, const TimeAxis& axis);

}  // namespace qvn::html
