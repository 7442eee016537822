// The run of qvn-compare --cross-check: the names checked, the logs read and handed to the
// check on all cores, the checked scores, the lines of the findings read back, the reports.
#include "cross_check_run.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

#include "base/output_file.h"
#include "base/text_file.h"
#include "checked_logs.h"
#include "comparison.h"
#include "cross_check_outputs.h"
#include "cross_check_reading.h"
#include "geography/known_calls.h"
#include "log_pool.h"
#include "run/place.h"
#include "run_outputs.h"

namespace qvn::compare {

namespace {

// A reported line is cut here: a QSO line is far shorter, and a report holds no megabyte line.
constexpr std::size_t kLongestLineShown = 250;

// Runs work(i, worker) for every i below n on `threads` threads, each taking the next i as it
// finishes one.
template <typename Work>
void inParallel(std::size_t n, unsigned threads, Work&& work) {
  threads = static_cast<unsigned>(std::clamp<std::size_t>(threads, 1, std::max<std::size_t>(n, 1)));
  std::atomic<std::size_t> next{0};
  auto loop = [&](unsigned worker) {
    for (std::size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < n;) work(i, worker);
  };
  std::vector<std::thread> pool;
  for (unsigned w = 1; w < threads; ++w) pool.emplace_back(loop, w);
  loop(0);
  for (std::thread& t : pool) t.join();
}

// The progress of the steps after the reading, on a terminal only: one line drawn in place.
class StepLine {
 public:
  StepLine(Sink& out, bool terminal) : out_(out), terminal_(terminal) {}
  void show(const std::string& text) {
    if (!terminal_) return;
    std::lock_guard<std::mutex> lock(mutex_);
    out_.out("\r\x1b[K%s", text.c_str());
    out_.flush();
  }
  void clear() {
    if (!terminal_) return;
    out_.out("\r\x1b[K");
    out_.flush();
  }

 private:
  Sink& out_;
  bool terminal_;
  std::mutex mutex_;
};

// The seconds of each step of a run, and the memory the check and the scores' replays hold,
// written to standard error at its end when the environment sets QVN_CROSS_CHECK_STEPS (for
// the bench): reading, checking, scoring, the lines read back, the reports, the summary.
class StepTimes {
 public:
  explicit StepTimes(Sink& err) : err_(err), on_(std::getenv("QVN_CROSS_CHECK_STEPS") != nullptr) {}
  void done(const char* step) {
    if (!on_) return;
    const auto now = std::chrono::steady_clock::now();
    text_ += std::string(text_.empty() ? "" : ", ") + step + " " +
             std::to_string(std::chrono::duration<double>(now - last_).count()) + " s";
    last_ = now;
  }
  bool on() const { return on_; }
  void held(const char* what, std::size_t bytes, std::uint64_t qsos) {
    if (!on_) return;
    char t[96];
    std::snprintf(t, sizeof t, "%s %.1f MiB (%.1f bytes a QSO)", what, bytes / 1048576.0,
                  qsos ? double(bytes) / double(qsos) : 0.0);
    text_ += std::string(text_.empty() ? "" : ", ") + t;
  }
  ~StepTimes() {
    if (on_) err_.out("qvn-compare: steps: %s\n", text_.c_str());
  }

