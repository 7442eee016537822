// The switch of the AVX2 path: with QVN_NO_AVX2 set the process takes the narrow path, without
// it the path of what the processor runs. CTest runs this once in each environment.
//
//   qvn_wide_switch_test narrow    run with QVN_NO_AVX2=1: the AVX2 path must be off
//   qvn_wide_switch_test machine   run with QVN_NO_AVX2 empty or 0: the processor's own answer
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "base/markup_text.h"
#include "base/wide.h"

namespace {

bool expectNarrow = false;  // the argument: which environment CTest ran this in

// What Linux says of the processor: 1 when a "flags" line of /proc/cpuinfo lists avx2, 0 when
// the flags list it not, -1 where there is no such file.
int cpuinfoListsAvx2() {
  std::ifstream cpuinfo("/proc/cpuinfo");
  std::string line;
  bool flagsSeen = false;
  while (std::getline(cpuinfo, line)) {
    if (line.rfind("flags", 0) != 0) continue;
    flagsSeen = true;
    std::istringstream words(line.substr(line.find(':') + 1));
    for (std::string w; words >> w;) {
      if (w == "avx2") return 1;
    }
  }
  return flagsSeen ? 0 : -1;
}

// The text as the page's escaping writes it, in one call.
std::string escapedOnThePage(const std::string& text) {
  char out[4096];
  std::size_t written = 0;
  const std::size_t read = qvn::markup::escapeSome(text, 0, out, written, sizeof out);
  EXPECT_EQ(read, text.size());
  return std::string(out, written);
}

TEST(WideSwitch, ChoosesThePathTheEnvironmentAsksFor) {
  std::cout << "this processor " << (qvn::wide::processorHasAvx2() ? "runs" : "does not run")
            << " AVX2 (as this build sees it); the page's escaping takes the "
            << (qvn::wide::hasAvx2() ? "AVX2" : "narrow") << " path\n";
  if (expectNarrow) {
    EXPECT_TRUE(qvn::wide::avx2TurnedOff());
    EXPECT_FALSE(qvn::wide::hasAvx2());
  } else {
    EXPECT_FALSE(qvn::wide::avx2TurnedOff());
    EXPECT_EQ(qvn::wide::hasAvx2(), qvn::wide::processorHasAvx2());
  }
}

// The build's answer is the one Linux gives, where this build can take the AVX2 path at all.
TEST(WideSwitch, TheProcessorsAnswerIsTheOneLinuxGives) {
#if defined(QVN_WIDE_AVX2)
  const int listed = cpuinfoListsAvx2();
  if (listed < 0) GTEST_SKIP() << "no flags in /proc/cpuinfo";
  EXPECT_EQ(qvn::wide::processorHasAvx2(), listed == 1);
#else
  EXPECT_FALSE(qvn::wide::processorHasAvx2());
  EXPECT_FALSE(qvn::wide::hasAvx2());
#endif
}

// The path taken escapes as both must: a text whose blocks of 32 bytes hold every kind of byte
// that the escaping tells apart (reserved, control, UTF-8, Latin-1, C1), across block ends.
TEST(WideSwitch, EitherPathEscapesTheSameWay) {
  std::string text, want;
  for (int k = 0; k < 8; ++k) {
    text += "K1ABC <b>&\"'] 599\t\x01\xC3\xA9\xFF\xC2\x85 CQ TEST DE W1AW 14025 ";
    want +=
        "K1ABC &lt;b>&amp;&quot;&#39;&#93; 599\t\xEF\xBF\xBD\xC3\xA9\xC3\xBF\xEF\xBF\xBD"
        " CQ TEST DE W1AW 14025 ";
  }
  EXPECT_EQ(escapedOnThePage(text), want);
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (argc != 2 || (std::strcmp(argv[1], "narrow") != 0 && std::strcmp(argv[1], "machine") != 0)) {
    std::cerr << "usage: qvn_wide_switch_test narrow|machine\n";
    return 2;
  }
  expectNarrow = std::strcmp(argv[1], "narrow") == 0;
  return RUN_ALL_TESTS();
}
