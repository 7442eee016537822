// Counting a QSO in a band table (a row of kBandColumns cells per hour slot, key or continent):
// its band cell and the row's total column, and the per-band totals of row 0 where kept.
#pragma once

#include "base/store.h"

namespace qvn {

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
