// The contest table: every question reads the row a name fits, each contest's answers and its
// report's sections by hand from the rules (held against whole runs), the operator classes, and
// a whole run of each accepted contest stopped by a CHECKLOG category.

#include "contest/contest.h"

#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "accounting/figures.h"
#include "base/memory_files.h"
#include "program_support.h"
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

// Each contest's answers, for its names and for the names that only begin like it, written by
// hand from the rules: what the first QSO: record decides, the exchange layout, the hour window
// of the rate tables, and the sections of the report.

// The band tables of the report: the multi-band QSO counts with the list of calls worked on six
// bands, and the single-band QSOs; NA-SPRINT's also list the calls worked on its three bands.
enum class BandTables { kNoTables, kTables, kTablesAnd3BandList };

// The report's sections that the contest decides. The continent summary is not among them: it
// shows whenever the run has read the country file (the contests of countryFile read it at
// their first QSO: record) and the station is not DX, whatever the contest.
struct Sections {
  bool bandChangeLine;     // the band-change line, of a single-operator log
  bool countrySummary;     // the country summary, once the country file is read
  bool multiplierSummary;  // the multiplier summary
  bool exchangeSummary;    // the exchange summary: the names received
  bool sweepstakes;        // the Sweepstakes checks and precedents
  CallAreas callAreas;     // the U.S. call areas: no, yes, or for a DX station only
  BandTables bandTables;   // the multi-band, 6-band and single-band tables
};

