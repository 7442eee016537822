// The claimed score set up at the first QSO: record of a run that asks for it, from the
// header's values and the score's country file; and what the console says of that file.
#pragma once

#include "base/console.h"
#include "reader/run_model.h"
#include "run/place.h"

namespace qvn {

// Sets up the run's score when an output asks for it: the header lines kept so far give the
// claim, the call, the location, the grid and the power; the country file is read when the
// contest's family reads countries. A file that cannot be used for the score is said on the
// console.
void setUpRunScore(RunModel& m, const RunPlace& place, Sink& console);

}  // namespace qvn
