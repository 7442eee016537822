// The first block of the report: the per-transmitter or per-mode rate tables, the main QSO
// rate summary over the contest's hour window, and the gross, dupe, net and unique counts.
#include "contest/contest.h"
#include "report/report.h"

namespace qvn {

namespace {

// Prints the opening block of the report from counts already held in the store. It first fixes the
// range of hour slots, then prints the transmitter tables if the run calls for them, then the main
// table and the closing counts. The tables share one layout: band cells in columns 1 to 6, one row
// per slot, and row 0 for the totals line. Running counts are added to store fields that are not
// cleared here, so the block must be written once per run.
void writeBandCounts(Sink& r, const int* row) {
  for (int b = 1; b <= 6; ++b) r.out("%7u", static_cast<unsigned>(row[b]));
}

// The rule under the hour rows and the totals row: row 0's band cells and the net QSOs.
void writeTotals(Sink& r, const int* row0, int total) {
  // The band cells come from row 0 and the last cell from the caller's net count, so nothing here
  // adds up the printed rows.
  r.out("------------------------------------------------------\n");
  r.out("Total");
  writeBandCounts(r, row0);
  r.out("%7u\n", static_cast<unsigned>(total));
}

// The pct array is indexed by slot like the table and must be filled before this call, because the
// rows only print it.
void writeTransmitterTable(Run& run, const FixedText<4>& label, const int (*table)[kBandColumns],
                           const float* pct, int total) {
  Store& s = run.s;
  Sink& r = run.rep();
  r.out("\n\n");
  r.out("**  %s  ****** Q S O   R a t e   S u m m a r y **************\n\n", label.c_str());
  r.out("Hour     160     80     40     20     15     10  Total    Pct\n");
  r.out("-------------------------------------------------------------\n");
  for (int slot = s.hourstart; slot <= s.hourend; ++slot) {
    // A prefix of 7 prints as "0700 ".
    r.out("%02i00 ", s.Hourprefixes[slot]);
    writeBandCounts(r, table[slot]);
    r.out("%7u", static_cast<unsigned>(table[slot][kTotalColumn]));
    r.out("%7.1f", static_cast<double>(pct[slot]));
    r.out("\n");
  }
  writeTotals(r, table[0], total);
}

void writeTransmitterTables(Run& run) {
  Store& s = run.s;
  // Both running sums are finished before either table prints. Each percentage is the share
  // reached by the end of that hour: 40 and then 60 QSOs out of 200 give 20.0 and 50.0.
  for (int slot = s.hourstart; slot <= s.hourend; ++slot) {
    s.cumtx0qsos += static_cast<unsigned>(s.tx0HourBandTotals[slot][kTotalColumn]);
    s.cumtx1qsos += static_cast<unsigned>(s.tx1HourBandTotals[slot][kTotalColumn]);
    // With a net count of 0 the slot keeps the percentage the store already held.
    if (s.tx0totalnetq != 0) s.tx0Hourpct[slot] = reportPercentSingle(s.cumtx0qsos, s.tx0totalnetq);
    if (s.tx1totalnetq != 0) s.tx1Hourpct[slot] = reportPercentSingle(s.cumtx1qsos, s.tx1totalnetq);
  }
  writeTransmitterTable(run, s.tx0, s.tx0HourBandTotals, s.tx0Hourpct, s.tx0totalnetq);
  writeTransmitterTable(run, s.tx1, s.tx1HourBandTotals, s.tx1Hourpct, s.tx1totalnetq);
}

void writeMainTable(Run& run) {
  Store& s = run.s;
  Sink& r = run.rep();
  r.out("\n\n");
  r.out("-------------- Q S O   R a t e   S u m m a r y ---------------------\n");
  r.out("Hour     160     80     40     20     15     10    Rate Total    Pct\n");
  r.out("--------------------------------------------------------------------\n");
  for (int slot = s.hourstart; slot <= s.hourend; ++slot) {
    r.out("%02i00 ", s.Hourprefixes[slot]);
    writeBandCounts(r, s.HourBandTotals[slot]);
    r.out("%7u", static_cast<unsigned>(s.HourBandTotals[slot][kTotalColumn]));
    // The hour is added before the next two cells print, so both include it.
    s.cumulativeqsos += static_cast<unsigned>(s.HourBandTotals[slot][kTotalColumn]);
    r.out("%7u", s.cumulativeqsos);
    r.out("%7.1f", reportPercent(s.cumulativeqsos, s.totalnetq));
    r.out("\n");
  }
  writeTotals(r, s.HourBandTotals[0], s.totalnetq);
}

}  // namespace

void writeRateTables(Run& run) {
  Store& s = run.s;
  // Both kinds of table loop over this window, so it must be set first. The lowest start is 1,
  // which keeps row 0 out of the hour rows.
  setHourWindow(s);
  if (showsTransmitterTables(s)) writeTransmitterTables(run);
  writeMainTable(run);
  run.rep().out("\nGross QSOs=%i        Dupes=%i        Net QSOs=%i\n", s.totalgrossq, s.totaldupes,
                s.totalnetq);
  run.rep().out("\nUnique callsigns worked = %u\n", static_cast<unsigned>(s.totaldscalls));
}

}  // namespace qvn
