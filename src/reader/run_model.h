// One run's model: every part of its state, each defined by the layer that owns it. The reading
// fills it, the figures are worked out from it, and the report and the exports only read it.
#pragma once

#include "accounting/dupesheet.h"
#include "accounting/figures.h"
#include "accounting/hours.h"
#include "accounting/run_checks.h"
#include "accounting/operating_style.h"
#include "accounting/run_score.h"
#include "accounting/tallies.h"
#include "base/problem.h"
#include "base/reading_mode.h"
#include "contest/header_facts.h"
#include "geography/prefix_table.h"
#include "reader/record.h"

namespace qvn {

struct RunModel {
  ReadingMode reading;   // how the log is read
  HeaderFacts header;    // the header's values and flags, the contest decisions
  LogFacts facts;        // the log's names, header lines and reading position
  QsoRecord record;      // the line being read and its record's fields
  PrefixTable prefixes;  // the country file's prefix table and the current lookup
  DupeSheet sheet;       // the dupe sheet and the gross, dupe, net and unique counts
  HourTotals hours;      // the hour slots and the minute timeline
  Tallies tallies;       // multipliers, names, continents, transmitters, Sweepstakes
  Figures figures;       // what the report works out from the tallies
  RunScore score;        // the claimed score by the contest's rules, when an output asks
  RunChecks checks;      // what a log checker will find, when an output asks
  OperatingStyle style;  // run or S&P of each QSO, when --json or --html asks
  Problems problems;     // the stop and the lines left out
};

}  // namespace qvn
