// The page's "Before you submit" section: what a log checker will find in the log, a summary by
// kind first, then the findings by kind, each kind's first ones in line order.
#pragma once

#include "export/html_page.h"

namespace qvn::html {

// The most findings of one kind the page lists; it says how many more there are.
constexpr int kPageFindingsPerKind = 1000;

// The section (id "checks"): the contest period taken, a table of the kinds found (findings,
// QSOs, QSO points) whose names lead to each kind's list, and the lists: line, time, call,
// action, points and the finding in words. Where nothing was checked, why.
void appendChecksSection(Page& p, const RunChecks& checks);

}  // namespace qvn::html
