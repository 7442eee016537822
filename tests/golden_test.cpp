// End-to-end golden runs: each folder of tests/cases holds a log (and country file), the
// arguments and console input of one run, and the report, console text and status it must give.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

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
  for (const auto& e : fs::directory_iterator(QVN_CASES_DIR)) {
    if (e.is_directory() && fs::exists(e.path() / "expected")) names.push_back(e.path().filename());
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool isCaseInput(const fs::path& p) {
  std::string n = p.filename();
  return n != "expected" && n != "README" && n.rfind("make-", 0) != 0;
}

// Each case runs in a real folder of its own, removed after the case: a case may be about the
// files themselves (a folder given as the log, a report that cannot be created, a file named
// twice under two spellings), which only a real file system shows.
class GoldenCase : public qvn::testing_support::ScratchFolder,
                   public testing::WithParamInterface<std::string> {};

TEST_P(GoldenCase, ReportConsoleAndStatusMatch) {
  const fs::path source = fs::path(QVN_CASES_DIR) / GetParam();
  const fs::path work = dir;
  for (const auto& e : fs::directory_iterator(source)) {
    if (isCaseInput(e.path()))
      fs::copy(e.path(), work / e.path().filename(), fs::copy_options::recursive);
  }
  std::vector<std::string> args = {"log.cbr", "report.txt"};
  if (fs::exists(work / "args")) {
    args.clear();
    std::istringstream in(readFile(work / "args"));
    for (std::string line; std::getline(in, line);) args.push_back(line);
    fs::remove(work / "args");
  }
  std::istringstream input(fs::exists(work / "stdin") ? readFile(work / "stdin") : "");
  fs::remove(work / "stdin");

  qvn::StringSink console;
  qvn::Console con{console, input, false};
  int status = qvn::runProgram(args, con, work.string());

  EXPECT_EQ(readFile(source / "expected" / "status"), std::to_string(status) + "\n");
  EXPECT_EQ(readFile(source / "expected" / "console.txt"), console.text);
  for (const auto& e : fs::directory_iterator(source / "expected")) {
    std::string name = e.path().filename();
    if (name == "status" || name == "console.txt") continue;
    ASSERT_TRUE(fs::exists(work / name)) << name << " was not written";
    EXPECT_EQ(readFile(e.path()), readFile(work / name)) << "in " << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, GoldenCase, testing::ValuesIn(caseNames()),
                         [](const testing::TestParamInfo<std::string>& p) {
                           return qvn::testing_support::caseName(p.param);
                         });

}  // namespace
