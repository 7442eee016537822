// The last block of the report: Sweepstakes checks and precedents, U.S. call areas, and the
// band summaries read from the dupe sheet (multi-band counts, 3- and 6-band lists, single band).
#include "accounting/dupesheet.h"
#include "contest/contest.h"
#include "report/report.h"

namespace qvn {

namespace {

void writeSweepstakesChecks(Run& run) {
  Store& s = run.s;
  Sink& r = run.rep();
  r.out("\n");
  r.out("Sweepstakes Checks\n");
  r.out("Check  QSOs    Pct\n");
  r.out("----------------------\n");
  for (int n = 0; n <= 99; ++n) {
    s.figures.sscheckpct[n] = reportPercentSingle(s.tallies.sschecktot[n], s.sheet.totalnetq);
    r.out("  %02i%6i%8.1f\n", n, s.tallies.sschecktot[n],
          static_cast<double>(s.figures.sscheckpct[n]));
  }
}

void writeCallAreas(Run& run) {
  Store& s = run.s;
  Sink& r = run.rep();
  r.out("\n");
  r.out("U.S. Call Areas Worked\n");
  r.out("Area    QSOs     Pct\n");
  r.out("--------------------\n");
  s.figures.callareatotal = 0;
  for (int a = 0; a <= 9; ++a) {
    s.figures.callareapct[a] = reportPercentSingle(s.tallies.callareatot[a], s.sheet.totalnetq);
    r.out("%4i%8i%8.1f\n", a, s.tallies.callareatot[a],
          static_cast<double>(s.figures.callareapct[a]));
    s.figures.callareatotal += s.tallies.callareatot[a];
  }
  r.out("--------------------\n");
  r.out("Total%7i%8.1f\n", s.figures.callareatotal,
        reportPercent(s.figures.callareatotal, s.sheet.totalnetq));
}

void writePrecedents(Run& run) {
  Store& s = run.s;
  Sink& r = run.rep();
  struct Row {
    char precedent;
    int count;
    float& pct;
  };
  const Row rows[] = {{'A', s.tallies.precedenta, s.figures.precpcta},
                      {'B', s.tallies.precedentb, s.figures.precpctb},
                      {'Q', s.tallies.precedentq, s.figures.precpctq},
                      {'M', s.tallies.precedentm, s.figures.precpctm},
                      {'U', s.tallies.precedentu, s.figures.precpctu},
                      {'S', s.tallies.precedents, s.figures.precpcts}};
  r.out("\n");
  r.out("Sweepstakes Precedents\n");
  r.out("Precedent  QSOs    Pct\n");
  r.out("----------------------\n");
  for (const Row& row : rows) {
    row.pct = reportPercentSingle(row.count, s.sheet.totalnetq);
    r.out("    %c  %7i%8.1f\n", row.precedent, row.count, static_cast<double>(row.pct));
  }
}

// Lists the calls of the entries that qualify, six to a line.
template <typename Qualifies>
void writeCallList(Run& run, const char* heading, Qualifies qualifies) {
  Sink& r = run.rep();
  r.out("%s", heading);
  int position = 1;
  walkDupesheet(run.s, [&](const DupeEntry& entry) {
    if (!qualifies(entry)) return;
    r.out("%-12s", entryCall(entry));
    if (++position == 7) {
      r.out("\n");
      position = 1;
    }
  });
  r.out("\n");
}

void writeBandSummaries(Run& run) {
  Store& s = run.s;
  Sink& r = run.rep();
  for (int n = 0; n <= 6; ++n) s.figures.bandcountqsos[n] = 0;
  walkDupesheet(s, [&](const DupeEntry& entry) { ++s.figures.bandcountqsos[bandsWorked(entry)]; });
  r.out("\n");
  r.out("Multi-band QSOs\n");
  r.out("---------------\n");
  for (int n = 1; n <= 6; ++n)
    r.out("%i bands   %5u\n", n, static_cast<unsigned>(s.figures.bandcountqsos[n]));

  if (showsThreeBandList(s) && s.figures.bandcountqsos[3] != 0) {
    writeCallList(run, "\nThe following stations were worked on 3 bands:\n\n",
                  [](const DupeEntry& e) { return workedAllSprintBands(e); });
  }
  if (s.figures.bandcountqsos[6] != 0) {
    writeCallList(run, "\nThe following stations were worked on 6 bands:\n\n",
                  [](const DupeEntry& e) { return bandsWorked(e) == 6; });
  }

  for (int n = 1; n <= 6; ++n) s.figures.bandcountqsos[n] = 0;
  walkDupesheet(s, [&](const DupeEntry& entry) {
    if (bandsWorked(entry) != 1) return;
    for (int b = 1; b <= 6; ++b) {
      if (bandMarked(entry, b)) ++s.figures.bandcountqsos[b];
    }
  });
  r.out("\n");
  r.out("------- S i n g l e   B a n d   Q S O s ------\n");
  r.out("Band    160     80     40     20     15     10\n");
  r.out("----------------------------------------------\n");
  r.out("QSOs");
  for (int b = 1; b <= 6; ++b) r.out("%7i", s.figures.bandcountqsos[b]);
  r.out("\n");
}

}  // namespace

void writeContestSummaries(Run& run) {
  const Store& s = run.s;
  if (showsSweepstakesSummaries(s)) writeSweepstakesChecks(run);
  if (showsCallAreas(s)) writeCallAreas(run);
  if (showsSweepstakesSummaries(s)) writePrecedents(run);
  if (showsBandSummaries(s)) writeBandSummaries(run);
}

}  // namespace qvn
