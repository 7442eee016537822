// The field scanner that reads every field of a QSO: record, and the field error report that a
// malformed field produces. Every copy stops at the end of the record text as well.
#pragma once

#include <array>
#include <cstddef>

#include "run/run.h"

namespace qvn {

enum class FirstChar { kNone, kDigit, kLetter, kLetterOrDigit, kSevenBit };

enum class CopyRule {
  kDigitRun,    // while the character is a digit
  kWord,        // until a space
  kLineWord,    // until a space or a line feed
  kLineWordCR,  // until a space, a line feed or a carriage return
};

struct FieldRules {
  FirstChar test = FirstChar::kNone;
  CopyRule rule = CopyRule::kWord;
  bool capFour = false;
  const char* message = nullptr;    // printed with the 1-based column when the test fails
  const char* firstLine = nullptr;  // own first line of the error report, with contestname
};

// Reads one field at col into dest: skips spaces, applies the first-character test, copies.
// Returns false after printing the field error report when the test fails. `stored` gets the
// number of characters the field took (0 when it stored nothing and dest keeps its old text).
template <std::size_t N>
bool readField(Run& run, FixedText<N>& dest, const FieldRules& rules,
               std::size_t* stored = nullptr);

// Prints the three-line field error report for the character at col.
void fieldError(Run& run, const FieldRules& rules);

namespace scan {
constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// At the end of the record text there is no character, so every test but "none" fails.
constexpr bool passes(FirstChar test, char c) {
  if (test == FirstChar::kNone) return true;
  if (c == '\0') return false;
  switch (test) {
    case FirstChar::kDigit:
      return isDigit(c);
    case FirstChar::kLetter:
      return isLetter(c);
    case FirstChar::kLetterOrDigit:
      return isLetter(c) || isDigit(c);
    case FirstChar::kSevenBit:
      return static_cast<unsigned char>(c) < 128;
    case FirstChar::kNone:
      break;
  }
  return true;
}

constexpr bool accepts(CopyRule rule, char c) {
  if (c == '\0') return false;
  switch (rule) {
    case CopyRule::kDigitRun:
      return isDigit(c);
    case CopyRule::kWord:
      return c != ' ';
    case CopyRule::kLineWord:
      return c != ' ' && c != '\n';
    case CopyRule::kLineWordCR:
      return c != ' ' && c != '\n' && c != '\r';
  }
  return false;
}

// For each copy rule, the characters that end a field (the end of the text ends every one).
using StopTable = std::array<bool, 256>;
constexpr StopTable stopsOf(CopyRule rule) {
  StopTable t{};
  for (int c = 0; c < 256; ++c) {
    t[static_cast<std::size_t>(c)] = !accepts(rule, static_cast<char>(c));
  }
  return t;
}
constexpr std::array<StopTable, 4> kStops = {stopsOf(CopyRule::kDigitRun), stopsOf(CopyRule::kWord),
                                             stopsOf(CopyRule::kLineWord),
                                             stopsOf(CopyRule::kLineWordCR)};

}  // namespace scan

// Where a field lies in cabrecord: its first character and its length, whole.
struct FieldSpan {
  std::size_t start = 0, length = 0;
};

// Skips spaces, applies the first-character test (printing the field error report when it
// fails) and moves col over the field; the span says where it lay. Inline, so that each field's
// rules are known where it is read.
inline bool scanField(Run& run, const FieldRules& rules, FieldSpan* span) {
  Store& s = run.s;
  const char* p = s.cabrecord;
  int col = s.col;
  while (p[col] == ' ') ++col;
  s.col = col;
  if (!scan::passes(rules.test, p[col])) {
    fieldError(run, rules);
    return false;
  }
  span->start = static_cast<std::size_t>(col);
  const bool* stop = scan::kStops[static_cast<int>(rules.rule)].data();
  while (!stop[static_cast<unsigned char>(p[col])]) ++col;
  span->length = static_cast<std::size_t>(col - s.col);
  s.col = col;
  return true;
}

// Skips one field: spaces, then the characters the copy rule accepts.
inline void skipField(Store& s, CopyRule rule) {
  const char* p = s.cabrecord;
  int col = s.col;
  while (p[col] == ' ') ++col;
  const bool* stop = scan::kStops[static_cast<int>(rule)].data();
  while (!stop[static_cast<unsigned char>(p[col])]) ++col;
  s.col = col;
}

template <std::size_t N>
bool readField(Run& run, FixedText<N>& dest, const FieldRules& rules, std::size_t* stored) {
  FieldSpan span;
  if (!scanField(run, rules, &span)) return false;
  // What does not fit the text (or the cap of 4) is dropped; the scan went to the field's end.
  std::size_t n = span.length;
  if (rules.capFour && n > 4) n = 4;
  if (n > FixedText<N>::kCapacity) n = FixedText<N>::kCapacity;
  // An empty field leaves the previous record's text in place.
  if (n > 0) dest.set(std::string_view(run.s.cabrecord + span.start, n));
  if (stored) *stored = n;
  return true;
}

}  // namespace qvn
