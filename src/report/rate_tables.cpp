// The first block of the report: the per-transmitter or per-mode rate tables, the main QSO
// rate summary over the contest's hour window (with --modern a column for each band above 10 m
// that the log uses), and the gross, dupe, net and unique counts.
#include "report/report.h"

namespace qvn {

namespace {

// A table's VHF columns (--modern): the bands above 10 m that the log uses, and the table's
// counts of them by hour slot (none for a log without them).
struct VhfColumns {
  const Figures& f;
  const int (*table)[kVhfBands + 1];
};

void writeBandCounts(Sink& r, const int* row, const VhfColumns& vhf, int slot) {
  for (int b = 1; b <= 6; ++b) r.out("%7u", static_cast<unsigned>(row[b]));
  for (int k = 0; k < vhf.f.vhfcolumncount; ++k)
    r.out("%7u", static_cast<unsigned>(vhf.table[slot][vhf.f.vhfcolumns[k]]));
}

// The heads of the VHF columns, each named as the log writes the band, and a rule's dashes for
// them.
void writeVhfHeads(Sink& r, const Figures& f) {
  for (int k = 0; k < f.vhfcolumncount; ++k) r.out("%7s", kVhfBandNames[f.vhfcolumns[k]]);
}
void writeVhfDashes(Sink& r, const Figures& f) {
  for (int k = 0; k < f.vhfcolumncount; ++k) r.out("-------");
}

// The rule under the hour rows and the totals row: row 0's band cells and the net QSOs.
void writeTotals(Sink& r, const int* row0, const VhfColumns& vhf, int total) {
  r.out("------------------------------------------------------");
  writeVhfDashes(r, vhf.f);
  r.out("\n");
  r.out("Total");
  writeBandCounts(r, row0, vhf, 0);
  r.out("%7u\n", static_cast<unsigned>(total));
}

void writeTransmitterTable(Sink& r, const Figures& f, const FixedText<4>& label,
                           const int (*table)[kBandColumns], const VhfColumns& vhf,
                           const float* pct, int total) {
  r.out("\n\n");
  r.out("**  %s  ****** Q S O   R a t e   S u m m a r y **************\n\n", label.c_str());
  r.out("Hour     160     80     40     20     15     10");
  writeVhfHeads(r, f);
  r.out("  Total    Pct\n");
  r.out("-------------------------------------------------------------");
  writeVhfDashes(r, f);
  r.out("\n");
  for (int slot = f.hourstart; slot <= f.hourend; ++slot) {
    r.out("%02i00 ", Hourprefixes[slot]);
    writeBandCounts(r, table[slot], vhf, slot);
    r.out("%7u", static_cast<unsigned>(table[slot][kTotalColumn]));
    r.out("%7.1f", static_cast<double>(pct[slot]));
    r.out("\n");
  }
  writeTotals(r, table[0], vhf, total);
}

void writeMainTable(Sink& r, const HourTotals& hours, const DupeSheet& sheet, const Figures& f) {
  const VhfColumns vhf{f, hours.VhfHourTotals};
  r.out("\n\n");
  r.out("-------------- Q S O   R a t e   S u m m a r y ---------------------\n");
  r.out("Hour     160     80     40     20     15     10");
  writeVhfHeads(r, f);
  r.out("    Rate Total    Pct\n");
  r.out("--------------------------------------------------------------------");
  writeVhfDashes(r, f);
  r.out("\n");
  for (int slot = f.hourstart; slot <= f.hourend; ++slot) {
    r.out("%02i00 ", Hourprefixes[slot]);
    writeBandCounts(r, hours.HourBandTotals[slot], vhf, slot);
    r.out("%7u", static_cast<unsigned>(hours.HourBandTotals[slot][kTotalColumn]));
    r.out("%7u", f.running[slot]);
    r.out("%7.1f", f.runningpct[slot]);
    r.out("\n");
  }
  writeTotals(r, hours.HourBandTotals[0], vhf, sheet.totalnetq);
}

}  // namespace

void writeRateTables(Sink& r, const HourTotals& hours, const Tallies& t, const DupeSheet& sheet,
                     const Figures& f) {
  if (f.splittables) {
    writeTransmitterTable(r, f, t.tx0, t.tx0HourBandTotals, {f, t.tx0VhfHourTotals}, f.tx0Hourpct,
                          t.tx0totalnetq);
    writeTransmitterTable(r, f, t.tx1, t.tx1HourBandTotals, {f, t.tx1VhfHourTotals}, f.tx1Hourpct,
                          t.tx1totalnetq);
  }
  writeMainTable(r, hours, sheet, f);
  r.out("\nGross QSOs=%i        Dupes=%i        Net QSOs=%i\n", sheet.totalgrossq, sheet.totaldupes,
        sheet.totalnetq);
  r.out("\nUnique callsigns worked = %u\n", static_cast<unsigned>(sheet.totaldscalls));
}

}  // namespace qvn
