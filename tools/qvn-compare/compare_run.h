// One run of qvn-compare: its command line, the logs read in parallel, the comparison, and the
// text, document, table and page written whole or not at all; its exit status.
#pragma once

#include <string>
#include <vector>

#include "base/console.h"
#include "base/files.h"

namespace qvn::compare {

// Exit statuses.
constexpr int kStatusCompared = 0;     // every log was read and compared
constexpr int kStatusFileError = 1;    // a file could not be read or written
constexpr int kStatusCommandLine = 2;  // a wrong command line
constexpr int kStatusLeftOut = 3;      // some logs were left out; the output lists each

// What the command line asks for: a run's mode (the comparison; the cross-check of a
// contest's logs comes beside it as a mode of its own), or the help or the version.
enum class Mode { kCompare, kHelp, kVersion };

struct CompareOptions {
  Mode mode = Mode::kCompare;
  std::string json, html, csv;    // --json FILE, --html FILE, --csv FILE, or empty
  unsigned threads = 0;           // --threads N: 0, one a core
  std::vector<std::string> logs;  // the logs, yours first
};

// Reads the command line (after the program name): options first, "--" ends them; an option
// that takes a value takes the next argument or its "=VALUE"; --help and --version as the one
// argument. False, with the message in error, for an unknown option, a missing or wrong value,
// or fewer than two logs.
bool readCompareCommandLine(const std::vector<std::string>& args, CompareOptions& options,
                            std::string& error);

// Where a run speaks and what it reads: the text goes to out, messages to err, the progress
// line to err when it is a terminal; logs, the country file and the outputs through files,
// relative names in workdir.
struct CompareIo {
  Sink& out;
  Sink& err;
  bool errTerminal = false;
  FileSystem& files;
  std::string workdir = ".";
};

// Runs qvn-compare. An output name that names a log, the country file or another output is
// refused before any log is read; the outputs are written after the comparison, then put in
// place one after another, or none when one could not be written. Returns the exit status.
int runCompare(const std::vector<std::string>& args, CompareIo& io);

// The text of --help.
extern const char* const kCompareUsage;

}  // namespace qvn::compare
