// qvn-compare: a log read for the comparison gives the figures of `qvn --modern --keep-going`
// on it (every golden case, logs out of order, long lines); the command line; the outputs'
// names refused and their whole-or-nothing writing; the pool's figures whatever its threads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "base/memory_files.h"
#include "compare_run.h"
#include "comparison.h"
#include "export/html_page.h"
#include "log_pool.h"
#include "log_reading.h"
#include "run/driver.h"
#include "test_support.h"

namespace qvn::compare {
namespace {

namespace fs = std::filesystem;

// Opened in binary so that CR LF line ends reach the reader as they are in the file. A file that
// can't be opened gives an empty string and no error.
std::string fileText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// qvn --modern --keep-going --json on a log in memory: its exit status and document.
struct QvnRun {
  int status = 0;
  nlohmann::json doc;
};
// The log must already be in files as log.cbr. The run writes d.json and the report r.txt back
// into the same object, so use a fresh MemoryFiles for each log. Console input is empty.
QvnRun runQvn(MemoryFiles& files) {
  StringSink out;
  std::istringstream in;
  Console console{out, in, false};
  QvnRun r;
  r.status = runProgram({"--modern", "--keep-going", "--json", "d.json", "log.cbr", "r.txt"},
                        console, ".", files);
  // A run that stops before writing d.json leaves doc a null value, so callers look at the status
  // before they read any figure.
  if (const std::string* d = files.written("d.json")) r.doc = nlohmann::json::parse(*d);
  return r;
}

// The figures of the comparison's reading held against qvn's document of the same log.
void expectSameFigures(const ReadLog& log, const QvnRun& q) {
  // The two failing statuses come first because doc may then hold no figures: the check is only
  // that the comparison left the log out for the matching reason.
  if (q.status == kStatusNoFile) {
    EXPECT_EQ(log.leftOut, LeftOutKind::kUnreadable);
    return;
  }
  if (q.status == kStatusLogError) {
    EXPECT_EQ(log.leftOut, LeftOutKind::kStopped) << log.reason;
    return;
  }
  // A failed ASSERT leaves only this helper, not the test that called it. It guards the figures
  // below, which mean something only for a log that was compared.
  ASSERT_TRUE(log.compared()) << log.reason;
  const nlohmann::json& d = q.doc;
  EXPECT_EQ(log.leftOutLines, static_cast<int>(d["run"]["leftOut"].size()));
  EXPECT_EQ(log.gross, d["totals"]["gross"]);
  EXPECT_EQ(log.dupes, d["totals"]["dupes"]);
  EXPECT_EQ(log.net, d["totals"]["net"]);
  EXPECT_EQ(log.uniqueCalls, d["totals"]["uniqueCalls"]);
  const nlohmann::json& o = d["operating"];
  EXPECT_EQ(log.onMinutes, o["onMinutes"]);
  EXPECT_EQ(log.offPeriods.size(), o["offPeriods"].size());
  for (const auto& [minutes, w] : d["bestRates"].items()) {
    // The document keys its windows by their length in minutes, the reading by position: "60" is
    // best[0], "30" is best[1] and the remaining key is best[2].
    const RateWindow& mine = log.best[minutes == "60" ? 0 : minutes == "30" ? 1 : 2];
    EXPECT_EQ(mine.rate, w["rate"]) << minutes;
    // The rate is compared in any case, the start only when both sides have one: null in the
    // document, a negative number in the reading, stand for no start.
    if (!w["start"].is_null() && mine.start >= 0) {
      EXPECT_EQ(html::utcText(mine.start), w["start"]) << minutes;
    }
  }
  if (!o["firstQso"].is_null()) {
    EXPECT_EQ(html::utcText(log.firstQso), o["firstQso"]);
  }
  const nlohmann::json& t = d["timeline"];
  if (!t.is_null() && !t["first"].is_null() && log.firstQso >= 0) {
    // qsosByMinute counts from dayStart, but the document's timeline begins at the first QSO. With
    // a first QSO 720 minutes after dayStart, the first 720 entries are skipped. Comparing whole
    // vectors also checks that both end at the same minute.
    const long from = log.firstQso - log.dayStart;
    std::vector<int> mine(log.qsosByMinute.begin() + from, log.qsosByMinute.end());
    EXPECT_EQ(mine, t["qsos"].get<std::vector<int>>());
  }
  const nlohmann::json& mults = d["multipliers"];
  if (mults.is_object()) {
    int keys = 0;
    // Each comparison adds 0 or 1, so this counts the rows worked at least once and passes over
    // rows listed with a total of 0.
    for (const auto& row : mults["rows"]) keys += row["total"].get<int>() > 0;
    EXPECT_EQ(log.multiplierKeys, keys);
    // Bands are numbered from 1, so bandMults[0] is not compared. A multiplier worked on three
    // bands adds one to each of those three counts but only one to multiplierKeys.
    for (int b = 1; b <= 6; ++b) {
      int worked = 0;
      for (const auto& row : mults["rows"]) worked += row["bands"][bandLabel(b)].get<int>() > 0;
      EXPECT_EQ(log.bandMults[static_cast<std::size_t>(b)], worked) << bandLabel(b);
    }
  }
}

// Reads one log both ways, from the same files in memory.
void expectLikeQvn(const std::string& log, const std::string& cty = {}) {
  // An empty cty adds no CTY.DAT at all, so both readings then run without a country file. Sharing
  // one MemoryFiles guarantees that both see the same bytes.
  MemoryFiles files;
  files.add("log.cbr", log);
  if (!cty.empty()) files.add("CTY.DAT", cty);
  const QvnRun q = runQvn(files);
  const ReadLog mine = readLogForComparison("log.cbr", ReadingPlace{files, "."}, Keep::kSideBySide);
  expectSameFigures(mine, q);
}

// Runs while the tests are being registered, before any test body. A folder without a log.cbr is
// not a case and is skipped.
std::vector<std::string> goldenCases() {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(QVN_CASES_DIR)) {
    if (fs::exists(e.path() / "log.cbr")) names.push_back(e.path().filename());
  }
  // The order of a directory iterator is unspecified; sorting keeps the order of the tests the
  // same on every machine.
  std::sort(names.begin(), names.end());
  return names;
}

class ReadLikeQvn : public testing::TestWithParam<std::string> {};

TEST_P(ReadLikeQvn, TheComparisonReadsEveryGoldenLogAsModernKeepGoingDoes) {
  const fs::path dir = fs::path(QVN_CASES_DIR) / GetParam();
  std::string cty;
  // Either spelling on disk is handed on as CTY.DAT. Where both exist as separate files, the
  // lower-case one is read last and wins.
  for (const char* name : {"CTY.DAT", "cty.dat"}) {
    if (fs::is_regular_file(dir / name)) cty = fileText(dir / name);
  }
  expectLikeQvn(fileText(dir / "log.cbr"), cty);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadLikeQvn, testing::ValuesIn(goldenCases()),
                         [](const testing::TestParamInfo<std::string>& p) {
                           // GoogleTest allows only letters, digits and underscores in a
                           // parameter's name, so the folder name goes through caseName first.
                           return testing_support::caseName(p.param);
                         });

// Logs whose lines test the feeding of the reading loop a line at a time: out of time order
// (read again sorted), a bad line before the sorting, a line longer than the longest piece
// handed on at once (with a CR LF at its end), CR LF lines, a last line without a line end.
TEST(ReadLikeQvn, LinesOutOfOrderLongAndWithoutLineEnds) {
  const std::string head = "START-OF-LOG: 3.0\nCONTEST: CQ-WW-CW\nCALLSIGN: K1ZZ\n";
  // Only the time and the call worked vary, so two lines differ in nothing else that could change
  // the figures.
  auto qso = [](const char* time, const char* call) {
    return std::string("QSO: 14025.0 CW 2024-11-23 ") + time + " K1ZZ 599 5 " + call + " 599 14\n";
  };
  // 1,048,576 + 700 letters, with the 9 characters of the tag and the CR LF: 1,049,287 bytes in
  // one line.
  const std::string longLine =
      "SOAPBOX: " + std::string((std::size_t{1} << 20) + 700, 'x') + "\r\n";
  // In the second log the bad line stands before the QSO that is out of order, so it is met before
  // the need to sort is known. A line counted once in each pass would then show as a difference in
  // leftOutLines. The last log is an empty file.
  const std::string cases[] = {
      head + qso("1200", "DL1A") + qso("1100", "DL2B") + qso("1300", "DL3C") + "END-OF-LOG:\n",
      head + qso("1200", "DL1A") + "QSO: x\n" + qso("1000", "DL2B") + qso("1201", "DL3C"),
      head + longLine + qso("1200", "DL1A") + longLine + qso("1201", "DL2B") + "END-OF-LOG:\n",
      head + qso("1200", "DL1A") + std::string(3000, 'Q') + "\n" + qso("1202", "DL2B"),
      "CONTEST: CQ-WW-CW\r\nCALLSIGN: K1ZZ\r\nQSO: 14025 CW 2024-11-23 1200 K1ZZ 599 5 DL1A 599 "
      "14\r\n"
      "QSO: 7025 CW 2024-11-23 1201 K1ZZ 599 5 DL1A 599 14",
      "",
  };
  for (const std::string& log : cases) {
    // Cut to 200 characters because the log with two long lines is over two million characters.
    SCOPED_TRACE(log.substr(0, 200));
    expectLikeQvn(log);
  }
}

TEST(ReadForComparison, AMissingLogIsUnreadableAndALogOfNoQsoIsCompared) {
  MemoryFiles files;
  files.add("empty.cbr", "START-OF-LOG: 3.0\nCONTEST: NAQP-CW\nCALLSIGN: K1ZZ\nEND-OF-LOG:\n");
  const ReadingPlace place{files, "."};
  const ReadLog missing = readLogForComparison("missing.cbr", place, Keep::kRow);
  EXPECT_EQ(missing.leftOut, LeftOutKind::kUnreadable);
  const ReadLog empty = readLogForComparison("empty.cbr", place, Keep::kSideBySide);
  EXPECT_TRUE(empty.compared());
  EXPECT_EQ(empty.net, 0);
  // -1 marks a log without a first QSO; expectSameFigures relies on this when it tests for
  // firstQso >= 0.
  EXPECT_EQ(empty.firstQso, -1);
  EXPECT_EQ(empty.call, "K1ZZ");
}

// ---- the command line and the outputs

TEST(CompareCommandLine, OptionsLogsAndWhatIsRefused) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
    std::string error;
  };
  // In the third case "--" ends the options, so "--json" is itself a log name and makes up the
  // two. "--help" is refused here because runCompare answers it only on its own, as
  // HelpVersionAndStatuses shows. A missing value is reported ahead of missing logs.
  const Case cases[] = {
      {{"a", "b"}, true, ""},
      {{"--json", "x.json", "--html=p.html", "--csv", "t.csv", "--threads", "3", "a", "b"},
       true,
       ""},
      {{"--", "--json", "b"}, true, ""},
      {{"a"}, false, "qvn-compare: give at least two logs, yours first (qvn-compare --help)"},
      {{}, false, "qvn-compare: give at least two logs, yours first (qvn-compare --help)"},
      {{"--bogus", "a", "b"},
       false,
       "qvn-compare: unknown option --bogus (qvn-compare --help lists them)"},
      {{"--cross-check", "a"}, true, ""},  // the cross-check takes one log or more
      {{"--out", "x", "a", "b"}, false, "qvn-compare: --out is an option of --cross-check"},
      {{"a", "b", "--json"}, true, ""},  // after the first log, every argument is a log
      {{"--json"}, false, "qvn-compare: --json needs a value"},
      {{"--json=", "a", "b"}, false, "qvn-compare: --json needs a value"},
      {{"--threads", "0", "a", "b"},
       false,
       "qvn-compare: --threads takes a number from 1 to 1024, not 0"},
      {{"--threads", "2x", "a", "b"},
       false,
       "qvn-compare: --threads takes a number from 1 to 1024, not 2x"},
      {{"--help", "a"},
       false,
       "qvn-compare: unknown option --help (qvn-compare --help lists them)"},
  };
  // Options and error are new for each case. An accepted line must leave error empty, since the
  // text is compared there too.
  for (const Case& c : cases) {
    CompareOptions o;
    std::string error;
    EXPECT_EQ(readCompareCommandLine(c.args, o, error), c.ok) << testing::PrintToString(c.args);
    EXPECT_EQ(error, c.error);
  }
  CompareOptions o;
  std::string error;
  ASSERT_TRUE(
      readCompareCommandLine({"--json", "x.json", "--html=p.html", "a", "b", "c"}, o, error));
  EXPECT_EQ(o.json, "x.json");
  EXPECT_EQ(o.html, "p.html");
  EXPECT_EQ(o.logs, (std::vector<std::string>{"a", "b", "c"}));
}

