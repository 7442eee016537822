// The received call of the general layout (--modern): the shape of a call, and the position
// after the sent call where the log's received calls stand, chosen once over the whole log.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "base/files.h"
#include "contest/header_facts.h"
#include "reader/record.h"

namespace qvn {

// A signal report as logs write it: a first digit 1 to 5 and one or two more digits or N (the
// cut 9), as 59, 599, 5NN; or three digits and a letter (599K).
bool isSignalReport(std::string_view word);

// Whether a word has the shape of a call: letters, digits and slashes only, no signal report,
// and, once /P, /M, /MM, /QRP and a /digit at its end are set aside, the rest holds a digit and
// ends in a letter, or one of its parts between slashes does (K1ABC/KH6, DL/K1ABC). Exchange
// words that end in a digit (NTC44, VOLKER084, 599VANNI164) have no call's shape.
bool isCallShaped(std::string_view word);

// The fields of a QSO: record after its sent call (the fifth field after "QSO:", the one after
// the time), split at blanks and tabs, up to the line end: at most kCallPositions of them.
constexpr int kCallPositions = 16;
struct FieldsAfterSentCall {
  std::string_view word[kCallPositions];
  int count = 0;
};
FieldsAfterSentCall fieldsAfterSentCall(std::string_view record);

// The count over a log's QSO: records: at each position after the sent call, how often each
// call-shaped word stands there (at most kDistinctKept different words per position, which is
// more than the dupe sheet's unique calls: a position with that many has the most).
class CallPositionTally {
 public:
  static constexpr std::size_t kDistinctKept = 30000;
  // Counts one QSO: record (its text from "QSO:" on; a NUL, CR or LF ends it).
  void addRecord(std::string_view record);
  // The position whose call-shaped words take the most different values, the later one on a
  // tie; and the log's sent words before it.
  CallPosition chosen() const;

 private:
  struct Position {
    std::unordered_map<std::uint64_t, int> counts;  // hash of a call-shaped word -> records
    std::string mostOften;  // the word counted most often (the first to reach that count)
    int mostCount = 0;
  };
  Position positions_[kCallPositions];
  int records_ = 0;
};

// --modern, at the first record of a log read with the general layout: reads the log at path
// again (only a regular file: a pipe cannot be read twice) and keeps the position of its
// received calls in r.callposition; once per reading. Does nothing for any other layout.
void seekReceivedCallPosition(QsoRecord& r, const HeaderFacts& h, FileSystem& files,
                              const std::string& path);

}  // namespace qvn
