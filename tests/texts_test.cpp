// The store's texts: a fixed text takes every length and a source that overlaps it; the flat
// text map agrees with a plain map and tells apart texts that differ only in length or at the end.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "run/fixed_text.h"
#include "run/text_file.h"
#include "run/text_map.h"

namespace qvn {
namespace {

TEST(FixedText, TakesEveryLengthAndCutsAtItsCapacity) {
  const std::string source = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghij";  // 46 characters
  for (std::size_t n = 0; n <= source.size(); ++n) {
    FixedText<32> text;
    text.set("previous text");
    text.set(std::string_view(source).substr(0, n));
    const std::size_t kept = n < 31 ? n : 31;
    ASSERT_EQ(text.view(), source.substr(0, kept)) << n;
    ASSERT_EQ(text.c_str()[kept], '\0') << n;
  }
}

TEST(FixedText, SameTextSeesADifferenceAtEveryPosition) {
  const std::string a = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  for (std::size_t n = 0; n <= a.size(); ++n) {
    std::string b = a;
    ASSERT_TRUE(sameText(a.data(), b.data(), n)) << n;
    for (std::size_t at = 0; at < n; ++at) {
      b = a;
      b[at] = 'x';
      ASSERT_FALSE(sameText(a.data(), b.data(), n)) << n << " " << at;
    }
  }
  FixedText<12> text;
  text.set("CQ-WW-CW");
  EXPECT_TRUE(text.beginsWith("CQ-WW"));
  EXPECT_FALSE(text.beginsWith("CQ-WW-CW-X"));
  EXPECT_TRUE(text == "CQ-WW-CW");
  EXPECT_FALSE(text == "CQ-WW-C");
}

TEST(FixedText, TakesAPartOfItselfAsMemmoveWould) {
  for (std::size_t from = 0; from < 20; ++from) {
    for (std::size_t n = 0; from + n <= 20; ++n) {
      FixedText<24> text;
      text.set("ABCDEFGHIJKLMNOPQRST");
      std::string expected = std::string("ABCDEFGHIJKLMNOPQRST").substr(from, n);
      text.set(text.view().substr(from, n));
      ASSERT_EQ(text.view(), expected) << from << " " << n;
    }
  }
}

// A piece as the character reader gives it: up to size - 1 characters, ending after a line feed.
// A text copied whole from a wider buffer holds the same text, ended by its NUL, as one set
// from the characters alone, over an older and longer text.
template <std::size_t N>
void checkSetFrom(std::mt19937& rng) {
  for (std::size_t n = 0; n < N; ++n) {
    char from[N];
    for (char& c : from) c = static_cast<char>(1 + rng() % 255);
    FixedText<N> wide, plain;
    wide.set(std::string(N - 1, 'x'));
    wide.setFrom(from, n);
    plain.set(std::string_view(from, n));
    ASSERT_EQ(wide.view(), plain.view()) << N << " " << n;
    ASSERT_EQ(wide.size(), n);
    ASSERT_EQ(wide.c_str()[n], '\0') << N << " " << n;
  }
}

TEST(FixedText, SetFromAWiderBufferEqualsSet) {
  std::mt19937 rng(9);
  for (int round = 0; round < 50; ++round) {
    checkSetFrom<4>(rng);
    checkSetFrom<8>(rng);
    checkSetFrom<12>(rng);
    checkSetFrom<16>(rng);
  }
}

bool pieceByCharacters(TextFile& f, std::string& piece, int size) {
  piece.clear();
  while (piece.size() < static_cast<std::size_t>(size - 1)) {
    int c = f.get();
    if (c == EOF) return false;
    piece.push_back(static_cast<char>(c));
    if (c == '\n') break;
  }
  return true;
}

TEST(TextFile, PiecesAreTheCharacterReadersAcrossBufferEnds) {
  std::mt19937 rng(5);
  const char chars[] = {'A', 'A', 'A', ' ', '\r', '\n', '\0'};
  for (int round = 0; round < 4; ++round) {
    std::string data(150000 + rng() % 1000, 'A');  // more than two buffers
    for (char& c : data) c = chars[rng() % sizeof chars];
    if (round == 1) data.append(300, 'B');  // a last piece without a line end
    TextFile pieces, characters;
    pieces.open(fmemopen(data.data(), data.size(), "r"));
    characters.open(fmemopen(data.data(), data.size(), "r"));
    char buf[255 + 16];  // the reader's room past the piece
    std::string expected;
    for (int k = 0;; ++k) {
      bool more = pieces.readPiece(buf, 255);
      bool expectedMore = pieceByCharacters(characters, expected, 255);
      ASSERT_EQ(more, expectedMore) << round << " " << k;
      ASSERT_EQ(std::string(buf, expected.size()), expected) << round << " " << k;
      ASSERT_EQ(buf[expected.size()], '\0');
      if (!more) break;
    }
  }
}

TEST(TextMap, AgreesWithAPlainMapOverManyTexts) {
  std::mt19937 rng(7);
  const std::string chars = "AB0/";  // few characters: many texts share beginnings
  TextMap map;
  std::map<std::string, int> plain;
  for (int step = 1; step <= 20000; ++step) {
    std::string text(1 + rng() % 15, 'A');
    for (char& c : text) c = chars[rng() % chars.size()];
    if (rng() % 3 == 0) {
      map.assign(text, step);
      plain[text] = step;
    } else {
      map.emplace(text, step);
      plain.emplace(text, step);
    }
    std::string probe(1 + rng() % 15, 'A');
    for (char& c : probe) c = chars[rng() % chars.size()];
    auto hit = plain.find(probe);
    ASSERT_EQ(map.find(probe), hit == plain.end() ? 0 : hit->second) << probe;
  }
  EXPECT_EQ(map.size(), plain.size());
  for (const auto& [text, value] : plain) ASSERT_EQ(map.find(text), value) << text;
}

TEST(TextMap, ACutKeyIsTheKeyOfTheShorterText) {
  const std::string text = "ABCDEFGHIJKLMNO";  // 15 characters, the longest key
  for (std::size_t len = 0; len <= text.size(); ++len) {
    const TextKey whole = TextKey::of(std::string_view(text).substr(0, len));
    for (std::size_t n = 0; n <= len; ++n) {
      ASSERT_EQ(whole.cut(n), TextKey::of(std::string_view(text).substr(0, n))) << len << " " << n;
    }
  }
}

// A key holds the text's characters zero-filled to 15 bytes and its length in the 16th,
// whatever the length and wherever the text lies (read from the end of a buffer too).
TEST(TextMap, AKeyIsTheZeroFilledTextAndItsLength) {
  std::mt19937 rng(3);
  for (int round = 0; round < 2000; ++round) {
    const std::size_t len = rng() % 20;
    auto text = std::make_unique<char[]>(len);  // exactly its length, so reads past it show
    for (std::size_t i = 0; i < len; ++i) text[i] = static_cast<char>(rng() % 256);
    unsigned char b[16] = {};
    const std::size_t n = len < 15 ? len : 15;
    std::memcpy(b, text.get(), n);
    b[15] = static_cast<unsigned char>(n);
    TextKey expected;
    std::memcpy(&expected.lo, b, 8);
    std::memcpy(&expected.hi, b + 8, 8);
    ASSERT_EQ(TextKey::of(std::string_view(text.get(), len)), expected) << len;
  }
}

TEST(TextMap, TellsTextsApartByLengthAndLastCharacter) {
  TextMap map;
  map.reserve(4);
  map.emplace("K", 1);
  map.emplace("K1", 2);
  map.emplace("K1ABCDEFGHIJKLM", 3);  // 15 characters: the longest stored
  EXPECT_EQ(map.find("K"), 1);
  EXPECT_EQ(map.find("K1"), 2);
  EXPECT_EQ(map.find("K1ABCDEFGHIJKLM"), 3);
  EXPECT_EQ(map.find("K1ABCDEFGHIJKLN"), 0);
  EXPECT_EQ(map.find(std::string_view("K\0", 2)), 0);
  EXPECT_EQ(map.find(""), 0);
  map.emplace("K1ABCDEFGHIJKLMN", 4);  // 16 characters: never stored, never found
  EXPECT_EQ(map.find("K1ABCDEFGHIJKLMN"), 0);
  EXPECT_EQ(map.size(), 3u);
  map.clear();
  EXPECT_EQ(map.find("K"), 0);
  EXPECT_EQ(map.size(), 0u);
}

}  // namespace
}  // namespace qvn
