// The claimed score as the run works it out: the words of a line, the prefix blocks of North
// America, the score's country file, and whole runs in memory read back from the document.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "base/line_words.h"
#include "base/memory_files.h"
#include "geography/north_american_calls.h"
#include "geography/score_country_file.h"
#include "run/driver.h"

namespace qvn {
namespace {

// ---- The words of a line

std::vector<std::string> plainWords(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text) {
    if (c == '\0') break;
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

std::vector<std::string> wideWords(const std::string& text, int most = 256) {
  wide::Padded<300> buffer;
  std::copy(text.begin(), text.end(), buffer.data());
  buffer.data()[text.size()] = '\0';
  WordAt at[256];
  const int n = wordsOfLine(buffer.data(), at, most);
  std::vector<std::string> words;
  for (int i = 0; i < n; ++i) words.emplace_back(buffer.data() + at[i].start, at[i].length);
  return words;
}

TEST(LineWords, FindsTheWordsAPlainSplitFinds) {
  const std::string lines[] = {
      "",
      "   ",
      "QSO: 14025 CW 2024-11-23 0000 K3LR          599 05     DL1ABC        599 14     0\r\n",
      "word",
      "  sixteen-chars!  and-a-word-that-runs-across-the-block-edge\tend",
      "0123456789abcde f",  // a word ends on the block's last character
      "0123456789abcdef ghi",
      std::string(15, ' ') + "x",  // a word begins on a block's last character
      "a\tb\rc\nd",
      "ends in a blank ",
  };
  for (const std::string& line : lines) EXPECT_EQ(wideWords(line), plainWords(line)) << line;

  std::mt19937 random(7);
  const char alphabet[] = {'A', '1', ' ', ' ', '\t', '\r', '\n', '-'};
  for (int round = 0; round < 2000; ++round) {
    std::string line(random() % 255, 'x');
    for (char& c : line) c = alphabet[random() % sizeof alphabet];
    ASSERT_EQ(wideWords(line), plainWords(line)) << line;
  }
}

TEST(LineWords, StopsAtTheMostAskedAndAtTheNul) {
  EXPECT_EQ(wideWords("a b c d", 2), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(wideWords(std::string("a b\0c d", 7)), (std::vector<std::string>{"a", "b"}));
}

// ---- The prefix blocks of North America

TEST(NorthAmericanCalls, ByTheirPrefixBlocks) {
  struct Case {
    const char* call;
    const char* country;
  } cases[] = {
      {"K1ABC", "K"},    {"W6XX", "K"},     {"N0AX", "K"},        {"AA1A", "K"},
      {"AL7X", "K"},     {"AM1A", ""},      {"KL7XX", "K"},       {"VE3ABC", "VE"},
      {"VA7XX", "VE"},   {"VY2ZZ", "VE"},   {"VO1AA", "VE"},      {"CY9A", "VE"},
      {"XK1A", "VE"},    {"VH1A", ""},      {"XE1ABC", "XE"},     {"4A1A", "XE"},
      {"6J1A", "XE"},    {"6K1A", ""},      {"DL1ABC", ""},       {"ve3abc", "VE"},
      {"W6/G0XXX", "K"}, {"G0XXX/W6", "K"}, {"VE3/DL1ABC", "VE"}, {"K1ABC/MM", ""},
      {"K1ABC/P", "K"},  {"", ""},          {"K", "K"},           {"X", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(northAmericanCountryOfCall(c.call), c.country) << c.call;
}

// ---- The score's country file

const std::string kCountryFile =
    "United States:            05:  08:  NA:   37.53:    91.67:     5.0:  K:\n"
    "    AA,K,N,W,=W2XX(3)[6];\n"
    "Canada:                   05:  09:  NA:   44.35:    78.75:     5.0:  VE:\n"
    "    VA,VE,VO,VY;\n"
    "Fed. Rep. of Germany:     14:  28:  EU:   51.00:   -10.00:    -1.0:  DL:\n"
    "    DA,DL;\n"
    "Japan:                    25:  45:  AS:   36.40:  -138.38:    -9.0:  JA:\n"
    "    JA;\n";

TEST(ScoreCountryFile, TheNamesInTurnAndWhatTheFileIs) {
  MemoryFiles files;
  EXPECT_EQ(readScoreCountryFile(files, ".", "").status, ScoreCountryFileStatus::kNotFound);
  files.add("CTY.DAT", kCountryFile);
  ScoreCountryFile f = readScoreCountryFile(files, ".", "");
  EXPECT_EQ(f.name, "CTY.DAT");
  // Four records and a dozen aliases: no more than the prefix table holds, so fitted.
  EXPECT_EQ(f.status, ScoreCountryFileStatus::kFitted);
  ASSERT_TRUE(f.countries);
  EXPECT_EQ(f.countries->entities().size(), 4u);

  files.add("cty.dat", "no record here");
  f = readScoreCountryFile(files, ".", "");
  EXPECT_EQ(f.name, "cty.dat");  // cty.dat first, even when it is of no use
  EXPECT_EQ(f.status, ScoreCountryFileStatus::kNoRecord);
  EXPECT_FALSE(f.countries);

  f = readScoreCountryFile(files, ".", "mine.dat");
  EXPECT_EQ(f.status, ScoreCountryFileStatus::kNotFound);
  EXPECT_TRUE(f.named);
  files.addFolder("folder.dat");
  EXPECT_EQ(readScoreCountryFile(files, ".", "folder.dat").status,
            ScoreCountryFileStatus::kNotFound);
  const std::string huge(kMaxScoreCountryFileBytes + 1, ' ');
  files.add("huge.dat", huge);
  EXPECT_EQ(readScoreCountryFile(files, ".", "huge.dat").status, ScoreCountryFileStatus::kTooLarge);

  // A file of more aliases than the prefix table holds is taken as the published one.
  std::string big = "United States: 05: 08: NA: 37.53: 91.67: 5.0: K:\n    K";
  for (int i = 0; i < 6000; ++i) big += ",=K" + std::to_string(i) + "Z";
  big += ";\n";
  files.add("big.dat", big);
  f = readScoreCountryFile(files, ".", "big.dat");
  EXPECT_EQ(f.status, ScoreCountryFileStatus::kRead);
}

// ---- Whole runs

struct ScoreRun {
  MemoryFiles files;
  StringSink console;
  std::istringstream input;
  std::vector<std::string> texts;  // the files' texts, kept while the run reads them
  int status = -1;

  void add(const std::string& name, std::string text) {
    texts.push_back(std::move(text));
    files.add(name, texts.back());
  }
  nlohmann::json run(std::vector<std::string> options, const std::string& log) {
    texts.reserve(16);
    add("log.cbr", log);
    Console con{console, input, false};
    options.insert(options.end(), {"--json", "run.json", "log.cbr", "report.txt"});
    status = runProgram(options, con, ".", files);
    const std::string* doc = files.written("run.json");
    return doc ? nlohmann::json::parse(*doc) : nlohmann::json();
  }
  std::string report() const {
    const std::string* r = files.written("report.txt");
    return r ? *r : "";
  }
};

std::string log(const std::string& contest, const std::string& header,
                const std::vector<std::string>& qsos) {
  // The classic reading asks for a category: a single operator's where the header gives none.
  std::string text = "START-OF-LOG: 3.0\nCONTEST: " + contest + "\n" + header;
  if (header.find("CATEGORY") == std::string::npos) text += "CATEGORY: SINGLE-OP ALL HIGH\n";
  for (const std::string& q : qsos) text += "QSO: " + q + "\n";
  return text + "END-OF-LOG:\n";
}

TEST(ScoreRuns, CallsThatDifferOnlyInCaseAreOneCallForTheRules) {
  ScoreRun r;
  r.add("cty.dat", kCountryFile);
  // The dupe sheet keeps calls as written, so it counts both QSOs with DL1ABC; the rules
  // count the call once on 20 m.
  const nlohmann::json d =
      r.run({}, log("CQ-WW-CW", "CALLSIGN: K1ZZ\nCATEGORY: SINGLE-OP ALL HIGH\n",
                    {"14025 CW 2024-11-23 0000 K1ZZ 599 05 dl1abc 599 14",
                     "14025 CW 2024-11-23 0001 K1ZZ 599 05 DL1ABC 599 14",
                     "7025 CW 2024-11-23 0002 K1ZZ 599 05 Dl1Abc 599 14"}));
  ASSERT_EQ(r.status, 0) << r.console.text;
  const nlohmann::json& s = d["score"];
  EXPECT_EQ(s["state"], "scored");
  EXPECT_EQ(s["totals"]["qsos"], 2);
  EXPECT_EQ(s["totals"]["dupes"], 1);
  EXPECT_EQ(s["causes"]["sheetDupes"], 0);
  EXPECT_EQ(s["causes"]["dupesTheSheetCounts"], 1);
  // DL from the USA: another continent, 3 points; zone 14 and DL on 20 and on 40 m.
  EXPECT_EQ(s["totals"]["points"], 6);
  EXPECT_EQ(s["totals"]["multipliers"], 4);
  EXPECT_EQ(s["totals"]["score"], 24);
  EXPECT_EQ(s["countryFile"]["name"], "cty.dat");
  EXPECT_EQ(s["countryFile"]["status"], "fitted");
}

TEST(ScoreRuns, ATransmitterFieldThatTheLayoutDoesNotTakeIsNoExchangeWord) {
  ScoreRun r;
  r.add("cty.dat", kCountryFile);
  // A multi-operator log of today writes the transmitter after every QSO; the zone is the
  // word before it.
  const nlohmann::json d = r.run(
      {}, log("CQ-WW-CW",
              "CALLSIGN: K1ZZ\nCATEGORY-OPERATOR: MULTI-OP\nCATEGORY-TRANSMITTER: UNLIMITED\n",
              {"14025 CW 2024-11-23 0000 K1ZZ 599 5 DL1ABC 599 14 0",
               "14026 CW 2024-11-23 0001 K1ZZ 599 5 JA1XYZ 599 25 1"}));
  ASSERT_EQ(r.status, 0) << r.console.text;
  EXPECT_EQ(d["score"]["totals"]["multipliersByType"]["zone"], 2);
  EXPECT_EQ(d["score"]["totals"]["score"], 6 * 4);
}

TEST(ScoreRuns, WhatNeedsACountryFileAndWhatDoesNot) {
  {
    ScoreRun r;
    const nlohmann::json d = r.run({}, log("CQ-WW-CW", "CALLSIGN: K1ZZ\n",
                                           {"14025 CW 2024-11-23 0000 K1ZZ 599 05 DL1ABC 599 14"}));
    EXPECT_EQ(d["score"]["state"], "noCountryFile");
    EXPECT_EQ(d["score"]["totals"], nullptr);
  }
  {
    // NAQP goes by the prefix blocks: W and VE stations are in North America, the DL is of no
    // country, and the rules let North America work it.
    ScoreRun r;
    const nlohmann::json d =
        r.run({"--score"}, log("NAQP-CW", "CALLSIGN: K6GTE\nLOCATION: CA\n",
                               {"14025 CW 2024-08-03 1800 K6GTE MIKE CA W1AW RICK CT",
                                "14025 CW 2024-08-03 1801 K6GTE MIKE CA VE3XX JOE ON",
                                "14025 CW 2024-08-03 1802 K6GTE MIKE CA DL1ABC BOB DX"}));
    ASSERT_EQ(r.status, 0) << r.console.text;
    const nlohmann::json& s = d["score"];
    EXPECT_EQ(s["state"], "scored");
    EXPECT_TRUE(s["countriesByPrefixBlocks"]);
    EXPECT_EQ(s["totals"]["points"], 3);
    EXPECT_EQ(s["totals"]["multipliersByType"]["state"], 1);
    EXPECT_EQ(s["totals"]["multipliersByType"]["province"], 1);
    EXPECT_EQ(s["causes"]["unknownCountries"], 1);
    EXPECT_NE(r.report().find("No country file: calls of the USA, Canada and Mexico"),
              std::string::npos);
  }
  {
    ScoreRun r;
    const nlohmann::json d =
        r.run({"--modern", "--score"}, log("NY-QSO-PARTY", "CALLSIGN: K2XX\n",
                                           {"14025 CW 2024-10-19 1400 K2XX 599 NY W1AW 599 CT"}));
    ASSERT_EQ(r.status, 0) << r.console.text;
    EXPECT_EQ(d["score"]["state"], "noRules");
    EXPECT_NE(r.report().find("qvn knows no scoring rules for NY-QSO-PARTY."), std::string::npos);
  }
  {
    // A country file named on the command line that cannot be read is said on the console.
    ScoreRun r;
    const nlohmann::json d = r.run({"--cty", "missing.dat"},
                                   log("CQ-WW-CW", "CALLSIGN: K1ZZ\n",
                                       {"14025 CW 2024-11-23 0000 K1ZZ 599 05 DL1ABC 599 14"}));
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.console.text.find("missing.dat named by --cty cannot be read"), std::string::npos);
    EXPECT_EQ(d["score"]["state"], "noCountryFile");
    EXPECT_TRUE(d["score"]["countryFile"]["named"]);
  }
}

TEST(ScoreRuns, TheClaimOfTheHeader) {
  struct Case {
    const char* header;
    nlohmann::json claimed;
    const char* says;
  } cases[] = {
      {"CLAIMED-SCORE: 24\n", 24, "The rules give the claimed score."},
      {"CLAIMED-SCORE: 1,000\n", 1000, "Difference: -976 points (-97.60 % of the claim)"},
      {"CLAIMED-SCORE: 0\n", nullptr, "The log makes no claim"},
      {"CLAIMED-SCORE:\n", nullptr, "The log makes no claim"},
      {"", nullptr, "The log makes no claim"},
      {"CLAIMED-SCORE: 1.000\n", 1000, "Difference: -976 points"},
      {"CLAIMED-SCORE: about 20\n", nullptr, "CLAIMED-SCORE: is no number"},
      {"CLAIMED-SCORE: 28.5\n", nullptr, "CLAIMED-SCORE: is no number"},
      {"CLAIMED-SCORE: 1,00\n", nullptr, "CLAIMED-SCORE: is no number"},
  };
  for (const Case& c : cases) {
    ScoreRun r;
    r.add("cty.dat", kCountryFile);
    const nlohmann::json d =
        r.run({"--score"}, log("CQ-WW-CW", std::string("CALLSIGN: K1ZZ\n") + c.header,
                               {"14025 CW 2024-11-23 0000 K1ZZ 599 05 DL1ABC 599 14",
                                "14026 CW 2024-11-23 0001 K1ZZ 599 05 JA1XYZ 599 25"}));
    ASSERT_EQ(r.status, 0) << r.console.text;
    EXPECT_EQ(d["score"]["claimed"], c.claimed) << c.header;
    EXPECT_NE(r.report().find(c.says), std::string::npos) << c.header << r.report();
  }
}

TEST(ScoreRuns, QtcLinesCountSentAndReceived) {
  ScoreRun r;
  r.add("cty.dat", kCountryFile);
  // K1ZZ outside Europe sends two QTC lines to DL1ABC: one point each.
  std::string text = log("WAE-CW", "CALLSIGN: K1ZZ\n",
                         {"14025 CW 2024-08-10 0000 K1ZZ 599 001 DL1ABC 599 001",
                          "14025 CW 2024-08-10 0001 K1ZZ 599 002 DA1XX 599 007"});
  text.insert(text.find("END-OF-LOG:"),
              "QTC: 14025 CW 2024-08-10 0002 DL1ABC 1/2 K1ZZ 0000 W1AW 001\n"
              "QTC: 14025 CW 2024-08-10 0002 DL1ABC 1/2 K1ZZ 0001 N0AX 002\n");
  const nlohmann::json d = r.run({"--modern", "--score"}, text);
  ASSERT_EQ(r.status, 0) << r.console.text;
  const nlohmann::json& s = d["score"];
  EXPECT_EQ(s["qtcLines"]["sent"], 2);
  EXPECT_EQ(s["qtcLines"]["received"], 0);
  // 2 QSO points and 2 QTCs, times DL on 20 m weighted 2.
  EXPECT_EQ(s["totals"]["qtcs"], 2);
  EXPECT_EQ(s["totals"]["score"], 4 * 2);
}

}  // namespace
}  // namespace qvn
