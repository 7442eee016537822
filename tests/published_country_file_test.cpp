// Real calls (MASTER.SCP) looked up in the published country file (cty.dat) of Debian's
// hamradio-files: loaded whole, overflowing the table, and as qvn-cty fits it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "base/prefix_index.h"
#include "cty_fit.h"
#include "geography/lookup.h"
#include "test_support.h"

namespace qvn {
namespace {

using testing_support::loadCountryText;
using testing_support::TestRun;

constexpr const char* kCountryFile = "/usr/share/hamradio-files/cty.dat";
constexpr const char* kCallList = "/usr/share/hamradio-files/MASTER.SCP";

std::string fileText(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The calls of a call list as qvn-cty reads them: one a line, blanks around it dropped, empty
// lines and lines beginning with '#' ignored.
std::vector<std::string> callsOf(const std::string& text) {
  std::vector<std::string> calls;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    const std::size_t b = line.find_first_not_of(" \t\r");
    if (b == std::string::npos || line[b] == '#') continue;
    calls.push_back(line.substr(b, line.find_last_not_of(" \t\r") - b + 1));
  }
  return calls;
}

// Skipped where the package is not installed.
class PublishedCountryFile : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* path : {kCountryFile, kCallList}) {
      if (!std::filesystem::is_regular_file(path))
        GTEST_SKIP() << "Debian's hamradio-files is not installed: no " << path;
    }
    text = fileText(kCountryFile);
    calls = callsOf(fileText(kCallList));
    whole = cty::parseCountryText(text);
    ASSERT_GT(whole.aliases.size(), static_cast<std::size_t>(kPrefixEntries));
    ASSERT_GT(calls.size(), 10000u);
  }

  // Where the analyzer places a call: its prefix looked up in the run's country file, as
  // country/continent (three question marks and two for an unknown one).
  static std::string placed(TestRun& t, const std::string& call) {
    RunModel& s = t.s();
    FixedText<16> rxcall;
    rxcall.set(call);
    getRxCallPfx(s.prefixes, rxcall);
    lookupPrefix(s.prefixes);
    return std::string(lookupCountryText(s.prefixes)) + "/" +
           std::string(lookupContinent(s.prefixes));
  }
  // Where the whole file places the prefix, without the table's capacity.
  std::string placedByAll(const cty::Lookup& all, std::string_view prefix) const {
    const int record = all.record(prefix);
    if (record == 0) return std::string(kUnknownCountryText) + "/??";
    return whole.records[record - 1].country + "/" + whole.records[record - 1].continent;
  }

  std::string text;
  std::vector<std::string> calls;
  cty::CountryFile whole;  // every alias, in file order
};

// Loaded as it is, the file fills the table with its first 5,499 aliases and its last: a call
// whose first match lies among those keeps its country; the countries past them are lost.
TEST_F(PublishedCountryFile, LoadedWholeOverflowsAndLosesOnlyTheCountriesPastTheTable) {
  TestRun t;
  loadCountryText(t, text);
  EXPECT_EQ(t.consoleText.text, "\n--> WARNING, CTY.DAT contains " +
                                    std::to_string(whole.aliases.size()) +
                                    " prefixes (max = 5500).\n--> Some valid prefixes may be "
                                    "flagged as unknown.\n");
  ASSERT_EQ(t.s().prefixes.numberofctydatcalls, kPrefixEntries);

  // The entry of the first match in the whole file, as the analyzer's index over all of it.
  PrefixIndex all;
  for (std::size_t k = 0; k < whole.aliases.size(); ++k)
    all.add(whole.aliases[k].view(), static_cast<int>(k) + 1);
  const cty::Lookup lookup(whole);
  std::size_t kept = 0, lost = 0;
  for (const std::string& call : calls) {
    const std::string where = placed(t, call);
    const int entry = all.find(t.s().prefixes.rxcallpfx.view());
    if (entry < kPrefixEntries) {
      ASSERT_EQ(where, placedByAll(lookup, t.s().prefixes.rxcallpfx.view())) << call;
      ++kept;
    } else if (where != placedByAll(lookup, t.s().prefixes.rxcallpfx.view())) {
      ++lost;
    }
  }
  EXPECT_GT(kept, 0u);
  EXPECT_GT(lost, 0u);
  EXPECT_EQ(placed(t, "DL1ABC"), "DL/EU");  // Germany lies early in the file
  EXPECT_NE(placed(t, "K1ABC"), "K/NA");    // the United States past the table
}

// A whole call of the file, and of the call list, that the file's plain prefixes alone would
// place in another country.
std::string wholeCallOfAnotherCountry(const cty::CountryFile& file,
                                      const std::vector<std::string>& calls) {
  const std::unordered_set<std::string> listed(calls.begin(), calls.end());
  cty::AliasList plain;
  for (const cty::Alias& a : file.aliases) {
    if (!a.isWhole()) plain.push_back(a);
  }
  const cty::Lookup byPrefixes(plain);
  for (const cty::Alias& a : file.aliases) {
    const std::string call(a.view().substr(1));
    if (!a.isWhole() || call.find('/') != std::string::npos || !listed.count(call)) continue;
    const int other = byPrefixes.record(call);
    if (other != 0 && file.records[other - 1].country != file.records[a.record - 1].country)
      return call;
  }
  return "";
}

// Fitted as qvn-cty fits it, with the call list favoured, the file loads within the table and
// places every call of the list where the whole file does.
TEST_F(PublishedCountryFile, FittedEveryCallOfTheListGetsTheCountryOfTheWholeFile) {
  TestRun t;
  std::unordered_set<std::string> favoured;
  for (const std::string& call : calls) {
    FixedText<16> rxcall;
    rxcall.set(call);
    getRxCallPfx(t.s().prefixes, rxcall);
    favoured.emplace(t.s().prefixes.rxcallpfx.view());
  }
  const cty::FitResult fitted = cty::fit(whole, favoured);
  ASSERT_TRUE(fitted.fits);
  loadCountryText(t, cty::writeCountryText(whole.records, fitted.aliases));
  EXPECT_EQ(t.consoleText.text, "");  // no overflow
  ASSERT_LE(t.s().prefixes.numberofctydatcalls, kPrefixEntries);

  const cty::Lookup lookup(whole);
  std::size_t differ = 0;
  for (const std::string& call : calls) {
    const std::string where = placed(t, call);
    if (where != placedByAll(lookup, t.s().prefixes.rxcallpfx.view())) {
      ADD_FAILURE() << call << " is placed in " << where << ", by the whole file in "
                    << placedByAll(lookup, t.s().prefixes.rxcallpfx.view());
      if (++differ == 10) break;
    }
  }
  EXPECT_EQ(differ, 0u);

  const std::pair<std::string, const char*> known[] = {
      {"K1ABC", "K/NA"},       {"DL1ABC", "DL/EU"}, {"JA1ABC", "JA/AS"},   {"VK2ABC", "VK/OC"},
      {"K1ABC/KH6", "KH6/OC"}, {"W1AW/4", "K/NA"},  {"DL/K1ABC", "DL/EU"}, {"G4ABC/P", "G/EU"},
  };
  for (const auto& [call, where] : known) EXPECT_EQ(placed(t, call), where) << call;

  const std::string call = wholeCallOfAnotherCountry(whole, calls);
  ASSERT_FALSE(call.empty()) << "the file lists no whole call of another country than its prefix";
  const int record = lookup.record(call);
  ASSERT_NE(record, 0);
  EXPECT_EQ(placed(t, call),
            whole.records[record - 1].country + "/" + whole.records[record - 1].continent)
      << call;
}

}  // namespace
}  // namespace qvn
