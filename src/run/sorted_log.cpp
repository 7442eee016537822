// Sorting a log's QSO: lines by their date and time fields, kept whole as the log has them, so
// that the sorted text is read by the same reading loop.
#include "run/sorted_log.h"

#include <algorithm>
#include <cstdio>

namespace qvn {

namespace {

constexpr std::size_t kMaxSortedLog = 256u << 20;

// The date and time fields of a QSO: line ("QSO: freq mode date time ..."), as one key.
std::string timeKey(std::string_view line) {
  std::string key;
  std::size_t at = 0;
  for (int field = 0; field < 5 && at < line.size(); ++field) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    const std::size_t begin = at;
    while (at < line.size() && line[at] != ' ' && line[at] != '\t' && line[at] != '\r' &&
           line[at] != '\n')
      ++at;
    if (field >= 3) key.append(line.substr(begin, at - begin)).push_back(' ');
  }
  return key;
}

}  // namespace

std::string sortedLog(std::string_view text, std::vector<int>& lines) {
  struct Line {
    std::string_view text;
    int number;
  };
  std::vector<Line> before, qsos, after;
  bool ended = false;
  for (int number = 1; !text.empty(); ++number) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end == std::string_view::npos ? end : end + 1);
    text.remove_prefix(line.size());
    if (end == std::string_view::npos) break;  // a last line without a line end is not read
    if (!ended && line.rfind("END-OF-LOG:", 0) == 0) ended = true;
    (ended ? after : line.rfind("QSO:", 0) == 0 ? qsos : before).push_back({line, number});
  }
  std::vector<std::pair<std::string, const Line*>> keyed;
  keyed.reserve(qsos.size());
  for (const Line& q : qsos) keyed.emplace_back(timeKey(q.text), &q);
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string out;
  lines.clear();
  auto put = [&](const Line& l) {
    out.append(l.text);
    lines.push_back(l.number);
  };
  for (const Line& l : before) put(l);
  for (const auto& k : keyed) put(*k.second);
  for (const Line& l : after) put(l);
  return out;
}

std::optional<std::string> logToSort(Run& run) {
  std::FILE* f = run.fs.openRead(resolvePath(run, run.s.cabfilename));
  if (!f) return std::nullopt;
  std::string text;
  char block[1 << 16];
  for (std::size_t n; (n = std::fread(block, 1, sizeof block, f)) > 0;) {
    if (text.size() + n > kMaxSortedLog) {
      std::fclose(f);
      run.con().out(
          "\nThe QSO records are out of time order, and the log is larger than %u MB: "
          "sort it by date and time, then run again.\n",
          static_cast<unsigned>(kMaxSortedLog >> 20));
      return std::nullopt;
    }
    text.append(block, n);
  }
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) return std::nullopt;
  return text;
}

}  // namespace qvn
