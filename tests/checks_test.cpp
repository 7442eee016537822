// The checks of one log: a hand-made log for each kind of finding with the finding worked out
// by hand from the contest rules, clean logs that give none, the caps, and the report section.
#include "accounting/checks.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "accounting/score.h"
#include "base/console.h"
#include "base/utc_time.h"
#include "contest/check_rules.h"
#include "contest/scoring.h"
#include "geography/areas.h"
#include "geography/known_calls.h"
#include "geography/wpx_prefix.h"
#include "report/checks_section.h"

namespace qvn::checks {
namespace {

namespace sc = qvn::scoring;
using sc::Band;

// ---- The countries of this test's calls, by prefix, as a small country file would give them:
// the entity on both lists, continent, CQ and ITU zone; and each entity's zones.
struct Prefix {
  std::string_view prefix, entity;
  sc::Continent continent;
  std::uint8_t cqZone, ituZone;
};
constexpr sc::Continent NA = sc::Continent::kNorthAmerica, EU = sc::Continent::kEurope,
                        SA = sc::Continent::kSouthAmerica, OC = sc::Continent::kOceania;
// Longest prefix first where two begin alike.
constexpr Prefix kPrefixes[] = {
    {"KH6", "KH6", OC, 31, 61}, {"KL7", "KL", NA, 1, 1},  {"KP4", "KP4", NA, 8, 11},
    {"K6", "K", NA, 3, 6},      {"W6", "K", NA, 3, 6},    {"N6", "K", NA, 3, 6},
    {"K", "K", NA, 5, 8},       {"W", "K", NA, 5, 8},     {"N", "K", NA, 5, 8},
    {"VO1", "VE", NA, 5, 9},    {"VE", "VE", NA, 4, 4},   {"XE", "XE", NA, 6, 10},
    {"DL", "DL", EU, 14, 28},   {"DA", "DL", EU, 14, 28}, {"F", "F", EU, 14, 27},
    {"G", "G", EU, 14, 27},     {"I", "I", EU, 15, 28},   {"HA", "HA", EU, 15, 28},
    {"PY", "PY", SA, 11, 15},
};

struct Zones {
  std::string_view entity;
  std::initializer_list<int> cq, itu;
};
const Zones kZones[] = {
    {"K", {3, 4, 5}, {6, 7, 8}},
    {"VE", {1, 2, 3, 4, 5}, {2, 3, 4, 9}},
    {"DL", {14}, {28}},
    {"F", {14}, {27}},
    {"G", {14}, {27}},
    {"I", {15, 33}, {28, 37}},
    {"HA", {15}, {28}},
    {"XE", {6}, {10, 11}},
    {"PY", {11, 13}, {12, 13, 15}},
    {"KH6", {31}, {61}},
};

bool zonesOf(const void* /*context*/, std::string_view entity, CountryZones& z) {
  for (const Zones& e : kZones) {
    if (e.entity != entity) continue;
    z = {};
    for (int n : e.cq) z.cq |= std::uint64_t{1} << n;
    for (int n : e.itu) z.itu[static_cast<std::size_t>(n / 64)] |= std::uint64_t{1} << (n % 64);
    return true;
  }
  return false;
}

sc::ScoredCountry countryOf(std::string_view call) {
  sc::ScoredCountry c;
  if (call.ends_with("/MM")) {
    c.maritimeMobile = true;
    return c;
  }
  std::string upper(call);
  for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  for (const Prefix& p : kPrefixes) {
    if (std::string_view(upper).starts_with(p.prefix)) {
      return {p.entity, p.entity, p.continent, p.cqZone, p.ituZone, false, true};
    }
  }
  return c;
}

std::string_view areaSpelling(sc::AreaList list, std::string_view w) {
  switch (list) {
    case sc::AreaList::kUsStates:
      return usState(w);
    case sc::AreaList::kCanadianAreas:
      return canadianArea(w, NewfoundlandLabrador::Apart);
    case sc::AreaList::kMexicanStates:
      return mexicanState(w);
    case sc::AreaList::kSections: {
      const Section* s = arrlSection(w);
      return s ? s->code : std::string_view();
    }
    case sc::AreaList::kCaliforniaCounties:
      return californiaCounty(w);
  }
  return {};
}

// ---- A log read and checked: its header lines and QSO lines, as a Cabrillo text, read with
// the family's score. A QSO line is `freq mode date time sentcall <sent> call <received> [tx]`,
// the sent and received exchanges of as many words each; an odd word at the end is the
// transmitter.
struct Checked {
  std::unique_ptr<LogChecks> checks;
  std::int64_t score = 0;

