// The HTML report's one escaping of text, byte by byte: markup, quotes, control characters,
// characters a page may not hold, and bytes that are not UTF-8.
#include "report/html_page.h"

#include <gtest/gtest.h>

#include <string>

#include "base/utf8.h"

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
        EscapeCase{"Markup", "<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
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
        EscapeCase{"OverlongAndSurrogateAsLatin1", "\xC0\xAF\xED\xA0\x80",
                   "\xC3\x80\xC2\xAF\xC3\xAD\xC2\xA0" + kFffd},
        // Past the 16-byte scan: a special byte at each place of a long run.
        EscapeCase{"LongRuns", std::string(40, 'x') + "<" + std::string(15, 'y') + "&\n",
                   std::string(40, 'x') + "&lt;" + std::string(15, 'y') + "&amp;\n"}),
    [](const ::testing::TestParamInfo<EscapeCase>& p) { return p.param.name; });

TEST(Escaping, GrowsForTextThatIsAllMarkup) {
  const std::string text(5000, '"');
  std::string want = "[";
  for (int k = 0; k < 5000; ++k) want += "&quot;";
  EXPECT_EQ(escaped(text), want);
}

}  // namespace
