// The field scanner that reads every field of a QSO: record, and the field error report that a
// malformed field produces. Every copy stops at the end of the record text as well.
#pragma once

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

// Skips one field: spaces, then the characters the copy rule accepts.
void skipField(Store& s, CopyRule rule);

// Prints the three-line field error report for the character at col.
void fieldError(Run& run, const FieldRules& rules);

// Where a field lies in cabrecord: its first character and its length, whole.
struct FieldSpan {
  std::size_t start = 0, length = 0;
};

// Skips spaces, applies the first-character test (printing the field error report when it
// fails) and moves col over the field; the span says where it lay.
bool scanField(Run& run, const FieldRules& rules, FieldSpan* span);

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
