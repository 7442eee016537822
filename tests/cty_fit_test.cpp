// The country-file fitting rules on small files, and a property test: with room enough, every
// call gets the same record from the fitted file as from the whole one.
#include "cty_fit.h"

#include <gtest/gtest.h>

#include <random>

#include "base/prefix_index.h"
#include "test_support.h"

namespace qvn::cty {
namespace {

// Records A, B, C with their alias lists, in the published layout.
std::string fileOf(std::initializer_list<std::pair<const char*, const char*>> records) {
  std::string text;
  for (const auto& [pfx, aliases] : records) {
    text += std::string("Country ") + pfx + ":  14:  28:  EU:  50.0:  -10.0:  -1.0:  " + pfx +
            ":\n    " + aliases + ";\n";
  }
  return text;
}

std::string keptAliases(const FitResult& r) {
  std::string s;
  for (const Alias& a : r.aliases) s += (s.empty() ? "" : " ") + std::string(a.view());
  return s;
}

struct FitCase {
  const char* what;
  std::string file;
  const char* kept;
};

void PrintTo(const FitCase& c, std::ostream* os) {
  *os << c.what << ", keeping \"" << c.kept << '"';
}

class FitRule : public testing::TestWithParam<FitCase> {};

TEST_P(FitRule, KeepsOnlyWhatALookupNeeds) {
  CountryFile in = parseCountryText(GetParam().file);
  FitResult r = fit(in, {});
  EXPECT_EQ(keptAliases(r), GetParam().kept) << GetParam().what;
  EXPECT_EQ(parseCountryText(writeCountryText(in.records, r.aliases)).records.size(),
            in.records.size());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FitRule,
    testing::Values(
        FitCase{"a longer prefix of the same country goes", fileOf({{"K", "K,KB,KB1"}}), "K"},
        FitCase{"a longer prefix of another country stays",
                fileOf({{"K", "K,KB1"}, {"KH6", "KH6,KB"}}), "K KB1 KH6 KB"},
        FitCase{"the fallback is the first of the longest shorter prefixes",
                fileOf({{"K", "K"}, {"X", "KA,KA1"}, {"Y", "KA"}}), "K KA ="},
        FitCase{"a repeated prefix goes, whichever country lists it",
                fileOf({{"K", "K,W"}, {"X", "W,XA"}}), "K W XA"},
        FitCase{"a whole call placed by the prefixes goes; one placed otherwise stays",
                fileOf({{"K", "K,=K1AB,=KH6XX"}, {"KH6", "KH6"}}), "K =KH6XX KH6"},
        FitCase{"a whole call of another country than its prefix stays",
                fileOf({{"K", "K"}, {"KH6", "KH6,=K1AB"}}), "K KH6 =K1AB"},
        FitCase{"a whole call ahead of an equal plain alias of another country stays",
                fileOf({{"K", "K,=KB"}, {"X", "KB"}}), "K =KB KB"},
        FitCase{"a plain alias ahead of an equal whole call of another country stays",
                fileOf({{"K", "K,KB"}, {"X", "=KB"}}), "K KB ="},
        FitCase{"only the first of repeated whole calls can matter",
                fileOf({{"K", "K"}, {"X", "XA,=K1AB"}, {"Y", "=K1AB"}}), "K XA =K1AB ="},
        FitCase{"a record left without aliases gets one that matches nothing",
                fileOf({{"K", "K"}, {"X", "K"}}), "K ="}),
    [](const testing::TestParamInfo<FitCase>& p) {
      return testing_support::caseName(p.param.what);
    });

TEST(FitRoom, WholeCallsOfTheFavouredCallsGoFirst) {
  CountryFile in = parseCountryText(fileOf({{"K", "K"}, {"X", "XA,=K1A,=K1B,=K1C"}}));
  FitResult r = fit(in, {"K1C"}, 3);
  EXPECT_EQ(keptAliases(r), "K XA =K1C");
  EXPECT_EQ(r.wholeLeftOutForRoom, 2);
}

TEST(FitWriting, TheWrittenFileReadsBackToTheSameAliases) {
  CountryFile in = parseCountryText(fileOf({{"K", "K,W(4)[8],=K1AB"}, {"KH6", "KH6,=K1AB[61]"}}));
  FitResult r = fit(in, {});
  CountryFile back = parseCountryText(writeCountryText(in.records, r.aliases));
  ASSERT_EQ(back.aliases.size(), r.aliases.size());
  for (std::size_t k = 0; k < back.aliases.size(); ++k) {
    EXPECT_EQ(back.aliases[k].view(), r.aliases[k].view());
    EXPECT_EQ(back.aliases[k].record, r.aliases[k].record);
  }
  EXPECT_EQ(back.records[1].country, "KH6");
  EXPECT_EQ(back.records[1].continent, "EU");
}

// Small random country files over a few letters, so that prefixes, repeats and whole calls
// of one text in several records abound; and texts to look up over the same letters.
class RandomFiles : public testing::Test {
 protected:
  std::string text(std::size_t maxLen, const std::string& letters = "KWA12") {
    std::string t;
    std::size_t len = 1 + rng_() % maxLen;
    for (std::size_t i = 0; i < len; ++i) t.push_back(letters[rng_() % letters.size()]);
    return t;
  }
  std::string file() {
    std::string f;
    for (int r = 0; r < 8; ++r) {
      f += "C" + std::to_string(r) + ": 1: 1: EU: 0: 0: 0: P" + std::to_string(r) + ":\n ";
      for (int a = 0; a < 20; ++a) {
        f += (rng_() % 4 == 0 ? "=" : "") + (rng_() % 40 == 0 ? "" : text(4)) +
             (a == 19 ? ";\n" : ",");
      }
    }
    return f;
  }
  std::mt19937 rng_{2024};
};

TEST_F(RandomFiles, EveryCallGetsTheSameRecordWhenNothingIsLeftOutForRoom) {
  for (int round = 0; round < 30; ++round) {
    const std::string f = file();
    CountryFile in = parseCountryText(f);
    FitResult r = fit(in, {});
    ASSERT_EQ(r.wholeLeftOutForRoom, 0);
    CountryFile out = parseCountryText(writeCountryText(in.records, r.aliases));
    const Lookup full(in), fitted(out);
    for (int q = 0; q < 400; ++q) {
      std::string pfx = text(6);
      EXPECT_EQ(full.record(pfx), fitted.record(pfx)) << pfx << " in\n" << f;
    }
  }
}

// The lookup over a list of any length must give what the analyzer's index over its table
// gives: texts with "=" in them, empty ones and ones longer than any alias included.
TEST_F(RandomFiles, TheLookupIsTheAnalyzers) {
  for (int round = 0; round < 30; ++round) {
    const std::string f = file();
    CountryFile in = parseCountryText(f);
    PrefixIndex analyzers;
    for (std::size_t k = 0; k < in.aliases.size(); ++k)
      analyzers.add(in.aliases[k].view(), static_cast<int>(k) + 1);
    const Lookup lookup(in);
    for (int q = 0; q < 400; ++q) {
      const std::string t = q == 0 ? "" : q == 1 ? "KWA12KWA12KWA12KW" : text(7, "KWA1=");
      const int entry = analyzers.find(t);
      EXPECT_EQ(lookup.record(t), entry == 0 ? 0 : in.aliases[entry - 1].record) << t << " in\n"
                                                                                 << f;
    }
  }
}

// IN is read with its repeated and empty aliases dropped: the fitting must come out the same.
TEST_F(RandomFiles, DroppingRepeatsWhileReadingChangesNoFit) {
  int leftOutForRoom = 0;
  for (int round = 0; round < 30; ++round) {
    const std::string f = file();
    CountryFile all = parseCountryText(f, Repeats::kKeep);
    CountryFile firsts = parseCountryText(f, Repeats::kDrop);
    EXPECT_EQ(firsts.aliasesRead, all.aliases.size());
    EXPECT_LT(firsts.aliases.size(), all.aliases.size());
    // Room for all, for a few whole calls, and too little for the needed prefixes.
    const int needed = static_cast<int>(fit(all, {}).entriesNeeded);
    for (int room : {kRoom, needed + 3, needed - 1}) {
      FitResult a = fit(all, {}, room), b = fit(firsts, {}, room);
      EXPECT_EQ(writeCountryText(all.records, a.aliases),
                writeCountryText(firsts.records, b.aliases));
      EXPECT_EQ(std::vector<int>({a.plainKept, a.plainLeftOut, a.wholeKept, a.wholeUnneeded,
                                  a.wholeLeftOutForRoom, a.placeholders}),
                std::vector<int>({b.plainKept, b.plainLeftOut, b.wholeKept, b.wholeUnneeded,
                                  b.wholeLeftOutForRoom, b.placeholders}));
      leftOutForRoom += a.wholeLeftOutForRoom;
    }
  }
  EXPECT_GT(leftOutForRoom, 0);  // the rounds did run short of room
}

// Only a file of other text needs more entries than the room even fitted: each record needs
// one, and a plain prefix of another record than its shorter one needs its own.
TEST(FitRoom, AFileThatCannotFitIsToldWithTheEntriesItNeeds) {
  CountryFile in = parseCountryText(fileOf({{"K", "K,KA,KB"}, {"X", "KA1,KB1"}, {"Y", "K"}}));
  FitResult r = fit(in, {}, 3);
  EXPECT_FALSE(r.fits);
  EXPECT_EQ(r.entriesNeeded, 4);  // K, KA1 and KB1, and the placeholder of Y
  EXPECT_TRUE(r.aliases.empty());
  EXPECT_TRUE(fit(in, {}, 4).fits);
}

}  // namespace
}  // namespace qvn::cty
