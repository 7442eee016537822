// The country file read in full for scoring and the lookup on the CQ/WAE and DXCC lists: a small
// file of the awkward spots, the reader's problems, random bytes, and the published file.
#include "geography/countries.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace qvn {
namespace {

// The awkward spots, one or two to a record: a whole call listed under a '*' entity after its
// parent (GM3SHE) and before it (4U1A, with another zone under the parent); a prefix of both
// (IT9); zone and continent overrides on prefixes and whole calls, in either order; KG4 calls;
// whole calls with /P and /MM; a '*' entity before its parent (TA1); blanks, tabs, CR LF and
// lower case inside a list; an override that does not close; and a record cut by the end.
constexpr const char* kFixture =
    "Scotland:                 14:  27:  EU:   56.82:     4.18:     0.0:  GM:\n"     // 1
    "    GM,MM,=GM3SHE,=GM4ZZZ/P(15)[28];\n"                                         // 2
    "Shetland Islands:         14:  27:  EU:   60.50:     1.50:     0.0:  *GM/s:\n"  // 3
    "    =GM3SHE,=GM0SHE;\n"                                                         // 4
    "Vienna Intl Ctr:          15:  28:  EU:   48.20:   -16.30:    -1.0:  *4U1V:\n"  // 5
    "    =4U1A;\n"                                                                   // 6
    "Austria:                  15:  28:  EU:   47.33:   -13.33:    -1.0:  OE:\n"     // 7
    "    OE,=4U1A(14)[27],=OE1XYZ/MM;\n"                                             // 8
    "Italy:                    15:  28:  EU:   42.82:   -12.58:    -1.0:  I:\n"      // 9
    "    I,IT9,=IT9ZZZ/0;\n"                                                         // 10
    "Sicily:                   15:  28:  EU:   37.50:   -14.00:    -1.0:  *IT9:\n"   // 11
    "    IT9,IW9;\n"                                                                 // 12
    "African Italy:            33:  37:  AF:   35.67:   -12.67:    -1.0:  *IG9:\n"   // 13
    "    IG9;\n"                                                                     // 14
    "United States of America: 05:  08:  NA:   37.60:    91.87:     5.0:  K:\n"      // 15
    "    K,N,W,AA,K0(4)[7],\n"                                                       // 16
    "    =KG4GG(4)[7],=N2NL/MM(7);\n"                                                // 17
    "Guantanamo Bay:           08:  11:  NA:   20.00:    75.00:     5.0:  KG4:\n"    // 18
    "    KG4,=KG44WW;\n"                                                             // 19
    "Hawaii:                   31:  61:  OC:   21.12:   157.48:    10.0:  KH6:\n"    // 20
    "    KH6,AH6,=K1HI;\n"                                                           // 21
    "Japan:                    25:  45:  AS:   36.40:  -138.38:    -9.0:  JA:\n"     // 22
    "    JA,7J,=JA1ZZZ{OC}(27)[90];\n"                                               // 23
    "Asiatic Russia:           17:  30:  AS:   55.88:   -84.08:    -7.0:  UA9:\n"    // 24
    "    UA9,R9,UA0(19)[33];\n"                                                      // 25
    "Fed. Rep. of Germany:     14:  28:  EU:   51.00:   -10.00:    -1.0:  DL:\r\n"   // 26
    "    DL , da\r\n"                                                                // 27
    " ,\tD B,\r\n"                                                                   // 28
    "  =dl0abc [29] (15),DK(15\r\n"                                                  // 29
    "    ;\n"                                                                        // 30
    "European Turkey:          20:  39:  EU:   41.02:   -28.97:    -2.0:  *TA1:\n"   // 31
    "    TA1;\n"                                                                     // 32
    "Asiatic Turkey:           20:  39:  AS:   39.18:   -35.65:    -2.0:  TA:\n"     // 33
    "    TA,YM;\n"                                                                   // 34
    "Canada:                   05:  09:  NA:   44.35:    78.75:     5.0:  VE:\n"     // 35
    "    VE,VA,VO1(5)";                                                              // 36

// The main prefix of a lookup's entity, "" for none.
std::string entityOf(const Countries& c, const CallLocation& where) {
  return where.known() ? c.entities()[static_cast<std::size_t>(where.entity)].prefix : "";
}

TEST(Countries, ReadsEveryRecordAliasAndParent) {
  const Countries c = Countries::read(kFixture);
  ASSERT_EQ(c.entities().size(), 16u);
  EXPECT_EQ(c.wholeCallCount(), 12u);  // 4U1A and GM3SHE once each
  EXPECT_EQ(c.prefixCount(), 29u);     // IT9 once
  const Entity& shetland = c.entities()[1];
  EXPECT_EQ(shetland.name, "Shetland Islands");
  EXPECT_EQ(shetland.prefix, "GM/s");
  EXPECT_TRUE(shetland.cqWaeOnly);
  EXPECT_EQ(shetland.cqZone, 14);
  EXPECT_EQ(shetland.ituZone, 27);
  EXPECT_EQ(shetland.continent, Continent::EU);
  EXPECT_DOUBLE_EQ(shetland.latitude, 60.5);
  EXPECT_DOUBLE_EQ(shetland.longitude, 1.5);
  EXPECT_DOUBLE_EQ(c.entities()[14].utcOffset, -2.0);
  // Each '*' entity's parent, found before it or after it; every other entity is its own.
  const std::pair<const char*, const char*> parents[] = {
      {"GM/s", "GM"}, {"4U1V", "OE"}, {"IT9", "I"}, {"IG9", "I"}, {"TA1", "TA"}, {"DL", "DL"}};
  for (const auto& [star, parent] : parents) {
    const int e = c.findEntity(star);
    ASSERT_GE(e, 0) << star;
    EXPECT_EQ(c.entities()[static_cast<std::size_t>(c.entities()[e].dxccParent)].prefix, parent);
  }
  EXPECT_EQ(c.findEntity("gm/S"), 1);
  EXPECT_EQ(c.findEntity("XX"), -1);
  // The override that does not close, and the end of the file in the last record's aliases.
  ASSERT_EQ(c.problems().size(), 2u);
  EXPECT_EQ(c.problems()[0].kind, CountryFileProblem::Kind::BadOverride);
  EXPECT_EQ(c.problems()[0].line, 29);
  EXPECT_EQ(c.problems()[1].kind, CountryFileProblem::Kind::CutAtEnd);
  EXPECT_EQ(c.problems()[1].line, 36);
  EXPECT_EQ(countryFileProblemText(c.problems()[1]),
            "line 36: the end of the file cuts the last country record short");
}

struct LookupCase {
  const char* call;
  const char* cq;    // the entity's main prefix on the CQ/WAE list, "" for none
  const char* dxcc;  // on the DXCC list
  Continent continent;
  int cqZone, ituZone;
  bool maritime;
};

void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.call; }

