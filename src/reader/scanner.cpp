// The field scanner: skip spaces, a first-character test, a copy rule, the optional cap of 4.
// A field longer than its text is cut to it while the scan still runs to the field's end.
#include "reader/scanner.h"

#include <array>

namespace qvn {

namespace {

constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }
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

bool scanField(Run& run, const FieldRules& rules, FieldSpan* span) {
  Store& s = run.s;
  skipSpaces(s);
  if (!passes(rules.test, s.cabrecord[s.col])) {
    fieldError(run, rules);
    return false;
  }
  span->start = static_cast<std::size_t>(s.col);
  const bool* stop = kStops[static_cast<int>(rules.rule)].data();
  const char* p = s.cabrecord;
  int col = s.col;
  while (!stop[static_cast<unsigned char>(p[col])]) ++col;
  span->length = static_cast<std::size_t>(col - s.col);
  s.col = col;
  return true;
}

void skipField(Store& s, CopyRule rule) {
  skipSpaces(s);
  const bool* stop = kStops[static_cast<int>(rule)].data();
  while (!stop[static_cast<unsigned char>(s.cabrecord[s.col])]) ++s.col;
}

}  // namespace qvn
