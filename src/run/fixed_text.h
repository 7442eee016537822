// FixedText<N>: a NUL-terminated text in a fixed array of N bytes, holding at most N-1 characters.
// Every write into a store text goes through it, so no copy can run past a field.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qvn {

// Copies n characters as memmove does. Most texts are a few characters long: up to 16 go
// as two overlapping loads and two stores, the loads first, so source and target may overlap.
template <typename Word>
void copyPair(char* to, const char* from, std::size_t n) {
  Word head, tail;
  std::memcpy(&head, from, sizeof head);
  std::memcpy(&tail, from + n - sizeof tail, sizeof tail);
  std::memcpy(to, &head, sizeof head);
  std::memcpy(to + n - sizeof tail, &tail, sizeof tail);
}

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

// True when the n characters at a and at b are the same; compared as copyText copies them.
template <typename Word>
bool samePair(const char* a, const char* b, std::size_t n) {
  Word a1, a2, b1, b2;
  std::memcpy(&a1, a, sizeof a1);
  std::memcpy(&b1, b, sizeof b1);
  std::memcpy(&a2, a + n - sizeof a2, sizeof a2);
  std::memcpy(&b2, b + n - sizeof b2, sizeof b2);
  return ((a1 ^ b1) | (a2 ^ b2)) == 0;
}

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

template <std::size_t N>
class FixedText {
  static_assert(N >= 2 && N <= 65535);

 public:
  static constexpr std::size_t kCapacity = N - 1;  // characters it can hold

  FixedText() { b_[0] = '\0'; }

  // Replaces the text, cut to the capacity. s holds no NUL (a NUL ends every text it is taken
  // from: a line of the log, a field of the country file).
  void set(std::string_view s) {
    std::size_t n = s.size() < kCapacity ? s.size() : kCapacity;
    copyText(b_, s.data(), n);
    b_[n] = '\0';
    len_ = static_cast<std::uint16_t>(n);
  }
  // Replaces the text with the n characters at from (n at most the capacity), copying all N
  // bytes at from in one go: from must have N bytes to read. A text of 8 or 16 bytes is put
  // together in a register, its NUL and the zeros after it included, and stored at once, so
  // that a word read of it soon after is served from that one store.
  void setFrom(const char* from, std::size_t n) {
    if constexpr (N == 8 && std::endian::native == std::endian::little) {
      std::uint64_t w;
      std::memcpy(&w, from, 8);
      w &= (std::uint64_t{1} << (8 * n)) - 1;  // n is at most 7
      std::memcpy(b_, &w, 8);
#if defined(__SSE2__)
    } else if constexpr (N == 16) {
      const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
      const __m128i kept =
          _mm_cmplt_epi8(_mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15),
                         _mm_set1_epi8(static_cast<char>(n)));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(b_), _mm_and_si128(chars, kept));
#endif
    } else {
      std::memcpy(b_, from, N);
      b_[n] = '\0';
    }
    len_ = static_cast<std::uint16_t>(n);
  }
  void clear() {
    b_[0] = '\0';
    len_ = 0;
  }

  const char* c_str() const { return b_; }
  // The text up to its first NUL (a NUL stored inside ends it, as in every C text).
  std::size_t size() const { return len_; }
  bool empty() const { return len_ == 0; }
  std::string_view view() const { return std::string_view(b_, len_); }
  char operator[](std::size_t i) const { return i < len_ ? b_[i] : '\0'; }

  bool operator==(std::string_view s) const { return sameText(view(), s); }
  template <std::size_t M>
  bool operator==(const FixedText<M>& o) const {
    return sameText(view(), o.view());
  }
  // The first characters equal keyword over its full length (a shorter text fails).
  bool beginsWith(std::string_view keyword) const {
    return len_ >= keyword.size() && sameText(b_, keyword.data(), keyword.size());
  }
  bool contains(std::string_view part) const { return view().find(part) != std::string_view::npos; }

 private:
  std::uint16_t len_ = 0;
  char b_[N];
};

}  // namespace qvn
