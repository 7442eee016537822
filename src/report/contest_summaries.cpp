// The last block of the report: Sweepstakes checks and precedents, U.S. call areas, and the
// band summaries read from the dupe sheet (multi-band counts, 3- and 6-band lists, single band).
#include <vector>

#include "report/report.h"

namespace qvn {

namespace {

void writeSweepstakesChecks(Sink& r, const Tallies& t, const Figures& f) {
  r.out("\n");
  r.out("Sweepstakes Checks\n");
  r.out("Check  QSOs    Pct\n");
  r.out("----------------------\n");
  // The check itself is the index, 0 to 99, and rows with no QSO are printed too. Check 5 shows as
  // 05.
  for (int n = 0; n <= 99; ++n)
    r.out("  %02i%6i%8.1f\n", n, t.sschecktot[n], static_cast<double>(f.sscheckpct[n]));
}

void writeCallAreas(Sink& r, const Tallies& t, const Figures& f) {
  r.out("\n");
  r.out("U.S. Call Areas Worked\n");
  r.out("Area    QSOs     Pct\n");
  r.out("--------------------\n");
  for (int a = 0; a <= 9; ++a)
    r.out("%4i%8i%8.1f\n", a, t.callareatot[a], static_cast<double>(f.callareapct[a]));
  r.out("--------------------\n");
  // "Total" and a width of 7 fill the same 12 columns as the 4 and 8 of the rows above.
  r.out("Total%7i%8.1f\n", f.callareatotal, f.callareatotalpct);
}

void writePrecedents(Sink& r, const Tallies& t, const Figures& f) {
  r.out("\n");
  r.out("Sweepstakes Precedents\n");
  r.out("Precedent  QSOs    Pct\n");
  r.out("----------------------\n");
  // One index serves the letter, its count and its percentage, so the three must keep the same
  // order.
  for (int k = 0; k < 6; ++k) {
    r.out("    %c  %7i%8.1f\n", kPrecedents[k], precedentCount(t, k),
          static_cast<double>(f.precpct[k]));
  }
}

// Lists the calls of the given entries, six to a line.
void writeCallList(Sink& r, const DupeSheet& sheet, const char* heading,
                   const std::vector<int>& entries) {
  r.out("%s", heading);
  int position = 1;
  for (const int k : entries) {
    // The entry is used without a test, so each number in the list must be that of an entry in the
    // sheet.
    r.out("%-12s", entryCall(*dupesheetEntry(sheet, k)));
    // The position reaches 7 just after the sixth call, which ends the line and starts the count
    // again at 1.
    if (++position == 7) {
      r.out("\n");
      position = 1;
    }
  }
  // Ends a line left partly filled; after a full line of six it leaves a blank one.
  r.out("\n");
}

void writeBandSummaries(Sink& r, const DupeSheet& sheet, const Figures& f) {
  r.out("\n");
  r.out("Multi-band QSOs\n");
  r.out("---------------\n");
  // The index here is the number of bands a station was worked on, while in the single-band row
  // below it is the band, 1 for 160 to 6 for 10.
  for (int n = 1; n <= 6; ++n)
    r.out("%i bands   %5u\n", n, static_cast<unsigned>(f.bandcountqsos[n]));
  if (f.threebandlist) {
    writeCallList(r, sheet, "\nThe following stations were worked on 3 bands:\n\n",
                  f.threebandcalls);
  }
  // The 6-band list has no flag of its own: it is printed once its count is above zero.
  if (f.bandcountqsos[6] != 0) {
    writeCallList(r, sheet, "\nThe following stations were worked on 6 bands:\n\n", f.sixbandcalls);
  }
  r.out("\n");
  r.out("------- S i n g l e   B a n d   Q S O s ------\n");
  r.out("Band    160     80     40     20     15     10\n");
  r.out("----------------------------------------------\n");
  r.out("QSOs");
  for (int b = 1; b <= 6; ++b) r.out("%7i", f.singleband[b]);
  r.out("\n");
}

}  // namespace

void writeContestSummaries(Sink& r, const DupeSheet& sheet, const Tallies& t, const Figures& f) {
  if (f.sweepstakes) writeSweepstakesChecks(r, t, f);
  if (f.callareas) writeCallAreas(r, t, f);
  // The sweepstakes flag is tested a second time because the call areas stand between the checks
  // and the precedents.
  if (f.sweepstakes) writePrecedents(r, t, f);
  if (f.bandsummaries) writeBandSummaries(r, sheet, f);
}

}  // namespace qvn
