// The run driver: the command line, the two names, the opens, the reading (again, sorted, when
// --modern finds the log out of time order), the report and the closing step.
#include "run/driver.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "accounting/dupesheet.h"
#include "base/run.h"
#include "base/text_file.h"
#include "report/report.h"
#include "run/file_names.h"
#include "run/options.h"
#include "run/outputs.h"
#include "run/progress.h"
#include "run/reading.h"
#include "run/sorted_log.h"

namespace qvn {

namespace {

// The title lines that open the console and the report.
void writeBanner(Sink& out) {
  out.out("Quorvane           (Version %s)           by Zelvoric\n", version);
  out.out("%s\n", QVNURL);
}

// The store's state at the start of the reading: the prefix-table cursor, the dupe sheet and
// the first hour slot.
void startReading(Run& run) {
  Store& s = run.s;
  s.prefixes.ctypfx = 1;
  setUpDupesheet(s);
  s.hours.hoursub = 1;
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
  s.reading.modern = options.modern;
  s.reading.keepgoing = options.keepGoing;
  if (console.terminal) run->con().out("\x1b[H\x1b[2J");
  writeBanner(run->con());
  run->con().out("\n");

  const bool fromArgs = names.size() == 2;
  if (fromArgs) {
    s.facts.cabfilename = names[0];
  } else {
    auto name = askName(*run, "Enter the Filename of your Cabrillo File: ");
    if (!name) return kStatusNoFile;
    s.facts.cabfilename = *name;
  }
  TextFile log;
  if (!log.open(files.openRead(resolvePath(*run, s.facts.cabfilename)))) {
    run->con().out("\nError: Can't find %s.\n", s.facts.cabfilename.c_str());
    return kStatusNoFile;
  }
  run->con().out("The input Cabrillo filename is: %s.\n", s.facts.cabfilename.c_str());

  if (fromArgs) {
    s.facts.outfilename = names[1];
    if (refusedReportName(*run, s.facts.outfilename)) {
      run->con().out("\nUse a different output Filename.\n");
      return kStatusNoFile;
    }
  } else {
    for (;;) {
      auto name = askName(*run, "\nEnter the Filename to use for your Report File: ");
      if (!name) return kStatusNoFile;
      if (!refusedReportName(*run, *name)) {
        s.facts.outfilename = *name;
        break;
      }
      run->con().out("\nUse a different output Filename.");
    }
  }
  std::unique_ptr<OutputFile> reportFile = files.create(resolvePath(*run, s.facts.outfilename));
  if (!reportFile) {
    run->con().out("\nError: Can't open %s.\n", s.facts.outfilename.c_str());
    return kStatusNoFile;
  }
  std::vector<ExtraOutput> extras;
  if (!openExtraOutputs(*run, options, extras)) return kStatusNoFile;
  FileSink report(reportFile->stream(), true);
  // The report's text after its banner, for the HTML report, which shows it whole under a
  // heading of its own.
  ReportText reportText;
  reportText.copied = !options.html.empty() && !reportFile->readsBack();
  if (reportText.copied) reportText.copy.reserve(std::size_t{2} << 20);  // most reports
  auto startReport = [&] {
    const std::size_t before = report.taken();
    writeBanner(report);
    reportText.from = report.taken() - before;  // the banner is the file's start
    if (reportText.copied) report.keepCopy(&reportText.copy);
  };
  Sink* const reportSink = &report;
  run->report = reportSink;

  startReading(*run);
  run->con().out("\nThis PC has capacity for %i,%03i unique callsigns.\n", s.sheet.maxq1,
                 s.sheet.maxq2);
  startReport();

  auto close = [&](int status) {
    return closingStep(*run, log, report, reportText, *reportFile, extras, status, options);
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
        run->con().out("\nError: Can't read %s.\n", run->s.facts.cabfilename.c_str());
      run->s.problems.stopmessage.set(recorder.sinceMark());
      return close(recorder.sinceMark().rfind("\nError", 0) == 0 ? kStatusNoFile : kStatusLogError);
    }
    report.discard();
    reportText.copy.clear();
    if (!reportFile->restart()) {
      run->con().out("\nError: Can't write %s again from its start.\n",
                     run->s.facts.outfilename.c_str());
      return kStatusNoFile;
    }
    sorted = sortedLog(*text, sortedLines);
    text.reset();
    std::vector<int> shownBefore;  // left-out lines whose message is on the console already
    for (const LeftOutLine& l : run->s.problems.leftout) {
      if (shownBefore.size() < kShownLeftOut) shownBefore.push_back(l.line);
    }
    // A fresh run over the sorted text: nothing of the first reading stays.
    auto fresh = std::make_unique<Run>(recorded, workdir, files);
    fresh->s.facts.cabfilename = run->s.facts.cabfilename;
    fresh->s.facts.outfilename = run->s.facts.outfilename;
    fresh->report = reportSink;
    run = std::move(fresh);
    resetStore(run->s);
    run->s.reading.modern = options.modern;
    run->s.reading.keepgoing = options.keepGoing;
    run->s.reading.sorted = true;
    startReading(*run);
    startReport();
    log.open(fmemopen(sorted.data(), sorted.size(), "r"));
    end = readLog(*run, recorder, log, &sortedLines, shownBefore);
  }
  Problems& problems = run->s.problems;
  switch (end) {
    case LoopEnd::kFatal:
      problems.stopline = run->s.facts.line;
      problems.stopmessage.set(recorder.sinceMark());
      return close(kStatusLogError);
    case LoopEnd::kReadError:
      recorder.mark();
      run->con().out("\nError: Can't read %s.\n", run->s.facts.cabfilename.c_str());
      problems.stopmessage.set(recorder.sinceMark());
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
  if (problems.leftout.empty()) return close(kStatusDone);
  writeLeftOutLines(*run);
  run->con().out("\n--> %zu QSO: lines were left out; the report lists them.\n",
                 problems.leftout.size());
  return close(kStatusLeftOut);
}

}  // namespace qvn
