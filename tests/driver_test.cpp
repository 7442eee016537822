// The console on a terminal: cleared before the banner, and the progress count drawn in place
// at the second column of the twenty-third row, with no line of its own.
#include "run/driver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "test_support.h"

namespace qvn {
namespace {

TEST(TerminalConsole, ClearsTheScreenAndDrawsTheProgressInPlace) {
  std::string dir = testing_support::tempDir("terminal");
  std::filesystem::create_directories(dir);
  {
    std::ofstream log(dir + "/log.cbr");
    log << "CONTEST: CQ-WPX-CW\nCATEGORY-OPERATOR: SINGLE-OP\n";
    for (int i = 0; i < 100; ++i)
      log << "QSO: 14025 CW 2022-11-26 1200 K1ABC 599 1 C" << i << " 599 1\n";
    log << "END-OF-LOG:\n";
  }
  StringSink out;
  std::istringstream in;
  Console con{out, in, true};
  EXPECT_EQ(runProgram({"log.cbr", "report.txt"}, con, dir), kStatusDone);
  const std::string& t = out.text;
  EXPECT_EQ(t.rfind("\x1b[H\x1b[2JQuorvane           (Version 10g)", 0), 0u);
  EXPECT_NE(t.find("CATEGORY-OPERATOR: SINGLE-OP\x1b[23;2HProcessing QSO number 100"
                   "\x1b[23;2HProcessing QSO number 100\n\nDone\n"),
            std::string::npos)
      << t;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace qvn
