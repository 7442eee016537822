// Text for a markup page: each byte or character as a page shows it (references for the
// reserved bytes, Latin-1 for bytes that are not UTF-8, U+FFFD for what a page may not hold).
#include "base/markup_text.h"

#include <array>
#include <bit>
#include <cstring>
#include <string_view>

#include "base/utf8.h"
#include "base/wide.h"

namespace qvn::markup {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// A character that no page may hold: the C1 controls and the non-characters, U+FDD0 to U+FDEF
// and the last two code points of every plane (U+FFFE, U+FFFF, U+1FFFE, ... U+10FFFF).
bool barredSequence(std::string_view text, std::size_t i, std::size_t length) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
  switch (length) {
    case 2:
      return byte(0) == 0xC2 && byte(1) <= 0x9F;
    case 3:
      return byte(0) == 0xEF && ((byte(1) == 0xBF && byte(2) >= 0xBE) ||
                                 (byte(1) == 0xB7 && byte(2) >= 0x90 && byte(2) <= 0xAF));
    case 4:
      return (byte(1) & 0x0F) == 0x0F && byte(2) == 0xBF && byte(3) >= 0xBE;
    default:
      return false;
  }
}

// What an ASCII byte becomes on a page: itself, a reference for the four that markup reserves
// and for ], U+FFFD for a control character other than tab, line feed and carriage return.
struct AsciiOnPage {
  char text[8];  // written 8 bytes at a time; `size` of them count
  unsigned char size;
};

constexpr AsciiOnPage asciiOnPage(unsigned char c) {
  AsciiOnPage a{};
  auto set = [&a](std::string_view t) {
    for (std::size_t k = 0; k < t.size(); ++k) a.text[k] = t[k];
    a.size = static_cast<unsigned char>(t.size());
  };
  switch (c) {
    case '&':
      set("&amp;");
      break;
    case '<':
      set("&lt;");
      break;
    case ']':
      set("&#93;");
      break;
    case '"':
      set("&quot;");
      break;
    case '\'':
      set("&#39;");
      break;
    default:
      if (wide::isPlainMarkupByte(c)) {
        a.text[0] = static_cast<char>(c);
        a.size = 1;
      } else {
        set(kReplacement);
      }
  }
  return a;
}

constexpr auto kAsciiOnPage = [] {
  std::array<AsciiOnPage, 128> table{};
  for (unsigned c = 0; c < 128; ++c) table[c] = asciiOnPage(static_cast<unsigned char>(c));
  return table;
}();

// Writes at d + o what the ASCII byte c becomes on the page: 8 bytes, of which the first
// `size` count.
[[gnu::always_inline]] inline void putAscii(unsigned char c, char* d, std::size_t& o) {
  const AsciiOnPage& a = kAsciiOnPage[c];
  std::memcpy(d + o, a.text, sizeof a.text);
  o += a.size;
}

// Writes at d + o what the byte or character at text[i] becomes on the page and gives the
// position after it. Writes at most 8 bytes.
std::size_t escapeAt(std::string_view text, std::size_t i, char* d, std::size_t& o) {
  const auto c = static_cast<unsigned char>(text[i]);
  if (c < 0x80) {
    putAscii(c, d, o);
    return i + 1;
  }
  std::size_t length = utf8SequenceAt(text, i);
  std::string_view with;
  char latin1[2];
  if (length == 0) {
    // A byte that starts no UTF-8 sequence is read as Latin-1, as validUtf8 reads it.
    length = 1;
    latin1[0] = static_cast<char>(0xC0 | (c >> 6));
    latin1[1] = static_cast<char>(0x80 | (c & 0x3F));
    with = c >= 0xA0 ? std::string_view(latin1, 2) : kReplacement;
  } else if (barredSequence(text, i, length)) {
    with = kReplacement;
  } else {
    with = text.substr(i, length);  // a character as it is
  }
  std::memcpy(d + o, with.data(), with.size());
  o += with.size();
  return i + length;
}

