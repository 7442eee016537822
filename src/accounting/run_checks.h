// The checks of the log before it is sent, as a part of the run's model: set up with the score
// at the first QSO, fed each QSO as the score read it, finished after the last record.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "accounting/checks.h"
#include "accounting/contact.h"
#include "accounting/run_score.h"
#include "geography/known_calls.h"

namespace qvn {

// Why the checks were not made, or what they lacked.
enum class ChecksState : unsigned char {
  kNotAsked,  // no output asks for them
  kNoScore,   // they go by the contest's scoring rules, and the score was not worked out
  kChecked,   // every QSO checked
};

struct RunChecks {
  bool asked = false;  // --check, the document or the page (set before the reading)
  // --calls FILE: the known active calls, loaded before the reading, with what its reading met.
  std::shared_ptr<const KnownCalls> knownCalls;
  std::string knownCallsName;
  CallListReading knownCallsReading;

  ChecksState state = ChecksState::kNotAsked;
  std::unique_ptr<checks::LogChecks> checks;  // from the first QSO on
  checks::StationSetup pending;               // the station, until the first QSO gives its
                                              // country
  std::optional<long> day;                    // the day of the date last read, and that date
  std::string dayText;
};

// Sets the checks up before the first QSO, after the score: the categories of the header lines,
// and the score's rules, own station and country file (its zones). Without a score worked out
// the state says so and nothing is checked.
void setUpChecks(RunChecks& checks, const RunScore& score, const checks::Categories& categories);

// Checks the QSO the score has just read (the score's lastLine, which keepLines keeps).
void checkContact(RunChecks& checks, const RunScore& score, const Contact& qso);

// After the last record: the checks that need the whole log.
void finishChecks(RunChecks& checks);

}  // namespace qvn
