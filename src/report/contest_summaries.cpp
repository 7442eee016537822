// The last block of the report: Sweepstakes checks and precedents, U.S. call areas, and the
// band summaries read from the dupe sheet (multi-band counts, 3- and 6-band lists, single band).
#include "accounting/dupesheet.h"
#include "report/report.h"
#include "run/contest.h"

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
    s.sscheckpct[n] = reportPercentSingle(s.sschecktot[n], s.totalnetq);
    r.out("  %02i%6i%8.1f\n", n, s.sschecktot[n], static_cast<double>(s.sscheckpct[n]));
  }
}

void writeCallAreas(Run& run) {
  Store& s = run.s;
  Sink& r = run.rep();
  r.out("\n");
  r.out("U.S. Call Areas Worked\n");
  r.out("Area    QSOs     Pct\n");
  r.out("--------------------\n");
  s.callareatotal = 0;
  for (int a = 0; a <= 9; ++a) {
    s.callareapct[a] = reportPercentSingle(s.callareatot[a], s.totalnetq);
    r.out("%4i%8i%8.1f\n", a, s.callareatot[a], static_cast<double>(s.callareapct[a]));
    s.callareatotal += s.callareatot[a];
  }
  r.out("--------------------\n");
  r.out("Total%7i%8.1f\n", s.callareatotal, reportPercent(s.callareatotal, s.totalnetq));
}

void writePrecedents(Run& run) {
  Store& s = run.s;
  Sink& r = run.rep();
  s.precpcta = reportPercentSingle(s.precedenta, s.totalnetq);
  s.precpctb = reportPercentSingle(s.precedentb, s.totalnetq);
  s.precpctq = reportPercentSingle(s.precedentq, s.totalnetq);
  s.precpctm = reportPercentSingle(s.precedentm, s.totalnetq);
  s.precpctu = reportPercentSingle(s.precedentu, s.totalnetq);
  s.precpcts = reportPercentSingle(s.precedents, s.totalnetq);
  r.out("\n");
  r.out("Sweepstakes Precedents\n");
  r.out("Precedent  QSOs    Pct\n");
  r.out("----------------------\n");
  r.out("    A  %7i%8.1f\n", s.precedenta, static_cast<double>(s.precpcta));
  r.out("    B  %7i%8.1f\n", s.precedentb, static_cast<double>(s.precpctb));
  r.out("    Q  %7i%8.1f\n", s.precedentq, static_cast<double>(s.precpctq));
  r.out("    M  %7i%8.1f\n", s.precedentm, static_cast<double>(s.precpctm));
  r.out("    U  %7i%8.1f\n", s.precedentu, static_cast<double>(s.precpctu));
  r.out("    S  %7i%8.1f\n", s.precedents, static_cast<double>(s.precpcts));
}

int bandsWorked(const std::uint8_t* entry) {
  int n = 0;
  for (int b = 1; b <= 6; ++b) n += entry[12 + b] != 0;
  return n;
}

// Lists the calls of the entries that qualify, six to a line.
template <typename Qualifies>
void writeCallList(Run& run, const char* heading, Qualifies qualifies) {
  Sink& r = run.rep();
  r.out("%s", heading);
  int position = 1;
  walkDupesheet(run.s, [&](const std::uint8_t* entry) {
    if (!qualifies(entry)) return;
    r.out("%-12s", reinterpret_cast<const char*>(entry));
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
  for (int n = 0; n <= 6; ++n) s.bandcountqsos[n] = 0;
  walkDupesheet(s, [&](const std::uint8_t* entry) { ++s.bandcountqsos[bandsWorked(entry)]; });
  r.out("\n");
  r.out("Multi-band QSOs\n");
  r.out("---------------\n");
  for (int n = 1; n <= 6; ++n)
    r.out("%i bands   %5u\n", n, static_cast<unsigned>(s.bandcountqsos[n]));

  if (showsThreeBandList(s) && s.bandcountqsos[3] != 0) {
    writeCallList(run, "\nThe following stations were worked on 3 bands:\n\n",
                  [](const std::uint8_t* e) { return e[14] && e[15] && e[16]; });
  }
  if (s.bandcountqsos[6] != 0) {
    writeCallList(run, "\nThe following stations were worked on 6 bands:\n\n",
                  [](const std::uint8_t* e) { return bandsWorked(e) == 6; });
  }

  for (int n = 1; n <= 6; ++n) s.bandcountqsos[n] = 0;
  walkDupesheet(s, [&](const std::uint8_t* entry) {
    if (bandsWorked(entry) != 1) return;
    for (int b = 1; b <= 6; ++b) {
      if (entry[12 + b]) ++s.bandcountqsos[b];
    }
  });
  r.out("\n");
  r.out("------- S i n g l e   B a n d   Q S O s ------\n");
  r.out("Band    160     80     40     20     15     10\n");
  r.out("----------------------------------------------\n");
  r.out("QSOs");
  for (int b = 1; b <= 6; ++b) r.out("%7i", s.bandcountqsos[b]);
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