class FixtureLookup : public testing::TestWithParam<LookupCase> {
 protected:
  static const Countries& countries() {
    static const Countries c = Countries::read(kFixture);
    return c;
  }
};

TEST_P(FixtureLookup, AnswersBothLists) {
  const LookupCase& k = GetParam();
  const Countries& c = countries();
  const CallLocation cq = c.lookup(k.call, CountryList::CqWae);
  const CallLocation dxcc = c.lookup(k.call, CountryList::Dxcc);
  EXPECT_EQ(entityOf(c, cq), k.cq);
  EXPECT_EQ(entityOf(c, dxcc), k.dxcc);
  for (const CallLocation& where : {cq, dxcc}) {
    EXPECT_EQ(where.continent, k.continent);
    EXPECT_EQ(where.cqZone, k.cqZone);
    EXPECT_EQ(where.ituZone, k.ituZone);
    EXPECT_EQ(where.maritimeMobile, k.maritime);
  }
}

constexpr Continent NA = Continent::NA, EU = Continent::EU, AS = Continent::AS, AF = Continent::AF,
                    OC = Continent::OC, None = Continent::Unknown;

INSTANTIATE_TEST_SUITE_P(
    Calls, FixtureLookup,
    testing::Values(
        // '*' entities: they win on the CQ list, their parent counts on the DXCC list
        LookupCase{"GM3XX", "GM", "GM", EU, 14, 27, false},
        LookupCase{"GM3SHE", "GM/s", "GM", EU, 14, 27, false},  // listed under GM first
        LookupCase{"GM0SHE", "GM/s", "GM", EU, 14, 27, false},
        LookupCase{"4U1A", "4U1V", "OE", EU, 15, 28, false},  // not OE's (14)[27]
        LookupCase{"IT9ABC", "IT9", "I", EU, 15, 28, false},  // IT9 listed under I first
        LookupCase{"IW9ABC", "IT9", "I", EU, 15, 28, false},
        LookupCase{"IT9ZZZ/0", "I", "I", EU, 15, 28, false},  // a whole call with its /0
        LookupCase{"IG9A", "IG9", "I", AF, 33, 37, false},    // the place stays in Africa
        LookupCase{"TA1ABC", "TA1", "TA", EU, 20, 39, false},
        LookupCase{"TA2ABC", "TA", "TA", AS, 20, 39, false},
        // overrides of prefixes and whole calls
        LookupCase{"GM4ZZZ/P", "GM", "GM", EU, 15, 28, false},  // listed with its /P
        LookupCase{"K1ABC", "K", "K", NA, 5, 8, false},
        LookupCase{"K0ABC", "K", "K", NA, 4, 7, false},
        LookupCase{"K1ABC/0", "K", "K", NA, 4, 7, false},  // looked up as K0ABC
        LookupCase{"JA1ZZZ", "JA", "JA", OC, 27, 90, false},
        LookupCase{"UA9AA", "UA9", "UA9", AS, 17, 30, false},
        LookupCase{"UA0AA", "UA9", "UA9", AS, 19, 33, false},
        // KG4: two letters after it Guantanamo Bay, anything else the USA
        LookupCase{"KG4AB", "KG4", "KG4", NA, 8, 11, false},
        LookupCase{"KG4ABC", "K", "K", NA, 5, 8, false},
        LookupCase{"KG4A", "K", "K", NA, 5, 8, false},
        LookupCase{"KG4AB/P", "KG4", "KG4", NA, 8, 11, false},
        LookupCase{"KG4GG", "K", "K", NA, 4, 7, false},        // a whole call goes first
        LookupCase{"KG44WW", "KG4", "KG4", NA, 8, 11, false},  // the same
        LookupCase{"K1ABC/KG4", "KG4", "KG4", NA, 8, 11, false},
        // portable calls: the shorter part is the location
        LookupCase{"K1HI", "KH6", "KH6", OC, 31, 61, false},
        LookupCase{"K1HI/P", "KH6", "KH6", OC, 31, 61, false},
        LookupCase{"K1ABC/KH6", "KH6", "KH6", OC, 31, 61, false},
        LookupCase{"KH6/K1ABC", "KH6", "KH6", OC, 31, 61, false},
        LookupCase{"DL/K1ABC/P", "DL", "DL", EU, 14, 28, false},
        LookupCase{"JA1XYZ/QRP/3", "JA", "JA", AS, 25, 45, false},
        LookupCase{"k1abc/kh6", "KH6", "KH6", OC, 31, 61, false},
        // maritime and aeronautical mobile: no country and no zone, whatever the file lists
        LookupCase{"K9XX/MM", "", "", None, 0, 0, true},
        LookupCase{"K9XX/AM", "", "", None, 0, 0, true},
        LookupCase{"N2NL/MM", "", "", None, 0, 0, true},
        LookupCase{"OE1XYZ/MM", "", "", None, 0, 0, true},
        // blanks, line ends and lower case inside a list; the override that did not close
        LookupCase{"dl1abc", "DL", "DL", EU, 14, 28, false},
        LookupCase{"DA1A", "DL", "DL", EU, 14, 28, false},
        LookupCase{"DB1X", "DL", "DL", EU, 14, 28, false},
        LookupCase{"DL0ABC", "DL", "DL", EU, 15, 29, false},
        LookupCase{"DK1A", "DL", "DL", EU, 14, 28, false},
        // the record cut by the end keeps the aliases ended by a comma
        LookupCase{"VE3ABC", "VE", "VE", NA, 5, 9, false},
        LookupCase{"VA3X", "VE", "VE", NA, 5, 9, false},
        LookupCase{"VO1AB", "", "", None, 0, 0, false},
        // nothing to look up, or nothing that matches
        LookupCase{"QQ1ABC", "", "", None, 0, 0, false}, LookupCase{"", "", "", None, 0, 0, false},
        LookupCase{"/P", "", "", None, 0, 0, false},
        LookupCase{"K1ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ", "", "", None,
                   0, 0, false}),
    [](const testing::TestParamInfo<LookupCase>& p) {
      std::string name = p.param.call[0] ? p.param.call : "empty";
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name.substr(0, 30) + "_" + std::to_string(p.index);
    });