 private:
  Sink& err_;
  bool on_;
  std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
  std::string text_;
};

// The logs of the command line, each folder replaced by its files (folder/name), and the
// folders given.
struct GivenLogs {
  std::vector<std::string> names;
  std::vector<std::string> folders;
};

GivenLogs expandFolders(const std::vector<std::string>& args, const RunPlace& place,
                        const CompareIo& io) {
  GivenLogs given;
  for (const std::string& arg : args) {
    std::vector<std::string> files;
    if (io.listFolder && io.listFolder(place.path(arg), files)) {
      given.folders.push_back(arg);
      for (const std::string& f : files)
        given.names.push_back((std::filesystem::path(arg) / f).string());
      continue;
    }
    given.names.push_back(arg);
  }
  return given;
}

// The folder a log lies in, as the run opens it, normalised.
std::string folderOf(const RunPlace& place, const std::string& log) {
  std::filesystem::path p = std::filesystem::path(place.path(log)).lexically_normal();
  p = p.parent_path();
  return (p.empty() ? std::filesystem::path(".") : p).lexically_normal().string();
}

// Why the output folder may not be used, or empty: it holds a log, or it is a log.
std::string refusedFolder(const RunPlace& place, const std::string& out,
                          const std::vector<std::string>& logs) {
  const std::string folder = normalisedName(place, out);
  std::set<std::string> seen;
  for (const std::string& log : logs) {
    if (normalisedName(place, log) == folder) return "--out " + out + " names the log " + log;
    const std::string f = folderOf(place, log);
    if (!seen.insert(f).second) continue;
    std::string trimmed = folder;
    while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
    if (f == trimmed || place.files.sameFile(f, place.path(out)))
      return "--out " + out + " holds the log " + log;
  }
  return {};
}

// Reads the list of known calls.
bool readKnownCalls(const RunPlace& place, const std::string& name, KnownCalls& list,
                    std::string& error) {
  TextFile file;
  if (!file.open(place.files.openRegular(place.path(name)))) {
    error = "cannot read the calls file " + name;
    return false;
  }
  const CallListReading r = list.load(file);
  if (r.readError) {
    error = "cannot read the calls file " + name + " to its end";
    return false;
  }
  return true;
}

// ---- the logs read and handed over

// What the run keeps of a log once it is handed to the check.
struct KeptLog {
  ScoreReplay replay;
  std::optional<std::int64_t> claim;
};

// ---- the table

double errorRateOf(const LogSummary& s, std::uint32_t qsos) {
  const std::uint32_t counted = qsos - s.counts[static_cast<std::size_t>(Verdict::kDupe)];
  if (counted == 0) return -1;
  const std::uint32_t removed = s.counts[static_cast<std::size_t>(Verdict::kBustedCall)] +
                                s.counts[static_cast<std::size_t>(Verdict::kNotInLog)] +
                                s.counts[static_cast<std::size_t>(Verdict::kBustedExchange)];
  return 100.0 * removed / counted;
}

// The lines of the logs that the reports show: each log's own findings and the lines of its
// log that other logs' findings were matched to, by log, sorted.
using WantedLines = std::vector<std::vector<std::uint32_t>>;

// Whether a log's report shows a QSO's line (and the line matched to it): every finding but an
// unchecked QSO, which the report lists by station; and a confirmed QSO only where the other
// station logged another call than this log's (its busted call).
bool shownInReport(const CrossCheck& check, std::size_t log, const Judgement& j) {
  if (j.verdict == Verdict::kUnchecked) return false;
  if (j.verdict != Verdict::kConfirmed) return true;
  return j.otherLog != kNoLog && check.callWorked(j.otherLog, j.otherQso) != check.ownCall(log);
}

// Reads the lines `wanted` (sorted, distinct) of a log file: their texts in that order, each
// without its line end and cut at kLongestLineShown; a line not read stays empty.
std::vector<std::string> readLinesOf(FileSystem& files, const std::string& path,
                                     const std::vector<std::uint32_t>& wanted) {
  std::vector<std::string> texts(wanted.size());
  if (wanted.empty()) return texts;
  std::FILE* f = files.openRead(path);
  if (!f) return texts;
  std::vector<char> block(1 << 16);
  std::uint32_t line = 1;
  std::size_t next = 0;
  bool done = false;
  while (!done && next < wanted.size()) {
    const std::size_t got = std::fread(block.data(), 1, block.size(), f);
    if (got == 0) break;
    std::size_t at = 0;
    while (at < got && next < wanted.size()) {
      const void* lf = std::memchr(block.data() + at, '\n', got - at);
      const std::size_t end =
          lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - block.data()) : got;
      if (line == wanted[next]) {
        std::string& t = texts[next];
        const std::size_t room = kLongestLineShown + 1 - std::min(t.size(), kLongestLineShown + 1);
        t.append(block.data() + at, std::min(end - at, room));
      }
      if (!lf) break;
      if (line == wanted[next]) ++next;
      ++line;
      at = end + 1;
      if (line > wanted.back()) done = true;
    }
  }
  std::fclose(f);
  for (std::string& t : texts) {
    while (!t.empty() && (t.back() == '\r' || t.back() == '\n')) t.pop_back();
    if (t.size() > kLongestLineShown) t.replace(kLongestLineShown, std::string::npos, "...");
  }
  return texts;
}

// The texts read of a log's wanted lines, looked up by line.
struct LineTexts {
  std::vector<std::uint32_t> lines;
  std::vector<std::string> texts;
  const std::string& of(std::uint32_t line) const {
    static const std::string none;
    const auto it = std::lower_bound(lines.begin(), lines.end(), line);
    return it != lines.end() && *it == line ? texts[static_cast<std::size_t>(it - lines.begin())]
                                            : none;
  }
};

// The report of a log from its judgements.
LogReport reportOf(const CrossCheckFigures& f, const CheckedLog& row, const CrossCheck& check,
                   const std::vector<Judgement>& judgements, const ScoreReplay& replay,
                   const std::vector<LineTexts>& texts) {
  LogReport r;
  r.row = &row;
  r.log = &f.logs[row.log];
  r.scoring = replay.row ? replay.row : scoring::scoringOfContest(r.log->contest).row;
  const CheckingPenalty* penalty =
      replay.row != nullptr ? &checkingPenalty(replay.row->family) : nullptr;
  std::map<std::string, std::vector<std::uint32_t>> unchecked;
  for (std::size_t k = 0; k < judgements.size(); ++k) {
    const Judgement& j = judgements[k];
    if (j.verdict == Verdict::kUnchecked) {
      unchecked[std::string(check.callWorked(row.log, k))].push_back(j.line);
      continue;
    }
    if (!shownInReport(check, row.log, j)) continue;
    Finding x;
    x.verdict = j.verdict;
    x.miscopiedByOther = j.verdict == Verdict::kConfirmed;
    x.line = j.line;
    x.call = check.callWorked(row.log, k);
    if (j.otherLog != kNoLog) {
      x.otherLog = j.otherLog;
      x.otherLine = j.otherLine;
      x.otherCall = check.ownCall(j.otherLog);
      x.otherSent = check.exchangeSent(j.otherLog, j.otherQso);
      x.otherWorked = check.callWorked(j.otherLog, j.otherQso);
    }
    x.received = check.exchangeReceived(row.log, k);
    if (k < replay.qsos.size()) {
      x.points = replay.qsos[k].points;
      if (penalty && !replay.qsos[k].dupe) {
        x.penalty = j.verdict == Verdict::kBustedCall ? std::int64_t{penalty->bustedCall} * x.points
                    : j.verdict == Verdict::kNotInLog ? std::int64_t{penalty->notInLog} * x.points
                                                      : 0;
      }
    }
    x.text = texts[row.log].of(j.line);
    if (x.otherLog != kNoLog) x.otherText = texts[x.otherLog].of(x.otherLine);
    r.findings.push_back(std::move(x));
  }
  auto order = [](const Finding& x) {
    if (x.miscopiedByOther) return 6;
    switch (x.verdict) {
      case Verdict::kBustedCall:
        return 0;
      case Verdict::kNotInLog:
        return 1;
      case Verdict::kBustedExchange:
        return 2;
      case Verdict::kUnique:
        return 3;
      case Verdict::kDupe:
        return 5;
      default:
        return 4;
    }
  };
  std::stable_sort(r.findings.begin(), r.findings.end(), [&](const Finding& a, const Finding& b) {
    return std::pair(order(a), a.line) < std::pair(order(b), b.line);
  });
  for (auto& [call, lines] : unchecked) r.unchecked.push_back({call, std::move(lines)});
  return r;
}

// Writes one output file whole or not at all, from any thread: the file made and put in place
// under `turns` where the file system wants one thread at a time; false, with the message on
// err, when it could not be written.
template <typename Write>
bool writeWhole(CompareIo& io, const RunPlace& place, const std::string& name, Write write,
                std::mutex& turns, std::mutex& errLock) {
  std::unique_lock<std::mutex> turn(turns, std::defer_lock);
  if (!io.filesFromManyThreads) turn.lock();
  std::unique_ptr<OutputFile> file = io.files.create(place.path(name));
  if (turn.owns_lock()) turn.unlock();
  bool ok = file != nullptr;
  if (ok) {
    FileSink sink(file->stream(), true);
    write(static_cast<Sink&>(sink));
    ok = sink.finish();
    if (!io.filesFromManyThreads) turn.lock();
    ok = file->commit() && ok;
    file.reset();
    if (turn.owns_lock()) turn.unlock();
  }
  if (!ok) {
    std::lock_guard<std::mutex> lock(errLock);
    io.err.out("qvn-compare: cannot write %s\n", name.c_str());
  }
  return ok;
}

}  // namespace