// Logs A and B each hold one QSO with the same station, at 1800 and 1801. The expected net of 1
// and the first hour's counts of 1 and 1 below come from this.
const std::string kLogA =
    "CONTEST: NAQP-CW\nCALLSIGN: K1AAA\nQSO: 14025 CW 2024-01-20 1800 K1AAA DAVE MA W1A BOB MA\n";
const std::string kLogB =
    "CONTEST: NAQP-CW\nCALLSIGN: K2BBB\nQSO: 14030 CW 2024-01-20 1801 K2BBB ANN NY W1A BOB MA\n";

struct CompareRun {
  MemoryFiles files;
  StringSink out, err;
  int run(const std::vector<std::string>& args) {
    files.add("a.cbr", kLogA);
    files.add("b.cbr", kLogB);
    CompareIo io{out, err, false, files, "."};
    return runCompare(args, io);
  }
};

// Names are compared as paths, so "./b.cbr" is the log b.cbr and "./x" is the output x. No country
// file is added here: its name alone is enough for the refusal, in either case of letters.
TEST(CompareOutputs, ANameOfALogTheCountryFileOrAnotherOutputIsRefusedBeforeAnyReading) {
  const std::vector<std::string> refused[] = {
      {"--json", "a.cbr", "a.cbr", "b.cbr"},
      {"--csv", "./b.cbr", "a.cbr", "b.cbr"},
      {"--html", "CTY.DAT", "a.cbr", "b.cbr"},
      {"--html", "cty.dat", "a.cbr", "b.cbr"},
      {"--json", "x", "--csv", "./x", "a.cbr", "b.cbr"},
  };
  for (const auto& args : refused) {
    CompareRun r;
    EXPECT_EQ(r.run(args), kStatusCommandLine) << testing::PrintToString(args);
    EXPECT_EQ(r.out.text, "");
    EXPECT_EQ(r.files.writtenCount(), 0u);
  }
}

