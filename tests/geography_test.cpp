// The prefix of a received call, the country file's reading rules, and the lookup's index
// proven against plain scans of the prefix table in file order.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "geography/callarea.h"
#include "geography/lookup.h"
#include "test_support.h"

namespace qvn {
namespace {

using testing_support::caseName;
using testing_support::loadCountryText;
using testing_support::TestRun;

struct PrefixCase {
  const char* call;
  const char* prefix;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of PrefixCase; a
// failure then shows the call and its prefix instead of raw bytes.
void PrintTo(const PrefixCase& c, std::ostream* os) {
  *os << c.call << " -> \"" << c.prefix << '"';
}

class CallPrefix : public testing::TestWithParam<PrefixCase> {};

// getRxCallPfx leaves its result in the table's rxcallpfx. A fresh table with no country file
// loaded is enough, so these rules depend on the text of the call alone.
TEST_P(CallPrefix, FollowsThePortableRules) {
  FixedText<16> call;
  call.set(GetParam().call);
  PrefixTable table;
  getRxCallPfx(table, call);
  EXPECT_EQ(table.rxcallpfx.view(), GetParam().prefix);
}

// Near pairs pin the rules: W1ABC/4 becomes K4 while VE3ABC/4 stays whole, and /MM is dropped
// while /AM is taken as a prefix. gtest needs distinct test names, so caseName must keep K1ABC/
// and K1ABC// apart.
INSTANTIATE_TEST_SUITE_P(
    Calls, CallPrefix,
    testing::Values(PrefixCase{"DL1ABC", "DL1ABC"}, PrefixCase{"DL/K1ABC", "DL"},
                    PrefixCase{"K1ABC/KH6", "KH6"}, PrefixCase{"ABC/DEF", "ABC"},
                    PrefixCase{"W1ABC/4", "K4"}, PrefixCase{"AA1AA/4", "K4"},
                    PrefixCase{"AM1ABC/4", "AM1ABC/4"}, PrefixCase{"VE3ABC/4", "VE3ABC/4"},
                    PrefixCase{"K1ABC/P", "K1ABC/P"}, PrefixCase{"G4ABC/MM", "G4ABC"},
                    PrefixCase{"G4ABC/QRP", "G4ABC"}, PrefixCase{"G4ABC/AM", "AM"},
                    PrefixCase{"K1ABC/", "K1ABC/"}, PrefixCase{"K1ABC/P/", "P/"},
                    PrefixCase{"/MM", ""}, PrefixCase{"K1ABC//", "K1ABC//"}),
    [](const testing::TestParamInfo<PrefixCase>& p) { return caseName(p.param.call); });

// The text mixes blanks, a line break inside the list and a missing blank before OC. Overrides
// such as (4)[8] are stripped from the alias, but the leading = stays, since the lookup needs it
// to tell a whole call from a prefix.
TEST(CountryFile, ReadsRecordsAliasesAndOverrides) {
  TestRun t;
  loadCountryText(t,
                  "United States:  05:  08:  NA:   37.53:    91.67:     5.0:  K:\n"
                  "    K,W , N,\n  AA(4)[8],=W1AW(5)[8]  ;\n"
                  "Hawaii:  31:  61:OC:   21.12:   157.48:    10.0:  KH6:\n    KH6,AH6;\n");
  const RunModel& s = t.s();
  // Fatal on a mismatch, because the checks below index entries 0 to 6.
  ASSERT_EQ(s.prefixes.numberofctydatcalls, 7);
  EXPECT_EQ(s.prefixes.numberofctyprefixes, 2);
  const char* aliases[] = {"K", "W", "N", "AA", "=W1AW", "KH6", "AH6"};
  for (int k = 0; k < 7; ++k) EXPECT_EQ(s.prefixes.startofctypfx[k].alias.view(), aliases[k]);
  EXPECT_EQ(s.prefixes.startofctypfx[4].country.view(), "K");
  EXPECT_EQ(s.prefixes.startofctypfx[0].continent.view(), "NA");
  EXPECT_EQ(s.prefixes.startofctypfx[6].continent.view(), "OC");
  // Names is filled from index 1, while startofctypfx starts at 0.
  EXPECT_EQ(s.tallies.Names[1].view(), "K");
  EXPECT_EQ(s.tallies.Names[2].view(), "KH6");
  EXPECT_TRUE(t.consoleText.text.empty());
}

TEST(CountryFile, AliasListEdges) {
  struct Case {
    std::string list;  // what follows the primary prefix's colon
    std::vector<std::string> aliases;
  };
  // The NUL case gives its length explicitly; built from the bare literal, the string would stop
  // at A and the case would test nothing.
  const Case cases[] = {
      {" ABCDEFGHIJKLM,ABCDEFGHIJKLMN,B;", {"ABCDEFGHIJKLM", "B"}},  // 13 kept, 14 skipped
      {std::string(" A\0B,C;", 8), {"A", "C"}},                      // a NUL ends the text
      {" A(1,B[2];", {"A", "B"}},         // an override runs to the next separator
      {" ;A,B;", {";A", "B"}},            // the first character is taken as it stands
      {" A\r\n  B\rC,D;", {"ABC", "D"}},  // blanks inside an alias are dropped
  };
  for (const Case& c : cases) {
    TestRun t;
    loadCountryText(t, "X:1:1:EU:0:0:0:XX:" + c.list + "\n");
    std::vector<std::string> got;
    for (int k = 0; k < t.s().prefixes.numberofctydatcalls; ++k)
      got.emplace_back(t.s().prefixes.startofctypfx[k].alias.view());
    EXPECT_EQ(got, c.aliases) << c.list;
  }
}

// One record XX of EU with the aliases A1 to A<count>.
std::string recordOfAliases(int count) {
  std::string text = "Somewhere:  1:  1:  EU:  0:  0:  0:  XX:\n";
  // A count of 3 gives "A1,A2,A3;": only the last alias is closed by the semicolon that ends the
  // record.
  for (int i = 1; i <= count; ++i) text += "A" + std::to_string(i) + (i == count ? ";\n" : ",");
  return text;
}

// The table holds 5500 aliases. With 5501, entry 5498 is still A5499, but entry 5499 holds A5501
// in place of A5500, and the console gets a message; at exactly 5500 it stays silent.
TEST(CountryFile, CapsTheTableAtTheLastAlias) {
  for (int count : {5500, 5501}) {
    TestRun t;
    loadCountryText(t, recordOfAliases(count));
    EXPECT_EQ(t.s().prefixes.numberofctydatcalls, 5500);
    EXPECT_EQ(t.s().prefixes.startofctypfx[5498].alias.view(), "A5499");
    EXPECT_EQ(t.s().prefixes.startofctypfx[5499].alias.view(), "A" + std::to_string(count));
    EXPECT_EQ(t.consoleText.text.empty(), count == 5500) << t.consoleText.text;
  }
}

// Past the capacity the last alias read takes the last entry, with its own record's country
// and continent (not those of a later record whose aliases were all skipped), cut at a NUL.
TEST(CountryFile, LastAliasPastTheCapacityKeepsItsOwnRecord) {
  std::string text = recordOfAliases(5500);
  text += "Elsewhere:  2:  2:  AS:  0:  0:  0:  YY:\n B1,";
  text += std::string("B\0Z;\n", 5);
  // Fourteen characters is one too many for an alias, so this record adds nothing to the count:
  // 5500 aliases, B1 and B make the 5502 reported.
  text += "Nowhere:  3:  3:  OC:  0:  0:  0:  ZZ:\n ABCDEFGHIJKLMN;\n";
  TestRun t;
  loadCountryText(t, text);
  const CtyEntry& last = t.s().prefixes.startofctypfx[5499];
  EXPECT_EQ(last.alias.view(), "B");
  EXPECT_EQ(last.country.view(), "YY");
  EXPECT_EQ(last.continent.view(), "AS");
  EXPECT_EQ(t.s().prefixes.startofctypfx[5498].country.view(), "XX");
  EXPECT_NE(t.consoleText.text.find("contains 5502 prefixes"), std::string::npos)
      << t.consoleText.text;
}

TEST(CountryFile, EndsInsideARecordKeepingWhatWasComplete) {
  TestRun t;
  loadCountryText(t, "A:1:1:EU:0:0:0:AA:\n AA,AB,AC");
  EXPECT_EQ(t.s().prefixes.numberofctydatcalls, 2);  // AC was never ended
  TestRun u;
  loadCountryText(u, "A:1:1:EU:0:0:0:AA");
  EXPECT_EQ(u.s().prefixes.numberofctyprefixes, 0);  // the record ended inside its primary prefix
}

// The lookup as plain scans of entries 1..numberofctydatcalls in file order.
int scanLookup(const RunModel& s, const std::string& pfx) {
  // Besides giving "no match", this keeps pfx.size() - 1 below from wrapping round to a huge
  // length.
  if (pfx.empty()) return 0;
  // First pass, the whole text: an entry =W1AW matches only W1AW in full, and a plain entry
  // matches its own text. The result counts from 1, leaving 0 for no match.
  for (int k = 1; k <= s.prefixes.numberofctydatcalls; ++k) {
    std::string_view a = s.prefixes.startofctypfx[k - 1].alias.view();
    if (!a.empty() && a[0] == '=' ? a.substr(1) == pfx : a == pfx) return k;
  }
  // Second pass, ever shorter beginnings: for KAB, an alias KA wins over K wherever each stands in
  // the file. Entries with = are left out, and among equal aliases the first in the file wins.
  for (std::size_t n = pfx.size() - 1; n >= 1; --n) {
    for (int k = 1; k <= s.prefixes.numberofctydatcalls; ++k) {
      std::string_view a = s.prefixes.startofctypfx[k - 1].alias.view();
      if (a.size() == n && (a.empty() || a[0] != '=') && a == std::string_view(pfx).substr(0, n))
        return k;
    }
  }
  return 0;
}

TEST(CountryLookup, IndexGivesTheFirstMatchOfTheScans) {
  // A fixed seed with plain remainders, not a library distribution, gives the same texts on every
  // platform.
  std::mt19937 rng(12345);
  // Few letters make duplicates and shared beginnings frequent. The = stands last so that a
  // remainder of 4 never picks it; only the first character of an alias may be one.
  const std::string letters = "ABK1=";
  auto randomText = [&](int maxLen, bool allowEq) {
    std::string t;
    int len = 1 + static_cast<int>(rng() % static_cast<unsigned>(maxLen));
    for (int i = 0; i < len; ++i) {
      char c = letters[rng() % (allowEq && i == 0 ? 5 : 4)];
      t.push_back(c);
    }
    return t;
  };
  for (int round = 0; round < 20; ++round) {
    std::string text;
    for (int r = 0; r < 6; ++r) {
      text += "C" + std::to_string(r) + ":1:1:EU:0:0:0:P" + std::to_string(r) + ":";
      for (int a = 0; a < 25; ++a) text += randomText(5, true) + (a == 24 ? ";\n" : ",");
    }
    TestRun t;
    loadCountryText(t, text);
    // Calls run to 7 characters and aliases to 5, so the longer calls can match only by being
    // shortened.
    for (int q = 0; q < 300; ++q) {
      std::string call = randomText(7, false);
      t.s().prefixes.rxcallpfx.set(call);
      lookupPrefix(t.s().prefixes);
      int expect = scanLookup(t.s(), call);
      // ctypfx counts from 1 like the scan, and is read only when ctyunknown is clear.
      EXPECT_EQ(t.s().prefixes.ctyunknown ? 0 : t.s().prefixes.ctypfx, expect) << call;
    }
  }
}

// Area 0 is a real answer, as for K0AB, and 10 is the answer for calls such as DL/K1ABC. The file
// changes KH6ABC from 6 to 10, because the longer alias KH6 puts it under Hawaii and not under K.
TEST(CallArea, UsesTheCountryFileWhenLoaded) {
  struct Case {
    const char* call;
    int withoutFile, withFile;
  } cases[] = {{"KH6ABC", 6, 10}, {"KL7ABC", 7, 10},     {"AL7AB", 7, 10}, {"AM1ABC", 10, 10},
               {"W1ABC/4", 4, 4}, {"W/G4ABCDE", 10, 10}, {"K0AB", 0, 0},   {"DL/K1ABC", 10, 10}};
  TestRun with;
  loadCountryText(with,
                  "USA:5:8:NA:0:0:0:K:\n K,W,N,AA;\nHawaii:31:61:OC:0:0:0:KH6:\n KH6,AH6;\n"
                  "Alaska:1:1:NA:0:0:0:KL:\n KL,AL;\nGermany:14:28:EU:0:0:0:DL:\n DL;\n");
  TestRun without;
  for (const Case& c : cases) {
    FixedText<16> call;
    call.set(c.call);
    getcallarea(without.s().prefixes, call);
    EXPECT_EQ(without.s().prefixes.callarea, c.withoutFile) << c.call;
    // With a file loaded the order matters: the prefix feeds lookupPrefix, whose match getcallarea
    // then uses. The same table serves every call, so skipping a step would leave the match of the
    // call before.
    getRxCallPfx(with.s().prefixes, call);
    lookupPrefix(with.s().prefixes);
    getcallarea(with.s().prefixes, call);
    EXPECT_EQ(with.s().prefixes.callarea, c.withFile) << c.call;
  }
}

}  // namespace
}  // namespace qvn
