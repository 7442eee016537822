// The console on a terminal: cleared before the banner, and the progress count drawn in place
// at the second column of the twenty-third row, with no line of its own. The report file: an
// older file of its name ends up holding the new report and nothing else, or stays as it was.
#include "run/driver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/memory_files.h"
#include "test_support.h"

namespace qvn {
namespace {

// A whole run as a user at a terminal makes it: the log read from and the report written to a
// real folder.
class TerminalConsole : public testing_support::ScratchFolder {};

TEST_F(TerminalConsole, ClearsTheScreenAndDrawsTheProgressInPlace) {
  std::ofstream(path("log.cbr"), std::ios::binary)
      << testing_support::logOfDistinctCalls("CQ-WPX-CW", "SINGLE-OP", 100);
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

// A run over files in memory: the log, and what standard input types.
struct MemoryRun {
  MemoryFiles files;
  StringSink out;
  std::istringstream in;
  Console con{out, in, false};
  int run(const std::vector<std::string>& args, const std::string& typed = "") {
    in.str(typed);
    in.clear();
    out.text.clear();
    return runProgram(args, con, ".", files);
  }
};

const std::string kLog =
    "CONTEST: CQ-WW-CW\nCATEGORY-OPERATOR: SINGLE-OP\n"
    "QSO: 14025 CW 2022-11-26 1200 K1ABC 599 5 W1AW 599 5\n"
    "QSO: 14025 CW 2022-11-26 1201 K1ABC 599 5 DL1ABC 599 14\nEND-OF-LOG:\n";
const std::string kStops =
    "CONTEST: CQ-WW-CW\nCATEGORY-OPERATOR: SINGLE-OP\n"
    "QSO: 14025 CW 2022-11-26 1200 K1ABC 599 5 W1AW 599 5\n"
    "QSO: 14025 CW 2022-11-26 1100 K1ABC 599 5 DL1ABC 599 14\n";
const std::string kCountries =
    "United States:            05:  08:  NA:   37.53:    91.67:     5.0:  K:\n    K,W;\n"
    "Germany:                  14:  28:  EU:   51.00:   -10.00:    -1.0:  DL:\n    DL;\n";

bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A report whose writing fails at any point (a full disk) leaves the older report as it was,
// says so, claims no success, and fails the run, also when the log stopped it early.
TEST(ReportFile, AFailedWriteLeavesTheOlderReportAndFailsTheRun) {
  for (const std::string* log : {&kLog, &kStops}) {
    MemoryRun whole;
    whole.files.add("log.cbr", *log);
    whole.run({"log.cbr", "report.txt"});
    const std::size_t size = whole.files.written("report.txt")->size();
    for (std::size_t failAfter : {std::size_t{0}, size / 2, size - 1}) {
      MemoryRun m;
      m.files.add("log.cbr", *log);
      m.files.putWritten("report.txt", "the older report\n");
      m.files.failAfter = failAfter;
      EXPECT_EQ(m.run({"log.cbr", "report.txt"}), kStatusNoFile) << failAfter;
      EXPECT_TRUE(endsWith(m.out.text, "\nError: Can't write report.txt.\n")) << m.out.text;
      EXPECT_EQ(m.out.text.find("Done"), std::string::npos);
      EXPECT_EQ(*m.files.written("report.txt"), "the older report\n");
    }
  }
}

// The country file is never taken as the report's name, as given or typed, in any spelling.
TEST(ReportName, TheCountryFileIsRefused) {
  for (const char* name : {"CTY.DAT", "cty.dat", "./CTY.DAT", "./cty.dat", "x/../CTY.DAT"}) {
    MemoryRun m;
    m.files.add("log.cbr", kLog);
    m.files.add("CTY.DAT", kCountries);
    EXPECT_EQ(m.run({"log.cbr", name}), kStatusNoFile) << name;
    EXPECT_TRUE(endsWith(m.out.text, "\nUse a different output Filename.\n")) << m.out.text;
    EXPECT_EQ(m.files.writtenCount(), 0u);
    // Typed, it is refused and asked for again.
    EXPECT_EQ(m.run({}, std::string("log.cbr\n") + name + "\nreport.txt\n"), kStatusDone);
    EXPECT_NE(m.out.text.find("\nUse a different output Filename.\nEnter the Filename to use"),
              std::string::npos);
    EXPECT_NE(m.files.written("report.txt"), nullptr);
    EXPECT_EQ(m.files.written(name), nullptr);
  }
}

// A CTY.DAT that is no regular file counts as absent, so cty.dat serves; a file that yields no
// country record is not loaded and says so.
TEST(CountryFile, OneThatCannotServeIsNotLoaded) {
  MemoryRun folder;
  folder.files.add("log.cbr", kLog);
  folder.files.addFolder("CTY.DAT");
  folder.files.add("cty.dat", kCountries);
  EXPECT_EQ(folder.run({"log.cbr", "report.txt"}), kStatusDone);
  EXPECT_NE(folder.files.written("report.txt")->find("C o u n t r y   S u m m a r y"),
            std::string::npos);

  const std::string nuls(3000, '\0'), longLine(100000, 'x');
  for (const std::string* text : {&nuls, &longLine}) {
    MemoryRun m;
    m.files.add("log.cbr", kLog);
    m.files.add("cty.dat", *text);
    EXPECT_EQ(m.run({"log.cbr", "report.txt"}), kStatusDone);
    const std::string notice =
        "\n==> cty.dat holds no country record.  Country Stats will not be produced.\n";
    EXPECT_NE(m.out.text.find(notice), std::string::npos) << m.out.text;
    const std::string& report = *m.files.written("report.txt");
    EXPECT_NE(report.find(notice), std::string::npos);
    EXPECT_EQ(report.find("C o u n t r y   S u m m a r y"), std::string::npos);
  }
}

// Typed names: bounded at 4,096 characters, and a CR dropped only before the line feed.
TEST(TypedNames, AreBoundedAndKeepACarriageReturnNotBeforeALineFeed) {
  struct Case {
    std::string typed;
    int status;
    std::string consoleEnd;
  };
  const std::string longest(4096, 'a');
  const Case cases[] = {
      {std::string(10000, 'a') + "\n", kStatusNoFile, "\nError: The filename is too long.\n"},
      {std::string(4097, 'a'), kStatusNoFile, "\nError: The filename is too long.\n"},
      {longest + "\r\n", kStatusNoFile, "\nError: Can't find " + longest + ".\n"},
      {"log.cbr\r", kStatusNoFile, "\nError: Can't find log.cbr\r.\n"},
      {"log.cbr\r\nreport.txt\r", kStatusDone, "\n\nDone\n"},
      {"log.cbr\r\n" + std::string(5000, 'r'), kStatusNoFile, "\nError: The filename is too long.\n"},
  };
  for (const Case& c : cases) {
    MemoryRun m;
    m.files.add("log.cbr", kLog);
    EXPECT_EQ(m.run({}, c.typed), c.status) << c.typed.substr(0, 20);
    EXPECT_TRUE(endsWith(m.out.text, c.consoleEnd)) << m.out.text.substr(0, 300);
  }
}

}  // namespace
}  // namespace qvn