TEST(Countries, TheStarEntityWinsWhateverTheOrderOfRecords) {
  // The same two records in both orders: the '*' listing of the shared whole call and prefix
  // is kept either way; the parent found either way.
  const std::string parent = "Italy: 15: 28: EU: 0: 0: -1: I:\n I,IT9(16),=IT9AB(17);\n";
  const std::string star = "Sicily: 15: 28: EU: 0: 0: -1: *IT9:\n IT9,=IT9AB;\n";
  for (const std::string& text : {parent + star, star + parent}) {
    const Countries c = Countries::read(text);
    ASSERT_EQ(c.entities().size(), 2u);
    for (const char* call : {"IT9AB", "IT9XY"}) {
      const CallLocation cq = c.lookup(call, CountryList::CqWae);
      EXPECT_EQ(entityOf(c, cq), "IT9") << call;
      EXPECT_EQ(cq.cqZone, 15) << call;
      EXPECT_EQ(entityOf(c, c.lookup(call, CountryList::Dxcc)), "I") << call;
    }
  }
}

TEST(Countries, StarEntityWithoutAKnownParent) {
  // A '*' entity the contest rules do not name: the entity of its main prefix up to the '/',
  // else itself.
  const Countries c = Countries::read(
      "Corsica: 15: 28: EU: 0: 0: -1: TK:\n TK;\n"
      "North Corsica: 15: 28: EU: 0: 0: -1: *TK/n:\n =TK1N;\n"
      "Somewhere: 15: 28: EU: 0: 0: -1: *ZZ9:\n ZZ9;\n");
  EXPECT_EQ(entityOf(c, c.lookup("TK1N", CountryList::Dxcc)), "TK");
  EXPECT_EQ(entityOf(c, c.lookup("ZZ9A", CountryList::Dxcc)), "ZZ9");
}

