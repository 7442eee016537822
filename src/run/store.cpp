// The reset of the statistics store: the one place that gives the store its start values.
// A fresh Store is already zero; the reset fills the constant tables and the few non-zero starts.
#include "run/store.h"

namespace qvn {

void resetStore(Store& s) {
  int hour = 22;
  for (int slot = 1; slot <= kLastHourSlot; ++slot) {
    if (hour == 24) hour = 0;
    s.Hourprefixes[slot] = hour;
    ++hour;
  }
  s.cabversion = 2;
  s.nlswitch = 1;
  s.modebit[1] = 1;
  s.modebit[2] = 2;
  s.modebit[3] = 4;
}

}  // namespace qvn
