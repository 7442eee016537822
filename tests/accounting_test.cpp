// The dupe rule of every flag combination, the sheet across its chunks, and the hour slots.
#include <gtest/gtest.h>

#include <random>

#include "accounting/dupesheet.h"
#include "accounting/tallies.h"
#include "test_support.h"

namespace qvn {
namespace {

using testing_support::TestRun;

// Logs one QSO with the given call, band and mode through the dupe test.
int logQso(TestRun& t, const char* call, int band, int mode, unsigned minute = 0) {
  RunModel& s = t.s();
  s.record.qso.rxcall.set(call);
  s.record.qso.band = band;
  s.record.qso.mode = mode;
  s.record.qso.thistxtimeint = minute;
  s.record.txfreq.set("14000");
  s.record.qso.nfreq = 14000;
  UpdateDupesheet(s.sheet, s.hours, s.record.qso, s.header);
  return s.sheet.notadupe;
}

struct DupeCase {
  const char* rule;
  int multiband, multimode;
  int sameBandOtherMode, otherBandSameMode;  // notadupe of the second QSO
};

void PrintTo(const DupeCase& c, std::ostream* os) {
  *os << c.rule << " (multiband " << c.multiband << ", multimode " << c.multimode << ")";
}

class DupeRule : public testing::TestWithParam<DupeCase> {};

TEST_P(DupeRule, CountsOncePerCallBandAndModeAsTheFlagsAllow) {
  const DupeCase& c = GetParam();
  for (int variant = 0; variant < 2; ++variant) {
    TestRun t;
    t.s().header.multiband = c.multiband;
    t.s().header.multimode = c.multimode;
    EXPECT_EQ(logQso(t, "K1ABC", 4, 1), 1);
    int second = variant == 0 ? logQso(t, "K1ABC", 4, 3) : logQso(t, "K1ABC", 3, 1);
    EXPECT_EQ(second, variant == 0 ? c.sameBandOtherMode : c.otherBandSameMode);
    EXPECT_EQ(logQso(t, "K1ABC", 4, 1), 0);  // the same band and mode is always a dupe
    EXPECT_EQ(t.s().sheet.totaldscalls, 1);
    EXPECT_EQ(t.s().sheet.totalgrossq, 3);
    EXPECT_EQ(t.s().sheet.totalnetq + t.s().sheet.totaldupes, 3);
    EXPECT_EQ(t.s().sheet.lettercount[5], t.s().sheet.totalnetq);
  }
}

INSTANTIATE_TEST_SUITE_P(Flags, DupeRule,
                         testing::Values(DupeCase{"no_flag_once_a_call", 0, 0, 0, 0},
                                         DupeCase{"multiband_once_a_band_and_mode", 1, 0, 1, 1},
                                         DupeCase{"multimode_once_a_band_and_mode", 0, 1, 1, 1},
                                         DupeCase{"both_once_a_band_and_mode", 1, 1, 1, 1}),
                         [](const testing::TestParamInfo<DupeCase>& p) { return p.param.rule; });

TEST(DupeSheet, CallsDifferingInCaseOrPortableAreDistinct) {
  TestRun t;
  for (const char* call : {"K1ABC", "k1abc", "K1ABC/P"}) EXPECT_EQ(logQso(t, call, 4, 1), 1);
  EXPECT_EQ(t.s().sheet.totaldscalls, 3);
}

TEST(DupeSheet, CallsPastTwelveCharactersAreComparedOnTheirFirstTwelve) {
  TestRun t;
  EXPECT_EQ(logQso(t, "ABCDEFGHIJKLM", 4, 1), 1);
  EXPECT_EQ(logQso(t, "ABCDEFGHIJKLX", 4, 1), 0);
  EXPECT_EQ(t.s().sheet.lettercount[11], 0);  // no length cell beyond 11
}

TEST(DupeSheet, WalkCrossesIntoTheSecondChunk) {
  TestRun t;
  for (int i = 1; i <= callsinds + 2; ++i) logQso(t, ("C" + std::to_string(i)).c_str(), 4, 1);
  const RunModel& s = t.s();
  ASSERT_EQ(s.sheet.totaldscalls, callsinds + 2);
  EXPECT_STREQ(entryCall(*s.sheet.dsptr[2]), "C3448");
  EXPECT_EQ(dupesheetEntry(s.sheet, callsinds + 1),
            s.sheet.dsptr[2]);  // the chunks follow each other
  int visited = 0;
  walkDupesheet(s.sheet, [&](const DupeEntry& e) {
    ++visited;
    EXPECT_EQ(std::string(entryCall(e)), "C" + std::to_string(visited));
  });
  EXPECT_EQ(visited, callsinds + 2);
}

TEST(DupeSheet, BandZeroQsosDupeAmongThemselvesOnly) {
  TestRun t;
  t.s().header.multiband = 1;
  EXPECT_EQ(logQso(t, "K1ABC", 0, 1), 1);
  EXPECT_EQ(logQso(t, "K1ABC", 0, 1), 0);
  EXPECT_EQ(logQso(t, "K1ABC", 4, 1), 1);
  const DupeEntry& e = *dupesheetEntry(t.s().sheet, 1);
  for (int b = 1; b <= 6; ++b) EXPECT_EQ(bandMarked(e, b), b == 4) << b;
  EXPECT_EQ(bandsWorked(e), 1);
}

// The sprint's three-band list takes a call worked on each of 80, 40 and 20 m, in any mode.
TEST(DupeSheet, SprintBandsAreEightyFortyAndTwenty) {
  TestRun t;
  t.s().header.multiband = 1;
  for (int band : {2, 3, 4}) logQso(t, "K1ABC", band, 1);
  for (int band : {2, 3, 5}) logQso(t, "W2XYZ", band, 1);
  for (int band : {1, 2, 3, 4, 5, 6}) logQso(t, "N3ALL", band, band % 2 == 0 ? 1 : 3);
  const RunModel& s = t.s();
  EXPECT_TRUE(workedAllSprintBands(*dupesheetEntry(s.sheet, 1)));
  EXPECT_FALSE(workedAllSprintBands(*dupesheetEntry(s.sheet, 2)));
  EXPECT_TRUE(workedAllSprintBands(*dupesheetEntry(s.sheet, 3)));
  EXPECT_EQ(bandsWorked(*dupesheetEntry(s.sheet, 2)), 3);
  EXPECT_EQ(bandsWorked(*dupesheetEntry(s.sheet, 3)), 6);
}

TEST(HourSlots, SearchMovesForwardAndOverflowsAtTheEnd) {
  TestRun t;
  RunModel& s = t.s();
  logQso(t, "A1", 4, 1, 22 * 60);  // hour 22: slot 1
  EXPECT_EQ(s.hours.qsoslot, 1);
  logQso(t, "A2", 4, 1, 5);  // hour 0 of the next day: slot 3
  EXPECT_EQ(s.hours.qsoslot, 3);
  logQso(t, "A3", 4, 1, 25 * 60);  // no such hour: overflow slot, the search stays
  EXPECT_EQ(s.hours.qsoslot, kOverflowSlot);
  logQso(t, "A4", 4, 1, 60);
  EXPECT_EQ(s.hours.qsoslot, 4);
  EXPECT_EQ(s.hours.HourBandTotals[kOverflowSlot][kTotalColumn], 1);
  s.hours.hoursub = 52;
  logQso(t, "A5", 4, 1, 23 * 60);  // hour 23 is not found from slot 52 to 53
  EXPECT_EQ(s.hours.qsoslot, kOverflowSlot);
  logQso(t, "A6", 4, 1, 2 * 60);  // and every later QSO stays there
  EXPECT_EQ(s.hours.qsoslot, kOverflowSlot);
}

}  // namespace
}  // namespace qvn

