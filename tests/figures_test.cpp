// The figures are worked out once, before any output: the run's document built from a model
// read without the text report is the document of the whole run, for every golden case.
#include "accounting/figures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/memory_files.h"
#include "base/text_file.h"
#include "contest/contest.h"
#include "export/document.h"
#include "run/driver.h"
#include "run/reading_loop.h"
#include "test_support.h"

namespace qvn {
namespace {

namespace fs = std::filesystem;

std::string fileText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The golden cases run with the two names alone, their log and country file, to a complete
// report.
std::vector<std::string> plainCases() {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(QVN_CASES_DIR)) {
    if (!fs::exists(e.path() / "log.cbr") || fs::exists(e.path() / "args") ||
        fs::exists(e.path() / "stdin") || fileText(e.path() / "expected" / "status") != "0\n")
      continue;
    names.push_back(e.path().filename());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class FiguresOnce : public testing::TestWithParam<std::string> {};

TEST_P(FiguresOnce, TheDocumentOfAModelReadWithoutTheReportIsTheRunsDocument) {
  const fs::path dir = fs::path(QVN_CASES_DIR) / GetParam();
  const std::string log = fileText(dir / "log.cbr");
  std::string cty;
  for (const char* name : {"CTY.DAT", "cty.dat"}) {
    if (fs::exists(dir / name)) cty = fileText(dir / name);
  }
  auto filesOfTheCase = [&](MemoryFiles& files) {
    files.add("log.cbr", log);
    if (!cty.empty()) files.add("CTY.DAT", cty);
  };

  // The whole run, its report written before the document.
  MemoryFiles whole;
  filesOfTheCase(whole);
  StringSink out;
  std::istringstream in;
  Console console{out, in, false};
  // With the score and the checks, which the document then holds as well.
  const int status = runProgram({"--score", "--check", "--json", "d.json", "log.cbr", "r.txt"},
                                console, ".", whole);
  ASSERT_EQ(status, kStatusDone);
  const std::string* expected = whole.written("d.json");
  ASSERT_NE(expected, nullptr);

  // The same log read into a model, its figures worked out, and no report section written.
  MemoryFiles files;
  filesOfTheCase(files);
  StringSink console2, report;
  Console quiet{console2, in, false};
  const RunPlace place{quiet, files, "."};
  auto m = std::make_unique<RunModel>();
  setUpDupesheet(m->sheet, false);
  m->facts.cabfilename = "log.cbr";
  m->facts.outfilename = "r.txt";
  m->score.asked = true;  // the document holds the score and the checks
  m->checks.asked = true;
  m->score.keepLines = true;
  m->style.asked = true;  // and run or S&P
  TextFile text;
  ASSERT_TRUE(text.open(files.openRead("log.cbr")));
  ASSERT_EQ(readLog(*m, text, place, report), LoopEnd::kLogRead);
  workOutFigures(m->figures, m->header, m->sheet, m->hours, m->tallies, m->prefixes,
                 contestRow(m->header).minBreak);
  workOutScore(m->score);
  finishChecks(m->checks);
  workOutOperatingStyle(m->style);
  const RunEnd end{status, [](const Problem&) { return std::string(); }};
  EXPECT_EQ(documentText(runDocument(*m, end)), *expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, FiguresOnce, testing::ValuesIn(plainCases()),
                         [](const testing::TestParamInfo<std::string>& p) {
                           return testing_support::caseName(p.param);
                         });

}  // namespace
}  // namespace qvn
