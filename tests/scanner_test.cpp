// The field scanner's wide scans, and a whole field read, give the columns of the
// character-at-a-time scans, for every copy rule, from every column up to the record's NUL, on
// records of every length. The number
// of a time or frequency read as one word equals the number read a character at a time.
#include "reader/scanner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "reader/qso.h"
#include "reader/record.h"
#include "test_support.h"

namespace qvn {
namespace {

TEST(FieldScanner, WideScansMeetThePlainScans) {
  std::mt19937 rng(11);
  const char chars[] = {' ', ' ', ' ', 'A', '1', '.', '\n', '\r', '\0', '\x80'};
  auto store = std::make_unique<QsoRecord>();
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

// A whole field read (spaces skipped, then the field) ends where the plain scans end, whether
// the spaces and the field lie within 16 characters of the start or run past them.
TEST(FieldScanner, FieldReadMeetsThePlainScans) {
  std::mt19937 rng(12);
  const char chars[] = {' ', ' ', ' ', ' ', ' ', 'A', '1', '\n', '\r', '\0', '\x80'};
  testing_support::TestRun t;
  RunModel& s = t.s();
  char* p = s.record.cabrecord;
  for (int round = 0; round < 3000; ++round) {
    for (std::size_t i = 0; i < sizeof s.record.cabrecord; ++i) p[i] = chars[rng() % sizeof chars];
    // Long runs of spaces and of field characters, so that both cross the first 16.
    for (int k = 0; k < 4; ++k) {
      const std::size_t at = rng() % kRecordBytes, n = rng() % 40;
      const char c = k % 2 == 0 ? ' ' : 'B';
      for (std::size_t i = at; i < at + n && i < kRecordBytes; ++i) p[i] = c;
    }
    p[rng() % kRecordBytes] = '\0';
    const int end = static_cast<int>(std::char_traits<char>::length(p));
    for (int col = 0; col <= end; ++col) {
      for (CopyRule rule :
           {CopyRule::kDigitRun, CopyRule::kWord, CopyRule::kLineWord, CopyRule::kLineWordCR}) {
        s.record.col = col;
        FieldSpan span;
        ASSERT_TRUE(scanField(s.record, {FirstChar::kNone, rule}, &span));
        const int start = scan::plainSkipSpaces(p, col);
        ASSERT_EQ(static_cast<int>(span.start), start) << round << " " << col;
        ASSERT_EQ(s.record.col, scan::plainFieldEnd(p, start, rule))
            << round << " " << col << " " << static_cast<int>(rule);
        ASSERT_EQ(static_cast<int>(span.length), s.record.col - start);
      }
    }
  }
}

TEST(LeadingNumber, WordFormEqualsTheCharacterForm) {
  // Digits, the bytes next to them and the bytes whose sums carry or borrow into the next.
  const char chars[] = {'0',    '1',    '5',    '9',    '/',    ':',    ' ',    'A',
                        '\x01', '\x7f', '\x80', '\xaf', '\xb0', '\xb9', '\xba', '\xff'};
  std::mt19937 rng(5);
  FixedText<8> text;
  for (int round = 0; round < 200000; ++round) {
    char b[8];
    const std::size_t n = rng() % 8;
    for (std::size_t i = 0; i < n; ++i) b[i] = chars[rng() % sizeof chars];
    if (round % 3 == 0) text.set("8888888");  // stale digits behind the NUL of a shorter text
    text.set(std::string_view(b, n));
    ASSERT_EQ(leadingNumber(text), leadingNumber(text.c_str())) << text.c_str();
  }
  for (const char* s : {"", "0", "0000000", "9999999", "1200", "14025", "2359x", "07", "1/2"}) {
    text.set(s);
    EXPECT_EQ(leadingNumber(text), std::strtol(s, nullptr, 10)) << s;
  }
}

}  // namespace
}  // namespace qvn