namespace qvn {
namespace {

// Search-or-append as a walk from slot 1: the first slot holding the key, or the first empty
// slot, which takes the key.
int walkSearch(FixedText<12>* table, std::string_view key) {
  for (int slot = 1; slot <= kNameSlots; ++slot) {
    if (table[slot] == key) return slot;
    if (table[slot].empty()) {
      if (!key.empty()) table[slot].set(key);
      return slot;
    }
  }
  return 0;
}

TEST(KeySearch, IndexGivesTheSlotOfTheWalkWithGapsAndRepeats) {
  std::mt19937 rng(7);
  for (int round = 0; round < 20; ++round) {
    testing_support::TestRun t;
    RunModel& s = t.s();
    FixedText<12> reference[kNameSlots + 1];
    // A country file can leave an empty primary prefix between others and list one twice.
    for (int slot = 1; slot <= 40; ++slot) {
      std::string key = rng() % 5 == 0 ? "" : "P" + std::to_string(rng() % 30);
      s.tallies.Names[slot].set(key);
      reference[slot].set(key);
    }
    s.tallies.nameindex.built = false;
    std::string key;
    for (int q = 0; q < 200; ++q) {
      // The same key again now and then, as the calls of one country often come in a row.
      if (rng() % 3 != 0) key = rng() % 20 == 0 ? "" : "P" + std::to_string(rng() % 60);
      ASSERT_EQ(searchOrAppendName(t.s().tallies, key, t.consoleText), walkSearch(reference, key))
          << key;
    }
    for (int slot = 1; slot <= kNameSlots; ++slot)
      ASSERT_EQ(s.tallies.Names[slot].view(), reference[slot].view());
  }
}

}  // namespace
}  // namespace qvn
