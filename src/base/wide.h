// The wide reads: 16 characters compared at once (SSE2, or one at a time where the machine has
// none; 32 for a page's text where the processor runs AVX2), the scans and copies made of them,
// and the padded buffer that they read from.
//
// The AVX2 path is chosen while running, and the environment variable QVN_NO_AVX2 turns it off:
// set to anything but nothing or 0 (QVN_NO_AVX2=1 qvn log.cbr report.txt), the process takes the
// path of a processor without AVX2 wherever it has a choice, so that the tests and the benchmark
// run both paths on a machine that has it. It is read once, at the first choice of a process.
#pragma once

#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define QVN_WIDE_AVX2 1  // functions for AVX2 processors, chosen while running
#endif

#include "base/short_texts.h"

namespace qvn::wide {

// The room behind the bytes that a wide read is given: a read of 16 characters from the last of
// them takes 15 more bytes (16 keeps a whole read of room).
inline constexpr std::size_t kRoom = 16;

// A buffer for N bytes of text with kRoom bytes of room behind them, zero-filled when made, so
// that a wide read from any of its N bytes stays within it and reads defined bytes.
template <std::size_t N>
struct Padded {
  static_assert(N >= 1);
  static constexpr std::size_t kSize = N;  // bytes the text may take, its NUL included
  char bytes[N + kRoom] = {};

  char* data() { return bytes; }
  const char* data() const { return bytes; }
  operator char*() { return bytes; }
  operator const char*() const { return bytes; }
};

// 16 characters read at once, and which of them are one of a few characters.
class Chars16 {
 public:
  // The 16 characters at p: p must have 16 bytes to read.
  static Chars16 load(const char* p) {
    Chars16 c;
#if defined(__SSE2__)
    c.v_ = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
#else
    std::memcpy(c.v_, p, 16);
#endif
    return c;
  }

  // Bit i (of the low 16) is set when character i is one of Cs.
  template <char... Cs>
  unsigned matches() const {
    static_assert(sizeof...(Cs) >= 1);
#if defined(__SSE2__)
    __m128i hits = _mm_setzero_si128();
    ((hits = _mm_or_si128(hits, _mm_cmpeq_epi8(v_, _mm_set1_epi8(Cs)))), ...);
    return static_cast<unsigned>(_mm_movemask_epi8(hits));
#else
    unsigned bits = 0;
    for (unsigned i = 0; i < 16; ++i) bits |= static_cast<unsigned>(((v_[i] == Cs) || ...)) << i;
    return bits;
#endif
  }

  // Stores the 16 characters at to: to must have 16 bytes to write.
  void store(char* to) const {
#if defined(__SSE2__)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), v_);
#else
    std::memcpy(to, v_, 16);
#endif
  }

