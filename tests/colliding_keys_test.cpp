// The worst inputs of the hashed indexes: calls, aliases and keys crafted from the hashes so
// that all begin their search at one slot; and the chains of a full sheet of ordinary calls.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "accounting/dupesheet.h"
#include "accounting/tallies.h"
#include "base/text_map.h"
#include "geography/lookup.h"
#include "test_support.h"

// Each search for a crafted text walks the texts of its slot before it and stops at a free
// slot, which the tables, at most half full, always have: never more probes than a plain scan
// of the table would take, and every text still told apart. Probes are counted, never timed.

namespace qvn {
namespace {

using testing_support::TestRun;

// `count` distinct texts after `text` whose home(text) is `slot`. The texts are tried in turn,
// the last letters counting up from A to Z as an odometer does, so that one of the home's n
// slots is met about once in n tries.
std::vector<std::string> textsAt(std::string text, std::size_t slot, std::size_t count,
                                 const std::function<std::size_t(std::string_view)>& home) {
  std::vector<std::string> found;
  while (found.size() < count) {
    std::size_t i = text.size() - 1;
    while (text[i] == 'Z') text[i--] = 'A';
    ++text[i];
    if (home(text) == slot) found.push_back(text);
  }
  return found;
}

// ---- The dupe sheet's index.

// The slots that the search for a call visits, from its home slot to its entry or a free slot.
int sheetProbes(const RunModel& s, std::string_view call) {
  int probes = 1;
  for (std::uint32_t i = dupeIndexHome(s.sheet, call); s.sheet.dsindex[i] != 0;
       i = (i + 1) & s.sheet.dsindexmask, ++probes) {
    if (entryCall(*dupesheetEntry(s.sheet, s.sheet.dsindex[i])) == call) break;
  }
  return probes;
}

int logCall(TestRun& t, const std::string& call) {
  RunModel& s = t.s();
  s.record.qso.rxcall.set(call);
  s.record.qso.band = 4;
  s.record.qso.mode = 1;
  UpdateDupesheet(s.sheet, s.hours, s.record.qso, s.header);
  return s.sheet.notadupe;
}

TEST(DupeSheetIndex, CallsSharingASlotCostAScanOfTheCallsBeforeThemAndNoMore) {
  TestRun t;
  const RunModel& s = t.s();
  // More than twice the slots of the entries: a full sheet leaves half the index free, so
  // every search ends at a free slot, after at most all the calls of the sheet.
  ASSERT_GE(std::uint64_t{s.sheet.dsindexmask} + 1, 2 * std::uint64_t(s.sheet.maxqsos) + 2);
  // The last slot: the chain runs on from the first slot.
  const std::uint32_t slot = s.sheet.dsindexmask;
  constexpr int kCalls = 200;
  const std::vector<std::string> calls = textsAt(
      "K1AAAAAA", slot, kCalls + 1, [&](std::string_view c) { return dupeIndexHome(s.sheet, c); });

  for (int i = 0; i < kCalls; ++i) {
    ASSERT_EQ(sheetProbes(s, calls[i]), i + 1) << calls[i];  // past the i calls before it
    ASSERT_EQ(logCall(t, calls[i]), 1) << calls[i];          // a new call, told apart
    ASSERT_EQ(sheetProbes(s, calls[i]), i + 1) << calls[i];  // found where its search ended
  }
  EXPECT_EQ(s.sheet.totaldscalls, kCalls);
  long long probes = 0;
  for (int i = 0; i < kCalls; ++i) {
    EXPECT_EQ(logCall(t, calls[i]), 0) << calls[i];  // each again is a dupe
    probes += sheetProbes(s, calls[i]);
  }
  // The log of them costs what scans of the sheet in order would: quadratic, and no worse.
  EXPECT_EQ(probes, kCalls * (kCalls + 1) / 2);
  // One call more of that slot walks every call of the sheet to the free slot after them, as a
  // scan would; a call of another slot walks none of them.
  EXPECT_EQ(sheetProbes(s, calls.back()), s.sheet.totaldscalls + 1);
  const std::vector<std::string> elsewhere = textsAt(
      "DL1AAAAA", slot / 2, 1, [&](std::string_view c) { return dupeIndexHome(s.sheet, c); });
  EXPECT_EQ(sheetProbes(s, elsewhere[0]), 1);
}

// Calls as a log brings them, filling the sheet: the hash spreads them, so that no chain of
// the index grows long and a search mostly reads one slot.
TEST(DupeSheetIndex, AFullSheetOfOrdinaryCallsKeepsItsChainsShort) {
  TestRun t;
  const RunModel& s = t.s();
  std::vector<std::string> calls;
  for (int i = 0; i < s.sheet.maxqsos; ++i) calls.push_back("C" + std::to_string(i));
  for (const std::string& call : calls) ASSERT_EQ(logCall(t, call), 1) << call;
  ASSERT_EQ(s.sheet.totaldscalls, s.sheet.maxqsos);
  int longest = 0;
  long long probes = 0;
  for (const std::string& call : calls) {
    const int n = sheetProbes(s, call);
    longest = std::max(longest, n);
    probes += n;
  }
  // As a random spread would give at this load (these calls: 10 and 1.47 a call).
  EXPECT_LE(longest, 20);
  EXPECT_LE(probes, s.sheet.maxqsos * 16LL / 10);
}

// ---- The flat text maps under the prefix index and the key tables.

// Texts whose keys begin their search at the last slot of any map of up to 16,384 slots: a
// slot's position is the low bits of the hash, so texts that share one in the widest map share
// it in every narrower one, and the last slot of each.
std::vector<std::string> keysAtTheLastSlot(std::string first, std::size_t count) {
  FlatTextMap<int> widest;
  widest.reserve(8192);
  const std::size_t last = widest.slotCount() - 1;
  EXPECT_EQ(widest.slotCount(), 16384u);
  return textsAt(std::move(first), last, count,
                 [&](std::string_view text) { return widest.homeSlot(TextKey::of(text)); });
}

template <typename Value>
std::size_t probesOf(const FlatTextMap<Value>& map, std::string_view text) {
  return map.probes(TextKey::of(text));
}

// A country file whose aliases all share a slot of the index beside the prefix table.
TEST(PrefixIndexMap, AliasesSharingASlotCostAScanOfTheAliasesBeforeThemAndNoMore) {
  constexpr std::size_t kAliases = 500;
  const std::vector<std::string> aliases = keysAtTheLastSlot("QXAAAAA", kAliases + 1);
  std::string file = "Crowded:  1:  1:  EU:  0:  0:  0:  QX:\n ";
  for (std::size_t i = 0; i < kAliases; ++i) file += aliases[i] + (i + 1 == kAliases ? ";\n" : ",");
  TestRun t;
  testing_support::loadCountryText(t, file);
  RunModel& s = t.s();
  ASSERT_EQ(s.prefixes.numberofctydatcalls, static_cast<int>(kAliases));
  const auto& map = s.prefixes.ctyindex.texts();
  ASSERT_LE(2 * map.size(), map.slotCount());  // at most half full: every search ends
  for (std::size_t i = 0; i < kAliases; ++i) {
    ASSERT_EQ(map.homeSlot(TextKey::of(aliases[i])), map.slotCount() - 1) << aliases[i];
    ASSERT_EQ(probesOf(map, aliases[i]), i + 1) << aliases[i];
    // Looked up as a call's prefix, each alias still gives its own entry.
    s.prefixes.rxcallpfx.set(aliases[i]);
    lookupPrefix(s.prefixes);
    ASSERT_FALSE(s.prefixes.ctyunknown) << aliases[i];
    ASSERT_EQ(s.prefixes.ctypfx, static_cast<int>(i + 1)) << aliases[i];
  }
  EXPECT_EQ(probesOf(map, aliases.back()), kAliases + 1);  // not in the file: walks them all
  s.prefixes.rxcallpfx.set(aliases.back());
  lookupPrefix(s.prefixes);
  EXPECT_TRUE(s.prefixes.ctyunknown);
}

// The key tables: a key search walks the keys of its slot, and a full table counts no more.
struct KeyTableCase {
  const char* table;
  int slots;          // the keys the table holds
  const char* first;  // the text the crafted keys count up from, a key's length
  int (*search)(TestRun&, std::string_view);
  KeyIndex Tallies::*index;
};

void PrintTo(const KeyTableCase& c, std::ostream* os) { *os << c.table; }

int searchMultipliers(TestRun& t, std::string_view key) {
  return searchOrAppendMult(t.s().tallies, key, 0, t.consoleText);
}
int searchNames(TestRun& t, std::string_view key) {
  return searchOrAppendName(t.s().tallies, key, t.consoleText);
}

class KeyTableIndex : public testing::TestWithParam<KeyTableCase> {};

TEST_P(KeyTableIndex, KeysSharingASlotCostAScanOfTheKeysBeforeThemAndNoMore) {
  const KeyTableCase& c = GetParam();
  const std::vector<std::string> keys = keysAtTheLastSlot(c.first, c.slots + 1);
  TestRun t;
  const KeyIndex& index = t.s().tallies.*c.index;
  for (int i = 0; i < c.slots; ++i) ASSERT_EQ(c.search(t, keys[i]), i + 1) << keys[i];
  const FlatTextMap<int>& map = index.first.table();
  ASSERT_LE(2 * map.size(), map.slotCount());  // at most half full: every search ends
  auto checkChains = [&] {
    for (int i = 0; i < c.slots; ++i) {
      ASSERT_EQ(probesOf(map, keys[i]), static_cast<std::size_t>(i + 1)) << keys[i];
      // Each key is answered with the slot it took.
      ASSERT_EQ(c.search(t, keys[i]), i + 1) << keys[i];
    }
  };
  checkChains();
  // The full table counts no new key; its search walked every key of the slot.
  EXPECT_EQ(c.search(t, keys.back()), 0);
  EXPECT_EQ(probesOf(map, keys.back()), static_cast<std::size_t>(c.slots + 1));
  // The index built again from the table, as after the table was written around it.
  (t.s().tallies.*c.index).built = false;
  EXPECT_EQ(c.search(t, keys[0]), 1);
  checkChains();
}

INSTANTIATE_TEST_SUITE_P(Tables, KeyTableIndex,
                         testing::Values(KeyTableCase{"Multprefixes", kMultSlots, "MXAAAAAAA",
                                                      searchMultipliers, &Tallies::multindex},
                                         KeyTableCase{"Names", kNameSlots, "NXAAAAAAAAA",
                                                      searchNames, &Tallies::nameindex}),
                         [](const testing::TestParamInfo<KeyTableCase>& p) {
                           return std::string(p.param.table);
                         });

}  // namespace
}  // namespace qvn
