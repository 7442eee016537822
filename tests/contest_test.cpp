// The contest table: every question reads the row a name fits, each contest's answers, the
// operator classes, and a whole run of each accepted contest stopped by a CHECKLOG category.

#include "contest/contest.h"

#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "accounting/figures.h"
#include "base/memory_files.h"
#include "qvn_version.h"
#include "reader/run_model.h"
#include "run/driver.h"
#include "test_support.h"

namespace qvn {
namespace {

using testing_support::caseName;

// A name that fits the row: the whole name, or one that begins with the keyword.
std::string nameFitting(const ContestRow& row) {
  if (row.keyword.empty()) return "OTHER-CONTEST";
  return std::string(row.keyword) + (row.match == Match::kBegins ? "-CW" : "");
}

// A row as the test's value: the row of the table it points at.
struct TableRow {
  const ContestRow* row;
};

void PrintTo(const TableRow& r, std::ostream* os) {
  if (r.row->keyword.empty()) {
    *os << "the row of any other name";
    return;
  }
  *os << (r.row->match == Match::kExact ? "the whole name \"" : "names beginning \"")
      << r.row->keyword << (r.row->accepted ? "\"" : "\", refused");
}

class ContestTableRow : public testing::TestWithParam<TableRow> {};

// Every question, asked with a name of the row's form, answers what the row says: the name
// takes this row and no earlier one, and each question reads its own column.
TEST_P(ContestTableRow, EveryQuestionReadsTheRow) {
  const ContestRow& row = *GetParam().row;
  RunModel s;
  s.header.contestname.set(nameFitting(row));
  ASSERT_EQ(&contestRow(s.header.contestname), &row) << s.header.contestname.c_str();

  EXPECT_EQ(supportedContest(s.header), row.accepted);
  EXPECT_EQ(usesCountryFile(s.header), row.countryFile);
  s.header.multiband = s.header.multimode = 7;
  setDupeFlags(s.header);
  const std::pair<int, int> flags[] = {{7, 7}, {0, 0}, {1, 0}, {0, 1}, {1, 1}};
  EXPECT_EQ(std::make_pair(s.header.multiband, s.header.multimode),
            flags[static_cast<int>(row.dupes)]);

  refreshRecordDecisions(s.header);
  EXPECT_EQ(s.header.decisions.layout, row.layout);
  s.record.qso.mode = 3;
  EXPECT_EQ(hasRttyExtraFields(s.header, s.record.qso.mode), row.rttyExtraFields);
  s.record.qso.mode = 1;
  EXPECT_FALSE(hasRttyExtraFields(s.header, s.record.qso.mode));
  EXPECT_EQ(padsOneDigitExchange(s.header), row.padsOneDigit);
  EXPECT_EQ(tallyExchangeAsMult(s.header), row.exchangeMult);
  EXPECT_FALSE(looksUpCountry(s.header, s.prefixes.ctydatfound == 1));
  s.prefixes.ctydatfound = 1;
  EXPECT_EQ(looksUpCountry(s.header, s.prefixes.ctydatfound == 1), row.countryFile);
  EXPECT_EQ(tallyLowBandMult(s.header), row.lowBandMult);
  EXPECT_EQ(tallyIaruMult(s.header), row.iaruMult);
  EXPECT_EQ(tallyArrlDxMult(s.header), row.arrlDxMult);
  EXPECT_EQ(tallyStateProvMult(s.header), row.stateProvMult);

  setHourWindow(s.figures, s.header, s.hours);
  EXPECT_EQ(s.figures.hourstart, row.hourStart);
  EXPECT_EQ(s.figures.hourend, row.hourEnd);
  EXPECT_EQ(showsCountrySummary(s.header, s.prefixes.ctydatfound != 0), row.countrySummary);
  s.prefixes.ctydatfound = 0;
  EXPECT_FALSE(showsCountrySummary(s.header, s.prefixes.ctydatfound != 0));
  s.header.singleop = 1;
  EXPECT_EQ(showsBandChangeLine(s.header), row.bandChangeLine);
  s.header.singleop = 0;
  EXPECT_FALSE(showsBandChangeLine(s.header));
  EXPECT_EQ(showsMultiplierSummary(s.header, false), row.multiplierSummary);
  EXPECT_EQ(showsExchangeSummary(s.header), row.exchangeSummary);
  EXPECT_EQ(showsSweepstakesSummaries(s.header), row.sweepstakesSummaries);
  s.header.arrlsectionisdx = 0;
  EXPECT_EQ(showsCallAreas(s.header), row.callAreas == CallAreas::kYes);
  s.header.arrlsectionisdx = 1;
  EXPECT_EQ(showsCallAreas(s.header), row.callAreas != CallAreas::kNo);
  EXPECT_EQ(showsBandSummaries(s.header), row.bandSummaries);
  EXPECT_EQ(showsThreeBandList(s.header), row.threeBandList);

  // A whole name fits only as it is; and no name fits in lower case (the header reader
  // upper-cases every value before it is stored).
  if (row.match == Match::kExact) {
    s.header.contestname.set(std::string(row.keyword) + "-CW");
    EXPECT_FALSE(supportedContest(s.header)) << s.header.contestname.c_str();
  }
  std::string lower = nameFitting(row);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  s.header.contestname.set(lower);
  EXPECT_EQ(&contestRow(s.header.contestname), &contestTable().back()) << lower;
}

std::vector<TableRow> tableRows() {
  std::vector<TableRow> rows;
  for (const ContestRow& r : contestTable()) rows.push_back({&r});
  return rows;
}

INSTANTIATE_TEST_SUITE_P(Rows, ContestTableRow, testing::ValuesIn(tableRows()),
                         [](const testing::TestParamInfo<TableRow>& p) {
                           const ContestRow& r = *p.param.row;
                           if (r.keyword.empty()) return std::string("any_other_name");
                           return caseName(r.keyword) + (r.accepted ? "" : "_and_more_refused");
                         });

// Each contest's answers, for its names and for the names that only begin like it.
struct Profile {
  const char* name;
  bool supported;
  bool countryFile;
  int multiband, multimode;
  Layout layout;
  int hourstart, hourend;
};

void PrintTo(const Profile& p, std::ostream* os) { *os << '"' << p.name << '"'; }

class ContestProfile : public testing::TestWithParam<Profile> {};

TEST_P(ContestProfile, DecisionsFollowTheName) {
  const Profile& p = GetParam();
  RunModel s;
  s.header.contestname.set(p.name);
  EXPECT_EQ(supportedContest(s.header), p.supported);
  EXPECT_EQ(usesCountryFile(s.header), p.countryFile);
  setDupeFlags(s.header);
  EXPECT_EQ(s.header.multiband, p.multiband);
  EXPECT_EQ(s.header.multimode, p.multimode);
  EXPECT_EQ(contestRow(s.header.contestname).layout, p.layout);
  setHourWindow(s.figures, s.header, s.hours);
  EXPECT_EQ(s.figures.hourstart, p.hourstart);
  EXPECT_EQ(s.figures.hourend, p.hourend);
}

using L = Layout;
// The fourteen accepted contests first, then names refused.
const Profile kProfiles[] = {
    {"ARRL-DX-CW", true, true, 1, 0, L::kSignalReport, 3, 50},
    {"ARRL-RTTY", true, true, 1, 0, L::kSignalReport, 21, 50},
    {"ARRL-10", true, true, 0, 1, L::kSignalReport, 3, 50},
    {"ARRL-SS-SSB", true, false, 0, 0, L::kSweepstakes, 24, 53},
    {"ARRL-160", true, true, 0, 0, L::kSignalReport, 1, 43},
    {"CA-QSO-PARTY", true, true, 1, 1, L::kSignalReport, 19, 48},
    {"CQ-WW-RTTY", true, true, 1, 0, L::kSignalReport, 3, 50},
    {"CQ-160-CW", true, true, 0, 0, L::kSignalReport, 1, 48},
    {"CQ-WPX-SSB", true, false, 1, 0, L::kSignalReport, 3, 50},
    {"NAQP-CW", true, false, 1, 0, L::kNaqp, 21, 32},
    {"NA-SPRINT-RTTY", true, false, 1, 0, L::kNaSprint, 3, 6},
    {"IARU-HF", true, false, 1, 1, L::kSignalReport, 15, 38},
    {"FIELD-DAY", true, false, 1, 1, L::kFieldDay, 21, 48},
    {"STEW-PERRY", true, false, 0, 0, L::kSignalReport, 3, 50},
    // Names that only begin like a contest accepted as a whole name: refused, but the later
    // decisions still read them with that contest's longer-name row.
    {"ARRL-10-M", false, true, 0, 1, L::kNone, 3, 50},
    {"ARRL-160-CW", false, true, 0, 0, L::kNone, 3, 50},
    {"IARU-HF-CW", false, false, 1, 1, L::kNone, 3, 50},
    {"ARRL-RTTY-X", false, true, 1, 0, L::kSignalReport, 21, 50},
    {"FIELD-DAY-X", false, false, 1, 1, L::kFieldDay, 21, 48},
    {"STEW-PERRY ", false, false, 0, 0, L::kNone, 3, 50},
    {"", false, false, 0, 0, L::kNone, 3, 50},
    {"CQ-W", false, false, 0, 0, L::kNone, 3, 50},
};

std::string profileName(const testing::TestParamInfo<Profile>& p) {
  return p.param.name[0] == '\0' ? std::string("empty_name") : caseName(p.param.name);
}

INSTANTIATE_TEST_SUITE_P(Names, ContestProfile, testing::ValuesIn(kProfiles), profileName);

TEST(CategoryTest, AcceptsTheOperatorClassesOnly) {
  RunModel s;
  for (const char* good :
       {"SINGLE-OP-ASSISTED ALL LOW", "MULTI-TWO", "ONE", "MULTI-OP", "MULTI-ONE", "MULTI-MULTI"}) {
    s.header.category.set(good);
    EXPECT_TRUE(validCategory(s.header)) << good;
  }
  for (const char* bad : {"CHECKLOG", "", "SINGLE", " SINGLE-OP"}) {
    s.header.category.set(bad);
    EXPECT_FALSE(validCategory(s.header)) << bad;
  }
}

// A whole run of each accepted contest whose log has the CHECKLOG category: the name, which the
// log writes in lower case, is accepted (stored upper-cased, as every header value), a contest
// with a country file says first that none is there, and then the category stops the run with
// status 2 before the QSO: record is read. The report holds the header lines as far as they
// were read.
class AcceptedContest : public testing::TestWithParam<Profile> {};

TEST_P(AcceptedContest, IsReadUpToTheCategoryTest) {
  const Profile& c = GetParam();
  std::string written = c.name;
  for (char& ch : written) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  const std::string log = "START-OF-LOG: 3.0\nCONTEST: " + written +
                          "\nCALLSIGN: K1ABC\nCATEGORY: CHECKLOG\n"
                          "QSO: 14025 CW 2023-12-09 0000 K1ABC 599 MA DL1ABC 599 0001\n"
                          "END-OF-LOG:\n";
  const std::string banner = "Quorvane           (Version " + std::string(version) +
                             ")           by Zelvoric\nhttps://quorvane.org\n\n";
  const std::string header =
      "CONTEST: " + std::string(c.name) + "\nCALLSIGN: K1ABC\nCATEGORY: CHECKLOG";
  const std::string noCountryFile =
      c.countryFile ? "\n==> CTY.DAT not found.  Country Stats will not be produced.\n" : "";

  MemoryFiles files;
  files.add("log.cbr", log);
  StringSink out;
  std::istringstream in;
  Console con{out, in, false};
  EXPECT_EQ(runProgram({"log.cbr", "report.txt"}, con, ".", files), kStatusLogError);
  EXPECT_EQ(out.text, banner +
                          "The input Cabrillo filename is: log.cbr.\n\n"
                          "This PC has capacity for 27,576 unique callsigns.\n\n" +
                          header + noCountryFile + "\n" +
                          "This Cabrillo File does not contain a valid CATEGORY: statement.\n"
                          "\n\nDone\n");
  const std::string* report = files.written("report.txt");
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(*report, banner + header + noCountryFile);
}

std::vector<Profile> acceptedProfiles() {
  std::vector<Profile> accepted;
  for (const Profile& p : kProfiles) {
    if (p.supported) accepted.push_back(p);
  }
  return accepted;
}

INSTANTIATE_TEST_SUITE_P(Contests, AcceptedContest, testing::ValuesIn(acceptedProfiles()),
                         profileName);

}  // namespace
}  // namespace qvn