TEST(CompareOutputs, EveryOutputIsWrittenWholeOrNotAtAll) {
  CompareRun whole;
  EXPECT_EQ(whole.run({"--json", "d.json", "--html", "p.html", "--csv", "t.csv", "a.cbr", "b.cbr"}),
            kStatusCompared);
  ASSERT_NE(whole.files.written("d.json"), nullptr);
  const nlohmann::json d = nlohmann::json::parse(*whole.files.written("d.json"));
  EXPECT_EQ(d["layout"], "side-by-side");
  EXPECT_EQ(d["logs"][1]["totals"]["net"], 1);
  EXPECT_EQ(d["hours"][0]["qsos"], (std::vector<int>{1, 1}));
  const std::string& page = *whole.files.written("p.html");
  // This policy lets the page load nothing but its own inline styles and images held in data:
  // addresses.
  EXPECT_NE(page.find("content=\"default-src 'none'; style-src 'unsafe-inline'; img-src data:\""),
            std::string::npos);
  EXPECT_NE(page.find(whole.out.text.substr(0, 40)), std::string::npos);  // the text copy
  EXPECT_EQ(whole.files.written("t.csv")->substr(0, 10), "Rank,Call,");

  CompareRun failing;
  failing.files.failAfter = 100;  // every file fails its writes past 100 bytes
  EXPECT_EQ(failing.run({"--json", "d.json", "--csv", "t.csv", "a.cbr", "b.cbr"}),
            kStatusFileError);
  // A null pointer here means that not even the first 100 bytes remain under the output's name.
  EXPECT_EQ(failing.files.written("d.json"), nullptr);
  EXPECT_EQ(failing.files.written("t.csv"), nullptr);
}