TEST(Countries, ReportsWhatItSkips) {
  using Kind = CountryFileProblem::Kind;
  struct Case {
    std::string text;
    std::vector<std::pair<Kind, int>> problems;
    std::size_t entities;
  };
  const Case cases[] = {
      {"", {{Kind::NoRecord, 0}}, 0},
      {"\n \r\n;;\n", {{Kind::NoRecord, 0}}, 0},
      {"just some words", {{Kind::CutAtEnd, 1}, {Kind::NoRecord, 0}}, 0},
      {"A: 1: 1: EU: 0: 0: 0", {{Kind::CutAtEnd, 1}, {Kind::NoRecord, 0}}, 0},
      {"A: 1: 1: EU: 0: 0: 0: A:", {{Kind::CutAtEnd, 1}}, 1},
      {"A: 1: 1: EU;\nB: 2: 2: AS: 0: 0: 0: B:\n B;", {{Kind::ShortRecord, 1}}, 1},
      {"A: 41: 1: XX: 0: 0: 0: A:\n A;", {{Kind::BadField, 1}}, 1},
      {"A: 1: 91: EU: north: 0: 0: A:\n A;", {{Kind::BadField, 1}}, 1},
      {"A: 1: 1: EU: 0: 0: 0: :\n A;", {{Kind::BadField, 1}}, 1},
      {"A: 1: 1: EU: 0: 0: 0: A:\n\n A(41),B[0],C{XX},D(1)x,E<1/2>~1~;",
       {{Kind::BadOverride, 3},
        {Kind::BadOverride, 3},
        {Kind::BadOverride, 3},
        {Kind::BadOverride, 3}},
       1},
  };
  for (const Case& k : cases) {
    const Countries c = Countries::read(k.text);
    EXPECT_EQ(c.entities().size(), k.entities) << k.text;
    ASSERT_EQ(c.problems().size(), k.problems.size()) << k.text;
    for (std::size_t i = 0; i < k.problems.size(); ++i) {
      EXPECT_EQ(c.problems()[i].kind, k.problems[i].first) << k.text << " #" << i;
      EXPECT_EQ(c.problems()[i].line, k.problems[i].second) << k.text << " #" << i;
    }
  }
  EXPECT_EQ(countryFileProblemText({0, Kind::NoRecord}), "holds no country record");
}

