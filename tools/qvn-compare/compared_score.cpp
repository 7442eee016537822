// The score of a log for the comparison: nothing yet, as the run's model holds no score.
#include "compared_score.h"

namespace qvn::compare {

std::optional<ComparedScore> scoreOf(const RunModel&) { return std::nullopt; }

}  // namespace qvn::compare