struct Profile {
  const char* name;
  bool supported;
  bool countryFile;
  int multiband, multimode;
  Layout layout;
  int hourstart, hourend;
  Sections sections;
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
using enum CallAreas;
using enum BandTables;
constexpr bool Y = true, N = false;
// The fourteen accepted contests first, then names refused. The columns: the name, accepted,
// the country file, the dupe flags (multiband, multimode), the layout, the hour window; then the
// sections: band-change line, country summary, multiplier summary, exchange summary, Sweepstakes
// checks and precedents, U.S. call areas, band tables.
const Profile kProfiles[] = {
    {"ARRL-DX-CW", Y, Y, 1, 0, L::kSignalReport, 3, 50, {Y, Y, Y, N, N, kWhenDxStation, kTables}},
    {"ARRL-RTTY", Y, Y, 1, 0, L::kSignalReport, 21, 50, {Y, Y, Y, N, N, kYes, kTables}},
    {"ARRL-10", Y, Y, 0, 1, L::kSignalReport, 3, 50, {N, Y, Y, N, N, kYes, kNoTables}},
    {"ARRL-SS-SSB", Y, N, 0, 0, L::kSweepstakes, 24, 53, {Y, N, Y, N, Y, kYes, kNoTables}},
    {"ARRL-160", Y, Y, 0, 0, L::kSignalReport, 1, 43, {N, Y, Y, N, N, kYes, kNoTables}},
    {"CA-QSO-PARTY", Y, Y, 1, 1, L::kSignalReport, 19, 48, {Y, Y, Y, N, N, kYes, kTables}},
    {"CQ-WW-RTTY", Y, Y, 1, 0, L::kSignalReport, 3, 50, {Y, Y, Y, N, N, kNo, kTables}},
    {"CQ-160-CW", Y, Y, 0, 0, L::kSignalReport, 1, 48, {N, Y, Y, N, N, kYes, kNoTables}},
    {"CQ-WPX-SSB", Y, N, 1, 0, L::kSignalReport, 3, 50, {Y, N, N, N, N, kNo, kTables}},
    {"NAQP-CW", Y, N, 1, 0, L::kNaqp, 21, 32, {Y, N, Y, Y, N, kYes, kTables}},
    {"NA-SPRINT-RTTY", Y, N, 1, 0, L::kNaSprint, 3, 6, {Y, N, Y, Y, N, kYes, kTablesAnd3BandList}},
    {"IARU-HF", Y, N, 1, 1, L::kSignalReport, 15, 38, {Y, N, Y, N, N, kNo, kTables}},
    {"FIELD-DAY", Y, N, 1, 1, L::kFieldDay, 21, 48, {N, N, Y, N, N, kNo, kNoTables}},
    {"STEW-PERRY", Y, N, 0, 0, L::kSignalReport, 3, 50, {N, N, N, N, N, kNo, kNoTables}},
    // Names that only begin like a contest accepted as a whole name: refused, but the later
    // decisions still read them with that contest's longer-name row: its sections, but for
    // ARRL-160's longer names, which show neither the country nor the multiplier summary.
    {"ARRL-10-M", N, Y, 0, 1, L::kNone, 3, 50, {N, Y, Y, N, N, kYes, kNoTables}},
    {"ARRL-160-CW", N, Y, 0, 0, L::kNone, 3, 50, {N, N, N, N, N, kYes, kNoTables}},
    {"IARU-HF-CW", N, N, 1, 1, L::kNone, 3, 50, {Y, N, Y, N, N, kNo, kTables}},
    {"ARRL-RTTY-X", N, Y, 1, 0, L::kSignalReport, 21, 50, {Y, Y, Y, N, N, kYes, kTables}},
    {"FIELD-DAY-X", N, N, 1, 1, L::kFieldDay, 21, 48, {N, N, Y, N, N, kNo, kNoTables}},
    {"STEW-PERRY ", N, N, 0, 0, L::kNone, 3, 50, {N, N, N, N, N, kNo, kNoTables}},
    // Any other name: no contest section.
    {"", N, N, 0, 0, L::kNone, 3, 50, {N, N, N, N, N, kNo, kNoTables}},
    {"CQ-W", N, N, 0, 0, L::kNone, 3, 50, {N, N, N, N, N, kNo, kNoTables}},
};

std::string profileName(const testing::TestParamInfo<Profile>& p) {
  return p.param.name[0] == '\0' ? std::string("empty_name") : caseName(p.param.name);
}

INSTANTIATE_TEST_SUITE_P(Names, ContestProfile, testing::ValuesIn(kProfiles), profileName);

// ---- The sections of whole runs, against the table above

// Where a run of the profile's name reads its QSO: records: under the name itself when it is
// accepted; for a refused name, under the accepted name that it begins with (ARRL-10 for
// ARRL-10-M), and under STEW-PERRY, which reads no country file, when it begins with none. A
// CONTEST: line after the QSO: records then gives the refused name, whose row the report reads.
const Profile& profileReadFirst(const Profile& p) {
  if (p.supported) return p;
  for (const Profile& whole : kProfiles) {
    if (whole.supported && std::string_view(p.name).starts_with(whole.name)) return whole;
  }
  for (const Profile& whole : kProfiles) {
    if (std::string_view(whole.name) == "STEW-PERRY") return whole;
  }
  return p;  // not reached: STEW-PERRY is in the table
}

// The station of the run: one or more operators, W/VE or DX, the country file beside the log.
struct Situation {
  const char* name;
  bool singleOp;
  bool dxStation;  // ARRL-SECTION: DX
  bool countryFile;
};

void PrintTo(const Situation& s, std::ostream* os) { *os << s.name; }

constexpr Situation kSituations[] = {
    {"single_op", true, false, true},
    {"single_op_dx_station", true, true, true},
    {"multi_op_without_a_country_file", false, false, false},
};

// A QSO: line of the layout at 10:mm on the frequency (kHz) with the call.
std::string qsoLine(Layout layout, const char* me, const char* kHz, int mm, const char* call) {
  const std::string start = std::string("QSO: ") + kHz + " CW 2024-11-30 10" +
                            (mm < 10 ? "0" : "") + std::to_string(mm) + " " + me + " ";
  switch (layout) {
    case Layout::kSweepstakes:
      return start + "1 A 72 CT " + call + " 7 A 85 CT\n";
    case Layout::kNaqp:
      return start + "JOHN CT " + call + " BOB IL\n";
    case Layout::kNaSprint:
      return start + "1 JOE CT " + call + " 1 AL MA\n";
    case Layout::kFieldDay:
      return start + "2A CT " + call + " 3A IL\n";
    default:
      return start + "599 05 " + call + " 599 05\n";
  }
}

// The log of a run: W1AW worked on each of the six bands, N4QQ on the sprint's three (80, 40
// and 20 m), and three calls more, U.S., Canadian and German, on 20 m.
std::string sectionsLog(const Profile& p, const Situation& s) {
  const Profile& first = profileReadFirst(p);
  const char* me = s.dxStation ? "DL1ZZ" : "K1ZZ";
  std::string log = "START-OF-LOG: 3.0\nCONTEST: " + std::string(first.name) + "\nCALLSIGN: " + me +
                    "\nCATEGORY-OPERATOR: " + (s.singleOp ? "SINGLE-OP" : "MULTI-OP") + "\n" +
                    (s.dxStation ? "ARRL-SECTION: DX\n" : "");
  const struct {
    const char* kHz;
    const char* call;
  } qsos[] = {{"1820", "W1AW"},    {"3520", "W1AW"},    {"3521", "N4QQ"},  {"7020", "W1AW"},
              {"7021", "N4QQ"},    {"14020", "W1AW"},   {"14021", "N4QQ"}, {"14022", "K6XX"},
              {"14023", "VE3AAA"}, {"14024", "DL2BBB"}, {"21020", "W1AW"}, {"28020", "W1AW"}};
  int mm = 0;
  for (const auto& q : qsos) log += qsoLine(first.layout, me, q.kHz, mm++, q.call);
  if (&first != &p) log += "CONTEST: " + std::string(p.name) + "\n";
  return log + "END-OF-LOG:\n";
}

// The report's sections, each found by its heading.
struct Heading {
  const char* section;
  const char* text;
};

constexpr Heading kHeadings[] = {
    {"band-change-line", "\nThere were "},
    {"continents", "- C o n t i n e n t   S u m m a r y -"},
    {"countries", "- C o u n t r y   S u m m a r y -"},
    {"multipliers", "- M u l t i p l i e r   S u m m a r y -"},
    {"exchanges", "- E x c h a n g e       S u m m a r y -"},
    {"sweepstakes-checks", "\nSweepstakes Checks\n"},
    {"call-areas", "\nU.S. Call Areas Worked\n"},
    {"sweepstakes-precedents", "\nSweepstakes Precedents\n"},
    {"multi-band", "\nMulti-band QSOs\n"},
    {"3-band-list", "\nThe following stations were worked on 3 bands:\n"},
    {"6-band-list", "\nThe following stations were worked on 6 bands:\n"},
    {"single-band", "- S i n g l e   B a n d   Q S O s -"},
};

// The names of the sections whose headings the report holds, in the order of kHeadings.
std::string sectionsShown(const std::string& report) {
  std::string shown;
  for (const Heading& h : kHeadings) {
    if (report.find(h.text) != std::string::npos) shown += std::string(h.section) + " ";
  }
  return shown;
}

// The same names, as the hand table and the situation call for them.
std::string sectionsWanted(const Profile& p, const Situation& s) {
  const Sections& w = p.sections;
  const bool fileRead = s.countryFile && profileReadFirst(p).countryFile;
  const bool callAreas = w.callAreas == kYes || (w.callAreas == kWhenDxStation && s.dxStation);
  const bool tables = w.bandTables != kNoTables;
  const std::pair<const char*, bool> wanted[] = {
      {"band-change-line", w.bandChangeLine && s.singleOp},
      {"continents", fileRead && !s.dxStation},
      {"countries", w.countrySummary && fileRead},
      {"multipliers", w.multiplierSummary},
      {"exchanges", w.exchangeSummary},
      {"sweepstakes-checks", w.sweepstakes},
      {"call-areas", callAreas},
      {"sweepstakes-precedents", w.sweepstakes},
      {"multi-band", tables},
      {"3-band-list", w.bandTables == kTablesAnd3BandList},
      {"6-band-list", tables},
      {"single-band", tables},
  };
  std::string names;
  for (const auto& [name, shown] : wanted) {
    if (shown) names += std::string(name) + " ";
  }
  return names;
}

const char kSmallCountryFile[] =
    "United States: 05: 08: NA: 37.53: 91.67: 5.0: K:\n    K,N,W;\n"
    "Canada: 05: 09: NA: 44.35: 78.75: 5.0: VE:\n    VA,VE,VO,VY;\n"
    "Fed. Rep. of Germany: 14: 28: EU: 51.00: -10.00: -1.0: DL:\n    DA,DB,DC,DD,DF,DJ,DK,DL;\n";

class ContestSections : public testing::TestWithParam<std::tuple<Profile, Situation>> {};

// A whole run of a small log of the contest shows the sections the rules give it, and no other.
TEST_P(ContestSections, AreTheRulesSections) {
  const auto& [profile, situation] = GetParam();
  testing_support::Program p;
  const std::string log = sectionsLog(profile, situation);
  p.add("log.cbr", log);
  if (situation.countryFile) p.add("CTY.DAT", kSmallCountryFile);
  ASSERT_EQ(p.run({"log.cbr", "r.txt"}), kStatusDone) << p.console << log;
  ASSERT_NE(p.written("r.txt"), nullptr);
  EXPECT_EQ(sectionsShown(*p.written("r.txt")), sectionsWanted(profile, situation)) << log;
}

INSTANTIATE_TEST_SUITE_P(Runs, ContestSections,
                         testing::Combine(testing::ValuesIn(kProfiles),
                                          testing::ValuesIn(kSituations)),
                         [](const testing::TestParamInfo<std::tuple<Profile, Situation>>& i) {
                           const char* name = std::get<0>(i.param).name;
                           return (name[0] == '\0' ? std::string("empty_name") : caseName(name)) +
                                  "_" + std::get<1>(i.param).name;
                         });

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