// Escapes s from its byte i on into d from d[o] on in blocks of 32 bytes, as long as a whole
// block is left before s[n] and more than kEscapeRoom bytes are free before d[end], and stops
// early at a byte that begins a character of more than one byte; gives where it stopped. A
// block is copied whole, then each byte that is not plain escaped in its place and the rest of
// the block copied again behind it. Nothing here calls a function, so that the comparisons of
// Mask (32 bytes at a time) stay in registers.
template <unsigned (*Mask)(const char*)>
[[gnu::always_inline]] inline std::size_t escapeBlocks(const char* s, std::size_t i, std::size_t n,
                                                       char* d, std::size_t& o, std::size_t end) {
  while (i + 32 <= n && end - o > kEscapeRoom) {
    const std::size_t base = i, blockEnd = base + 32;
    unsigned mask = Mask(s + base);
    std::memcpy(d + o, s + base, 32);
    while (mask != 0) {
      const std::size_t at = base + static_cast<std::size_t>(std::countr_zero(mask));
      o += at - i;  // the plain bytes before it, copied already
      const auto c = static_cast<unsigned char>(s[at]);
      if (c >= 0x80) return at;
      putAscii(c, d, o);  // a reserved or control byte's replacement
      i = at + 1;
      if (i + 32 > n) return i;  // the block's last bytes, one at a time
      mask &= mask - 1;
      std::memcpy(d + o, s + i, 32);  // the rest of the block and a little of the next
    }
    o += blockEnd - i;
    i = blockEnd;
  }
  return i;
}

// Escapes text from its byte i on into d from d[o] on, as long as more than kEscapeRoom bytes
// are free before d[end]; gives where in text it stopped, which is always the first byte of a
// character (n when it went through), with o where the next byte of d goes. What the blocks
// leave, a character of more than one byte or one of the last bytes, is escaped here.
template <unsigned (*Mask)(const char*)>
[[gnu::always_inline]] inline std::size_t escapeWith(std::string_view text, std::size_t i, char* d,
                                                     std::size_t& out, std::size_t end) {
  const std::size_t n = text.size();
  std::size_t o = out;  // kept apart from `out`, which the bytes written to d might alias
  while (i < n && end - o > kEscapeRoom) {
    i = escapeBlocks<Mask>(text.data(), i, n, d, o, end);
    if (i >= n || end - o <= kEscapeRoom) break;
    const auto c = static_cast<unsigned char>(text[i]);
    if (wide::isPlainMarkupByte(c)) {
      d[o++] = static_cast<char>(c);
      ++i;
    } else {
      i = escapeAt(text, i, d, o);
    }
  }
  out = o;
  return i;
}

unsigned markupMask32(const char* in) {
  return wide::markupMask16(in) | wide::markupMask16(in + 16) << 16;
}

#if defined(QVN_WIDE_AVX2)
[[gnu::target("avx2")]] std::size_t escapeSomeAvx2(std::string_view text, std::size_t i, char* d,
                                                   std::size_t& out, std::size_t end) {
  return escapeWith<wide::markupMask32Avx2>(text, i, d, out, end);
}
#endif

}  // namespace

// The AVX2 blocks where the processor runs AVX2 and QVN_NO_AVX2 does not turn them off
// (wide::hasAvx2), else the blocks of two 16-byte scans: the same text either way.
std::size_t escapeSome(std::string_view text, std::size_t i, char* d, std::size_t& out,
                       std::size_t end) {
#if defined(QVN_WIDE_AVX2)
  if (wide::hasAvx2()) return escapeSomeAvx2(text, i, d, out, end);
#endif
  return escapeWith<markupMask32>(text, i, d, out, end);
}

bool plainText(std::string_view text) {
  static constexpr auto kPlain = [] {
    std::array<bool, 256> plain{};
    for (unsigned c = 0; c < 256; ++c)
      plain[c] = wide::isPlainMarkupByte(static_cast<unsigned char>(c));
    return plain;
  }();
  for (const char c : text) {
    if (!kPlain[static_cast<unsigned char>(c)]) return false;
  }
  return true;
}

}  // namespace qvn::markup
