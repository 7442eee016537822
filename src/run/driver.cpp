// The run driver. Fatal log errors come back as values and lead to the one closing step; a
// report name that names the log's own file is refused, so the log is never overwritten.
#include "run/driver.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "accounting/dupesheet.h"
#include "base/run.h"
#include "base/text_file.h"
#include "contest/contest.h"
#include "geography/ctyfile.h"
#include "reader/header.h"
#include "reader/qso.h"
#include "report/document.h"
#include "report/html_report.h"
#include "report/report.h"
#include "run/options.h"
#include "run/progress.h"

namespace qvn {

namespace {

// True when the report name is the log's name, or names the log's existing file.
bool sameFile(Run& run, const std::string& log, const std::string& report) {
  return log == report || run.fs.sameFile(resolvePath(run, log), resolvePath(run, report));
}

// True when the report name names the working folder's country file: CTY.DAT or cty.dat, as
// written, spelled otherwise, or as the same existing file under another name.
bool namesCountryFile(Run& run, const std::string& report) {
  const std::filesystem::path path =
      std::filesystem::path(resolvePath(run, report)).lexically_normal();
  for (const char* name : {"CTY.DAT", "cty.dat"}) {
    if (sameFile(run, name, report) ||
        path == std::filesystem::path(resolvePath(run, name)).lexically_normal())
      return true;
  }
  return false;
}

// A report name may name neither the log nor the country file.
bool refusedReportName(Run& run, const std::string& report) {
  return sameFile(run, run.s.cabfilename, report) || namesCountryFile(run, report);
}

std::optional<std::string> askName(Run& run, const char* prompt) {
  run.con().out("%s", prompt);
  run.con().flush();  // the prompt has no line end; it must show before the answer is read
  TypedLine typed = readTypedLine(run.console.in);
  if (typed.tooLong) {
    run.con().out("\nError: The filename is too long.\n");
  } else if (!typed.text) {
    run.con().out("\nError: No filename was entered.\n");
  }
  return typed.text;
}

// The first-record checks: contest, country file, category, dupe-rule flags. The country
// file's notices are kept for the run's document.
bool firstRecordChecks(Run& run, RecordingSink& console) {
  Store& s = run.s;
  if (!supportedContest(s)) {
    run.con().out("\nQVN does not support this contest: %s.\n", s.contestname.c_str());
    return false;
  }
  if (usesCountryFile(s)) {
    console.mark();
    loadCountryFile(run);
    s.facts.ctynotices.set(console.sinceMark());
    console.mark();
  }
  if (!validCategory(s)) {
    run.con().out("\nThis Cabrillo File does not contain a valid CATEGORY: statement.\n");
    return false;
  }
  setDupeFlags(s);
  return true;
}

// The title lines that open the console and the report.
void writeBanner(Sink& out) {
  out.out("Quorvane           (Version %s)           by Zelvoric\n", version);
  out.out("%s\n", QVNURL);
}

enum class LoopEnd { kLogRead, kFatal, kReadError, kOutOfOrder };

// What a QSO: record may change before it fails: --keep-going puts it back, so that the line is
// left out of everything, the band, mode and time order of the next record included.
struct RecordStart {
  int band, mode, qsorecords, timecompareswitch;
  unsigned lasttxtimeint;
  FixedText<16> lasttxdate;
};

RecordStart recordStart(const Store& s) {
  return {s.band, s.mode, s.qsorecords, s.timecompareswitch, s.lasttxtimeint, s.lasttxdate};
}

// --keep-going: the record in cabrecord is left out; its message is kept for the report and
// the document, and shown on the console for the first kShownLeftOut lines only.
constexpr std::size_t kShownLeftOut = 100;

// shownBefore: the lines whose message the first reading of a log read again sorted showed.
void leaveOut(Store& s, RecordingSink& console, const RecordStart& start,
              const std::vector<int>& shownBefore) {
  std::vector<LeftOutLine>& left = s.facts.leftout;
  left.push_back({s.facts.line, s.facts.stopcolumn, std::string(console.sinceMark())});
  const bool shown =
      std::find(shownBefore.begin(), shownBefore.end(), s.facts.line) != shownBefore.end();
  if (left.size() > kShownLeftOut || shown) {
    console.drop();
  } else {
    console.release();
  }
  s.band = start.band;
  s.mode = start.mode;
  s.qsorecords = start.qsorecords - 1;  // counted as it began
  s.timecompareswitch = start.timecompareswitch;
  s.lasttxtimeint = start.lasttxtimeint;
  s.lasttxdate = start.lasttxdate;
  s.facts.stopcolumn = 0;
}

// Reads the log from its first line. sortedLines: the log is read again sorted, after its
// header and first record were shown on the console once, which are not shown again; each line
// of the sorted text has its number in the log there.
LoopEnd readLog(Run& run, RecordingSink& console, TextFile& log,
                const std::vector<int>* sortedLines = nullptr,
                const std::vector<int>& shownBefore = {}) {
  Store& s = run.s;
  bool beginsLine = true;  // the next piece begins a line of the log
  console.mute(sortedLines != nullptr);
  for (;;) {
    bool more = log.readPiece(s.cabrecord, static_cast<int>(kRecordBytes) - 1);
    if (log.failed()) return LoopEnd::kReadError;
    if (!more) return LoopEnd::kLogRead;  // a last piece without a line end is not processed
    if (beginsLine) {
      const int index = s.facts.linesread++;
      s.facts.line = sortedLines && index < static_cast<int>(sortedLines->size())
                         ? (*sortedLines)[static_cast<std::size_t>(index)]
                         : index + 1;
    }
    beginsLine = log.endedLine();
    console.mark();
    isolateKeyword(s);
    if (s.thiscabheader == "END-OF-LOG:") return LoopEnd::kLogRead;
    if (!(s.thiscabheader == "QSO:")) {
      handleHeaderRecord(run);
      continue;
    }
    if (s.totaldscalls >= s.maxqsos) {
      run.con().out("\nSorry, QSO capacity for this PC has been exceeded.\n");
      return LoopEnd::kFatal;
    }
    if (s.qsorecords == 0 && !firstRecordChecks(run, console)) return LoopEnd::kFatal;
    console.mute(false);
    ++s.qsorecords;
    if (s.qsorecords % 100 == 0) showProgress(run);
    console.mark();
    if (!s.keepgoing) {
      const RecordOutcome outcome = readQsoRecord(run);
      if (outcome == RecordOutcome::kNext) continue;
      if (outcome == RecordOutcome::kFatal) return LoopEnd::kFatal;
      if (outcome == RecordOutcome::kOutOfOrder) return LoopEnd::kOutOfOrder;
      return LoopEnd::kLogRead;
    }
    const RecordStart start = recordStart(s);
    if (s.facts.leftout.size() >= kShownLeftOut || !shownBefore.empty()) console.hold();
    const RecordOutcome outcome = readQsoRecord(run);
    if (outcome == RecordOutcome::kFatal) {
      leaveOut(s, console, start, shownBefore);
      continue;
    }
    console.release();
    if (outcome == RecordOutcome::kOutOfOrder) return LoopEnd::kOutOfOrder;
    if (outcome == RecordOutcome::kEndRead) return LoopEnd::kLogRead;
  }
}

// ---- --modern: a log whose QSO: records are out of time order is read again, sorted.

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

// The log's text with its QSO: lines sorted by date and time, stable: the other lines up to the
// END-OF-LOG: line first in their order, then the QSO: lines, then the rest.
// lines gets the log's number of each line of the sorted text.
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

// Reads the whole log again for the sorted reading; empty, with the message, when it cannot.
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

// A file the run writes beside its report: the document or the HTML report.
struct ExtraOutput {
  std::string name;  // as given
  std::unique_ptr<OutputFile> file;
  bool html = false;
};

// Writes what the closing step puts in an extra output.
bool writeExtra(ExtraOutput& extra, const std::string& text) {
  std::FILE* f = extra.file->stream();
  return std::fwrite(text.data(), 1, text.size(), f) == text.size() && std::fflush(f) == 0;
}

// Closes the log and puts the report, and the document and HTML report asked for, in place. A
// file that could not be written whole leaves any older file of its name as it was, and the run
// fails: then none of them is put in place, so no file claims a run that did not end well.
int closingStep(Run& run, TextFile& log, FileSink& report, const std::string& reportText,
                OutputFile& file, std::vector<ExtraOutput>& extras, int status,
                const Options& options) {
  log.close();
  const std::string* failed = report.finish() ? nullptr : &run.s.outfilename;
  if (!failed && !extras.empty()) {
    DocumentRun about{status, options.minBreak};
    const nlohmann::ordered_json document = runDocument(run, about);
    for (ExtraOutput& extra : extras) {
      const std::string text =
          extra.html
              ? htmlReport(document, reportText)
              : document.dump(1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) +
                    "\n";
      if (!writeExtra(extra, text)) {
        failed = &extra.name;
        break;
      }
    }
  }
  if (!failed && !file.commit()) failed = &run.s.outfilename;
  for (ExtraOutput& extra : extras) {
    if (!failed && !extra.file->commit()) failed = &extra.name;
  }
  if (failed) {
    run.con().out("\nError: Can't write %s.\n", failed->c_str());
    return kStatusNoFile;
  }
  run.con().out("\n\nDone\n");
  return status;
}

}  // namespace

constexpr const char* kUsage =
    "Usage: qvn [OPTIONS] [--] LOGFILE REPORTFILE\n"
    "\n"
    "Reads the Cabrillo contest log LOGFILE, checks every QSO line and writes the statistics\n"
    "report to REPORTFILE (created, or replaced; it may be neither the log nor the country\n"
    "file). With any other number of names both are asked for.\n"
    "\n"
    "Options (before the names; -- ends them):\n"
    "  --json FILE          also write the run's figures as a JSON document to FILE\n"
    "  --html FILE          also write an HTML report with charts to FILE\n"
    "  --min-break MINUTES  the shortest break counted as off time (CQ-WPX 60, others 30)\n"
    "  --modern             read the log as today's loggers write it: present-day contest\n"
    "                       names, any other contest, CHECKLOG, grids, DG and FM, VHF bands,\n"
    "                       records out of time order (e.g. qvn --modern ARRL-FD.log r.txt)\n"
    "  --keep-going         leave a bad QSO: line out and read on; the report lists every\n"
    "                       line left out, status 3 (e.g. qvn --keep-going cqp.log r.txt)\n"
    "  --help, --version    this text, or the version, as the one argument\n"
    "\n"
    "Country and continent statistics need the country file CTY.DAT (or cty.dat) in the\n"
    "working folder.\n"
    "\n"
    "The report is replaced only when the new one is written whole: a run that fails to write\n"
    "it, or is stopped, leaves an older report as it was. So are FILEs.\n"
    "\n"
    "Exit status: 0 the report is complete; 1 a file could not be opened, read or written, or\n"
    "no name was given; 2 the log stopped the run early, and the report holds what came\n"
    "before; 3 --keep-going left lines out; 128 + N when signal N stopped the run.\n";

// The store's state at the start of the reading: the prefix-table cursor, the dupe sheet and
// the first hour slot.
void startReading(Run& run) {
  Store& s = run.s;
  s.ctypfx = 1;
  setUpDupesheet(s);
  s.hoursub = 1;
}

// The document and HTML report asked for, opened beside the report: a name that names the log,
// the report or the country file is refused as a report name that names the log is.
bool openExtraOutputs(Run& run, const Options& options, std::vector<ExtraOutput>& extras) {
  for (const auto& [name, html] : {std::pair{options.json, false}, std::pair{options.html, true}}) {
    if (name.empty()) continue;
    if (refusedReportName(run, name) || sameFile(run, run.s.outfilename, name) ||
        (!extras.empty() && sameFile(run, extras.front().name, name))) {
      run.con().out("\nUse a different output Filename.\n");
      return false;
    }
    std::unique_ptr<OutputFile> file = run.fs.create(resolvePath(run, name));
    if (!file) {
      run.con().out("\nError: Can't open %s.\n", name.c_str());
      return false;
    }
    extras.push_back(ExtraOutput{name, std::move(file), html});
  }
  return true;
}

int runProgram(const std::vector<std::string>& args, Console& console, const std::string& workdir,
               FileSystem& files) {
  Options options;
  std::string refusal;
  switch (readCommandLine(args, options, refusal)) {
    case Request::kHelp:
      console.out.out("%s", kUsage);
      return kStatusDone;
    case Request::kVersion:
      console.out.out("%s\n", version);
      return kStatusDone;
    case Request::kRefused:
      console.out.out("%s\n", refusal.c_str());
      return kStatusNoFile;
    case Request::kRun:
      break;
  }
  const std::vector<std::string>& names = options.names;
  // The console of the run keeps the text of each step, for the document of the run.
  RecordingSink recorder(console.out);
  Console recorded{recorder, console.in, console.terminal};
  auto run = std::make_unique<Run>(recorded, workdir, files);
  Store& s = run->s;
  resetStore(s);
  s.modern = options.modern;
  s.keepgoing = options.keepGoing;
  if (console.terminal) run->con().out("\x1b[H\x1b[2J");
  writeBanner(run->con());
  run->con().out("\n");

  const bool fromArgs = names.size() == 2;
  if (fromArgs) {
    s.cabfilename = names[0];
  } else {
    auto name = askName(*run, "Enter the Filename of your Cabrillo File: ");
    if (!name) return kStatusNoFile;
    s.cabfilename = *name;
  }
  TextFile log;
  if (!log.open(files.openRead(resolvePath(*run, s.cabfilename)))) {
    run->con().out("\nError: Can't find %s.\n", s.cabfilename.c_str());
    return kStatusNoFile;
  }
  run->con().out("The input Cabrillo filename is: %s.\n", s.cabfilename.c_str());

  if (fromArgs) {
    s.outfilename = names[1];
    if (refusedReportName(*run, s.outfilename)) {
      run->con().out("\nUse a different output Filename.\n");
      return kStatusNoFile;
    }
  } else {
    for (;;) {
      auto name = askName(*run, "\nEnter the Filename to use for your Report File: ");
      if (!name) return kStatusNoFile;
      if (!refusedReportName(*run, *name)) {
        s.outfilename = *name;
        break;
      }
      run->con().out("\nUse a different output Filename.");
    }
  }
  std::unique_ptr<OutputFile> reportFile = files.create(resolvePath(*run, s.outfilename));
  if (!reportFile) {
    run->con().out("\nError: Can't open %s.\n", s.outfilename.c_str());
    return kStatusNoFile;
  }
  std::vector<ExtraOutput> extras;
  if (!openExtraOutputs(*run, options, extras)) return kStatusNoFile;
  FileSink report(reportFile->stream(), true);
  CopyingSink reportCopy(report);  // for the HTML report, which shows the report whole
  Sink* const reportSink = options.html.empty() ? static_cast<Sink*>(&report) : &reportCopy;
  run->report = reportSink;

  startReading(*run);
  run->con().out("\nThis PC has capacity for %i,%03i unique callsigns.\n", s.maxq1, s.maxq2);
  writeBanner(report);

  auto close = [&](int status) {
    return closingStep(*run, log, report, reportCopy.copy, *reportFile, extras, status, options);
  };
  LoopEnd end = readLog(*run, recorder, log);
  std::string sorted;  // --modern: the log sorted by date and time, when it was not in order
  std::vector<int> sortedLines;  // the log's number of each of its lines
  if (end == LoopEnd::kOutOfOrder) {
    run->con().out(
        "\n--> The QSO records are out of time order: the log is read again, sorted by date and "
        "time.\n");
    recorder.mark();
    std::optional<std::string> text = logToSort(*run);
    if (!text) {
      if (recorder.sinceMark().empty())
        run->con().out("\nError: Can't read %s.\n", run->s.cabfilename.c_str());
      return close(recorder.sinceMark().rfind("\nError", 0) == 0 ? kStatusNoFile : kStatusLogError);
    }
    report.discard();
    reportCopy.copy.clear();
    if (!reportFile->restart()) {
      run->con().out("\nError: Can't write %s again from its start.\n", run->s.outfilename.c_str());
      return kStatusNoFile;
    }
    sorted = sortedLog(*text, sortedLines);
    text.reset();
    std::vector<int> shownBefore;  // left-out lines whose message is on the console already
    for (const LeftOutLine& l : run->s.facts.leftout) {
      if (shownBefore.size() < kShownLeftOut) shownBefore.push_back(l.line);
    }
    // A fresh run over the sorted text: nothing of the first reading stays.
    auto fresh = std::make_unique<Run>(recorded, workdir, files);
    fresh->s.cabfilename = run->s.cabfilename;
    fresh->s.outfilename = run->s.outfilename;
    fresh->report = reportSink;
    run = std::move(fresh);
    resetStore(run->s);
    run->s.modern = options.modern;
    run->s.keepgoing = options.keepGoing;
    run->s.sorted = true;
    startReading(*run);
    writeBanner(report);
    log.open(fmemopen(sorted.data(), sorted.size(), "r"));
    end = readLog(*run, recorder, log, &sortedLines, shownBefore);
  }
  LogFacts& facts = run->s.facts;
  switch (end) {
    case LoopEnd::kFatal:
      facts.stopline = facts.line;
      facts.stopmessage.set(recorder.sinceMark());
      return close(kStatusLogError);
    case LoopEnd::kReadError:
      recorder.mark();
      run->con().out("\nError: Can't read %s.\n", run->s.cabfilename.c_str());
      facts.stopmessage.set(recorder.sinceMark());
      return close(kStatusNoFile);
    case LoopEnd::kOutOfOrder:  // a sorted log is in order
    case LoopEnd::kLogRead:
      break;
  }
  showProgress(*run);
  writeRateTables(*run);
  writeRateAnalysis(*run);
  writeBreakdownSummaries(*run);
  writeContestSummaries(*run);
  if (facts.leftout.empty()) return close(kStatusDone);
  writeLeftOutLines(*run);
  run->con().out("\n--> %zu QSO: lines were left out; the report lists them.\n",
                 facts.leftout.size());
  return close(kStatusLeftOut);
}

}  // namespace qvn
