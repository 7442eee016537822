// The first block of the report: the per-transmitter or per-mode rate tables, the main QSO
// rate summary over the contest's hour window, and the gross, dupe, net and unique counts.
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

void writeTransmitterTable(Sink& r, const Figures& f, const FixedText<4>& label,
                           const int (*table)[kBandColumns], const float* pct, int total) {
  r.out("\n\n");
  r.out("**  %s  ****** Q S O   R a t e   S u m m a r y **************\n\n", label.c_str());
  r.out("Hour     160     80     40     20     15     10  Total    Pct\n");
  r.out("-------------------------------------------------------------\n");
  for (int slot = f.hourstart; slot <= f.hourend; ++slot) {
    r.out("%02i00 ", Hourprefixes[slot]);
    writeBandCounts(r, table[slot]);
    r.out("%7u", static_cast<unsigned>(table[slot][kTotalColumn]));
    r.out("%7.1f", static_cast<double>(pct[slot]));
    r.out("\n");
  }
  writeTotals(r, table[0], total);
}

void writeMainTable(Sink& r, const HourTotals& hours, const DupeSheet& sheet, const Figures& f) {
  r.out("\n\n");
  r.out("-------------- Q S O   R a t e   S u m m a r y ---------------------\n");
  r.out("Hour     160     80     40     20     15     10    Rate Total    Pct\n");
  r.out("--------------------------------------------------------------------\n");
  for (int slot = f.hourstart; slot <= f.hourend; ++slot) {
    r.out("%02i00 ", Hourprefixes[slot]);
    writeBandCounts(r, hours.HourBandTotals[slot]);
    r.out("%7u", static_cast<unsigned>(hours.HourBandTotals[slot][kTotalColumn]));
    r.out("%7u", f.running[slot]);
    r.out("%7.1f", f.runningpct[slot]);
    r.out("\n");
  }
  writeTotals(r, hours.HourBandTotals[0], sheet.totalnetq);
}

}  // namespace

void writeRateTables(Sink& r, const HourTotals& hours, const Tallies& t, const DupeSheet& sheet,
                     const Figures& f) {
  if (f.splittables) {
    writeTransmitterTable(r, f, t.tx0, t.tx0HourBandTotals, f.tx0Hourpct, t.tx0totalnetq);
    writeTransmitterTable(r, f, t.tx1, t.tx1HourBandTotals, f.tx1Hourpct, t.tx1totalnetq);
  }
  writeMainTable(r, hours, sheet, f);
  r.out("\nGross QSOs=%i        Dupes=%i        Net QSOs=%i\n", sheet.totalgrossq, sheet.totaldupes,
        sheet.totalnetq);
  r.out("\nUnique callsigns worked = %u\n", static_cast<unsigned>(sheet.totaldscalls));
}

}  // namespace qvn
