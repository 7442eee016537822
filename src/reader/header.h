// Header records of a Cabrillo log: the keyword of every line, and the header keywords that
// the analyzer stores, echoes and turns into the operator, transmitter and DX flags.
#pragma once

#include "base/run.h"

namespace qvn {

// Copies the keyword of cabrecord, ':' included, into thiscabheader and leaves j after the ':'.
// A line whose first 31 characters hold no ':' has no keyword: thiscabheader ends up empty.
void isolateKeyword(Store& s);

// Acts on a line whose keyword is neither END-OF-LOG: nor QSO:. Unknown keywords are ignored.
void handleHeaderRecord(Run& run);

}  // namespace qvn
