// The field error report: the three console lines of a field that fails its first-character
// test, with the 1-based column of the character at fault.
#include "reader/scanner.h"

namespace qvn {

void fieldError(Run& run, const FieldRules& rules) {
  Store& s = run.s;
  Sink& con = run.con();
  const int column = s.record.col + 1;
  s.problems.stopcolumn = column;  // a field error ends the run at this column
  if (rules.wording == ErrorWording::kContestRecord) {
    con.out("\nProbable %s Cabrillo File format error ...\n", s.header.contestname.c_str());
  } else {
    con.out("\nProbable Cabrillo File format error ...\n");
  }
  if (rules.wording == ErrorWording::kOpeningField) {
    con.out("%s was expected in position %i of the following:\n", rules.expected, column);
  } else {
    con.out("%s was expected in position %i of the following QSO: record.\n", rules.expected,
            column);
  }
  con.out("%s", s.record.cabrecord.data());
}

}  // namespace qvn
