// Helpers for the unit tests: a run over an in-memory console and in-memory files, a country
// file loaded from a text, readable names for the cases of a table, and a real folder.
#pragma once

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stdlib.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "accounting/dupesheet.h"
#include "accounting/tallies.h"
#include "base/memory_files.h"
#include "geography/ctyfile.h"
#include "reader/run_model.h"
#include "run/driver.h"
#include "run/place.h"

namespace qvn::testing_support {

// A whole run of the program on a log held in memory as log.cbr, with the options given
// before the names, the report as report.txt; the document, when asked, as doc.json.
struct WholeRun {
  MemoryFiles files;
  StringSink out;
  std::istringstream in;
  std::string log;
  int status = -1;

  WholeRun(std::string text, std::vector<std::string> args) : log(std::move(text)) {
    files.add("log.cbr", log);
    Console con{out, in, false};
    args.push_back("log.cbr");
    args.push_back("report.txt");
    status = runProgram(args, con, ".", files);
  }
  std::string report() const {
    const std::string* r = files.written("report.txt");
    return r ? *r : std::string();
  }
  nlohmann::json document() const {
    const std::string* d = files.written("doc.json");
    return d ? nlohmann::json::parse(*d) : nlohmann::json();
  }
};

// A run whose console and report are memory buffers and whose files are in memory, set up as
// the driver sets it up. Nothing it reads or writes touches the disk.
struct TestRun {
  StringSink consoleText, reportText;
  std::istringstream input;
  Console console{consoleText, input, false};
  MemoryFiles files;
  std::unique_ptr<RunModel> model;

  TestRun() {
    model = std::make_unique<RunModel>();
    model->prefixes.startofctypfx = std::make_unique<CtyEntry[]>(kPrefixEntries);
    setUpDupesheet(model->sheet, false);
  }
  RunModel& s() { return *model; }
  RunPlace place() { return {console, files, "."}; }

  // Puts a file where the run reads it; the run keeps the text.
  void addFile(const std::string& name, std::string text) {
    files.add(name, texts_[name] = std::move(text));
  }

  // Counts the contact of the record as the reading loop does.
  void count() {
    RunModel& m = *model;
    countContact(m.record.qso, m.header, m.sheet, m.hours, m.tallies, m.prefixes, consoleText,
                 reportText);
  }

 private:
  std::map<std::string, std::string> texts_;
};

// Puts text in place as CTY.DAT and loads it into the test run, as the first QSO: record does.
inline void loadCountryText(TestRun& t, std::string text) {
  t.addFile("CTY.DAT", std::move(text));
  loadCountryFile(t.s().prefixes, t.files, ".", t.consoleText, t.reportText);
  seedCountryNames(t.s().tallies, t.s().prefixes);
}

// A log of a contest and category with `calls` QSOs, each with a call of its own.
inline std::string logOfDistinctCalls(const std::string& contest, const std::string& category,
                                      int calls) {
  std::string log = "CONTEST: " + contest + "\nCATEGORY-OPERATOR: " + category + "\n";
  for (int i = 0; i < calls; ++i)
    log += "QSO: 14025 CW 2022-11-26 1200 K1ABC 599 1 C" + std::to_string(i) + " 599 1\n";
  return log + "END-OF-LOG:\n";
}

// The name of a case for the test's name: its text with each character that a test name cannot
// hold as '_', "empty" for an empty text.
inline std::string caseName(std::string_view text) {
  if (text.empty()) return "empty";
  std::string n(text);
  for (char& c : n) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return n;
}

// A fresh folder on the real file system, for a test whose point is a real file: removed after
// the test, also when the test failed.
class ScratchFolder : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "qvn-unit-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr) << pattern;
    dir = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    if (!dir.empty()) std::filesystem::remove_all(dir, ignored);
  }
  std::string path(const std::string& name) const { return dir + "/" + name; }

  std::string dir;
};

// A folder name in the system's temporary folder, for a test that removes it itself.
inline std::string tempDir(const std::string& name) {
  return (std::filesystem::temp_directory_path() /
          ("qvn-unit-" + name + "-" + std::to_string(::getpid())))
      .string();
}

}  // namespace qvn::testing_support
