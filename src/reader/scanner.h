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

// Internal: the copy into a raw buffer, shared by every text width.
bool readFieldInto(Run& run, char* dest, std::size_t capacity, const FieldRules& rules,
                   std::size_t* stored);

template <std::size_t N>
bool readField(Run& run, FixedText<N>& dest, const FieldRules& rules, std::size_t* stored) {
  char buf[N];
  std::size_t n = 0;
  if (!readFieldInto(run, buf, FixedText<N>::kCapacity, rules, &n)) return false;
  // An empty field leaves the previous record's text in place.
  if (n > 0) dest.set(std::string_view(buf, n));
  if (stored) *stored = n;
  return true;
}

}  // namespace qvn
