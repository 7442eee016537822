// The last section of a --keep-going report: every QSO: line left out, with its line number,
// the column at fault and the line of its message that says what was wrong.
#include "report/report.h"

namespace qvn {

void writeLeftOutLines(Sink& r, const Problems& problems) {
  const LeftOutLines& left = problems.leftout;
  r.out("\n");
  r.out("------------------- L i n e s   L e f t   O u t -------------------\n");
  r.out("  Line  Column  Problem\n");
  r.out("-------------------------------------------------------------------\n");
  for (const Problem& p : left) {
    const std::string problem = problemSummary(p, {});
    if (p.column > 0) {
      r.out("%6i  %6i  %s\n", p.line, p.column, problem.c_str());
    } else {
      r.out("%6i       -  %s\n", p.line, problem.c_str());
    }
  }
  r.out("-------------------------------------------------------------------\n");
  r.out("%zu lines left out\n", left.size());
}

}  // namespace qvn
