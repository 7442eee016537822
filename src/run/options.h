// The command line: the options that come first, taken out before the two file names, and
// the names that are left, which follow the rules of a run without options.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qvn {

struct Options {
  std::string json;                // --json FILE: the document of the run, or empty
  std::string html;                // --html FILE: the HTML report, or empty
  std::optional<int> minBreak;     // --min-break MINUTES: the shortest off period
  bool modern = false;             // --modern: read the log as today's Cabrillo 3 writes it
  bool keepGoing = false;          // --keep-going: leave a bad QSO: record out and read on
  bool score = false;              // --score: the claimed score's section in the report
  std::string cty;                 // --cty FILE: the score's country file, or empty
  std::string qsos;                // --qsos FILE: each QSO with its score as CSV, or empty
  bool check = false;              // --check: what a log checker will find, in the report
  std::string calls;               // --calls FILE: the known active calls, or empty
  std::vector<std::string> names;  // what is left: the log and the report, when two
};

constexpr int kMaxMinBreak = 99999;

// What the command line asks for.
enum class Request { kRun, kHelp, kVersion, kRefused };

// Reads args (after the program name). Options come first; "--" ends them, so a name that
// begins with "--" can still be given after it. --help and --version are options only as the
// one argument. kRefused comes with the message to print in error.
Request readCommandLine(const std::vector<std::string>& args, Options& options, std::string& error);

// True when the run works out the claimed score: --score and --qsos, and the checks, which go by
// it. The document and the page then hold it too; without, their score says it was not asked.
bool scoreAsked(const Options& options);

// True when the run makes the checks of the log: --check, or --calls. The document and the page
// then hold them too.
bool checksAsked(const Options& options);

}  // namespace qvn
