// How a log is read: the options of the command line that change the reading beyond the
// present-day names and categories (which the header facts carry, since every contest decision
// asks for them).
#pragma once

namespace qvn {

struct ReadingMode {
  bool keepgoing = false;  // --keep-going: a bad QSO: record is left out and the reading goes on
  bool sorted = false;     // the QSO records are read sorted by date and time (--modern)
};

}  // namespace qvn
