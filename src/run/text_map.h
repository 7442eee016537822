// Short texts (prefixes, calls, multiplier keys, names) to values, in one flat open-addressed
// array, so that a search neither allocates nor hashes more than the text. TextMap: to numbers.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "run/fixed_text.h"

namespace qvn {

// The text zero-filled to 15 bytes, its length in the 16th: two words compare it whole.
struct TextKey {
  // No table a map stands beside holds a longer text: a longer one is never stored or found.
  static constexpr std::size_t kMaxText = 15;
  std::uint64_t lo = 0, hi = 0;
  bool operator==(const TextKey&) const = default;

  // The key of text, cut to kMaxText characters.
  static TextKey of(std::string_view text) {
    const std::size_t n = text.size() < kMaxText ? text.size() : kMaxText;
    unsigned char b[16] = {};
    copyText(reinterpret_cast<char*>(b), text.data(), n);
    b[15] = static_cast<unsigned char>(n);
    TextKey k;
    std::memcpy(&k.lo, b, 8);
    std::memcpy(&k.hi, b + 8, 8);
    return k;
  }

  // The key of the first n characters of this key's text (n at most its length).
  TextKey cut(std::size_t n) const {
    TextKey k = *this;
    if constexpr (std::endian::native == std::endian::little) {
      // The first character is the lowest byte of lo: the bytes from n on are masked off.
      if (n < 8) {
        k.lo &= n == 0 ? 0 : ~std::uint64_t{0} >> (64 - 8 * n);
        k.hi = 0;
      } else {
        k.hi &= n == 8 ? 0 : ~std::uint64_t{0} >> (64 - 8 * (n - 8));
      }
      k.hi |= std::uint64_t{n} << 56;
    } else {
      unsigned char b[16];
      std::memcpy(b, &k.lo, 8);
      std::memcpy(b + 8, &k.hi, 8);
      for (std::size_t i = n; i < 15; ++i) b[i] = 0;
      b[15] = static_cast<unsigned char>(n);
      std::memcpy(&k.lo, b, 8);
      std::memcpy(&k.hi, b + 8, 8);
    }
    return k;
  }

  std::size_t hash() const {
    std::uint64_t h = (lo * 0x9E3779B97F4A7C15ull) ^ std::rotl(hi * 0xC2B2AE3D27D4EB4Full, 31);
    return static_cast<std::size_t>(h ^ (h >> 29));
  }
};

// Texts of 1 to 15 characters to values; a value starts as Value{} when its text is added.
// Beside the slots lies a byte per slot: 0 for a free slot, else its key's tag (the high bit
// and 7 bits of the hash that the slot's position does not give). A search runs over these
// bytes, which lie together, and reads a slot's key only where the tag matches: a text the map
// does not hold mostly costs no read of a slot at all.
template <typename Value>
class FlatTextMap {
 public:
  // Makes room for `texts` texts without growing on the way; a map grows by itself otherwise.
  void reserve(std::size_t texts) {
    std::size_t want = 16;
    while (want * 7 < texts * 10) want *= 2;
    if (want > slots_.size()) rehash(want);
  }
  void clear() {
    std::fill(slots_.begin(), slots_.end(), Slot{});
    std::fill(tags_.begin(), tags_.end(), std::uint8_t{0});
    count_ = 0;
  }
  std::size_t size() const { return count_; }

  // The value stored for the text of k, or nullptr when the map holds none.
  const Value* find(const TextKey& k) const {
    if (slots_.empty()) return nullptr;
    const std::size_t h = k.hash();
    const std::uint8_t tag = tagOf(h);
    for (std::size_t i = h & mask(); tags_[i] != 0; i = (i + 1) & mask()) {
      if (tags_[i] == tag && slots_[i].key == k) return &slots_[i].value;
    }
    return nullptr;
  }

  // The value stored for the text of k, added as Value{} when the map holds none. The key is
  // of a text of 1 to 15 characters.
  Value& at(const TextKey& k) {
    // At most 70 % full, so that a search soon meets a free slot.
    if ((count_ + 1) * 10 > slots_.size() * 7) rehash(slots_.empty() ? 16 : slots_.size() * 2);
    const std::size_t h = k.hash();
    const std::uint8_t tag = tagOf(h);
    std::size_t i = h & mask();
    for (; tags_[i] != 0; i = (i + 1) & mask()) {
      if (tags_[i] == tag && slots_[i].key == k) return slots_[i].value;
    }
    tags_[i] = tag;
    slots_[i].key = k;
    ++count_;
    return slots_[i].value;
  }

 private:
  struct Slot {
    TextKey key;
    Value value{};
  };
  static std::uint8_t tagOf(std::size_t h) {
    return static_cast<std::uint8_t>(0x80u | (static_cast<std::uint64_t>(h) >> 57));
  }
  std::size_t mask() const { return slots_.size() - 1; }

  void rehash(std::size_t slots) {
    std::vector<Slot> old(slots, Slot{});
    std::vector<std::uint8_t> oldTags(slots, 0);
    old.swap(slots_);
    oldTags.swap(tags_);
    for (std::size_t j = 0; j < old.size(); ++j) {
      if (oldTags[j] == 0) continue;
      std::size_t i = old[j].key.hash() & mask();
      while (tags_[i] != 0) i = (i + 1) & mask();
      tags_[i] = oldTags[j];
      slots_[i] = old[j];
    }
  }

  std::vector<Slot> slots_;
  std::vector<std::uint8_t> tags_;
  std::size_t count_ = 0;
};

// Texts to numbers, never 0: find gives 0 for a text the map does not hold.
class TextMap {
 public:
  static constexpr std::size_t kMaxText = TextKey::kMaxText;

  void reserve(std::size_t texts) { map_.reserve(texts); }
  void clear() { map_.clear(); }
  std::size_t size() const { return map_.size(); }

  int find(std::string_view text) const {
    if (!storable(text)) return 0;
    return find(TextKey::of(text));
  }
  int find(const TextKey& key) const {
    const int* v = map_.find(key);
    return v ? *v : 0;
  }
  // Stores value for text unless it holds text already (the first one stays); value > 0.
  void emplace(std::string_view text, int value) {
    if (!storable(text) || value == 0) return;
    int& v = map_.at(TextKey::of(text));
    if (v == 0) v = value;
  }
  // Stores value for text, replacing what it held; value > 0.
  void assign(std::string_view text, int value) {
    if (!storable(text) || value == 0) return;
    map_.at(TextKey::of(text)) = value;
  }

 private:
  static bool storable(std::string_view text) { return !text.empty() && text.size() <= kMaxText; }
  FlatTextMap<int> map_;
};

}  // namespace qvn
