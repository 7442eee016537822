// One log read for the comparison as `qvn --modern --keep-going` reads it, by the same reading
// loop and with no report written: the figures of its model, kept small, or why it was left out.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "accounting/run_split.h"
#include "base/files.h"
#include "compared_score.h"
#include "geography/score_country_file.h"

namespace qvn::compare {

// Where the logs are read: the file system and the working folder, in which relative names and
// the country file (CTY.DAT, then cty.dat) are looked for, as qvn looks for them.
struct ReadingPlace {
  FileSystem& files;
  std::string workdir = ".";
  // The score's country file, read once for every log (see readScoreCountryFile); when it holds
  // none, each log's score reads the working folder's as qvn does.
  ScoreCountryFile scoreCountries = {};
  // Whether each log loads the classic country file (CTY.DAT, then cty.dat, into the prefix
  // table of the report's country figures) as qvn does. The cross-check shows none of those
  // figures, and leaves the file unread: each log would read and index it again.
  bool classicCountryFile = true;
};

// How much of a log the comparison keeps: the row of the summary table only, or also what the
// side-by-side comparison needs (the minute timeline, the calls, the multipliers).
enum class Keep { kRow, kSideBySide };

// Why a log was left out of the comparison.
enum class LeftOutKind : std::uint8_t {
  kNone,          // it was read and is compared
  kUnreadable,    // the file could not be opened or read
  kStopped,       // the reading stopped before the log's end (the reason says why)
  kOtherContest,  // its contest is not the first log's (set by the comparison)
};

// A multiplier key of the run's multiplier table worked on a band, and the first minute it was
// worked there (UTC minutes since 1970, or -1 where the log's dates do not give one).
struct MultWorked {
  std::string key;
  int band = 0;  // as kLogBands numbers them
  long minute = -1;
};

// A call of the dupe sheet and the bands it was worked on: bit b for band b (1..6), bit 0 for
// the bands above 10 m.
struct CallWorked {
  std::string call;
  std::uint8_t bands = 0;
};

// A best-rate window: its rate per hour, its QSOs and its first minute (UTC, -1: none).
struct RateWindow {
  int minutes = 0, rate = 0, qsos = 0;
  long start = -1;
};

// The QSOs and minutes of run, search-and-pounce and unknown QSOs, as RunSplit tells them.
struct RunShare {
  ClassFigures run, searchPounce, unknown;
  bool cannotSplit = false;  // no QSO had a frequency that tells where the station was
};

// What the comparison keeps of one log.
struct ReadLog {
  std::string file;  // the name as given
  LeftOutKind leftOut = LeftOutKind::kNone;
  std::string reason;  // why it was left out: the message of the stop, or of the file

  // The header.
  std::string call;          // CALLSIGN:
  std::string contest;       // CONTEST:, without the blanks around it
  std::string contestKey;    // the contest as logs are matched: see sameContest
  std::string category;      // the category lines' values, in the order of kCategoryKeywords
  std::string operators;     // OPERATORS:
  std::string claimedScore;  // CLAIMED-SCORE:, as written
  int leftOutLines = 0;      // QSO: lines that --keep-going left out

  // The counts, as the report gives them.
  int gross = 0, dupes = 0, net = 0, uniqueCalls = 0;
  std::array<int, kLogBands> bandQsos{};   // counted QSOs per band
  std::array<int, kLogBands> bandMults{};  // multiplier keys worked on each band
  int multiplierKeys = 0;                  // distinct keys of the multiplier table
  std::optional<ComparedScore> score;      // by the rules: scoreOf

  // The time: UTC minutes since 1970, -1 where the log's dates give none.
  long firstQso = -1, lastQso = -1;
  long dayStart = -1;  // the minute 0 of the run's timeline: 00:00 of the first QSO's date
  long onMinutes = 0;
  int minBreak = 0;
  std::vector<std::array<long, 2>> offPeriods;  // [start, end]: the QSOs around each break
  std::array<RateWindow, 3> best{};             // 60, 30 and 10 minutes
  int bandChanges = 0;                          // counted QSOs on another band than their
                                                // radio's QSO before
  RunShare runShare;

  // Side by side only (Keep::kSideBySide): the timeline from minute 0 to the last minute with
  // a counted QSO, the calls of the dupe sheet, the multiplier keys per band.
  std::vector<int> qsosByMinute;          // [timeline minute] -> counted QSOs
  std::vector<std::int8_t> bandByMinute;  // [timeline minute] -> band of its last QSO (as
                                          // minuteband: 0 none, 1..6, 6 + VHF band)
  std::vector<CallWorked> calls;          // in the dupe sheet's order
  std::vector<MultWorked> mults;          // in the order the table took the keys, by band

  bool compared() const { return leftOut == LeftOutKind::kNone; }
};

// The category keywords whose values make a log's category, in order; CATEGORY: (Cabrillo 2)
// stands alone.
constexpr const char* kCategoryKeywords[] = {
    "CATEGORY-OPERATOR:", "CATEGORY-TRANSMITTER:", "CATEGORY-BAND:",    "CATEGORY-POWER:",
    "CATEGORY-MODE:",     "CATEGORY-ASSISTED:",    "CATEGORY-OVERLAY:", "CATEGORY:"};

// What a caller adds to the reading of a log (the cross-check keeps each QSO): told of each QSO
// right after the dupe sheet and the score took it, while the model holds it.
class QsoHook {
 public:
  virtual ~QsoHook() = default;
  // The log is read again from its first line (sorted by time): the QSOs told so far are void.
  virtual void restart() = 0;
  // A QSO: record of the line `line` (the bytes handed to the reading loop for it, its line
  // end included; a line longer than a megabyte is handed in pieces, and this is its first)
  // was taken by the dupe sheet, counted or as a dupe, and scored where the score is worked
  // out (with keepLines: its ScoredLine is m.score.lastLine).
  virtual void tested(const RunModel& m, std::string_view line) = 0;
  // The log was read to its end, its figures and score worked out; not called for a log that
  // could not be read or that stopped.
  virtual void finished(const RunModel& m) = 0;
};

// Reads the log `name` as `qvn --modern --keep-going` reads it, with the country file of the
// working folder, and keeps its figures: the reading loop of the run (run/reading_loop.h) is
// fed one line at a time, so that each counted QSO is seen right after it was counted (its
// radio, band, frequency and minute go to the run and search-and-pounce split, its multiplier
// key to the first minute of each band) while the model itself is filled exactly as a run
// fills it; a log out of time order is read again sorted into a fresh model, as the run does.
// The figures are worked out after the last record, with the contest's shortest break. Nothing
// is written: the console's text is kept only for the message of a stop.
// A log that cannot be opened or read comes back as kUnreadable, one whose reading stopped as
// kStopped, with the console's message as the reason.
// With a hook, the hook is told of each QSO as it is taken (see QsoHook), and the score keeps
// each QSO's ScoredLine (RunScore::keepLines) for it.
ReadLog readLogForComparison(const std::string& name, const ReadingPlace& place, Keep keep,
                             QsoHook* hook = nullptr);

// Whether two logs are of one contest: their contest keys are the same. The key of a name is
// the name of its row in the contest table where a present-day name stands for the row (ARRL-FD
// is FIELD-DAY), else the name itself in capitals, so CQ-WW-CW and CQ-WW-SSB are two contests.
bool sameContest(const ReadLog& a, const ReadLog& b);

}  // namespace qvn::compare
