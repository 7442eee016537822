// The index beside a prefix table: for any looked-up text it gives the entry that scans of
// the table in file order would give (the whole match first, then the longest prefix).
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string_view>

#include "base/text_map.h"

namespace qvn {

class PrefixIndex {
 public:
  void clear();
  void reserve(std::size_t entries) { texts_.reserve(entries); }

  // Adds the alias of entry number `entry`; aliases must be added in file order. An alias
  // beginning with "=" is a whole call: it matches only the whole text after the "=".
  // An alias holds at most 15 characters (the country file's hold at most 13); a longer one
  // is not kept.
  void add(std::string_view alias, int entry);

  // The entry of the first whole match in file order (a whole call or a plain alias equal to
  // text); else, for n from the length of text minus 1 down to 1, the first plain alias equal
  // to the first n characters. 0 when nothing matches; an empty text matches nothing.
  int find(std::string_view text) const;

  // The map of alias texts that find searches, once for each length it tries: for tests that
  // count its probes.
  const auto& texts() const { return texts_; }

 private:
  // For each alias text, the first entry that matches it whole (a whole call or a plain
  // alias) and the first plain alias, which the prefix pass takes: one key for both.
  struct Entries {
    int whole = 0, plain = 0;
  };
  FlatTextMap<Entries> texts_;
  // For each first character, the lengths of the plain aliases that begin with it (bit n for
  // length n), and which first pairs of characters begin some plain alias of 2 or more: most
  // calls of an unknown country are told apart without trying each length.
  std::array<std::uint16_t, 256> lengthsFrom_{};
  std::bitset<65536> firstPair_;
};

}  // namespace qvn
