// Copies, compares and keys of short texts (calls, prefixes, multiplier keys) a machine word at
// a time, in overlapping loads; the number at the start of 8 bytes; no read past what is given.
#pragma once

#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace qvn::words {

// A word of the first n of its 8 bytes (n 0 to 8), as the bytes lie in a word read by load8.
// Taken from a table: one load, and no shift of a word by 64 for n = 8.
inline constexpr std::uint64_t kLowBytes[9] = {0,
                                               0xFF,
                                               0xFFFF,
                                               0xFFFFFF,
                                               0xFFFFFFFF,
                                               0xFFFFFFFFFF,
                                               0xFFFFFFFFFFFF,
                                               0xFFFFFFFFFFFFFF,
                                               0xFFFFFFFFFFFFFFFF};
constexpr std::uint64_t lowBytes(std::size_t n) {
  assert(n <= 8);
  return kLowBytes[n];
}

// The 8 bytes at p as a word whose lowest byte is the first, on any machine: p must have 8
// bytes to read.
inline std::uint64_t load8(const char* p) {
  std::uint64_t w;
  std::memcpy(&w, p, 8);
  if constexpr (std::endian::native == std::endian::big) {
    std::uint64_t r = 0;
    for (int i = 0; i < 8; ++i) r |= ((w >> (8 * i)) & 0xFF) << (8 * (7 - i));
    w = r;
  }
  return w;
}

// ---- Copies and compares of n characters (any n), reading and writing only those n.

// Up to 16 characters go as two overlapping loads and two stores, the loads first, so that
// source and target may overlap.
template <typename Word>
void copyPair(char* to, const char* from, std::size_t n) {
  Word head, tail;
  std::memcpy(&head, from, sizeof head);
  std::memcpy(&tail, from + n - sizeof tail, sizeof tail);
  std::memcpy(to, &head, sizeof head);
  std::memcpy(to + n - sizeof tail, &tail, sizeof tail);
}

// Copies the n characters at from to `to` as memmove does.
inline void copyText(char* to, const char* from, std::size_t n) {
  if (n >= 8 && n <= 16) {
    copyPair<std::uint64_t>(to, from, n);
  } else if (n >= 4 && n < 8) {
    copyPair<std::uint32_t>(to, from, n);
  } else if (n >= 2 && n < 4) {
    copyPair<std::uint16_t>(to, from, n);
  } else if (n == 1) {
    to[0] = from[0];
  } else if (n > 16) {
    std::memmove(to, from, n);
  }
}

template <typename Word>
bool samePair(const char* a, const char* b, std::size_t n) {
  Word a1, a2, b1, b2;
  std::memcpy(&a1, a, sizeof a1);
  std::memcpy(&b1, b, sizeof b1);
  std::memcpy(&a2, a + n - sizeof a2, sizeof a2);
  std::memcpy(&b2, b + n - sizeof b2, sizeof b2);
  return ((a1 ^ b1) | (a2 ^ b2)) == 0;
}

// True when the n characters at a and at b are the same; compared as copyText copies them.
inline bool sameText(const char* a, const char* b, std::size_t n) {
  if (n >= 8 && n <= 16) return samePair<std::uint64_t>(a, b, n);
  if (n >= 4 && n < 8) return samePair<std::uint32_t>(a, b, n);
  if (n >= 2 && n < 4) return samePair<std::uint16_t>(a, b, n);
  if (n == 1) return a[0] == b[0];
  return n == 0 || std::memcmp(a, b, n) == 0;
}

inline bool sameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && sameText(a.data(), b.data(), b.size());  // b: often a literal
}

// ---- The key of a text: its n characters (n at most kKeyText) zero-filled to 15 bytes and n in
// the 16th, as two words, the first character in the lowest byte of lo. Two keys are equal
// exactly when their texts are.

inline constexpr std::size_t kKeyText = 15;

struct KeyWords {
  std::uint64_t lo = 0, hi = 0;
  bool operator==(const KeyWords&) const = default;
};

namespace plain {
// The key put together a character at a time.
inline KeyWords keyOf(const char* p, std::size_t n) {
  KeyWords k;
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint64_t c = static_cast<unsigned char>(p[i]);
    if (i < 8) {
      k.lo |= c << (8 * i);
    } else {
      k.hi |= c << (8 * (i - 8));
    }
  }
  k.hi |= std::uint64_t{n} << 56;
  return k;
}
}  // namespace plain

