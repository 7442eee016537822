// The third block of the report: continent, callsign-length, country, multiplier and exchange
// summaries. The multiplier summary is sorted by share, the exchange summary by key bytes.
#include <cstring>
#include <utility>

#include "contest/contest.h"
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

// Index E of a key list: the first empty key at index 2 or above; one past the last slot
// when the table is full. Entry 1 is always part of the list.
template <std::size_t N>
int listEnd(const FixedText<N>* keys, int slots) {
  int e = 2;
  while (e <= slots && !keys[e].empty()) ++e;
  return e;
}

// Sorts entries 1..e-1 by passes over neighbours, repeated until one makes no swap; a swap
// exchanges the keys, the percentages and columns 1 to 7 of the band rows. Only neighbours
// that are out of order move, so equal entries keep their order.
template <std::size_t N, typename OutOfOrder>
void sortEntries(FixedText<N>* keys, float* pct, int (*rows)[kBandColumns], int e,
                 OutOfOrder outOfOrder) {
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (int i = 1; i + 1 < e; ++i) {
      if (!outOfOrder(i)) continue;
      std::swap(keys[i], keys[i + 1]);
      std::swap(pct[i], pct[i + 1]);
      for (int c = 1; c <= 7; ++c) std::swap(rows[i][c], rows[i + 1][c]);
      swapped = true;
    }
  }
}

// The tables are reordered only after the last tally; their indexes no longer apply.
void forgetIndexes(Tallies& t) {
  t.multindex.built = false;
  t.nameindex.built = false;
}

void writeContinentSummary(Sink& r, const Tallies& t, const DupeSheet& sheet, Figures& f) {
  for (int c = 1; c <= 7; ++c)
    f.Contpct[c] = reportPercentSingle(t.ContTotals[c][7], sheet.totalnetq);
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
  writeTotalsRow(r, t.ContTotals[0], sheet.totalnetq);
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

// Fills the shares of entries 1..E-1 of a key list and returns E (see listEnd).
template <std::size_t N>
int fillShares(int totalnetq, const FixedText<N>* keys, int slots, const int (*rows)[kBandColumns],
               float* pct) {
  const int e = listEnd(keys, slots);
  for (int i = 1; i < e; ++i) pct[i] = reportPercentSingle(rows[i][kTotalColumn], totalnetq);
  return e;
}

// Prints entries 1..e-1 of a key list in the form of its summary.
template <std::size_t N>
void writeKeySummary(Sink& r, const KeySummary& form, const FixedText<N>* keys, const float* pct,
                     const int (*rows)[kBandColumns], int e, int totalnetq) {
  r.text(form.heading);
  for (int i = 1; i < e; ++i) {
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

void writeCountrySummary(Sink& r, const Tallies& t, int totalnetq, Figures& f) {
  const int e = fillShares(totalnetq, t.Names, kNameSlots, t.Nametotals, f.Namepct);
  writeKeySummary(r, kCountrySummary, t.Names, f.Namepct, t.Nametotals, e, totalnetq);
}

void writeMultiplierSummary(Sink& r, Tallies& t, int totalnetq, Figures& f) {
  const int e = fillShares(totalnetq, t.Multprefixes, kMultSlots, t.Multtotals, f.Multpct);
  // Highest share first; equal shares keep the order in which they were first worked.
  sortEntries(t.Multprefixes, f.Multpct, t.Multtotals, e,
              [&f](int i) { return f.Multpct[i + 1] > f.Multpct[i]; });
  forgetIndexes(t);
  writeKeySummary(r, kMultiplierSummary, t.Multprefixes, f.Multpct, t.Multtotals, e, totalnetq);
}

void writeExchangeSummary(Sink& r, Tallies& t, int totalnetq, Figures& f) {
  const int e = fillShares(totalnetq, t.Names, kNameSlots, t.Nametotals, f.Namepct);
  // Ascending byte order; equal keys keep their order.
  sortEntries(t.Names, f.Namepct, t.Nametotals, e,
              [&t](int i) { return std::strcmp(t.Names[i].c_str(), t.Names[i + 1].c_str()) > 0; });
  forgetIndexes(t);
  writeKeySummary(r, kExchangeSummary, t.Names, f.Namepct, t.Nametotals, e, totalnetq);
}

}  // namespace

void writeBreakdownSummaries(Sink& r, const HeaderFacts& h, const PrefixTable& prefixes,
                             const DupeSheet& sheet, Tallies& t, Figures& f) {
  const bool countryFile = prefixes.ctydatfound != 0;
  if (showsContinentSummary(h, countryFile)) writeContinentSummary(r, t, sheet, f);
  writeCallsignLengths(r, sheet);
  if (showsCountrySummary(h, countryFile)) writeCountrySummary(r, t, sheet.totalnetq, f);
  if (showsMultiplierSummary(h, !t.Multprefixes[1].empty()))
    writeMultiplierSummary(r, t, sheet.totalnetq, f);
  if (showsExchangeSummary(h)) writeExchangeSummary(r, t, sheet.totalnetq, f);
}

}  // namespace qvn
