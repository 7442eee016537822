// A problem that stops the run or leaves a QSO: line out, as a small value made where it is
// found: its kind and where it lies in the log. Its message is built from it in one place.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/console.h"

namespace qvn {

enum class ProblemKind : std::uint8_t {
  kFieldError,          // a field of a QSO: record failed its first-character test
  kTimeOutOfSequence,   // a QSO time more than 2 minutes before the last one on the same date
  kCapacity,            // a QSO: record after the dupe sheet's last unique call
  kUnsupportedContest,  // the contest name fits no accepted contest
  kInvalidCategory,     // the category names no operator class
  kUnreadableLog,       // the log could not be read to its end
  kLogTooLargeToSort,   // --modern: out of time order, and too large to be read sorted
};

// How a field error words its first two lines.
enum class FieldWording : std::uint8_t {
  kQsoRecord,      // "Probable Cabrillo File format error ...", "... of the following QSO: record."
  kContestRecord,  // the same, the first line naming the contest: "Probable <contest> Cabrillo ..."
  kOpeningField,   // the record's first field, the frequency: "... of the following:"
};

struct Problem {
  ProblemKind kind = ProblemKind::kFieldError;
  FieldWording wording = FieldWording::kQsoRecord;
  int line = 0;                    // the log's line (1-based); 0 when the problem names none
  int column = 0;                  // the column at fault (1-based); 0 when it names none
  const char* expected = nullptr;  // a field error: what the field holds (a text of the program)
  std::uint64_t pieceAt = 0;       // where the piece of the record begins in the text read
  std::uint64_t contestAt = 0;     // 1 + where the CONTEST: line in effect begins; 0: none yet
};

// What a problem's message takes besides the problem itself.
struct ProblemTexts {
  std::string_view record;   // the record's piece of the log as read, its line feed included
  std::string_view contest;  // the contest name in effect (stored upper-cased)
  std::string_view logName;  // the log's name as given
};

// The console message of a problem, as it is shown when it is found.
void writeProblem(Sink& out, const Problem& problem, const ProblemTexts& texts);
std::string problemMessage(const Problem& problem, const ProblemTexts& texts);

// The one line that says what was wrong, for the list of left-out lines: the field's line of a
// field error ("Received RST number was expected in position 47 of the following QSO: record."),
// or the first line of any other message.
std::string problemSummary(const Problem& problem, const ProblemTexts& texts);

// The sorted reading of --modern takes logs up to this size.
constexpr std::size_t kMaxSortedLog = 256u << 20;

// The problems of a run: the one that stopped it, if any, and the lines --keep-going left out,
// a few bytes each whatever their number.
struct Problems {
  std::optional<Problem> stop;
  std::vector<Problem> leftout;
};

}  // namespace qvn
