// qvn-compare --cross-check: each log's QSOs as the reading hands them to the check, its score
// taken again from them (the raw score of every golden and real log), the penalties, the names
// of the reports, the command line, and whole runs in memory: what is refused, what is written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "base/memory_files.h"
#include "checked_logs.h"
#include "checked_score.h"
#include "compare_run.h"
#include "cross_check_reading.h"
#include "json_out.h"
#include "test_support.h"

namespace qvn::compare {
namespace {

namespace fs = std::filesystem;

std::string fileText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every QSO of a log judged confirmed (a dupe as a dupe): what the check says of a log whose
// every QSO the other logs confirm.
std::vector<Judgement> allConfirmed(const CheckedReading& r) {
  std::vector<Judgement> js;
  for (const CheckedQso& q : r.qsos) {
    Judgement j;
    j.line = q.line;
    j.verdict = q.dupe ? Verdict::kDupe : Verdict::kConfirmed;
    js.push_back(j);
  }
  return js;
}

// The cross-check's reading of a log held against the comparison's: the same QSOs taken (the
// classic country file, which it leaves unread, changes none of them), one entry each, and its
// score taken again from the replay with every QSO kept is the raw score.
void expectReplayGivesRawScore(FileSystem& files, const std::string& workdir,
                               const std::string& log, const ScoreCountryFile& countries) {
  ReadingPlace withCty{files, workdir, countries};
  const ReadLog compared = readLogForComparison(log, withCty, Keep::kRow);
  ReadingPlace place{files, workdir, countries};
  place.classicCountryFile = false;
  const CheckedReading r = readLogForCrossCheck(log, place);
  ASSERT_EQ(r.log.leftOut, compared.leftOut) << r.log.reason;
  if (!r.log.compared()) return;
  EXPECT_EQ(r.log.gross, compared.gross);
  EXPECT_EQ(r.log.dupes, compared.dupes);
  EXPECT_EQ(r.log.net, compared.net);
  EXPECT_EQ(r.qsos.size(), static_cast<std::size_t>(r.log.gross));
  ASSERT_EQ(r.log.score.has_value(), compared.score.has_value());
  if (!r.log.score) {
    EXPECT_EQ(r.replay.row, nullptr);
    return;
  }
  EXPECT_EQ(r.log.score->score, compared.score->score);
  ASSERT_NE(r.replay.row, nullptr);
  ASSERT_EQ(r.replay.qsos.size(), r.qsos.size());
  const CheckedScore c = checkedScoreOf(r.replay, allConfirmed(r), r.log.score);
  ASSERT_TRUE(c.known);
  EXPECT_EQ(c.score, c.rawScore);
  EXPECT_EQ(c.points, c.rawPoints);
  EXPECT_EQ(c.multipliers, c.rawMultipliers);
  EXPECT_EQ(c.removed, 0);
}

std::vector<std::string> goldenCases() {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(QVN_CASES_DIR)) {
    if (fs::exists(e.path() / "log.cbr")) names.push_back(e.path().filename());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class ReplayOfGoldenLog : public testing::TestWithParam<std::string> {};

TEST_P(ReplayOfGoldenLog, GivesItsRawScoreWithEveryQsoKept) {
  const fs::path dir = fs::path(QVN_CASES_DIR) / GetParam();
  MemoryFiles files;
  const std::string log = fileText(dir / "log.cbr");
  std::map<std::string, std::string> cty;
  for (const char* name : {"CTY.DAT", "cty.dat"}) {
    if (fs::is_regular_file(dir / name)) cty[name] = fileText(dir / name);
  }
  files.add("log.cbr", log);
  for (const auto& [name, text] : cty) files.add(name, text);
  expectReplayGivesRawScore(files, ".", "log.cbr", readScoreCountryFile(files, ".", ""));
}

INSTANTIATE_TEST_SUITE_P(Cases, ReplayOfGoldenLog, testing::ValuesIn(goldenCases()),
                         [](const testing::TestParamInfo<std::string>& p) {
                           return testing_support::caseName(p.param);
                         });

// The real logs beside the published country file: every family that has one among them.
TEST(ReplayOfRealLogs, EachGivesItsRawScoreWithEveryQsoKept) {
  const fs::path shared =
      fs::path(QVN_CASES_DIR).parent_path().parent_path().parent_path() / "shared";
  const std::string cty = "/usr/share/hamradio-files/cty.dat";
  if (!fs::is_directory(shared / "reallogs") || !fs::is_regular_file(cty))
    GTEST_SKIP() << "no real logs beside the checkout, or no published country file";
  FileSystem& files = realFileSystem();
  const ScoreCountryFile countries = readScoreCountryFile(files, ".", cty);
  ASSERT_NE(countries.countries, nullptr);
  int scored = 0;
  for (const fs::path& dir : {shared / "reallogs", shared / "reallogs" / "present-day"}) {
    for (const auto& e : fs::directory_iterator(dir)) {
      if (e.path().extension() != ".log") continue;
      SCOPED_TRACE(e.path().string());
      expectReplayGivesRawScore(files, ".", e.path().string(), countries);
      scored += 1;
    }
  }
  EXPECT_GT(scored, 50);
}

// ---- the QSOs as the reading hands them to the check

struct EntryText {
  std::uint32_t line;
  std::string call, sent, received;
  std::int64_t minute;
  bool dupe;
  bool operator==(const EntryText&) const = default;
};
std::ostream& operator<<(std::ostream& o, const EntryText& e) {
  return o << e.line << " " << e.call << " [" << e.sent << "] [" << e.received << "] " << e.minute
           << (e.dupe ? " dupe" : "");
}

std::vector<EntryText> entriesOf(const std::string& log, std::string* ownCall = nullptr) {
  MemoryFiles files;
  files.add("log.cbr", log);
  ReadingPlace place{files, "."};
  place.classicCountryFile = false;
  const CheckedReading r = readLogForCrossCheck("log.cbr", place);
  EXPECT_TRUE(r.log.compared()) << r.log.reason;
  if (ownCall) *ownCall = r.ownCall;
  std::vector<EntryText> out;
  for (const QsoEntry& e : r.entries())
    out.push_back({e.line, std::string(e.call), std::string(e.sent), std::string(e.received),
                   e.minute, e.dupe});
  return out;
}

constexpr std::int64_t kNov23 = 20050LL * 1440;  // 2024-11-23 00:00 UTC

TEST(CrossCheckReading, ExchangesWithoutReportsInEachLayout) {
  // CQ-WW: the report and the zone, the report left out; a dupe on its band.
  EXPECT_EQ(entriesOf("CONTEST: CQ-WW-CW\nCALLSIGN: K1ZZ\n"
                      "QSO: 14025 CW 2024-11-23 1200 K1ZZ 599 05 DL1AB 599 14\n"
                      "QSO: 14025 CW 2024-11-23 1201 K1ZZ 599 05 DL1AB 599 14\n"
                      "QSO:  7025 CW 2024-11-23 2359 K1ZZ 599 05 DL1AB 14\n"),
            (std::vector<EntryText>{{3, "DL1AB", "05", "14", kNov23 + 720, false},
                                    {4, "DL1AB", "05", "14", kNov23 + 721, true},
                                    {5, "DL1AB", "05", "14", kNov23 + 1439, false}}));
  // A contest of no scoring rules (the general layout): a first word of two that reads as a
  // report is one.
  EXPECT_EQ(entriesOf("CONTEST: NTC-QP\nCALLSIGN: M0SDB\n"
                      "QSO: 14053 CW 2024-03-21 1908 M0SDB 569 DANNY 254 IN3FHE 559 HELGA 88\n"
                      "QSO: 14053 CW 2024-03-21 1911 M0SDB 5NN DANNY 254 OE8TIR 589 STEFAN NM\n"),
            (std::vector<EntryText>{
                {3, "IN3FHE", "DANNY 254", "HELGA 88", 19803LL * 1440 + 1148, false},
                {4, "OE8TIR", "DANNY 254", "STEFAN NM", 19803LL * 1440 + 1151, false}}));
  // There, numbers that read as reports in some lines only are no column of reports.
  EXPECT_EQ(entriesOf("CONTEST: MEMBERS-CW\nCALLSIGN: K1ZZ\n"
                      "QSO: 14025 CW 2024-11-23 1200 K1ZZ 14 JOHN W1AW 55 BOB\n"
                      "QSO: 14025 CW 2024-11-23 1201 K1ZZ 15 JOHN W2AW 100 TED\n"),
            (std::vector<EntryText>{{3, "W1AW", "14 JOHN", "55 BOB", kNov23 + 720, false},
                                    {4, "W2AW", "15 JOHN", "100 TED", kNov23 + 721, false}}));
  // ARRL-SS: serial, precedence, check and section, no report.
  EXPECT_EQ(entriesOf("CONTEST: ARRL-SS-CW\nCALLSIGN: K1ZZ\n"
                      "QSO: 14025 CW 2024-11-02 2101 K1ZZ 1 A 77 CT W1AW 12 B 55 CT\n"),
            (std::vector<EntryText>{
                {3, "W1AW", "1 A 77 CT", "12 B 55 CT", 20029LL * 1440 + 1261, false}}));
  // Two transmitters: the transmitter field is no part of the exchange.
  EXPECT_EQ(entriesOf("CONTEST: CQ-WW-CW\nCALLSIGN: K1ZZ\nCATEGORY-TRANSMITTER: TWO\n"
                      "QSO: 14025 CW 2024-11-23 1200 K1ZZ 599 05 DL1AB 599 14 1\n"),
            (std::vector<EntryText>{{4, "DL1AB", "05", "14", kNov23 + 720, false}}));
}

TEST(CrossCheckReading, LinesOutOfOrderLongAndWithoutTheirCall) {
  // Read again sorted: the entries in time order, each with its own line; CR LF line ends.
  std::string own;
  EXPECT_EQ(entriesOf("CONTEST: CQ-WW-CW\r\n"
                      "QSO: 14025 CW 2024-11-23 1210 K1ZZ 599 05 DL2CD 599 14\r\n"
                      "QSO: 14025 CW 2024-11-23 1200 K1ZZ 599 05 DL1AB 599 14\r\n",
                      &own),
            (std::vector<EntryText>{{3, "DL1AB", "05", "14", kNov23 + 720, false},
                                    {2, "DL2CD", "05", "14", kNov23 + 730, false}}));
  EXPECT_EQ(own, "K1ZZ");  // no CALLSIGN: the own call of the first QSO line
  // A QSO line longer than the reading loop's record is read from its first piece, safely.
  const std::string longLine =
      "QSO: 14025 CW 2024-11-23 1200 K1ZZ 599 05 DL1AB 599 14 " + std::string(400, 'X') + "\n";
  const std::vector<EntryText> e = entriesOf("CONTEST: CQ-WW-CW\nCALLSIGN: K1ZZ\n" + longLine);
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].call, "DL1AB");
}

TEST(CrossCheckReading, ACarriageReturnOrANulInsideALineAsTheScoreReadsThem) {
  // The reading loop ends a piece at a line feed only: a carriage return standing alone inside
  // the line is one of its characters, a blank between words to the score, and so to the
  // check; a NUL ends the record that the score reads, and so the words the check keeps.
  // Scored again with every QSO kept, the log gives its raw score: 3 x 3 points, zones 14 and
  // 15 and Germany, 27 (the zone 15 of the last line read past its carriage return).
  using namespace std::string_literals;
  const std::string log =
      "CONTEST: CQ-WW-CW\nCALLSIGN: K1ZZ\n"
      "QSO: 14025 CW 2024-11-23 1200 K1ZZ 599 05 DL1AB 599\r14\r\n"
      "QSO: 14025 CW 2024-11-23 1201 K1ZZ 599 05 DL2CD 599 14\0 15\n"
      "QSO: 14025 CW 2024-11-23 1202 K1ZZ 599 05\r DL3EF 599 15\n"s;
  EXPECT_EQ(entriesOf(log),
            (std::vector<EntryText>{{3, "DL1AB", "05", "14", kNov23 + 720, false},
                                    {4, "DL2CD", "05", "14", kNov23 + 721, false},
                                    {5, "DL3EF", "05", "15", kNov23 + 722, false}}));
  MemoryFiles files;
  files.add("log.cbr", log);
  files.add("cty.dat",
            "United States:            05:  08:  NA:   37.53:    91.67:     5.0:  K:\n"
            "    AA,K,N,W;\n"
            "Fed. Rep. of Germany:     14:  28:  EU:   51.00:   -10.00:    -1.0:  DL:\n"
            "    DA,DB,DC,DD,DE,DF,DG,DH,DJ,DK,DL,DM,DN,DO,DP,DQ,DR;\n");
  expectReplayGivesRawScore(files, ".", "log.cbr", readScoreCountryFile(files, ".", ""));
}

TEST(CrossCheckReading, SignalReports) {
  for (const char* yes : {"59", "599", "5NN", "5nn", "339", "14"})
    EXPECT_TRUE(looksLikeSignalReport(yes)) << yes;
  for (const char* no : {"", "5", "509", "6NN", "5999", "590", "A59", "70"})
    EXPECT_FALSE(looksLikeSignalReport(no)) << no;
}

// ---- the checked score's penalties

TEST(CheckedScore, PenaltiesOnlyWhereTheScoreIsPointsTimesMultipliers) {
  for (const scoring::ScoringRow& row : scoring::scoringTable()) {
    const CheckingPenalty& p = checkingPenalty(row.family);
    EXPECT_EQ(p.family, row.family);
    EXPECT_FALSE(p.rule.empty());
    if (p.bustedCall != 0 || p.notInLog != 0) {
      EXPECT_EQ(row.formula, scoring::Formula::kPointsTimesMults) << row.name;
    }
  }
  using scoring::Family;
  EXPECT_EQ(checkingPenalty(Family::kCqWw).bustedCall, 2);
  EXPECT_EQ(checkingPenalty(Family::kCqWpx).notInLog, 1);
  EXPECT_TRUE(checkingPenalty(Family::kCqWpx).settled);
  EXPECT_EQ(checkingPenalty(Family::kArrlSs).notInLog, 0);
  EXPECT_EQ(checkingPenalty(Family::kIaruHf).bustedCall, 1);
  EXPECT_EQ(checkingPenalty(Family::kNaqp).bustedCall, 0);
}

// ---- the names of the reports

TEST(CrossCheckReportNames, ByCallElseByFileEachOnce) {
  EXPECT_EQ(reportNameOf("K1ABC/P", "x.cbr"), "K1ABC-P");
  EXPECT_EQ(reportNameOf("dl/k1abc", "x.cbr"), "DL-K1ABC");
  EXPECT_EQ(reportNameOf("../../etc", "x.cbr"), "------ETC");
  EXPECT_EQ(reportNameOf("", "logs/my log.v2.cbr"), "my-log-v2");
  EXPECT_EQ(reportNameOf("", "logs/.cbr"), "-cbr");
  EXPECT_EQ(reportNameOf("", "logs/"), "log");
  std::vector<std::string> names{"K1ABC", "K1ABC-2", "k1abc", "K1ABC", "W1AW"};
  uniqueReportNames(names);
  EXPECT_EQ(names, (std::vector<std::string>{"K1ABC", "K1ABC-2", "k1abc-3", "K1ABC-4", "W1AW"}));
}

// ---- the command line

TEST(CrossCheckCommandLine, OptionsAndWhatIsRefused) {
  CompareOptions o;
  std::string error;
  ASSERT_TRUE(readCompareCommandLine({"--cross-check", "--out", "reports", "--window=2.5",
                                      "--calls", "MASTER.SCP", "--any-contest", "logs"},
                                     o, error))
      << error;
  EXPECT_EQ(o.mode, Mode::kCrossCheck);
  EXPECT_EQ(o.out, "reports");
  EXPECT_EQ(o.window, 2.5);
  EXPECT_EQ(o.calls, "MASTER.SCP");
  EXPECT_TRUE(o.anyContest);
  EXPECT_EQ(o.logs, std::vector<std::string>{"logs"});
  struct Refused {
    std::vector<std::string> args;
    std::string error;
  };
  for (const Refused& r : std::vector<Refused>{
           {{"--cross-check"},
            "qvn-compare: give the logs to cross-check, or their folder "
            "(qvn-compare --help)"},
           {{"--out", "x", "a.cbr", "b.cbr"}, "qvn-compare: --out is an option of --cross-check"},
           {{"--window", "3", "a.cbr", "b.cbr"},
            "qvn-compare: --window is an option of --cross-check"},
           {{"--cross-check", "--window", "61", "a.cbr"},
            "qvn-compare: --window takes minutes from 0 to 60, not 61"},
           {{"--cross-check", "--window", "-1", "a.cbr"},
            "qvn-compare: --window takes minutes from 0 to 60, not -1"},
           {{"--cross-check", "--window", "3m", "a.cbr"},
            "qvn-compare: --window takes minutes from 0 to 60, not 3m"},
           {{"--cross-check=yes", "a.cbr"}, "qvn-compare: --cross-check takes no value"},
           {{"--cross-check", "--out"}, "qvn-compare: --out needs a value"},
       }) {
    CompareOptions options;
    std::string e;
    EXPECT_FALSE(readCompareCommandLine(r.args, options, e)) << r.args[0];
    EXPECT_EQ(e, r.error);
  }
}

// ---- whole runs in memory

constexpr const char* kCty =
    "United States:            05:  08:  NA:   37.53:    91.67:     5.0:  K:\n"
    "    AA,K,N,W;\n"
    "Fed. Rep. of Germany:     14:  28:  EU:   51.00:   -10.00:    -1.0:  DL:\n"
    "    DA,DB,DC,DD,DE,DF,DG,DH,DJ,DK,DL,DM,DN,DO,DP,DQ,DR;\n";

// A CQ-WW log of a station sending its zone; each QSO "HHMM KHZ CALL RST ZONE".
std::string cqwwLog(const std::string& call, const std::string& zone,
                    const std::vector<std::string>& qsos, const std::string& contest = "CQ-WW-CW") {
  std::string log = "START-OF-LOG: 3.0\nCONTEST: " + contest + "\nCALLSIGN: " + call + "\n";
  for (const std::string& q : qsos) {
    std::istringstream words(q);
    std::string time, khz, rest;
    words >> time >> khz;
    std::getline(words >> std::ws, rest);
    log +=
        "QSO: " + khz + " CW 2024-11-23 " + time + " " + call + " 599 " + zone + " " + rest + "\n";
  }
  return log + "END-OF-LOG:\n";
}

struct MemoryRun {
  MemoryFiles files;
  StringSink out, err;
  std::vector<std::string> texts;  // the logs' texts, which the files point into
  int status = -1;
  void add(const std::string& name, std::string text) {
    texts.push_back(std::move(text));
    files.add(name, texts.back());
  }
  int run(std::vector<std::string> args) {
    CompareIo io{out, err, false, files, "."};
    args.insert(args.begin(), "--cross-check");
    return status = runCompare(args, io);
  }
  nlohmann::json json(const std::string& name) const {
    const std::string* text = files.written(name);
    return text ? nlohmann::json::parse(*text) : nlohmann::json();
  }
};

// Two logs and a country file: K1AA and DL1BB work each other on 20 and 40 m, K1AA logs W9XX
// (no log) and DL1BB logs K1AB for K1AA on 40 m (a busted call of DL1BB's, confirmed for K1AA).
void addTwoLogs(MemoryRun& r) {
  r.texts.reserve(64);
  r.add("k1aa.cbr",
        cqwwLog("K1AA", "5",
                {"1200 14025 DL1BB 599 14", "1210 7025 DL1BB 599 14", "1220 7025 W9XX 599 4"}));
  r.add("dl1bb.cbr", cqwwLog("DL1BB", "14", {"1200 14025 K1AA 599 5", "1210 7025 K1AB 599 5"}));
  r.add("cty.dat", kCty);
}

TEST(CrossCheckRun, ReportsAndSummaryAgreeWithEachOther) {
  MemoryRun r;
  addTwoLogs(r);
  r.add("other.cbr", cqwwLog("N3SS", "5", {"1300 14225 K1AA 59 5"}, "CQ-WW-SSB"));
  ASSERT_EQ(r.run({"--out", "out", "--json", "s.json", "--csv", "s.csv", "--html", "s.html",
                   "k1aa.cbr", "dl1bb.cbr", "other.cbr", "missing.cbr"}),
            kStatusFileError);  // missing.cbr cannot be read
  EXPECT_NE(r.out.text.find("missing.cbr: cannot be opened"), std::string::npos) << r.out.text;
  EXPECT_NE(r.out.text.find("other.cbr: of the contest CQ-WW-SSB, not CQ-WW-CW"),
            std::string::npos);
  const nlohmann::json s = r.json("s.json");
  ASSERT_TRUE(s.is_object());
  ASSERT_EQ(s["table"].size(), 2u);
  for (const nlohmann::json& row : s["table"]) {
    const nlohmann::json log = r.json("out/" + row["report"].get<std::string>() + ".json");
    ASSERT_TRUE(log.is_object()) << row["report"];
    EXPECT_EQ(log["log"], row);
    EXPECT_NE(r.files.written("out/" + row["report"].get<std::string>() + ".txt"), nullptr);
    EXPECT_NE(r.files.written("out/" + row["report"].get<std::string>() + ".html"), nullptr);
  }
  // K1AA: two confirmed (one of them busted by DL1BB), a unique; DL1BB: one confirmed, one
  // busted call (raw 3 + 3 points, zone 5 and K on 20 and on 40 m: 24; checked: 3 points less
  // 2 x 3, none left).
  const nlohmann::json dl = r.json("out/DL1BB.json");
  EXPECT_EQ(dl["log"]["counts"]["busted-call"], 1);
  EXPECT_EQ(dl["log"]["score"]["raw"]["score"], 24);
  EXPECT_EQ(dl["log"]["score"]["checked"]["points"], 0);
  EXPECT_EQ(dl["log"]["score"]["checked"]["penaltyPoints"], 3);
  EXPECT_EQ(dl["log"]["score"]["checked"]["score"], 0);
  EXPECT_EQ(dl["findings"][0]["other"]["line"], 5);
  const nlohmann::json k = r.json("out/K1AA.json");
  EXPECT_EQ(k["log"]["counts"]["confirmed"], 2);
  EXPECT_EQ(k["log"]["counts"]["unique"], 1);
  EXPECT_EQ(k["findings"][1]["kind"], "confirmed-miscopied");
  EXPECT_EQ(k["findings"][1]["other"]["logged"], "K1AB");
  const std::string* csv = r.files.written("s.csv");
  ASSERT_NE(csv, nullptr);
  EXPECT_EQ(csv->substr(0, csv->find("\r\n")),
            "Call,Claimed,Raw,Checked,Error %,QSOs,Confirmed,Busted call,NIL,Busted exchange,"
            "Unique,Unchecked,Dupe,Clock,Report,File");
}

TEST(CrossCheckRun, KnownCallsAnyContestAndTheNamesOfTwoLogsOfOneCall) {
  MemoryRun r;
  addTwoLogs(r);
  r.add("calls.txt", "# known\nW9XX\n");
  r.add("again.cbr", cqwwLog("K1AA", "5", {"1230 14025 DL1BB 599 14"}, "CQ-WW-SSB"));
  r.add("nocall.cbr", "CONTEST: CQ-WW-CW\nQSO: 14025 CW 2024-11-23 1240 W2ZZ 599 5 K1AA 599 5\n");
  ASSERT_EQ(r.run({"--out", "out", "--calls", "calls.txt", "--any-contest", "k1aa.cbr", "dl1bb.cbr",
                   "again.cbr", "nocall.cbr"}),
            kStatusCompared)
      << r.err.text;
  // W9XX is a known call: unchecked, no unique.
  EXPECT_EQ(r.json("out/K1AA.json")["log"]["counts"]["unchecked"], 1);
  EXPECT_EQ(r.json("out/K1AA-2.json")["log"]["file"], "again.cbr");
  // A log without CALLSIGN: is named by its file and checked by its QSO lines' call.
  EXPECT_EQ(r.json("out/nocall.json")["log"]["checkedAs"], "W2ZZ");
}

TEST(CrossCheckRun, EachReportNamesThePenaltiesOfItsOwnContest) {
  // With --any-contest, a CQ-WPX log checked beside CQ-WW logs took the CQ-WPX penalties: its
  // report says so, while the summary names the first log's.
  MemoryRun r;
  addTwoLogs(r);
  r.add("wpx.cbr",
        "START-OF-LOG: 3.0\nCONTEST: CQ-WPX-CW\nCALLSIGN: W3WP\n"
        "QSO: 14025 CW 2024-11-23 1230 W3WP 599 1 DL1BB 599 7\nEND-OF-LOG:\n");
  ASSERT_EQ(r.run({"--out", "out", "--any-contest", "k1aa.cbr", "dl1bb.cbr", "wpx.cbr"}),
            kStatusCompared)
      << r.err.text;
  EXPECT_EQ(r.json("out/W3WP.json")["check"]["penalties"]["family"], "CQ-WPX");
  EXPECT_EQ(r.json("out/K1AA.json")["check"]["penalties"]["family"], "CQ-WW");
  const std::string* text = r.files.written("out/W3WP.txt");
  ASSERT_NE(text, nullptr);
  EXPECT_NE(text->find("Penalties (CQ-WPX): "), std::string::npos) << *text;
  EXPECT_NE(r.out.text.find("Penalties (CQ-WW): "), std::string::npos) << r.out.text;
}

TEST(CrossCheckRun, AQsoWithTheLogsOwnCallIsANilThatSaysSo) {
  // A logging slip seen in real logs: the station's own call written as the call worked. Its
  // own log holds no QSO with itself, so the QSO is not in the other log, and the report says
  // why in those words.
  MemoryRun r;
  r.texts.reserve(8);
  r.add("k1aa.cbr", cqwwLog("K1AA", "5", {"1200 14025 DL1BB 599 14", "1230 14025 k1aa 599 5"}));
  r.add("dl1bb.cbr", cqwwLog("DL1BB", "14", {"1200 14025 K1AA 599 5"}));
  r.add("cty.dat", kCty);
  ASSERT_EQ(r.run({"--out", "out", "k1aa.cbr", "dl1bb.cbr"}), kStatusCompared) << r.err.text;
  EXPECT_EQ(r.json("out/K1AA.json")["log"]["counts"]["nil"], 1);
  const std::string* text = r.files.written("out/K1AA.txt");
  ASSERT_NE(text, nullptr);
  EXPECT_NE(text->find("K1AA is this log's own call: no log holds such a QSO"), std::string::npos)
      << *text;
  EXPECT_EQ(text->find("K1AA's log holds no such QSO"), std::string::npos);
}

TEST(CrossCheckRun, AContestOfNoKnownLayoutComparesItsExchangesLoosely) {
  // Three logs of a contest outside the table, their lines shaped as the NTC QSO Party's real
  // logs write them: I5ECW's sent exchange glued behind its report, IK1YRA's name miscopied
  // by PA7F (sent CARL, logged CAREL).
  MemoryRun r;
  r.texts.reserve(8);
  const std::string head = "START-OF-LOG: 3.0\nCONTEST: NTC-QP\nCALLSIGN: ";
  r.add("pa7f.cbr", head +
                        "PA7F\n"
                        "QSO: 14051 CW 2024-03-21 1901 PA7F 599 FRANK 181 I5ECW 599 VANNI 164\n"
                        "QSO:  3553 CW 2024-03-21 1956 PA7F 599 FRANK 181 IK1YRA 599 CAREL 135\n"
                        "END-OF-LOG:\n");
  r.add("i5ecw.cbr", head +
                         "I5ECW\n"
                         "QSO: 14057 CW 2024-03-21 1901 I5ECW 599 599VANNI164 PA7F 599 FRANK 181\n"
                         "END-OF-LOG:\n");
  r.add("ik1yra.cbr", head +
                          "IK1YRA\n"
                          "QSO:  3553 CW 2024-03-21 1956 IK1YRA 599 CARL 135 PA7F 599 FRANK 181\n"
                          "END-OF-LOG:\n");
  ASSERT_EQ(r.run({"--out", "out", "pa7f.cbr", "i5ecw.cbr", "ik1yra.cbr"}), kStatusCompared)
      << r.err.text << r.out.text;
  const nlohmann::json pa = r.json("out/PA7F.json");
  EXPECT_EQ(pa["log"]["counts"]["confirmed"], 1) << pa.dump(1);
  EXPECT_EQ(pa["log"]["counts"]["busted-exchange"], 1);
  EXPECT_EQ(r.json("out/I5ECW.json")["log"]["counts"]["confirmed"], 1);
  EXPECT_NE(r.out.text.find("Exchanges: compared loosely"), std::string::npos) << r.out.text;
}

TEST(CrossCheckRun, NamesRefusedBeforeAnythingIsWritten) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message;
  };
  for (const Case& c : std::vector<Case>{
           {{"--out", "logs", "logs/k1aa.cbr"},
            kStatusCommandLine,
            "qvn-compare: --out logs holds the log logs/k1aa.cbr\n"},
           {{"--out", "logs/k1aa.cbr", "logs/k1aa.cbr"},
            kStatusCommandLine,
            "qvn-compare: --out logs/k1aa.cbr names the log logs/k1aa.cbr\n"},
           {{"--out", "out", "--json", "out/K1AA.json", "logs/k1aa.cbr"},
            kStatusCommandLine,
            "qvn-compare: --json out/K1AA.json names a log's report\n"},
           {{"--calls", "calls.txt", "--csv", "calls.txt", "logs/k1aa.cbr"},
            kStatusCommandLine,
            "qvn-compare: --csv calls.txt names the calls file\n"},
           {{"--csv", "logs/k1aa.cbr", "logs/k1aa.cbr"},
            kStatusCommandLine,
            "qvn-compare: --csv logs/k1aa.cbr names the log logs/k1aa.cbr\n"},
           {{"--calls", "none.txt", "logs/k1aa.cbr"},
            kStatusFileError,
            "qvn-compare: cannot read the calls file none.txt\n"},
       }) {
    MemoryRun r;
    r.add("logs/k1aa.cbr", cqwwLog("K1AA", "5", {"1200 14025 DL1BB 599 14"}));
    r.add("calls.txt", "W9XX\n");
    EXPECT_EQ(r.run(c.args), c.status) << c.args[1];
    EXPECT_EQ(r.err.text, c.message);
    EXPECT_EQ(r.out.text, "");
    EXPECT_EQ(r.files.writtenCount(), 0u);
  }
}

