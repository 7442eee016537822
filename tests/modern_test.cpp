// --modern: present-day contest names and the general row, categories that no longer stop the
// run, the frequency field's tokens and decimals, DG and FM, the general layout and VHF dupes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "contest/contest.h"
#include "reader/qso.h"
#include "run/driver.h"
#include "test_support.h"

namespace qvn {
namespace {

using testing_support::caseName;
using testing_support::TestRun;
using testing_support::WholeRun;

// The texts joined, one after another.
std::string joined(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (std::string_view part : parts) text.append(part);
  return text;
}

// A test run that reads as --modern does, its dupe sheet set up again with the VHF markers.
struct ModernRecords {
  TestRun t;
  explicit ModernRecords(const char* contest) {
    t.s().header.modern = true;
    t.s().header.contestname.set(contest);
    t.s().header.category.set("SINGLE-OP");
    categoryRead(t.s().header);
    setUpDupesheet(t.s().sheet, true);
    setDupeFlags(t.s().header);
  }
  RecordOutcome read(const std::string& line) {
    const std::string text = line + "\n";
    std::memset(t.s().record.cabrecord.data(), 0,
                sizeof t.s().record.cabrecord);  // the padding stays zero
    std::snprintf(t.s().record.cabrecord, kRecordBytes, "%s", text.c_str());
    ++t.s().facts.qsorecords;
    RunModel& m = t.s();
    const RecordOutcome outcome = readQsoRecord(m.record, m.header, m.reading, t.reportText);
    if (outcome == RecordOutcome::kNext) t.count();
    if (outcome == RecordOutcome::kFatal)
      writeProblem(t.consoleText, m.record.problem,
                   {m.record.cabrecord.data(), m.header.contestname.view(), "log.cbr"});
    return outcome;
  }
};

// ---- names

struct NameCase {
  const char* name;
  const char* row;  // the keyword of the row it takes under --modern; "" for the general row
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << '"' << c.name << '"'; }

class ModernName : public testing::TestWithParam<NameCase> {};

// Under --modern a present-day name takes its contest's row and any other name the general row,
// accepted; without it, the same name is refused (or takes the row it always took).
TEST_P(ModernName, TakesItsRowOnlyUnderModern) {
  const NameCase& c = GetParam();
  RunModel s;
  s.header.contestname.set(c.name);
  EXPECT_FALSE(supportedContest(s.header)) << "refused without --modern";
  s.header.modern = true;
  const ContestRow& row = contestRow(s.header);
  EXPECT_TRUE(supportedContest(s.header));
  if (c.row[0] == '\0') {
    EXPECT_EQ(&row, &generalRow());
    EXPECT_TRUE(usesCountryFile(s.header));
    setDupeFlags(s.header);
    EXPECT_EQ(s.header.multiband, 1);
    EXPECT_EQ(s.header.multimode, 1);
    refreshRecordDecisions(s.header);
    EXPECT_EQ(s.header.decisions.layout, Layout::kGeneral);
  } else {
    EXPECT_EQ(row.keyword, c.row);
    EXPECT_TRUE(row.accepted);
    EXPECT_FALSE(row.generalLayout);
  }
}

const NameCase kNames[] = {
    {"ARRL-FD", "FIELD-DAY"},
    {"NCCC-CQP", "CA-QSO-PARTY"},
    {"CALIFORNIA QSO PARTY", "CA-QSO-PARTY"},
    {"CALIFORNIA QSOPARTY", "CA-QSO-PARTY"},
    {"CALIFORNIA QSOPARTY  ", "CA-QSO-PARTY"},  // spaces after a name, as some loggers write it
    {"IARU-HF ", "IARU-HF"},                    // a whole name, with a space after it
    {"NTC-QP", ""},
    {"WAE CW", "WAE"},  // a contest that only --modern reads, with its own layout
    {"ARI-DX CW", ""},
    {"NY-QSO-PARTY", ""},
    {"", ""},
    {"ARRL-FD-X", ""},  // a present-day name is taken whole
    {"ARRL-10-M", ""},  // the longer names of a contest accepted whole only
    {"IARU-HF-CW", ""},
    {"STEW-PERRY-X", ""},
};

INSTANTIATE_TEST_SUITE_P(Names, ModernName, testing::ValuesIn(kNames),
                         [](const testing::TestParamInfo<NameCase>& p) {
                           return caseName(p.param.name);
                         });

TEST(ModernName, TodaysNamesOfTheTableKeepTheirRowsAndSections) {
  RunModel s;
  s.header.modern = true;
  s.header.contestname.set("CQ-WW-CW");
  EXPECT_EQ(&contestRow(s.header), &contestRow(s.header.contestname));
  s.header.contestname.set("STEW-PERRY");
  refreshRecordDecisions(s.header);
  EXPECT_EQ(s.header.decisions.layout, Layout::kStewPerry);
  s.header.modern = false;
  workOutRecordDecisions(s.header);
  EXPECT_EQ(s.header.decisions.layout, Layout::kSignalReport);
}

// ---- categories

struct CategoryCase {
  const char* label;
  const char* header;  // the header line, or "" for none
  const char* note;    // the console and report line, or "" for none
  bool singleOperator;
};

void PrintTo(const CategoryCase& c, std::ostream* os) { *os << c.label; }

class ModernCategory : public testing::TestWithParam<CategoryCase> {};

// The category never stops a --modern run: a recognised one is used as without it; any other is
// read as a single operator, and one line on the console and in the report says why.
TEST_P(ModernCategory, IsReadOrNamedAndReadAsSingleOperator) {
  const CategoryCase& c = GetParam();
  std::string log = "START-OF-LOG: 3.0\nCONTEST: CQ-WW-CW\n";
  if (c.header[0] != '\0') log += joined({c.header, "\n"});
  log += "QSO: 14025 CW 2024-11-23 0000 K1ABC 599 05 DL1ABC 599 14\nEND-OF-LOG:\n";
  WholeRun run(log, {"--modern", "--json", "doc.json"});
  EXPECT_EQ(run.status, kStatusDone);
  const std::string line = c.note[0] == '\0' ? "" : joined({"\n--> ", c.note, "\n"});
  if (line.empty()) {
    EXPECT_EQ(run.out.text.find("-->"), std::string::npos) << run.out.text;
  } else {
    EXPECT_NE(run.out.text.find(line), std::string::npos) << run.out.text;
    EXPECT_NE(run.report().find(line), std::string::npos) << run.report();
  }
  EXPECT_EQ(run.document()["log"]["category"]["singleOperator"], c.singleOperator);
  EXPECT_EQ(run.report().find("There were ") != std::string::npos, c.singleOperator)
      << "the band-change line of a single operator";

  WholeRun plain(log, {});
  const bool recognised = c.note[0] == '\0';
  EXPECT_EQ(plain.status, recognised ? kStatusDone : kStatusLogError);
}

const CategoryCase kCategories[] = {
    {"single_op", "CATEGORY-OPERATOR: SINGLE-OP", "", true},
    {"multi_op", "CATEGORY-OPERATOR: MULTI-OP", "", false},
    {"checklog_cabrillo_2", "CATEGORY: CHECKLOG",
     "CATEGORY: CHECKLOG is a check log; the log is read as a single operator.", true},
    {"checklog_cabrillo_3", "CATEGORY-OPERATOR: CHECKLOG",
     "CATEGORY-OPERATOR: CHECKLOG is a check log; the log is read as a single operator.", true},
    {"lower_case_single", "CATEGORY-OPERATOR: single",
     "CATEGORY-OPERATOR: SINGLE is not recognised; the log is read as a single operator.", true},
    {"not_a_class", "CATEGORY: Electronic keying",
     "CATEGORY: ELECTRONIC KEYING is not recognised; the log is read as a single operator.", true},
    {"empty_value",
     "CATEGORY-OPERATOR: ", "The log names no category; it is read as a single operator.", true},
    {"no_category_line", "", "The log names no category; it is read as a single operator.", true},
};

INSTANTIATE_TEST_SUITE_P(Categories, ModernCategory, testing::ValuesIn(kCategories),
                         [](const testing::TestParamInfo<CategoryCase>& p) {
                           return std::string(p.param.label);
                         });

// ---- the frequency field

struct FrequencyCase {
  const char* field;
  int band, vhfband, khz;
};

void PrintTo(const FrequencyCase& c, std::ostream* os) { *os << '"' << c.field << '"'; }

class ModernFrequency : public testing::TestWithParam<FrequencyCase> {};

// After a record on 20 m: the band, VHF band and kHz that the field gives. A field outside every
// band keeps the band of the record before.
TEST_P(ModernFrequency, GivesTheBand) {
  const FrequencyCase& c = GetParam();
  ModernRecords r("CQ-WW-CW");
  ASSERT_EQ(r.read("QSO: 14025 CW 2024-11-23 0000 K1ABC 599 05 DL1ABC 599 14"),
            RecordOutcome::kNext);
  EXPECT_EQ(r.read(joined({"QSO: ", c.field, " CW 2024-11-23 0001 K1ABC 599 05 DL2ABC 599 14"})),
            RecordOutcome::kNext)
      << r.t.consoleText.text;
  EXPECT_EQ(r.t.s().record.qso.band, c.band);
  EXPECT_EQ(r.t.s().record.qso.vhfband, c.vhfband);
  EXPECT_EQ(r.t.s().record.qso.nfreq, c.khz);
  EXPECT_EQ(r.t.s().record.qso.rxcall.view(), "DL2ABC")
      << "the fields after the frequency are read as ever";
}

const FrequencyCase kFrequencies[] = {
    {"7025", 3, 0, 7025},       {"14025.5", 4, 0, 14025},     {"3525.25", 2, 0, 3525},
    {"5357", 4, 0, 5357},       {"50", 0, 1, 50000},          {"70", 0, 2, 70000},
    {"144", 0, 3, 144000},      {"222", 0, 4, 222000},        {"432", 0, 5, 420000},
    {"902", 0, 6, 902000},      {"1.2G", 0, 7, 1240000},      {"2.3G", 0, 8, 2300000},
    {"3.4G", 0, 9, 3300000},    {"5.7G", 0, 10, 5650000},     {"10G", 0, 11, 10000000},
    {"24G", 0, 12, 24000000},   {"47G", 0, 13, 47000000},     {"76G", 0, 14, 75500000},
    {"119G", 0, 15, 119980000}, {"142G", 0, 16, 142000000},   {"241G", 0, 17, 241000000},
    {"300G", 0, 18, 300000000}, {"LIGHT", 0, 19, 1000000000}, {"50125", 0, 1, 50125},
    {"144174.5", 0, 3, 144174}, {"1296100", 0, 7, 1296100},   {"14", 4, 0, 14},
};

INSTANTIATE_TEST_SUITE_P(Fields, ModernFrequency, testing::ValuesIn(kFrequencies),
                         [](const testing::TestParamInfo<FrequencyCase>& p) {
                           return caseName(p.param.field);
                         });

TEST(ModernFrequency, AFieldOfNoDigitAndNoTokenStopsTheRecord) {
  ModernRecords r("CQ-WW-CW");
  EXPECT_EQ(r.read("QSO: DARK CW 2024-11-23 0000 K1ABC 599 05 DL1ABC 599 14"),
            RecordOutcome::kFatal);
  EXPECT_NE(r.t.consoleText.text.find("Transmit frequency was expected in position 6 of the "
                                      "following:\n"),
            std::string::npos)
      << r.t.consoleText.text;
}

// ---- modes

TEST(ModernMode, DgIsTheDigitalModeAndFmPhone) {
  ModernRecords r("CQ-WPX-CW");
  struct {
    const char* mode;
    int number;
    const char* text;
  } const cases[] = {{"DG", 3, "RY"}, {"FM", 2, "PH"}, {"CW", 1, "CW"}, {"XX", 1, "XX"}};
  for (const auto& c : cases) {
    ASSERT_EQ(
        r.read(joined({"QSO: 14025 ", c.mode, " 2024-11-23 0000 K1ABC 599 05 DL1ABC 599 14"})),
        RecordOutcome::kNext);
    EXPECT_EQ(r.t.s().record.qso.mode, c.number) << c.mode;
    EXPECT_EQ(r.t.s().record.qso.txmode.view(), c.text) << c.mode;
  }
}

// ---- the dupe rule on the VHF bands and in DG and FM

TEST(ModernDupes, EachVhfBandAndModeIsItsOwn) {
  ModernRecords r("NTC-QP");
  const char* lines[] = {
      "QSO: 50 PH 2024-11-23 0000 K1ABC FN42 W1AW FN31",
      "QSO: 144 PH 2024-11-23 0001 K1ABC FN42 W1AW FN31",    // another band: counted
      "QSO: 50125 FM 2024-11-23 0002 K1ABC FN42 W1AW FN31",  // FM is phone, on 50: a dupe
      "QSO: 50 CW 2024-11-23 0003 K1ABC FN42 W1AW FN31",     // another mode: counted
      "QSO: 14080 DG 2024-11-23 0004 K1ABC FN42 W1AW FN31",  // counted
      "QSO: 14080 RY 2024-11-23 0005 K1ABC FN42 W1AW FN31",  // DG is RY: a dupe
      "QSO: 7040 PH 2024-11-23 0006 K1ABC FN42 W1AW FN31",   // counted
      "QSO: 432 PH 2024-11-23 0007 K1ABC FN42 W1AW FN31",    // counted
  };
  for (const char* line : lines) ASSERT_EQ(r.read(line), RecordOutcome::kNext) << line;
  const RunModel& s = r.t.s();
  EXPECT_EQ(s.sheet.totalgrossq, 8);
  EXPECT_EQ(s.sheet.totaldupes, 2);
  EXPECT_EQ(s.sheet.totaldscalls, 1);
  // The HF tables count the VHF QSOs in column 0; the VHF table by band.
  EXPECT_EQ(s.hours.HourBandTotals[0][0], 4);
  EXPECT_EQ(s.hours.HourBandTotals[0][3], 1);
  EXPECT_EQ(s.hours.HourBandTotals[0][4], 1);
  EXPECT_EQ(s.hours.VhfHourTotals[0][1], 2);
  EXPECT_EQ(s.hours.VhfHourTotals[0][3], 1);
  EXPECT_EQ(s.hours.VhfHourTotals[0][5], 1);
  EXPECT_EQ(s.hours.VhfHourTotals[s.hours.qsoslot][5], 1);
}

// ---- the general layout

struct GeneralCase {
  const char* label;
  const char* fields;  // after the time
  const char* rxcall;  // "" when the record is refused
  const char* rxexch;
  const char* txxmtr;
};

void PrintTo(const GeneralCase& c, std::ostream* os) { *os << '"' << c.fields << '"'; }

class GeneralLayout : public testing::TestWithParam<GeneralCase> {};

TEST_P(GeneralLayout, SplitsTheFieldsInHalves) {
  const GeneralCase& c = GetParam();
  ModernRecords r("NTC-QP");
  r.t.s().tallies.txxmtr.set("-");
  const RecordOutcome outcome = r.read(joined({"QSO: 7028 CW 2024-03-21 1904 ", c.fields}));
  if (c.rxcall[0] == '\0') {
    EXPECT_EQ(outcome, RecordOutcome::kFatal);
    EXPECT_NE(r.t.consoleText.text.find("A received callsign was expected"), std::string::npos)
        << r.t.consoleText.text;
    return;
  }
  ASSERT_EQ(outcome, RecordOutcome::kNext) << r.t.consoleText.text;
  EXPECT_EQ(r.t.s().record.qso.rxcall.view(), c.rxcall);
  EXPECT_EQ(r.t.s().record.qso.rxexch.view(), c.rxexch);
  EXPECT_EQ(r.t.s().tallies.txxmtr.view(), c.txxmtr);
  EXPECT_EQ(r.t.s().sheet.totalnetq, 1);
}

const GeneralCase kGeneral[] = {
    {"even", "F6JOE 599 JEAN NTC44 PA0CMU 599 CAREL 76", "PA0CMU", "76", "-"},
    {"odd_last_is_transmitter", "F6JOE 599 JEAN NTC44 PA0CMU 599 CAREL NM 1", "PA0CMU", "NM", "1"},
    {"calls_only", "F6JOE PA0CMU", "PA0CMU", "", "-"},
    {"calls_and_transmitter", "F6JOE PA0CMU 0", "PA0CMU", "", "0"},
    {"spaces_and_line_end", "  F6JOE   5NN  PA0CMU  5NN   14  ", "PA0CMU", "5NN", "14"},
    {"long_fields_cut", "F6JOE 599 PA0CMUVWXYZABCDEFG LONGFIELD9", "PA0CMUVWXYZABCD", "LONGFIE",
     "-"},
    {"sent_call_only", "F6JOE", "", "", ""},
    {"nothing_after_the_time", "", "", "", ""},
};

INSTANTIATE_TEST_SUITE_P(Records, GeneralLayout, testing::ValuesIn(kGeneral),
                         [](const testing::TestParamInfo<GeneralCase>& p) {
                           return std::string(p.param.label);
                         });

// The last received field is a multiplier when it is not a number; the summary is shown only
// when one was counted.
TEST(GeneralLayout, MultiplierSummaryOnlyOfWordKeys) {
  const std::string head =
      "START-OF-LOG: 3.0\nCONTEST: NY-QSO-PARTY\nCATEGORY-OPERATOR: SINGLE-OP\n";
  WholeRun numbers(head +
                       "QSO: 14025 CW 2025-10-18 1451 K4GSX 599 GA WB2SIH 599 12\n"
                       "QSO: 14025 CW 2025-10-18 1452 K4GSX 599 GA WA2QAU 599 13\nEND-OF-LOG:\n",
                   {"--modern"});
  EXPECT_EQ(numbers.status, kStatusDone);
  EXPECT_EQ(numbers.report().find("M u l t i p l i e r"), std::string::npos);
  WholeRun words(head +
                     "QSO: 14025 CW 2025-10-18 1451 K4GSX 599 GA WB2SIH 599 WAR\n"
                     "QSO: 14025 CW 2025-10-18 1452 K4GSX 599 GA WA2QAU 599 12\nEND-OF-LOG:\n",
                 {"--modern"});
  EXPECT_NE(words.report().find("WAR        0      0      0      1      0      0      1   50.0\n"),
            std::string::npos)
      << words.report();
}

// ---- the document's VHF bands

TEST(ModernDocument, HourRowsHaveTheVhfBandsOfTheLog) {
  const std::string log =
      "START-OF-LOG: 3.0\nCONTEST: ARRL-VHF-JAN\nCATEGORY-OPERATOR: SINGLE-OP\n"
      "QSO: 50 PH 2025-01-18 1900 K1ABC FN42 W1AW FN31\n"
      "QSO: 144 PH 2025-01-18 1901 K1ABC FN42 W1AW FN31\n"
      "QSO: 50 PH 2025-01-18 2000 K1ABC FN42 K2XYZ FN32\n"
      "QSO: 14025 CW 2025-01-18 2001 K1ABC FN42 K2XYZ FN32\nEND-OF-LOG:\n";
  WholeRun run(log, {"--modern", "--json", "doc.json"});
  ASSERT_EQ(run.status, kStatusDone);
  const nlohmann::json d = run.document();
  const nlohmann::json& rows = d["rates"]["rows"];
  ASSERT_EQ(rows.size(), 2u) << "the log's own hours, 1900 and 2000";
  EXPECT_EQ(rows[0]["bands"], nlohmann::json::parse(R"({"160":0,"80":0,"40":0,"20":0,"15":0,
                                                        "10":0,"50":1,"144":1})"));
  EXPECT_EQ(rows[1]["bands"]["50"], 1);
  EXPECT_EQ(rows[1]["bands"]["20"], 1);
  EXPECT_EQ(d["rates"]["totals"]["bands"]["50"], 2);
  EXPECT_EQ(d["rates"]["totals"]["bands"]["144"], 1);
  EXPECT_FALSE(d["rates"]["totals"]["bands"].contains("432"));
  EXPECT_EQ(d["timeline"]["bands"][0], "50");
  EXPECT_EQ(d["timeline"]["bands"][1], "144");
  EXPECT_EQ(d["log"]["contest"]["generalLayout"], true);
  EXPECT_EQ(d["log"]["contest"]["row"], nullptr);
  // The report's HF columns have none of them; the totals have all.
  EXPECT_NE(run.report().find("Total      0      0      0      1      0      0      4\n"),
            std::string::npos)
      << run.report();
}

}  // namespace
}  // namespace qvn
