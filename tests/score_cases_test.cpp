// Golden runs of the claimed score: each folder of tests/cases-score holds a log, perhaps a small
// country file and arguments, and the score section that its report must hold, worked by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/console.h"
#include "run/driver.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::vector<std::string> caseNames() {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(QVN_SCORE_CASES_DIR)) {
    if (e.is_directory() && fs::exists(e.path() / "expected.txt"))
      names.push_back(e.path().filename());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The files of a case that the run does not read: the working, the expectation, the arguments.
bool isRunInput(const fs::path& p) {
  const std::string n = p.filename();
  return n != "README" && n != "expected.txt" && n != "args";
}

// A section heading of the text report: a line of dashes round a title in spaced letters, as
// "----- C l a i m e d   S c o r e -----". The score table's rules are dashes only.
bool isSectionHeading(const std::string& line) {
  return line.size() > 2 && line.front() == '-' && line.back() == '-' &&
         std::any_of(line.begin(), line.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// The score section of a report: from its heading line up to the next section heading (the
// blank lines before that heading left out) or the end of the report; "" when it has none.
std::string scoreSection(const std::string& report) {
  std::istringstream in(report);
  std::vector<std::string> lines;
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    if (isSectionHeading(line)) {
      if (inside) break;
      inside = line.find("C l a i m e d   S c o r e") != std::string::npos;
    }
    if (inside) lines.push_back(line);
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  std::string section;
  for (const std::string& line : lines) section += line + "\n";
  return section;
}

class ScoreCase : public qvn::testing_support::ScratchFolder,
                  public testing::WithParamInterface<std::string> {};

TEST_P(ScoreCase, SectionMatchesTheScoreWorkedByHand) {
  const fs::path source = fs::path(QVN_SCORE_CASES_DIR) / GetParam();
  const fs::path work = dir;
  for (const auto& e : fs::directory_iterator(source)) {
    if (isRunInput(e.path())) fs::copy(e.path(), work / e.path().filename());
  }
  std::vector<std::string> args = {"--score", "log.cbr", "report.txt"};
  if (fs::exists(source / "args")) {
    args.clear();
    std::istringstream in(readFile(source / "args"));
    for (std::string line; std::getline(in, line);) args.push_back(line);
  }
  qvn::StringSink console;
  std::istringstream input;
  qvn::Console con{console, input, false};
  qvn::runProgram(args, con, work.string());

  ASSERT_TRUE(fs::exists(work / "report.txt")) << console.text;
  EXPECT_EQ(readFile(source / "expected.txt"), scoreSection(readFile(work / "report.txt")))
      << console.text;
}

INSTANTIATE_TEST_SUITE_P(Cases, ScoreCase, testing::ValuesIn(caseNames()),
                         [](const testing::TestParamInfo<std::string>& p) {
                           return qvn::testing_support::caseName(p.param);
                         });

}  // namespace
