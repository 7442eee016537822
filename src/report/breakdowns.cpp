// The third block of the report: continent, callsign-length, country, multiplier and exchange
// summaries. The multiplier summary is sorted by share, the exchange summary by key bytes.
#include <cstring>
#include <utility>

#include "report/report.h"
#include "run/contest.h"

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
void forgetIndexes(Store& s) {
  s.multindex.built = false;
  s.nameindex.built = false;
}

void writeContinentSummary(Run& run) {
  Store& s = run.s;
  Sink& r = run.rep();
  for (int c = 1; c <= 7; ++c) s.Contpct[c] = reportPercentSingle(s.ContTotals[c][7], s.totalnetq);
  r.out("\n");
  r.out("----------------- C o n t i n e n t   S u m m a r y -----------------\n");
  r.out("                 160     80     40     20     15     10  Total    Pct\n");
  r.out("---------------------------------------------------------------------\n");
  for (int c = 1; c <= 7; ++c) {
    if (c == 7 && s.ContTotals[7][kTotalColumn] == 0) continue;
    r.out("%-13s", CONTNAMES[c]);
    writeBandRow(r, s.ContTotals[c]);
    r.out("%7.1f\n", static_cast<double>(s.Contpct[c]));
  }
  r.out("--------------------------------------------------------------\n");
  r.out("%-13s", CONTNAMES[0]);
  writeTotalsRow(r, s.ContTotals[0], s.totalnetq);
}

void writeCallsignLengths(Run& run) {
  Store& s = run.s;
  Sink& r = run.rep();
  r.out("\n");
  r.out("Number of letters in callsigns\n");
  r.out("Letters  # worked\n");
  r.out("-----------------\n");
  for (int n = 1; n <= 11; ++n) {
    if (s.lettercount[n] != 0) {
      r.out("%4u   %7u\n", static_cast<unsigned>(n), static_cast<unsigned>(s.lettercount[n]));
    }
  }
}

void writeCountrySummary(Run& run) {
  Store& s = run.s;
  Sink& r = run.rep();
  int e = listEnd(s.Names, kNameSlots);
  for (int i = 1; i < e; ++i) s.Namepct[i] = reportPercentSingle(s.Nametotals[i][7], s.totalnetq);
  r.out("\n");
  r.out("------------------ C o u n t r y   S u m m a r y ------------------\n");
  r.out("Country        160     80     40     20     15     10  Total    Pct\n");
  r.out("-------------------------------------------------------------------\n");
  for (int i = 1; i < e; ++i) {
    if (s.Nametotals[i][kTotalColumn] <= 0) continue;
    r.out("%-11s", s.Names[i].c_str());
    writeBandRow(r, s.Nametotals[i]);
    r.out("%7.1f\n", static_cast<double>(s.Namepct[i]));
  }
  r.out("-------------------------------------------------------------------\n");
  r.out("Total      ");
  writeTotalsRow(r, s.Nametotals[0], s.totalnetq);
}

void writeMultiplierSummary(Run& run) {
  Store& s = run.s;
  Sink& r = run.rep();
  int e = listEnd(s.Multprefixes, kMultSlots);
  s.numprefixes = e;
  for (int i = 1; i < e; ++i) s.Multpct[i] = reportPercentSingle(s.Multtotals[i][7], s.totalnetq);
  // Highest share first; equal shares keep the order in which they were first worked.
  sortEntries(s.Multprefixes, s.Multpct, s.Multtotals, e,
              [&s](int i) { return s.Multpct[i + 1] > s.Multpct[i]; });
  forgetIndexes(s);
  r.out("\n");
  r.out("------------ M u l t i p l i e r   S u m m a r y ------------\n");
  r.out("Mult     160     80     40     20     15     10  Total    Pct\n");
  r.out("-------------------------------------------------------------\n");
  for (int i = 1; i < e; ++i) {
    r.out("%-5s", s.Multprefixes[i].c_str());
    writeBandRow(r, s.Multtotals[i]);
    r.out("%7.1f\n", static_cast<double>(s.Multpct[i]));
  }
  r.out("------------------------------------------------------\n");
  r.out("Total");
  writeTotalsRow(r, s.Multtotals[0], s.totalnetq);
}

void writeExchangeSummary(Run& run) {
  Store& s = run.s;
  Sink& r = run.rep();
  int e = listEnd(s.Names, kNameSlots);
  s.numprefixes = e - 1;
  for (int i = 1; i < e; ++i) s.Namepct[i] = reportPercentSingle(s.Nametotals[i][7], s.totalnetq);
  // Ascending byte order; equal keys keep their order.
  sortEntries(s.Names, s.Namepct, s.Nametotals, e,
              [&s](int i) { return std::strcmp(s.Names[i].c_str(), s.Names[i + 1].c_str()) > 0; });
  forgetIndexes(s);
  r.out("\n");
  r.out("------------ E x c h a n g e       S u m m a r y ------------------\n");
  r.out("Exchange       160     80     40     20     15     10  Total    Pct\n");
  r.out("-------------------------------------------------------------------\n");
  for (int i = 1; i < e; ++i) {
    r.out("%-11s", s.Names[i].c_str());
    writeBandRow(r, s.Nametotals[i]);
    r.out("%7.1f\n", static_cast<double>(s.Namepct[i]));
  }
  r.out("-------------------------------------------------------------------\n");
}

}  // namespace

void writeBreakdownSummaries(Run& run) {
  const Store& s = run.s;
  if (showsContinentSummary(s)) writeContinentSummary(run);
  writeCallsignLengths(run);
  if (showsCountrySummary(s)) writeCountrySummary(run);
  if (showsMultiplierSummary(s)) writeMultiplierSummary(run);
  if (showsExchangeSummary(s)) writeExchangeSummary(run);
}

}  // namespace qvn
