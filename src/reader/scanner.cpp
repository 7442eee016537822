// The field error of a QSO: record: the problem of a field that fails its first-character test,
// with the 1-based column of the character at fault.
#include "reader/scanner.h"

namespace qvn {

void fieldError(QsoRecord& r, const FieldRules& rules) {
  r.problem = Problem{};
  r.problem.kind = ProblemKind::kFieldError;
  r.problem.wording = rules.wording;
  r.problem.column = r.col + 1;
  r.problem.expected = rules.expected;
}

}  // namespace qvn