  std::vector<Finding> of(Kind kind) const {
    std::vector<Finding> f;
    for (const Finding& x : checks->findings()) {
      if (x.kind == kind) f.push_back(x);
    }
    return f;
  }
  std::int64_t found() const {
    std::int64_t n = 0;
    for (int k = 0; k < kKinds; ++k) n += checks->totals(static_cast<Kind>(k)).found;
    return n;
  }
  // Every finding in words, one a line, for a failure's message.
  std::string all() const {
    std::string s;
    for (const Finding& f : checks->findings()) {
      s += std::string(kindName(f.kind)) + " line " + std::to_string(f.line) + " " +
           std::string(f.call.view()) + ": " + findingText(f) + "\n";
    }
    return s;
  }
};

std::int64_t minuteOf(std::string_view date, std::string_view hhmm) {
  const auto day = dayOfDate(date);
  if (!day) return kNoTime;
  const int t = std::stoi(std::string(hhmm));
  return *day * kDayMinutes + t / 100 * 60 + t % 100;
}

Checked check(const std::string& log, const KnownCalls* known = nullptr, Caps caps = {}) {
  std::istringstream in(log);
  std::string line, contest, callsign, location;
  Categories categories;
  struct Line {
    int number;
    std::vector<std::string> words;
  };
  std::vector<Line> qsos;
  for (int n = 1; std::getline(in, line); ++n) {
    if (line.starts_with("QSO:")) {
      std::istringstream w(line.substr(4));
      Line q{n, {}};
      for (std::string t; w >> t;) q.words.push_back(t);
      qsos.push_back(q);
      continue;
    }
    readCategoryLine(line, categories);
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string value = line.substr(colon + 1);
    while (!value.empty() && value.front() == ' ') value.erase(0, 1);
    const std::string key = line.substr(0, colon);
    if (key == "CONTEST") contest = value;
    if (key == "CALLSIGN") callsign = value;
    if (key == "LOCATION") location = value;
  }
  const sc::ContestScoring cs = sc::scoringOfContest(contest);
  StationSetup setup;
  setup.callsign = callsign;
  setup.categories = categories;
  setup.row = cs.row;
  setup.modes = cs.row ? cs.modes : sc::kAllModes;
  setup.country = countryOf(callsign);
  setup.location = location;
  setup.knownCalls = known;
  setup.zonesOf = zonesOf;
  setup.caps = caps;
  Checked c;
  c.checks = std::make_unique<LogChecks>(setup);
  std::unique_ptr<sc::Scorer> scorer;
  for (const Line& q : qsos) {
    const std::vector<std::string>& w = q.words;
    const std::size_t rest = w.size() - 4;  // the words after the time
    const bool tx = rest % 2 == 1;
    const std::size_t k = (rest - (tx ? 3 : 2)) / 2;
    std::vector<std::string_view> sent, received;
    for (std::size_t j = 0; j < k; ++j) sent.push_back(w[5 + j]);
    for (std::size_t j = 0; j < k; ++j) received.push_back(w[6 + k + j]);
    if (scorer == nullptr && cs.row != nullptr) {
      sc::OwnStation own;
      own.country = setup.country;
      own.location = sc::exchangeWord(*cs.row, sent, sc::Word::kLocation);
      scorer = std::make_unique<sc::Scorer>(*cs.row, cs.modes, own,
                                            sc::ScoringLookups{areaSpelling, nullptr});
    }
    CheckedQso c2;
    c2.line = q.number;
    c2.frequency = w[0];
    c2.khz = std::atol(w[0].c_str());
    c2.band = sc::bandOfKhz(c2.khz);
    c2.modeText = w[1];
    c2.mode = sc::modeClassOf(w[1]);
    c2.minute = minuteOf(w[2], w[3]);
    c2.sentCall = w[4];
    c2.call = w[5 + k];
    c2.sent = sent;
    c2.received = received;
    c2.transmitter = tx ? std::string_view(w.back()) : std::string_view();
    c2.country = countryOf(c2.call);
    const std::string wpx = wpxPrefix(c2.call);
    if (scorer != nullptr) {
      sc::ScoredQso s;
      s.line = q.number;
      s.band = c2.band;
      s.khz = c2.khz;
      s.mode = c2.mode;
      s.call = c2.call;
      s.country = c2.country;
      s.wpxPrefix = wpx;
      s.received = received;
      s.sent = sent;
      c2.score = answerOf(scorer->add(s));
    }
    c.checks->add(c2);
  }
  c.checks->finish();
  if (scorer) c.score = scorer->totals().score;
  return c;
}

std::string header(std::string_view contest, std::string_view call,
                   std::string_view more = "CATEGORY-OPERATOR: SINGLE-OP\n") {
  return "START-OF-LOG: 3.0\nCONTEST: " + std::string(contest) +
         "\nCALLSIGN: " + std::string(call) + "\n" + std::string(more);
}

// ---- Clean logs: ordinary QSOs of a few contests give no finding.

struct CleanLog {
  std::string_view name;
  std::string log;
};

std::vector<CleanLog> cleanLogs() {
  return {
      {"CqWwCw", header("CQ-WW-CW", "DL1AAA") +
                     "QSO: 14025 CW 2024-11-23 0000 DL1AAA 599 14 K1AB 599 5\n"
                     "QSO: 14025 CW 2024-11-23 0001 DL1AAA 599 14 W6XX 599 03\n"
                     "QSO:  7025 CW 2024-11-23 0102 DL1AAA 599 14 K1AB 599 05\n"
                     "QSO:  7025 CW 2024-11-23 0102 DL1AAA 599 14 K1AB 599 05\n"  // a dupe
                     "QSO: 21025 CW 2024-11-24 2359 DL1AAA 599 14 VE3XX 599 4\n"
                     "QSO: 21025 CW 2024-11-24 2359 DL1AAA 599 14 RAEM 599 18\n"},
      {"CqWpxSerials", header("CQ-WPX-CW", "K1ZZZ") +
                           "QSO: 14025 CW 2025-05-24 0000 K1ZZZ 599 1 DL1ABC 599 17\n"
                           "QSO: 14025 CW 2025-05-24 0001 K1ZZZ 599 3 DL2ABC 599 18\n"
                           "QSO:  7025 CW 2025-05-24 0001 K1ZZZ 599 2 F5ABC 599 170\n"
                           "QSO: 14025 CW 2025-05-24 0002 K1ZZZ 599 5 G3ABC 599 9\n"
                           "QSO: 14025 CW 2025-05-24 0003 K1ZZZ 599 6 HA1ABC 599 1201\n"},
      {"Sweepstakes", header("ARRL-SS-CW", "K1ZZZ",
                             "CATEGORY-OPERATOR: SINGLE-OP\n"
                             "LOCATION: EMA\n") +
                          "QSO: 14025 CW 2024-11-02 2100 K1ZZZ 1 A 99 EMA W6XX 1 B 71 SCV\n"
                          "QSO: 14025 CW 2024-11-02 2101 K1ZZZ 2 A 99 EMA VE3XX 7 A 84 ONS\n"
                          "QSO:  7025 CW 2024-11-03 0300 K1ZZZ 3 A 99 EMA VO1XX 20 Q 55 NL\n"
                          "QSO:  7025 CW 2024-11-04 0259 K1ZZZ 4 A 99 EMA KP4XX 9 B 60 PR\n"},
      {"Naqp", header("NAQP-CW", "K1ZZZ") +
                   "QSO: 14025 CW 2025-08-02 1800 K1ZZZ TOM MA W6XX JIM CA\n"
                   "QSO:  7025 CW 2025-08-02 1900 K1ZZZ TOM MA W6XX JIM CA\n"
                   "QSO:  7025 CW 2025-08-02 1901 K1ZZZ TOM MA VE3XX ANN ON\n"
                   "QSO:  7025 CW 2025-08-02 1902 K1ZZZ TOM MA VO1XX BOB NF\n"
                   "QSO:  3525 CW 2025-08-03 0559 K1ZZZ TOM MA DL1ABC UWE DL\n"},
  };
}

class Clean : public testing::TestWithParam<CleanLog> {};

TEST_P(Clean, OrdinaryQsosGiveNoFinding) {
  KnownCalls known;
  known.load("K1AB\nW6XX\nVE3XX\nVO1XX\nKP4XX\nDL1ABC\nDL2ABC\nF5ABC\nG3ABC\nHA1ABC\nRAEM\n");
  const Checked c = check(GetParam().log, &known);
  EXPECT_EQ(c.found(), 0) << c.all();
}

INSTANTIATE_TEST_SUITE_P(Logs, Clean, testing::ValuesIn(cleanLogs()),
                         [](const testing::TestParamInfo<CleanLog>& p) {
                           return std::string(p.param.name);
                         });

// ---- Own call and not a call

TEST(OwnCall, TheHeadersCallOrTheSentCallInAnyCaseIsRemovedWithItsPoints) {
  // CQ-WPX, own K1ZZZ: a QSO with the own country scores 1 point on any band.
  const Checked c = check(header("CQ-WPX-CW", "K1ZZZ") +
                          "QSO: 14025 CW 2025-05-24 0000 K1ZZZ 599 1 k1zzz 599 1\n"
                          "QSO: 14025 CW 2025-05-24 0001 K1ZZZ/3 599 2 K1ZZZ/3 599 2\n"
                          "QSO: 14025 CW 2025-05-24 0002 K1ZZZ 599 3 K1ZZZ/3 599 3\n");
  const std::vector<Finding> f = c.of(Kind::kOwnCall);
  ASSERT_EQ(f.size(), 2u) << c.all();
  EXPECT_EQ(f[0].line, 5);
  EXPECT_EQ(f[0].what, What::kOwnCallHeader);
  EXPECT_EQ(f[0].action, Action::kRemove);
  EXPECT_EQ(f[0].cost, 1);
  EXPECT_EQ(findingText(f[0]), "the station's own call (CALLSIGN: K1ZZZ)");
  EXPECT_EQ(f[1].line, 6);
  EXPECT_EQ(f[1].what, What::kOwnCallSent);
  // A portable call that another line sends is a station of its own.
  EXPECT_EQ(c.checks->totals(Kind::kOwnCall).found, 2);
}

TEST(NotACall, EmptyDigitsSignalReportsAndForeignCharactersAreFindingsAndRaemIsNot) {
  struct Case {
    std::string_view call;
    bool finding;
    What what;
  };
  const Case cases[] = {
      {"599", true, What::kSignalReport},       {"5NN", true, What::kSignalReport},
      {"59", true, What::kSignalReport},        {"579", true, What::kSignalReport},
      {"1234", true, What::kOnlyDigits},        {"12/3", true, What::kOnlyDigits},
      {"K1-AB", true, What::kNotCallCharacter}, {"K1AB?", true, What::kNotCallCharacter},
      {"699", true, What::kOnlyDigits},  // no report begins with 6: only digits
      {"RAEM", false, What::kNoCall},           {"K1AB", false, What::kNoCall},
  };
  for (const Case& k : cases) {
    const Checked c =
        check(header("CQ-WW-CW", "DL1AAA") + "QSO: 14025 CW 2024-11-23 0000 DL1AAA 599 14 " +
              std::string(k.call) + " 599 5\n");
    const std::vector<Finding> f = c.of(Kind::kNotACall);
    ASSERT_EQ(f.size(), k.finding ? 1u : 0u) << k.call << "\n" << c.all();
    if (!k.finding) continue;
    EXPECT_EQ(f[0].what, k.what) << k.call;
    EXPECT_EQ(f[0].action, Action::kPenalise);
    EXPECT_EQ(f[0].word.view(), k.call);
  }
}

TEST(NotACall, AnEmptyCallIsNoCallAndCostsWhatTheScoreGaveIt) {
  StationSetup setup;
  setup.callsign = "K1ZZZ";
  LogChecks checks(setup);
  CheckedQso q;
  q.line = 7;
  q.khz = 14025;
  q.band = Band::k20;
  q.minute = minuteOf("2024-11-23", "0000");
  checks.add(q);
  checks.finish();
  ASSERT_EQ(checks.findings().size(), 1u);
  EXPECT_EQ(checks.findings()[0].what, What::kNoCall);
  EXPECT_EQ(checks.findings()[0].cost, 0);
  EXPECT_EQ(findingText(checks.findings()[0]), "no call received");
}

// ---- Outside the bands

TEST(OutsideTheBands, AFrequencyOutsideItsBandWarcBandsAndBandsAndModesTheContestHasNot) {
  // CQ-WW-CW: 160 to 10 m, CW only.
  const Checked c = check(header("CQ-WW-CW", "DL1AAA") +
                          "QSO: 14400 CW 2024-11-23 0000 DL1AAA 599 14 K1AB 599 5\n"
                          "QSO: 10120 CW 2024-11-23 0001 DL1AAA 599 14 K1AC 599 5\n"
                          "QSO: 50100 CW 2024-11-23 0002 DL1AAA 599 14 K1AD 599 5\n"
                          "QSO: 14200 PH 2024-11-23 0003 DL1AAA 59 14 K1AE 59 5\n"
                          "QSO: 1400 CW 2024-11-23 0004 DL1AAA 599 14 K1AF 599 5\n"
                          "QSO: 0 CW 2024-11-23 0005 DL1AAA 599 14 K1AG 599 5\n"
                          "QSO: 14350 CW 2024-11-23 0006 DL1AAA 599 14 K1AH 599 5\n");
  const std::vector<Finding> f = c.of(Kind::kOutsideBands);
  ASSERT_EQ(f.size(), 6u) << c.all();
  EXPECT_EQ(findingText(f[0]), "14400 kHz is outside the 20 m band (14000-14350 kHz)");
  EXPECT_EQ(findingText(f[1]), "30 m is never a contest band");
  EXPECT_EQ(findingText(f[2]), "50 MHz is not a band of the contest");
  EXPECT_EQ(findingText(f[3]), "mode PH is not a mode of the contest");
  EXPECT_EQ(findingText(f[4]), "1400 kHz is outside the 160 m band (1800-2000 kHz)");
  EXPECT_EQ(findingText(f[5]), "no band holds the frequency \"0\"");
  for (const Finding& x : f) {
    EXPECT_EQ(x.action, Action::kRemove);
    EXPECT_EQ(x.cost, 0);  // the score gave them nothing already
  }
}

// ---- Outside the period

TEST(OutsideThePeriod, TheWeekendOfMostQsosAndEachQsoBeforeOrAfterItsPeriod) {
  // CQ-WW-CW 2024: Sat 23 November 0000 – Sun 24 November 2359. A QSO the weekend before,
  // inside that weekend's hours, is outside this one's too.
  const Checked c = check(header("CQ-WW-CW", "DL1AAA") +
                          "QSO: 14025 CW 2024-11-16 1200 DL1AAA 599 14 K1AA 599 5\n"
                          "QSO: 14025 CW 2024-11-22 2359 DL1AAA 599 14 K1AB 599 5\n"
                          "QSO: 14025 CW 2024-11-23 0000 DL1AAA 599 14 K1AC 599 5\n"
                          "QSO: 14025 CW 2024-11-23 1200 DL1AAA 599 14 K1AD 599 5\n"
                          "QSO: 14025 CW 2024-11-24 2359 DL1AAA 599 14 K1AE 599 5\n"
                          "QSO: 14025 CW 2024-11-25 0000 DL1AAA 599 14 K1AF 599 5\n");
  const PeriodTaken& p = c.checks->period();
  ASSERT_TRUE(p.known);
  EXPECT_EQ(timeText(p.first), "2024-11-23 0000");
  EXPECT_EQ(timeText(p.last), "2024-11-24 2359");
  EXPECT_EQ(p.qsosInWeekend, 5);
  const std::vector<Finding> f = c.of(Kind::kOutsidePeriod);
  ASSERT_EQ(f.size(), 3u) << c.all();
  EXPECT_EQ(f[0].line, 5);
  EXPECT_EQ(f[0].what, What::kBeforeStart);
  EXPECT_EQ(f[1].line, 6);
  EXPECT_EQ(f[1].what, What::kBeforeStart);
  EXPECT_EQ(f[2].line, 10);
  EXPECT_EQ(f[2].what, What::kAfterEnd);
  EXPECT_EQ(findingText(f[2]), "after the contest's end, 2024-11-24 2359");
  // DL1AAA to K (other continent): 3 points each.
  EXPECT_EQ(c.checks->totals(Kind::kOutsidePeriod).cost, 9);
}

TEST(OutsideThePeriod, PeriodsThatBeginOnFridayOrEndOnMondayAndSprintsSundayEvening) {
  struct Case {
    std::string_view contest, date, time;
    bool outside;
  };
  const Case cases[] = {
      {"CQ-160-CW", "2025-01-24", "2159", true},    {"CQ-160-CW", "2025-01-24", "2200", false},
      {"CQ-160-CW", "2025-01-26", "2159", false},   {"CQ-160-CW", "2025-01-26", "2200", true},
      {"ARRL-SS-CW", "2024-11-04", "0259", false},  {"ARRL-SS-CW", "2024-11-04", "0300", true},
      {"ARRL-SS-CW", "2024-11-02", "2059", true},   {"NA-SPRINT-CW", "2025-02-09", "0359", false},
      {"NA-SPRINT-CW", "2025-02-09", "0400", true}, {"STEW-PERRY", "2024-12-22", "1459", false},
      {"STEW-PERRY", "2024-12-22", "1500", true},
  };
  // Each log holds three QSOs well inside the period and the one of the case.
  const std::map<std::string_view, std::string> inside = {{"CQ-160-CW", "2025-01-25"},
                                                          {"ARRL-SS-CW", "2024-11-03"},
                                                          {"NA-SPRINT-CW", "2025-02-09"},
                                                          {"STEW-PERRY", "2024-12-21"}};
  const std::map<std::string_view, std::string> insideTime = {{"CQ-160-CW", "1200"},
                                                              {"ARRL-SS-CW", "1200"},
                                                              {"NA-SPRINT-CW", "0100"},
                                                              {"STEW-PERRY", "1600"}};
  for (const Case& k : cases) {
    std::string log = header(k.contest, "K1ZZZ");
    for (int i = 0; i < 3; ++i) {
      log += "QSO: 1825 CW " + inside.at(k.contest) + " " + insideTime.at(k.contest) +
             " K1ZZZ A B W" + std::to_string(i) + "AA A B\n";
    }
    log +=
        "QSO: 1825 CW " + std::string(k.date) + " " + std::string(k.time) + " K1ZZZ A B W9ZZ A B\n";
    const Checked c = check(log);
    EXPECT_EQ(c.of(Kind::kOutsidePeriod).size(), k.outside ? 1u : 0u)
        << k.contest << " " << k.date << " " << k.time << "\n"
        << c.all();
  }
}

// ---- Operating time

// A CQ-WPX log of a single operator working DL stations on 20 m (3 points each): a QSO every
// 30 minutes from Saturday 0000 to 0900, then after a gap of `gap` minutes one every 30
// minutes, 76 more, the last 37.5 hours after the one after the gap.
std::string wpxHoursLog(int gap, std::string_view category = "SINGLE-OP") {
  std::string log =
      header("CQ-WPX-CW", "K1ZZZ", "CATEGORY-OPERATOR: " + std::string(category) + "\n");
  const std::int64_t saturday = minuteOf("2025-05-24", "0000");
  int serial = 0, n = 0;
  const auto add = [&](std::int64_t t) {
    const std::string stamp = timeText(t);  // "2025-05-24 0930"
    char call[16];
    std::snprintf(call, sizeof call, "DL%d%c%c", n % 10, 'A' + n / 26 % 26, 'A' + n % 26);
    ++n;
    log += "QSO: 14025 CW " + stamp + " K1ZZZ 599 " + std::to_string(++serial) + " " + call +
           " 599 1\n";
  };
  for (int k = 0; k <= 18; ++k) add(saturday + 30 * k);
  const std::int64_t after = saturday + 540 + gap;
  for (int j = 0; j <= 75; ++j) add(after + 30 * j);
  return log;
}

TEST(OperatingTime, CqWpxSingleOperatorPastThirtySixHoursWithOffPeriodsOfAnHour) {
  // A 60-minute gap is off time (09:00 to 10:00): on the air 540 minutes at 10:00, then 30
  // more a QSO; the QSO at 10:00 + 30 j is past the limit when 540 + 30 j >= 2160, j >= 54:
  // the 22 QSOs j = 54..75 are lost, 66 points; the last QSO is at 540 + 2250, so 2791 minutes
  // with its own: 46.5 hours.
  Checked c = check(wpxHoursLog(60));
  std::vector<Finding> f = c.of(Kind::kOperatingTime);
  ASSERT_EQ(f.size(), 1u) << c.all();
  EXPECT_EQ(f[0].what, What::kOverHours);
  EXPECT_EQ(f[0].qsos, 22);
  EXPECT_EQ(f[0].cost, 66);
  EXPECT_EQ(f[0].a, 2791);
  EXPECT_EQ(f[0].b, 36 * 60);
  EXPECT_EQ(f[0].action, Action::kZero);
  EXPECT_EQ(timeText(f[0].minute), "2025-05-25 1300");
  EXPECT_EQ(findingText(f[0]),
            "on the air 46.5 hours, 36.0 allowed (off periods of at least 60 minutes): 22 QSOs "
            "from here on are past the limit");

  // A gap of 59 minutes is operating time: 540 + 59 + 30 j >= 2160 from j = 53: 23 QSOs.
  c = check(wpxHoursLog(59));
  f = c.of(Kind::kOperatingTime);
  ASSERT_EQ(f.size(), 1u) << c.all();
  EXPECT_EQ(f[0].qsos, 23);
  EXPECT_EQ(f[0].a, 540 + 59 + 2250 + 1);

  // A multi-operator entry has no limit.
  EXPECT_TRUE(check(wpxHoursLog(60, "MULTI-OP")).of(Kind::kOperatingTime).empty());
}

TEST(OperatingTime, FieldDayGivesTheHoursAndBothLimits) {
  // Field Day, Sat 1800 – Sun 2059: a QSO an hour from Sat 1800 to Sun 2000, 26 hours from the
  // first to the last; the QSOs at 24 hours and later (Sun 1800, 1900, 2000) are past 24.
  std::string log = header("ARRL-FD", "K1ZZZ", "CATEGORY-OPERATOR: MULTI-OP\n");
  const std::int64_t start = minuteOf("2025-06-28", "1800");
  for (int h = 0; h <= 26; ++h) {
    log += "QSO: 14025 CW " + timeText(start + 60 * h) + " K1ZZZ 2A EMA W" +
           std::to_string(h % 10) + "A" + std::string(1, static_cast<char>('A' + h)) + " 1D CT\n";
  }
  const Checked c = check(log);
  const std::vector<Finding> f = c.of(Kind::kOperatingTime);
  ASSERT_EQ(f.size(), 1u) << c.all();
  EXPECT_EQ(f[0].what, What::kFieldDayHours);
  EXPECT_EQ(f[0].qsos, 3);
  EXPECT_EQ(f[0].cost, 6);  // CW 2 points each
  EXPECT_EQ(findingText(f[0]),
            "26.0 hours from the first QSO to the last: 24.0 allowed for a station set up "
            "before Saturday 1800 UTC, 27.0 otherwise; 3 QSOs from here on are past 24.0 hours");
}

TEST(OperatingTime, WaeCountsAtMostThreeOffPeriods) {
  // WAE: 36 of 48 hours in at most three off periods. QSOs every 20 minutes from Sat 0000 to
  // Sun 2340 with five breaks of two hours: the three longest are off (6 hours), the other
  // two count as on the air.
  std::string log = header("WAE-CW", "K1ZZZ");
  const std::int64_t start = minuteOf("2024-08-10", "0000");
  int n = 0;
  for (std::int64_t t = start; t < start + 2880; t += 20) {
    const std::int64_t hour = (t - start) / 60;
    if (hour % 9 == 8 && hour < 45) continue;  // no QSO in the hours 8, 17, 26, 35 and 44
    char call[16];
    std::snprintf(call, sizeof call, "DL%d%c%c", n % 10, 'A' + n / 26 % 26, 'A' + n % 26);
    ++n;
    log += "QSO: 14025 CW " + timeText(t) + " K1ZZZ 599 " + std::to_string(n) + " " + call +
           " 599 1\n";
  }
  // The hours left out: 8, 17, 26, 35, 44: five gaps of 80 minutes (from xx40 before to
  // xx+1 00 after), 400 in all, the three longest 240 off. On the air: 2860 minutes from the
  // first QSO to the last, less 240: 2620 + 1 = 2621 minutes, 43.7 hours.
  const Checked c = check(log);
  const std::vector<Finding> f = c.of(Kind::kOperatingTime);
  ASSERT_EQ(f.size(), 1u) << c.all();
  EXPECT_EQ(f[0].what, What::kOverHoursThreeOff);
  EXPECT_EQ(f[0].a, 2621);
}

// ---- Not allowed by the rules

TEST(NotAllowed, QsosThatEarnNothingAreCountedAndListedAtZero) {
  Checked c = check(header("ARRL-DX-CW", "K1ZZZ") +
                    "QSO: 14025 CW 2024-02-17 0000 K1ZZZ 599 MA DL1ABC 599 100\n"
                    "QSO: 14025 CW 2024-02-17 0001 K1ZZZ 599 MA W1AW 599 CT\n");
  std::vector<Finding> f = c.of(Kind::kNotAllowed);
  ASSERT_EQ(f.size(), 1u) << c.all();
  EXPECT_EQ(f[0].line, 6);
  EXPECT_EQ(f[0].action, Action::kZero);
  EXPECT_EQ(findingText(f[0]), "earns nothing: both stations on the same side");

  c = check(header("NAQP-CW", "DL1ABC") +
            "QSO: 14025 CW 2025-08-02 1800 DL1ABC UWE DL F5ABC JEAN F\n"
            "QSO: 14025 CW 2025-08-02 1801 DL1ABC UWE DL W1AW JOE CT\n");
  f = c.of(Kind::kNotAllowed);
  ASSERT_EQ(f.size(), 1u) << c.all();
  EXPECT_EQ(f[0].line, 5);
  EXPECT_EQ(findingText(f[0]), "earns nothing: neither station on the side that may work anyone");
}

// ---- The same call, different exchanges

TEST(SameCall, TheValueMostQsosSentAndTheCountryFileDecide) {
  // Own DL1AAA: K1AB (the country file's zone 5) sends 5 on 20 and 40 m and 4 on 15 m; W1AW
  // sends 5 and 4 once each: as many, and the country file gives 5.
  const Checked c = check(header("CQ-WW-CW", "DL1AAA") +
                          "QSO: 14025 CW 2024-11-23 0000 DL1AAA 599 14 K1AB 599 5\n"
                          "QSO:  7025 CW 2024-11-23 0100 DL1AAA 599 14 K1AB 599 05\n"
                          "QSO: 21025 CW 2024-11-23 1200 DL1AAA 599 14 K1AB 599 4\n"
                          "QSO: 14025 CW 2024-11-23 1300 DL1AAA 599 14 W1AW 599 4\n"
                          "QSO: 21025 CW 2024-11-23 1400 DL1AAA 599 14 W1AW 599 5\n");
  const std::vector<Finding> f = c.of(Kind::kExchangeDiffers);
  ASSERT_EQ(f.size(), 2u) << c.all();
  EXPECT_EQ(f[0].line, 7);
  EXPECT_EQ(f[0].call.view(), "K1AB");
  EXPECT_EQ(f[0].cost, 3);
  EXPECT_EQ(f[0].action, Action::kZero);
  EXPECT_EQ(findingText(f[0]),
            "zone 4 on 1 QSO; 5 on 2 QSOs (line 5) agrees with the rest and the country file");
  EXPECT_EQ(f[1].line, 8);
  EXPECT_EQ(findingText(f[1]),
            "zone 4 on 1 QSO; 5 on 1 QSO (line 9), as many: one of them is wrong; the country "
            "file gives 5");
}

TEST(SameCall, NamesAndStatesButNotSerialsOrPowerNorACountyOnTheMove) {
  // NAQP: a name and a state are kept.
  Checked c = check(header("NAQP-CW", "K1ZZZ") +
                    "QSO: 14025 CW 2025-08-02 1800 K1ZZZ TOM MA N1DC RICK ME\n"
                    "QSO:  7025 CW 2025-08-02 1900 K1ZZZ TOM MA N1DC LUKE NH\n");
  std::vector<Finding> f = c.of(Kind::kExchangeDiffers);
  ASSERT_EQ(f.size(), 2u) << c.all();
  EXPECT_EQ(findingText(f[0]),
            "name LUKE on 1 QSO; RICK on 1 QSO (line 5), as many: one of them is wrong");
  EXPECT_EQ(findingText(f[1]),
            "location NH on 1 QSO; ME on 1 QSO (line 5), as many: one of them is wrong");

  // ARRL-DX, W/VE side: a DX station's power varies.
  c = check(header("ARRL-DX-CW", "K1ZZZ") +
            "QSO: 14025 CW 2024-02-17 0000 K1ZZZ 599 MA DL1ABC 599 100\n"
            "QSO:  7025 CW 2024-02-17 0100 K1ZZZ 599 MA DL1ABC 599 KW\n");
  EXPECT_TRUE(c.of(Kind::kExchangeDiffers).empty()) << c.all();

  // CA-QSO-PARTY: W6MOB moves from SIER to LASS and never comes back; W6XX sends SDIE between
  // two SCLA; W6XX/M does the same as a mobile.
  c = check(header("CA-QSO-PARTY", "K1ZZZ") +
            "QSO: 14025 CW 2023-10-07 1600 K1ZZZ 1 MA W6MOB 1 SIER\n"
            "QSO:  7025 CW 2023-10-07 1700 K1ZZZ 2 MA W6MOB 2 LASS\n"
            "QSO: 21025 CW 2023-10-07 1800 K1ZZZ 3 MA W6MOB 3 LASS\n"
            "QSO: 14025 CW 2023-10-07 1601 K1ZZZ 4 MA W6XX 1 SCLA\n"
            "QSO:  7025 CW 2023-10-07 1701 K1ZZZ 5 MA W6XX 2 SDIE\n"
            "QSO: 21025 CW 2023-10-07 1801 K1ZZZ 6 MA W6XX 3 SCLA\n"
            "QSO: 14025 CW 2023-10-07 1602 K1ZZZ 7 MA W6XX/M 1 SCLA\n"
            "QSO:  7025 CW 2023-10-07 1702 K1ZZZ 8 MA W6XX/M 2 SDIE\n"
            "QSO: 21025 CW 2023-10-07 1802 K1ZZZ 9 MA W6XX/M 3 SCLA\n");
  f = c.of(Kind::kExchangeDiffers);
  ASSERT_EQ(f.size(), 1u) << c.all();
  EXPECT_EQ(f[0].call.view(), "W6XX");
  EXPECT_EQ(f[0].line, 9);
  EXPECT_EQ(f[0].cost, 3);  // CW 3 points
}

// ---- The station's own exchange

TEST(OwnExchange, SerialsThatRepeatGoBackOrJumpAndASecondRadiosDisorderThatIsNone) {
  // 1 2 4 3 (a second radio's disorder) 3 (repeats) 5 ... 20 (jumps: 14 skipped) 21 8 (goes
  // back) 22.
  std::string log = header("CQ-WPX-CW", "K1ZZZ");
  const int serials[] = {1, 2, 4, 3, 3, 5, 20, 21, 8, 22};
  int n = 0;
  for (int s : serials) {
    log += "QSO: 14025 CW 2025-05-24 00" + std::string(n < 10 ? "0" : "") + std::to_string(n) +
           " K1ZZZ 599 " + std::to_string(s) + " DL" + std::to_string(n) + "ABC 599 1\n";
    ++n;
  }
  const Checked c = check(log);
  const std::vector<Finding> f = c.of(Kind::kOwnExchange);
  ASSERT_EQ(f.size(), 3u) << c.all();
  EXPECT_EQ(findingText(f[0]), "serial 3 sent again");
  EXPECT_EQ(f[0].line, 9);
  EXPECT_EQ(findingText(f[1]), "serial 20 after 5: 14 numbers skipped");
  EXPECT_EQ(findingText(f[2]), "serial 8 after 21: the serials go back");
  EXPECT_EQ(f[2].action, Action::kNone);
  EXPECT_EQ(f[2].cost, 0);

  // A two-transmitter entry numbers in several series: not checked.
  const std::string twoTx =
      header("CQ-WPX-CW", "K1ZZZ", "CATEGORY-OPERATOR: MULTI-OP\nCATEGORY-TRANSMITTER: TWO\n") +
      "QSO: 14025 CW 2025-05-24 0000 K1ZZZ 599 1 DL1ABC 599 1 0\n"
      "QSO:  7025 CW 2025-05-24 0000 K1ZZZ 599 1 DL2ABC 599 1 1\n";
  EXPECT_TRUE(check(twoTx).of(Kind::kOwnExchange).empty());
}

TEST(OwnExchange, ASentZoneThatChangesOrIsNotTheOwnCountrysAndALocationBesideTheHeaders) {
  // K1ZZZ (USA: zones 3, 4, 5) sends 5, then 4, then 14.
  Checked c = check(header("CQ-WW-CW", "K1ZZZ") +
                    "QSO: 14025 CW 2024-11-23 0000 K1ZZZ 599 5 DL1ABC 599 14\n"
                    "QSO: 14025 CW 2024-11-23 0001 K1ZZZ 599 05 DL2ABC 599 14\n"
                    "QSO: 14025 CW 2024-11-23 0002 K1ZZZ 599 4 DL3ABC 599 14\n"
                    "QSO: 14025 CW 2024-11-23 0003 K1ZZZ 599 14 DL4ABC 599 14\n");
  std::vector<Finding> f = c.of(Kind::kOwnExchange);
  ASSERT_EQ(f.size(), 3u) << c.all();
  EXPECT_EQ(findingText(f[0]), "sent zone 4, 5 before (line 5)");
  EXPECT_EQ(f[0].line, 7);
  EXPECT_EQ(findingText(f[1]), "sent zone 14, 4 before (line 7)");
  EXPECT_EQ(findingText(f[2]), "sent zone 14: not a zone of the own country (K)");

  // Sweepstakes: EPA sent, WPA in the header.
  c = check(header("ARRL-SS-CW", "K3ZZZ", "CATEGORY-OPERATOR: SINGLE-OP\nLOCATION: WPA\n") +
            "QSO: 14025 CW 2024-11-02 2100 K3ZZZ 1 A 99 EPA W6XX 1 B 71 SCV\n"
            "QSO: 14025 CW 2024-11-02 2101 K3ZZZ 2 A 99 EPA W7XX 2 B 71 OR\n");
  f = c.of(Kind::kOwnExchange);
  ASSERT_EQ(f.size(), 1u) << c.all();
  EXPECT_EQ(findingText(f[0]), "sent EPA, the header's location is WPA");
}

// ---- Header categories

TEST(Categories, ValuesNoListHasBandsAndModesTheContestHasNotAndTheLogContradicts) {
  Checked c = check(header("CQ-WW-CW", "DL1AAA",
                           "CATEGORY-OPERATOR: SINGLE-OP\nCATEGORY-BAND: 17M\n"
                           "CATEGORY-MODE: SSB\nCATEGORY-POWER: 100W\n") +
                    "QSO: 14025 CW 2024-11-23 0000 DL1AAA 599 14 K1AB 599 5\n");
  std::vector<Finding> f = c.of(Kind::kCategory);
  ASSERT_EQ(f.size(), 3u) << c.all();
  EXPECT_EQ(findingText(f[0]), "CATEGORY-BAND: 17M is no category of the log format");
  EXPECT_EQ(findingText(f[1]), "CATEGORY-MODE: SSB: the contest has no such entry");
  EXPECT_EQ(findingText(f[2]), "CATEGORY-POWER: 100W is no category of the log format");
  EXPECT_EQ(f[0].line, 0);

  // A 20 m entry (the older CATEGORY: line) with two QSOs on 40 m: zeroed, 3 points each.
  c = check(header("CQ-WW-CW", "DL1AAA", "CATEGORY: SINGLE-OP 20M HIGH\n") +
            "QSO: 14025 CW 2024-11-23 0000 DL1AAA 599 14 K1AB 599 5\n"
            "QSO:  7025 CW 2024-11-23 0100 DL1AAA 599 14 K1AB 599 5\n"
            "QSO:  7025 CW 2024-11-23 0101 DL1AAA 599 14 K1AC 599 5\n");
  f = c.of(Kind::kCategory);
  ASSERT_EQ(f.size(), 1u) << c.all();
  EXPECT_EQ(f[0].line, 6);
  EXPECT_EQ(f[0].qsos, 2);
  EXPECT_EQ(f[0].cost, 6);
  EXPECT_EQ(findingText(f[0]), "CATEGORY: 20M, yet 2 QSOs on other bands (the first on 40 m)");

  // ARRL-10, a CW entry with a phone QSO: CW 4, phone 2 points.
  c = check(header("ARRL-10", "DL1AAA", "CATEGORY-OPERATOR: SINGLE-OP\nCATEGORY-MODE: CW\n") +
            "QSO: 28025 CW 2024-12-14 0000 DL1AAA 599 001 K1AB 599 MA\n"
            "QSO: 28425 PH 2024-12-14 0001 DL1AAA 59 002 K1AC 59 MA\n");
  f = c.of(Kind::kCategory);
  ASSERT_EQ(f.size(), 1u) << c.all();
  EXPECT_EQ(f[0].line, 7);
  EXPECT_EQ(f[0].cost, 2);
  EXPECT_EQ(findingText(f[0]), "CATEGORY-MODE: CW, yet 1 QSO in other modes (the first phone)");
}

TEST(Categories, TheHeaderLinesThatAreCategories) {
  Categories c;
  EXPECT_TRUE(readCategoryLine("CATEGORY-TRANSMITTER: TWO", c));
  EXPECT_TRUE(readCategoryLine("category-band:  20M \r", c));
  EXPECT_TRUE(readCategoryLine("CATEGORY: SINGLE-OP ALL LOW", c));
  EXPECT_FALSE(readCategoryLine("CATEGORY-OVERLAY: ROOKIE", c));
  EXPECT_FALSE(readCategoryLine("CALLSIGN: K1ZZZ", c));
  EXPECT_FALSE(readCategoryLine("QSO: 14025 CW 2024-11-23 0000 K1ZZZ 599 5 DL1A 599 14", c));
  EXPECT_EQ(c.transmitter.view(), "TWO");
  EXPECT_EQ(c.band.view(), "20M");
  EXPECT_EQ(c.combined.view(), "SINGLE-OP ALL LOW");
}

// ---- Exchange against the country file and the lists

TEST(ExchangeList, ZonesTheCountryHasNotAndLocationsNoListHas) {
  // CQ-WW: DL (zone 14) sends 15; 41 and X are no zones; I sends 33 (Italy has 15 and 33).
  Checked c = check(header("CQ-WW-CW", "K1ZZZ") +
                    "QSO: 14025 CW 2024-11-23 0000 K1ZZZ 599 5 DL1ABC 599 15\n"
                    "QSO: 14025 CW 2024-11-23 0001 K1ZZZ 599 5 DL2ABC 599 41\n"
                    "QSO: 14025 CW 2024-11-23 0002 K1ZZZ 599 5 DL3ABC 599 X\n"
                    "QSO: 14025 CW 2024-11-23 0003 K1ZZZ 599 5 I1ABC 599 33\n"
                    "QSO:  7025 CW 2024-11-23 0004 K1ZZZ 599 5 DL1ABC 599 15\n");
  std::vector<Finding> f = c.of(Kind::kExchangeList);
  ASSERT_EQ(f.size(), 4u) << c.all();
  EXPECT_EQ(findingText(f[0]), "CQ zone 15 is not a zone of DL (the country file gives 14)");
  EXPECT_EQ(f[0].cost, 3);
  EXPECT_EQ(f[0].action, Action::kZero);
  EXPECT_EQ(findingText(f[1]), "41 is not a CQ zone (1-40)");
  EXPECT_EQ(findingText(f[2]), "X is not a CQ zone (1-40)");
  EXPECT_EQ(f[3].line, 9);  // each QSO of the value

  // IARU-HF: a society is no finding, 95 is no zone, 27 is not Germany's.
  c = check(header("IARU-HF", "K1ZZZ") +
            "QSO: 14025 CW 2024-07-13 1200 K1ZZZ 599 8 DA0HQ 599 DARC\n"
            "QSO: 14025 CW 2024-07-13 1201 K1ZZZ 599 8 DL1ABC 599 95\n"
            "QSO: 14025 CW 2024-07-13 1202 K1ZZZ 599 8 DL2ABC 599 27\n");
  f = c.of(Kind::kExchangeList);
  ASSERT_EQ(f.size(), 2u) << c.all();
  EXPECT_EQ(findingText(f[0]), "95 is not an ITU zone (1-90) or a society");
  EXPECT_EQ(findingText(f[1]), "ITU zone 27 is not a zone of DL (the country file gives 28)");

  // NAQP: a U.S. station's and a Canadian's location on their lists (PEI is PE's older
  // spelling); a DX station's is not read.
  c = check(header("NAQP-CW", "K1ZZZ") +
            "QSO: 14025 CW 2025-08-02 1800 K1ZZZ TOM MA W1AW JOE XX\n"
            "QSO: 14025 CW 2025-08-02 1801 K1ZZZ TOM MA VE3XX ANN ZZ\n"
            "QSO: 14025 CW 2025-08-02 1802 K1ZZZ TOM MA VE3XY ANN PEI\n"
            "QSO: 14025 CW 2025-08-02 1803 K1ZZZ TOM MA DL1ABC UWE XX\n");
  f = c.of(Kind::kExchangeList);
  ASSERT_EQ(f.size(), 2u) << c.all();
  EXPECT_EQ(findingText(f[0]), "XX is not a U.S. state");
  EXPECT_EQ(findingText(f[1]), "ZZ is not a Canadian province or territory");

  // Sweepstakes and Field Day: a state is no section; NL is, NF is not.
  c = check(header("ARRL-FD", "K1ZZZ", "CATEGORY-OPERATOR: MULTI-OP\n") +
            "QSO: 14025 CW 2025-06-28 1800 K1ZZZ 2A EMA W3AB 1D PA\n"
            "QSO: 14025 CW 2025-06-28 1801 K1ZZZ 2A EMA VO1AB 1D NL\n"
            "QSO: 14025 CW 2025-06-28 1802 K1ZZZ 2A EMA VO1AC 1D NF\n");
  f = c.of(Kind::kExchangeList);
  ASSERT_EQ(f.size(), 2u) << c.all();
  EXPECT_EQ(findingText(f[0]), "PA is not an ARRL/RAC section");
  EXPECT_EQ(f[1].call.view(), "VO1AC");

  // CA-QSO-PARTY: SDIG is no county (San Diego is SDIE); DX from a U.S. station is none.
  c = check(header("CA-QSO-PARTY", "K1ZZZ") +
            "QSO: 14025 CW 2023-10-07 1600 K1ZZZ 1 MA W6AB 1 SDIG\n"
            "QSO: 14025 CW 2023-10-07 1601 K1ZZZ 2 MA W6AC 1 SDIE\n");
  f = c.of(Kind::kExchangeList);
  ASSERT_EQ(f.size(), 1u) << c.all();
  EXPECT_EQ(findingText(f[0]), "SDIG is not a California county, state, province or DX");
}

// ---- Possible busted calls and uniques

TEST(BustedCalls, OneEditFromAKnownCallOrFromACallWorkedWithinMinutesOnTheBand) {
  KnownCalls known;
  known.load("K1ABC\nW1AW\nDL1ABC\nK3XYZ\n");
  // CQ-WW-CW, own DL1AAA: every U.S. QSO is 3 points, and a busted call costs them and twice
  // as many more.
  const Checked c = check(header("CQ-WW-CW", "DL1AAA") +
                              "QSO: 14025 CW 2024-11-23 1200 DL1AAA 599 14 K1ABC 599 5\n"
                              "QSO: 14025 CW 2024-11-23 1201 DL1AAA 599 14 K1ABD 599 5\n"
                              "QSO: 14025 CW 2024-11-23 1202 DL1AAA 599 14 K9ZZ 599 4\n"
                              "QSO: 14025 CW 2024-11-23 1203 DL1AAA 599 14 N2XYZ 599 5\n"
                              "QSO:  7025 CW 2024-11-23 1300 DL1AAA 599 14 N2XYZ 599 5\n"
                              "QSO: 14025 CW 2024-11-23 1206 DL1AAA 599 14 N2XYY 599 5\n"
                              "QSO: 14025 CW 2024-11-23 1500 DL1AAA 599 14 N2XYW 599 5\n"
                              "QSO: 14025 CW 2024-11-23 1501 DL1AAA 599 14 K3XYZ/P 599 5\n"
                              "QSO: 21025 CW 2024-11-23 1600 DL1AAA 599 14 K5QQ 599 4\n"
                              "QSO:  7025 CW 2024-11-23 1700 DL1AAA 599 14 K5QQ 599 4\n",
                          &known);
  const std::vector<Finding> busted = c.of(Kind::kBustedCall);
  ASSERT_EQ(busted.size(), 3u) << c.all();
  // K1ABD: worked once, one edit from K1ABC, known and worked a minute before on 20 m.
  EXPECT_EQ(busted[0].call.view(), "K1ABD");
  EXPECT_EQ(busted[0].what, What::kNearKnownCall);
  EXPECT_EQ(busted[0].cost, 9);
  EXPECT_EQ(busted[0].action, Action::kPenalise);
  EXPECT_TRUE(busted[0].unsettled);
  EXPECT_EQ(findingText(busted[0]),
            "not a known call; one edit from K1ABC (known), and from K1ABC worked 1 minute "
            "apart on 20 m (line 5)");
  // N2XYZ (twice) and N2XYY: neither known, one edit apart, 3 minutes apart on 20 m.
  EXPECT_EQ(busted[1].call.view(), "N2XYZ");
  EXPECT_EQ(busted[1].what, What::kNearLogCall);
  EXPECT_EQ(busted[1].qsos, 2);
  EXPECT_EQ(busted[1].cost, 18);
  EXPECT_EQ(findingText(busted[1]),
            "not a known call; one edit from N2XYY worked 3 minutes apart on 20 m (line 10)");
  EXPECT_EQ(busted[2].call.view(), "N2XYY");
  // K9ZZ and N2XYW (too long after N2XYY) are worked once and not known: uniques. K5QQ is not
  // known, worked twice: neither. K3XYZ/P is the known K3XYZ portable.
  const std::vector<Finding> uniques = c.of(Kind::kUnique);
  ASSERT_EQ(uniques.size(), 2u) << c.all();
  EXPECT_EQ(uniques[0].call.view(), "K9ZZ");
  EXPECT_EQ(uniques[1].call.view(), "N2XYW");
  EXPECT_EQ(uniques[1].action, Action::kNone);
  EXPECT_EQ(findingText(uniques[1]), "worked once, and not a known call");
}

TEST(BustedCalls, AContestOfNoFamilyIsCheckedForCallsBandsAndOwnCallOnly) {
  KnownCalls known;
  known.load("K1ABC\n");
  // NTC-QP has no scoring family: no period, no exchange, no penalty beyond the QSO (none).
  const Checked c = check(header("NTC-QP", "PA0ZZZ") +
                              "QSO: 14025 CW 2024-03-16 1200 PA0ZZZ 599 1 K1ABD 599 7\n"
                              "QSO: 10125 CW 2024-03-16 1201 PA0ZZZ 599 2 PA0ZZZ 599 8\n",
                          &known);
  EXPECT_EQ(c.of(Kind::kBustedCall).size(), 1u) << c.all();
  EXPECT_EQ(c.of(Kind::kOwnCall).size(), 1u);
  EXPECT_EQ(c.of(Kind::kOutsideBands).size(), 1u);
  EXPECT_EQ(c.found(), 3) << c.all();
  EXPECT_FALSE(c.checks->period().known);
}

TEST(BustedCalls, TheFamiliesPenalties) {
  KnownCalls known;
  known.load("K1ABC\n");
  struct Case {
    std::string_view contest, own, line;
    std::int64_t cost;  // the QSO's points and the penalty
  };
  const Case cases[] = {
      // CQ-WPX: 3 points (other continent, 20 m) and as many more.
      {"CQ-WPX-CW", "DL1AAA", "QSO: 14025 CW 2025-05-24 1200 DL1AAA 599 1 K1ABD 599 5\n", 6},
      // NAQP: removed, 1 point.
      {"NAQP-CW", "W1ZZZ", "QSO: 14025 CW 2025-08-02 1800 W1ZZZ TOM MA K1ABD JOE CT\n", 1},
      // ARRL-DX, DX side: 3 points and one more QSO of that value.
      {"ARRL-DX-CW", "DL1AAA", "QSO: 14025 CW 2024-02-17 0000 DL1AAA 599 KW K1ABD 599 MA\n", 6},
  };
  for (const Case& k : cases) {
    const Checked c = check(header(k.contest, k.own) + std::string(k.line), &known);
    const std::vector<Finding> f = c.of(Kind::kBustedCall);
    ASSERT_EQ(f.size(), 1u) << k.contest << "\n" << c.all();
    EXPECT_EQ(f[0].cost, k.cost) << k.contest;
  }
}

// ---- Band changes

TEST(BandChanges, TheTenMinuteRuleOfAMultiSingle) {
  // CQ-WPX multi-single: on 20 m at 1200, to 40 m at 1205 (5 minutes): the QSOs on 40 m until
  // it has been there 10 minutes are lost (1205, 1214); 1215 complies.
  const std::string ms = "CATEGORY-OPERATOR: MULTI-OP\nCATEGORY-TRANSMITTER: ONE\n";
  Checked c = check(header("CQ-WPX-CW", "K1ZZZ", ms) +
                    "QSO: 14025 CW 2025-05-24 1200 K1ZZZ 599 1 DL1ABC 599 1\n"
                    "QSO:  7025 CW 2025-05-24 1205 K1ZZZ 599 2 DL2ABC 599 1\n"
                    "QSO:  7025 CW 2025-05-24 1214 K1ZZZ 599 3 DL3ABC 599 1\n"
                    "QSO:  7025 CW 2025-05-24 1215 K1ZZZ 599 4 DL4ABC 599 1\n"
                    "QSO: 14025 CW 2025-05-24 1226 K1ZZZ 599 5 DL5ABC 599 1\n");
  std::vector<Finding> f = c.of(Kind::kBandChanges);
  ASSERT_EQ(f.size(), 1u) << c.all();
  EXPECT_EQ(f[0].line, 7);
  EXPECT_EQ(f[0].qsos, 2);
  EXPECT_EQ(f[0].cost, 12);  // 6 points on 40 m each
  EXPECT_FALSE(f[0].unsettled);
  EXPECT_EQ(findingText(f[0]),
            "to 40 m after 5 minutes on 20 m: the 10-minute rule; 2 QSOs until it complies");

  // CQ-WW: a new multiplier on another band is the multiplier station's.
  c = check(header("CQ-WW-CW", "K1ZZZ", ms) +
            "QSO: 14025 CW 2024-11-23 1200 K1ZZZ 599 5 DL1ABC 599 14\n"
            "QSO: 21025 CW 2024-11-23 1201 K1ZZZ 599 5 PY2ABC 599 11\n"
            "QSO: 14025 CW 2024-11-23 1202 K1ZZZ 599 5 DL2ABC 599 14\n");
  EXPECT_TRUE(c.of(Kind::kBandChanges).empty()) << c.all();

  // IARU-HF: a change of mode on the band within 10 minutes.
  c = check(header("IARU-HF", "K1ZZZ", ms) +
            "QSO: 14025 CW 2024-07-13 1200 K1ZZZ 599 8 DL1ABC 599 28\n"
            "QSO: 14225 PH 2024-07-13 1203 K1ZZZ 59 8 DL2ABC 59 28\n");
  f = c.of(Kind::kBandChanges);
  ASSERT_EQ(f.size(), 1u) << c.all();
  EXPECT_EQ(f[0].what, What::kTenMinuteBandAndMode);
  EXPECT_EQ(f[0].a, 3);
}

TEST(BandChanges, EightPerClockHourPerTransmitterOfAMultiTwo) {
  // CQ-WW multi-two: transmitter 1 goes 20, 40, 20, ... eleven QSOs from 1200 to 1210, ten
  // changes; transmitter 0 stays on 15 m. The 9th change (1209) and the 10th lose their QSOs
  // to the hour's end; the QSO at 1300 is of a new hour.
  std::string log =
      header("CQ-WW-CW", "DL1AAA", "CATEGORY-OPERATOR: MULTI-OP\nCATEGORY-TRANSMITTER: TWO\n");
  for (int i = 0; i <= 10; ++i) {
    log += std::string("QSO: ") + (i % 2 == 0 ? "14025" : " 7025") + " CW 2024-11-23 12" +
           (i < 10 ? "0" : "") + std::to_string(i) + " DL1AAA 599 14 K" + std::to_string(i) +
           "AB 599 5 1\n";
    log += "QSO: 21025 CW 2024-11-23 12" + std::string(i < 10 ? "0" : "") + std::to_string(i) +
           " DL1AAA 599 14 W" + std::to_string(i) + "AB 599 5 0\n";
  }
  log += "QSO: 14025 CW 2024-11-23 1300 DL1AAA 599 14 N1AB 599 5 1\n";
  const Checked c = check(log);
  const std::vector<Finding> f = c.of(Kind::kBandChanges);
  ASSERT_EQ(f.size(), 1u) << c.all();
  EXPECT_EQ(f[0].word.view(), "1");
  EXPECT_EQ(f[0].a, 10);
  EXPECT_EQ(f[0].qsos, 2);
  EXPECT_EQ(f[0].cost, 6);
  EXPECT_EQ(findingText(f[0]),
            "transmitter 1: 10 band changes in the hour from 2024-11-23 1200 (8 allowed); 2 QSOs "
            "from the 9th change to the hour's end");
}

// ---- Bounds

TEST(Caps, EachKindKeepsItsFirstFindingsAndTheRestAreCounted) {
  // 30 QSOs with the own call and 30 outside the bands, every kind 5 kept and 12 in all.
  std::string log = header("CQ-WPX-CW", "K1ZZZ");
  for (int i = 0; i < 30; ++i)
    log += "QSO: 14025 CW 2025-05-24 1200 K1ZZZ 599 " + std::to_string(i + 1) + " K1ZZZ 599 1\n";
  for (int i = 0; i < 30; ++i)
    log += "QSO: 10125 CW 2025-05-24 1201 K1ZZZ 599 " + std::to_string(31 + i) + " DL1ABC 599 1\n";
  const Checked c = check(log, nullptr, Caps{.perKind = 5, .inAll = 12});
  EXPECT_EQ(c.checks->totals(Kind::kOwnCall).found, 30);
  EXPECT_EQ(c.checks->totals(Kind::kOwnCall).kept, 12);  // 5 of its own and 7 while under 12
  // The first QSO scores 1 point (the own country); the other 29 are dupes of it.
  EXPECT_EQ(c.checks->totals(Kind::kOwnCall).cost, 1);
  EXPECT_EQ(c.checks->totals(Kind::kOutsideBands).found, 30);
  EXPECT_EQ(c.checks->totals(Kind::kOutsideBands).kept, 5);
  EXPECT_EQ(c.checks->findings().size(), 17u);
}

TEST(Caps, WeekendsPastThoseTrackedAndCallsPastTheTableAreOutsideAndLeftOut) {
  // CQ-WW-CW QSOs on ten Saturdays at noon, three on the sixth, one on each other: the sixth
  // is the contest's weekend, the nine others are outside it, the last two past the eight
  // weekends tracked. Then more new calls than the per-call table holds.
  StationSetup setup;
  setup.callsign = "DL1AAA";
  setup.row = sc::scoringOfContest("CQ-WW-CW").row;
  setup.modes = sc::kCwOnly;
  LogChecks checks(setup);
  const std::int64_t saturday = minuteOf("2024-11-02", "1200");
  const std::string_view zone[] = {"599", "5"};
  int line = 0;
  const auto add = [&](std::int64_t minute, std::string_view call) {
    CheckedQso q;
    q.line = ++line;
    q.minute = minute;
    q.khz = 14025;
    q.band = Band::k20;
    q.call = call;
    q.received = zone;
    checks.add(q);
  };
  for (int w = 0; w < 10; ++w) {
    for (int n = 0; n < (w == 5 ? 3 : 1); ++n) add(saturday + w * kWeekMinutes + n, "K1AB");
  }
  for (int i = 0; i < LogChecks::kMaxCalls + 10; ++i) {
    const std::string call = "W" + std::to_string(i) + "A";
    add(saturday + 5 * kWeekMinutes + 60, call);
  }
  checks.finish();
  EXPECT_EQ(timeText(checks.period().first), "2024-12-07 0000");
  EXPECT_EQ(checks.totals(Kind::kOutsidePeriod).found, 9);
  // K1AB took one place in the table, so the last eleven new calls found it full.
  EXPECT_EQ(checks.callsPastCap(), 11);
}

// ---- The report section

TEST(Section, TheSummaryThePenaltyAndEachKindsFindings) {
  KnownCalls known;
  known.load("K1ABC\n");
  const Checked c = check(header("CQ-WPX-CW", "K1ZZZ") +
                              "QSO: 14025 CW 2025-05-24 1200 K1ZZZ 599 1 DL1ABC 599 1\n"
                              "QSO: 14025 CW 2025-05-24 1201 K1ZZZ 599 2 K1ZZZ 599 2\n"
                              "QSO: 14025 CW 2025-05-24 1202 K1ZZZ 599 3 \x01K1BC 599 3\n",
                          &known, Caps{.perKind = 1, .inAll = 1});
  StringSink out;
  writeChecksSection(out, *c.checks);
  // DL1ABC: 3 points, a unique; K1ZZZ: 1 point, removed; \x01K1BC: a character no call has, of
  // no country (0 points).
  const std::string expected =
      "\n"
      "----------------------- B e f o r e   Y o u   S u b m i t -----------------------\n"
      "What a log checker will find in this log, or is likely to find.\n"
      "Contest period taken: 2025-05-24 0000 - 2025-05-25 2359 UTC, the weekend of 3 of the 3 "
      "QSOs.\n"
      "\n"
      "Check                                              Findings      QSOs  QSO points\n"
      "---------------------------------------------------------------------------------\n"
      "own call                                                  1         1           1\n"
      "not a call                                                1         1           0\n"
      "uniques                                                   1         1           0\n"
      "---------------------------------------------------------------------------------\n"
      "Total                                                     3         3           1\n"
      "QSO points: what the checker's action takes from the claimed QSO points; one QSO\n"
      "may be in findings of more than one kind.\n"
      "A busted call costs its QSO points and 1 time more.\n"
      "\n"
      "own call: 1 finding\n"
      "   Line  Time             Call             Action      Points  What\n"
      "---------------------------------------------------------------------------------\n"
      "      6  2025-05-24 1201  K1ZZZ            remove           1  the station's own call "
      "(CALLSIGN: K1ZZZ)\n"
      "\n"
      "not a call: 1 finding\n"
      "   Line  Time             Call             Action      Points  What\n"
      "---------------------------------------------------------------------------------\n"
      "      7  2025-05-24 1202  ?K1BC            penalise         0  ?K1BC holds a character no "
      "call has\n"
      "\n"
      "uniques: 1 finding\n"
      "   Line  Time             Call             Action      Points  What\n"
      "---------------------------------------------------------------------------------\n"
      "      5  2025-05-24 1200  DL1ABC           -                0  worked once, and not a known "
      "call\n";
  EXPECT_EQ(out.text, expected);
}

TEST(Section, ALogWithoutFindingsAndAListCutShort) {
  Checked c = check(header("CQ-WPX-CW", "K1ZZZ") +
                    "QSO: 14025 CW 2025-05-24 1200 K1ZZZ 599 1 DL1ABC 599 1\n");
  StringSink none;
  writeChecksSection(none, *c.checks);
  EXPECT_TRUE(none.text.ends_with(" the weekend of 1 of the 1 QSOs.\nNo findings.\n")) << none.text;

  std::string log = header("CQ-WPX-CW", "K1ZZZ");
  for (int i = 0; i < kListedFindingsPerKind + 3; ++i)
    log += "QSO: 14025 CW 2025-05-24 1200 K1ZZZ 599 " + std::to_string(i + 1) + " K1ZZZ 599 1\n";
  c = check(log);
  StringSink many;
  writeChecksSection(many, *c.checks);
  EXPECT_TRUE(many.text.ends_with("... and 3 more\n"));
}

}  // namespace
}  // namespace qvn::checks
