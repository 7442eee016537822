// TextMap: short texts (prefixes, calls, multiplier keys, names) to numbers, in one flat
// open-addressed array, so that a search neither allocates nor hashes more than the text.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "run/fixed_text.h"

namespace qvn {

class TextMap {
 public:
  // No table it stands beside holds a longer text: a longer one is never stored or found.
  static constexpr std::size_t kMaxText = 15;

  // Makes room for `texts` texts without growing on the way; a map grows by itself otherwise.
  void reserve(std::size_t texts) {
    std::size_t want = 16;
    while (want * 7 < texts * 10) want *= 2;
    if (want > slots_.size()) rehash(want);
  }
  void clear() {
    std::fill(slots_.begin(), slots_.end(), Slot{});
    count_ = 0;
  }
  std::size_t size() const { return count_; }

  // The text zero-filled to 15 bytes, its length in the 16th: two words compare it whole.
  struct Key {
    std::uint64_t lo = 0, hi = 0;
    bool operator==(const Key&) const = default;
  };
  // The key of text; text holds at most kMaxText characters.
  static Key keyOf(std::string_view text) {
    const std::size_t n = text.size() < kMaxText ? text.size() : kMaxText;
    unsigned char b[16] = {};
    copyText(reinterpret_cast<char*>(b), text.data(), n);
    b[15] = static_cast<unsigned char>(n);
    Key k;
    std::memcpy(&k.lo, b, 8);
    std::memcpy(&k.hi, b + 8, 8);
    return k;
  }
  // The key of the first n characters of the text of k (n at most its length).
  static Key cut(Key k, std::size_t n) {
    if constexpr (std::endian::native == std::endian::little) {
      // The first character is the lowest byte of lo: the bytes from n on are masked off.
      if (n < 8) {
        k.lo &= n == 0 ? 0 : ~std::uint64_t{0} >> (64 - 8 * n);
        k.hi = 0;
      } else {
        k.hi &= n == 8 ? 0 : ~std::uint64_t{0} >> (64 - 8 * (n - 8));
      }
      k.hi |= std::uint64_t{n} << 56;
      return k;
    } else {
      unsigned char b[16];
      std::memcpy(b, &k.lo, 8);
      std::memcpy(b + 8, &k.hi, 8);
      for (std::size_t i = n; i < 15; ++i) b[i] = 0;
      b[15] = static_cast<unsigned char>(n);
      std::memcpy(&k.lo, b, 8);
      std::memcpy(&k.hi, b + 8, 8);
      return k;
    }
  }

  // The number stored for text, or 0 when it holds none (stored numbers are never 0).
  int find(std::string_view text) const {
    if (text.empty() || text.size() > kMaxText) return 0;
    return find(keyOf(text));
  }
  int find(const Key& k) const {
    if (slots_.empty()) return 0;
    for (std::size_t i = hashOf(k) & mask(); slots_[i].value != 0; i = (i + 1) & mask()) {
      if (slots_[i].key == k) return slots_[i].value;
    }
    return 0;
  }

  // Stores value for text unless it holds text already (the first one stays); value > 0.
  void emplace(std::string_view text, int value) { put(text, value, false); }
  // Stores value for text, replacing what it held; value > 0.
  void assign(std::string_view text, int value) { put(text, value, true); }

 private:
  struct Slot {
    Key key;
    int value = 0;  // 0: a free slot
  };

  static std::size_t hashOf(const Key& k) {
    std::uint64_t h = (k.lo * 0x9E3779B97F4A7C15ull) ^ std::rotl(k.hi * 0xC2B2AE3D27D4EB4Full, 31);
    return static_cast<std::size_t>(h ^ (h >> 29));
  }
  std::size_t mask() const { return slots_.size() - 1; }

  void put(std::string_view text, int value, bool replace) {
    if (text.empty() || text.size() > kMaxText || value == 0) return;
    // At most 70 % full, so that a search soon meets a free slot.
    if ((count_ + 1) * 10 > slots_.size() * 7) rehash(slots_.empty() ? 16 : slots_.size() * 2);
    const Key k = keyOf(text);
    std::size_t i = hashOf(k) & mask();
    for (; slots_[i].value != 0; i = (i + 1) & mask()) {
      if (slots_[i].key == k) {
        if (replace) slots_[i].value = value;
        return;
      }
    }
    slots_[i] = Slot{k, value};
    ++count_;
  }

  void rehash(std::size_t slots) {
    std::vector<Slot> old(slots, Slot{});
    old.swap(slots_);
    for (const Slot& s : old) {
      if (s.value == 0) continue;
      std::size_t i = hashOf(s.key) & mask();
      while (slots_[i].value != 0) i = (i + 1) & mask();
      slots_[i] = s;
    }
  }

  std::vector<Slot> slots_;
  std::size_t count_ = 0;
};

}  // namespace qvn