int crossCheckLogs(const CompareOptions& options, CompareIo& io) {
  std::istringstream none;
  Console console{io.err, none, false};
  const RunPlace place{console, io.files, io.workdir};
  StepTimes times(io.err);
  const GivenLogs given = expandFolders(options.logs, place, io);
  for (const std::string& folder : given.folders) {
    if (std::none_of(given.names.begin(), given.names.end(), [&](const std::string& n) {
          return n.rfind((std::filesystem::path(folder) / "").string(), 0) == 0;
        }))
      io.err.out("qvn-compare: the folder %s holds no log\n", folder.c_str());
  }
  if (given.names.empty()) {
    io.err.out("qvn-compare: no log to cross-check (qvn-compare --help)\n");
    return kStatusCommandLine;
  }

  // The names, before anything is read or written.
  std::vector<Output> outputs;
  for (auto [option, name] :
       {std::pair{"--json", &options.json}, std::pair{"--html", &options.html},
        std::pair{"--csv", &options.csv}}) {
    if (!name->empty()) outputs.push_back({option, *name, nullptr});
  }
  std::vector<std::string> inputs = given.names;
  std::string refused = refusedOutput(place, outputs, inputs);
  if (refused.empty() && !options.calls.empty()) {
    for (const Output& o : outputs) {
      if (normalisedName(place, o.name) == normalisedName(place, options.calls) ||
          io.files.sameFile(place.path(o.name), place.path(options.calls)))
        refused = std::string(o.option) + " " + o.name + " names the calls file";
    }
  }
  if (refused.empty() && !options.out.empty()) refused = refusedFolder(place, options.out, inputs);
  if (!refused.empty()) {
    io.err.out("qvn-compare: %s\n", refused.c_str());
    return kStatusCommandLine;
  }
  if (!options.out.empty() && io.makeFolder && !io.makeFolder(place.path(options.out))) {
    io.err.out("qvn-compare: cannot make the folder %s\n", options.out.c_str());
    return kStatusFileError;
  }
  for (Output& o : outputs) {
    o.file = io.files.create(place.path(o.name));
    if (!o.file) {
      io.err.out("qvn-compare: cannot write %s\n", o.name.c_str());
      return kStatusFileError;
    }
  }
  KnownCalls known;
  if (!options.calls.empty()) {
    std::string error;
    if (!readKnownCalls(place, options.calls, known, error)) {
      io.err.out("qvn-compare: %s\n", error.c_str());
      return kStatusFileError;
    }
  }

  // The logs read on all cores, each handed to the check as soon as it is read.
  const std::size_t n = given.names.size();
  ReadingPlace reading{io.files, io.workdir, readScoreCountryFile(io.files, io.workdir, "")};
  reading.classicCountryFile = false;
  CrossCheckFigures f;
  f.logs.resize(n);
  f.window = options.window;
  f.anyContest = options.anyContest;
  f.callsFile = options.calls;
  f.outFolder = options.out;
  f.knownCalls = known.size();
  std::vector<KeptLog> kept(n);
  std::vector<std::string> ownCalls(n);
  CrossCheck check(n);
  readEachLog(n, options.threads, ProgressLine{io.err, io.errTerminal},
              [&](std::size_t i) -> const ReadLog& {
                CheckedReading r = readLogForCrossCheck(given.names[i], reading);
                if (r.log.compared() && !check.setLog(i, r.ownCall, r.entries())) {
                  r.log.leftOut = LeftOutKind::kStopped;
                  r.log.reason = "holds more QSOs than the cross-check can index";
                }
                f.logs[i] = std::move(r.log);
                ownCalls[i] = std::move(r.ownCall);
                kept[i].replay = std::move(r.replay);
                kept[i].claim = r.claim;
                return f.logs[i];
              });
  times.done("read");
  if (times.on()) {
    std::uint64_t qsos = 0;
    std::size_t replays = 0;
    for (std::size_t i = 0; i < n; ++i) {
      qsos += check.qsoCount(i);
      replays += kept[i].replay.memoryBytes();
    }
    times.held("check", check.memoryBytes(), qsos);
    times.held("replays", replays, qsos);
  }
  const ReadLog* first = nullptr;
  if (!options.anyContest) {
    first = leaveOutOtherContests(f.logs);
  } else {
    for (const ReadLog& log : f.logs) {
      if (log.compared()) {
        first = &log;
        break;
      }
    }
  }
  if (first) {
    f.contest = first->contest;
    const std::size_t at = static_cast<std::size_t>(first - f.logs.data());
    f.row =
        kept[at].replay.row ? kept[at].replay.row : scoring::scoringOfContest(first->contest).row;
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (f.logs[i].compared()) continue;
    check.setLog(i, {}, {});
    kept[i] = KeptLog{};
  }

  StepLine step(io.err, io.errTerminal);
  step.show("cross-checking the logs");
  if (!options.calls.empty()) check.setKnownCalls(known);
  const unsigned threads = poolThreads(options.threads, n);
  // A contest without scoring rules here is read with the general layout, which knows no
  // exchange: its logs' exchanges are compared loosely.
  check.run({.window = options.window, .threads = options.threads, .looseExchanges = !f.row});
  times.done("check");

  // Each log's row: its counts and its checked score; the lines its report shows.
  const bool reports = !options.out.empty();
  std::vector<std::optional<CheckedLog>> rows(n);
  std::vector<std::vector<std::pair<std::uint32_t, std::uint32_t>>> asked(threads);
  WantedLines wanted(n);
  inParallel(n, threads, [&](std::size_t i, unsigned worker) {
    if (!f.logs[i].compared()) return;
    const std::vector<Judgement> js = check.judgements(i);
    CheckedLog row;
    row.log = i;
    row.call = check.ownCall(i);
    row.summary = check.summary(i);
    row.clockOffset = check.clockOffset(i);
    row.qsos = static_cast<std::uint32_t>(js.size());
    row.score = checkedScoreOf(kept[i].replay, js, f.logs[i].score);
    row.score.claimed = kept[i].claim;
    row.errorRate = errorRateOf(row.summary, row.qsos);
    rows[i] = std::move(row);
    if (!reports) return;
    for (const Judgement& j : js) {
      if (!shownInReport(check, i, j)) continue;
      wanted[i].push_back(j.line);
      if (j.otherLog != kNoLog) asked[worker].push_back({j.otherLog, j.otherLine});
    }
  });
  for (const auto& part : asked) {
    for (const auto& [log, line] : part) wanted[log].push_back(line);
  }
  std::vector<std::vector<std::pair<std::uint32_t, std::uint32_t>>>().swap(asked);
  times.done("scores");

  std::vector<std::string> names;
  for (std::size_t i = 0; i < n; ++i) {
    if (!rows[i]) continue;
    f.qsos += rows[i]->qsos;
    for (int v = 0; v < kVerdicts; ++v)
      f.counts[static_cast<std::size_t>(v)] += rows[i]->summary.counts[static_cast<std::size_t>(v)];
    names.push_back(reportNameOf(f.logs[i].call, f.logs[i].file));
  }
  uniqueReportNames(names);
  std::size_t named = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (!rows[i]) continue;
    rows[i]->report = names[named++];
    f.table.push_back(std::move(*rows[i]));
  }
  std::vector<std::optional<CheckedLog>>().swap(rows);
  std::stable_sort(f.table.begin(), f.table.end(), [](const CheckedLog& a, const CheckedLog& b) {
    if (a.score.known != b.score.known) return a.score.known;
    return a.score.known && a.score.score > b.score.score;
  });

  // The reports' names against the summary's files.
  bool written = true;
  std::mutex errLock, turns;
  if (reports) {
    std::set<std::string> reportNames;
    const std::string folder = normalisedName(place, options.out);
    for (const CheckedLog& row : f.table) {
      for (const char* ext : {".txt", ".json", ".html"})
        reportNames.insert((std::filesystem::path(folder) / (row.report + ext)).string());
    }
    for (const Output& o : outputs) {
      if (reportNames.contains(normalisedName(place, o.name))) {
        io.err.out("qvn-compare: %s %s names a log's report\n", o.option, o.name.c_str());
        step.clear();
        return kStatusCommandLine;
      }
    }
    // Each log's wanted lines read back from its file, then its reports written.
    std::vector<LineTexts> texts(n);
    std::atomic<std::size_t> done{0};
    inParallel(n, threads, [&](std::size_t i, unsigned) {
      std::vector<std::uint32_t>& lines = wanted[i];
      std::sort(lines.begin(), lines.end());
      lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
      texts[i].texts = readLinesOf(io.files, place.path(f.logs[i].file), lines);
      texts[i].lines = std::move(lines);
    });
    times.done("lines");
    std::atomic<bool> allWritten{true};
    inParallel(f.table.size(), threads, [&](std::size_t t, unsigned) {
      const CheckedLog& row = f.table[t];
      const LogReport r =
          reportOf(f, row, check, check.judgements(row.log), kept[row.log].replay, texts);
      const std::string base = (std::filesystem::path(options.out) / row.report).string();
      StringSink text;
      writeLogReportText(text, f, r);
      bool ok = writeWhole(
          io, place, base + ".txt", [&](Sink& s) { s.text(text.text); }, turns, errLock);
      ok &= writeWhole(
          io, place, base + ".json", [&](Sink& s) { writeLogReportDocument(s, f, r); }, turns,
          errLock);
      if (!options.html.empty())
        ok &= writeWhole(
            io, place, base + ".html", [&](Sink& s) { writeLogReportPage(s, f, r, text.text); },
            turns, errLock);
      if (!ok) allWritten = false;
      const std::size_t now = ++done;
      if (now % 64 == 0 || now == f.table.size())
        step.show("wrote the reports of " + std::to_string(now) + " of " +
                  std::to_string(f.table.size()) + " logs");
    });
    written = allWritten;
    times.done("reports");
  }
  step.clear();

  // The summary.
  StringSink text;
  writeCrossCheckText(text, f);
  for (Output& o : outputs) {
    FileSink sink(o.file->stream(), true);
    if (std::string_view(o.option) == "--json") {
      writeCrossCheckDocument(sink, f);
    } else if (std::string_view(o.option) == "--html") {
      writeCrossCheckPage(sink, f, text.text);
    } else {
      writeCrossCheckCsv(sink, f);
    }
    sink.finish();
  }
  for (Output& o : outputs) {
    if (!o.file->commit()) {
      io.err.out("qvn-compare: cannot write %s\n", o.name.c_str());
      written = false;
    }
  }
  io.out.text(text.text);
  io.out.flush();
  times.done("summary");
  if (!written) return kStatusFileError;
  const LeftOutCount left = [&] {
    LeftOutCount c;
    for (const ReadLog& log : f.logs) {
      if (log.compared()) continue;
      ++c.logs;
      c.unreadable |= log.leftOut == LeftOutKind::kUnreadable;
    }
    return c;
  }();
  if (left.unreadable) return kStatusFileError;
  return left.logs > 0 ? kStatusLeftOut : kStatusCompared;
}

}  // namespace qvn::compare
