// The console's progress line of the reading loop: the number of QSO records read so far.
#pragma once

#include "base/console.h"

namespace qvn {

// Draws the progress line with the QSO records met so far: in place on a terminal, on a line of
// its own otherwise.
void showProgress(Sink& console, bool terminal, int qsorecords);

}  // namespace qvn