TEST(CrossCheckRun, EachFileWholeOrNotAtAll) {
  MemoryRun r;
  addTwoLogs(r);
  r.files.putWritten("out/K1AA.txt", "older");
  r.files.failAfter = 100;  // every file fails past 100 bytes
  EXPECT_EQ(r.run({"--out", "out", "--csv", "s.csv", "k1aa.cbr", "dl1bb.cbr"}), kStatusFileError);
  EXPECT_EQ(*r.files.written("out/K1AA.txt"), "older");
  EXPECT_EQ(r.files.written("out/K1AA.json"), nullptr);
  EXPECT_EQ(r.files.written("s.csv"), nullptr);
  EXPECT_NE(r.err.text.find("qvn-compare: cannot write out/K1AA.json\n"), std::string::npos);
  // The summary still goes to standard output.
  EXPECT_NE(r.out.text.find("Cross-check of 2 logs of CQ-WW-CW: 2 checked"), std::string::npos);
}

TEST(CrossCheckRun, TheSameFilesOnOneThreadAndOnMany) {
  std::map<std::string, std::string> first;
  for (const char* threads : {"1", "7"}) {
    MemoryRun r;
    addTwoLogs(r);
    for (int i = 0; i < 30; ++i) {
      const std::string call = "K" + std::to_string(i % 10) + "Z" + std::string(1, char('A' + i));
      r.add(call + ".cbr",
            cqwwLog(call, "5", {"1200 14025 K1AA 599 5", "1201 14025 DL1BB 599 14"}));
    }
    std::vector<std::string> args{"--threads", threads,  "--out",    "out",
                                  "--json",    "s.json", "k1aa.cbr", "dl1bb.cbr"};
    for (int i = 0; i < 30; ++i)
      args.push_back("K" + std::to_string(i % 10) + "Z" + std::string(1, char('A' + i)) + ".cbr");
    ASSERT_EQ(r.run(args), kStatusCompared) << r.err.text;
    for (const std::string name : {"s.json", "out/K1AA.txt", "out/K1AA.json", "out/K3ZD.txt"}) {
      ASSERT_NE(r.files.written(name), nullptr) << name;
      if (first.count(name)) {
        EXPECT_EQ(*r.files.written(name), first[name]) << name;
      } else {
        first[name] = *r.files.written(name);
      }
    }
  }
}

// ---- the documents' text

TEST(JsonOut, LaysOutAndEscapesAsJsonRequires) {
  std::string text;
  JsonOut j(text);
  j.beginObject().key("call").value("K1\"A\\B\x01").key("latin").value("\xe9");
  j.key("n").value(-3).key("x").value(0.25).key("none").null().key("list").beginArray();
  j.value(true).beginArray().end().beginObject().end().end().end();
  EXPECT_EQ(text,
            "{\n \"call\": \"K1\\\"A\\\\B\\u0001\",\n \"latin\": \"\xc3\xa9\",\n \"n\": -3,\n"
            " \"x\": 0.25,\n \"none\": null,\n \"list\": [\n  true,\n  [],\n  {}\n ]\n}");
  const nlohmann::json parsed = nlohmann::json::parse(text);
  EXPECT_EQ(parsed["call"], "K1\"A\\B\x01");
}

}  // namespace
}  // namespace qvn::compare
