// The report's figures: the hour window, the best rates, the shares and the band summaries,
// worked out from the tallies when the report is written.
#pragma once

#include "accounting/hours.h"
#include "contest/header_facts.h"

namespace qvn {

struct Figures {
  int bestminutes[101] = {};  // [QSOs in a minute] -> minutes
  int bandcountqsos[7] = {};  // report work table, see band summaries
  unsigned cumulativeqsos = 0, cumtx0qsos = 0, cumtx1qsos = 0;
  float tx0Hourpct[55] = {}, tx1Hourpct[55] = {};  // [hour slot 1..54]
  float pct2r = 0;
  float Contpct[8] = {};
  float Namepct[501] = {};
  float Multpct[401] = {};
  float sscheckpct[101] = {};
  float callareapct[10] = {};
  float precpcta = 0, precpctb = 0, precpctq = 0, precpctm = 0, precpctu = 0, precpcts = 0;
  int hourstart = 0, hourend = 0;
  int best60 = 0, best30 = 0, best10 = 0, best60start = 0, best60end = 0;
  int bestwindowstart[3] = {};  // [60, 30, 10 minutes] -> minute index where the best began
  int callareatotal = 0;
};

// The hour slots that the rate tables cover: the contest's window, or, for the general layout of
// --modern, the log's own hours from its first counted QSO to the last slot that holds one.
void setHourWindow(Figures& f, const HeaderFacts& h, const HourTotals& hours);

}  // namespace qvn
