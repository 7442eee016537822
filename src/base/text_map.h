// Short texts (prefixes, calls, multiplier keys, names) to values, in one flat open-addressed
// array, so that a search neither allocates nor hashes more than the text. TextMap: to numbers.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string_view>
#include <vector>

#include "base/short_texts.h"

namespace qvn {

// The text zero-filled to 15 bytes, its length in the 16th: two words compare it whole.
struct TextKey {
  // No table a map stands beside holds a longer text: a longer one is never stored or found.
  static constexpr std::size_t kMaxText = words::kKeyText;
  std::uint64_t lo = 0, hi = 0;
  bool operator==(const TextKey&) const = default;

  TextKey() = default;
  explicit TextKey(const words::KeyWords& w) : lo(w.lo), hi(w.hi) {}

  // The key of text, cut to kMaxText characters; reads only those characters.
  static TextKey of(std::string_view text) {
    const std::size_t n = text.size() < kMaxText ? text.size() : kMaxText;
    return TextKey(words::keyOf(text.data(), n));
  }

  // The key of the first n characters of this key's text (n at most its length).
  TextKey cut(std::size_t n) const { return TextKey(words::cutKey({lo, hi}, n)); }

  std::size_t hash() const {
    std::uint64_t h = (lo * 0x9E3779B97F4A7C15ull) ^ std::rotl(hi * 0xC2B2AE3D27D4EB4Full, 31);
    return static_cast<std::size_t>(h ^ (h >> 29));
  }
};

// Texts of 1 to 15 characters to values; a value starts as Value{} when its text is added.
// The texts and their values lie in a dense array in the order they were added; the search
// runs over a table at most half full of 32-bit slots beside it. A slot is 0 when free, else
// the text's tag (8 bits of its hash that the slot's position does not give, the high one set)
// and its place in the array: a text the map does not hold mostly costs no read of the array.
// A place has 24 bits: far more texts than any table a map stands beside (a few thousand).
template <typename Value>
class FlatTextMap {
 public:
  // Makes room for `texts` texts without growing on the way; a map grows by itself otherwise.
  void reserve(std::size_t texts) {
    entries_.reserve(texts);
    std::size_t want = 16;
    while (want < texts * 2) want *= 2;
    if (want > slots_.size()) rehash(want);
  }
  void clear() {
    entries_.clear();
    std::fill(slots_.begin(), slots_.end(), std::uint32_t{0});
  }
  std::size_t size() const { return entries_.size(); }

  // For tests of crafted texts that share a slot (the program never asks): the slots of the
  // table, the slot where the search for k begins, and the slots that the search visits, up to
  // the one holding k or the free one that ends it.
  std::size_t slotCount() const { return slots_.size(); }
  std::size_t homeSlot(const TextKey& k) const { return k.hash() & mask(); }
  std::size_t probes(const TextKey& k) const {
    if (slots_.empty()) return 0;
    std::size_t visited = 1;
    for (std::size_t i = homeSlot(k); slots_[i] != 0; i = (i + 1) & mask(), ++visited) {
      if ((slots_[i] & kTagBits) == tagOf(k.hash()) && entries_[slots_[i] & kPlaceBits].key == k)
        break;
    }
    return visited;
  }

  // The value stored for the text of k, or nullptr when the map holds none.
  const Value* find(const TextKey& k) const {
    if (slots_.empty()) return nullptr;
    const std::size_t h = k.hash();
    const std::uint32_t tag = tagOf(h);
    for (std::size_t i = h & mask(); slots_[i] != 0; i = (i + 1) & mask()) {
      if ((slots_[i] & kTagBits) == tag) {
        const Entry& e = entries_[slots_[i] & kPlaceBits];
        if (e.key == k) return &e.value;
      }
    }
    return nullptr;
  }

  // The value stored for the text of k, added as Value{} when the map holds none. The key is
  // of a text of 1 to 15 characters. The value stays in place until the next text is added.
  [[gnu::always_inline]] Value& at(const TextKey& k) {
    if ((entries_.size() + 1) * 2 > slots_.size()) rehash(slots_.empty() ? 16 : slots_.size() * 2);
    const std::size_t h = k.hash();
    const std::uint32_t tag = tagOf(h);
    std::size_t i = h & mask();
    for (; slots_[i] != 0; i = (i + 1) & mask()) {
      if ((slots_[i] & kTagBits) == tag) {
        Entry& e = entries_[slots_[i] & kPlaceBits];
        if (e.key == k) return e.value;
      }
    }
    slots_[i] = tag | static_cast<std::uint32_t>(entries_.size());
    entries_.push_back(Entry{k, Value{}});
    return entries_.back().value;
  }

 private:
  struct Entry {
    TextKey key;
    Value value{};
  };
  static constexpr std::uint32_t kTagBits = 0xFF000000u, kPlaceBits = 0x00FFFFFFu;
  static std::uint32_t tagOf(std::size_t h) {
    return (0x80u | static_cast<std::uint32_t>(static_cast<std::uint64_t>(h) >> 57)) << 24;
  }
  std::size_t mask() const { return slots_.size() - 1; }

  // A new table for the texts held, each at the first free slot from its hash on.
  void rehash(std::size_t slots) {
    slots_.assign(slots, 0);
    for (std::size_t place = 0; place < entries_.size(); ++place) {
      const std::size_t h = entries_[place].key.hash();
      std::size_t i = h & mask();
      while (slots_[i] != 0) i = (i + 1) & mask();
      slots_[i] = tagOf(h) | static_cast<std::uint32_t>(place);
    }
  }

  std::vector<Entry> entries_;
  std::vector<std::uint32_t> slots_;
};

// Texts to numbers, never 0: find gives 0 for a text the map does not hold.
class TextMap {
 public:
  static constexpr std::size_t kMaxText = TextKey::kMaxText;

  void reserve(std::size_t texts) { map_.reserve(texts); }
  void clear() { map_.clear(); }
  std::size_t size() const { return map_.size(); }
  // The map under it, for tests that count its probes.
  const FlatTextMap<int>& table() const { return map_; }

  int find(std::string_view text) const {
    if (!storable(text)) return 0;
    const int* v = map_.find(TextKey::of(text));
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