TEST(CompareOutputs, HelpVersionAndStatuses) {
  CompareRun help;
  EXPECT_EQ(help.run({"--help"}), kStatusCompared);
  EXPECT_EQ(help.out.text, kCompareUsage);
  CompareRun left;
  // The first log sets the contest for all. This log differs from it, so it is left out with a
  // reason while the other two are still compared.
  left.files.add("c.cbr", "CONTEST: CQ-WW-CW\nCALLSIGN: K3C\n");
  EXPECT_EQ(left.run({"a.cbr", "b.cbr", "c.cbr"}), kStatusLeftOut);
  EXPECT_NE(left.out.text.find("c.cbr: of the contest CQ-WW-CW, not NAQP-CW as the first log"),
            std::string::npos);
  CompareRun unreadable;
  // gone.cbr is never added: a log that can't be read gives the file error status, not the one for
  // a log left out.
  EXPECT_EQ(unreadable.run({"a.cbr", "b.cbr", "gone.cbr"}), kStatusFileError);
}

// The pool gives the figures of each log in the order given, whatever its number of threads.
TEST(ComparePool, TheSameFiguresOnOneThreadAndOnMany) {
  MemoryFiles files;
  std::vector<std::string> texts, names;
  // Log i has i + 1 QSOs with different calls, so there are no dupes and its net is i + 1. Times
  // run from 1810 to at most 1849, in order. The unequal lengths give the threads unequal work.
  for (int i = 0; i < 40; ++i) {
    std::string log = "CONTEST: NAQP-CW\nCALLSIGN: K" + std::to_string(i) + "A\n";
    for (int q = 0; q <= i; ++q)
      log += "QSO: 14025 CW 2024-01-20 18" + std::to_string(10 + q % 50) + " K" +
             std::to_string(i) + "A DAVE MA W" + std::to_string(q) + "X BOB MA\n";
    texts.push_back(log);
    names.push_back("log" + std::to_string(i) + ".cbr");
  }
  for (std::size_t i = 0; i < names.size(); ++i) files.add(names[i], texts[i]);
  StringSink progress;
  const ReadingPlace place{files, "."};
  const std::vector<ReadLog> one = readLogs(names, place, Keep::kRow, 1, {progress, false});
  const std::vector<ReadLog> many = readLogs(names, place, Keep::kRow, 8, {progress, false});
  ASSERT_EQ(one.size(), many.size());
  for (std::size_t i = 0; i < one.size(); ++i) {
    // The name is checked against the list given, which fixes the order on one thread; the checks
    // below then hold the run on eight threads to the same order.
    EXPECT_EQ(one[i].file, names[i]);
    EXPECT_EQ(one[i].call, many[i].call);
    EXPECT_EQ(one[i].net, static_cast<int>(i) + 1);
    EXPECT_EQ(many[i].net, one[i].net);
  }
  EXPECT_EQ(progress.text, "");  // not a terminal: no progress line
  const Comparison c = compareLogs(many, false);
  // Log i holds i + 1 QSOs, all with MA on 20 m: i + 1 points times one multiplier.
  for (std::size_t i = 0; i < many.size(); ++i) {
    ASSERT_TRUE(many[i].score) << i;
    EXPECT_EQ(many[i].score->score, static_cast<std::int64_t>(i) + 1);
  }
  // log is an index into the logs given: the last one, 39, has 40 QSOs and so the highest score,
  // 40.
  EXPECT_EQ(c.table.front().log, 39u);  // the highest score by the rules first
  EXPECT_EQ(c.sortedBy, SortKey::kScore);
}

}  // namespace
}  // namespace qvn::compare
