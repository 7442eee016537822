// Run or S&P of whole runs: small hand-made logs read by the program, their document's runs
// member against the classes, minutes and runs worked out by hand from the split's rule.
#include "accounting/operating_style.h"

#include <gtest/gtest.h>

#include <cstring>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "program_support.h"

namespace qvn {
namespace {

using Json = nlohmann::json;
using testing_support::Program;

// A QSO: line of CQ-WW at minute hhmm of 2024-11-23, its call numbered, its mode CW or PH, and
// a transmitter field when tx is given.
std::string line(const char* freq, const char* hhmm, int n, const char* mode = "CW",
                 const char* tx = nullptr) {
  const std::string rst = std::string(mode) == "PH" ? "59" : "599";
  std::string l = std::string("QSO: ") + freq + " " + mode + " 2024-11-23 " + hhmm + " K1ZZ " +
                  rst + " 5 N" + std::to_string(n) + "XX " + rst + " 4";
  return l + (tx ? std::string(" ") + tx : "") + "\n";
}

// The runs member of the document of a log read with the options.
Json runsOf(const std::string& log, std::vector<std::string> options = {}) {
  Program p;
  p.add("log.cbr", log);
  for (const char* a : {"--json", "d.json", "log.cbr", "r.txt"}) options.push_back(a);
  EXPECT_EQ(p.run(options), 0) << p.console;
  return p.document()["runs"];
}

std::string logOf(const std::string& contest, const std::vector<std::string>& lines,
                  const std::string& category = "CATEGORY-OPERATOR: SINGLE-OP\n") {
  std::string log = "START-OF-LOG: 3.0\nCONTEST: " + contest + "\nCALLSIGN: K1ZZ\n" + category;
  for (const std::string& l : lines) log += l;
  return log + "END-OF-LOG:\n";
}

Json figures(long long qsos, long long minutes, double rate) {
  return {{"qsos", qsos}, {"minutes", minutes}, {"rate", rate}};
}
const Json kNone = figures(0, 0, 0.0);

Json run(const char* start, const char* end, double freq, const char* mode, Json radio, int qsos) {
  return {{"start", start}, {"end", end},     {"band", "20"}, {"frequency", freq},
          {"mode", mode},   {"radio", radio}, {"qsos", qsos}};
}

TEST(OperatingStyle, CleanRunIsOneRunOfEveryQso) {
  // Minutes 0, 1, 2, 3 and 5 on 14025: 0 + 1 + 1 + 1 + 2 minutes, 5 QSOs in 5 minutes.
  const Json r = runsOf(logOf(
      "CQ-WW-CW", {line("14025", "0000", 1), line("14025", "0001", 2), line("14025", "0002", 3),
                   line("14025", "0003", 4), line("14025", "0005", 5)}));
  EXPECT_EQ(r["cannotTell"], false);
  EXPECT_EQ(r["tenths"], false);
  EXPECT_EQ(r["radios"], Json::array());
  const Json total = {
      {"qsos", 5}, {"run", figures(5, 5, 60.0)}, {"searchPounce", kNone}, {"unknown", kNone}};
  EXPECT_EQ(r["total"], total);
  Json band = total;
  band.erase("qsos");
  band["band"] = "20";
  EXPECT_EQ(r["bands"], Json::array({band}));
  EXPECT_EQ(r["runsFound"], 1);
  EXPECT_EQ(
      r["list"],
      Json::array({run("2024-11-23T00:00Z", "2024-11-23T00:05Z", 14025.0, "CW", nullptr, 5)}));
}

TEST(OperatingStyle, RunBrokenByOneSearchAndPounceQsoGoesOn) {
  // 14031 at minute 3 is one QSO away; the run resumes on 14025: 5 run QSOs in 0 + 1 + 1 + 1 + 1
  // minutes (75 an hour), the S&P QSO 1 minute (60 an hour).
  const Json r = runsOf(logOf(
      "CQ-WW-CW", {line("14025", "0000", 1), line("14025", "0001", 2), line("14025", "0002", 3),
                   line("14031", "0003", 4), line("14025", "0004", 5), line("14025", "0005", 6)}));
  EXPECT_EQ(r["total"]["run"], figures(5, 4, 75.0));
  EXPECT_EQ(r["total"]["searchPounce"], figures(1, 1, 60.0));
  EXPECT_EQ(
      r["list"],
      Json::array({run("2024-11-23T00:00Z", "2024-11-23T00:05Z", 14025.0, "CW", nullptr, 5)}));
}

// A run whose frequency moves by 1 kHz after three QSOs: the tolerance decides whether it is
// still the run.
struct MovedCase {
  const char* name;
  const char* contest;
  const char* mode;
  std::vector<const char*> freqs;  // one a minute from 0000
  std::vector<int> runQsos;        // the QSOs of each run in the list
  int searchPounce;
};

void PrintTo(const MovedCase& c, std::ostream* os) { *os << c.name; }

class RunMovedByOneKhz : public testing::TestWithParam<MovedCase> {};

TEST_P(RunMovedByOneKhz, KeepsItsRunWithinTheTolerance) {
  const MovedCase& c = GetParam();
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < c.freqs.size(); ++i)
    lines.push_back(
        line(c.freqs[i], ("000" + std::to_string(i)).c_str(), static_cast<int>(i), c.mode));
  const Json r = runsOf(logOf(c.contest, lines), {"--modern"});
  std::vector<int> runs;
  for (const Json& x : r["list"]) runs.push_back(x["qsos"]);
  EXPECT_EQ(runs, c.runQsos);
  EXPECT_EQ(r["total"]["searchPounce"]["qsos"], c.searchPounce);
}

INSTANTIATE_TEST_SUITE_P(
    Logs, RunMovedByOneKhz,
    testing::Values(
        // CW in whole kHz holds the same kHz: 14026 begins a run of its own.
        MovedCase{"cw_whole_khz",
                  "CQ-WW-CW",
                  "CW",
                  {"14025", "14025", "14025", "14026", "14026", "14026"},
                  {3, 3},
                  0},
        // CW in tenths: 0.3 kHz; 14025.3 is the run, 14026.0 is not.
        MovedCase{"cw_tenths",
                  "CQ-WW-CW",
                  "CW",
                  {"14025.0", "14025.3", "14025.1", "14026.0", "14026.0", "14026.0"},
                  {3, 3},
                  0},
        // Phone in whole kHz: 1 kHz, the run goes on.
        MovedCase{"phone_whole_khz",
                  "CQ-WW-SSB",
                  "PH",
                  {"14200", "14200", "14200", "14201", "14201", "14201"},
                  {6},
                  0},
        // Phone in tenths: 1.0 kHz; 14201.5 is off the run, alone: S&P.
        MovedCase{"phone_tenths",
                  "CQ-WW-SSB",
                  "PH",
                  {"14200.0", "14200.0", "14200.0", "14201.0", "14201.0", "14201.5"},
                  {5},
                  1}),
    [](const testing::TestParamInfo<MovedCase>& p) { return p.param.name; });

TEST(OperatingStyle, BandEdgesOrBandNamesOnlyCannotBeTold) {
  for (const char* freqs : {"14000 7000 21000 3500", "14 7 21 3"}) {
    std::vector<std::string> lines;
    int n = 0;
    for (const char* f = freqs; *f;) {
      const std::string word(f, std::strcspn(f, " "));
      f += word.size() + (f[word.size()] == ' ');
      lines.push_back(line(word.c_str(), ("000" + std::to_string(n)).c_str(), n));
      ++n;
    }
    const Json r = runsOf(logOf("CQ-WW-CW", lines), {"--modern"});
    EXPECT_EQ(r["cannotTell"], true) << freqs;
    EXPECT_EQ(r["total"]["unknown"]["qsos"], 4) << freqs;
    EXPECT_EQ(r["total"]["run"]["qsos"], 0) << freqs;
    EXPECT_EQ(r["total"]["searchPounce"]["qsos"], 0) << freqs;
    EXPECT_EQ(r["list"], Json::array()) << freqs;
  }
}

// Transmitter 0 runs on 14025 (minutes 0, 1, 2, 4); transmitter 1 answers stations on 14031,
// 14036 and 14033 (minutes 0, 2, 3), on the same band in between. Each transmitter's QSOs take
// the minutes since its own previous QSO: 0 + 1 + 1 + 2 for the run, 0 + 2 + 1 for the S&P.
std::vector<std::string> twoTransmitters() {
  return {line("14025", "0000", 1, "CW", "0"), line("14031", "0000", 2, "CW", "1"),
          line("14025", "0001", 3, "CW", "0"), line("14036", "0002", 4, "CW", "1"),
          line("14025", "0002", 5, "CW", "0"), line("14033", "0003", 6, "CW", "1"),
          line("14025", "0004", 7, "CW", "0")};
}

TEST(OperatingStyle, TwoTransmittersEachHaveTheirRadio) {
  // A two-transmitter log, whose layout reads the transmitter field, and a log that says no
  // category of transmitters, whose field the layout leaves: the same radios.
  for (const char* category : {"CATEGORY-OPERATOR: MULTI-OP\nCATEGORY-TRANSMITTER: TWO\n",
                               "CATEGORY-OPERATOR: MULTI-OP\n"}) {
    const Json r = runsOf(logOf("CQ-WW-CW", twoTransmitters(), category));
    EXPECT_EQ(r["radios"], Json::array({"0", "1"})) << category;
    EXPECT_EQ(r["total"]["run"], figures(4, 4, 60.0)) << category;
    EXPECT_EQ(r["total"]["searchPounce"], figures(3, 3, 60.0)) << category;
    EXPECT_EQ(r["list"],
              Json::array({run("2024-11-23T00:00Z", "2024-11-23T00:04Z", 14025.0, "CW", "0", 4)}))
        << category;
  }
}

TEST(OperatingStyle, OneRadioCountsClockMinutes) {
  // The same QSOs of a single operator, without the field: one radio, whose minutes are the
  // clock's, each shared out to the QSO that ends it: the run 0 + 1 + 0 + 1 (minutes 0, 1, 2,
  // 4 after 0, 0, 2, 3), the S&P 0 + 1 + 1.
  std::vector<std::string> lines = twoTransmitters();
  for (std::string& l : lines) l.erase(l.size() - 3, 2);  // " 0\n" to "\n"
  const Json r = runsOf(logOf("CQ-WW-CW", lines));
  EXPECT_EQ(r["radios"], Json::array());
  EXPECT_EQ(r["total"]["run"], figures(4, 2, 120.0));
  EXPECT_EQ(r["total"]["searchPounce"], figures(3, 2, 90.0));
}

TEST(OperatingStyle, StationPerBandCountsEachBandsMinutes) {
  // CATEGORY-TRANSMITTER: UNLIMITED, a station per band: 20 m at minutes 0, 1, 2 and 3 takes
  // 0 + 1 + 1 + 1 minutes, 40 m at 0, 2 and 4 takes 0 + 2 + 2, whatever the field says (0).
  const Json r =
      runsOf(logOf("CQ-WW-CW",
                   {line("14025", "0000", 1, "CW", "0"), line("7003", "0000", 2, "CW", "0"),
                    line("14025", "0001", 3, "CW", "0"), line("14025", "0002", 4, "CW", "0"),
                    line("7003", "0002", 5, "CW", "0"), line("14025", "0003", 6, "CW", "0"),
                    line("7003", "0004", 7, "CW", "0")},
                   "CATEGORY-OPERATOR: MULTI-OP\nCATEGORY-TRANSMITTER: UNLIMITED\n"));
  EXPECT_EQ(r["radios"], Json::array({"20", "40"}));
  EXPECT_EQ(r["bands"][0]["band"], "40");
  EXPECT_EQ(r["bands"][0]["run"], figures(3, 4, 45.0));
  EXPECT_EQ(r["bands"][1]["run"], figures(4, 3, 80.0));
  EXPECT_EQ(r["list"][0]["radio"], "20");
}

TEST(OperatingStyle, RunListIsWrittenAsTheLibraryWritesIt) {
  // Radios named by a quote and a backslash, whole kHz and tenths: the run list as the
  // document writes it, straight from the model, is the library's text of the list it holds.
  std::vector<std::string> lines;
  for (int i = 0; i < 4; ++i) {
    const std::string hhmm = "000" + std::to_string(i);
    lines.push_back(line("14025", hhmm.c_str(), i, "CW", "\""));
    lines.push_back(line("7003.5", hhmm.c_str(), 10 + i, "CW", "\\"));
  }
  Program p;
  p.add("log.cbr",
        logOf("CQ-WW-CW", lines, "CATEGORY-OPERATOR: MULTI-OP\nCATEGORY-TRANSMITTER: TWO\n"));
  ASSERT_EQ(p.run({"--modern", "--json", "d.json", "log.cbr", "r.txt"}), 0) << p.console;
  const std::string& text = *p.written("d.json");
  const nlohmann::ordered_json list = nlohmann::ordered_json::parse(text)["runs"]["list"];
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]["radio"], "\"");
  EXPECT_EQ(list[1]["frequency"], 7003.5);
  EXPECT_NE(text.find("\"list\":" + list.dump() + "}"), std::string::npos)
      << text.substr(text.find("\"runs\""));
}

TEST(OperatingStyle, FrequencyOfARecordIsReadAsItsWordIs) {
  // The one-pass reading of the common forms, and every other word through readLogFrequency.
  for (const char* word : {"14025", "14025.3", "7025.0", "14025.37", "14025.", "14", "1.8",
                           "12345678", "123456789", "14025x", ".5", "", "50000"}) {
    const LogFrequency want = readLogFrequency(word);
    for (const std::string& record :
         {"QSO: " + std::string(word) + " CW 2024-11-23 0000",
          "QSO:\t" + std::string(word) + "\tCW", "QSO:  " + std::string(word),
          "qso: " + std::string(word) + " CW"}) {
      const LogFrequency got = frequencyOfRecord(record.c_str());
      EXPECT_EQ(got.tenths, want.tenths) << record;
      EXPECT_EQ(got.tenthsWritten, want.tenthsWritten) << record;
    }
  }
}

}  // namespace
}  // namespace qvn
