// A problem that stops the run or leaves a QSO: line out, as a small value made where it is
// found: its kind and where it lies in the log. Its message is built from it in one place.
#pragma once

#include <cstdint>
#include <deque>
#include <iterator>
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

// The lines --keep-going left out, in the order they were met: 16 bytes each (where the
// record lies in the log, its line, column and kind), in blocks that never move, so that the
// memory of ten million bad lines is a small part of the log's size. What the record holds is
// read again from the log when a message needs it. A line reads back as the Problem it was
// kept from.
class LeftOutLines {
 public:
  void push_back(const Problem& p);
  std::size_t size() const { return lines_.size(); }
  bool empty() const { return lines_.empty(); }
  Problem operator[](std::size_t i) const;
  Problem front() const { return (*this)[0]; }
  Problem back() const { return (*this)[size() - 1]; }

  class Iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = Problem;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = Problem;
    Iterator(const LeftOutLines& lines, std::size_t at) : lines_(&lines), at_(at) {}
    Problem operator*() const { return (*lines_)[at_]; }
    Iterator& operator++() {
      ++at_;
      return *this;
    }
    bool operator==(const Iterator& o) const { return at_ == o.at_; }

   private:
    const LeftOutLines* lines_;
    std::size_t at_;
  };
  Iterator begin() const { return {*this, 0}; }
  Iterator end() const { return {*this, size()}; }

 private:
  struct Kept {
    std::uint64_t pieceAndColumn;  // pieceAt above, the column in the low 16 bits
    std::int32_t line;
    ProblemKind kind;
    FieldWording wording;
    std::uint16_t expected;  // 1 + the place of the text in expected_; 0 for none
  };
  static_assert(sizeof(Kept) == 16);
  // Where the contest line in effect changes: from the line left out at `from` on.
  struct ContestChange {
    std::size_t from;
    std::uint64_t contestAt;
  };
  std::deque<Kept> lines_;
  std::vector<const char*> expected_;  // the texts of the program that the lines name
  std::vector<ContestChange> contests_;
};

// The problems of a run: the one that stopped it, if any, and the lines --keep-going left out,
// a few bytes each whatever their number.
struct Problems {
  std::optional<Problem> stop;
  LeftOutLines leftout;
};

}  // namespace qvn
