// Every fixed capacity and cut of the store, at its limit and one past it: text fields of the
// current record and of the header, the key tables, the dupe sheet, minutes, checks, lengths.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "accounting/tallies.h"
#include "contest/contest.h"
#include "reader/header.h"
#include "reader/qso.h"
#include "run/driver.h"
#include "test_support.h"

namespace qvn {
namespace {

using testing_support::caseName;
using testing_support::TestRun;

// Reads one record of the named contest into a fresh run.
void readRecord(TestRun& t, const char* contest, const std::string& line, int multi2 = 0) {
  // The steps below run in a fixed order: the contest name and multi2 go into the header first,
  // because setDupeFlags and readQsoRecord both take that header, and the keyword is split off the
  // line before the record is read.
  RunModel& s = t.s();
  s.header.contestname.set(contest);
  s.header.multi2 = multi2;
  setDupeFlags(s.header);
  // At most kRecordBytes - 1 characters are copied and the text is always terminated. Bytes after
  // the terminator are not cleared, so a second record in the same run may have the tail of a
  // longer one behind it.
  std::snprintf(s.record.cabrecord, kRecordBytes, "%s", line.c_str());
  isolateKeyword(s.record);
  // A failed ASSERT returns from this helper only. The record is then not counted, but the calling
  // test goes on to its own expectations, so look at the first failure.
  ASSERT_EQ(readQsoRecord(s.record, s.header, s.reading, t.reportText), RecordOutcome::kNext)
      << t.consoleText.text;
  t.count();
}

// One line of a log with two fields to check: the one filled to its limit or beyond, and a
// neighbour. The neighbour shows whether surplus characters were dropped or spilled into the next
// field. The text in `what` also becomes the test's name, so each must stay distinct.
struct FieldLimit {
  const char* what;
  const char* contest;
  std::string line;
  // Getters return a copy of the text, so one test body can look into the record, its QSO or the
  // tallies.
  std::function<std::string(const RunModel&)> field;
  std::string expected;
  std::function<std::string(const RunModel&)> next;  // the field after it, read normally
  std::string expectedNext;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FieldLimit; otherwise a failure would print the raw bytes of the struct.
void PrintTo(const FieldLimit& f, std::ostream* os) {
  *os << f.what << ", " << f.contest << ": \"" << f.line << '"';
}

class FieldCut : public testing::TestWithParam<FieldLimit> {};

TEST_P(FieldCut, KeepsWhatFitsAndReadsTheNextFieldNormally) {
  const FieldLimit& f = GetParam();
  TestRun t;
  // The label itself selects the header setting: a case with "transmitter" in its name is read
  // with multi2 at 1, the others with 0. Rewording that label changes what is tested.
  readRecord(t, f.contest, f.line, std::strstr(f.what, "transmitter") ? 1 : 0);
  EXPECT_EQ(f.field(t.s()), f.expected) << f.what;
  EXPECT_EQ(f.next(t.s()), f.expectedNext) << f.what;
}

// The argument is pasted in as a member name, so these have to be macros. FIELD reaches members of
// the record, QSO_FIELD those of its qso.
#define FIELD(name) [](const RunModel& s) { return std::string(s.record.name.view()); }
#define QSO_FIELD(name) [](const RunModel& s) { return std::string(s.record.qso.name.view()); }
// The line has no newline and ends in the received exchange, so text appended directly lengthens
// that field: adding 14141414 gives 1414141414, which is cut to 1414141. Text appended after a
// space becomes a further field.
const std::string kWw = "QSO: 14025 CW 2022-11-26 0001 K1ABC 599 05 DL1ABC 599 14";

// Changes the first match only, on a copy. As 599 occurs twice in kWw, the cases name it with its
// exchange, "599 05" or "599 14", to pick the sent or the received report. If `from` is absent,
// replace throws std::out_of_range.
std::string replaced(std::string line, const std::string& from, const std::string& to) {
  return line.replace(line.find(from), from.size(), to);
}

// Cases named "at" fill a field exactly; those named "past" overrun it and expect the leading
// characters. Where the tested field is the last on the line, the neighbour checked is an earlier
// one, such as rxcheck for the received section. The transmitter case sees two cuts of 123456:
// 12345 in the record's field and 123 in tx0.
INSTANTIATE_TEST_SUITE_P(
    Fields, FieldCut,
    testing::Values(
        FieldLimit{"frequency at 7", "CQ-WW-CW", replaced(kWw, "14025", "1402500"), FIELD(txfreq),
                   "1402500", QSO_FIELD(txmode), "CW"},
        FieldLimit{"frequency past 7", "CQ-WW-CW", replaced(kWw, "14025", "14025000"),
                   FIELD(txfreq), "1402500", QSO_FIELD(txmode), "CW"},
        FieldLimit{"mode past 3", "CQ-WW-CW", replaced(kWw, " CW ", " CWXY "), QSO_FIELD(txmode),
                   "CWX", QSO_FIELD(txdate), "2022-11-26"},
        FieldLimit{"date at 11", "CQ-WW-CW", replaced(kWw, "2022-11-26", "2022-11-26X"),
                   QSO_FIELD(txdate), "2022-11-26X", FIELD(txtime), "0001"},
        FieldLimit{"date past 11", "CQ-WW-CW", replaced(kWw, "2022-11-26", "2022-11-26XY"),
                   QSO_FIELD(txdate), "2022-11-26X", FIELD(txtime), "0001"},
        FieldLimit{"time past 7", "CQ-WW-CW", replaced(kWw, "0001", "00010000"), FIELD(txtime),
                   "0001000", FIELD(txcall), "K1ABC"},
        FieldLimit{"sent call past 15", "CQ-WW-CW", replaced(kWw, "K1ABC", "K1ABCDEFGHIJKLMN"),
                   FIELD(txcall), "K1ABCDEFGHIJKLM", FIELD(txrst), "599"},
        FieldLimit{"sent report past 4", "CQ-WW-CW", replaced(kWw, "599 05", "59999 05"),
                   FIELD(txrst), "5999", FIELD(txexch), "05"},
        FieldLimit{"sent exchange past 7", "CQ-WW-CW", replaced(kWw, "599 05", "599 05050505"),
                   FIELD(txexch), "0505050", QSO_FIELD(rxcall), "DL1ABC"},
        FieldLimit{"received call at 15", "CQ-WW-CW", replaced(kWw, "DL1ABC", "DL1ABCDEFGHIJKL"),
                   QSO_FIELD(rxcall), "DL1ABCDEFGHIJKL", FIELD(rxrst), "599"},
        FieldLimit{"received call past 15", "CQ-WW-CW", replaced(kWw, "DL1ABC", "DL1ABCDEFGHIJKLM"),
                   QSO_FIELD(rxcall), "DL1ABCDEFGHIJKL", FIELD(rxrst), "599"},
        FieldLimit{"received report at 4", "CQ-WW-CW", replaced(kWw, "599 14", "5999 14"),
                   FIELD(rxrst), "5999", QSO_FIELD(rxexch), "14"},
        FieldLimit{"received report past 4", "CQ-WW-CW", replaced(kWw, "599 14", "59999 14"),
                   FIELD(rxrst), "5999", QSO_FIELD(rxexch), "14"},
        FieldLimit{"received exchange past 7", "CQ-WW-CW", kWw + "14141414", QSO_FIELD(rxexch),
                   "1414141", QSO_FIELD(rxcall), "DL1ABC"},
        FieldLimit{"transmitter field past 5", "CQ-WW-CW", kWw + " 123456",
                   QSO_FIELD(transmitterfield), "12345",
                   [](const RunModel& s) { return std::string(s.tallies.tx0.view()); }, "123"},
        FieldLimit{"SS serial past 7", "ARRL-SS-CW",
                   "QSO: 14025 CW 2022-11-05 2101 K1ABC 12345678 A 72 CT W1AW 15 B 55 CT",
                   FIELD(txnr), "1234567", FIELD(txprecedent), "A"},
        FieldLimit{"SS received serial past 5", "ARRL-SS-CW",
                   "QSO: 14025 CW 2022-11-05 2101 K1ABC 1 A 72 CT W1AW 123456 B 55 CT", FIELD(rxnr),
                   "12345", QSO_FIELD(rxprecedent), "B"},
        FieldLimit{"SS received precedent past 3", "ARRL-SS-CW",
                   "QSO: 14025 CW 2022-11-05 2101 K1ABC 1 A 72 CT W1AW 15 BBBB 55 CT",
                   QSO_FIELD(rxprecedent), "BBB", QSO_FIELD(rxcheck), "55"},
        FieldLimit{"SS received check past 5", "ARRL-SS-CW",
                   "QSO: 14025 CW 2022-11-05 2101 K1ABC 1 A 72 CT W1AW 15 B 000055 CT",
                   QSO_FIELD(rxcheck), "00005", QSO_FIELD(rxsection), "CT"},
        FieldLimit{"SS sent check past 27", "ARRL-SS-CW",
                   "QSO: 14025 CW 2022-11-05 2101 K1ABC 1 A 1234567890123456789012345678 CT W1AW "
                   "15 B 55 CT",
                   FIELD(txcheck), "123456789012345678901234567", FIELD(txsection), "CT"},
        FieldLimit{"SS received section past 3", "ARRL-SS-CW",
                   "QSO: 14025 CW 2022-11-05 2101 K1ABC 1 A 72 CT W1AW 15 B 55 EMAX\n",
                   QSO_FIELD(rxsection), "EMA", QSO_FIELD(rxcheck), "55"},
        FieldLimit{"NAQP received name at 11", "NAQP-CW",
                   "QSO: 14025 CW 2023-01-14 1801 K1ABC JOHN CT W1AW BARTHOLOMEW MA\n",
                   QSO_FIELD(rxname), "BARTHOLOMEW", QSO_FIELD(rxqth), "MA"},
        FieldLimit{"NAQP received name past 11", "NAQP-CW",
                   "QSO: 14025 CW 2023-01-14 1801 K1ABC JOHN CT W1AW BARTHOLOMEWS MA\n",
                   QSO_FIELD(rxname), "BARTHOLOMEW", QSO_FIELD(rxqth), "MA"},
        FieldLimit{"NAQP received QTH past 3", "NAQP-CW",
                   "QSO: 14025 CW 2023-01-14 1801 K1ABC JOHN CT W1AW BOB MASS\n", QSO_FIELD(rxqth),
                   "MAS", QSO_FIELD(rxname), "BOB"},
        FieldLimit{"FIELD-DAY received category past 11", "FIELD-DAY",
                   "QSO: 14025 CW 2023-06-24 1801 K1ABC 2A CT W1AW 123456789012A MA\n",
                   QSO_FIELD(rxname), "12345678901", QSO_FIELD(rxqth), "MA"}),
    [](const testing::TestParamInfo<FieldLimit>& p) { return caseName(p.param.what); });

TEST(HeaderLimits, ValuesAreCutToTheirFields) {
  struct Case {
    const char* keyword;
    // Characters kept, without the terminator.
    std::size_t limit;
    std::function<std::size_t(const RunModel&)> length;
  } cases[] = {
      {"CONTEST:", 63, [](const RunModel& s) { return s.header.contestname.size(); }},
      {"CATEGORY-OPERATOR:", 63, [](const RunModel& s) { return s.header.category.size(); }},
      {"CATEGORY-TRANSMITTER:", 63, [](const RunModel& s) { return s.header.categoryTx.size(); }},
      {"CALLSIGN:", 31, [](const RunModel& s) { return s.header.callsign.size(); }},
      {"OPERATORS:", 98, [](const RunModel& s) { return s.header.operators.size(); }},
  };
  for (const Case& c : cases) {
    // The exact length shows a cut made one too early, and one more shows a missing cut; both must
    // leave `limit` characters.
    for (std::size_t length : {c.limit, c.limit + 1}) {
      // A fresh run for each length, so that a value left from the shorter line cannot satisfy the
      // check for the longer.
      TestRun t;
      // The longest line, OPERATORS: with 99 letters, has 11 + 99 + 1 = 111 characters. It must
      // fit in kRecordBytes, or snprintf would do the cutting in place of the header code.
      std::string line = std::string(c.keyword) + " " + std::string(length, 'X') + "\n";
      std::snprintf(t.s().record.cabrecord, kRecordBytes, "%s", line.c_str());
      isolateKeyword(t.s().record);
      handleHeaderRecord(t.s().record, t.s().header, t.s().facts, t.reportText, t.consoleText);
      EXPECT_EQ(c.length(t.s()), c.limit) << c.keyword << " " << length;
    }
  }
}

TEST(KeyTables, FullTablesCountNoNewKeyAndWarnOnce) {
  TestRun t;
  RunModel& s = t.s();
  s.record.qso.band = 4;
  // Slots are filled from 1, so key M<i> lands in slot i. Going two past the limit matters: the
  // first extra key brings the warning, the second shows that it is not repeated.
  for (int i = 1; i <= kMultSlots + 2; ++i)
    multiplierTally(t.s().tallies, "M" + std::to_string(i), 4, 0, t.consoleText);
  EXPECT_EQ(s.tallies.Multprefixes[kMultSlots].view(), "M399");
  EXPECT_TRUE(s.tallies.Multprefixes[kMultSlots + 1].empty());
  // Row 0 holds the number of different keys on each band, so the two refused keys must not raise
  // it above 399.
  EXPECT_EQ(s.tallies.Multtotals[0][4], kMultSlots);
  multiplierTally(t.s().tallies, "M7", 4, 0, t.consoleText);  // a known key is still counted
  // M7 took slot 7 in the loop: one count there and one from the call above make 2.
  EXPECT_EQ(s.tallies.Multtotals[7][kTotalColumn], 2);
  for (int i = 1; i <= kNameSlots + 2; ++i)
    nameTally(t.s().tallies, "N" + std::to_string(i), 4, t.consoleText);
  EXPECT_EQ(s.tallies.Names[kNameSlots].view(), "N500");
  // The whole console text is compared, so four refused keys may give just these two lines, one
  // for each table.
  EXPECT_EQ(t.consoleText.text,
            "\n--> WARNING, more than 399 multipliers; the rest are not counted.\n"
            "\n--> WARNING, more than 500 names; the rest are not counted.\n");
}

TEST(KeyTables, LongKeysAreCutToTheirSlot) {
  TestRun t;
  t.s().record.qso.band = 4;
  multiplierTally(t.s().tallies, "ABCDEFGHI", 4, 0, t.consoleText);
  // The key has to be cut before it is looked up; otherwise these ten characters would not match
  // slot 1 and would open a second slot under the same text.
  multiplierTally(t.s().tallies, "ABCDEFGHIJ", 4, 0,
                  t.consoleText);  // cut to the same 9 characters
  // Names keep 11 characters, two more than multipliers, so only the L is lost.
  nameTally(t.s().tallies, "ABCDEFGHIJKL", 4, t.consoleText);
  EXPECT_EQ(t.s().tallies.Multprefixes[1].view(), "ABCDEFGHI");
  EXPECT_EQ(t.s().tallies.Multtotals[1][kTotalColumn], 2);
  EXPECT_EQ(t.s().tallies.Names[1].view(), "ABCDEFGHIJK");
}

TEST(Counters, ChecksCallAreasAndLengthsStayInTheirCells) {
  TestRun t;
  char record[200];
  int n = 0;
  // All three fit the five characters of the check field, so they arrive whole and the limit
  // tested is that of the tally, where 99 is the last check counted.
  for (const char* check : {"99", "100", "99999"}) {
    // The number n makes each call different, W9ABCDEFGH1 to W9ABCDEFGH3, so no record is a dupe
    // of another.
    std::snprintf(record, sizeof record,
                  "QSO: 14025 CW 2022-11-05 2101 K1ABC 1 A 72 CT W9ABCDEFGH%d 15 B %s CT\n", ++n,
                  check);
    readRecord(t, "ARRL-SS-CW", record);
  }
  EXPECT_EQ(t.s().tallies.sschecktot[99], 1);
  EXPECT_EQ(t.s().tallies.sschecktot[100], 0);
  // A check above 99 loses only its place in the check tally; the QSO still counts in call area 9.
  EXPECT_EQ(t.s().tallies.callareatot[9], 3);
  EXPECT_EQ(t.s().sheet.lettercount[11], 3);  // W9ABCDEFGH1 is 11 characters
  // A new run, so the letter counts start at zero again.
  TestRun u;
  readRecord(u, "ARRL-SS-CW",
             "QSO: 14025 CW 2022-11-05 2101 K1ABC 1 A 72 CT W9ABCDEFGHIJ 15 B 55 CT\n");
  // W9ABCDEFGHIJ has 12 characters, one more than the last cell. It must add to no cell, not even
  // the last, while the QSO itself is still counted.
  for (int k = 0; k <= 11; ++k) EXPECT_EQ(u.s().sheet.lettercount[k], 0) << k;
  EXPECT_EQ(u.s().sheet.totalnetq, 1);
}

TEST(Minutes, TheLastMinuteIsCountedAndLaterOnesNowhere) {
  TestRun t;
  // Taken as hours and minutes, 7320 is 73 * 60 + 20 = 4400 minutes, which the next line expects
  // in the last cell.
  readRecord(t, "CQ-WPX-CW", "QSO: 14025 CW 2022-11-26 7320 K1ABC 599 1 DL1ABC 599 1\n");
  EXPECT_EQ(t.s().hours.minuterates[kMaxMinute], 1);
  // One minute later and with another call, so it is not a dupe: the net total rises to 2 while
  // the last cell stays at 1.
  readRecord(t, "CQ-WPX-CW", "QSO: 14025 CW 2022-11-26 7321 K1ABC 599 1 DL1ABD 599 1\n");
  EXPECT_EQ(t.s().sheet.totalnetq, 2);
  EXPECT_EQ(t.s().hours.minuterates[kMaxMinute], 1);
}

// A whole run of a log of `calls` distinct calls.
int runDistinctCalls(int calls, std::string& console) {
  const std::string log = testing_support::logOfDistinctCalls("CQ-WPX-CW", "MULTI-OP", calls);
  MemoryFiles files;
  // The name must match the first argument of runProgram below, which looks for the log in these
  // in-memory files.
  files.add("log.cbr", log);
  StringSink out;
  // Left empty: the run gets no answers from the keyboard, only its arguments and files.
  std::istringstream in;
  Console con{out, in, false};
  int status = runProgram({"log.cbr", "report.txt"}, con, ".", files);
  console = out.text;
  return status;
}

TEST(DupeSheetCapacity, HoldsItsCallsAndStopsAtTheRecordAfterThem) {
  std::string console;
  EXPECT_EQ(runDistinctCalls(27576, console), kStatusDone);
  EXPECT_EQ(console.find("capacity for this PC has been exceeded"), std::string::npos);
  // One call more than the sheet holds turns the same kind of log into a log error.
  EXPECT_EQ(runDistinctCalls(27577, console), kStatusLogError);
  // The match spans the last progress line, the message and the closing "Done", so it also fixes
  // their order: the last progress number before record 27577 is 27500.
  EXPECT_NE(console.find("\nProcessing QSO number 27500\n"
                         "Sorry, QSO capacity for this PC has been exceeded.\n\n\nDone\n"),
            std::string::npos)
      << console.substr(console.size() - 200);
}

}  // namespace
}  // namespace qvn
