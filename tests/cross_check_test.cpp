// The cross-check of a contest's logs: a small contest worked out by hand with one QSO of each
// verdict, exchange and call comparisons as tables, random contests held to the matching's
// invariants, and generated contests scored against the faults planted in them.
#include "cross_check.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "generated_contest.h"
#include "test_support.h"

namespace qvn::compare {
namespace {

constexpr std::int64_t kSaturday = 20050LL * 1440;  // 2024-11-23 00:00 UTC
constexpr std::uint8_t k20m = 3, k40m = 2;

std::int64_t at(int hhmm) { return kSaturday + hhmm / 100 * 60 + hhmm % 100; }
constexpr auto kCw = ModeClass::kCw, kPhone = ModeClass::kPhone, kDigital = ModeClass::kDigital;

// A log written as the caller hands it over: its own call and QSOs, texts held by the test.
struct HandLog {
  std::string call;
  std::vector<QsoEntry> qsos;
};

QsoEntry qso(std::uint32_t line, int hhmm, std::string_view call, std::string_view sent,
             std::string_view received, std::uint8_t band = k20m, bool dupe = false,
             ModeClass mode = kCw) {
  QsoEntry e;
  e.line = line;
  e.band = band;
  e.mode = mode;
  e.minute = at(hhmm);
  e.call = call;
  e.sent = sent;
  e.received = received;
  e.dupe = dupe;
  return e;
}

CrossCheck checked(const std::vector<HandLog>& logs, const CheckOptions& options = {},
                   std::span<const std::string> known = {}) {
  CrossCheck check(logs.size());
  for (std::size_t i = 0; i < logs.size(); ++i)
    EXPECT_TRUE(check.setLog(i, logs[i].call, logs[i].qsos));
  check.setKnownCalls(known);
  check.run(options);
  return check;
}

// "VERDICT" or "VERDICT LOG:LINE" for each QSO of log i, the other log named by its call.
std::vector<std::string> verdictsOf(const CrossCheck& check, std::size_t i) {
  std::vector<std::string> out;
  for (const Judgement& j : check.judgements(i)) {
    std::string text(verdictName(j.verdict));
    if (j.otherLog != kNoLog)
      text += " " + std::string(check.ownCall(j.otherLog)) + ":" + std::to_string(j.otherLine);
    out.push_back(text);
  }
  return out;
}

// Six logs of a CQ-WW-like contest (a zone sent after the report, which the caller leaves
// out). JA1CC's clock runs 10 minutes fast: its times are those of the others plus 10.
// W9XYZ and ZZ9ZZ send no log; F5EF is no station.
std::vector<HandLog> handContest() {
  return {
      {"K1AA",
       {
           qso(11, 1200, "DL1BB", "05", "14"),              // confirmed by DL1BB's line 21
           qso(12, 1205, "G4DD", "05", "14"),               // G4DD's log has no K1AA: NIL
           qso(13, 1210, "F5EF", "05", "14"),               // it was F5EE (line 51): busted call
           qso(14, 1215, "JA1CC", "05", "24"),              // JA1CC sent 25: busted exchange
           qso(15, 1220, "ZZ9ZZ", "05", "3"),               // heard by nobody else: unique
           qso(16, 1225, "W9XYZ", "05", "4"),               // DL1BB has it too: unchecked
           qso(17, 1230, "DL1BB", "05", "14", k20m, true),  // a dupe
       }},
      {"dl1bb",  // own call in lower case: normalised
       {
           qso(21, 1200, "K1AA", "14", "5"),    // K1AA line 11
           qso(22, 1240, "JA1CC", "14", "25"),  // JA1CC line 32, 10 minutes later by its clock
           qso(23, 1245, "W9XYZ", "14", "4"),   // unchecked
           qso(24, 1250, "G4DD", "14", "014"),  // G4DD miscopied our 14 as 15: still confirmed
           qso(25, 1330, "F5EF", "14", "14"),   // F5EF line 61
       }},
      {"JA1CC",
       {
           qso(31, 1225, "K1AA", "25", "5"),    // K1AA's line 14, which busted our exchange
           qso(32, 1250, "DL1BB", "25", "14"),  // DL1BB line 22
           qso(33, 1310, "F5EE", "25", "14"),   // F5EE line 52
           qso(34, 1315, "G4DD", "25", "14"),   // G4DD line 42
       }},
      {"G4DD",
       {
           qso(41, 1250, "DL1BB", "14", "15"),  // DL1BB sent 14: busted exchange
           qso(42, 1305, "JA1CC", "14", "25"),  // JA1CC line 34
       }},
      {"F5EE",
       {
           qso(51, 1210, "K1AA", "14", "5"),    // K1AA logged us as F5EF: ours stays confirmed
           qso(52, 1300, "JA1CC", "14", "25"),  // JA1CC line 33
       }},
      {"F5EF", {qso(61, 1330, "DL1BB", "14", "14")}},
  };
}

TEST(CrossCheckHandContest, EachQsoGetsTheVerdictWorkedOutByHand) {
  const auto logs = handContest();
  const CrossCheck check = checked(logs);
  using V = std::vector<std::string>;
  EXPECT_EQ(verdictsOf(check, 0), (V{"confirmed DL1BB:21", "nil", "busted-call F5EE:51",
                                     "busted-exchange JA1CC:31", "unique", "unchecked", "dupe"}));
  EXPECT_EQ(verdictsOf(check, 1), (V{"confirmed K1AA:11", "confirmed JA1CC:32", "unchecked",
                                     "confirmed G4DD:41", "confirmed F5EF:61"}));
  EXPECT_EQ(verdictsOf(check, 2), (V{"confirmed K1AA:14", "confirmed DL1BB:22", "confirmed F5EE:52",
                                     "confirmed G4DD:42"}));
  EXPECT_EQ(verdictsOf(check, 3), (V{"busted-exchange DL1BB:24", "confirmed JA1CC:34"}));
  EXPECT_EQ(verdictsOf(check, 4), (V{"confirmed K1AA:13", "confirmed JA1CC:33"}));
  EXPECT_EQ(verdictsOf(check, 5), (V{"confirmed DL1BB:25"}));
  EXPECT_EQ(check.ownCall(1), "DL1BB");
}

TEST(CrossCheckHandContest, CountsAndClockOffsetsPerLog) {
  const CrossCheck check = checked(handContest());
  const auto& k1aa = check.summary(0);
  using C = std::array<std::uint32_t, kVerdicts>;
  // confirmed, busted exchange, busted call, NIL, unique, unchecked, dupe
  EXPECT_EQ(k1aa.counts, (C{1, 1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(check.summary(1).counts, (C{4, 0, 0, 0, 0, 1, 0}));
  EXPECT_EQ(check.summary(3).counts, (C{1, 1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(check.summary(2).clockOffset, 10);
  EXPECT_EQ(check.summary(2).clockPairs, 4u);
  for (std::size_t i : {0, 1, 3, 4, 5})
    EXPECT_EQ(check.summary(i).clockOffset, 0) << check.ownCall(i);
}

TEST(CrossCheckHandContest, ALogWhoseClockIsRightGetsTheSameVerdicts) {
  const CrossCheck check = checked(handContest(), {.window = 3, .threads = 1});
  std::vector<HandLog> logs = handContest();
  for (QsoEntry& e : logs[2].qsos) e.minute -= 10;
  const CrossCheck steady = checked(logs);
  for (std::size_t i = 0; i < logs.size(); ++i) {
    EXPECT_EQ(verdictsOf(steady, i), verdictsOf(check, i));
    EXPECT_EQ(steady.summary(i).clockOffset, 0);
  }
}

TEST(CrossCheckHandContest, TwoQsosAreNoEvidenceOfAClock) {
  // JA1CC with only its first two lines, 10 minutes off: too few to take an offset from, so
  // both are NIL, and so are the lines of K1AA and DL1BB they would have matched.
  std::vector<HandLog> logs = handContest();
  logs[2].qsos.resize(2);
  const CrossCheck check = checked(logs);
  EXPECT_EQ(check.summary(2).clockOffset, 0);
  EXPECT_EQ(verdictsOf(check, 2), (std::vector<std::string>{"nil", "nil"}));
  EXPECT_EQ(verdictsOf(check, 0)[3], "nil");
  EXPECT_EQ(verdictsOf(check, 1)[1], "nil");
}

TEST(CrossCheckHandContest, KnownCallsAreNeverUnique) {
  const std::vector<std::string> known{"zz9zz"};
  const CrossCheck check = checked(handContest(), {}, known);
  EXPECT_EQ(verdictsOf(check, 0)[4], "unchecked");
}

TEST(CrossCheckMatching, OneQsoOfTheOtherLogConfirmsOnlyTheNearestOfTwo) {
  // K1AA logged DL1BB twice a minute apart (a contest that lets it, so no dupe); DL1BB
  // logged K1AA once, at the second time. The nearest is confirmed, the other is NIL.
  const std::vector<HandLog> logs{
      {"K1AA", {qso(1, 1200, "DL1BB", "5", "14"), qso(2, 1202, "DL1BB", "5", "14")}},
      {"DL1BB", {qso(1, 1202, "K1AA", "14", "5")}},
  };
  const CrossCheck check = checked(logs);
  EXPECT_EQ(verdictsOf(check, 0), (std::vector<std::string>{"nil", "confirmed DL1BB:1"}));
  EXPECT_EQ(verdictsOf(check, 1), (std::vector<std::string>{"confirmed K1AA:2"}));
}

TEST(CrossCheckMatching, BandModeAndWindowMustAgree) {
  // Lines 1 to 6 agree to the minute and fix both clocks at 0; then a band, a mode and a
  // window that disagree, and a window just wide enough.
  const std::vector<HandLog> logs{
      {"K1AA",
       {qso(1, 1200, "DL1BB", "5", "14", 0), qso(2, 1201, "DL1BB", "5", "14", 1),
        qso(3, 1202, "DL1BB", "5", "14", 2, false, kPhone),
        qso(4, 1203, "DL1BB", "5", "14", 3, false, kPhone),
        qso(5, 1204, "DL1BB", "5", "14", 0, false, kDigital),
        qso(6, 1205, "DL1BB", "5", "14", 1, false, kDigital),
        qso(7, 1220, "DL1BB", "5", "14", k40m), qso(8, 1230, "DL1BB", "5", "14", 4),
        qso(9, 1240, "DL1BB", "5", "14", 5), qso(10, 1250, "DL1BB", "5", "14", 5, false, kPhone),
        qso(11, 1300, "K1AA", "5", "5", 1, false, kPhone)}},
      {"DL1BB",
       {qso(1, 1200, "K1AA", "14", "5", 0), qso(2, 1201, "K1AA", "14", "5", 1),
        qso(3, 1202, "K1AA", "14", "5", 2, false, kPhone),
        qso(4, 1203, "K1AA", "14", "5", 3, false, kPhone),
        qso(5, 1204, "K1AA", "14", "5", 0, false, kDigital),
        qso(6, 1205, "K1AA", "14", "5", 1, false, kDigital),
        qso(7, 1220, "K1AA", "14", "5", k20m),                 // 20 m, not 40 m
        qso(8, 1230, "K1AA", "14", "5", 4, false, kPhone),     // phone, not CW
        qso(9, 1243, "K1AA", "14", "5", 5),                    // 3 minutes: in the window
        qso(10, 1254, "K1AA", "14", "5", 5, false, kPhone)}},  // 4 minutes: out of it
  };
  const CrossCheck check = checked(logs, {.window = 3, .threads = 2});
  using V = std::vector<std::string>;
  V k1aa, dl1bb;
  for (int line = 1; line <= 6; ++line) {
    k1aa.push_back("confirmed DL1BB:" + std::to_string(line));
    dl1bb.push_back("confirmed K1AA:" + std::to_string(line));
  }
  // K1AA's line 11 logged its own call: its own log holds no such QSO with it, a NIL.
  k1aa.insert(k1aa.end(), {"nil", "nil", "confirmed DL1BB:9", "nil", "nil"});
  dl1bb.insert(dl1bb.end(), {"nil", "nil", "confirmed K1AA:9", "nil"});
  EXPECT_EQ(verdictsOf(check, 0), k1aa);
  EXPECT_EQ(verdictsOf(check, 1), dl1bb);
  EXPECT_EQ(check.summary(0).clockOffset, 0);
}

TEST(CrossCheckMatching, ADupeTakesNothingAndIsTakenByNothing) {
  // DL1BB's only line with K1AA on 20 m is marked a dupe: K1AA's QSO is not in its log.
  const std::vector<HandLog> logs{
      {"K1AA", {qso(1, 1200, "DL1BB", "5", "14")}},
      {"DL1BB", {qso(1, 1200, "K1AA", "14", "5", k20m, true)}},
  };
  const CrossCheck check = checked(logs);
  EXPECT_EQ(verdictsOf(check, 0), (std::vector<std::string>{"nil"}));
  EXPECT_EQ(verdictsOf(check, 1), (std::vector<std::string>{"dupe"}));
}

TEST(CrossCheckMatching, ABustedCallIsExplainedByTheNearestLeftOverLineOnly) {
  // K1AA logged DL1BC at 12:00; DL1BB (one edit) logged K1AA at 12:01 and DL1BD (one edit)
  // at 12:03: DL1BB's is nearer. DL1BD's line, matched by nothing, is a NIL. DL1BX logged
  // K1AA at 12:00 too, but K1AA's own line 2 answers it, so it explains nothing.
  const std::vector<HandLog> logs{
      {"K1AA", {qso(1, 1200, "DL1BC", "5", "14"), qso(2, 1200, "DL1BX", "5", "14")}},
      {"DL1BB", {qso(1, 1201, "K1AA", "14", "5")}},
      {"DL1BD", {qso(1, 1203, "K1AA", "14", "5")}},
      {"DL1BX", {qso(1, 1200, "K1AA", "14", "5")}},
  };
  const CrossCheck check = checked(logs);
  EXPECT_EQ(verdictsOf(check, 0),
            (std::vector<std::string>{"busted-call DL1BB:1", "confirmed DL1BX:1"}));
  EXPECT_EQ(verdictsOf(check, 1), (std::vector<std::string>{"confirmed K1AA:1"}));
  EXPECT_EQ(verdictsOf(check, 2), (std::vector<std::string>{"nil"}));
}

TEST(CrossCheckMatching, ALogOfAnotherYearHoldsNoNil) {
  // K1AA's log of this year names W2BB, whose log is of last year: unchecked, not NIL; a QSO
  // three days after W2BB's last one is NIL still, a minute later it is unchecked.
  std::vector<HandLog> logs = {
      {"K1AA", {qso(1, 1200, "W2BB", "5", "5"), qso(2, 1300, "W2BB", "5", "5", k40m)}},
      {"W2BB", {qso(1, 1200, "K3CC", "5", "5")}}};
  logs[1].qsos[0].minute -= 365 * 1440;
  logs[0].qsos[1].minute = logs[1].qsos[0].minute + 3 * 1440;
  EXPECT_EQ(verdictsOf(checked(logs), 0), (std::vector<std::string>{"unchecked", "nil"}));
  logs[0].qsos[1].minute += 1;
  EXPECT_EQ(verdictsOf(checked(logs), 0), (std::vector<std::string>{"unchecked", "unchecked"}));
}

TEST(CrossCheckMatching, PortableCallsAreStationsOfTheirOwn) {
  // K1AA/P sent the log; DL1BB logged K1AA, no station with a log, nor one edit from one.
  const std::vector<HandLog> logs{
      {"DL1BB", {qso(1, 1200, "K1AA", "14", "5")}},
      {"K1AA/P", {qso(1, 1200, "DL1BB", "5", "14")}},
  };
  const CrossCheck check = checked(logs);
  EXPECT_EQ(verdictsOf(check, 0), (std::vector<std::string>{"unique"}));
  EXPECT_EQ(verdictsOf(check, 1), (std::vector<std::string>{"nil"}));
}

TEST(CrossCheckMatching, EmptyAndOddLogsAreJudgedWithoutHarm) {
  // An empty log, a log without a call, empty calls and exchanges, times at the ends of the
  // range (which no log covers), two logs of one call (the first is the station's log).
  QsoEntry far = qso(3, 1200, "DL1BB", "", "");
  far.minute = std::numeric_limits<std::int64_t>::max();
  QsoEntry early = qso(4, 1200, "DL1BB", "", "");
  early.minute = std::numeric_limits<std::int64_t>::min();
  const std::vector<HandLog> logs{
      {"K1AA", {qso(1, 1200, "", "", ""), qso(2, 1200, "DL1BB", "", ""), far, early}},
      {"", {qso(1, 1200, "K1AA", "", "")}},
      {"DL1BB", {qso(1, 1200, "K1AA", "", "")}},
      {"DL1BB", {qso(1, 1200, "K1AA", "", "")}},
      {"W1AW", {}},
  };
  const CrossCheck check = checked(logs);
  EXPECT_EQ(verdictsOf(check, 0),
            (std::vector<std::string>{"unchecked", "confirmed DL1BB:1", "unchecked", "unchecked"}));
  EXPECT_EQ(verdictsOf(check, 1), (std::vector<std::string>{"nil"}));
  EXPECT_EQ(verdictsOf(check, 3), (std::vector<std::string>{"nil"}));
  EXPECT_TRUE(check.judgements(4).empty());
  CrossCheck bad(1);
  EXPECT_FALSE(bad.setLog(1, "K1AA", {}));
}

TEST(CrossCheckTexts, ExchangesCompareAsACheckerReadsThem) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"FELIX080", "FELIX 80"},
      {"FELIX 080", "FELIX 80"},
      {"felix 80", "FELIX 80"},
      {"FELIX/080", "FELIX 80"},
      {"599 05", "599 5"},
      {"05", "5"},
      {"000", "0"},
      {"0", "0"},
      {"12 3", "12 3"},
      {"123", "123"},
      {"5a", "5 A"},
      {"  -/ ", ""},
      {"", ""},
      {"A-1 b", "A 1 B"},
      {"jos\xc3\xa9", "JOS\xc3\xa9"},
      {"1A 0072 SCV", "1 A 72 SCV"},
  };
  for (const auto& [words, normalised] : cases)
    EXPECT_EQ(normaliseExchange(words), normalised) << words;
  EXPECT_NE(normaliseExchange("12 3"), normaliseExchange("123"));
  EXPECT_NE(normaliseExchange("FELIX 80"), normaliseExchange("FELIX 81"));
  EXPECT_EQ(normaliseExchange(std::string(200, 'A')).size(), CrossCheck::kMaxExchange);
  EXPECT_EQ(normaliseCall("k1abc/p"), "K1ABC/P");
  EXPECT_EQ(normaliseCall(std::string(40, 'k')), std::string(CrossCheck::kMaxCall, 'K'));
}

TEST(CrossCheckTexts, ExchangesComparedLooselyWhereNoLayoutIsKnown) {
  // The shapes of the exchanges the NTC QSO Party's real logs write for one QSO, the one
  // received beside the one the other log shows sent.
  const std::vector<std::tuple<std::string, std::string, bool>> cases{
      {"VANNI 164", "599VANNI164", true},         // glued behind its report
      {"VANNI 164", "599 VANNI 164", true},
      {"JEAN 44", "JEAN NTC44", true},            // a member mark the other log writes
      {"AGE 119", "599-119", true},               // no name written where it was sent
      {"JOOP 112", "599", true},                  // nothing but the report: nothing to compare
      {"VIT NM", "NM", true},                     // a non-member without the name
      {"frank 0181", "FRANK 181", true},          // case and leading zeros, as always
      {"CAREL 135", "CARL 135", false},           // the name miscopied
      {"JOOP 112", "JOOP 113", false},            // the number miscopied
      {"JOOP 112", "599 JOOP 112 5", false},      // another number beside it
      {"599 JOOP", "JOOP", true},                 // a report received, none sent
      {"164 VANNI", "VANNI 164", true},           // the order of name and number aside
      {"", "", true},
  };
  for (const auto& [received, sent, same] : cases) {
    EXPECT_EQ(sameExchangeLoosely(normaliseExchange(received), normaliseExchange(sent)), same)
        << received << " | " << sent;
  }
}

TEST(CrossCheckTexts, OneEditApart) {
  const std::vector<std::tuple<std::string, std::string, bool>> cases{
      {"K1ABC", "K1ABD", true},
      {"K1ABC", "K1AB", true},
      {"K1AB", "K1ABC", true},
      {"K1ABC", "K1BAC", true},
      {"K1ABC", "1KABC", true},
      {"K1ABC", "KK1ABC", true},
      {"K1ABC", "K1ABC", false},
      {"K1ABC", "K1BCA", false},
      {"K1ABC", "K1ABCDE", false},
      {"K1ABC", "K1ABC/P", false},
      {"K1ABC", "K2ABD", false},
      {"", "K", true},
      {"", "", false},
      {"AB", "BA", true},
      {"ABC", "CBA", false},
  };
  for (const auto& [a, b, apart] : cases) {
    EXPECT_EQ(oneEditApart(a, b), apart) << a << " " << b;
    EXPECT_EQ(oneEditApart(b, a), apart) << b << " " << a;
  }
}

// ---- Random contests: the matching's invariants

struct RandomContest {
  std::vector<std::string> calls;  // logs first, then stations without a log
  std::deque<std::string> texts;   // the entries' texts
  std::vector<HandLog> logs;
};

RandomContest randomContest(unsigned seed) {
  std::mt19937 rng(seed);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  RandomContest c;
  const int logs = 6 + pick(30), stations = logs + pick(10);
  std::set<std::string> seen;
  while (static_cast<int>(c.calls.size()) < stations) {
    // Short calls of few letters, so that many are one edit apart.
    std::string call = std::string(1, "KW"[pick(2)]) + std::to_string(pick(4));
    for (int k = 2 + pick(2); k > 0; --k) call += "AB"[pick(2)];
    if (seen.insert(call).second) c.calls.push_back(call);
  }
  c.logs.resize(logs);
  for (int i = 0; i < logs; ++i) {
    c.logs[i].call = c.calls[i];
    const int n = pick(60);
    for (int k = 0; k < n; ++k) {
      // Mostly real QSOs with a station, sometimes a miscopied call, sometimes a repeat.
      std::string call = c.calls[pick(stations)];
      if (pick(8) == 0) call[1 + pick(3)] = "0AB"[pick(3)];
      QsoEntry e = qso(static_cast<std::uint32_t>(k + 1), 0, c.texts.emplace_back(call),
                       c.texts.emplace_back(std::to_string(i % 4)),
                       c.texts.emplace_back(std::to_string(pick(4))),
                       static_cast<std::uint8_t>(pick(2)), pick(10) == 0);
      e.minute = kSaturday + pick(120);
      e.mode = pick(6) == 0 ? ModeClass::kPhone : ModeClass::kCw;
      c.logs[i].qsos.push_back(e);
    }
  }
  // Two logs that worked each other hundreds of times on one band and mode: the sweep.
  if (logs >= 2 && seed % 3 == 0) {
    for (int side = 0; side < 2; ++side) {
      for (int k = 0; k < 300; ++k) {
        QsoEntry e = qso(static_cast<std::uint32_t>(1000 + k), 0, c.calls[1 - side], "1", "1");
        e.minute = kSaturday + pick(400);
        c.logs[side].qsos.push_back(e);
      }
    }
  }
  return c;
}

TEST(CrossCheckProperties, RandomContestsKeepTheMatchingsInvariants) {
  for (unsigned seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const RandomContest c = randomContest(seed);
    const CrossCheck check = checked(c.logs, {.window = 3, .threads = 4});
    const CrossCheck serial = checked(c.logs, {.window = 3, .threads = 1});
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::pair<std::uint32_t, std::uint32_t>>
        links;
    std::map<std::string, int> holders;  // lines that logged each call
    for (const HandLog& log : c.logs) {
      for (const QsoEntry& e : log.qsos) ++holders[std::string(e.call)];
    }
    for (std::uint32_t i = 0; i < c.logs.size(); ++i) {
      const auto judged = check.judgements(i);
      ASSERT_EQ(judged.size(), c.logs[i].qsos.size());
      std::array<std::uint32_t, kVerdicts> counts{};
      for (std::size_t k = 0; k < judged.size(); ++k) {
        const Judgement& j = judged[k];
        const QsoEntry& e = c.logs[i].qsos[k];
        EXPECT_EQ(j.line, e.line);
        ++counts[static_cast<std::size_t>(j.verdict)];
        const bool matched = j.verdict == Verdict::kConfirmed ||
                             j.verdict == Verdict::kBustedExchange ||
                             j.verdict == Verdict::kBustedCall;
        ASSERT_EQ(j.otherLog != kNoLog, matched);
        EXPECT_EQ(e.dupe, j.verdict == Verdict::kDupe);
        if (j.verdict == Verdict::kUnique) {
          EXPECT_EQ(holders[std::string(e.call)], 1) << e.call;
        }
        if (!matched) continue;
        links[{i, j.line}] = {j.otherLog, j.otherLine};
        const HandLog& other = c.logs[j.otherLog];
        const QsoEntry* theirs = nullptr;
        for (const QsoEntry& o : other.qsos) {
          if (o.line == j.otherLine) theirs = &o;
        }
        ASSERT_NE(theirs, nullptr);
        EXPECT_FALSE(theirs->dupe);
        EXPECT_EQ(theirs->band, e.band);
        EXPECT_EQ(theirs->mode, e.mode);
        const double apart = std::abs(static_cast<double>(e.minute - theirs->minute) -
                                      (check.clockOffset(i) - check.clockOffset(j.otherLog)));
        EXPECT_LE(apart, 3.0);
        if (j.verdict == Verdict::kBustedCall) {
          EXPECT_TRUE(oneEditApart(e.call, other.call)) << e.call << " " << other.call;
          EXPECT_EQ(theirs->call, c.logs[i].call);
        } else {
          // Matched by call both ways, or this line taken for the other's busted call.
          EXPECT_EQ(e.call, other.call);
          EXPECT_TRUE(theirs->call == c.logs[i].call || oneEditApart(theirs->call, c.logs[i].call));
          EXPECT_EQ(normaliseExchange(e.received) == normaliseExchange(theirs->sent),
                    j.verdict == Verdict::kConfirmed);
        }
      }
      EXPECT_EQ(counts, check.summary(i).counts);
      // The same verdicts whatever the number of threads.
      const auto one = serial.judgements(i);
      for (std::size_t k = 0; k < judged.size(); ++k) {
        EXPECT_EQ(std::tie(judged[k].verdict, judged[k].otherLog, judged[k].otherLine),
                  std::tie(one[k].verdict, one[k].otherLog, one[k].otherLine));
      }
    }
    // Every match is seen from both sides: so no line is matched twice.
    for (const auto& [mine, theirs] : links) {
      const auto back = links.find(theirs);
      ASSERT_NE(back, links.end());
      EXPECT_EQ(back->second, mine);
    }
  }
}

// ---- Generated contests: every planted fault found, nothing else

class CrossCheckGenerated : public testing_support::ScratchFolder {};

std::string generatorPath() {
  return (std::filesystem::path(QVN_CASES_DIR).parent_path().parent_path() / "bench" /
          "gencontest.py")
      .string();
}

std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(CrossCheckGenerated, EveryPlantedFaultIsFoundAndNothingElse) {
  if (!std::filesystem::exists("/usr/bin/python3")) GTEST_SKIP() << "no /usr/bin/python3";
  for (const std::string contest : {"cqww", "members"}) {
    SCOPED_TRACE(contest);
    const std::string folder = path(contest);
    // MASTER.SCP's calls where it is installed, synthetic ones with --calls none; a dozen
    // logs of a few hundred QSOs, and 150 logs of 15,000.
    for (const std::string size :
         {" --logs 12", " --logs 150 --qsos 20000 --calls none", " --logs 150 --qsos 20000"}) {
      SCOPED_TRACE(size);
      const std::string command = "/usr/bin/python3 " + generatorPath() + " " + folder + size +
                                  " --seed 3 --contest " + contest + " >/dev/null";
      ASSERT_EQ(std::system(command.c_str()), 0) << command;
      ContestFolder logs;
      std::string error;
      ASSERT_TRUE(readContestFolder(folder, 4, logs, error)) << error;
      const bool large = size.find("150") != std::string::npos;
      ASSERT_EQ(logs.logs.size(), large ? 150u : 12u);
      for (const PlainLog& log : logs.logs) EXPECT_TRUE(log.badLines.empty()) << log.call;
      CrossCheck check(logs.logs.size());
      handOver(logs, check, 4);
      check.run({.window = 3, .threads = 4});
      TruthScore score;
      ASSERT_TRUE(scoreAgainstTruth(folder + "/truth.tsv", logs, check, score, error)) << error;
      std::string misses;
      for (const std::string& m : score.misses) misses += "\n  " + m;
      EXPECT_EQ(score.all.right, score.all.expected) << misses;
      EXPECT_EQ(score.all.right, score.all.found) << misses;
      EXPECT_EQ(score.otherLinesRight, score.otherLines) << misses;
      EXPECT_EQ(score.clocksRight, score.clocks);
      EXPECT_EQ(score.steadyClocksRight, score.steadyClocks);
      // Every verdict is among the planted ones, so the test shows each kind found.
      for (int v = 1; v < kVerdicts && large; ++v)
        EXPECT_GT(score.byVerdict[static_cast<std::size_t>(v)].expected, 0u)
            << verdictName(static_cast<Verdict>(v));
      EXPECT_GT(score.clocks, 0u);
      std::filesystem::remove_all(folder);
    }
  }
}

TEST_F(CrossCheckGenerated, TheSameSeedWritesTheSameContest) {
  if (!std::filesystem::exists("/usr/bin/python3")) GTEST_SKIP() << "no /usr/bin/python3";
  for (const std::string name : {"one", "two"}) {
    const std::string command = "/usr/bin/python3 " + generatorPath() + " " + path(name) +
                                " --logs 30 --seed 11 --contest members >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  EXPECT_EQ(fileText(path("one/truth.tsv")), fileText(path("two/truth.tsv")));
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(path("one/logs"))) {
    EXPECT_EQ(fileText(entry.path().string()),
              fileText(path("two/logs/") + entry.path().filename().string()));
    ++files;
  }
  EXPECT_EQ(files, 30u);
}

// ---- The plain reader of generated logs

TEST(CrossCheckPlainLog, ReadsCallsExchangesTimesAndDupes) {
  const std::string text =
      "START-OF-LOG: 3.0\r\n"
      "CALLSIGN: K1AA\r\n"
      "CONTEST: CQ-WW-CW\r\n"
      "QSO: 14025 CW 2024-11-23 0001 K1AA 599 05 DL1BB 599 14\r\n"
      "QSO:  7010 CW 2024-11-23 2359 K1AA 599 05 dl1bb 599 14\r\n"
      "QSO: 14030 CW 2024-11-24 0100 K1AA 599 05 DL1BB 599 14\r\n"
      "QSO: 10110 CW 2024-11-24 0100 K1AA 599 05 DL1BB 599 14\r\n"
      "QSO: 14030 CW 2024-11-31 0100 K1AA 599 05 DL1BB 599 14\r\n"
      "QSO: 14030 CW 2024-11-24 0100 K1AA 599 05 DL1BB\r\n"
      "END-OF-LOG:\r\n";
  const PlainLog log = readPlainLog(text);
  EXPECT_EQ(log.call, "K1AA");
  EXPECT_EQ(log.contest, "CQ-WW-CW");
  ASSERT_EQ(log.qsos.size(), 3u);
  EXPECT_EQ(log.qsos[0].line, 4u);
  EXPECT_EQ(log.qsos[0].minute, kSaturday + 1);
  EXPECT_EQ(log.qsos[1].minute, kSaturday + 23 * 60 + 59);
  EXPECT_EQ(log.qsos[0].band, k20m);
  EXPECT_EQ(log.qsos[1].band, k40m);
  EXPECT_EQ(log.qsos[0].sent, "05");
  EXPECT_EQ(log.qsos[0].received, "14");
  EXPECT_EQ(log.qsos[0].call, "DL1BB");
  EXPECT_FALSE(log.qsos[1].dupe);
  EXPECT_TRUE(log.qsos[2].dupe);  // DL1BB on 20 m again
  EXPECT_EQ(log.badLines, (std::vector<std::uint32_t>{7, 8, 9}));
  const PlainLog members = readPlainLog(
      "CONTEST: MEMBERS-CW\nQSO: 14025 CW 2024-11-23 0001 K1AA Felix 080 DL1BB Hans 7\n");
  ASSERT_EQ(members.qsos.size(), 1u);
  EXPECT_EQ(members.qsos[0].sent, "Felix 080");
  EXPECT_EQ(members.qsos[0].received, "Hans 7");
}

}  // namespace
}  // namespace qvn::compare
