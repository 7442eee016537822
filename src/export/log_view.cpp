// The log's header lines, notices and stop message as the document and the page show them.
#include "export/log_view.h"

namespace qvn {

// The keyword keeps its ':'. A line without one makes find() return npos, and npos + 1 wraps to 0:
// the keyword is then empty and the whole line is the value.
std::vector<HeaderLine> headerLinesOf(const LogFacts& f) {
  std::vector<HeaderLine> lines;
  const int kept = f.headerlinecount < kKeptHeaderLines ? f.headerlinecount : kKeptHeaderLines;
  for (int i = 0; i < kept; ++i) {
    const std::string_view line = f.headerlines[i].view();
    const std::size_t colon = line.find(':');
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    lines.push_back({line.substr(0, colon + 1), value});
  }
  return lines;
}

int headerLinesLeftOut(const LogFacts& f) {
  return f.headerlinecount > kKeptHeaderLines ? f.headerlinecount - kKeptHeaderLines : 0;
}

// The views point into the text passed in, which has to outlive them.
std::vector<std::string_view> linesOf(std::string_view all) {
  std::vector<std::string_view> lines;
  while (!all.empty()) {
    const std::size_t end = all.find('\n');
    const std::string_view line = all.substr(0, end);
    if (!line.empty()) lines.push_back(line);
    // The last line may lack its '\n'. Without this break, npos + 1 would be 0, nothing would be
    // removed and the loop would not end.
    if (end == std::string_view::npos) break;
    all.remove_prefix(end + 1);
  }
  return lines;
}

std::string keptStopMessage(std::string message) {
  if (message.size() >= kStopMessageBytes) message.resize(kStopMessageBytes - 1);
  return message;
}

}  // namespace qvn
