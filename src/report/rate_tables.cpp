// The first block of the report: the per-transmitter or per-mode rate tables, the main QSO
// rate summary over the contest's hour window, and the gross, dupe, net and unique counts.
#include "contest/contest.h"
#include "report/report.h"

namespace qvn {

namespace {

void writeBandCounts(Sink& r, const int* row) {
  for (int b = 1; b <= 6; ++b) r.out("%7u", static_cast<unsigned>(row[b]));
}

// The rule under the hour rows and the totals row: row 0's band cells and the net QSOs.
void writeTotals(Sink& r, const int* row0, int total) {
  r.out("------------------------------------------------------\n");
  r.out("Total");
  writeBandCounts(r, row0);
  r.out("%7u\n", static_cast<unsigned>(total));
}

void writeTransmitterTable(Run& run, const FixedText<4>& label, const int (*table)[kBandColumns],
                           const float* pct, int total) {
  Store& s = run.s;
  Sink& r = run.rep();
  r.out("\n\n");
  r.out("**  %s  ****** Q S O   R a t e   S u m m a r y **************\n\n", label.c_str());
  r.out("Hour     160     80     40     20     15     10  Total    Pct\n");
  r.out("-------------------------------------------------------------\n");
  for (int slot = s.figures.hourstart; slot <= s.figures.hourend; ++slot) {
    r.out("%02i00 ", s.hours.Hourprefixes[slot]);
    writeBandCounts(r, table[slot]);
    r.out("%7u", static_cast<unsigned>(table[slot][kTotalColumn]));
    r.out("%7.1f", static_cast<double>(pct[slot]));
    r.out("\n");
  }
  writeTotals(r, table[0], total);
}

void writeTransmitterTables(Run& run) {
  Store& s = run.s;
  for (int slot = s.figures.hourstart; slot <= s.figures.hourend; ++slot) {
    s.figures.cumtx0qsos += static_cast<unsigned>(s.tallies.tx0HourBandTotals[slot][kTotalColumn]);
    s.figures.cumtx1qsos += static_cast<unsigned>(s.tallies.tx1HourBandTotals[slot][kTotalColumn]);
    if (s.tallies.tx0totalnetq != 0)
      s.figures.tx0Hourpct[slot] =
          reportPercentSingle(s.figures.cumtx0qsos, s.tallies.tx0totalnetq);
    if (s.tallies.tx1totalnetq != 0)
      s.figures.tx1Hourpct[slot] =
          reportPercentSingle(s.figures.cumtx1qsos, s.tallies.tx1totalnetq);
  }
  writeTransmitterTable(run, s.tallies.tx0, s.tallies.tx0HourBandTotals, s.figures.tx0Hourpct,
                        s.tallies.tx0totalnetq);
  writeTransmitterTable(run, s.tallies.tx1, s.tallies.tx1HourBandTotals, s.figures.tx1Hourpct,
                        s.tallies.tx1totalnetq);
}

void writeMainTable(Run& run) {
  Store& s = run.s;
  Sink& r = run.rep();
  r.out("\n\n");
  r.out("-------------- Q S O   R a t e   S u m m a r y ---------------------\n");
  r.out("Hour     160     80     40     20     15     10    Rate Total    Pct\n");
  r.out("--------------------------------------------------------------------\n");
  for (int slot = s.figures.hourstart; slot <= s.figures.hourend; ++slot) {
    r.out("%02i00 ", s.hours.Hourprefixes[slot]);
    writeBandCounts(r, s.hours.HourBandTotals[slot]);
    r.out("%7u", static_cast<unsigned>(s.hours.HourBandTotals[slot][kTotalColumn]));
    s.figures.cumulativeqsos += static_cast<unsigned>(s.hours.HourBandTotals[slot][kTotalColumn]);
    r.out("%7u", s.figures.cumulativeqsos);
    r.out("%7.1f", reportPercent(s.figures.cumulativeqsos, s.sheet.totalnetq));
    r.out("\n");
  }
  writeTotals(r, s.hours.HourBandTotals[0], s.sheet.totalnetq);
}

}  // namespace

void writeRateTables(Run& run) {
  Store& s = run.s;
  setHourWindow(s);
  if (showsTransmitterTables(s)) writeTransmitterTables(run);
  writeMainTable(run);
  run.rep().out("\nGross QSOs=%i        Dupes=%i        Net QSOs=%i\n", s.sheet.totalgrossq,
                s.sheet.totaldupes, s.sheet.totalnetq);
  run.rep().out("\nUnique callsigns worked = %u\n", static_cast<unsigned>(s.sheet.totaldscalls));
}

}  // namespace qvn
