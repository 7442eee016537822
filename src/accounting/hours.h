// Hour and minute accounting of every counted QSO: its hour slot by band, its minute on the
// contest timeline, and the band changes and second-radio QSOs of single-operator logs.
#pragma once

#include "base/run.h"

namespace qvn {

void updatehourtotals(Run& run);

}  // namespace qvn
