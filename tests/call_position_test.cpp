// The received call of the general layout (--modern): a call's shape, the position chosen over
// the whole log by what varies (the later one on a tie), and each line read with it or its own.
#include "reader/call_position.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "base/memory_files.h"
#include "contest/contest.h"
#include "reader/qso.h"
#include "run/driver.h"
#include "test_support.h"

namespace qvn {
namespace {

using testing_support::TestRun;
using testing_support::WholeRun;

struct ShapeCase {
  const char* word;
  bool call;
};

// The words of real logs' received halves and sent exchanges, and the calls of the rules; a
// special call without a digit (RAEM) has no call's shape, and a stray slash is set aside.
const ShapeCase kShapes[] = {
    {"PA0CMU", true},       {"F6JOE", true},      {"pa0cmu", true},
    {"4U1A", true},         {"K1ABC/P", true},    {"K1ABC/QRP", true},
    {"JA1XYZ/QRP/3", true}, {"K9XX/MM", true},    {"K1ABC/KH6", true},
    {"DL/K1ABC", true},     {"9A/W3WM", true},    {"5N0A", true},
    {"2POINTS", true},  // a word of a received half that has a call's shape: what varies tells
    {"NTC44", false},       {"VOLKER084", false}, {"599VANNI164", false},
    {"599-181", false},     {"76", false},        {"CAREL", false},
    {"NTC#/NM", false},     {"LUD/215", false},   {"FELIX/080", false},
    {"599", false},         {"59", false},        {"5NN", false},
    {"5nn", false},         {"599K", false},      {"", false},
    {"K1ABC/", true},       {"RAEM", false},
};

TEST(CallShape, OfRealWordsAndCalls) {
  for (const ShapeCase& c : kShapes) EXPECT_EQ(isCallShaped(c.word), c.call) << c.word;
}

TEST(CallShape, SignalReports) {
  for (const char* w : {"59", "599", "5NN", "579", "339", "1N", "599C"}) {
    EXPECT_TRUE(isSignalReport(w)) << w;
  }
  for (const char* w : {"5", "6NN", "59A9", "5999", "5N0A", "0599"}) {
    EXPECT_FALSE(isSignalReport(w)) << w;
  }
}

TEST(FieldsAfterSentCall, BlanksAndTabsToTheLineEnd) {
  const FieldsAfterSentCall f = fieldsAfterSentCall(
      "QSO: 14050\tCW 2024-03-21\t19.03\tPA0XAW 599-119\tI5ECW  \t 599-164\r\n");
  ASSERT_EQ(f.count, 3);
  EXPECT_EQ(f.word[0], "599-119");
  EXPECT_EQ(f.word[1], "I5ECW");
  EXPECT_EQ(f.word[2], "599-164");
  EXPECT_EQ(fieldsAfterSentCall("QSO: 7028 CW 2024-03-21 1904").count, 0);
}

// The position of the call: the most distinct call-shaped words, the later on a tie; the sent
// words are those that stand before it on more than half of the records.
TEST(CallPositionTally, MostDistinctValuesLaterOnATie) {
  CallPositionTally most;
  for (const char* line : {"QSO: 7028 CW 2024-03-21 1904 F6JOE 599 2POINTS PA0CMU 599 76",
                           "QSO: 7028 CW 2024-03-21 1905 F6JOE 599 2POINTS OK1LO 599 215",
                           "QSO: 7028 CW 2024-03-21 1906 F6JOE 599 3POINTS DL5XL 599 80"}) {
    most.addRecord(line);
  }
  CallPosition c = most.chosen();
  EXPECT_TRUE(c.sought);
  EXPECT_EQ(c.index, 2);
  EXPECT_EQ(c.sentWords, std::vector<std::string>{"2POINTS"});  // two records of three

  CallPositionTally tie;
  tie.addRecord("QSO: 7028 CW 2024-03-21 1904 F6JOE K1AB 599 PA0CMU");
  tie.addRecord("QSO: 7028 CW 2024-03-21 1905 F6JOE K2CD 599 OK1LO");
  c = tie.chosen();
  EXPECT_EQ(c.index, 2);
  EXPECT_TRUE(c.sentWords.empty()) << "K1AB and K2CD stand on one record each";

  CallPositionTally none;
  none.addRecord("QSO: 7028 CW 2024-03-21 1904 F6JOE 599 NTC44 599 76");
  EXPECT_EQ(none.chosen().index, -1);
}

// A test run that reads records of the general layout, the log's call position as given.
struct GeneralRecords {
  TestRun t;
  GeneralRecords() {
    HeaderFacts& h = t.s().header;
    h.modern = true;
    h.contestname.set("NTC-QP");
    h.category.set("SINGLE-OP");
    categoryRead(h);
    setUpDupesheet(t.s().sheet, true);
    setDupeFlags(h);
    t.s().tallies.txxmtr.set("-");
  }
  RecordOutcome read(const std::string& fields) {
    const std::string text = "QSO:  7035 CW 2024-03-21 1903 " + fields + "\n";
    RunModel& m = t.s();
    std::memset(m.record.cabrecord.data(), 0, sizeof m.record.cabrecord);
    std::snprintf(m.record.cabrecord, kRecordBytes, "%s", text.c_str());
    ++m.facts.qsorecords;
    const RecordOutcome outcome = readQsoRecord(m.record, m.header, m.reading, t.reportText);
    if (outcome == RecordOutcome::kNext) t.count();
    if (outcome == RecordOutcome::kFatal)
      writeProblem(t.consoleText, m.record.problem,
                   {m.record.cabrecord.data(), m.header.contestname.view(), "log.cbr"});
    return outcome;
  }
};

struct LineCase {
  const char* label;
  int index;             // the log's call position; -1: none known
  const char* sentWord;  // a word the log sends, or ""
  const char* fields;    // from the sent call on
  const char* rxcall;    // "" when no call stands
  const char* rxexch;    // the last field of the received exchange
  const char* txxmtr;    // the transmitter field taken ("-": none)
  int column;            // where a line without a call is said to fail
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << '"' << c.fields << '"'; }

class GeneralCall : public testing::TestWithParam<LineCase> {};

TEST_P(GeneralCall, ReadsTheLineWithTheLogsPosition) {
  const LineCase& c = GetParam();
  GeneralRecords r;
  CallPosition& at = r.t.s().record.callposition;
  at.sought = true;
  at.index = c.index;
  if (c.sentWord[0] != '\0') at.sentWords.push_back(c.sentWord);
  const RecordOutcome outcome = r.read(c.fields);
  if (c.rxcall[0] == '\0') {
    ASSERT_EQ(outcome, RecordOutcome::kFatal);
    EXPECT_NE(r.t.consoleText.text.find("A received callsign was expected in position " +
                                        std::to_string(c.column)),
              std::string::npos)
        << r.t.consoleText.text;
    return;
  }
  ASSERT_EQ(outcome, RecordOutcome::kNext) << r.t.consoleText.text;
  const RunModel& m = r.t.s();
  EXPECT_EQ(m.record.qso.rxcall.view(), c.rxcall);
  EXPECT_EQ(m.record.qso.rxexch.view(), c.rxexch);
  EXPECT_EQ(m.tallies.txxmtr.view(), c.txxmtr);
}

// Columns: "QSO:  7035 CW 2024-03-21 1903 " is 30 characters, the sent call begins at 31.
const LineCase kLines[] = {
    // The line: the sent exchange has a word more than the received one.
    {"longer_sent_exchange", 4, "", "PA0CMU 599 CAREL NTC 76 F6JOE 599 JEAN 44", "F6JOE", "44", "-",
     0},
    {"longer_sent_exchange_own_call", -1, "", "PA0CMU 599 CAREL NTC 76 F6JOE 599 JEAN 44", "F6JOE",
     "44", "-", 0},
    {"equal_halves_and_transmitter", 3, "", "F6JOE 599 JEAN NTC44 PA0CMU 599 CAREL 76 1", "PA0CMU",
     "76", "1", 0},
    {"sent_words_in_one", 2, "", "DJ9BM 599 VOLKER084 PC4Y 599 BERT085", "PC4Y", "BERT085", "-", 0},
    {"signal_report_and_words_in_one", 2, "", "I5ECW 599 599VANNI164 ON6NL 599 NTC 154 2POINTS",
     "ON6NL", "2POINTS", "-", 0},
    // A line of another shape than the log's: its own first call after the sent words.
    {"short_line_falls_back", 3, "", "F6JOE 599 NTC44 PA0CMU 599 76", "PA0CMU", "76", "-", 0},
    {"sent_word_passed_over", 3, "5W", "K1ZZZ 5W 599 K2DEF 599 100W", "K2DEF", "100W", "-", 0},
    {"lower_case_call_as_written", -1, "", "k1zzz 599 k2def 599", "k2def", "599", "-", 0},
    {"signal_report_is_no_call", -1, "", "PA3JD 599 G7D 589 GRAHAM NM", "G7D", "NM", "-", 0},
    {"calls_only", 0, "", "F6JOE PA0CMU", "PA0CMU", "", "-", 0},
    {"calls_and_transmitter", 0, "", "F6JOE PA0CMU 0", "PA0CMU", "", "0", 0},
    // No call stands: at the log's position when the line reaches it, else at the line end.
    {"no_call_at_the_position", 3, "", "F6JOE 599 NTC44 CAREL 599 76", "", "", "", 53},
    {"no_call_short_line", 3, "", "F6JOE 599 76", "", "", "", 43},
    {"sent_call_only", 3, "", "F6JOE", "", "", "", 37},  // the sent call takes the LF
};

INSTANTIATE_TEST_SUITE_P(Lines, GeneralCall, testing::ValuesIn(kLines),
                         [](const testing::TestParamInfo<LineCase>& p) {
                           return std::string(p.param.label);
                         });

// ---- whole runs: the log is looked through once, before its first record is read

const char* const kHead = "START-OF-LOG: 3.0\nCONTEST: NTC-QP\nCALLSIGN: PA0CMU\n";

// The shape over a whole log: every station different, none a dupe. Read line by line
// in halves, the numbers 76 would be the received call of every line.
TEST(GeneralCallWholeLog, EveryStationOnceWhenTheSentExchangeIsLonger) {
  std::string log = kHead;
  const char* calls[] = {"F6JOE", "OK1LO", "DL5XL", "ON6NL", "DJ0SP", "PC4Y"};
  int minute = 3;
  for (const char* call : calls) {
    log += "QSO:  7035 CW 2024-03-21 19" + std::to_string(10 + minute++) +
           " PA0CMU 599 CAREL NTC 76 " + call + " 599 JEAN 44\n";
  }
  log += "END-OF-LOG:\n";
  WholeRun run(log, {"--modern", "--json", "doc.json"});
  ASSERT_EQ(run.status, kStatusDone) << run.out.text;
  const nlohmann::json d = run.document();
  EXPECT_EQ(d["totals"]["net"], 6);
  EXPECT_EQ(d["totals"]["dupes"], 0);
  EXPECT_EQ(d["totals"]["uniqueCalls"], 6);
  // The note of the general layout once, before the records.
  const std::string& console = run.out.text;
  const std::string note = "--> NTC-QP is read with the general layout.";
  const std::size_t at = console.find(note);
  ASSERT_NE(at, std::string::npos) << console;
  EXPECT_EQ(console.find(note, at + note.size()), std::string::npos) << console;
}

// A log read from a pipe cannot be read twice: each line takes its own first call.
TEST(GeneralCallWholeLog, NoSecondReadingEachLineItsOwnCall) {
  GeneralRecords r;
  seekReceivedCallPosition(r.t.s().record, r.t.s().header, r.t.files, "no-such.log");
  EXPECT_TRUE(r.t.s().record.callposition.sought);
  EXPECT_EQ(r.t.s().record.callposition.index, -1);
  ASSERT_EQ(r.read("PA0CMU 599 CAREL NTC 76 F6JOE 599 JEAN 44"), RecordOutcome::kNext);
  EXPECT_EQ(r.t.s().record.qso.rxcall.view(), "F6JOE");
}

}  // namespace
}  // namespace qvn
