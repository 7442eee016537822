// The console's progress line of the reading loop: the number of QSO records read so far.
#pragma once

#include "base/run.h"

namespace qvn {

// Draws the progress line: in place on a terminal, on a line of its own otherwise.
void showProgress(Run& run);

}  // namespace qvn