TEST(Countries, BadFieldsAndOverridesLeaveTheRestInPlace) {
  const Countries c =
      Countries::read("A: 41: 1: XX: 0: 0: 0: A:\n A,B(41),C(5)x,D(6)[91],E<1/2>~1~(7);");
  ASSERT_EQ(c.entities().size(), 1u);
  EXPECT_EQ(c.entities()[0].cqZone, 0);
  EXPECT_EQ(c.entities()[0].ituZone, 1);
  EXPECT_EQ(c.entities()[0].continent, Continent::Unknown);
  EXPECT_EQ(c.prefixCount(), 5u);
  EXPECT_EQ(c.lookup("B1", CountryList::CqWae).cqZone, 0);  // the bad override dropped
  EXPECT_EQ(c.lookup("C1", CountryList::CqWae).cqZone, 5);  // kept: it came before the x
  EXPECT_EQ(c.lookup("D1", CountryList::CqWae).cqZone, 6);
  EXPECT_EQ(c.lookup("D1", CountryList::CqWae).ituZone, 1);
  EXPECT_EQ(c.lookup("E1", CountryList::CqWae).cqZone, 7);  // position and time read past
}

TEST(Countries, AliasesLongerThanAKey) {
  const std::string longPrefix = "ABCDEFGHIJKLMNOPQ";           // 17 characters
  const std::string longCall = "ABCDEFGHIJKLMNOPQRSTUVWXYZ12";  // 28
  const std::string huge(200000, 'Z');
  const Countries c = Countries::read("A: 1: 1: EU: 0: 0: 0: A:\n A," + longPrefix +
                                      "(2),=" + longCall + "(3)," + huge + ";");
  EXPECT_EQ(c.prefixCount(), 3u);
  EXPECT_EQ(c.wholeCallCount(), 1u);
  EXPECT_EQ(c.lookup(longPrefix + "RS", CountryList::CqWae).cqZone, 2);
  EXPECT_EQ(c.lookup(longCall, CountryList::CqWae).cqZone, 3);
  EXPECT_EQ(c.lookup(longCall + "/P", CountryList::CqWae).cqZone, 3);
  EXPECT_EQ(c.lookup("ABCDEFGHIJKLMNOP", CountryList::CqWae).cqZone, 1);  // one short: A
  EXPECT_EQ(c.lookup(std::string(60, 'Z'), CountryList::CqWae).known(), false);
}