// The key of the n characters at p (n at most kKeyText); reads only those n. The characters go
// straight into the two words, in overlapping loads, so that no byte-wise copy has to be read
// back as a word.
inline KeyWords keyOf(const char* p, std::size_t n) {
  assert(n <= kKeyText);
  if constexpr (std::endian::native != std::endian::little) return plain::keyOf(p, n);
  KeyWords k;
  if (n >= 8) {
    std::memcpy(&k.lo, p, 8);
    if (n > 8) {  // the last 8 characters, shifted down to the ones past the first 8
      std::uint64_t w;
      std::memcpy(&w, p + n - 8, 8);
      k.hi = w >> (8 * (16 - n));  // a shift of 8 to 56
    }
  } else if (n >= 4) {  // the first 4 and the last 4 characters, overlapping
    std::uint32_t a, b;
    std::memcpy(&a, p, 4);
    std::memcpy(&b, p + n - 4, 4);
    k.lo = a | (std::uint64_t{b} << (8 * (n - 4)));
  } else if (n > 0) {
    k.lo = std::uint64_t{static_cast<unsigned char>(p[0])} |
           std::uint64_t{static_cast<unsigned char>(p[n / 2])} << (8 * (n / 2)) |
           std::uint64_t{static_cast<unsigned char>(p[n - 1])} << (8 * (n - 1));
  }
  k.hi |= std::uint64_t{n} << 56;
  return k;
}

// The key of the first n characters of the text whose key is k (n at most its length).
constexpr KeyWords cutKey(KeyWords k, std::size_t n) {
  assert(n <= (k.hi >> 56));
  if (n < 8) {
    k.lo &= lowBytes(n);
    k.hi = 0;
  } else {
    k.hi &= lowBytes(n - 8);  // at most 7 bytes: the old length goes too
  }
  k.hi |= std::uint64_t{n} << 56;
  return k;
}

// ---- The number at the start of a short text.

namespace plain {
inline long leadingNumber8(const char* p) {
  long v = 0;
  for (int i = 0; i < 8 && p[i] >= '0' && p[i] <= '9'; ++i) v = v * 10 + (p[i] - '0');
  return v;
}
}  // namespace plain

// The number that the digits at the start of the 8 bytes at p spell (0 when the first is no
// digit; all 8 may be digits). p must have 8 bytes to read.
inline long leadingNumber8(const char* p) {
  // The first character is the lowest byte. A byte that is no digit gets its high bit set by
  // one of the two sums; a carry or borrow between bytes only starts at such a byte, so the
  // lowest flagged byte is the first non-digit.
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  const std::uint64_t x = load8(p);
  const std::uint64_t flagged = ((x - 0x30 * kOnes) | (x + 0x46 * kOnes)) & (0x80 * kOnes);
  const std::size_t digits = static_cast<std::size_t>(std::countr_zero(flagged)) / 8;  // 0 to 8
  if (digits == 0) return 0;
  // The digits' values, moved up so that zeros stand before them as leading digits; then each
  // pair, each four and the eight are combined in turn.
  std::uint64_t v = ((x - 0x30 * kOnes) & lowBytes(digits)) << (8 * (8 - digits));
  v = (v * 2561) >> 8 & 0x00FF00FF00FF00FFull;
  v = (v * 6553601) >> 16 & 0x0000FFFF0000FFFFull;
  return static_cast<long>((v * 42949672960001ull) >> 32);
}

// ---- A text between two others.

// Writes head, the n characters of a text kept in a buffer of W bytes, and tail one after
// another at out, and gives their length. The text goes as all W bytes of its buffer and tail
// over what follows its n, in three copies of fixed sizes: `text` must have W bytes to read
// and out head.size() + W + tail.size() bytes to write; n at most W.
template <std::size_t W>
std::size_t joinFixed(char* out, std::string_view head, const char* text, std::size_t n,
                      std::string_view tail) {
  assert(n <= W);
  std::memcpy(out, head.data(), head.size());
  std::memcpy(out + head.size(), text, W);
  std::memcpy(out + head.size() + n, tail.data(), tail.size());
  return head.size() + n + tail.size();
}

}  // namespace qvn::words
