// The contest profiles as one table: for each name, every first-record and reading decision.
#include "run/contest.h"

#include <gtest/gtest.h>

namespace qvn {
namespace {

struct Profile {
  const char* name;
  bool supported;
  bool countryFile;
  int multiband, multimode;
  Layout layout;
  int hourstart, hourend;
};

class ContestProfile : public testing::TestWithParam<Profile> {};

TEST_P(ContestProfile, DecisionsFollowTheName) {
  const Profile& p = GetParam();
  Store s;
  resetStore(s);
  s.contestname.set(p.name);
  EXPECT_EQ(supportedContest(s), p.supported);
  EXPECT_EQ(usesCountryFile(s), p.countryFile);
  setDupeFlags(s);
  EXPECT_EQ(s.multiband, p.multiband);
  EXPECT_EQ(s.multimode, p.multimode);
  EXPECT_EQ(exchangeLayout(s), p.layout);
  setHourWindow(s);
  EXPECT_EQ(s.hourstart, p.hourstart);
  EXPECT_EQ(s.hourend, p.hourend);
}

using L = Layout;
INSTANTIATE_TEST_SUITE_P(
    Names, ContestProfile,
    testing::Values(Profile{"ARRL-DX-CW", true, true, 1, 0, L::kSignalReport, 3, 50},
                    Profile{"ARRL-RTTY", true, true, 1, 0, L::kSignalReport, 21, 50},
                    Profile{"ARRL-10", true, true, 0, 1, L::kSignalReport, 3, 50},
                    Profile{"ARRL-SS-SSB", true, false, 0, 0, L::kSweepstakes, 24, 53},
                    Profile{"ARRL-160", true, true, 0, 0, L::kSignalReport, 1, 43},
                    Profile{"CA-QSO-PARTY", true, true, 1, 1, L::kSignalReport, 19, 48},
                    Profile{"CQ-WW-RTTY", true, true, 1, 0, L::kSignalReport, 3, 50},
                    Profile{"CQ-160-CW", true, true, 0, 0, L::kSignalReport, 1, 48},
                    Profile{"CQ-WPX-SSB", true, false, 1, 0, L::kSignalReport, 3, 50},
                    Profile{"NAQP-CW", true, false, 1, 0, L::kNaqp, 21, 32},
                    Profile{"NA-SPRINT-RTTY", true, false, 1, 0, L::kNaSprint, 3, 6},
                    Profile{"IARU-HF", true, false, 1, 1, L::kSignalReport, 15, 38},
                    Profile{"FIELD-DAY", true, false, 1, 1, L::kFieldDay, 21, 48},
                    Profile{"STEW-PERRY", true, false, 0, 0, L::kSignalReport, 3, 50},
                    // Names that only begin like a contest accepted as a whole name: refused, but
                    // the later decisions still read them with their own forms.
                    Profile{"ARRL-10-M", false, true, 0, 1, L::kNone, 3, 50},
                    Profile{"ARRL-160-CW", false, true, 0, 0, L::kNone, 3, 50},
                    Profile{"IARU-HF-CW", false, false, 1, 1, L::kNone, 3, 50},
                    Profile{"ARRL-RTTY-X", false, true, 1, 0, L::kSignalReport, 21, 50},
                    Profile{"FIELD-DAY-X", false, false, 1, 1, L::kFieldDay, 21, 48},
                    Profile{"STEW-PERRY ", false, false, 0, 0, L::kNone, 3, 50},
                    Profile{"", false, false, 0, 0, L::kNone, 3, 50},
                    Profile{"CQ-W", false, false, 0, 0, L::kNone, 3, 50}),
    [](const testing::TestParamInfo<Profile>& p) { return "row" + std::to_string(p.index); });

TEST(CategoryTest, AcceptsTheOperatorClassesOnly) {
  Store s;
  resetStore(s);
  for (const char* good :
       {"SINGLE-OP-ASSISTED ALL LOW", "MULTI-TWO", "ONE", "MULTI-OP", "MULTI-ONE", "MULTI-MULTI"}) {
    s.category.set(good);
    EXPECT_TRUE(validCategory(s)) << good;
  }
  for (const char* bad : {"CHECKLOG", "", "SINGLE", " SINGLE-OP"}) {
    s.category.set(bad);
    EXPECT_FALSE(validCategory(s)) << bad;
  }
}

}  // namespace
}  // namespace qvn
