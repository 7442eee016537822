// The figures of a cross-check, worked out once: the summary table of the logs checked, and the
// report of each log (its findings with their lines); the outputs only print them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "checked_score.h"
#include "contest/scoring.h"
#include "cross_check.h"
#include "log_reading.h"

namespace qvn::compare {

// A row of the summary table: a log checked.
struct CheckedLog {
  std::size_t log = 0;     // its index in CrossCheckFigures::logs
  std::string report;      // the name of its reports in the output folder, less .txt, .json, .html
  std::string call;        // the call the check takes for it, normalised
  LogSummary summary;      // its QSOs by verdict, its clock
  double clockOffset = 0;  // minutes its clock ran ahead of the others', unrounded
  std::uint32_t qsos = 0;  // its QSOs judged: every QSO the dupe sheet took
  CheckedScore score;
  // The QSOs the check removes (busted calls, NILs, busted exchanges) in percent of its QSOs
  // that are no dupe; -1 when it has none.
  double errorRate = -1;
};

struct CrossCheckFigures {
  std::vector<ReadLog> logs;  // every log given, in the order given (folders by their files)
  std::string contest;        // as the first log read names it
  // The scoring family of that log's contest, for the penalties the reports name; null when
  // it has none.
  const scoring::ScoringRow* row = nullptr;
  bool anyContest = false;  // --any-contest: no log was left out for its contest
  double window = 3;        // --window
  std::string callsFile;    // --calls, or empty
  std::string outFolder;    // --out: where the reports went, or empty
  std::size_t knownCalls = 0;
  std::uint64_t qsos = 0;                         // QSOs judged in every log
  std::array<std::uint64_t, kVerdicts> counts{};  // all logs' QSOs by verdict
  // The logs checked, by checked score, highest first; those without a score by the rules
  // after them, in the order given.
  std::vector<CheckedLog> table;
};

// One finding of a log's report: a QSO the check did not simply confirm, with its line in the
// log and the other log's line where one was matched to it.
struct Finding {
  Verdict verdict = Verdict::kUnchecked;
  // A confirmed QSO whose other station miscopied this log's call (its busted call, which
  // costs this log nothing).
  bool miscopiedByOther = false;
  std::uint32_t line = 0;
  std::string text;                 // the line as the log holds it (its line end dropped), or empty
  std::string call;                 // the call worked, as the check compares it
  std::string received;             // the exchange received, as the check compares it
  std::uint32_t otherLog = kNoLog;  // index in CrossCheckFigures::logs of the matched line's log
  std::uint32_t otherLine = 0;
  std::string otherCall;     // that log's call
  std::string otherText;     // its line
  std::string otherSent;     // the exchange it sent there, as the check compares it
  std::string otherWorked;   // the call it logged there, as the check compares it
  int points = -1;           // the points the QSO scored; -1 where no score is known
  std::int64_t penalty = 0;  // the penalty points it costs
};

// A station without a log that the log worked, and the lines of its QSOs (its unchecked QSOs).
struct UncheckedStation {
  std::string call;
  std::vector<std::uint32_t> lines;
};

// The report of one log checked.
struct LogReport {
  const CheckedLog* row = nullptr;
  const ReadLog* log = nullptr;
  // Its contest's scoring family, whose penalties its checked score took (another than the
  // summary's with --any-contest), or null.
  const scoring::ScoringRow* scoring = nullptr;
  // In the order of the report: busted calls, NILs, busted exchanges, uniques, dupes, then the
  // confirmed QSOs miscopied by the other station; each kind by line.
  std::vector<Finding> findings;
  std::vector<UncheckedStation> unchecked;  // by call
};

// The name of a report of a log: its call in capitals, each character other than a letter or
// a digit written as '-' (K1ABC/P is K1ABC-P); a log without CALLSIGN: the name of its file
// without its folder and extension (letters, digits, '-' and '_' kept, the rest '-'); "log"
// when that leaves nothing. The caller makes each name unique (see uniqueReportNames).
std::string reportNameOf(const std::string& ownCall, const std::string& file);

// Makes the names unique in order, letters in any case taken as the same: a name taken before
// gets "-2", "-3", ... (the first of those not taken).
void uniqueReportNames(std::vector<std::string>& names);

// The verdict's words in a report: "busted call", "NIL", ..., singular or plural.
std::string_view verdictWords(Verdict verdict, bool plural);

}  // namespace qvn::compare
