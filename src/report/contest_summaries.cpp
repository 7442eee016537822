// The last block of the report: Sweepstakes checks and precedents, U.S. call areas, and the
// band summaries read from the dupe sheet (multi-band counts, 3- and 6-band lists, single band).
#include "accounting/dupesheet.h"
#include "contest/contest.h"
#include "report/report.h"

namespace qvn {

namespace {

void writeSweepstakesChecks(Sink& r, const Tallies& t, int totalnetq, Figures& f) {
  r.out("\n");
  r.out("Sweepstakes Checks\n");
  r.out("Check  QSOs    Pct\n");
  r.out("----------------------\n");
  for (int n = 0; n <= 99; ++n) {
    f.sscheckpct[n] = reportPercentSingle(t.sschecktot[n], totalnetq);
    r.out("  %02i%6i%8.1f\n", n, t.sschecktot[n], static_cast<double>(f.sscheckpct[n]));
  }
}

void writeCallAreas(Sink& r, const Tallies& t, int totalnetq, Figures& f) {
  r.out("\n");
  r.out("U.S. Call Areas Worked\n");
  r.out("Area    QSOs     Pct\n");
  r.out("--------------------\n");
  f.callareatotal = 0;
  for (int a = 0; a <= 9; ++a) {
    f.callareapct[a] = reportPercentSingle(t.callareatot[a], totalnetq);
    r.out("%4i%8i%8.1f\n", a, t.callareatot[a], static_cast<double>(f.callareapct[a]));
    f.callareatotal += t.callareatot[a];
  }
  r.out("--------------------\n");
  r.out("Total%7i%8.1f\n", f.callareatotal, reportPercent(f.callareatotal, totalnetq));
}

void writePrecedents(Sink& r, const Tallies& t, int totalnetq, Figures& f) {
  struct Row {
    char precedent;
    int count;
    float& pct;
  };
  const Row rows[] = {{'A', t.precedenta, f.precpcta}, {'B', t.precedentb, f.precpctb},
                      {'Q', t.precedentq, f.precpctq}, {'M', t.precedentm, f.precpctm},
                      {'U', t.precedentu, f.precpctu}, {'S', t.precedents, f.precpcts}};
  r.out("\n");
  r.out("Sweepstakes Precedents\n");
  r.out("Precedent  QSOs    Pct\n");
  r.out("----------------------\n");
  for (const Row& row : rows) {
    row.pct = reportPercentSingle(row.count, totalnetq);
    r.out("    %c  %7i%8.1f\n", row.precedent, row.count, static_cast<double>(row.pct));
  }
}

// Lists the calls of the entries that qualify, six to a line.
template <typename Qualifies>
void writeCallList(Sink& r, const DupeSheet& sheet, const char* heading, Qualifies qualifies) {
  r.out("%s", heading);
  int position = 1;
  walkDupesheet(sheet, [&](const DupeEntry& entry) {
    if (!qualifies(entry)) return;
    r.out("%-12s", entryCall(entry));
    if (++position == 7) {
      r.out("\n");
      position = 1;
    }
  });
  r.out("\n");
}

void writeBandSummaries(Sink& r, const HeaderFacts& h, const DupeSheet& sheet, Figures& f) {
  for (int n = 0; n <= 6; ++n) f.bandcountqsos[n] = 0;
  walkDupesheet(sheet, [&](const DupeEntry& entry) { ++f.bandcountqsos[bandsWorked(entry)]; });
  r.out("\n");
  r.out("Multi-band QSOs\n");
  r.out("---------------\n");
  for (int n = 1; n <= 6; ++n)
    r.out("%i bands   %5u\n", n, static_cast<unsigned>(f.bandcountqsos[n]));

  if (showsThreeBandList(h) && f.bandcountqsos[3] != 0) {
    writeCallList(r, sheet, "\nThe following stations were worked on 3 bands:\n\n",
                  [](const DupeEntry& e) { return workedAllSprintBands(e); });
  }
  if (f.bandcountqsos[6] != 0) {
    writeCallList(r, sheet, "\nThe following stations were worked on 6 bands:\n\n",
                  [](const DupeEntry& e) { return bandsWorked(e) == 6; });
  }

  for (int n = 1; n <= 6; ++n) f.bandcountqsos[n] = 0;
  walkDupesheet(sheet, [&](const DupeEntry& entry) {
    if (bandsWorked(entry) != 1) return;
    for (int b = 1; b <= 6; ++b) {
      if (bandMarked(entry, b)) ++f.bandcountqsos[b];
    }
  });
  r.out("\n");
  r.out("------- S i n g l e   B a n d   Q S O s ------\n");
  r.out("Band    160     80     40     20     15     10\n");
  r.out("----------------------------------------------\n");
  r.out("QSOs");
  for (int b = 1; b <= 6; ++b) r.out("%7i", f.bandcountqsos[b]);
  r.out("\n");
}

}  // namespace

void writeContestSummaries(Sink& r, const HeaderFacts& h, const DupeSheet& sheet, const Tallies& t,
                           Figures& f) {
  if (showsSweepstakesSummaries(h)) writeSweepstakesChecks(r, t, sheet.totalnetq, f);
  if (showsCallAreas(h)) writeCallAreas(r, t, sheet.totalnetq, f);
  if (showsSweepstakesSummaries(h)) writePrecedents(r, t, sheet.totalnetq, f);
  if (showsBandSummaries(h)) writeBandSummaries(r, h, sheet, f);
}

}  // namespace qvn
