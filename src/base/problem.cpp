// The messages of the problems: every text of a stop or a left-out line is built here, from the
// problem's value and the texts it names.
#include "base/problem.h"

#include <algorithm>

namespace qvn {

namespace {

void writeFieldError(Sink& out, const Problem& p, const ProblemTexts& t) {
  if (p.wording == FieldWording::kContestRecord) {
    const std::string contest(t.contest);
    out.out("\nProbable %s Cabrillo File format error ...\n", contest.c_str());
  } else {
    out.out("\nProbable Cabrillo File format error ...\n");
  }
  if (p.wording == FieldWording::kOpeningField) {
    out.out("%s was expected in position %i of the following:\n", p.expected, p.column);
  } else {
    out.out("%s was expected in position %i of the following QSO: record.\n", p.expected, p.column);
  }
}

// The record as the console shows it: its text up to a NUL, as a C text would be.
void writeRecord(Sink& out, std::string_view record) {
  out.text(record.substr(0, record.find('\0')));
}

}  // namespace

void writeProblem(Sink& out, const Problem& p, const ProblemTexts& t) {
  switch (p.kind) {
    case ProblemKind::kFieldError:
      writeFieldError(out, p, t);
      writeRecord(out, t.record);
      return;
    case ProblemKind::kTimeOutOfSequence:
      out.out("\nThis QSO TIME is out of sequence by > 2 minutes.\n");
      writeRecord(out, t.record);
      return;
    case ProblemKind::kCapacity:
      out.out("\nSorry, QSO capacity for this PC has been exceeded.\n");
      return;
    case ProblemKind::kUnsupportedContest: {
      const std::string contest(t.contest);
      out.out("\nQVN does not support this contest: %s.\n", contest.c_str());
      return;
    }
    case ProblemKind::kInvalidCategory:
      out.out("\nThis Cabrillo File does not contain a valid CATEGORY: statement.\n");
      return;
    case ProblemKind::kUnreadableLog: {
      const std::string name(t.logName);
      out.out("\nError: Can't read %s.\n", name.c_str());
      return;
    }
    case ProblemKind::kLogTooLargeToSort:
      out.out(
          "\nThe QSO records are out of time order, and the log is larger than %u MB: "
          "sort it by date and time, then run again.\n",
          static_cast<unsigned>(kMaxSortedLog >> 20));
      return;
  }
}

void LeftOutLines::push_back(const Problem& p) {
  std::uint16_t expected = 0;
  if (p.expected) {
    std::size_t i = 0;
    while (i < expected_.size() && expected_[i] != p.expected) ++i;
    if (i == expected_.size()) expected_.push_back(p.expected);
    expected = static_cast<std::uint16_t>(i + 1);
  }
  if (contests_.empty() ? p.contestAt != 0 : contests_.back().contestAt != p.contestAt)
    contests_.push_back({lines_.size(), p.contestAt});
  const std::uint64_t column = static_cast<std::uint16_t>(p.column < 0 ? 0 : p.column);
  lines_.push_back({p.pieceAt << 16 | column, p.line, p.kind, p.wording, expected});
}

Problem LeftOutLines::operator[](std::size_t i) const {
  const Kept& k = lines_[i];
  Problem p;
  p.kind = k.kind;
  p.wording = k.wording;
  p.line = k.line;
  p.column = static_cast<int>(k.pieceAndColumn & 0xffff);
  p.expected = k.expected != 0 ? expected_[k.expected - 1] : nullptr;
  p.pieceAt = k.pieceAndColumn >> 16;
  // The last change of the contest line at or before this line.
  auto after = std::upper_bound(contests_.begin(), contests_.end(), i,
                                [](std::size_t at, const ContestChange& c) { return at < c.from; });
  p.contestAt = after == contests_.begin() ? 0 : std::prev(after)->contestAt;
  return p;
}

std::string problemMessage(const Problem& p, const ProblemTexts& t) {
  StringSink text;
  writeProblem(text, p, t);
  return std::move(text.text);
}

std::string problemSummary(const Problem& p, const ProblemTexts& t) {
  StringSink text;
  if (p.kind == ProblemKind::kFieldError) {
    writeFieldError(text, p, t);
  } else {
    writeProblem(text, p, {{}, t.contest, t.logName});
  }
  // The message's lines: a field error opens with the same line for every field, so the line
  // that names the field is the one that tells the lines apart.
  std::string_view message = text.text, first;
  while (!message.empty()) {
    const std::size_t end = message.find('\n');
    const std::string_view line = message.substr(0, end);
    message.remove_prefix(end == std::string_view::npos ? message.size() : end + 1);
    if (line.empty()) continue;
    if (first.empty()) first = line;
    if (line.rfind("Probable ", 0) != 0) return std::string(line);
  }
  return std::string(first);
}

}  // namespace qvn
