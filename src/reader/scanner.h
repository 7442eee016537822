// The field scanner that reads every field of a QSO: record, and the field error report that a
// malformed field produces. Every copy stops at the end of the record text as well.
#pragma once

#include <array>
#include <bit>
#include <cassert>
#include <cstddef>

#include "base/problem.h"
#include "base/wide.h"
#include "reader/record.h"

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
  // What the field holds, as the error report names it ("<expected> was expected in position
  // <column> ..."); set for every test but kNone, the one that never fails.
  const char* expected = nullptr;
  FieldWording wording = FieldWording::kQsoRecord;
};

// Reads one field at col into dest: skips spaces, applies the first-character test, copies.
// Returns false, with the record's problem set (fieldError), when the test fails. `stored` gets
// the number of characters the field took (0 when it stored nothing and dest keeps its old
// text).
template <std::size_t N>
bool readField(QsoRecord& r, FixedText<N>& dest, const FieldRules& rules,
               std::size_t* stored = nullptr);

// The record's problem: the field error of the character at col, a field read with rules.
void fieldError(QsoRecord& r, const FieldRules& rules);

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
inline constexpr std::array<StopTable, 4> kStops = {
    stopsOf(CopyRule::kDigitRun), stopsOf(CopyRule::kWord), stopsOf(CopyRule::kLineWord),
    stopsOf(CopyRule::kLineWordCR)};

}  // namespace scan

// Where a field lies in cabrecord: its first character and its length, whole.
struct FieldSpan {
  std::size_t start = 0, length = 0;
};

namespace scan {

// The first column from col on that is not a space, and the first whose character ends a field
// read with rule. The plain forms go a character at a time.
inline int plainSkipSpaces(const char* p, int col) {
  while (p[col] == ' ') ++col;
  return col;
}
inline int plainFieldEnd(const char* p, int col, CopyRule rule) {
  const bool* stops = kStops[static_cast<int>(rule)].data();
  while (!stops[static_cast<unsigned char>(p[col])]) ++col;
  return col;
}

// The scans below read 16 characters from any column of the record up to its NUL, and a short
// field is copied whole from its first column: the record must be padded (see kRecordBytes).
static_assert(sizeof(QsoRecord::cabrecord) >= kRecordBytes + wide::kRoom);

// Of 16 characters, those other than a space that end a field read with rule (a bit for each):
// the NUL, and the line feed and carriage return where the rule stops at them. Not for the
// digit run, whose stops are many.
inline unsigned endsBesideSpaces(const wide::Chars16& chars, CopyRule rule) {
  switch (rule) {
    case CopyRule::kWord:
      return chars.matches<'\0'>();
    case CopyRule::kLineWord:
      return chars.matches<'\0', '\n'>();
    case CopyRule::kLineWordCR:
    case CopyRule::kDigitRun:
      break;
  }
  return chars.matches<'\0', '\n', '\r'>();
}

// The same columns, 16 characters at a time. p is the record: its NUL ends every field, so
// nothing past it is ever taken.
inline int skipSpaces(const char* p, int col) {
  return col + static_cast<int>(wide::runPast<' '>(p + col));
}
inline int fieldEnd(const char* p, int col, CopyRule rule) {
  switch (rule) {
    case CopyRule::kDigitRun:
      return plainFieldEnd(p, col, rule);
    case CopyRule::kWord:
      return col + static_cast<int>(wide::runTo<' ', '\0'>(p + col));
    case CopyRule::kLineWord:
      return col + static_cast<int>(wide::runTo<' ', '\0', '\n'>(p + col));
    case CopyRule::kLineWordCR:
      break;
  }
  return col + static_cast<int>(wide::runTo<' ', '\0', '\n', '\r'>(p + col));
}

}  // namespace scan

// Skips spaces, applies the first-character test (printing the field error report when it
// fails) and moves col over the field; the span says where it lay. Inline, so that each field's
// rules are known where it is read.
[[gnu::always_inline]] inline bool scanField(QsoRecord& r, const FieldRules& rules,
                                             FieldSpan* span) {
  const char* p = r.cabrecord;
  const int from = r.col;
  assert(from >= 0 && static_cast<std::size_t>(from) < kRecordBytes);
  // Most fields, with the spaces before them, lie within the 16 characters from col: one read
  // gives where the field begins and, mostly, where it ends.
  const wide::Chars16 chars = wide::Chars16::load(p + from);
  const unsigned spaces = chars.matches<' '>();
  const int skip = std::countr_zero(~spaces);  // 16 when all 16 are spaces
  const int col = skip < 16 ? from + skip : scan::skipSpaces(p, from + 16);
  r.col = col;
  if (!scan::passes(rules.test, p[col])) {
    fieldError(r, rules);
    return false;
  }
  int end = 0;
  if (rules.rule != CopyRule::kDigitRun && skip < 16) {
    // Bit 0 is now column col; nothing from col to the 16th column stops the field when none
    // is left, and the scan goes on from there.
    const unsigned stops = (spaces | scan::endsBesideSpaces(chars, rules.rule)) >> skip;
    end = stops != 0 ? col + std::countr_zero(stops) : scan::fieldEnd(p, from + 16, rules.rule);
  } else {
    end = scan::fieldEnd(p, col, rules.rule);
  }
  span->start = static_cast<std::size_t>(col);
  span->length = static_cast<std::size_t>(end - col);
  r.col = end;
  return true;
}

// Skips one field: spaces, then the characters the copy rule accepts.
inline void skipField(QsoRecord& r, CopyRule rule) {
  r.col = scan::fieldEnd(r.cabrecord, scan::skipSpaces(r.cabrecord, r.col), rule);
}

template <std::size_t N>
[[gnu::always_inline]] inline bool readField(QsoRecord& r, FixedText<N>& dest,
                                             const FieldRules& rules, std::size_t* stored) {
  FieldSpan span;
  if (!scanField(r, rules, &span)) return false;
  // What does not fit the text (or the cap of 4) is dropped; the scan went to the field's end.
  std::size_t n = span.length;
  if (rules.capFour && n > 4) n = 4;
  if (n > FixedText<N>::kCapacity) n = FixedText<N>::kCapacity;
  // An empty field leaves the previous record's text in place. A short text is copied whole
  // from the record, which has room for that past its end.
  if (n > 0) {
    if constexpr (N <= 16) {
      dest.setFrom(r.cabrecord + span.start, n);
    } else {
      dest.set(std::string_view(r.cabrecord + span.start, n));
    }
  }
  if (stored) *stored = n;
  return true;
}

}  // namespace qvn
