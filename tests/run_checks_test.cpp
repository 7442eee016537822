// The checks of a log as a run makes them: a log with one finding of each kind the one log can
// show, a clean log with none, and the list of known calls of --calls, read back from the run.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "base/memory_files.h"
#include "run/driver.h"

namespace qvn {
namespace {

const std::string kCountryFile =
    "United States:            05:  08:  NA:   37.53:    91.67:     5.0:  K:\n"
    "    AA,K,N,W;\n"
    "Fed. Rep. of Germany:     14:  28:  EU:   51.00:   -10.00:    -1.0:  DL:\n"
    "    DA,DL;\n"
    "Japan:                    25:  45:  AS:   36.40:  -138.38:    -9.0:  JA:\n"
    "    JA;\n";

struct CheckRun {
  MemoryFiles files;
  StringSink console;
  std::istringstream input;
  std::vector<std::string> texts;
  int status = -1;

  void add(const std::string& name, std::string text) {
    texts.reserve(8);
    texts.push_back(std::move(text));
    files.add(name, texts.back());
  }
  nlohmann::json run(std::vector<std::string> options, const std::vector<std::string>& qsos) {
    std::string log =
        "START-OF-LOG: 3.0\nCONTEST: CQ-WW-CW\nCALLSIGN: K1ZZ\nCATEGORY: SINGLE-OP ALL HIGH\n";
    for (const std::string& q : qsos) log += "QSO: " + q + "\n";
    add("log.cbr", log + "END-OF-LOG:\n");
    add("cty.dat", kCountryFile);
    Console con{console, input, false};
    options.insert(options.end(), {"--json", "run.json", "log.cbr", "report.txt"});
    status = runProgram(options, con, ".", files);
    const std::string* doc = files.written("run.json");
    return doc ? nlohmann::json::parse(*doc)["checks"] : nlohmann::json();
  }
  std::string report() const {
    const std::string* r = files.written("report.txt");
    return r ? *r : "";
  }
};

// Lines 5 on: the header holds four lines.
const std::vector<std::string> kCleanLog = {
    "14025 CW 2024-11-23 1200 K1ZZ 599 05 DL1ABC 599 14",
    "14026 CW 2024-11-23 1201 K1ZZ 599 05 JA1XYZ 599 25",
    "7025 CW 2024-11-23 1300 K1ZZ 599 05 DL1ABC 599 14",
};

TEST(RunChecks, ACleanLogHasNoFinding) {
  CheckRun r;
  const nlohmann::json c = r.run({"--check"}, kCleanLog);
  ASSERT_EQ(r.status, 0) << r.console.text;
  EXPECT_EQ(c["state"], "checked");
  EXPECT_EQ(c["findings"].size(), 0u);
  EXPECT_NE(r.report().find("B e f o r e   Y o u   S u b m i t"), std::string::npos);
}

TEST(RunChecks, FindingsOfOneLogByKind) {
  CheckRun r;
  std::vector<std::string> log = kCleanLog;
  log.push_back("14027 CW 2024-11-23 1400 K1ZZ 599 05 K1ZZ 599 05");    // line 8: own call
  log.push_back("14028 CW 2024-11-23 1401 K1ZZ 599 05 599 599 14");     // line 9: not a call
  log.push_back("10110 CW 2024-11-23 1402 K1ZZ 599 05 DL2AA 599 14");   // line 10: 30 m
  log.push_back("21025 CW 2024-11-25 0100 K1ZZ 599 05 DL3BB 599 14");   // line 11: after the end
  log.push_back("21026 CW 2024-11-24 0200 K1ZZ 599 05 JA1XYZ 599 24");  // line 12: JA1XYZ was 25
  const nlohmann::json c = r.run({"--check"}, log);
  ASSERT_EQ(r.status, 0) << r.console.text;
  std::vector<std::pair<std::string, int>> got;
  for (const nlohmann::json& f : c["findings"]) got.emplace_back(f["kind"], f["line"]);
  const std::vector<std::pair<std::string, int>> expected = {
      {"own call", 8},
      {"not a call", 9},
      {"outside the bands", 10},
      {"outside the period", 11},
      {"same call, different exchanges", 12},
      // and zone 24 is none of Japan's in the country file, which lists zone 25 only
      {"exchange against the country file and the lists", 12},
  };
  EXPECT_EQ(got, expected) << c["findings"].dump(1);
  // The contest's weekend: Saturday 0000 to Sunday 2359 of the weekend of most QSOs.
  EXPECT_EQ(c["period"]["first"], "2024-11-23T00:00Z");
  EXPECT_EQ(c["period"]["last"], "2024-11-24T23:59Z");
}

TEST(RunChecks, KnownCallsFindBustedCallsAndUniques) {
  CheckRun r;
  r.add("calls.txt", "# known calls\nDL1ABC\nJA1XYZ\nK1ZZ\n");
  std::vector<std::string> log = kCleanLog;
  log.push_back("14029 CW 2024-11-23 1500 K1ZZ 599 05 DL1ABD 599 14");  // line 8: one edit
  log.push_back("14030 CW 2024-11-23 1501 K1ZZ 599 05 JA9QQQ 599 25");  // line 9: worked once
  const nlohmann::json c = r.run({"--calls", "calls.txt"}, log);
  ASSERT_EQ(r.status, 0) << r.console.text;
  EXPECT_EQ(c["knownCalls"]["calls"], 3);
  EXPECT_EQ(c["totals"]["possible busted calls"]["found"], 1);
  EXPECT_EQ(c["totals"]["uniques"]["found"], 1);
  EXPECT_EQ(r.report().find("B e f o r e"), std::string::npos);  // no --check: no section
}

TEST(RunChecks, AListOfCallsThatCannotBeReadStopsTheRunBeforeAnyOutput) {
  CheckRun r;
  r.run({"--check", "--calls", "missing.txt"}, kCleanLog);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.console.text.find("Can't find missing.txt"), std::string::npos);
  EXPECT_EQ(r.files.writtenCount(), 0u);
}

}  // namespace
}  // namespace qvn
