// The whole program run over in-memory files, as the command line's and the document's tests
// give it small logs: a single-operator log of a contest and QSO: lines of the signal-report
// layout.
#pragma once

#include <cstddef>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/console.h"
#include "base/memory_files.h"
#include "run/driver.h"

namespace qvn::testing_support {

// The whole program over in-memory files, with no console input.
class Program {
 public:
  void add(const std::string& name, std::string text) {
    texts_[name] = std::move(text);
    files_.add(name, texts_[name]);
  }
  int run(const std::vector<std::string>& args) {
    StringSink out;
    std::istringstream in;
    Console con{out, in, false};
    const int status = runProgram(args, con, ".", files_);
    console = out.text;
    return status;
  }
  const std::string* written(const std::string& name) const { return files_.written(name); }
  std::size_t writtenCount() const { return files_.writtenCount(); }
  MemoryFiles& files() { return files_; }
  // The document written under the name, parsed (which holds it to be valid UTF-8), or null.
  nlohmann::json document(const std::string& name = "d.json") const {
    const std::string* t = files_.written(name);
    return t ? nlohmann::json::parse(*t) : nlohmann::json();
  }

  std::string console;

 private:
  MemoryFiles files_;
  std::map<std::string, std::string> texts_;
};

// A single-operator log of the contest with these QSO: lines.
inline std::string logOf(const std::string& contest, const std::vector<std::string>& qsos,
                         const std::string& moreHeader = "") {
  std::string log = "START-OF-LOG: 3.0\nCONTEST: " + contest +
                    "\nCALLSIGN: K1ZZ\nCATEGORY-OPERATOR: SINGLE-OP\n" + moreHeader;
  for (const std::string& q : qsos) log += q;
  return log + "END-OF-LOG:\n";
}

// A QSO: line of the signal-report layout; when is "YYYY-MM-DD HHMM", exch the zone received.
inline std::string qso(const std::string& when, const std::string& call, const char* freq = "14025",
                       const char* exch = "5") {
  return std::string("QSO: ") + freq + " CW " + when + " K1ZZ 599 5 " + call + " 599 " + exch +
         "\n";
}

// QSOs on 20 m at the given times, each with a call of its own.
inline std::vector<std::string> qsosAt(const std::vector<std::string>& times) {
  std::vector<std::string> q;
  for (std::size_t i = 0; i < times.size(); ++i)
    q.push_back(qso(times[i], "N" + std::to_string(i) + "XX"));
  return q;
}

}  // namespace qvn::testing_support
