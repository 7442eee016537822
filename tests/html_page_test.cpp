// The HTML report's one escaping of text, byte by byte: markup, quotes, control characters,
// characters a page may not hold, and bytes that are not UTF-8.
#include "export/html_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/utf8.h"
#include "base/wide.h"

namespace {

std::string escaped(std::string_view text) {
  std::string out = "[";  // text already in the page stays as it is
  qvn::html::appendEscaped(out, text);
  return out;
}

struct EscapeCase {
  const char* name;
  std::string text, page;
};

class Escaping : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(Escaping, ShowsTheTextAndNothingElse) {
  const EscapeCase& c = GetParam();
  EXPECT_EQ(escaped(c.text), "[" + c.page);
  // Bytes escaped as they are read as validUtf8 reads them for the document.
  EXPECT_EQ(escaped(c.text), escaped(qvn::validUtf8(c.text)));
}

const std::string kFffd = "\xEF\xBF\xBD";

INSTANTIATE_TEST_SUITE_P(
    Texts, Escaping,
    ::testing::Values(
        EscapeCase{"Plain", "K1ABC 599 05", "K1ABC 599 05"},
        EscapeCase{"Markup", "<script>alert(1)</script>", "&lt;script>alert(1)&lt;/script>"},
        // No text ends a CDATA section of the page read as XML.
        EscapeCase{"CdataEnd", "a]]>b [x]", "a&#93;&#93;>b [x&#93;"},
        EscapeCase{"AmpersandAndQuotes", "A&B \"q\" 'a' &amp;",
                   "A&amp;B &quot;q&quot; &#39;a&#39; &amp;amp;"},
        EscapeCase{"TabLineEndsKept", "a\tb\r\nc", "a\tb\r\nc"},
        EscapeCase{"ControlsReplaced", std::string("\x01\x1b[31m\x7f\0z", 9),
                   kFffd + kFffd + "[31m" + kFffd + kFffd + "z"},
        EscapeCase{"Utf8Kept", "Caf\xC3\xA9 \xE2\x80\x93 \xF0\x9F\x93\xBB",
                   "Caf\xC3\xA9 \xE2\x80\x93 \xF0\x9F\x93\xBB"},
        EscapeCase{"StrayBytesAsLatin1", "\xFF\xE9(\xC3(", "\xC3\xBF\xC3\xA9(\xC3\x83("},
        EscapeCase{"C1ControlsReplaced", "\x85|\xC2\x9F|\xC2\xA0",
                   kFffd + "|" + kFffd + "|\xC2\xA0"},
        EscapeCase{"NonCharactersReplaced", "\xEF\xBF\xBE\xEF\xBF\xBF\xEF\xBF\xBD",
                   kFffd + kFffd + kFffd},
        // U+FDD0 and U+FDEF, the ends of the run of non-characters, beside U+FDCF and U+FDF0;
        // U+1FFFE and U+10FFFF, the last of their planes, beside U+1FFFD.
        EscapeCase{
            "OtherNonCharactersReplaced",
            "\xEF\xB7\x8F\xEF\xB7\x90\xEF\xB7\xAF\xEF\xB7\xB0|"
            "\xF0\x9F\xBF\xBD\xF0\x9F\xBF\xBE\xF4\x8F\xBF\xBF",
            "\xEF\xB7\x8F" + kFffd + kFffd + "\xEF\xB7\xB0|\xF0\x9F\xBF\xBD" + kFffd + kFffd},
        EscapeCase{"OverlongAndSurrogateAsLatin1", "\xC0\xAF\xED\xA0\x80",
                   "\xC3\x80\xC2\xAF\xC3\xAD\xC2\xA0" + kFffd},
        // Past the 16-byte scan: a special byte at each place of a long run.
        EscapeCase{"LongRuns", std::string(40, 'x') + "<" + std::string(15, 'y') + "&\n",
                   std::string(40, 'x') + "&lt;" + std::string(15, 'y') + "&amp;\n"}),
    [](const ::testing::TestParamInfo<EscapeCase>& p) { return p.param.name; });

// The wide scans mark exactly the bytes that are not plain, each byte value at each place: the
// one of 16 bytes, and the one of 32 of AVX2 processors where this one is such (also when
// QVN_NO_AVX2 keeps the page's escaping off it).
TEST(Escaping, TheWideScanMarksEveryByteThatIsNotPlain) {
  for (int c = 0; c < 256; ++c) {
    for (int at = 0; at < 32; ++at) {
      char block[32];
      for (int k = 0; k < 32; ++k) block[k] = k == at ? static_cast<char>(c) : 'a';
      const unsigned want =
          qvn::wide::isPlainMarkupByte(static_cast<unsigned char>(c)) ? 0 : 1u << at;
      if (at < 16) {
        ASSERT_EQ(qvn::wide::markupMask16(block), want) << "byte " << c << " at " << at;
      }
#if defined(QVN_WIDE_AVX2)
      if (qvn::wide::processorHasAvx2()) {
        ASSERT_EQ(qvn::wide::markupMask32Avx2(block), want) << "byte " << c << " at " << at;
      }
#endif
    }
  }
}

TEST(Escaping, GrowsForTextThatIsAllMarkup) {
  const std::string text(5000, '"');
  std::string want = "[";
  for (int k = 0; k < 5000; ++k) want += "&quot;";
  EXPECT_EQ(escaped(text), want);
}

// Long texts go in blocks of 16 bytes: whatever the bytes, and wherever a character or a
// reference falls against a block, they come out as each character escaped on its own does.
TEST(Escaping, LongTextsAsEachCharacterOnItsOwn) {
  const char kBytes[] = {'a',    'Z',    ' ',    '<',    '>',    ']',    '&',    '"',    '\'',
                         '\t',   '\x01', '\x7f', '\xc3', '\xa9', '\xe2', '\x80', '\x93', '\xf0',
                         '\x9f', '\xbf', '\xbe', '\xef', '\xb7', '\x90', '\xc2', '\x85', '\xff'};
  std::uint32_t seed = 12345;
  for (int round = 0; round < 300; ++round) {
    std::string text;
    const int length = 1 + round % 97;
    for (int k = 0; k < length; ++k) {
      seed = seed * 1103515245u + 12345u;
      text.push_back(kBytes[(seed >> 16) % sizeof kBytes]);
    }
    std::string want = "[";
    for (std::size_t i = 0; i < text.size();) {
      const std::size_t n = std::max<std::size_t>(qvn::utf8SequenceAt(text, i), 1);
      qvn::html::appendEscaped(want, std::string_view(text).substr(i, n));
      i += n;
    }
    ASSERT_EQ(escaped(text), want) << "round " << round;
  }
}

// A page written to a sink as it grows is the page kept in memory, sent on in whole blocks:
// long texts escaped in pieces, whatever character a piece ends at.
TEST(Page, WrittenOutInBlocksIsThePageKeptInMemory) {
  struct Blocks : qvn::Sink {
    void write(const char* data, std::size_t size) override {
      text.append(data, size);
      sizes.push_back(size);
    }
    std::string text;
    std::vector<std::size_t> sizes;
  };
  std::string text;
  for (int k = 0; text.size() < 300000; ++k) {
    text += "--> K" + std::to_string(k) + " <caf\xC3\xA9 \xE2\x80\x93 \xF0\x9F\x93\xBB \xFF&\n";
  }
  auto build = [&](qvn::html::Page& p) {
    p.raw("<pre>").text(text).raw("</pre>").num(-42).coord(12.25).riser(1, 2.5, -3);
    for (int k = 0; k < 20000; ++k) p.raw("<i>").text("x\"y").raw("</i>");
  };
  qvn::html::Page kept(16);
  build(kept);
  Blocks sink;
  qvn::html::Page written(sink);
  build(written);
  written.finish();
  EXPECT_EQ(sink.text, kept.take());
  ASSERT_GT(sink.sizes.size(), 2u);
  for (std::size_t k = 0; k + 1 < sink.sizes.size(); ++k) EXPECT_EQ(sink.sizes[k] % 65536, 0u);
}

// A text read in pieces of any size is escaped as the whole of it: a piece that ends inside
// a character leaves it for the next one.
TEST(Page, TextReadInPiecesIsTheWholeTextEscaped) {
  std::string text;
  for (int k = 0; k < 3000; ++k) text += "\xC3\xA9\xE2\x80\x93\xF0\x9F\x93\xBB<\xFF\xE2\x80 a&";
  for (const std::size_t most : {1u, 2u, 3u, 5u, 7u, 4096u, 1u << 20}) {
    std::size_t calls = 0;
    const qvn::html::TextReader read = [&](std::size_t offset, char* into, std::size_t size) {
      const std::size_t n =
          std::min({size, most + calls++ % 3, text.size() - std::min(offset, text.size())});
      std::memcpy(into, text.data() + std::min(offset, text.size()), n);
      return n;
    };
    qvn::html::Page whole(16), pieces(16);
    whole.text(text);
    pieces.textRead(read);
    ASSERT_EQ(pieces.take(), whole.take()) << "pieces of at most " << most;
  }
}

}  // namespace
