// The run of qvn-compare: the command line, the names the outputs may not take, the logs read,
// the comparison and its outputs, and the exit status.
#include "compare_run.h"

#include <charconv>
#include <memory>
#include <optional>
#include <sstream>

#include "base/output_file.h"
#include "compare_outputs.h"
#include "comparison.h"
#include "cross_check_run.h"
#include "log_pool.h"
#include "qvn_version.h"  // version: the version text, set in CMakeLists.txt
#include "run/place.h"
#include "run_outputs.h"

namespace qvn::compare {

// Several limits stated here are enforced elsewhere: the 0 to 60 minutes in readWindow, the need
// for two logs in readCompareCommandLine and the switch to a table through kMaxSideBySide. Change
// the text together with them.
const char* const kCompareUsage =
    "Usage: qvn-compare [OPTIONS] [--] LOG LOG...\n"
    "       qvn-compare --cross-check [OPTIONS] [--] LOG... | FOLDER\n"
    "\n"
    "Compares the Cabrillo logs of one contest, each read as qvn --modern --keep-going reads\n"
    "it. The first LOG is yours, the others its rivals'. Two to eight logs are shown side by\n"
    "side (each log's figures, QSOs per hour, the running difference, the calls and the\n"
    "multipliers yours lacks); more than eight as a table ranked by score. The text goes to\n"
    "standard output. A log of another contest than the first log's, one that cannot be read\n"
    "and one that stops are listed with the reason, and the rest are compared.\n"
    "\n"
    "With --cross-check, judges every QSO of every log against the log of the station it\n"
    "names, as a sponsor's log checking does: confirmed, busted call, NIL (not in the other\n"
    "log), busted exchange, unique, unchecked (no log from that station) or dupe; then scores\n"
    "each log again by its contest's rules with the QSOs the check removes left out, less the\n"
    "penalties of its sponsor's rules. A FOLDER stands for the files in it. The summary table\n"
    "(claimed, raw and checked score, error rate, QSOs by verdict, clock offset) goes to\n"
    "standard output.\n"
    "\n"
    "Options (before the logs; -- ends them):\n"
    "  --json FILE     also write the comparison (or the cross-check's summary) as a JSON\n"
    "                  document to FILE\n"
    "  --html FILE     also write it as a page to FILE (with --out, a page per log too)\n"
    "  --csv FILE      also write the summary table as CSV to FILE\n"
    "  --threads N     read the logs on N threads (default: one a core)\n"
    "  --cross-check   cross-check the logs instead of comparing them\n"
    "  --out DIR       the cross-check's report of each log, DIR/CALL.txt and DIR/CALL.json\n"
    "                  (a / of the call written as -)\n"
    "  --window MIN    the minutes two lines of one QSO may be apart, each log's clock offset\n"
    "                  taken out (0 to 60, default 3)\n"
    "  --calls FILE    a list of known calls (MASTER.SCP), none of which is a unique\n"
    "  --any-contest   cross-check every log whatever its CONTEST: name\n"
    "  --help, --version  this text, or the version, as the one argument\n"
    "\n"
    "The country file CTY.DAT (or cty.dat) is read from the working folder, as qvn reads it.\n"
    "A FILE is written whole or not at all, and may name no log, no country file and no\n"
    "other FILE; DIR may not be a folder that holds a log.\n"
    "\n"
    "Exit status: 0 every log was read and compared (or checked); 1 a file could not be read\n"
    "or written; 2 a wrong command line; 3 some logs were left out (each is listed with its\n"
    "reason).\n";

namespace {

// The options of the cross-check only.
bool crossCheckOnly(const std::string& name) {
  // An option that only the cross-check uses has to be named here; otherwise a plain comparison
  // would accept it and silently ignore it.
  return name == "--out" || name == "--calls" || name == "--window" || name == "--any-contest";
}

// The minutes of --window: a number from 0 to 60, with a decimal point if it likes ("2.5").
bool readWindow(const std::string& value, double& minutes) {
  double m = 0;
  const auto [end, ec] =
      std::from_chars(value.data(), value.data() + value.size(), m, std::chars_format::fixed);
  // The whole value must be a number, so "2.5" passes while "2.5m" and "1e1" do not, fixed format
  // stopping at the e. Writing the range as a negated test also refuses "nan", which compares
  // false with everything. On failure `minutes` keeps its old value.
  if (ec != std::errc() || end != value.data() + value.size() || !(m >= 0 && m <= 60)) return false;
  minutes = m;
  return true;
}

}  // namespace

bool readCompareCommandLine(const std::vector<std::string>& args, CompareOptions& options,
                            std::string& error) {
  // These two count only as the sole argument and need no logs. Beside other arguments they reach
  // the loop and are refused as unknown options.
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "--version")) {
    options.mode = args[0] == "--help" ? Mode::kHelp : Mode::kVersion;
    return true;
  }
  std::string crossCheckOption;  // the first option of the cross-check only, if any
  std::size_t i = 0;
  for (; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--") {
      ++i;
      break;
    }
    // The first argument that does not begin with two dashes ends the options, so "-x" is a log's
    // name, and anything after it is a log too, even "--json".
    if (a.size() < 2 || a[0] != '-' || a[1] != '-') break;  // the first log ("-" is a name too)
    const std::size_t eq = a.find('=');
    const std::string name = a.substr(0, eq);
    // Only noted here, because --cross-check may still follow; the check comes after the loop,
    // when the mode is settled. The first such option is the one the message names.
    if (crossCheckOnly(name) && crossCheckOption.empty()) crossCheckOption = name;
    if (name == "--cross-check" || name == "--any-contest") {
      if (eq != std::string::npos) {
        error = "qvn-compare: " + name + " takes no value";
        return false;
      }
      if (name == "--cross-check") options.mode = Mode::kCrossCheck;
      if (name == "--any-contest") options.anyContest = true;
      continue;
    }
    // The options that take a name share one path through this pointer. --threads and --window
    // leave it null and have their values parsed below.
    std::string* target = name == "--json"    ? &options.json
                          : name == "--html"  ? &options.html
                          : name == "--csv"   ? &options.csv
                          : name == "--out"   ? &options.out
                          : name == "--calls" ? &options.calls
                                              : nullptr;
    if (!target && name != "--threads" && name != "--window") {
      error = "qvn-compare: unknown option " + name + " (qvn-compare --help lists them)";
      return false;
    }
    std::string value;
    if (eq != std::string::npos) {
      // Only the first equals sign divides name and value, so "--json=a=b" names the file "a=b".
      value = a.substr(eq + 1);
    } else if (i + 1 < args.size()) {
      // Takes the next argument as it stands, even one that begins with dashes, and moves i past
      // it so that it is not read again as an option or a log.
      value = args[++i];
    } else {
      error = "qvn-compare: " + name + " needs a value";
      return false;
    }
    // Catches "--json=" as well as an empty argument. An empty name would otherwise look like an
    // option that was not given.
    if (value.empty()) {
      error = "qvn-compare: " + name + " needs a value";
      return false;
    }
    if (target) {
      *target = value;
      continue;
    }
    if (name == "--window") {
      if (!readWindow(value, options.window)) {
        error = "qvn-compare: --window takes minutes from 0 to 60, not " + value;
        return false;
      }
      continue;
    }
    unsigned n = 0;
    // Parsing into an unsigned number refuses a sign, and a number too large for it sets ec. The
    // test on `end` refuses trailing text such as "4x".
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
    if (ec != std::errc() || end != value.data() + value.size() || n < 1 || n > 1024) {
      error = "qvn-compare: --threads takes a number from 1 to 1024, not " + value;
      return false;
    }
    options.threads = n;
  }
  // i stands at the first log or at the end of the arguments; in the latter case the list is empty
  // and the counts below refuse it.
  options.logs.assign(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
  if (options.mode != Mode::kCrossCheck && !crossCheckOption.empty()) {
    error = "qvn-compare: " + crossCheckOption + " is an option of --cross-check";
    return false;
  }
  if (options.mode == Mode::kCrossCheck && options.logs.empty()) {
    error = "qvn-compare: give the logs to cross-check, or their folder (qvn-compare --help)";
    return false;
  }
  if (options.mode != Mode::kCrossCheck && options.logs.size() < 2) {
    error = "qvn-compare: give at least two logs, yours first (qvn-compare --help)";
    return false;
  }
  return true;
}

