// FixedText<N>: a NUL-terminated text in a fixed array of N bytes, holding at most N-1 characters.
// Every write into a store text goes through it, so no copy can run past a field.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace qvn {

template <std::size_t N>
class FixedText {
 public:
  static constexpr std::size_t kCapacity = N - 1;  // characters it can hold

  FixedText() { b_[0] = '\0'; }

  // Replaces the text, cut to the capacity.
  void set(std::string_view s) {
    std::size_t n = s.size() < kCapacity ? s.size() : kCapacity;
    std::memcpy(b_, s.data(), n);
    b_[n] = '\0';
  }
  void clear() { b_[0] = '\0'; }

  // Stores character c at position pos and ends the text right after it (the field scanner's
  // write). A position at or past the capacity stores nothing.
  void putAt(std::size_t pos, char c) {
    if (pos >= kCapacity) return;
    b_[pos] = c;
    b_[pos + 1] = '\0';
  }

  const char* c_str() const { return b_; }
  std::size_t size() const { return std::strlen(b_); }
  bool empty() const { return b_[0] == '\0'; }
  std::string_view view() const { return std::string_view(b_, size()); }
  char operator[](std::size_t i) const { return i < N ? b_[i] : '\0'; }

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
  char b_[N];
};

}  // namespace qvn
