// The run driver: the command line, the two names, the opens, the reading (again, sorted, when
// --modern finds the log out of time order), the report and the closing step.
#include "run/driver.h"

#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>

#include "accounting/dupesheet.h"
#include "accounting/figures.h"
#include "base/text_file.h"
#include "contest/contest.h"
#include "export/qso_rows.h"
#include "qvn_version.h"  // version: the version text, set in CMakeLists.txt
#include "report/checks_section.h"
#include "report/report.h"
#include "run/file_names.h"
#include "run/options.h"
#include "run/outputs.h"
#include "run/place.h"
#include "run/progress.h"
#include "run/reading_loop.h"
#include "run/sorted_reading.h"

namespace qvn {

namespace {

// The title lines that open the console and the report.
void writeBanner(Sink& out) {
  out.out("Quorvane           (Version %s)           by Zelvoric\n", version);
  out.out("%s\n", QVNURL);
}

// A model in its start-of-run state for the options: the reading mode, and the dupe sheet set
// up (its capacity is shown on the console).
std::unique_ptr<RunModel> newModel(const Options& options,
                                   const std::shared_ptr<const KnownCalls>& knownCalls) {
  auto m = std::make_unique<RunModel>();
  m->header.modern = options.modern;
  m->reading.keepgoing = options.keepGoing;
  m->score.asked = scoreAsked(options);
  m->style.asked = !options.json.empty() || !options.html.empty();
  m->score.countryFileNamed = options.cty;
  m->checks.asked = checksAsked(options);
  m->checks.knownCalls = knownCalls;
  m->checks.knownCallsName = options.calls;
  m->score.keepLines = !options.qsos.empty() || m->checks.asked;
  setUpDupesheet(m->sheet, options.modern);
  return m;
}

// The exit status of a run that the log stopped: a log that could not be read is a file error.
int statusOfStop(const Problem& stop) {
  return stop.kind == ProblemKind::kUnreadableLog ? kStatusNoFile : kStatusLogError;
}

// The shortest off period of the run: --min-break when given, else the contest's.
int minimumBreak(const Options& options, const HeaderFacts& header) {
  return options.minBreak ? *options.minBreak : contestRow(header).minBreak;
}

// The figures worked out once the log is read, then the report's sections, the list of left-out
// lines last. Returns the run's status.
int writeReport(RunModel& m, const RunPlace& place, FileSink& report, const Options& options) {
  showProgress(place.console.out, place.console.terminal, m.facts.qsorecords);
  workOutFigures(m.figures, m.header, m.sheet, m.hours, m.tallies, m.prefixes,
                 minimumBreak(options, m.header));
  workOutScore(m.score);
  finishChecks(m.checks);
  workOutOperatingStyle(m.style);
  writeRateTables(report, m.hours, m.tallies, m.sheet, m.figures);
  writeRateAnalysis(report, m.hours, m.figures);
  writeBreakdownSummaries(report, m.sheet, m.tallies, m.figures);
  writeContestSummaries(report, m.sheet, m.tallies, m.figures);
  if (options.score) writeScoreSection(report, m.score, m.sheet, m.header.contestname.view());
  if (options.check) writeRunChecksSection(report, m.checks);
  if (m.problems.leftout.empty()) return kStatusDone;
  writeLeftOutLines(report, m.problems);
  place.console.out.out("\n--> %zu QSO: lines were left out; the report lists them.\n",
                        m.problems.leftout.size());
  return kStatusLeftOut;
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
    "                       names, any other contest, CHECKLOG, grids, DG and FM, VHF bands\n"
    "                       (a column each in the hour tables), tabs between fields, times\n"
    "                       19.03 and 19:03, records out of time order\n"
    "                       (e.g. qvn --modern ARRL-FD.log r.txt)\n"
    "  --keep-going         leave a bad QSO: line out and read on; the report lists every\n"
    "                       line left out, status 3 (e.g. qvn --keep-going cqp.log r.txt)\n"
    "  --score              add the claimed score by the contest's rules to the report: QSOs,\n"
    "                       points and multipliers by band, the score, the log's claim\n"
    "  --cty FILE           the country file of the score (else cty.dat, else CTY.DAT)\n"
    "  --qsos FILE          also write each QSO with its score as CSV to FILE\n"
    "  --check              add what a log checker will find: own call, bands, period, hours,\n"
    "                       exchanges, serials, categories (the document and page hold it too)\n"
    "  --calls FILE         known active calls, one a line (MASTER.SCP): busted calls, uniques\n"
    "  --help, --version    this text, or the version, as the one argument\n"
    "\n"
    "With --modern, a contest outside the table is read with a general layout: the received\n"
    "call is the word shaped like a call (a digit in it, a letter last once /P, /M, /MM, /QRP\n"
    "or /digit is set aside, no signal report) at the place after the sent call where such\n"
    "words take the most values over the log, the later place on a tie; a line without one\n"
    "there takes its first such word after the sent exchange, a line without any is bad.\n"
    "\n"
    "Country and continent statistics need the country file CTY.DAT (or cty.dat) in the\n"
    "working folder; the score reads the published file in full: keep it as cty.dat beside\n"
    "a fitted CTY.DAT.\n"
    "\n"
    "The report is replaced only when the new one is written whole: a run that fails to write\n"
    "it, or is stopped, leaves an older report as it was. So are FILEs.\n"
    "\n"
    "Exit status: 0 the report is complete; 1 a file could not be opened, read or written, or\n"
    "no name was given; 2 the log stopped the run early, and the report holds what came\n"
    "before; 3 --keep-going left lines out; 128 + N when signal N stopped the run.\n";

namespace {

// --help, --version and a refused command line, answered with their exit status; nothing when
// the command line asks for a run, whose options are then in `options`.
std::optional<int> answerRequest(const std::vector<std::string>& args, Console& console,
                                 Options& options) {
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
  return std::nullopt;
}

// The files of a run: the log read, and the report and the outputs beside it being written.
struct RunFiles {
  LogFacts names;
  TextFile log;
  std::vector<Output> outputs;  // the report's first
  std::unique_ptr<FileSink> report;
  std::unique_ptr<FileSink> qsoRows;             // --qsos: the rows, written as the log is read
  std::shared_ptr<const KnownCalls> knownCalls;  // --calls: the known active calls
  // The report's text after its banner, for the HTML report, which shows it whole under a
  // heading of its own.
  ReportText reportText;

  OutputFile& reportFile() { return *outputs.front().file; }
  OutputFile* qsoRowsFile() {
    for (Output& o : outputs) {
      if (o.kind == OutputKind::kQsoRows) return o.file.get();
    }
    return nullptr;
  }
  // --qsos: the rows begun with their header.
  void startQsoRows() {
    qsoRows = std::make_unique<FileSink>(qsoRowsFile()->stream(), true);
    writeQsoRowsHeader(*qsoRows);
  }
  // Writes the banner at the start of the report.
  void startReport() {
    const std::size_t before = report->taken();
    writeBanner(*report);
    reportText.from = report->taken() - before;  // the banner is the file's start
    if (reportText.copied) report->keepCopy(&reportText.copy);
  }
};

// The console of a run: its text shown with the log's control characters visible on a
// terminal, on standard output until an output file takes that, then on standard error.
struct RunConsole {
  Console& given;
  VisibleControls text{given.out, given.terminal};
  Console shown{text, given.in, given.terminal};

  // An output file takes standard output: the console text goes to standard error from now on.
  void yieldStandardOutput() {
    if (!given.err) return;
    text.moveTo(*given.err, given.errTerminal);
    shown.terminal = given.errTerminal;
  }
};

// --calls FILE: the list of known active calls, read once before the reading. False, with the
// message on the console, when it cannot be opened or read to its end.
bool loadKnownCalls(const RunPlace& place, const std::string& name, RunFiles& f) {
  TextFile file;
  if (!file.open(place.files.openRegular(place.path(name)))) {
    place.console.out.out("\nError: Can't find %s.\n", name.c_str());
    return false;
  }
  auto calls = std::make_shared<KnownCalls>();
  const CallListReading reading = calls->load(file);
  if (reading.readError) {
    place.console.out.out("\nError: Can't read %s.\n", name.c_str());
    return false;
  }
  f.knownCalls = std::move(calls);
  return true;
}

// The names of the log and the report, given or typed; the log opened, the names of the
// outputs checked and each output made. False, with the message on the console, when one is
// refused or cannot be opened or made.
bool openRunFiles(const RunPlace& place, RunConsole& console, const Options& options, RunFiles& f) {
  Sink& con = place.console.out;
  if (!nameTheLog(place, options.names, f.names)) return false;
  if (!f.log.open(place.files.openRead(place.path(f.names.cabfilename)))) {
    con.out("\nError: Can't find %s.\n", f.names.cabfilename.c_str());
    return false;
  }
  con.out("The input Cabrillo filename is: %s.\n", f.names.cabfilename.c_str());
  if (!options.calls.empty() && !loadKnownCalls(place, options.calls, f)) return false;
  if (!nameTheReport(place, options.names, f.names)) return false;
  f.outputs = outputsAskedFor(options, f.names.outfilename);
  if (takesStandardOutput(place, f.outputs)) console.yieldStandardOutput();
  std::vector<std::string> otherInputs;
  if (!options.cty.empty()) otherInputs.push_back(options.cty);
  if (!options.calls.empty()) otherInputs.push_back(options.calls);
  if (!openOutputs(place, f.names, f.outputs, otherInputs)) return false;
  f.report = std::make_unique<FileSink>(f.reportFile().stream(), true);
  if (f.qsoRowsFile()) f.startQsoRows();
  f.reportText.copied = !options.html.empty() && !f.reportFile().readsBack();
  if (f.reportText.copied) f.reportText.copy.reserve(std::size_t{2} << 20);  // most reports
  return true;
}

// Reads the log (again sorted, when --modern finds it out of time order), writes the report when
// the reading went to its end, and closes the run. Returns its exit status.
int readAndReport(const RunPlace& place, const Options& options, RunFiles& f) {
  Sink& con = place.console.out;
  std::unique_ptr<RunModel> model = newModel(options, f.knownCalls);
  model->facts.cabfilename = f.names.cabfilename;
  model->facts.outfilename = f.names.outfilename;
  con.out("\nThis PC has capacity for %i,%03i unique callsigns.\n", model->sheet.maxq1,
          model->sheet.maxq2);
  f.startReport();

  RunOutputs outputs{*f.report, f.reportFile(), f.reportText, f.outputs};
  auto close = [&](int status) {
    // The rows held by their sink go to the file before the closing step checks and puts it
    // in place; a row that could not be written fails the run with nothing put in place.
    if (f.qsoRows && !f.qsoRows->finish()) {
      con.out("\nError: Can't write %s.\n", options.qsos.c_str());
      return kStatusNoFile;
    }
    return closingStep(*model, place, f.log, outputs, status);
  };
  LoopEnd end = readLog(*model, f.log, place, *f.report, nullptr, f.qsoRows.get());
  std::string sortedText;  // --modern: the log sorted by date and time, when it was not in order
  if (end == LoopEnd::kOutOfOrder) {
    SortedRestart restart{model,
                          f.log,
                          sortedText,
                          *f.report,
                          f.reportFile(),
                          f.reportText,
                          [&] { return newModel(options, f.knownCalls); },
                          [&] { f.startReport(); }};
    if (f.qsoRows) {
      restart.qsoRows = f.qsoRows.get();
      restart.restartQsoRows = [&] {
        f.qsoRows->discard();
        if (!f.qsoRowsFile()->restart()) return false;
        writeQsoRowsHeader(*f.qsoRows);
        return true;
      };
    }
    const SortedOutcome sorted = readSorted(place, restart);
    if (sorted.kind == SortedOutcome::Kind::kCannotRestart) return kStatusNoFile;
    if (sorted.kind == SortedOutcome::Kind::kStopped)
      return close(statusOfStop(*model->problems.stop));
    end = sorted.end;
  }
  switch (end) {
    case LoopEnd::kFatal:
      return close(kStatusLogError);
    case LoopEnd::kReadError: {
      Problem stop;
      stop.kind = ProblemKind::kUnreadableLog;
      writeProblem(con, stop, {{}, {}, model->facts.cabfilename});
      model->problems.stop = stop;
      return close(kStatusNoFile);
    }
    case LoopEnd::kOutOfOrder:  // a sorted log is in order
    case LoopEnd::kLogRead:
      break;
  }
  return close(writeReport(*model, place, *f.report, options));
}

}  // namespace

namespace {

int runWith(const std::vector<std::string>& args, Console& console, const std::string& workdir,
            FileSystem& files, RunConsole& run) {
  Options options;
  if (const std::optional<int> answered = answerRequest(args, console, options)) return *answered;
  const RunPlace place{run.shown, files, workdir};
  // Names given that take standard output move the console text to standard error from the
  // start, so that standard output holds the output file alone.
  const std::string given = options.names.size() == 2 ? options.names[1] : std::string();
  if (takesStandardOutput(place, outputsAskedFor(options, given))) run.yieldStandardOutput();
  if (run.shown.terminal) run.text.control("\x1b[H\x1b[2J");
  writeBanner(run.text);
  run.text.out("\n");
  RunFiles f;
  if (!openRunFiles(place, run, options, f)) return kStatusNoFile;
  return readAndReport(place, options, f);
}

}  // namespace

int runProgram(const std::vector<std::string>& args, Console& console, const std::string& workdir,
               FileSystem& files) {
  RunConsole run{console};
  try {
    return runWith(args, console, workdir, files, run);
  } catch (const std::bad_alloc&) {
    // Every output not yet put in place went with the run's files: older files stay.
    run.text.out("\nError: Not enough memory.\n");
    return kStatusNoFile;
  }
}

}  // namespace qvn
