// Helpers for the unit tests: a run over an in-memory console, and a country file loaded
// from a text into a fresh store.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "accounting/dupesheet.h"
#include "geography/ctyfile.h"
#include "base/run.h"

namespace qvn::testing_support {

// A run whose console and report are memory buffers, set up as the driver sets it up.
struct TestRun {
  StringSink consoleText, reportText;
  std::istringstream input;
  Console console{consoleText, input, false};
  std::unique_ptr<Run> run;

  explicit TestRun(const std::string& workdir = ".") {
    run = std::make_unique<Run>(console, workdir);
    resetStore(run->s);
    run->report = &reportText;
    run->s.startofctypfx = std::make_unique<CtyEntry[]>(kPrefixEntries);
    run->s.ctypfx = 1;
    setUpDupesheet(run->s);
    run->s.hoursub = 1;
  }
  Store& s() { return run->s; }
};

// Writes text as CTY.DAT into a fresh folder and loads it into the test run.
inline void loadCountryText(TestRun& t, const std::string& text, const std::string& dir) {
  std::filesystem::create_directories(dir);
  std::ofstream(dir + "/CTY.DAT", std::ios::binary) << text;
  t.run->workdir = dir;
  loadCountryFile(*t.run);
}

inline std::string tempDir(const std::string& name) {
  return (std::filesystem::temp_directory_path() /
          ("qvn-unit-" + name + "-" + std::to_string(::getpid())))
      .string();
}

}  // namespace qvn::testing_support
