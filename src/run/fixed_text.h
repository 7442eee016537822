// FixedText<N>: a NUL-terminated text in a fixed array of N bytes, holding at most N-1 characters.
// Every write into a store text goes through it, so no copy can run past a field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace qvn {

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
    std::memmove(b_, s.data(), n);
    b_[n] = '\0';
    len_ = static_cast<std::uint16_t>(n);
  }
  void clear() {
    b_[0] = '\0';
    len_ = 0;
  }

  // Stores character c at position pos and ends the text right after it (the keyword copy of
  // a header line). A position past the end of the text or at the capacity stores nothing.
  void putAt(std::size_t pos, char c) {
    if (pos >= kCapacity || pos > len_ || c == '\0') return;
    b_[pos] = c;
    b_[pos + 1] = '\0';
    len_ = static_cast<std::uint16_t>(pos + 1);
  }

  const char* c_str() const { return b_; }
  // The text up to its first NUL (a NUL stored inside ends it, as in every C text).
  std::size_t size() const { return len_; }
  bool empty() const { return len_ == 0; }
  std::string_view view() const { return std::string_view(b_, len_); }
  char operator[](std::size_t i) const { return i < len_ ? b_[i] : '\0'; }

  bool operator==(std::string_view s) const { return view() == s; }
  template <std::size_t M>
  bool operator==(const FixedText<M>& o) const {
    return view() == o.view();
  }
  // The first characters equal keyword over its full length (a shorter text fails).
  bool beginsWith(std::string_view keyword) const {
    return view().substr(0, keyword.size()) == keyword;
  }
  bool contains(std::string_view part) const { return view().find(part) != std::string_view::npos; }

 private:
  std::uint16_t len_ = 0;
  char b_[N];
};

}  // namespace qvn
