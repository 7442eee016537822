// FixedText<N>: a NUL-terminated text in a fixed array of N bytes, holding at most N-1 characters.
// Every write into a store text goes through it, so no copy can run past a field.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "base/short_texts.h"
#include "base/wide.h"

namespace qvn {

using words::copyText;
using words::sameText;

template <std::size_t N>
class FixedText {
  static_assert(N >= 2 && N <= 65535);

 public:
  static constexpr std::size_t kCapacity = N - 1;  // characters it can hold

  // Zero-filled whole, so that a wide read of a text set since (a scan of 16 bytes at once)
  // finds defined bytes past its NUL.
  FixedText() : b_{} {}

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
    assert(n <= kCapacity);
    if constexpr (N == 8 || N == 16) {
      wide::maskedCopy<N>(b_, from, n);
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

// The decimal value of the leading digits of a text (0 when it begins with no digit).
inline long leadingNumber(const char* text) {
  long v = 0;
  for (const char* p = text;; ++p) {
    const unsigned digit = static_cast<unsigned char>(*p) - unsigned{'0'};
    if (digit > 9) break;
    v = v * 10 + static_cast<long>(digit);
    if (v > 100000000L) break;  // no stored field has more digits than that
  }
  return v;
}

// The same for a text of at most 7 characters (the time and the frequency), read as one word:
// its NUL (and the zeros after it) end the digits.
inline long leadingNumber(const FixedText<8>& text) { return words::leadingNumber8(text.c_str()); }

}  // namespace qvn