 private:
#if defined(__SSE2__)
  __m128i v_;
#else
  char v_[16];
#endif
};

// ---- The plain forms: a character at a time, reading and writing only what they are given.
// The wide forms below give the same results; the tests hold them side by side.
namespace plain {

template <char... Stops>
std::size_t firstOf(const char* p, std::size_t n) {
  std::size_t i = 0;
  while (i < n && ((p[i] != Stops) && ...)) ++i;
  return i;
}

template <char... Stops>
std::size_t copyUpTo(char* to, const char* from, std::size_t n) {
  std::size_t i = 0;
  for (; i < n && ((from[i] != Stops) && ...); ++i) to[i] = from[i];
  return i;
}

template <char... Stops>
std::size_t runTo(const char* p) {
  std::size_t i = 0;
  while (((p[i] != Stops) && ...)) ++i;
  return i;
}

template <char C>
std::size_t runPast(const char* p) {
  std::size_t i = 0;
  while (p[i] == C) ++i;
  return i;
}

}  // namespace plain

// ---- The wide forms.

// The position of the first of the n characters at p that is one of Stops, or n when none is.
// Reads whole blocks of 16 from p up to the block holding the stop or the n-th character:
// p must have n bytes and kRoom - 1 more to read (16 at least when n is 1 to 16).
template <char... Stops>
std::size_t firstOf(const char* p, std::size_t n) {
  for (std::size_t i = 0; i < n; i += 16) {
    if (const unsigned bits = Chars16::load(p + i).matches<Stops...>()) {
      const std::size_t at = i + static_cast<std::size_t>(std::countr_zero(bits));
      return at < n ? at : n;
    }
  }
  return n;
}

// Copies the n characters at from to `to` up to the first that is one of Stops, and gives how
// many it copied (n when none is). Reads as firstOf does, and writes the blocks that it reads
// to the same places at to: `to` must have n bytes and kRoom - 1 more to write, and nothing
// that `to` holds past the characters copied is kept. The two may not overlap.
template <char... Stops>
std::size_t copyUpTo(char* to, const char* from, std::size_t n) {
  for (std::size_t i = 0; i < n; i += 16) {
    const Chars16 chars = Chars16::load(from + i);
    chars.store(to + i);
    if (const unsigned bits = chars.matches<Stops...>()) {
      const std::size_t at = i + static_cast<std::size_t>(std::countr_zero(bits));
      return at < n ? at : n;
    }
  }
  return n;
}

// The position of the first character at p that is one of Stops, with no bound: one of them
// must stand in p's buffer, and kRoom - 1 bytes of room behind it (a NUL among the Stops and a
// Padded buffer holding a NUL-terminated text give both).
template <char... Stops>
std::size_t runTo(const char* p) {
  for (std::size_t i = 0;; i += 16) {
    if (const unsigned bits = Chars16::load(p + i).matches<Stops...>())
      return i + static_cast<std::size_t>(std::countr_zero(bits));
  }
}

// The length of the run of C at p, with no bound: a character other than C must stand in p's
// buffer, and kRoom - 1 bytes of room behind it.
template <char C>
std::size_t runPast(const char* p) {
  for (std::size_t i = 0;; i += 16) {
    const unsigned other = ~Chars16::load(p + i).matches<C>() & 0xFFFFu;
    if (other != 0) return i + static_cast<std::size_t>(std::countr_zero(other));
  }
}

// Copies the n characters at from to `to` and zero-fills `to` up to its W bytes (n <= W), in
// one load and one store of W bytes, so that a word read of `to` soon after is served from that
// one store. W is 8 or 16: from must have W bytes to read and `to` W bytes to write.
template <std::size_t W>
void maskedCopy(char* to, const char* from, std::size_t n) {
  static_assert(W == 8 || W == 16);
  assert(n <= W);
  if constexpr (W == 8 && std::endian::native == std::endian::little) {
    // The first character is the lowest byte of the word: the bytes from n on are masked off.
    std::uint64_t w;
    std::memcpy(&w, from, 8);
    w &= words::lowBytes(n);
    std::memcpy(to, &w, 8);
#if defined(__SSE2__)
  } else if constexpr (W == 16) {
    const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    const __m128i kept =
        _mm_cmplt_epi8(_mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15),
                       _mm_set1_epi8(static_cast<char>(n)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_and_si128(chars, kept));
#endif
  } else {
    char b[W];
    std::memcpy(b, from, W);
    for (std::size_t i = n; i < W; ++i) b[i] = '\0';
    std::memcpy(to, b, W);
  }
}

// ---- Plain text for a markup page.

// True for the bytes a page takes as they are: printable ASCII but the four that markup
// reserves in text and quoted attributes (& < " ') and ], and tab, line feed and carriage
// return. > is plain there; ] is not, so that text never holds "]]>", which XML bars.
constexpr bool isPlainMarkupByte(unsigned char c) {
  if (c == '\t' || c == '\n' || c == '\r') return true;
  return c >= 0x20 && c < 0x7F && c != '&' && c != '<' && c != ']' && c != '"' && c != '\'';
}

// The bytes among the 16 at in that a markup page does not take as they are, as a mask: bit k
// set when byte k is not plain. in must have 16 bytes.
inline unsigned markupMask16(const char* in) {
#if defined(__SSE2__)
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
  const auto bytes = [](int c) { return _mm_set1_epi8(static_cast<char>(c)); };
  // Below 0x20, DEL, and 0x80 and up: one past each is, as a signed byte, below 0x21.
  __m128i special = _mm_cmplt_epi8(_mm_add_epi8(v, bytes(1)), bytes(0x21));
  // & and ' (0x26, 0x27), <, ] and ".
  special = _mm_or_si128(special, _mm_cmpeq_epi8(_mm_or_si128(v, bytes(1)), bytes(0x27)));
  special = _mm_or_si128(special, _mm_cmpeq_epi8(v, bytes('<')));
  special = _mm_or_si128(special, _mm_cmpeq_epi8(v, bytes(']')));
  special = _mm_or_si128(special, _mm_cmpeq_epi8(v, bytes('"')));
  // Tab and carriage return (0x09, 0x0D), and line feed are plain.
  const __m128i blank = _mm_or_si128(_mm_cmpeq_epi8(_mm_or_si128(v, bytes(4)), bytes(0x0D)),
                                     _mm_cmpeq_epi8(v, bytes('\n')));
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_andnot_si128(blank, special)));
#else
  unsigned mask = 0;
  for (unsigned k = 0; k < 16; ++k) {
    if (!isPlainMarkupByte(static_cast<unsigned char>(in[k]))) mask |= 1u << k;
  }
  return mask;
