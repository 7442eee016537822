// The last section of a --keep-going report: every QSO: line left out, with its line number,
// the column at fault and the line of its message that says what was wrong.
#include "report/report.h"

namespace qvn {

std::string_view leftOutProblem(std::string_view message) {
  // The message's lines: a field error opens with the same line for every field, so the line
  // that names the field is the one that tells the lines apart.
  std::string_view first;
  while (!message.empty()) {
    const std::size_t end = message.find('\n');
    std::string_view line = message.substr(0, end);
    message.remove_prefix(end == std::string_view::npos ? message.size() : end + 1);
    if (line.empty()) continue;
    if (first.empty()) first = line;
    if (line.rfind("Probable ", 0) != 0) return line;
  }
  return first;
}

void writeLeftOutLines(Run& run) {
  Sink& r = run.rep();
  const std::vector<LeftOutLine>& left = run.s.problems.leftout;
  r.out("\n");
  r.out("------------------- L i n e s   L e f t   O u t -------------------\n");
  r.out("  Line  Column  Problem\n");
  r.out("-------------------------------------------------------------------\n");
  for (const LeftOutLine& l : left) {
    const std::string problem(leftOutProblem(l.message));
    if (l.column > 0) {
      r.out("%6i  %6i  %s\n", l.line, l.column, problem.c_str());
    } else {
      r.out("%6i       -  %s\n", l.line, problem.c_str());
    }
  }
  r.out("-------------------------------------------------------------------\n");
  r.out("%zu lines left out\n", left.size());
}

}  // namespace qvn
