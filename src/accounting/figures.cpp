// The figures of the report worked out from the accounting: the hour window of the rate tables.
// The text report, the document and the page read them.
#include "accounting/figures.h"

#include "contest/contest.h"

namespace qvn {

void setHourWindow(Figures& f, const HeaderFacts& h, const HourTotals& hours) {
  const ContestRow& row = contestRow(h);
  f.hourstart = row.hourStart;
  f.hourend = row.hourEnd;
  if (!row.logHourWindow || hours.firsthourslot == 0) return;
  // The log's own hours: from the slot of its first counted QSO to the last slot that holds one.
  f.hourstart = hours.firsthourslot;
  f.hourend = f.hourstart;
  for (int slot = kLastHourSlot; slot > f.hourstart; --slot) {
    if (hours.HourBandTotals[slot][kTotalColumn] != 0) {
      f.hourend = slot;
      break;
    }
  }
}

}  // namespace qvn
