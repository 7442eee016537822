// --modern's second pass over present-day logs, seen through whole runs: the time forms, tabs as
// blanks on the line shown as the log has it, every OPERATORS: line in the document and on the
// page, the page's country-file notice, and the bands above 10 m named on the page.
#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "base/memory_files.h"
#include "run/driver.h"

namespace qvn {
namespace {

struct LogRun {
  MemoryFiles files;
  StringSink out;
  std::istringstream in;
  std::string log;
  int status = -1;
  std::string cty;
  LogRun(std::string text, std::vector<std::string> args, std::string ctyText = {})
      : log(std::move(text)), cty(std::move(ctyText)) {
    files.add("log.cbr", log);
    if (!cty.empty()) files.add("CTY.DAT", cty);
    Console con{out, in, false};
    args.push_back("log.cbr");
    args.push_back("report.txt");
    status = runProgram(args, con, ".", files);
  }
  std::string file(const std::string& name) const {
    const std::string* f = files.written(name);
    return f ? *f : std::string();
  }
  nlohmann::json document() const { return nlohmann::json::parse(file("doc.json")); }
};

// ---- the time field

struct TimeCase {
  const char* time;
  int minutes;  // the minute of the day it is read as; -1: a bad line
};

const TimeCase kTimes[] = {
    {"1903", 1143},
    {"19.03", 1143},
    {"19:03", 1143},
    {"9:05", 545},
    {"0.00", 0},
    {"23:59", 1439},
    {"2359", 1439},
    {"190", -1},
    {"19030", -1},
    {"19.3", -1},
    {"24:00", -1},
    {"19:60", -1},
    {"19-03", -1},
    {".1903", -1},
    {"1903Z", -1},
    {"19a3", -1},
    {"/903", -1},
    {":903", -1},
    {"19\xb9"
     "3",
     -1},
};

TEST(PresentDayTime, FourDigitsOrHoursAndMinutesWithAPointOrAColon) {
  for (const TimeCase& c : kTimes) {
    const std::string log =
        "START-OF-LOG: 3.0\nCONTEST: CQ-WW-CW\nCALLSIGN: K1ZZZ\nCATEGORY-OPERATOR: SINGLE-OP\n"
        "QSO: 14025 CW 2024-11-23 " +
        std::string(c.time) + " K1ZZZ 599 05 DL1ABC 599 14\nEND-OF-LOG:\n";
    LogRun run(log, {"--modern", "--keep-going", "--json", "doc.json"});
    const nlohmann::json d = run.document();
    if (c.minutes < 0) {
      EXPECT_EQ(run.status, kStatusLeftOut) << c.time;
      EXPECT_NE(run.out.text.find("A QSO time (HHMM) was expected in position 26"),
                std::string::npos)
          << c.time << "\n"
          << run.out.text;
      continue;
    }
    ASSERT_EQ(run.status, kStatusDone) << c.time << "\n" << run.out.text;
    char want[32];
    std::snprintf(want, sizeof want, "2024-11-23T%02d:%02dZ", c.minutes / 60, c.minutes % 60);
    EXPECT_EQ(d["operating"]["firstQso"], want) << c.time;
  }
}

// Without --modern the time is read as before: its leading number (19.03 is 00:19).
TEST(PresentDayTime, TheDefaultReadingKeepsItsLeadingNumber) {
  LogRun run(
      "START-OF-LOG: 3.0\nCONTEST: CQ-WW-CW\nCALLSIGN: K1ZZZ\nCATEGORY-OPERATOR: SINGLE-OP\n"
      "QSO: 14025 CW 2024-11-23 19.03 K1ZZZ 599 05 DL1ABC 599 14\nEND-OF-LOG:\n",
      {"--json", "doc.json"});
  ASSERT_EQ(run.status, kStatusDone) << run.out.text;
  EXPECT_EQ(run.document()["operating"]["firstQso"], "2024-11-23T00:19Z");
}

// ---- tabs

// A tab separates fields as a blank does; a bad line is shown with its tabs, as the log has it.
TEST(PresentDayTabs, SeparateFieldsAndStayInTheLineShown) {
  const std::string head =
      "START-OF-LOG: 3.0\nCONTEST: CQ-WW-CW\nCALLSIGN: K1ZZZ\nCATEGORY-OPERATOR: SINGLE-OP\n";
  LogRun run(head +
                 "QSO: 14025\tCW\t2024-11-23\t1903\tK1ZZZ\t599\t05\tDL1ABC\t599\t14\n"
                 "QSO: 14026\tCW\t2024-11-23\t1904\tK1ZZZ\t599\t05\tDL2ABC\tx59\t14\n"
                 "END-OF-LOG:\n",
             {"--modern", "--keep-going", "--json", "doc.json"});
  EXPECT_EQ(run.status, kStatusLeftOut) << run.out.text;
  EXPECT_EQ(run.document()["totals"]["net"], 1);
  EXPECT_NE(
      run.out.text.find("QSO: 14026\tCW\t2024-11-23\t1904\tK1ZZZ\t599\t05\tDL2ABC\tx59\t14\n"),
      std::string::npos)
      << run.out.text;
}

// ---- the operators

const char* const kOperatorsHead =
    "START-OF-LOG: 3.0\nCONTEST: CQ-WW-CW\nCALLSIGN: K3LR\nCATEGORY-OPERATOR: MULTI-OP\n";
const char* const kOneQso =
    "QSO: 14025 CW 2024-11-23 1903 K3LR 599 05 DL1ABC 599 14\nEND-OF-LOG:\n";

TEST(Operators, EveryCallOfEveryLineInOrderOnceEach) {
  for (const bool modern : {false, true}) {
    std::vector<std::string> args = {"--json", "doc.json", "--html", "page.html"};
    if (modern) args.insert(args.begin(), "--modern");
    LogRun run(std::string(kOperatorsHead) +
                   "OPERATORS: K3LR K3UA, WF7T\nOPERATORS: N2NC  K3UA\nOPERATORS: DL1QQ\n" +
                   kOneQso,
               args);
    ASSERT_EQ(run.status, kStatusDone) << run.out.text;
    EXPECT_EQ(run.document()["log"]["operators"], "K3LR K3UA WF7T N2NC DL1QQ");
    EXPECT_NE(run.file("page.html").find("<dt>Operators</dt><dd>K3LR K3UA WF7T N2NC DL1QQ</dd>"),
              std::string::npos);
    // The report and the console echo each line as they always have.
    EXPECT_NE(run.file("report.txt").find("OPERATORS: N2NC  K3UA\n"), std::string::npos);
  }
}

TEST(Operators, OneLineAsItStands) {
  LogRun run(std::string(kOperatorsHead) + "OPERATORS: N3ZZ, K9YC, K6MI\n" + kOneQso,
             {"--json", "doc.json"});
  EXPECT_EQ(run.document()["log"]["operators"], "N3ZZ, K9YC, K6MI");
  LogRun none(std::string(kOperatorsHead) + kOneQso, {"--json", "doc.json"});
  EXPECT_EQ(none.document()["log"]["operators"], "");
}

// ---- the page's country-file notice

TEST(CountryFileNotice, AContestThatUsesNoneSaysSo) {
  const std::string fd =
      "START-OF-LOG: 3.0\nCONTEST: ARRL-FD\nCALLSIGN: K1ABC\nCATEGORY-OPERATOR: SINGLE-OP\n"
      "QSO: 14040 CW 2024-06-22 1800 K1ABC 2A CT W9XYZ 3A IL\nEND-OF-LOG:\n";
  // The file is there, and Field Day's statistics read none.
  LogRun run(
      fd, {"--modern", "--html", "page.html"},
      "United States:            05:  08:  NA:   37.53:    91.67:     5.0:  K:\n    K,N,W;\n");
  ASSERT_EQ(run.status, kStatusDone) << run.out.text;
  const std::string page = run.file("page.html");
  EXPECT_NE(page.find("<p>This contest's statistics use no country file.</p>"), std::string::npos);
  EXPECT_EQ(page.find("No country file was loaded"), std::string::npos);
  // A contest that uses one, without the file, still says that none was loaded.
  LogRun cqww(
      "START-OF-LOG: 3.0\nCONTEST: CQ-WW-CW\nCALLSIGN: K1ZZZ\nCATEGORY-OPERATOR: SINGLE-OP\n" +
          std::string("QSO: 14025 CW 2024-11-23 1903 K1ZZZ 599 05 DL1ABC 599 14\nEND-OF-LOG:\n"),
      {"--html", "page.html"});
  EXPECT_NE(cqww.file("page.html").find("<p>No country file was loaded.</p>"), std::string::npos);
}

// ---- the bands above 10 m on the page

TEST(PageBandsAbove10m, NamedInTheTablesAndTheLegendNeverOthers) {
  const std::string log =
      "START-OF-LOG: 3.0\nCONTEST: ARRL-VHF-JAN\nCATEGORY-OPERATOR: SINGLE-OP\n"
      "QSO: 50125 PH 2025-01-18 1900 K1ABC FN42 W1AW FN31\n"
      "QSO: 144200 PH 2025-01-18 1901 K1ABC FN42 W1AW FN31\n"
      "QSO: 14025 CW 2025-01-18 2001 K1ABC FN42 K2XYZ FN32\nEND-OF-LOG:\n";
  LogRun run(log, {"--modern", "--html", "page.html"});
  ASSERT_EQ(run.status, kStatusDone) << run.out.text;
  const std::string page = run.file("page.html");
  // The rate table: a head and a cell of each band after the 10 m column, the row adding up.
  EXPECT_NE(page.find("<th scope=\"col\">10</th><th scope=\"col\">50</th><th "
                      "scope=\"col\">144</th><th scope=\"col\">Rate</th>"),
            std::string::npos);
  EXPECT_NE(page.find("<tr><th scope=\"row\">1900</th><td>2025-01-18</td><td>0</td><td>0</td>"
                      "<td>0</td><td>0</td><td>0</td><td>0</td><td>1</td><td>1</td><td>2</td>"),
            std::string::npos);
  // The hourly chart's legend names them, each in a colour of its own; no "others".
  EXPECT_NE(page.find("class=\"key v0\""), std::string::npos);
  EXPECT_NE(page.find("<span class=\"sw v0\"></span>50 MHz</li>"), std::string::npos);
  EXPECT_NE(page.find("<span class=\"sw v1\"></span>144 MHz</li>"), std::string::npos);
  EXPECT_NE(page.find("class=\"bar v1\""), std::string::npos);
  EXPECT_EQ(page.find(">others</li>"), std::string::npos);
  EXPECT_NE(page.find(".v0{fill:var(--v0)}"), std::string::npos);
  // Without --modern the page is as it was: no colours of its own for bands it does not read.
  LogRun old(log, {"--html", "page.html"});
  EXPECT_EQ(old.file("page.html").find("--v0"), std::string::npos);
}

}  // namespace
}  // namespace qvn
