// The country-file fitting rules on small files, and a property test: with room enough, every
// call gets the same record from the fitted file as from the whole one.
#include "cty_fit.h"

#include <gtest/gtest.h>

#include <random>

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
  for (const CtyAlias& a : r.out.aliases) s += (s.empty() ? "" : " ") + a.alias;
  return s;
}

struct FitCase {
  const char* what;
  std::string file;
  const char* kept;
};

class FitRule : public testing::TestWithParam<FitCase> {};

TEST_P(FitRule, KeepsOnlyWhatALookupNeeds) {
  CountryFile in = parseCountryText(GetParam().file);
  FitResult r = fit(in, {});
  EXPECT_EQ(keptAliases(r), GetParam().kept) << GetParam().what;
  EXPECT_EQ(r.out.records.size(), in.records.size());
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
    [](const testing::TestParamInfo<FitCase>& p) { return "case" + std::to_string(p.index); });

TEST(FitRoom, WholeCallsOfTheFavouredCallsGoFirst) {
  CountryFile in = parseCountryText(fileOf({{"K", "K"}, {"X", "XA,=K1A,=K1B,=K1C"}}));
  FitResult r = fit(in, {"K1C"}, 3);
  EXPECT_EQ(keptAliases(r), "K XA =K1C");
  EXPECT_EQ(r.wholeLeftOutForRoom, 2);
}

TEST(FitWriting, TheWrittenFileReadsBackToTheSameAliases) {
  CountryFile in = parseCountryText(fileOf({{"K", "K,W(4)[8],=K1AB"}, {"KH6", "KH6,=K1AB[61]"}}));
  FitResult r = fit(in, {});
  CountryFile back = parseCountryText(writeCountryText(r.out));
  ASSERT_EQ(back.aliases.size(), r.out.aliases.size());
  for (std::size_t k = 0; k < back.aliases.size(); ++k) {
    EXPECT_EQ(back.aliases[k].alias, r.out.aliases[k].alias);
    EXPECT_EQ(back.aliases[k].record, r.out.aliases[k].record);
  }
  EXPECT_EQ(back.records[1].country, "KH6");
  EXPECT_EQ(back.records[1].continent, "EU");
}

TEST(FitProperty, EveryCallGetsTheSameRecordWhenNothingIsLeftOutForRoom) {
  std::mt19937 rng(2024);
  const std::string letters = "KWA12";
  auto text = [&](std::size_t maxLen) {
    std::string t;
    std::size_t len = 1 + rng() % maxLen;
    for (std::size_t i = 0; i < len; ++i) t.push_back(letters[rng() % letters.size()]);
    return t;
  };
  for (int round = 0; round < 30; ++round) {
    std::string file;
    for (int r = 0; r < 8; ++r) {
      file += "C" + std::to_string(r) + ": 1: 1: EU: 0: 0: 0: P" + std::to_string(r) + ":\n ";
      for (int a = 0; a < 20; ++a) {
        file += (rng() % 4 == 0 ? "=" : "") + text(4) + (a == 19 ? ";\n" : ",");
      }
    }
    CountryFile in = parseCountryText(file);
    FitResult r = fit(in, {});
    ASSERT_EQ(r.wholeLeftOutForRoom, 0);
    CountryFile out = parseCountryText(writeCountryText(r.out));
    const Lookup full(in), fitted(out);
    for (int q = 0; q < 400; ++q) {
      std::string pfx = text(6);
      EXPECT_EQ(full.record(pfx), fitted.record(pfx)) << pfx << " in\n" << file;
    }
  }
}

}  // namespace
}  // namespace qvn::cty
