// The field scanner's wide scans give the columns of the character-at-a-time scans, for every
// copy rule, from every column up to the record's NUL, on records of every length.
#include "reader/scanner.h"

#include <gtest/gtest.h>

#include <random>

#include "run/store.h"

namespace qvn {
namespace {

TEST(FieldScanner, WideScansMeetThePlainScans) {
  std::mt19937 rng(11);
  const char chars[] = {' ', ' ', ' ', 'A', '1', '.', '\n', '\r', '\0', '\x80'};
  auto store = std::make_unique<Store>();
  char* p = store->cabrecord;
  for (int round = 0; round < 3000; ++round) {
    // Stale characters behind the NUL, as a shorter record leaves them after a longer one.
    for (std::size_t i = 0; i < sizeof store->cabrecord; ++i) p[i] = chars[rng() % sizeof chars];
    const std::size_t nul = rng() % kRecordBytes;
    p[nul] = '\0';
    const int end = static_cast<int>(std::char_traits<char>::length(p));
    for (int col = 0; col <= end; ++col) {
      ASSERT_EQ(scan::skipSpaces(p, col), scan::plainSkipSpaces(p, col)) << round << " " << col;
      for (CopyRule rule :
           {CopyRule::kDigitRun, CopyRule::kWord, CopyRule::kLineWord, CopyRule::kLineWordCR}) {
        ASSERT_EQ(scan::fieldEnd(p, col, rule), scan::plainFieldEnd(p, col, rule))
            << round << " " << col << " " << static_cast<int>(rule);
      }
    }
  }
}

}  // namespace
}  // namespace qvn
