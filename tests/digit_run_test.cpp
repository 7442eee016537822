// The run of digits read as one word against its reading a character at a time, and the QSO
// frequency read that way from a padded record against the plain reading of the same record.
#include "base/digit_run.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "accounting/operating_style.h"
#include "base/wide.h"

namespace qvn {
namespace {

// text at the start of a padded buffer whose bytes after its NUL are `behind` (stale text of a
// longer record, as the reader's buffer may hold).
wide::Padded<64> padded(const std::string& text, char behind = '7') {
  wide::Padded<64> b;
  std::memset(b.bytes, behind, sizeof b.bytes);
  std::memcpy(b.bytes, text.c_str(), text.size() + 1);
  return b;
}

TEST(DigitRun, ReadsTheLeadingDigitsAsTheCharacterLoopDoes) {
  const struct {
    const char* text;
    std::uint32_t value;
    int length;
  } cases[] = {
      {"14025 CW", 14025, 5},
      {"7003.5", 7003, 4},
      {"123456789", 12345678, 8},
      {"99999999", 99999999, 8},
      {"00000001", 1, 8},
      {"0", 0, 1},
      {"CW", 0, 0},
      {"", 0, 0},
      {"1\t", 1, 1},
      {"/1", 0, 0},
      {":9", 0, 0},
      {"21", 21, 2},
  };
  for (const auto& c : cases) {
    // The NUL ends the run, whatever digits stand behind it.
    const wide::Padded<64> b = padded(c.text);
    const words::DigitRun fast = words::digitRun8(b.data());
    const words::DigitRun slow = words::plain::digitRun8(b.data());
    EXPECT_EQ(fast.value, c.value) << c.text;
    EXPECT_EQ(fast.length, c.length) << c.text;
    EXPECT_EQ(slow.value, c.value) << c.text;
    EXPECT_EQ(slow.length, c.length) << c.text;
  }
}

TEST(DigitRun, AgreesWithTheCharacterLoopOnEveryByteMix) {
  // Digits, the bytes just outside them ('/' and ':'), blanks, NULs and high bytes, 8 at a time.
  const char alphabet[] = {'0', '1', '5', '9', '/', ':', ' ', '.', '\0', '\xB0', '\xB9'};
  std::mt19937 random(24);
  for (int n = 0; n < 200000; ++n) {
    char bytes[8];
    for (char& b : bytes) b = alphabet[random() % sizeof alphabet];
    const words::DigitRun fast = words::digitRun8(bytes);
    const words::DigitRun slow = words::plain::digitRun8(bytes);
    ASSERT_EQ(fast.length, slow.length) << std::string(bytes, 8);
    ASSERT_EQ(fast.value, slow.value) << std::string(bytes, 8);
  }
}

TEST(DigitRun, PaddedRecordsGiveThePlainReadingsFrequency) {
  const char* words[] = {
      "14025", "14025.3",  "7025.0",    "14025.37",   "14025.",        "14",
      "1.8",   "12345678", "123456789", "99999999.9", "14025x",        ".5",
      "",      "50000",    "0",         "007",        "1234567890123", "14025.3x"};
  for (const char* word : words) {
    for (const std::string& record :
         {"QSO: " + std::string(word) + " CW 2024-11-23 0000", "QSO:\t" + std::string(word),
          "QSO:  " + std::string(word), "qso: " + std::string(word) + " CW"}) {
      for (const char behind : {'7', '\0', ' '}) {
        const wide::Padded<64> b = padded(record, behind);
        const LogFrequency want = frequencyOfRecord(record.c_str());
        const LogFrequency got = frequencyOfPaddedRecord(b.data());
        EXPECT_EQ(got.tenths, want.tenths) << record;
        EXPECT_EQ(got.tenthsWritten, want.tenthsWritten) << record;
      }
    }
  }
}

}  // namespace
}  // namespace qvn
