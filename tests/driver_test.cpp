// The console on a terminal: cleared before the banner, and the progress count drawn in place
// at the second column of the twenty-third row, with no line of its own. The report file: an
// older file of its name ends up holding the new report and nothing else.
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

std::string fileText(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// A report is written over an older file of its name, longer or shorter, or on a run that
// stops early: each time the file holds exactly what a new file would.
TEST(ReportFile, AnOlderFileOfItsNameHoldsOnlyTheNewReport) {
  std::string dir = testing_support::tempDir("report-file");
  std::filesystem::create_directories(dir);
  const std::string head = "CONTEST: CQ-WPX-CW\nCATEGORY-OPERATOR: SINGLE-OP\n";
  writeFile(dir + "/log.cbr", head +
                                  "QSO: 14025 CW 2022-11-26 1200 K1ABC 599 1 W1AW 599 5\n"
                                  "QSO: 14025 CW 2022-11-26 1201 K1ABC 599 1 N2XYZ 599 5\n"
                                  "END-OF-LOG:\n");
  writeFile(dir + "/stops.cbr", head +
                                    "QSO: 14025 CW 2022-11-26 1200 K1ABC 599 1 W1AW 599 5\n"
                                    "QSO: 14025 CW 2022-11-26 1100 K1ABC 599 1 N2XYZ 599 5\n");
  struct Case {
    const char* log;
    int status;
  };
  for (const Case& c : {Case{"log.cbr", kStatusDone}, Case{"stops.cbr", kStatusLogError}}) {
    StringSink out;
    std::istringstream in;
    Console con{out, in, false};
    std::filesystem::remove(dir + "/fresh.txt");
    ASSERT_EQ(runProgram({c.log, "fresh.txt"}, con, dir), c.status);
    const std::string fresh = fileText(dir + "/fresh.txt");
    ASSERT_GT(fresh.size(), 100u);
    for (const std::string& old : {std::string(200000, 'x'), std::string(fresh.size() + 1, 'y'),
                                   std::string("z"), std::string()}) {
      writeFile(dir + "/old.txt", old);
      EXPECT_EQ(runProgram({c.log, "old.txt"}, con, dir), c.status);
      EXPECT_EQ(fileText(dir + "/old.txt"), fresh) << c.log << " over " << old.size();
    }
  }
  std::filesystem::remove_all(dir);
}

// A report named as the country file empties it before the country file is read, so the run
// finds it empty, as it finds any empty country file.
TEST(ReportFile, NamedAsTheCountryFileItIsEmptiedBeforeItIsRead) {
  std::string dir = testing_support::tempDir("report-cty");
  std::filesystem::create_directories(dir);
  writeFile(dir + "/log.cbr",
            "CONTEST: CQ-WW-CW\nCATEGORY-OPERATOR: SINGLE-OP\n"
            "QSO: 14025 CW 2022-11-26 1200 K1ABC 599 5 W1AW 599 5\nEND-OF-LOG:\n");
  StringSink out;
  std::istringstream in;
  Console con{out, in, false};
  writeFile(dir + "/CTY.DAT", "");
  ASSERT_EQ(runProgram({"log.cbr", "empty.txt"}, con, dir), kStatusDone);
  const std::string withEmptyFile = fileText(dir + "/empty.txt");
  writeFile(dir + "/CTY.DAT",
            "United States:            05:  08:  NA:   37.53:    91.67:     5.0:  K:\n"
            "    K,W;\n");
  EXPECT_EQ(runProgram({"log.cbr", "CTY.DAT"}, con, dir), kStatusDone);
  EXPECT_EQ(fileText(dir + "/CTY.DAT"), withEmptyFile);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace qvn
