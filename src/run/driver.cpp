// The run driver. Fatal log errors come back as values and lead to the one closing step; a
// report name that names the log's own file is refused, so the log is never overwritten.
#include "run/driver.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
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

enum class LoopEnd { kLogRead, kFatal, kReadError };

LoopEnd readLog(Run& run, RecordingSink& console, TextFile& log) {
  Store& s = run.s;
  bool beginsLine = true;  // the next piece begins a line of the log
  for (;;) {
    bool more = log.readPiece(s.cabrecord, static_cast<int>(kRecordBytes) - 1);
    if (log.failed()) return LoopEnd::kReadError;
    if (!more) return LoopEnd::kLogRead;  // a last piece without a line end is not processed
    if (beginsLine) ++s.facts.linesread;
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
    ++s.qsorecords;
    if (s.qsorecords % 100 == 0) showProgress(run);
    console.mark();
    RecordOutcome outcome = readQsoRecord(run);
    if (outcome == RecordOutcome::kFatal) return LoopEnd::kFatal;
    if (outcome == RecordOutcome::kEndRead) return LoopEnd::kLogRead;
  }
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
    "before; 128 + N when signal N stopped the run.\n";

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
  run->report = options.html.empty() ? static_cast<Sink*>(&report) : &reportCopy;

  s.ctypfx = 1;
  setUpDupesheet(s);
  run->con().out("\nThis PC has capacity for %i,%03i unique callsigns.\n", s.maxq1, s.maxq2);
  s.hoursub = 1;
  writeBanner(report);

  auto close = [&](int status) {
    return closingStep(*run, log, report, reportCopy.copy, *reportFile, extras, status, options);
  };
  switch (readLog(*run, recorder, log)) {
    case LoopEnd::kFatal:
      s.facts.stopline = s.facts.linesread;
      s.facts.stopmessage.set(recorder.sinceMark());
      return close(kStatusLogError);
    case LoopEnd::kReadError:
      recorder.mark();
      run->con().out("\nError: Can't read %s.\n", s.cabfilename.c_str());
      s.facts.stopmessage.set(recorder.sinceMark());
      return close(kStatusNoFile);
    case LoopEnd::kLogRead:
      break;
  }
  showProgress(*run);
  writeRateTables(*run);
  writeRateAnalysis(*run);
  writeBreakdownSummaries(*run);
  writeContestSummaries(*run);
  return close(kStatusDone);
}

}  // namespace qvn