TEST(Countries, UnclosedOverridesAreReadInOnePass) {
  // An override that does not close is looked for only up to its alias's end: 100,000 of them
  // are read as fast as any other list (a search to the end of the file for each would not end
  // in the time of a test).
  std::string text = "A: 1: 1: EU: 0: 0: 0: A:\n";
  for (int i = 0; i < 100000; ++i) text += "D(,";
  text += "A;";
  const Countries c = Countries::read(text);
  EXPECT_EQ(c.prefixCount(), 2u);
  EXPECT_EQ(c.problemCount(), 100000u);
  EXPECT_EQ(c.problems().size(), Countries::kMaxProblems);
}

TEST(Countries, PrefixesWhoseFirstTwoCharactersShareAPlace) {
  // ']' and the byte 0x9D share their low six bits, and so the place that a lookup keeps for
  // prefixes of two characters beginning K]: each is found for its own calls. A longer prefix
  // of the same two characters is probed by its own third character only, and a call with
  // no prefix of two or more characters takes the one of its first.
  const Countries c = Countries::read(
      "Alpha: 1: 1: EU: 0: 0: 0: A:\n A,K],KA1;\n"
      "Beta: 2: 2: AS: 0: 0: 0: B:\n K\x9D,KA12,KAZ9;\n");
  ASSERT_EQ(c.problemCount(), 0u);
  const struct {
    std::string call, entity;
  } kCases[] = {
      {"K]5", "A"},
      {"K\x9D"
       "5",
       "B"},
      {"K]", "A"},
      {"KA123", "B"},
      {"KA19", "A"},
      {"KAZ99", "B"},
      {"KAY9", ""},
      {"AB1", "A"},
      {"K", ""},
      {"k]5", "A"},
  };
  for (const auto& k : kCases) {
    EXPECT_EQ(entityOf(c, c.lookup(k.call, CountryList::CqWae)), k.entity) << k.call;
  }
}

TEST(CallParts, SplitsDesignatorsAndLocations) {
  struct Case {
    const char* call;
    const char* home;
    const char* location;
    const char* kept;
    char digit;
    bool maritime;
  };
  const Case cases[] = {
      {"K1ABC", "K1ABC", "", "K1ABC", 0, false},
      {"dl/k1abc/p", "K1ABC", "DL", "DL/K1ABC", 0, false},
      {"JA1XYZ/QRP/3", "JA1XYZ", "", "JA1XYZ/3", '3', false},
      {"K9XX/MM", "K9XX", "", "K9XX/MM", 0, true},
      {"M/K1ABC", "K1ABC", "M", "M/K1ABC", 0, false},  // a first part is always a call
      {"K1ABC/M", "K1ABC", "", "K1ABC", 0, false},
      {"PA1AB/DL1AB", "DL1AB", "PA1AB", "PA1AB/DL1AB", 0, false},
      {"K1ABC/AG/LH/A/E/J/N/T/KT/AE", "K1ABC", "", "K1ABC", 0, false},
      {"VE3/K1ABC/VE", "K1ABC", "VE", "VE3/K1ABC/VE", 0, false},
      {"K1ABC//3/", "K1ABC", "", "K1ABC/3", '3', false},
      {"/P", "", "", "", 0, false},
  };
  for (const Case& k : cases) {
    CallParts parts;
    ASSERT_TRUE(readCallParts(k.call, parts)) << k.call;
    EXPECT_EQ(parts.home, k.home) << k.call;
    EXPECT_EQ(parts.location, k.location) << k.call;
    EXPECT_EQ(parts.kept, k.kept) << k.call;
    EXPECT_EQ(parts.areaDigit, k.digit) << k.call;
    EXPECT_EQ(parts.maritime, k.maritime) << k.call;
  }
  CallParts parts;
  EXPECT_FALSE(readCallParts("", parts));
  EXPECT_FALSE(readCallParts(std::string(CallParts::kMaxCall + 1, 'K'), parts));
  EXPECT_TRUE(readCallParts(std::string(CallParts::kMaxCall, 'K'), parts));
  char out[16];
  EXPECT_EQ(std::string_view(out, replaceAreaDigit("HG19XX", '3', out)), "HG3XX");
  EXPECT_EQ(std::string_view(out, replaceAreaDigit("3DA0XX", '1', out)), "3DA1XX");
  EXPECT_EQ(std::string_view(out, replaceAreaDigit("RAEM", '1', out)), "RAEM");
}

