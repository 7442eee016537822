// Reading the command line by hand: the options are few, must all come before the names, and
// --help keeps its meaning of the one argument, which a general parser would take everywhere.
#include "run/options.h"

#include <charconv>

namespace qvn {

namespace {

// The value of an option written "--name=VALUE" or "--name VALUE"; at is moved past it.
// nullopt when arg is not that option; an empty error when the value is missing.
std::optional<std::string> valueOf(const std::string& name, const std::vector<std::string>& args,
                                   std::size_t& at, bool& missing) {
  const std::string& arg = args[at];
  if (arg.compare(0, name.size(), name) != 0) return std::nullopt;
  if (arg.size() == name.size()) {
    if (at + 1 >= args.size()) {
      missing = true;
      return std::string();
    }
    return args[++at];
  }
  if (arg[name.size()] != '=') return std::nullopt;
  return arg.substr(name.size() + 1);
}

bool wholeMinutes(const std::string& text, int& minutes) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, minutes);
  return ec == std::errc() && p == end && minutes >= 0 && minutes <= kMaxMinBreak;
}

}  // namespace

Request readCommandLine(const std::vector<std::string>& args, Options& options,
                        std::string& error) {
  if (args.size() == 1 && args[0] == "--help") return Request::kHelp;
  if (args.size() == 1 && args[0] == "--version") return Request::kVersion;
  std::size_t at = 0;
  for (; at < args.size(); ++at) {
    const std::string& arg = args[at];
    if (arg == "--") {
      ++at;
      break;
    }
    if (arg.size() < 3 || arg.compare(0, 2, "--") != 0) break;  // the first name
    bool missing = false;
    if (auto v = valueOf("--json", args, at, missing)) {
      options.json = *v;
    } else if (auto w = valueOf("--html", args, at, missing)) {
      options.html = *w;
    } else if (auto m = valueOf("--min-break", args, at, missing)) {
      int minutes = 0;
      if (!missing && !wholeMinutes(*m, minutes)) {
        error = "qvn: --min-break takes whole minutes from 0 to " + std::to_string(kMaxMinBreak) +
                ", not '" + *m + "'; try 'qvn --help'.";
        return Request::kRefused;
      }
      options.minBreak = minutes;
    } else if (auto k = valueOf("--calls", args, at, missing)) {
      options.calls = *k;
    } else if (arg == "--check") {
      options.check = true;
    } else if (auto q = valueOf("--qsos", args, at, missing)) {
      options.qsos = *q;
    } else if (auto c = valueOf("--cty", args, at, missing)) {
      options.cty = *c;
    } else if (arg == "--score") {
      options.score = true;
    } else if (arg == "--modern") {
      options.modern = true;
    } else if (arg == "--keep-going") {
      options.keepGoing = true;
    } else if (arg == "--help" || arg == "--version") {
      break;  // among other arguments, a name as it always was
    } else {
      error = "qvn: unknown option '" + arg + "'; try 'qvn --help'.";
      return Request::kRefused;
    }
    if (missing) {
      error = "qvn: option '" + arg + "' needs a value; try 'qvn --help'.";
      return Request::kRefused;
    }
    if ((arg.rfind("--json", 0) == 0 && options.json.empty()) ||
        (arg.rfind("--html", 0) == 0 && options.html.empty()) ||
        (arg.rfind("--cty", 0) == 0 && options.cty.empty()) ||
        (arg.rfind("--qsos", 0) == 0 && options.qsos.empty()) ||
        (arg.rfind("--calls", 0) == 0 && options.calls.empty())) {
      error = "qvn: option '" + arg + "' needs a file name; try 'qvn --help'.";
      return Request::kRefused;
    }
  }
  options.names.assign(args.begin() + static_cast<long>(at), args.end());
  return Request::kRun;
}

bool scoreAsked(const Options& options) {
  return options.score || !options.qsos.empty() || checksAsked(options);
}

bool checksAsked(const Options& options) { return options.check || !options.calls.empty(); }


}  // namespace qvn