namespace {

// Writes the text of each output into its file.
void writeOutput(Output& o, const Comparison& c, const std::string& text) {
  FileSink sink(o.file->stream(), true);
  // Compares the option's text through string_view, not the pointers. Whatever is neither --json
  // nor --html is written as CSV, so a new kind of output needs a branch of its own here.
  if (std::string_view(o.option) == "--json") {
    // An indent of 1 puts each element on its own line. dump throws on text that is not valid
    // UTF-8, so comparisonDocument has to deliver valid text.
    sink.text(comparisonDocument(c).dump(1));
    sink.text("\n");
  } else if (std::string_view(o.option) == "--html") {
    writeComparisonPage(sink, c, text);
  } else {
    writeComparisonCsv(sink, c);
  }
  sink.finish();
}

// Checks the names, creates the outputs, reads the logs, compares them, and then writes and
// commits. The early steps come first so that a refused name or a file that cannot be created ends
// the run before any log is read.
int compareLogs(const CompareOptions& options, CompareIo& io) {
  // An empty stream as the console's input: whatever reads from it meets the end at once, so
  // nothing here waits for the user.
  std::istringstream none;
  Console console{io.err, none, false};
  const RunPlace place{console, io.files, io.workdir};
  std::vector<Output> outputs;
  for (auto [option, name] :
       {std::pair{"--json", &options.json}, std::pair{"--html", &options.html},
        std::pair{"--csv", &options.csv}}) {
    if (!name->empty()) outputs.push_back({option, *name, nullptr});
  }
  // Has to come before the loop that creates files, so that a name refused, such as that of one of
  // the logs, is not opened for writing.
  if (const std::string refused = refusedOutput(place, outputs, options.logs); !refused.empty()) {
    io.err.out("qvn-compare: %s\n", refused.c_str());
    return kStatusCommandLine;
  }
  for (Output& o : outputs) {
    o.file = io.files.create(place.path(o.name));
    if (!o.file) {
      io.err.out("qvn-compare: cannot write %s\n", o.name.c_str());
      return kStatusFileError;
    }
  }

  // Counts the logs named on the command line, not those that turn out comparable: nine logs of
  // which two are left out still give the table.
  const bool sideBySide = options.logs.size() <= kMaxSideBySide;
  // The score's country file is read once, for every log.
  const ReadingPlace reading{io.files, io.workdir, readScoreCountryFile(io.files, io.workdir, "")};
  std::vector<ReadLog> logs =
      readLogs(options.logs, reading, sideBySide ? Keep::kSideBySide : Keep::kRow, options.threads,
               ProgressLine{io.err, io.errTerminal});
  const Comparison c = compareLogs(std::move(logs), sideBySide);
  // The text is made once and serves both standard output and the copy in the page, so the two
  // cannot differ.
  StringSink text;
  writeComparisonText(text, c);

  bool written = true;
  // Every output is written before the first is committed, so an exception while one is being
  // written leaves none committed. A commit that fails stops the second loop; the files committed
  // before it stay.
  for (Output& o : outputs) writeOutput(o, c, text.text);
  for (Output& o : outputs) {
    if (!o.file->commit()) {
      io.err.out("qvn-compare: cannot write %s\n", o.name.c_str());
      written = false;
      break;
    }
  }
  // The text is printed even when a commit failed, so the result of the reading is not lost; the
  // status below still reports the failure.
  io.out.text(text.text);
  io.out.flush();
  // The order ranks the statuses: an output not written comes first, then a log that could not be
  // read, then logs left out for other reasons.
  if (!written) return kStatusFileError;
  const LeftOutCount left = leftOutCount(c);
  if (left.unreadable) return kStatusFileError;
  return left.logs > 0 ? kStatusLeftOut : kStatusCompared;
}

}  // namespace

// Turns the arguments into an exit status. A wrong command line puts its message on the error
// stream and touches no file; help and version end with the status of success, and the cross-check
// goes its own way with the same options.
int runCompare(const std::vector<std::string>& args, CompareIo& io) {
  CompareOptions options;
  std::string error;
  if (!readCompareCommandLine(args, options, error)) {
    io.err.out("%s\n", error.c_str());
    return kStatusCommandLine;
  }
  switch (options.mode) {
    case Mode::kHelp:
      io.out.text(kCompareUsage);
      return kStatusCompared;
    case Mode::kVersion:
      io.out.out("%s\n", version);
      return kStatusCompared;
    case Mode::kCrossCheck:
      return crossCheckLogs(options, io);
    case Mode::kCompare:
      break;
  }
  return compareLogs(options, io);
}

}  // namespace qvn::compare
