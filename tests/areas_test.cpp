// The multiplier lists (counts, codes and older spellings), the places of the sections, and the
// WAE call areas of the contest's example.
#include "geography/areas.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace qvn {
namespace {

// Gathers the codes into a set, so a repeated code collapses and the set comes out smaller than
// the list. The set holds views, not copies: the characters of the codes must outlive it.
template <typename List>
std::set<std::string_view> codesOf(const List& list) {
  std::set<std::string_view> codes;
  for (const auto& a : list) codes.insert(a.code);
  return codes;
}

// Each row takes a list's length and its number of different codes, and both must equal the
// expected count. A list of 51 with one code twice would pass on size but give 50 distinct.
TEST(Areas, ListsHoldTheirCountsOnce) {
  const struct {
    const char* list;
    std::size_t size, distinct;
  } lists[] = {
      {"US states and DC", usStates().size(), codesOf(usStates()).size()},
      {"Canada, NF and LB apart", canadianAreas(NewfoundlandLabrador::Apart).size(),
       codesOf(canadianAreas(NewfoundlandLabrador::Apart)).size()},
      {"Canada, NL as one", canadianAreas(NewfoundlandLabrador::OneArea).size(),
       codesOf(canadianAreas(NewfoundlandLabrador::OneArea)).size()},
      {"Mexican states", mexicanStates().size(), codesOf(mexicanStates()).size()},
      {"ARRL/RAC sections", arrlSections().size(), codesOf(arrlSections()).size()},
      {"California counties", californiaCounties().size(), codesOf(californiaCounties()).size()},
  };
  // Paired with the rows of lists by index, so a new list needs its count at the same place here.
  // Canada drops from 14 to 13 because NF and LB give way to the single NL.
  const std::size_t expected[] = {51, 14, 13, 32, 85, 58};
  for (std::size_t i = 0; i < std::size(lists); ++i) {
    EXPECT_EQ(lists[i].size, expected[i]) << lists[i].list;
    EXPECT_EQ(lists[i].distinct, expected[i]) << lists[i].list;
  }
  // The list has 51 entries; without AK, HI and DC, 48 must remain. ON checks that a code from
  // outside the list is refused too.
  std::size_t contiguous = 0;
  for (const Area& s : usStates()) contiguous += isContiguousState(s.code);
  EXPECT_EQ(contiguous, 48u);
  EXPECT_FALSE(isContiguousState("AK"));
  EXPECT_FALSE(isContiguousState("HI"));
  EXPECT_FALSE(isContiguousState("DC"));
  EXPECT_FALSE(isContiguousState("ON"));
  EXPECT_EQ(codesOf(canadianAreas(NewfoundlandLabrador::Apart)),
            (std::set<std::string_view>{"NB", "NS", "QC", "ON", "MB", "SK", "AB", "BC", "NT", "NU",
                                        "YT", "PE", "NF", "LB"}));
}

// The 71 United States sections and the 14 Canadian codes add up to the 85 of the count test, so a
// section moved to the wrong country shows here.
TEST(Areas, SectionsOfEachCountry) {
  std::size_t us = 0;
  std::set<std::string_view> canada;
  for (const Section& s : arrlSections()) {
    if (s.country == SectionCountry::UnitedStates) {
      ++us;
      // These two count as United States sections, but their area is not held to be a state:
      // usState gives an empty text for PR.
      if (s.code != "PR" && s.code != "VI") {
        EXPECT_FALSE(usState(s.area).empty()) << s.code;
      }
    } else {
      canada.insert(s.code);
    }
  }
  EXPECT_EQ(us, 71u);
  EXPECT_EQ(canada, (std::set<std::string_view>{"AB", "BC", "GH", "MB", "NB", "NL", "NS", "ONE",
                                                "ONN", "ONS", "PE", "QC", "SK", "TER"}));
  // Several sections can share one area, as ONS and GH both lie in ON, while TER has an empty
  // area. The rows also cover lower case, blanks around the text and older names, which must come
  // back as the current code.
  const struct {
    const char* received;
    const char* code;
    SectionCountry country;
    const char* area;
  } places[] = {
      {"EMA", "EMA", SectionCountry::UnitedStates, "MA"},
      {"mdc", "MDC", SectionCountry::UnitedStates, "MD"},
      {"SCV", "SCV", SectionCountry::UnitedStates, "CA"},
      {"PAC", "PAC", SectionCountry::UnitedStates, "HI"},
      {"PR", "PR", SectionCountry::UnitedStates, "PR"},
      {" ONS ", "ONS", SectionCountry::Canada, "ON"},
      {"GH", "GH", SectionCountry::Canada, "ON"},
      {"GTA", "GH", SectionCountry::Canada, "ON"},  // the older name
      {"TER", "TER", SectionCountry::Canada, ""},
      {"NT", "TER", SectionCountry::Canada, ""},  // the older name
      {"NL", "NL", SectionCountry::Canada, "NL"},
  };
  for (const auto& p : places) {
    const Section* s = arrlSection(p.received);
    // Ends the test on a missing section, since the lines below read through the pointer.
    ASSERT_NE(s, nullptr) << p.received;
    EXPECT_EQ(s->code, p.code) << p.received;
    EXPECT_EQ(s->country, p.country) << p.received;
    EXPECT_EQ(s->area, p.area) << p.received;
  }
  // A state or province code is no section where the area is divided, as with ON, CA and NY.
  // Blanks are dropped around a text but not inside it: " ONS " is found, "E MA" is not.
  for (const char* bad : {"", "ON", "MAR", "DX", "CA", "NY", "EMAX", "E MA"})
    EXPECT_EQ(arrlSection(bad), nullptr) << bad;
}

TEST(Areas, ReceivedTextsAndOlderSpellings) {
  constexpr auto Apart = NewfoundlandLabrador::Apart, OneArea = NewfoundlandLabrador::OneArea;
  // An empty expected code means the text is refused. NL names both parts at once, so with the two
  // apart it is counted as NF; NFLD and LAB keep their own codes there and both become NL when it
  // is one area.
  const struct {
    const char* received;
    const char* apart;    // NF and LB apart
    const char* oneArea;  // NL as one
  } canada[] = {
      {"ON", "ON", "ON"},       {"on", "ON", "ON"},  {" qc\t", "QC", "QC"}, {"PQ", "QC", "QC"},
      {"PEI", "PE", "PE"},      {"NWT", "NT", "NT"}, {"YUK", "YT", "YT"},   {"NFLD", "NF", "NL"},
      {"LAB", "LB", "NL"},      {"NF", "NF", "NL"},  {"LB", "LB", "NL"},    {"NL", "NF", "NL"},
      {"NU", "NU", "NU"},       {"ONS", "", ""},     {"MA", "", ""},        {"", "", ""},
      {"NEWFOUNDLAND", "", ""},
  };
  for (const auto& c : canada) {
    EXPECT_EQ(canadianArea(c.received, Apart), c.apart) << c.received;
    EXPECT_EQ(canadianArea(c.received, OneArea), c.oneArea) << c.received;
  }
  const struct {
    // The lookup under test, so that one table serves all three. The same text may be good for one
    // lookup only: SCV is a section, yet no county.
    std::string_view (*read)(std::string_view);
    const char* received;
    const char* code;
  } others[] = {
      {usState, "ma", "MA"},
      {usState, "DC", "DC"},
      {usState, " HI ", "HI"},
      {usState, "PR", ""},
      {usState, "ON", ""},
      {usState, "MASS", ""},
      {mexicanState, "jal", "JAL"},
      {mexicanState, "DF", "DF"},
      {mexicanState, "CMX", "DF"},
      {mexicanState, "QUI", "QUI"},
      {mexicanState, "QRO", "QRO"},
      {mexicanState, "MEX", ""},
      {californiaCounty, "scla", "SCLA"},
      {californiaCounty, "SDIE", "SDIE"},
      {californiaCounty, "LASS", "LASS"},
      {californiaCounty, "SIER", "SIER"},
      {californiaCounty, "LANG", "LANG"},
      {californiaCounty, "SF", ""},
      {californiaCounty, "SCV", ""},
  };
  for (const auto& o : others) EXPECT_EQ(o.read(o.received), o.code) << o.received;
}

// The key's letters follow the entity, not the call: AA0AA in K gives W0 and UA9AA in UA9 gives
// R9. A portable sign decides the digit, so K1ABC/3 gives W3, and of several digits the first
// counts, so W100AW gives W1. The key is empty for entities such as DL and KH6, whatever digit the
// call has, and for an empty call.
TEST(Areas, WaeCallAreas) {
  const struct {
    const char* call;
    const char* entity;  // the main prefix of its CQ/WAE entity
    const char* key;
  } cases[] = {
      {"K1ZZZ", "K", "W1"},    {"K2XX", "K", "W2"},     {"JA1XX", "JA", "JA1"},
      {"UA9AA", "UA9", "R9"},  {"W6/G0XXX", "K", "W6"}, {"K1ABC/3", "K", "W3"},
      {"AA0AA", "K", "W0"},    {"VA3XX", "VE", "VE3"},  {"VO2XX", "VE", "VE2"},
      {"VK2ABC", "VK", "VK2"}, {"ZL1AB", "ZL", "ZL1"},  {"ZS6AB", "ZS", "ZS6"},
      {"PY2AB", "PY", "PY2"},  {"BY1AB", "BY", "BY1"},  {"R0FK", "UA9", "R0"},
      {"W100AW", "K", "W1"},   {"DL1ABC", "DL", ""},    {"KH6XX", "KH6", ""},
      {"9Y4XX", "9Y", ""},     {"", "K", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(waeCallArea(c.call, c.entity), c.key) << c.call;
}

}  // namespace
}  // namespace qvn
