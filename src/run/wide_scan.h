// The first byte of a small set within a run of characters, found 16 at a time with SSE2
// (and a byte at a time where the machine has none), and a copy that stops there.
#pragma once

#include <bit>
#include <cstddef>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qvn {

// The position of the first of the n characters at p that is one of Stops, or n when none is.
// The wide form reads up to 15 bytes past the n: the buffer must have that room.
template <char... Stops>
inline std::size_t firstOf(const char* p, std::size_t n) {
#if defined(__SSE2__)
  for (std::size_t i = 0; i < n; i += 16) {
    const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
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
  while (i < n && ((p[i] != Stops) && ...)) ++i;
  return i;
#endif
}

// Copies the n characters at from to `to` up to the first that is one of Stops, and returns
// how many it copied. The wide form copies 16 at a time: it reads up to 15 bytes past the n
// and writes up to 15 past what it copies, so both buffers must have that room.
template <char... Stops>
inline std::size_t copyUpTo(char* to, const char* from, std::size_t n) {
#if defined(__SSE2__)
  for (std::size_t i = 0; i < n; i += 16) {
    const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), chars);
    __m128i hits = _mm_setzero_si128();
    ((hits = _mm_or_si128(hits, _mm_cmpeq_epi8(chars, _mm_set1_epi8(Stops)))), ...);
    if (const unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(hits))) {
      const std::size_t at = i + static_cast<std::size_t>(std::countr_zero(bits));
      return at < n ? at : n;
    }
  }
  return n;
#else
  const std::size_t run = firstOf<Stops...>(from, n);
  for (std::size_t i = 0; i < run; ++i) to[i] = from[i];
  return run;
#endif
}

}  // namespace qvn
