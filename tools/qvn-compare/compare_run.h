// One run of qvn-compare: its command line, the logs read in parallel, the comparison, and the
// text, document, table and page written whole or not at all; its exit status.
#pragma once

#include <functional>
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

// What the command line asks for: a run's mode (the comparison, or with --cross-check the
// cross-check of a contest's logs), or the help or the version.
enum class Mode { kCompare, kCrossCheck, kHelp, kVersion };

struct CompareOptions {
  Mode mode = Mode::kCompare;
  std::string json, html, csv;    // --json FILE, --html FILE, --csv FILE, or empty
  unsigned threads = 0;           // --threads N: 0, one a core
  std::vector<std::string> logs;  // the logs, yours first; a folder stands for its files
  // The cross-check only.
  std::string out;          // --out DIR: a report per log, or empty
  std::string calls;        // --calls FILE: the list of known calls, or empty
  double window = 3;        // --window MINUTES: 0 to 60
  bool anyContest = false;  // --any-contest: no log is left out for its contest's name
};

// Reads the command line (after the program name): options first, "--" ends them; an option
// that takes a value takes the next argument or its "=VALUE"; --help and --version as the one
// argument. False, with the message in error, for an unknown option, a missing or wrong value,
// an option of the cross-check without --cross-check, fewer than two logs for the comparison
// or none for the cross-check.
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
  // The cross-check's folders, given by the caller (none: a name is never a folder, and no
  // folder is made). listFolder: true when path (as a run opens it) is a folder, with the names
  // of the regular files in it whose names do not begin with a dot, in byte order.
  // makeFolder: makes the folder path if it is not there; false when it cannot be had.
  std::function<bool(const std::string& path, std::vector<std::string>& names)> listFolder = {};
  std::function<bool(const std::string& path)> makeFolder = {};
  // Whether files may be created and committed from several threads at once (the real file
  // system: yes; the files in memory of the tests: no, so the cross-check takes turns).
  bool filesFromManyThreads = false;
};

// Runs qvn-compare. An output name that names a log, the country file or another output is
// refused before any log is read; the outputs are written after the comparison, then put in
// place one after another, or none when one could not be written. With --cross-check, runs the
// cross-check (cross_check_run.h). Returns the exit status.
int runCompare(const std::vector<std::string>& args, CompareIo& io);

// The text of --help.
extern const char* const kCompareUsage;

}  // namespace qvn::compare
