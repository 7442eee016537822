// The third block of the report: continent, callsign-length, country, multiplier and exchange
// summaries. The multiplier summary is in the order of share, the exchange summary of key bytes.
#include <vector>

#include "report/report.h"

namespace qvn {

namespace {

void writeBandRow(Sink& r, const int* row) {
  for (int b = 1; b <= 7; ++b) r.out("%7u", static_cast<unsigned>(row[b]));
}

void writeTotalsRow(Sink& r, const int* row0, int total) {
  for (int b = 1; b <= 6; ++b) r.out("%7u", static_cast<unsigned>(row0[b]));
  r.out("%7u\n", static_cast<unsigned>(total));
}

void writeContinentSummary(Sink& r, const Tallies& t, int totalnetq, const Figures& f) {
  r.out("\n");
  r.out("----------------- C o n t i n e n t   S u m m a r y -----------------\n");
  r.out("                 160     80     40     20     15     10  Total    Pct\n");
  r.out("---------------------------------------------------------------------\n");
  for (int c = 1; c <= 7; ++c) {
    if (c == 7 && t.ContTotals[7][kTotalColumn] == 0) continue;
    r.out("%-13s", CONTNAMES[c]);
    writeBandRow(r, t.ContTotals[c]);
    r.out("%7.1f\n", static_cast<double>(f.Contpct[c]));
  }
  r.out("--------------------------------------------------------------\n");
  r.out("%-13s", CONTNAMES[0]);
  writeTotalsRow(r, t.ContTotals[0], totalnetq);
}

void writeCallsignLengths(Sink& r, const DupeSheet& sheet) {
  r.out("\n");
  r.out("Number of letters in callsigns\n");
  r.out("Letters  # worked\n");
  r.out("-----------------\n");
  for (int n = 1; n <= 11; ++n) {
    if (sheet.lettercount[n] != 0) {
      r.out("%4u   %7u\n", static_cast<unsigned>(n), static_cast<unsigned>(sheet.lettercount[n]));
    }
  }
}

// How a key table's summary is printed: the lines above its rows, the width of the key column,
// whether rows of no QSO are left out, the line under the rows, and whether a totals row
// (row 0's band cells and the net QSOs) follows it.
struct KeySummary {
  const char* heading;
  int keyWidth;
  bool workedRowsOnly;
  const char* rule;
  bool totalsRow;
};

constexpr KeySummary kCountrySummary{
    "\n"
    "------------------ C o u n t r y   S u m m a r y ------------------\n"
    "Country        160     80     40     20     15     10  Total    Pct\n"
    "-------------------------------------------------------------------\n",
    11, true, "-------------------------------------------------------------------\n", true};

constexpr KeySummary kMultiplierSummary{
    "\n"
    "------------ M u l t i p l i e r   S u m m a r y ------------\n"
    "Mult     160     80     40     20     15     10  Total    Pct\n"
    "-------------------------------------------------------------\n",
    5, false, "------------------------------------------------------\n", true};

constexpr KeySummary kExchangeSummary{
    "\n"
    "------------ E x c h a n g e       S u m m a r y ------------------\n"
    "Exchange       160     80     40     20     15     10  Total    Pct\n"
    "-------------------------------------------------------------------\n",
    11, false, "-------------------------------------------------------------------\n", false};

// Prints the entries of a key list in the given order of slots, in the form of its summary.
template <std::size_t N>
void writeKeySummary(Sink& r, const KeySummary& form, const FixedText<N>* keys, const float* pct,
                     const int (*rows)[kBandColumns], const std::vector<int>& order,
                     int totalnetq) {
  r.text(form.heading);
  for (const int i : order) {
    if (form.workedRowsOnly && rows[i][kTotalColumn] <= 0) continue;
    r.out("%-*s", form.keyWidth, keys[i].c_str());
    writeBandRow(r, rows[i]);
    r.out("%7.1f\n", static_cast<double>(pct[i]));
  }
  r.text(form.rule);
  if (form.totalsRow) {
    r.out("%-*s", form.keyWidth, "Total");
    writeTotalsRow(r, rows[0], totalnetq);
  }
}

// Slots 1..e-1 in their own order.
std::vector<int> slotsUpTo(int e) {
  std::vector<int> slots;
  for (int i = 1; i < e; ++i) slots.push_back(i);
  return slots;
}

}  // namespace

void writeBreakdownSummaries(Sink& r, const DupeSheet& sheet, const Tallies& t, const Figures& f) {
  const int net = sheet.totalnetq;
  if (f.continentsummary) writeContinentSummary(r, t, net, f);
  writeCallsignLengths(r, sheet);
  if (f.countrysummary) {
    writeKeySummary(r, kCountrySummary, t.Names, f.Namepct, t.Nametotals, slotsUpTo(f.countryend),
                    net);
  }
  if (f.multipliersummary) {
    writeKeySummary(r, kMultiplierSummary, t.Multprefixes, f.Multpct, t.Multtotals,
                    f.multiplierorder, net);
  }
  if (f.exchangesummary) {
    writeKeySummary(r, kExchangeSummary, t.Names, f.Namepct, t.Nametotals, f.exchangeorder, net);
  }
}

}  // namespace qvn
