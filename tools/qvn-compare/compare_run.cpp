// The run of qvn-compare: the command line, the names the outputs may not take, the logs read,
// the comparison and its outputs, and the exit status.
#include "compare_run.h"

#include <charconv>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>

#include "base/output_file.h"
#include "compare_outputs.h"
#include "comparison.h"
#include "log_pool.h"
#include "qvn_version.h"  // version: the version text, set in CMakeLists.txt
#include "run/file_names.h"
#include "run/place.h"

namespace qvn::compare {

const char* const kCompareUsage =
    "Usage: qvn-compare [OPTIONS] [--] LOG LOG...\n"
    "\n"
    "Compares the Cabrillo logs of one contest, each read as qvn --modern --keep-going reads\n"
    "it. The first LOG is yours, the others its rivals'. Two to eight logs are shown side by\n"
    "side (each log's figures, QSOs per hour, the running difference, the calls and the\n"
    "multipliers yours lacks); more than eight as a table ranked by score. The text goes to\n"
    "standard output. A log of another contest than the first log's, one that cannot be read\n"
    "and one that stops are listed with the reason, and the rest are compared.\n"
    "\n"
    "Options (before the logs; -- ends them):\n"
    "  --json FILE     also write the comparison as a JSON document to FILE\n"
    "  --html FILE     also write it as a page with charts to FILE\n"
    "  --csv FILE      also write the summary table as CSV to FILE\n"
    "  --threads N     read the logs on N threads (default: one a core)\n"
    "  --help, --version  this text, or the version, as the one argument\n"
    "\n"
    "The country file CTY.DAT (or cty.dat) is read from the working folder, as qvn reads it.\n"
    "A FILE is written whole or not at all, and may name no log, no country file and no\n"
    "other FILE.\n"
    "\n"
    "Exit status: 0 every log was read and compared; 1 a file could not be read or written;\n"
    "2 a wrong command line; 3 some logs were left out (each is listed with its reason).\n";

bool readCompareCommandLine(const std::vector<std::string>& args, CompareOptions& options,
                            std::string& error) {
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "--version")) {
    options.mode = args[0] == "--help" ? Mode::kHelp : Mode::kVersion;
    return true;
  }
  std::size_t i = 0;
  for (; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--") {
      ++i;
      break;
    }
    if (a.size() < 2 || a[0] != '-' || a[1] != '-') break;  // the first log ("-" is a name too)
    const std::size_t eq = a.find('=');
    const std::string name = a.substr(0, eq);
    std::string* target = name == "--json"   ? &options.json
                          : name == "--html" ? &options.html
                          : name == "--csv"  ? &options.csv
                                             : nullptr;
    if (!target && name != "--threads") {
      error = "qvn-compare: unknown option " + name + " (qvn-compare --help lists them)";
      return false;
    }
    std::string value;
    if (eq != std::string::npos) {
      value = a.substr(eq + 1);
    } else if (i + 1 < args.size()) {
      value = args[++i];
    } else {
      error = "qvn-compare: " + name + " needs a value";
      return false;
    }
    if (value.empty()) {
      error = "qvn-compare: " + name + " needs a value";
      return false;
    }
    if (target) {
      *target = value;
      continue;
    }
    unsigned n = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
    if (ec != std::errc() || end != value.data() + value.size() || n < 1 || n > 1024) {
      error = "qvn-compare: --threads takes a number from 1 to 1024, not " + value;
      return false;
    }
    options.threads = n;
  }
  options.logs.assign(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
  if (options.logs.size() < 2) {
    error = "qvn-compare: give at least two logs, yours first (qvn-compare --help)";
    return false;
  }
  return true;
}

namespace {

// An output asked for: its name, and the file that receives it until it is put in place.
struct Output {
  const char* option;
  std::string name;
  std::unique_ptr<OutputFile> file;
};

std::string normalised(const RunPlace& place, const std::string& name) {
  return std::filesystem::path(place.path(name)).lexically_normal().string();
}

// The first output name that names a log, the country file or another output, with why; empty
// when none does.
std::string refusedOutput(const RunPlace& place, const std::vector<Output>& outputs,
                          const std::vector<std::string>& logs) {
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    const Output& o = outputs[i];
    for (const std::string& log : logs) {
      if (sameFile(place, log, o.name) || normalised(place, log) == normalised(place, o.name))
        return std::string(o.option) + " " + o.name + " names the log " + log;
    }
    if (namesCountryFile(place, o.name))
      return std::string(o.option) + " " + o.name + " names the country file";
    for (std::size_t j = 0; j < i; ++j) {
      if (sameFile(place, outputs[j].name, o.name) ||
          normalised(place, outputs[j].name) == normalised(place, o.name))
        return std::string(o.option) + " " + o.name + " names the file of " + outputs[j].option;
    }
  }
  return {};
}

// Writes the text of each output into its file.
void writeOutput(Output& o, const Comparison& c, const std::string& text) {
  FileSink sink(o.file->stream(), true);
  if (std::string_view(o.option) == "--json") {
    sink.text(comparisonDocument(c).dump(1));
    sink.text("\n");
  } else if (std::string_view(o.option) == "--html") {
    writeComparisonPage(sink, c, text);
  } else {
    writeComparisonCsv(sink, c);
  }
  sink.finish();
}

int compareLogs(const CompareOptions& options, CompareIo& io) {
  std::istringstream none;
  Console console{io.err, none, false};
  const RunPlace place{console, io.files, io.workdir};
  std::vector<Output> outputs;
  for (auto [option, name] :
       {std::pair{"--json", &options.json}, std::pair{"--html", &options.html},
        std::pair{"--csv", &options.csv}}) {
    if (!name->empty()) outputs.push_back({option, *name, nullptr});
  }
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

  const bool sideBySide = options.logs.size() <= kMaxSideBySide;
  // The score's country file is read once, for every log.
  const ReadingPlace reading{io.files, io.workdir, readScoreCountryFile(io.files, io.workdir, "")};
  std::vector<ReadLog> logs = readLogs(options.logs, reading,
                                       sideBySide ? Keep::kSideBySide : Keep::kRow, options.threads,
                                       ProgressLine{io.err, io.errTerminal});
  const Comparison c = compareLogs(std::move(logs), sideBySide);
  StringSink text;
  writeComparisonText(text, c);

  bool written = true;
  for (Output& o : outputs) writeOutput(o, c, text.text);
  for (Output& o : outputs) {
    if (!o.file->commit()) {
      io.err.out("qvn-compare: cannot write %s\n", o.name.c_str());
      written = false;
      break;
    }
  }
  io.out.text(text.text);
  io.out.flush();
  if (!written) return kStatusFileError;
  const LeftOutCount left = leftOutCount(c);
  if (left.unreadable) return kStatusFileError;
  return left.logs > 0 ? kStatusLeftOut : kStatusCompared;
}

}  // namespace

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
    case Mode::kCompare:
      break;
  }
  return compareLogs(options, io);
}

}  // namespace qvn::compare
