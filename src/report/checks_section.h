// The text report's section of the log checks (--check): a summary of the findings by kind,
// then the first findings of each kind, each with its line, call, action and QSO points.
#pragma once

#include "accounting/checks.h"
#include "accounting/run_checks.h"
#include "base/console.h"

namespace qvn {

// The most findings of one kind the section lists; it says how many more there are.
constexpr int kListedFindingsPerKind = 1000;

// Writes the section from the findings of a finished LogChecks: the contest period taken, a
// table of the kinds found (findings, QSOs and the QSO points they cost), the busted-call
// penalty taken, and for each kind found its first kListedFindingsPerKind findings in line
// order and the count of the rest. A log with no finding gets the heading and "No findings.".
// The log's texts are printed with each control character as '?'. Prints, computes nothing.
void writeChecksSection(Sink& r, const checks::LogChecks& checks);

// --check: the section of the run's checks; where they were not made (the contest's scoring
// rules are not known, or need a country file none was read), the heading and why.
void writeRunChecksSection(Sink& r, const RunChecks& checks);

}  // namespace qvn