#endif
}

// ---- The choice of the AVX2 path.

// True when the environment variable QVN_NO_AVX2 is set to anything but an empty text or "0":
// the process then takes the paths of a processor without AVX2. Read at the first call only.
inline bool avx2TurnedOff() {
  static const bool off = [] {
    const char* v = std::getenv("QVN_NO_AVX2");  // NOLINT(concurrency-mt-unsafe): read once
    return v != nullptr && v[0] != '\0' && !(v[0] == '0' && v[1] == '\0');
  }();
  return off;
}

// True when the processor runs AVX2, so that the functions marked for it may be called (false
// where this build has none), whatever QVN_NO_AVX2 says.
inline bool processorHasAvx2() {
#if defined(QVN_WIDE_AVX2)
  static const bool has = __builtin_cpu_supports("avx2");  // the machine's, not a run's
  return has;
#else
  return false;
#endif
}

// True when the AVX2 path is taken: the processor runs AVX2 and QVN_NO_AVX2 does not turn it
// off. The same answer for the whole process.
inline bool hasAvx2() {
  static const bool taken = processorHasAvx2() && !avx2TurnedOff();
  return taken;
}

#if defined(QVN_WIDE_AVX2)

// markupMask16 of 32 bytes at once, on an AVX2 processor (hasAvx2()): bit k set when byte k of
// the 32 at in is not plain. Each byte's low and high half pick a set of classes from a table
// each; the byte is not plain where the two sets meet. Three constants, so that a loop keeps
// them in registers.
[[gnu::target("avx2")]] inline unsigned markupMask32Avx2(const char* in) {
  // The classes: 1 a control below 0x20 other than tab, line feed and carriage return; 2 every
  // byte of its high half (0x10 to 0x1F, 0x80 and up); 4 " & '; 8 <; 16 DEL; 32 ].
  const __m256i byLow = _mm256_setr_epi8(                 // low half 0 to F
      3, 3, 7, 3, 3, 3, 7, 7, 3, 2, 2, 3, 11, 34, 3, 19,  //
      3, 3, 7, 3, 3, 3, 7, 7, 3, 2, 2, 3, 11, 34, 3, 19);
  const __m256i byHigh = _mm256_setr_epi8(               // high half 0 to F
      1, 2, 4, 8, 0, 32, 0, 16, 2, 2, 2, 2, 2, 2, 2, 2,  //
      1, 2, 4, 8, 0, 32, 0, 16, 2, 2, 2, 2, 2, 2, 2, 2);
  const __m256i halves = _mm256_set1_epi8(0x0F);
  const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in));
  const __m256i low = _mm256_shuffle_epi8(byLow, _mm256_and_si256(v, halves));
  const __m256i high =
      _mm256_shuffle_epi8(byHigh, _mm256_and_si256(_mm256_srli_epi16(v, 4), halves));
  const __m256i plain = _mm256_cmpeq_epi8(_mm256_and_si256(low, high), _mm256_setzero_si256());
  return ~static_cast<unsigned>(_mm256_movemask_epi8(plain));
}
#endif

}  // namespace qvn::wide