// Every answer names an entity of the file and zones in range, whatever was read.
void expectSaneAnswers(const Countries& c, const std::vector<std::string>& calls) {
  for (const std::string& call : calls) {
    for (CountryList list : {CountryList::CqWae, CountryList::Dxcc}) {
      const CallLocation where = c.lookup(call, list);
      if (where.known()) {
        ASSERT_LT(static_cast<std::size_t>(where.entity), c.entities().size());
        ASSERT_GE(where.cqZone, 0);
        ASSERT_LE(where.cqZone, 40);
        ASSERT_GE(where.ituZone, 0);
        ASSERT_LE(where.ituZone, 90);
      }
      ASSERT_FALSE(where.known() && where.maritimeMobile);
    }
  }
  for (const Entity& e : c.entities())
    ASSERT_LT(static_cast<std::size_t>(e.dxccParent), c.entities().size());
}

TEST(Countries, AnyBytesAndEveryCut) {
  std::vector<std::string> calls = {"GM3SHE",    "4U1A",       "IT9ABC", "KG4AB",
                                    "K1ABC/KH6", "DL/K1ABC/P", "VE3ABC", "K9XX/MM",
                                    "A",         "/",          "//",     "K/"};
  std::mt19937 rng(20240601);
  const std::string alphabet = "AEIKQTZ0159/=()[]{}<>~*:;, \t\r\nazm";
  for (int i = 0; i < 200; ++i) {
    std::string call;
    for (int n = static_cast<int>(rng() % 12); n > 0; --n) call += alphabet[rng() % 16];
    calls.push_back(call);
  }
  // The fixture cut at every length.
  const std::string fixture = kFixture;
  for (std::size_t n = 0; n <= fixture.size(); ++n)
    expectSaneAnswers(Countries::read(fixture.substr(0, n)), calls);
  // The fixture with bytes changed, dropped and put in.
  for (int round = 0; round < 300; ++round) {
    std::string text = fixture;
    for (int edits = 1 + static_cast<int>(rng() % 8); edits > 0; --edits) {
      const std::size_t at = rng() % text.size();
      switch (rng() % 3) {
        case 0:
          text[at] = alphabet[rng() % alphabet.size()];
          break;
        case 1:
          text.erase(at, 1 + rng() % 4);
          break;
        default:
          text.insert(at, 1, static_cast<char>(rng() % 256));
          break;
      }
    }
    expectSaneAnswers(Countries::read(text), calls);
  }
  // Random bytes, of any value and of the file's own characters.
  for (int round = 0; round < 300; ++round) {
    std::string text(rng() % 3000, '\0');
    const bool anyByte = round % 2 == 0;
    for (char& ch : text)
      ch = anyByte ? static_cast<char>(rng() % 256) : alphabet[rng() % alphabet.size()];
    expectSaneAnswers(Countries::read(text), calls);
  }
}

// ---- The published country file, where Debian's hamradio-files is installed.

constexpr const char* kPublished = "/usr/share/hamradio-files/cty.dat";

class PublishedCountries : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!std::filesystem::is_regular_file(kPublished)) return;
    std::ifstream in(kPublished, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    countries_ = new Countries(Countries::read(text.str()));
  }
  static void TearDownTestSuite() {
    delete countries_;
    countries_ = nullptr;
  }
  void SetUp() override {
    if (countries_ == nullptr) GTEST_SKIP() << "no " << kPublished;
  }
  static Countries* countries_;
};
Countries* PublishedCountries::countries_ = nullptr;

