// Fitting a country file to the analyzer's prefix table: every record kept, and of the aliases
// only those that some lookup needs, so that the file fits 5,500 entries and gives the same
// country for every call, as far as the room allows.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "geography/ctyfile.h"

namespace qvn::cty {

constexpr int kRoom = 5500;            // entries of the analyzer's prefix table
constexpr std::size_t kMaxAlias = 13;  // characters of an alias that fits an entry, "=" included

// One alias as read: a prefix, or "=" and a whole call. Its text is held in place, alias and
// record in 20 bytes, half of what a std::string and its record take: a country file lists
// tens of thousands of aliases, and a list of millions must stay within a few times its file.
struct Alias {
  char text[kMaxAlias] = {};
  std::uint8_t length = 0;
  int record = 0;  // 1-based country record number

  // text: at most 13 characters (a longer one is cut).
  static Alias of(std::string_view text, int record);
  std::string_view view() const { return std::string_view(text, length); }
  bool isWhole() const { return length > 0 && text[0] == '='; }
};

// A list of aliases in file order. A deque, not a vector: a list of millions grows without
// being copied whole, which would hold it twice for the moment.
using AliasList = std::deque<Alias>;

// A country file as the analyzer's reading rules give it, without its capacity.
struct CountryFile {
  // Record n is records[n - 1]. Only the first kRoom records are kept: a file of more cannot
  // fit the table (each record takes an entry at least), so their texts are never written.
  std::vector<CtyRecord> records;
  std::size_t recordCount = 0;  // every record read
  AliasList aliases;            // in file order; entry k is aliases[k - 1]
  std::size_t aliasesRead = 0;  // every alias read, also those not kept (see Repeats)
  // Aliases read but not kept: empty ones, and those whose text an earlier alias has.
  std::size_t plainDropped = 0, wholeDropped = 0;
};

// Whether a read keeps every alias, or only the first of each text. A later alias of a text
// listed before can never be the first match of a lookup and is never kept by the fitting,
// and an empty one matches nothing: a file to be fitted needs neither.
enum class Repeats { kKeep, kDrop };

// Reads the file at path with the analyzer's rules. Returns false when the file cannot be
// opened or a read fails.
bool readCountryFileAt(const std::string& path, CountryFile& out, Repeats repeats = Repeats::kDrop);
CountryFile parseCountryText(const std::string& text, Repeats repeats = Repeats::kKeep);

// The first alias of each text in a list, found by the text: an open-addressed table of
// positions in the list (position + 1; 0 is a free slot), at most half full.
class AliasIndex {
 public:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  // The list stays the caller's and must outlive the index; it may grow between calls.
  explicit AliasIndex(const AliasList& aliases) : aliases_(aliases) {}
  // Makes room for n aliases without growing on the way.
  void reserve(std::size_t n);
  // Adds aliases[k] unless the index holds an alias of its text already: false then.
  bool add(std::size_t k);
  // The position of the first alias added whose text is exactly text, or npos.
  std::size_t find(std::string_view text) const;

 private:
  void rehash(std::size_t slots);

  const AliasList& aliases_;
  std::vector<std::uint32_t> slots_;
  std::size_t count_ = 0;
};

// The record (1-based) that the analyzer's lookup gives for a looked-up text; 0 for unknown.
// As its scans of the table in file order do: the first alias that matches the text whole (a
// whole call, or a plain prefix equal to it), else the first plain prefix of the text's first
// n characters, n from its length minus 1 down to 1.
class Lookup {
 public:
  // aliases must outlive the lookup.
  explicit Lookup(const AliasList& aliases);
  explicit Lookup(const CountryFile& file) : Lookup(file.aliases) {}
  int record(std::string_view text) const;
  // The position of the first alias listed with exactly this text ("=" included), or npos.
  std::size_t first(std::string_view alias) const { return index_.find(alias); }

 private:
  const AliasList& aliases_;
  AliasIndex index_;
};

// The prefix the analyzer looks up for a call.
std::string prefixOfCall(const std::string& call);

struct FitResult {
  AliasList aliases;  // the kept aliases in file order, with the placeholders
  int plainKept = 0, plainLeftOut = 0;
  int wholeKept = 0, wholeUnneeded = 0, wholeLeftOutForRoom = 0;
  int placeholders = 0;  // records with no alias left get one that never matches
  // The entries that the needed plain prefixes and the placeholders take, the least any
  // fitted file of these records needs.
  long long entriesNeeded = 0;
  // False when entriesNeeded exceeds the room: no whole call is chosen then, and aliases
  // stays empty (only a file of other text than a country file comes to that).
  bool fits = true;
};

// Chooses the aliases to keep. priorityTexts: looked-up texts (of the calls to favour) whose
// whole-call entries go first when room runs short. in may hold repeated aliases or not.
// room: at most the table's kRoom entries.
FitResult fit(const CountryFile& in, const std::unordered_set<std::string>& priorityTexts,
              int room = kRoom);

// A country file in the published layout: header fields, primary prefix, alias list. The
// aliases are in record order, as fit gives them.
std::string writeCountryText(const std::vector<CtyRecord>& records, const AliasList& aliases);

}  // namespace qvn::cty
