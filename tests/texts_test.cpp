// The store's texts: a fixed text takes every length and a source that overlaps it; the flat
// text map agrees with a plain map and tells apart texts that differ only in length or at the end.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

#include "run/fixed_text.h"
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
