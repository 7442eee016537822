// The claimed score as a member of the run's document: the rules and country file it used,
// its table by band, the totals and the score, the claim, what the run saw of a difference.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>

#include "reader/run_model.h"

namespace qvn {

// The document's "score" member of a run whose figures are worked out. firstDay is the day of
// the timeline's minute 0 (the first counted QSO's date), for the times of the hours.
nlohmann::ordered_json scoreDocument(const RunScore& score, const DupeSheet& sheet,
                                     std::optional<long> firstDay);

// The names the document gives the score's states, country-file states and no-score reasons.
const char* scoreStateName(ScoreState state);
const char* countryFileStatusName(ScoreCountryFileStatus status);
const char* noScoreName(scoring::NoScore why);

}  // namespace qvn
