// The received call of the general layout: a call's shape, and the position of the log's
// received calls, chosen by what varies over the whole log (the sent exchange is the same on
// every record, or nearly: the received call takes a new value with each station worked).
#include "reader/call_position.h"

#include <cstring>
#include <functional>

#include "base/text_file.h"
#include "contest/contest.h"

namespace qvn {

namespace {

constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
constexpr char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool sameUpper(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (upper(a[i]) != upper(b[i])) return false;
  }
  return true;
}

// The marks after a call that say how it is operated, not where: set aside before the shape
// is judged (K1ABC/P, K1ABC/QRP, JA1XYZ/QRP/3).
bool isOperatingMark(std::string_view part) {
  if (part.size() == 1 && isDigit(part[0])) return true;
  for (std::string_view mark : {"P", "M", "MM", "QRP"}) {
    if (sameUpper(part, mark)) return true;
  }
  return false;
}

// A call itself: a digit in it, a letter at its end.
bool holdsDigitEndsInLetter(std::string_view part) {
  if (part.empty() || !isLetter(part.back())) return false;
  for (char c : part) {
    if (isDigit(c)) return true;
  }
  return false;
}

bool endsRecord(char c) { return c == '\0' || c == '\n' || c == '\r'; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string upperCased(std::string_view word) {
  std::string s(word);
  for (char& c : s) c = upper(c);
  return s;
}

}  // namespace

bool isSignalReport(std::string_view w) {
  auto digitOrCut = [](char c) { return isDigit(c) || c == 'N' || c == 'n'; };
  if (w.size() < 2 || w.size() > 4 || w[0] < '1' || w[0] > '5') return false;
  if (w.size() == 4) return isDigit(w[1]) && isDigit(w[2]) && isLetter(w[3]);
  for (std::size_t i = 1; i < w.size(); ++i) {
    if (!digitOrCut(w[i])) return false;
  }
  return true;
}

bool isCallShaped(std::string_view word) {
  if (word.empty() || isSignalReport(word)) return false;
  for (char c : word) {
    if (!isDigit(c) && !isLetter(c) && c != '/') return false;
  }
  // The marks at the end set aside, the last first; the whole of what is left, or one of its
  // parts between slashes, must be a call.
  std::string_view rest = word;
  for (std::size_t slash; (slash = rest.rfind('/')) != std::string_view::npos;) {
    if (!isOperatingMark(rest.substr(slash + 1))) break;
    rest = rest.substr(0, slash);
  }
  if (holdsDigitEndsInLetter(rest)) return true;
  while (!rest.empty()) {
    const std::size_t slash = rest.find('/');
    if (holdsDigitEndsInLetter(rest.substr(0, slash))) return true;
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }
  return false;
}

FieldsAfterSentCall fieldsAfterSentCall(std::string_view record) {
  FieldsAfterSentCall f;
  std::size_t i = record.substr(0, 4) == "QSO:" ? 4 : 0;
  int field = 0;  // frequency, mode, date, time, sent call, then the fields kept
  while (f.count < kCallPositions) {
    while (i < record.size() && isBlank(record[i])) ++i;
    if (i == record.size() || endsRecord(record[i])) break;
    const std::size_t start = i;
    while (i < record.size() && !isBlank(record[i]) && !endsRecord(record[i])) ++i;
    if (field++ >= 5) f.word[f.count++] = record.substr(start, i - start);
  }
  return f;
}

bool CallPosition::isSentWord(std::string_view word) const {
  for (const std::string& w : sentWords) {
    if (sameUpper(w, word)) return true;
  }
  return false;
}

void CallPositionTally::addRecord(std::string_view record) {
  ++records_;
  const FieldsAfterSentCall f = fieldsAfterSentCall(record);
  for (int k = 0; k < f.count; ++k) {
    if (!isCallShaped(f.word[k])) continue;
    Position& at = positions_[k];
    const std::string word = upperCased(f.word[k]);
    const std::uint64_t key = std::hash<std::string>{}(word);
    auto found = at.counts.find(key);
    if (found == at.counts.end()) {
      if (at.counts.size() >= kDistinctKept) continue;
      found = at.counts.emplace(key, 0).first;
    }
    if (++found->second > at.mostCount) {
      at.mostCount = found->second;
      if (at.mostOften != word) at.mostOften = word;
    }
  }
}

CallPosition CallPositionTally::chosen() const {
  CallPosition c;
  c.sought = true;
  std::size_t most = 0;
  for (int k = 0; k < kCallPositions; ++k) {
    const std::size_t distinct = positions_[k].counts.size();
    if (distinct > 0 && distinct >= most) {  // the later position on a tie
      most = distinct;
      c.index = k;
    }
  }
  for (int k = 0; k < c.index; ++k) {
    const Position& at = positions_[k];
    if (2 * at.mostCount > records_) c.sentWords.push_back(at.mostOften);
  }
  return c;
}

void seekReceivedCallPosition(QsoRecord& r, const HeaderFacts& h, FileSystem& files,
                              const std::string& path) {
  if (!h.modern || !contestRow(h).generalLayout || r.callposition.sought) return;
  CallPositionTally tally;
  TextFile log;
  if (log.open(files.openRegular(path))) {
    // The log's pieces as the reading loop takes them: a line of more than 255 characters is
    // read in pieces, and only a piece that begins a line can begin a record.
    RecordText piece;
    bool beginsLine = true;
    for (;;) {
      const bool more = log.readPiece(piece, static_cast<int>(kRecordBytes) - 1);
      if (log.failed() || !more) break;
      const bool first = beginsLine;
      beginsLine = log.endedLine();
      if (!first) continue;
      const char* text = piece.data();
      if (std::memcmp(text, "END-OF-LOG:", 11) == 0) break;
      if (std::memcmp(text, "QSO:", 4) == 0) tally.addRecord(std::string_view(text));
    }
  }
  r.callposition = tally.chosen();
}

}  // namespace qvn
