// The reset of the statistics store. A fresh Store holds its members' initializers (zeros and
// empty texts, nlswitch 1); the reset fills the constant tables and sets cabversion to 2.
#include "base/store.h"

namespace qvn {

void resetStore(Store& s) {
  int hour = 22;
  for (int slot = 1; slot <= kLastHourSlot; ++slot) {
    if (hour == 24) hour = 0;
    s.hours.Hourprefixes[slot] = hour;
    ++hour;
  }
  s.header.cabversion = 2;  // a log is read as Cabrillo 2 until a Cabrillo-3 category keyword comes
  s.sheet.modebit[1] = 1;
  s.sheet.modebit[2] = 2;
  s.sheet.modebit[3] = 4;
}

}  // namespace qvn
