// The comparison of logs read: which are compared and which left out, their times aligned, and
// the figures across them: hours side by side, running differences, calls, multipliers, and the
// summary table's order and ranks. Worked out once; the outputs only print it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "log_reading.h"

namespace qvn::compare {

// The most logs compared side by side; more are shown as the summary table.
constexpr std::size_t kMaxSideBySide = 8;

// The hours in which yours lost most against its best rival are marked, up to this many.
constexpr std::size_t kMarkedHours = 3;

// The longest time axis of the side-by-side comparison, in minutes (three days and a little
// more, as the run's timeline holds): the aligned logs' QSOs past it are not drawn.
constexpr long kLongestAxis = 4401;

// One clock hour of the side-by-side comparison, on your log's calendar.
struct HourRow {
  long hour = 0;                     // its first minute (UTC minutes since 1970, yours)
  std::vector<int> qsos;             // [compared log] -> its counted QSOs in the hour
  std::vector<std::int64_t> points;  // [compared log] -> its QSO points, when every score is known
  int lost = 0;                      // the best rival's QSOs less yours (0 when yours led)
  bool marked = false;               // among the kMarkedHours where yours lost most
};

// A multiplier key that a rival worked on a band and yours did not.
struct MissingMult {
  std::size_t rival = 0;  // its place among the compared logs
  std::string key;
  int band = 0;      // as kLogBands numbers them
  long minute = -1;  // when the rival first worked it there, on the rival's own clock
};

// A row of the summary table.
struct TableRow {
  std::size_t log = 0;         // index in Comparison::logs
  int rank = 0;                // 1 for the highest score
  int categoryRank = 0;        // the same among the logs of its category
  std::int64_t sortScore = 0;  // the score it is sorted by (see Comparison::sortedBy)
};

// What the table is sorted by: the score by the rules where every log compared has one, else
// the claimed score of the header (a log without one last), else the counted QSOs.
enum class SortKey { kScore, kClaimedScore, kQsos };

struct Comparison {
  std::vector<ReadLog> logs;          // every log given, in the order given
  std::vector<std::size_t> compared;  // the logs compared, yours first (indices of logs)
  bool sideBySide = false;            // two to kMaxSideBySide logs given
  std::string contest;                // the contest of the first log read, as it names it

  // The times: each compared log's minutes added to align it on yours (0 within one contest
  // weekend; a year's difference for last year's log), [compared log].
  std::vector<long> shift;
  bool scoresKnown = false;  // scoreOf gave a score for every compared log

  // Side by side.
  std::vector<HourRow> hours;  // every hour from the first aligned QSO to the last
  long axisStart = 0;          // the first minute of the running differences (yours)
  // [rival - 1][minute - axisStart] -> your counted QSOs less the rival's, up to that minute;
  // the same for the points and the score where every score is known (else empty).
  std::vector<std::vector<int>> qsoDifference;
  std::vector<std::vector<std::int64_t>> pointsDifference, scoreDifference;
  std::vector<int> callsWorked;             // [compared log] -> distinct calls of its dupe sheet
  std::vector<int> callsOnlyHere;           // [compared log] -> of them, those no other log has
  std::vector<std::string> callsAllWorked;  // the calls every compared log worked, sorted
  std::vector<MissingMult> missingMults;    // by rival, then band, then time

  // The summary table: every compared log, in its order.
  SortKey sortedBy = SortKey::kQsos;
  std::vector<TableRow> table;
};

// Compares the logs read, given in order: the first log read (not left out as unreadable or
// stopped) is yours and names the contest; a log of another contest is left out
// (kOtherContest, with both names in its reason). sideBySide: lay out the comparison of two to
// kMaxSideBySide logs (else only the table is worked out).
//
// Alignment: the logs' day starts (00:00 UTC of each first QSO's date) are grouped, a log
// joining the group of the one before it (in time) when it starts at most three days later;
// each group's start is its earliest day start, and a log is shifted by your group's start
// less its own, so the logs of one contest weekend keep their times and last year's log is laid
// on this year's days.
Comparison compareLogs(std::vector<ReadLog> logs, bool sideBySide);

// Leaves out every log (not left out already) of another contest than the first log read (not
// left out), kOtherContest with both names in its reason; gives that first log, or null.
const ReadLog* leaveOutOtherContests(std::vector<ReadLog>& logs);

// The number of logs left out, and whether one was left out because it could not be read.
struct LeftOutCount {
  std::size_t logs = 0;
  bool unreadable = false;
};
LeftOutCount leftOutCount(const Comparison& c);

// "160", "80", ..., "10" for the bands 1..6, "other" for band 0.
const char* bandLabel(int band);

// A log's share of run QSOs among its run and search-and-pounce QSOs, in percent; -1 where
// none could be told.
double runPercent(const RunShare& r);

}  // namespace qvn::compare
