// The store's texts and the wide and word reads under them: each wide or word form meets its
// plain form within buffers of exactly the room its contract names (an over-read shows under
// AddressSanitizer); a fixed text takes every length and a source that overlaps it; the flat
// text map agrees with a plain map and tells apart texts that differ only in length or at the end.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "base/fixed_text.h"
#include "base/short_texts.h"
#include "base/text_file.h"
#include "base/text_map.h"
#include "base/wide.h"

namespace qvn {
namespace {

// A buffer of exactly `size` bytes on the heap, filled with characters drawn from `chars`.
std::unique_ptr<char[]> drawn(std::mt19937& rng, std::string_view chars, std::size_t size) {
  auto b = std::make_unique<char[]>(size);
  for (std::size_t i = 0; i < size; ++i) b[i] = chars[rng() % chars.size()];
  return b;
}

constexpr std::string_view kScanChars = "AAA,;\n\r /\0\x80";

// The bounded scans read whole blocks of 16 up to the n-th character: n bytes and 15 of room.
TEST(WideReads, BoundedScansMeetThePlainScans) {
  std::mt19937 rng(21);
  for (int round = 0; round < 3000; ++round) {
    const std::size_t n = rng() % 70;
    const std::size_t size = n + wide::kRoom - 1;
    auto from = drawn(rng, kScanChars, size);
    ASSERT_EQ((wide::firstOf<',', ';'>(from.get(), n)),
              (wide::plain::firstOf<',', ';'>(from.get(), n)))
        << n;
    ASSERT_EQ(wide::firstOf<'/'>(from.get(), n), wide::plain::firstOf<'/'>(from.get(), n)) << n;
    auto to = std::make_unique<char[]>(size);
    std::string plainTo(n, '\0');
    const std::size_t copied = wide::copyUpTo<'\n', '\r'>(to.get(), from.get(), n);
    ASSERT_EQ(copied, (wide::plain::copyUpTo<'\n', '\r'>(plainTo.data(), from.get(), n))) << n;
    ASSERT_EQ(std::string_view(to.get(), copied), std::string_view(plainTo.data(), copied)) << n;
  }
}

// The unbounded scans need their stop within the buffer and 15 bytes of room behind it.
TEST(WideReads, UnboundedScansMeetThePlainScans) {
  std::mt19937 rng(22);
  for (int round = 0; round < 3000; ++round) {
    const std::size_t stop = rng() % 70;
    auto p = drawn(rng, "AAAA    \n\r", stop + wide::kRoom);
    p[stop] = '\0';
    ASSERT_EQ((wide::runTo<' ', '\0'>(p.get())), (wide::plain::runTo<' ', '\0'>(p.get())));
    ASSERT_EQ((wide::runTo<'\0', '\n', '\r'>(p.get())),
              (wide::plain::runTo<'\0', '\n', '\r'>(p.get())));
    for (std::size_t i = 0; i < stop; ++i) p[i] = rng() % 4 == 0 ? 'A' : ' ';
    ASSERT_EQ(wide::runPast<' '>(p.get()), wide::plain::runPast<' '>(p.get())) << stop;
  }
}

// A masked copy takes the n characters and zero-fills the rest of its 8 or 16 bytes, reading
// and writing those bytes only, for every n up to the whole width.
template <std::size_t W>
void checkMaskedCopy(std::mt19937& rng) {
  for (std::size_t n = 0; n <= W; ++n) {
    auto from = drawn(rng, "ABC\xff\x01", W);
    auto to = drawn(rng, "xyz", W);
    wide::maskedCopy<W>(to.get(), from.get(), n);
    ASSERT_EQ(std::string_view(to.get(), n), std::string_view(from.get(), n)) << W << " " << n;
    for (std::size_t i = n; i < W; ++i) ASSERT_EQ(to[i], '\0') << W << " " << n << " " << i;
  }
}

TEST(WideReads, MaskedCopyKeepsTheTextAndZeroFillsTheRest) {
  std::mt19937 rng(23);
  for (int round = 0; round < 20; ++round) {
    checkMaskedCopy<8>(rng);
    checkMaskedCopy<16>(rng);
  }
}

TEST(WordReads, LowBytesMaskEveryCountUpToTheWholeWord) {
  for (std::size_t n = 0; n <= 8; ++n) {
    std::uint64_t expected = 0;
    for (std::size_t i = 0; i < n; ++i) expected |= std::uint64_t{0xFF} << (8 * i);
    EXPECT_EQ(words::lowBytes(n), expected) << n;
  }
}

// The number of a text read as one word equals the number read a character at a time, from 8
// bytes exactly: digits, the bytes next to them and those whose sums carry or borrow.
TEST(WordReads, LeadingNumberOfAWordIsTheCharacterForm) {
  std::mt19937 rng(24);
  const std::string_view chars("0159/: A\x01\x7f\x80\xaf\xb0\xb9\xba\xff\0", 17);
  for (int round = 0; round < 100000; ++round) {
    auto p = drawn(rng, round % 2 == 0 ? chars : std::string_view("0123456789x"), 8);
    ASSERT_EQ(words::leadingNumber8(p.get()), words::plain::leadingNumber8(p.get()))
        << std::string_view(p.get(), 8);
  }
  for (const char* digits : {"99999999", "00000000", "12345678", "1234567x"}) {
    auto p = std::make_unique<char[]>(8);
    std::memcpy(p.get(), digits, 8);
    EXPECT_EQ(words::leadingNumber8(p.get()),
              std::strtol(std::string(digits, 8).c_str(), nullptr, 10))
        << digits;
  }
}

TEST(WordReads, JoinPutsTheTextBetweenHeadAndTail) {
  const char call[16] = "K1ABC\0stale!!!";
  char out[4 + 16 + 6];
  const std::size_t n = words::joinFixed<16>(out, "--> ", call, 5, " note.");
  EXPECT_EQ(std::string_view(out, n), "--> K1ABC note.");
  EXPECT_EQ(words::joinFixed<16>(out, "", call, 0, "x"), 1u);
  EXPECT_EQ(out[0], 'x');
}

TEST(FixedText, IsZeroFilledPastItsText) {
  const FixedText<16> fresh;
  for (std::size_t i = 0; i < 16; ++i) ASSERT_EQ(fresh.c_str()[i], '\0') << i;
  FixedText<16> text;
  text.set("K1ABC");
  for (std::size_t i = 5; i < 16; ++i) ASSERT_EQ(text.c_str()[i], '\0') << i;
}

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
    wide::Padded<255> buf;
    std::string expected;
    for (int k = 0;; ++k) {
      bool more = pieces.readPiece(buf, 255);
      bool expectedMore = pieceByCharacters(characters, expected, 255);
      ASSERT_EQ(more, expectedMore) << round << " " << k;
      ASSERT_EQ(std::string(buf.data(), expected.size()), expected) << round << " " << k;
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
// whatever the length and wherever the text lies (read from the end of a buffer too), as the
// key put together a character at a time does.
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
    ASSERT_EQ(words::keyOf(text.get(), n), words::plain::keyOf(text.get(), n)) << len;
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
