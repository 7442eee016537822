// The field error report: the three console lines of a field that fails its first-character
// test, with the 1-based column of the character at fault.
#include "reader/scanner.h"

namespace qvn {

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

}  // namespace qvn
