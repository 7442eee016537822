// Counting a QSO in a band table (a row of kBandColumns cells per hour slot, key or continent):
// its band cell and the row's total column, and the per-band totals of row 0 where kept.
#pragma once

namespace qvn {

// Band columns of every band table: 1..6 = 160, 80, 40, 20, 15, 10 m; 7 = the row's total;
// column 0 takes QSOs that have no band yet. Row 0 holds the per-band totals where kept.
constexpr int kBandColumns = 8;
constexpr int kTotalColumn = 7;

// --modern: the bands of 50 MHz and up, 1..kVhfBands, kept apart from the HF band columns (their
// QSOs count in column 0 of every band table) in a per-hour table and dupe markers of their own.
constexpr int kVhfBands = 19;
constexpr const char* kVhfBandNames[kVhfBands + 1] = {
    "",     "50",  "70",  "144", "222", "432",  "902",  "1.2G", "2.3G", "3.4G",
    "5.7G", "10G", "24G", "47G", "76G", "119G", "142G", "241G", "300G", "LIGHT"};

// One QSO on band in row: the band's cell and the total column of the row.
inline void countInBandRow(int (*table)[kBandColumns], int row, int band) {
  table[row][band] += 1;
  table[row][kTotalColumn] += 1;
}

// The same, and the band's cell of row 0, which holds the table's per-band totals.
inline void countInBandTable(int (*table)[kBandColumns], int row, int band) {
  countInBandRow(table, row, band);
  table[0][band] += 1;
}

}  // namespace qvn
