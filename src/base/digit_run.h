// The run of digits at the start of 8 bytes, its length and its number, read as one word: the
// whole kHz of a QSO's frequency, read for every counted QSO.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "base/short_texts.h"

namespace qvn::words {

// The digits that begin a text: how many (0 to 8) and the number they spell.
struct DigitRun {
  std::uint32_t value = 0;  // 0 when length is 0; at most 99,999,999
  int length = 0;           // 8 also when more digits follow the eighth
};

namespace plain {
// digitRun8, a character at a time: the twin that the tests hold the word's reading against.
inline DigitRun digitRun8(const char* p) {
  DigitRun run;
  while (run.length < 8 && p[run.length] >= '0' && p[run.length] <= '9')
    run.value = run.value * 10 + static_cast<std::uint32_t>(p[run.length++] - '0');
  return run;
}
}  // namespace plain

// The digits at the start of the 8 bytes at p, as plain::digitRun8 reads them: "14025 CW" is
// {14025, 5}, "7003.5" {7003, 4}, "123456789" {12345678, 8}, "CW" {0, 0}. p must have 8 bytes to
// read, whatever stands after a NUL among them (a NUL ends the run as any other non-digit does):
// a text in a wide::Padded buffer may be read from any of its characters.
inline DigitRun digitRun8(const char* p) {
  // As leadingNumber8: the lowest byte is the first character; a byte that is no digit gets its
  // high bit set by one of the two sums, and a carry or borrow between bytes starts only at
  // such a byte, so the lowest flagged byte is the first non-digit.
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  const std::uint64_t x = load8(p);
  const std::uint64_t flagged = ((x - 0x30 * kOnes) | (x + 0x46 * kOnes)) & (0x80 * kOnes);
  const int length = std::countr_zero(flagged) / 8;  // 0 to 8 (64 / 8 when none is flagged)
  if (length == 0) return {};
  // The digits' values moved up, zeros before them as leading digits; then each pair, each
  // four and the eight combined in turn.
  std::uint64_t v = ((x - 0x30 * kOnes) & lowBytes(static_cast<std::size_t>(length)))
                    << (8 * (8 - length));
  v = (v * 2561) >> 8 & 0x00FF00FF00FF00FFull;
  v = (v * 6553601) >> 16 & 0x0000FFFF0000FFFFull;
  return {static_cast<std::uint32_t>((v * 42949672960001ull) >> 32), length};
}

}  // namespace qvn::words
