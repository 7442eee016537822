// The first byte of a small set within a run of characters, found 16 at a time with SSE2
// (and a byte at a time where the machine has none), and a copy that stops there.
#pragma once

#include <bit>
#include <cstddef>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qvn {

namespace wide {

// The position of the first of the n characters at from that is one of Stops, or n; with
// Copy, the characters before it are copied to `to` on the way. The wide form reads up to 15
// bytes past the n and, with Copy, writes up to 15 past what it copies.
template <bool Copy, char... Stops>
inline std::size_t runTo(char* to, const char* from, std::size_t n) {
#if defined(__SSE2__)
  for (std::size_t i = 0; i < n; i += 16) {
    const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
    if constexpr (Copy) _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), chars);
    __m128i hits = _mm_setzero_si128();
    ((hits = _mm_or_si128(hits, _mm_cmpeq_epi8(chars, _mm_set1_epi8(Stops)))), ...);
    if (const unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(hits))) {
      const std::size_t at = i + static_cast<std::size_t>(std::countr_zero(bits));
      return at < n ? at : n;
    }
  }
  return n;
#else
  std::size_t i = 0;
  for (; i < n && ((from[i] != Stops) && ...); ++i) {
    if constexpr (Copy) to[i] = from[i];
  }
  return i;
#endif
}

}  // namespace wide

// The position of the first of the n characters at p that is one of Stops, or n when none is.
// The buffer must have room for 15 bytes read past the n.
template <char... Stops>
inline std::size_t firstOf(const char* p, std::size_t n) {
  return wide::runTo<false, Stops...>(nullptr, p, n);
}

// Copies the n characters at from to `to` up to the first that is one of Stops, and returns
// how many it copied. Both buffers must have room for 15 bytes past: read from, written to.
template <char... Stops>
inline std::size_t copyUpTo(char* to, const char* from, std::size_t n) {
  return wide::runTo<true, Stops...>(to, from, n);
}

}  // namespace qvn