TEST_F(PublishedCountries, ReadsWithoutProblems) {
  const Countries& c = *countries_;
  EXPECT_EQ(c.problemCount(), 0u);
  EXPECT_EQ(c.entities().size(), 346u);
  std::vector<std::string> stars;
  for (const Entity& e : c.entities())
    if (e.cqWaeOnly) stars.push_back(e.prefix);
  EXPECT_EQ(stars, (std::vector<std::string>{"4U1V", "GM/s", "IG9", "IT9", "JW/b", "TA1"}));
}

TEST_F(PublishedCountries, LooksUpCallsCheckedInTheFile) {
  const Countries& c = *countries_;
  // Each answer as the file's lines give it: entity on the CQ list, on the DXCC list, zones.
  const LookupCase cases[] = {
      {"4U1A", "4U1V", "OE", EU, 15, 28, false},    // =4U1A under *4U1V and under OE
      {"IT9ABC", "IT9", "I", EU, 15, 28, false},    // IT9 under *IT9 (Sicily)
      {"GM3XX", "GM", "GM", EU, 14, 27, false},     // Scotland by its prefix GM
      {"GM3KLA", "GM/s", "GM", EU, 14, 27, false},  // =GM3KLA under *GM/s (Shetland)
      {"GM3KLA/P", "GM/s", "GM", EU, 14, 27, false},
      {"K1ABC/MM", "", "", None, 0, 0, true},
      {"N2NL/MM", "", "", None, 0, 0, true},  // listed as =N2NL/MM(7) under K
      {"JA1XYZ/QRP/3", "JA", "JA", AS, 25, 45, false},
      {"KH6XX", "KH6", "KH6", OC, 31, 61, false},
      {"KH6XX/0", "K", "K", NA, 4, 7, false},        // =KH6XX/0(4)[7] under K
      {"VP2EAA", "VP2E", "VP2E", NA, 8, 11, false},  // Anguilla
      {"VP2E/K1ABC", "VP2E", "VP2E", NA, 8, 11, false},
      {"KG4AB", "KG4", "KG4", NA, 8, 11, false},  // KG4 under Guantanamo Bay
      {"KG4ABC", "K", "K", NA, 5, 8, false},
      {"KG4DFX", "K", "K", NA, 5, 8, false},       // =KG4DFX(5)[8] under K
      {"R0FK", "UA9", "UA9", AS, 40, 75, false},   // =R0FK(40)[75]
      {"UA0DX", "UA9", "UA9", AS, 19, 33, false},  // UA0(19)[33], no UA0D listed
      {"UA0AA", "UA9", "UA9", AS, 18, 32, false},  // UA0A(18)[32], the longer prefix
      {"TA1ABC", "TA1", "TA", EU, 20, 39, false},
      {"JW0BEA", "JW/b", "JW", EU, 40, 18, false},  // =JW0BEA under *JW/b
      {"IG9A", "IG9", "I", AF, 33, 37, false},
      {"W6/G0XXX", "K", "K", NA, 3, 6, false},  // W6(3)[6] under K
  };
  for (const LookupCase& k : cases) {
    const CallLocation cq = c.lookup(k.call, CountryList::CqWae);
    const CallLocation dxcc = c.lookup(k.call, CountryList::Dxcc);
    EXPECT_EQ(entityOf(c, cq), k.cq) << k.call;
    EXPECT_EQ(entityOf(c, dxcc), k.dxcc) << k.call;
    EXPECT_EQ(cq.continent, k.continent) << k.call;
    EXPECT_EQ(cq.cqZone, k.cqZone) << k.call;
    EXPECT_EQ(cq.ituZone, k.ituZone) << k.call;
    EXPECT_EQ(cq.maritimeMobile, k.maritime) << k.call;
  }
}

}  // namespace
}  // namespace qvn
