// Reading a generated contest: Cabrillo logs with a fixed exchange layout cut into cross-check
// entries (header calls, QSO words, bands, mode classes, minutes, dupes by call and band), and
// the check's verdicts held against the truth file.
#include "generated_contest.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <thread>
#include <utility>

#include "base/utc_time.h"

namespace qvn::compare {

namespace {

// The words of a line, split at blanks.
std::vector<std::string_view> wordsOf(std::string_view line) {
  // The words are views into the line, so span can later measure from one to another, and they
  // last no longer than the text behind the line.
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    // Blanks at the end of the line leave start at its end with nothing after it; the test keeps
    // that empty word out.
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// The text from the first to the last of words[from, from + n), as it stands in the line.
std::string_view span(const std::vector<std::string_view>& words, std::size_t from, std::size_t n) {
  // With no words asked for, words[from + n - 1] would be the word before the span, or lie outside
  // the vector, so this case returns first. Otherwise the words must come from one line, as the
  // result is cut by the distance between their pointers.
  if (n == 0) return {};
  const char* begin = words[from].data();
  const char* end = words[from + n - 1].data() + words[from + n - 1].size();
  return std::string_view(begin, static_cast<std::size_t>(end - begin));
}

// An absent tag and a tag without a value both give an empty view, and the caller passes over
// both.
std::string_view headerValue(std::string_view line, std::string_view tag) {
  if (line.substr(0, tag.size()) != tag) return {};
  std::string_view value = line.substr(tag.size());
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
  while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
  return value;
}

// The result counts minutes from day 0 of dayOfDate, so times on either side of midnight can be
// subtracted. minute is written on success alone.
bool minuteOf(std::string_view date, std::string_view time, std::int64_t& minute) {
  const auto day = qvn::dayOfDate(date);
  if (!day || time.size() != 4) return false;
  int hhmm = 0;
  const auto [end, error] = std::from_chars(time.data(), time.data() + 4, hhmm);
  // The parse must use up all four characters: "12:5" stops at the colon and is refused. "2400"
  // fails on the hour and "1260" on the minute.
  if (error != std::errc() || end != time.data() + 4 || hhmm / 100 > 23 || hhmm % 100 > 59)
    return false;
  // "1345" adds 13 * 60 + 45 = 825 minutes to the day's start.
  minute = *day * 1440 + hhmm / 100 * 60 + hhmm % 100;
  return true;
}

}  // namespace

PlainLayout layoutOfContest(std::string_view contest) {
  if (contest.substr(0, 6) == "CQ-WW-") return {2, 1};
  return {2, 0};
}

std::uint8_t bandOfKhz(long khz) {
  // The position of a row is the band code, so the order of the rows matters. Both edges belong to
  // the band: 7300 gives 2, 7301 gives kNoBand.
  static constexpr long kEdges[][2] = {{1800, 2000},   {3500, 4000},   {7000, 7300},
                                       {14000, 14350}, {21000, 21450}, {28000, 29700}};
  for (std::uint8_t b = 0; b < 6; ++b) {
    if (khz >= kEdges[b][0] && khz <= kEdges[b][1]) return b;
  }
  return kNoBand;
}

ModeClass modeClassOf(std::string_view mode) {
  if (mode == "CW") return ModeClass::kCw;
  // The words are compared exactly, in capitals; anything not matched falls through to digital.
  for (std::string_view phone : {"PH", "SSB", "USB", "LSB", "FM", "AM"}) {
    if (mode == phone) return ModeClass::kPhone;
  }
  return ModeClass::kDigital;
}

PlainLog readPlainLog(std::string_view text, const PlainLayout* layout) {
  PlainLog log;
  // QSO lines that come before a CONTEST: line are cut by the default layout, two words with a
  // report. A layout given by the caller holds whatever the CONTEST: line says.
  PlainLayout chosen = layout != nullptr ? *layout : PlainLayout{};
  bool layoutKnown = layout != nullptr;
  std::set<std::pair<std::string, std::uint8_t>> worked;  // call and band of each counted QSO
  std::uint32_t number = 0;
  while (!text.empty()) {
    // A last line without a newline gives npos: substr then takes the rest, and removing the whole
    // text ends the loop.
    const std::size_t eol = text.find('\n');
    std::string_view line = text.substr(0, eol);
    text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Counted before any line is skipped, so blank and header lines count too and the numbers
    // agree with the LINE fields of the truth file.
    ++number;
    if (const auto v = headerValue(line, "CALLSIGN:"); !v.empty()) log.call = std::string(v);
    if (const auto v = headerValue(line, "CONTEST:"); !v.empty()) {
      log.contest = std::string(v);
      if (!layoutKnown) chosen = layoutOfContest(v);
      layoutKnown = true;
    }
    if (line.substr(0, 4) != "QSO:") continue;
    const auto words = wordsOf(line.substr(4));
    const auto n = static_cast<std::size_t>(chosen.words);
    const auto report = static_cast<std::size_t>(chosen.reportWords);
    long khz = 0;
    QsoEntry e;
    // Six words are fixed (frequency, mode, date, time, own call, other call) and each exchange
    // adds n, so n = 2 needs 10; further words are ignored. The count is tested first because the
    // later tests index words. The same condition fills e.band and e.minute. A frequency of
    // "14025.5" reads as 14025, since the rest of the word is not looked at.
    if (words.size() < 6 + 2 * n ||
        std::from_chars(words[0].data(), words[0].data() + words[0].size(), khz).ec !=
            std::errc() ||
        (e.band = bandOfKhz(khz)) == kNoBand || !minuteOf(words[2], words[3], e.minute)) {
      log.badLines.push_back(number);
      continue;
    }
    e.line = number;
    e.mode = modeClassOf(words[1]);
    // With n = 2 and one report word, the sent exchange is words 5 and 6, the call word 7, the
    // received one words 8 and 9; dropping the reports leaves words 6 and 9. The layout must not
    // have more report words than words, or the unsigned difference wraps round.
    e.sent = span(words, 5 + report, n - report);
    e.call = words[5 + n];
    e.received = span(words, 6 + n + report, n - report);
    // emplace reports false when the pair is already there, so the first QSO is no dupe and later
    // ones are. The mode is not in the key: the same call on CW and phone on one band is a dupe.
    // Dupes stay in the list, flagged.
    e.dupe = !worked.emplace(normaliseCall(e.call), e.band).second;
    log.qsos.push_back(e);
  }
  return log;
}

namespace {

// Runs work(i) once for each i below n. The threads draw the next index from a shared counter, so
// a long log holds up one thread and not the others. work runs for different i at once and may
// write only what belongs to its own i.
template <typename Work>
void inParallel(std::size_t n, unsigned threads, Work&& work) {
  std::atomic<std::size_t> next{0};
  auto loop = [&] {
    for (std::size_t i; (i = next.fetch_add(1)) < n;) work(i);
  };
  std::vector<std::thread> pool;
  // The calling thread takes part, hence the count from 1: four threads start three more, and 0 or
  // 1 start none.
  for (unsigned t = 1; t < std::max(threads, 1u); ++t) pool.emplace_back(loop);
  loop();
  for (auto& t : pool) t.join();
}

// Relies on the verdicts being numbered from 0 to kVerdicts - 1.
std::optional<Verdict> verdictNamed(std::string_view name) {
  for (int v = 0; v < kVerdicts; ++v) {
    if (verdictName(static_cast<Verdict>(v)) == name) return static_cast<Verdict>(v);
  }
  return std::nullopt;
}

// Empty fields are kept, so positions hold: two tabs in a row give an empty field between them.
// There is at least one field even for an empty line, which lets the caller read f[0] unchecked.
std::vector<std::string_view> fieldsOf(std::string_view line) {
  std::vector<std::string_view> fields;
  for (std::size_t tab; (tab = line.find('\t')) != std::string_view::npos;
       line.remove_prefix(tab + 1))
    fields.push_back(line.substr(0, tab));
  fields.push_back(line);
  return fields;
}

// The whole text must be the number: "12x" and an empty text are refused. A minus sign is
// accepted, which a clock row can need.
bool numberOf(std::string_view text, long& value) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

bool readContestFolder(const std::string& folder, unsigned threads, ContestFolder& out,
                       std::string& error) {
  namespace fs = std::filesystem;
  out = {};
  std::error_code ec;
  for (fs::directory_iterator it(fs::path(folder) / "logs", ec), end; !ec && it != end;
       it.increment(ec)) {
    if (it->path().extension() == ".cbr") out.files.push_back(it->path().filename().string());
  }
  if (ec) {
    error = folder + "/logs: " + ec.message();
    return false;
  }
  // A directory is listed in no fixed order; sorting gives each log the same index in each run.
  // That index ties files, texts and logs together, and handOver passes it on to the check.
  std::sort(out.files.begin(), out.files.end());
  // Sized before the threads start, so each writes its own elements and no vector grows under
  // them.
  out.texts.resize(out.files.size());
  out.logs.resize(out.files.size());
  std::atomic<bool> failed{false};
  inParallel(out.files.size(), threads, [&](std::size_t i) {
    std::ifstream in(fs::path(folder) / "logs" / out.files[i], std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file is no failure: the insertion then sets the fail bit of text, not of in, and
    // the log comes out empty.
    if (!in) failed = true;
    // The text must be in its final place before it is read, since the entries are views into it;
    // moving the string afterwards could leave them dangling.
    out.texts[i] = std::move(text).str();
    out.logs[i] = readPlainLog(out.texts[i]);
  });
  if (failed) {
    error = folder + "/logs: a log could not be read";
    return false;
  }
  return true;
}

void handOver(const ContestFolder& contest, CrossCheck& check, unsigned threads) {
  // setLog is called from several threads at once, each time with another i.
  inParallel(contest.logs.size(), threads,
             [&](std::size_t i) { check.setLog(i, contest.logs[i].call, contest.logs[i].qsos); });
}

bool scoreAgainstTruth(const std::string& path, const ContestFolder& contest,
                       const CrossCheck& check, TruthScore& score, std::string& error) {
  score = {};
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot be read";
    return false;
  }
  // Looked up with [] below only after contains has found the name, so no lookup adds an entry,
  // whose key would point into the line being read.
  std::map<std::string_view, std::size_t> logOfFile;
  for (std::size_t i = 0; i < contest.files.size(); ++i) logOfFile[contest.files[i]] = i;
  struct Expected {
    Verdict verdict;
    std::uint32_t otherLog = kNoLog, otherLine = 0;
  };
  // Keyed by log index and line number; of two rows for the same line the later one holds.
  std::map<std::pair<std::size_t, std::uint32_t>, Expected> expected;
  std::map<std::size_t, long> clocks;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.empty() || line[0] == '#') continue;
    const auto f = fieldsOf(line);
    const std::string where = path + ":" + std::to_string(number);
    long value = 0;
    if (f[0] == "clock") {
      if (f.size() != 3 || !logOfFile.contains(f[1]) || !numberOf(f[2], value)) {
        error = where + ": a clock row reads clock, FILE, MINUTES";
        return false;
      }
      clocks[logOfFile[f[1]]] = value;
      continue;
    }
    // The field count is tested first, and a missing verdict ends the next condition before f[1]
    // is read.
    const auto verdict = f.size() == 5 ? verdictNamed(f[2]) : std::nullopt;
    if (!verdict || !logOfFile.contains(f[0]) || !numberOf(f[1], value)) {
      error = where + ": a row reads FILE, LINE, KIND, OTHER-FILE, OTHER-LINE";
      return false;
    }
    Expected e{*verdict};
    long other = 0;
    // With "-" for the other file, otherLog stays kNoLog, f[4] is not looked at and the matched
    // line is not scored.
    if (f[3] != "-") {
      if (!logOfFile.contains(f[3]) || !numberOf(f[4], other)) {
        error = where + ": no such other file or line";
        return false;
      }
      e.otherLog = static_cast<std::uint32_t>(logOfFile[f[3]]);
      e.otherLine = static_cast<std::uint32_t>(other);
    }
    expected[{logOfFile[f[0]], static_cast<std::uint32_t>(value)}] = e;
  }
  // Counts the judgements that met a truth row. With 40 rows and 38 met, the end of the function
  // reports 2 rows that name no QSO.
  std::size_t listed = 0;
  for (std::size_t i = 0; i < contest.logs.size(); ++i) {
    for (const Judgement& j : check.judgements(i)) {
      const auto it = expected.find({i, j.line});
      const Verdict want = it == expected.end() ? Verdict::kConfirmed : it->second.verdict;
      if (it != expected.end()) ++listed;
      // A line given the wrong one of two unconfirmed verdicts counts as expected and as found but
      // not as right, so it lowers both recall and precision. With 10 expected, 8 found and 6
      // right, precision is 0.75 and recall 0.6.
      if (want != Verdict::kConfirmed) {
        ++score.all.expected;
        ++score.byVerdict[static_cast<std::size_t>(want)].expected;
      }
      if (j.verdict != Verdict::kConfirmed) {
        ++score.all.found;
        ++score.byVerdict[static_cast<std::size_t>(j.verdict)].found;
      }
      if (want == j.verdict && want != Verdict::kConfirmed) {
        ++score.all.right;
        ++score.byVerdict[static_cast<std::size_t>(want)].right;
      }
      bool lineRight = true;
      // Scored apart from the verdict: a right verdict with another matched line keeps its place
      // in the tallies but is still listed as a miss.
      if (it != expected.end() && it->second.otherLog != kNoLog) {
        ++score.otherLines;
        lineRight = j.otherLog == it->second.otherLog && j.otherLine == it->second.otherLine;
        score.otherLinesRight += lineRight;
      }
      // The list stops at 20 entries; the tallies go on.
      if ((want != j.verdict || !lineRight) && score.misses.size() < 20) {
        score.misses.push_back(contest.files[i] + ":" + std::to_string(j.line) + " want " +
                               std::string(verdictName(want)) + " got " +
                               std::string(verdictName(j.verdict)) +
                               (lineRight ? "" : " (another matched line)"));
      }
    }
    const auto clock = clocks.find(i);
    const int found = check.summary(i).clockOffset;
    if (clock != clocks.end()) {
      ++score.clocks;
      // A planted offset of 7 counts as found at 6, 7 or 8; the comparison adds 1 or 0.
      score.clocksRight += std::abs(found - clock->second) <= 1;
    } else {
      ++score.steadyClocks;
      score.steadyClocksRight += std::abs(found) <= 1;
    }
  }
  if (listed != expected.size()) {
    error =
        path + ": " + std::to_string(expected.size() - listed) + " rows name lines that are no QSO";
    return false;
  }
  return true;
}

}  // namespace qvn::compare
