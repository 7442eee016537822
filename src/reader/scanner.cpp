// The field scanner: skip spaces, a first-character test, a copy rule, the optional cap of 4.
// A field longer than its text is cut to it while the scan still runs to the field's end.
#include "reader/scanner.h"

namespace qvn {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// At the end of the record text there is no character, so every test but "none" fails.
bool passes(FirstChar test, char c) {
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

bool accepts(CopyRule rule, char c) {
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

void skipSpaces(Store& s) {
  while (s.cabrecord[s.col] == ' ') ++s.col;
}

}  // namespace

void fieldError(Run& run, const FieldRules& rules) {
  Store& s = run.s;
  if (rules.firstLine) {
    run.con().out(rules.firstLine, s.contestname.c_str());
  } else {
    run.con().out("\nProbable Cabrillo File format error ...\n");
  }
  run.con().out(rules.message, s.col + 1);
  run.con().out("%s", s.cabrecord);
}

bool readFieldInto(Run& run, char* dest, std::size_t capacity, const FieldRules& rules,
                   std::size_t* stored) {
  Store& s = run.s;
  skipSpaces(s);
  if (!passes(rules.test, s.cabrecord[s.col])) {
    fieldError(run, rules);
    return false;
  }
  std::size_t n = 0;
  std::size_t limit = rules.capFour && capacity > 4 ? 4 : capacity;
  while (accepts(rules.rule, s.cabrecord[s.col])) {
    if (n < limit) dest[n++] = s.cabrecord[s.col];
    ++s.col;
  }
  *stored = n;
  return true;
}

void skipField(Store& s, CopyRule rule) {
  skipSpaces(s);
  while (accepts(rule, s.cabrecord[s.col])) ++s.col;
}

}  // namespace qvn
