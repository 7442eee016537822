// A contact as a QSO: record hands it to the accounting: the fields of the record that the dupe
// test, the hour accounting and the tallies read, kept from record to record as the reader left
// them (a field that stores nothing keeps the previous record's text).
#pragma once

#include "base/fixed_text.h"

namespace qvn {

struct Contact {
  int line = 0;                   // the log's line of the record
  int band = 0;                   // band index 1..6, 0 until a frequency falls inside a band
  int vhfband = 0;                // --modern: the VHF band 1..kVhfBands; band is then 0
  int nfreq = 0;                  // the frequency in kHz
  int mode = 0;                   // mode index 1 CW, 2 PH, 3 RY; 0 until a known mode
  FixedText<4> txmode;            // the mode text as written (the per-mode split's value)
  FixedText<12> txdate;           // the date text as written
  unsigned thistxtimeint = 0;     // minute of the day after the time-order rule
  FixedText<16> rxcall;           // the received call, as written
  int rxcallend = 0;              // the column of the record just after the received call
  FixedText<8> rxexch;            // signal-report contests: the received exchange item
  FixedText<12> rxname;           // NAQP, NA-SPRINT: name; FIELD-DAY: category
  FixedText<4> rxqth;             // NAQP, NA-SPRINT: QTH; FIELD-DAY: section
  FixedText<4> rxprecedent;       // Sweepstakes
  FixedText<6> rxcheck;           // Sweepstakes
  FixedText<4> rxsection;         // Sweepstakes
  FixedText<6> transmitterfield;  // the transmitter field of this record, when it was read
  bool transmitterread = false;   // this record stored a transmitter field
};

}  // namespace qvn
