// The WPX prefix of a call: the sixteen examples of the contest rules and the edges of the
// portable rules.
#include "geography/wpx_prefix.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace qvn {
namespace {

struct WpxCase {
  const char* call;
  const char* prefix;
};

void PrintTo(const WpxCase& c, std::ostream* os) { *os << c.call << " -> " << c.prefix; }

class WpxPrefix : public testing::TestWithParam<WpxCase> {};

TEST_P(WpxPrefix, FollowsTheRules) { EXPECT_EQ(wpxPrefix(GetParam().call), GetParam().prefix); }

std::string caseName(const testing::TestParamInfo<WpxCase>& p) {
  std::string name = p.param.call;
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return (name.empty() ? "empty" : name) + "_" + std::to_string(p.index);
}

// The table of the contest rules, as it stands.
INSTANTIATE_TEST_SUITE_P(RulesTable, WpxPrefix,
                         testing::Values(WpxCase{"N8BJQ", "N8"}, WpxCase{"WD8ABC", "WD8"},
                                         WpxCase{"HG19XX", "HG19"}, WpxCase{"OE25ABC", "OE25"},
                                         WpxCase{"LY1000A", "LY1000"}, WpxCase{"N8BJQ/KH9", "KH9"},
                                         WpxCase{"PA/N8BJQ", "PA0"}, WpxCase{"VE2/UR7QC", "VE2"},
                                         WpxCase{"XEFTJW", "XE0"}, WpxCase{"RAEM", "RA0"},
                                         WpxCase{"K1TEO/8", "K8"}, WpxCase{"JA1XYZ/QRP/3", "JA3"},
                                         WpxCase{"K1ABC/P", "K1"}, WpxCase{"K1ABC/M", "K1"},
                                         WpxCase{"K1ABC/MM", "K1"}, WpxCase{"K1ABC/QRP", "K1"},
                                         WpxCase{"9A/W3WM", "9A0"}, WpxCase{"9A925T", "9A925"},
                                         WpxCase{"2E0ABC", "2E0"}),
                         caseName);

INSTANTIATE_TEST_SUITE_P(
    Edges, WpxPrefix,
    testing::Values(WpxCase{"k1abc/p", "K1"},   // either case
                    WpxCase{"K1ABC/AM", "K1"},  // the rest that never count
                    WpxCase{"K1ABC/A", "K1"}, WpxCase{"K1ABC/E", "K1"}, WpxCase{"K1ABC/J", "K1"},
                    WpxCase{"K1ABC/LH", "K1"}, WpxCase{"K1ABC/AG", "K1"},
                    WpxCase{"HG19XX/3", "HG3"},    // /digit replaces the whole digit group
                    WpxCase{"RAEM/3", "RA3"},      // and the 0 given to a call without one
                    WpxCase{"PA/N8BJQ/3", "PA3"},  // and a location's
                    WpxCase{"F/K1ABC", "F0"},      // a one-letter location
                    WpxCase{"KH6/K1ABC", "KH6"}, WpxCase{"3DA0XX", "3DA0"}, WpxCase{"4U1A", "4U1"},
                    WpxCase{"K", "K0"}, WpxCase{"", ""},
                    WpxCase{"123", ""},  // no letter: no prefix
                    WpxCase{"K1-ABC", ""}, WpxCase{"/P", ""}),
    caseName);

}  // namespace
}  // namespace qvn
