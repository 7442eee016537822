// The scorer's work for each QSO: the family's bands, modes and who may work whom, the dupe
// key, the QSO points, the multipliers it brings, and the totals, cells and timeline after it.
#include "accounting/score.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

#include "base/short_texts.h"
#include "base/text_map.h"
#include "base/zero_array.h"

namespace qvn::scoring {

namespace {

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The eight characters of a word in capitals: each byte a..z less 0x20, every other byte as it
// is. The high bit of a byte's sums says whether it is at least 'a', and more than 'z'.
std::uint64_t capitals(std::uint64_t x) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  const std::uint64_t low7 = x & (0x7F * kOnes);
  const std::uint64_t atLeastA = low7 + (0x80 - 'a') * kOnes;
  const std::uint64_t pastZ = low7 + (0x80 - 'z' - 1) * kOnes;
  const std::uint64_t small = atLeastA & ~pastZ & ~x & (0x80 * kOnes);
  return x ^ (small >> 2);
}

// A word in capitals, and its key for the memo of the area lists (the text in capitals as a
// TextKey). Longer words than kLongest are read as empty: no word that scores is so long (an
// HQ society is at most kMultValueChars).
constexpr std::size_t kLongest = TextKey::kMaxText;
struct Caps {
  TextKey key;              // of the text in capitals; zero when empty
  char text[kLongest + 1];  // the first size are the word's
  std::uint8_t size = 0;
  std::string_view view() const { return {text, size}; }
  bool empty() const { return size == 0; }
};

// The word put in capitals eight characters at a time, as the key's two words hold it (the
// high word holds no character of a word of eight or fewer).
[[gnu::always_inline]] inline Caps capsOf(std::string_view word) {
  Caps c;
  if (word.empty() || word.size() > kLongest) return c;
  const words::KeyWords w = words::keyOf(word.data(), word.size());
  c.key.lo = capitals(w.lo);
  c.key.hi = word.size() > 8 ? capitals(w.hi) : w.hi;  // its top byte, the length, stays
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(c.text, &c.key.lo, 8);
    std::memcpy(c.text + 8, &c.key.hi, 8);
  } else {
    for (std::size_t i = 0; i < word.size(); ++i)
      c.text[i] = static_cast<char>((i < 8 ? c.key.lo : c.key.hi) >> (8 * (i & 7)));
  }
  c.size = static_cast<std::uint8_t>(word.size());
  return c;
}

// The number of a word of one to three digits, if it is 1..highest; else 0.
inline int zoneNumber(std::string_view word, int highest) {
  const std::size_t n = word.size();
  if (n - 1 >= 3) return 0;  // empty, or more than three characters
  unsigned v = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned digit = static_cast<unsigned char>(word[i]) - unsigned{'0'};
    if (digit > 9) return 0;
    v = v * 10 + digit;
  }
  return v >= 1 && v <= static_cast<unsigned>(highest) ? static_cast<int>(v) : 0;
}

// The 4-character grid square of a word of 4 or 6 characters (FN42, fn42ab), in capitals in
// square; false when the word is no grid square.
bool gridSquare(std::string_view word, char (&square)[4]) {
  if (word.size() != 4 && word.size() != 6) return false;
  const char a = upper(word[0]), b = upper(word[1]);
  if (a < 'A' || a > 'R' || b < 'A' || b > 'R' || !isDigit(word[2]) || !isDigit(word[3]))
    return false;
  if (word.size() == 6) {
    const char c = upper(word[4]), d = upper(word[5]);
    if (c < 'A' || c > 'X' || d < 'A' || d > 'X') return false;
  }
  square[0] = a;
  square[1] = b;
  square[2] = word[2];
  square[3] = word[3];
  return true;
}

// A main prefix without the * of the entities on the CQ/WAE list only.
std::string_view entityOf(std::string_view prefix) {
  if (!prefix.empty() && prefix.front() == '*') prefix.remove_prefix(1);
  return prefix;
}

bool listed(std::span<const std::string_view> list, std::string_view entity) {
  for (std::string_view e : list) {
    if (words::sameText(e, entity)) return true;
  }
  return false;
}

// IARU officials: the administrative council and the three regions' secretariats.
bool isOfficial(std::string_view w) { return w == "AC" || w == "R1" || w == "R2" || w == "R3"; }
// An IARU member society's HQ station sends its society: a word of letters and digits that
// begins with a letter and is no official.
bool isSociety(std::string_view w) {
  if (w.empty() || w.size() > kMultValueChars || !isLetter(w.front()) || isOfficial(w))
    return false;
  for (char c : w) {
    if (!isLetter(c) && !isDigit(c)) return false;
  }
  return true;
}

// ---- The key tables: the keys in order of first appearance in a dense array, and an index
// beside it, as the run's dupe sheet keeps its calls: a power-of-two table of 16-bit entry
// numbers (0: free), probed slot by slot from the key's hash and kept at most half full. The
// index starts small, so that it stays in cache, and is built again twice as large from the
// dense array as the keys grow, up to the size that the cap of keys needs.
struct Key {
  std::uint64_t a = 0, b = 0;
  bool operator==(const Key&) const = default;
};

std::uint64_t hashOf(const Key& k) {
  std::uint64_t h = (k.a ^ std::rotl(k.b * 0x9E3779B97F4A7C15ull, 29)) * 0xC2B2AE3D27D4EB4Full;
  return h ^ (h >> 31);
}

template <typename Entry>
class KeyTable {
 public:
  static constexpr std::size_t kMostKeys = 32768;  // entry numbers fit 16 bits

  // A table of at most cap keys whose index starts with room for firstKeys.
  KeyTable(std::size_t cap, std::size_t firstKeys) : cap_(cap < kMostKeys ? cap : kMostKeys) {
    if (firstKeys > cap_) firstKeys = cap_;
    std::size_t slots = 2;
    while (slots < 2 * firstKeys) slots <<= 1;
    // Room for every key at once, so that the keys are never copied: the pages that no key
    // reaches are never touched.
    entries_.reserve(cap_);
    buildIndex(slots);
  }

  // The entry of key, added (added set) when it is new and the table holds fewer than cap
  // keys; null when it is new and the table is full. The pointer lasts until the next add.
  Entry* findOrAdd(const Key& key, bool& added) {
    added = false;
    std::size_t i = hashOf(key) & mask_;
    for (std::uint16_t e; (e = index_[i]) != 0; i = (i + 1) & mask_) {
      if (entries_[e - 1u].key == key) return &entries_[e - 1u];
    }
    if (entries_.size() >= cap_) return nullptr;
    entries_.push_back(Entry{key});
    if (2 * entries_.size() > mask_ + 1) {
      buildIndex(2 * (mask_ + 1));
    } else {
      index_[i] = static_cast<std::uint16_t>(entries_.size());
    }
    added = true;
    return &entries_.back();
  }
  std::size_t size() const { return entries_.size(); }
  // The entry numbered n (0 <= n < size()): the keys are numbered in the order they came.
  Entry& entry(std::size_t n) { return entries_[n]; }
  std::size_t numberOf(const Entry* e) const {
    return static_cast<std::size_t>(e - entries_.data());
  }

 private:
  // A zero-filled index of slots slots holding every entry.
  void buildIndex(std::size_t slots) {
    index_.assign(slots, 0);
    mask_ = slots - 1;
    for (std::size_t n = 0; n < entries_.size(); ++n) {
      std::size_t i = hashOf(entries_[n].key) & mask_;
      while (index_[i] != 0) i = (i + 1) & mask_;
      index_[i] = static_cast<std::uint16_t>(n + 1);
    }
  }

  std::vector<Entry> entries_;
  std::vector<std::uint16_t> index_;
  std::size_t mask_ = 0;
  std::size_t cap_;
};

// A dupe key and the (band, mode) cells it was counted in: a bit per cell of its scope, 90 at
// most (kBands × kModeClasses).
struct alignas(32) DupeEntry {
  Key key;
  std::uint64_t cells[2] = {};
};
struct MultEntry {
  Key key;
};

static_assert(kBands * kModeClasses <= 128 && kBands * kModeClasses < 256);

// The cells of a scope: one, one per band, per mode class, per band and mode class.
int cellsOf(Scope scope) {
  switch (scope) {
    case Scope::kOnce:
      return 1;
    case Scope::kPerBand:
      return kBands;
    case Scope::kPerMode:
      return kModeClasses;
    case Scope::kPerBandAndMode:
      return kBands * kModeClasses;
  }
  return kBands * kModeClasses;
}

enum class Tri : std::uint8_t { kNo, kYes, kUnknown };

// The side of a station by its country: inside when its country is one of the inside ones. A
// /MM is in no country, so outside; a call of unknown country is on no known side.
Tri sideByCountry(const ScoredCountry& c, bool insideCountry) {
  if (c.maritimeMobile) return Tri::kNo;
  if (!c.known) return Tri::kUnknown;
  return insideCountry ? Tri::kYes : Tri::kNo;
}

bool isWve(std::string_view dxcc) { return dxcc == kUsa || dxcc == kCanada; }

// What the rules ask of an entity by its main prefix, read once for each entity: whether it is
// one of the countries they name, and which multiplier rules' except and only lists let it give.
struct EntityFacts {
  std::uint8_t gives = 0;  // a bit per rule of the row's mults, in their order
  bool usa = false, canada = false, mexico = false, hawaii = false, alaska = false;
  bool wve() const { return usa || canada; }
  bool sendsUsState() const { return usa || hawaii || alaska; }
};
static_assert(kMaxMultRules <= 8);

EntityFacts factsOf(const ScoringRow& row, std::string_view entity) {
  EntityFacts f;
  f.usa = entity == kUsa;
  f.canada = entity == kCanada;
  f.mexico = entity == kMexico;
  f.hawaii = entity == kHawaii;
  f.alaska = entity == kAlaska;
  for (std::size_t i = 0; i < row.mults.size() && i < kMaxMultRules; ++i) {
    const MultRule& rule = row.mults[i];
    if ((rule.except.empty() || !listed(rule.except, entity)) &&
        (rule.only.empty() || listed(rule.only, entity)))
      f.gives |= static_cast<std::uint8_t>(1u << i);
  }
  return f;
}

// The entities of a log's calls, numbered by the scorer in the order it first meets their
// main prefixes: a country multiplier is a bit per number on each cell of its scope, and an
// entity's facts are read once. The caller's entity ids (places in the country file) lead to
// the number without hashing the text; the same text without an id finds the same number, so
// that a log scores the same with ids, without them, or with some.
class EntityNumbers {
 public:
  static constexpr int kMost = 1024;  // numbered entities; the published file has about 400
  static constexpr int kIds = 4096;   // caller ids kept; a larger one hashes its text each time

  explicit EntityNumbers(const ScoringRow& row) : row_(row) {
    byText_.reserve(kMost);
    byId_.fill(kNotSeen);
  }

  // The number of the entity whose main prefix (without '*') is text and whose caller id is
  // id (-1 when none); -1 for an empty text, one longer than TextKey::kMaxText, or a new one
  // when kMost are numbered. The same text always gives the same answer.
  int number(std::string_view text, int id) {
    const bool byId = id >= 0 && id < kIds;
    if (byId && byId_[static_cast<std::size_t>(id)] != kNotSeen)
      return byId_[static_cast<std::size_t>(id)];
    const int n = numberOfText(text);
    if (byId) byId_[static_cast<std::size_t>(id)] = static_cast<std::int16_t>(n);
    return n;
  }
  const EntityFacts& facts(int number) const { return facts_[static_cast<std::size_t>(number)]; }

 private:
  static constexpr std::int16_t kNotSeen = -2;
  int numberOfText(std::string_view text) {
    if (text.empty() || text.size() > TextKey::kMaxText) return -1;
    const TextKey key = TextKey::of(text);
    if (const int* held = byText_.find(key)) return *held - 1;
    if (byText_.size() >= static_cast<std::size_t>(kMost)) return -1;
    const int n = static_cast<int>(byText_.size());
    byText_.at(key) = n + 1;
    facts_[static_cast<std::size_t>(n)] = factsOf(row_, text);
    return n;
  }

  const ScoringRow& row_;
  std::array<std::int16_t, kIds> byId_;     // per caller id: its number, -1, or kNotSeen
  FlatTextMap<int> byText_;                 // main prefix to number + 1
  std::array<EntityFacts, kMost> facts_{};  // per number
};

// Texts numbered in the order they first come, up to kMost of them: the values of the area
// lists' multipliers (states, provinces, sections, counties, Mexican states), which are then
// bits per number on each cell of a scope, as numbered entities are.
class AreaValues {
 public:
  static constexpr int kMost = 1024;  // the lists hold about 250 spellings in all
  AreaValues() { byText_.reserve(kMost); }
  // The number of text; -1 for an empty text, one longer than TextKey::kMaxText, or a new one
  // when kMost are numbered. The same text always gives the same answer.
  int number(std::string_view text) {
    if (text.empty() || text.size() > TextKey::kMaxText) return -1;
    const TextKey key = TextKey::of(text);
    if (const int* held = byText_.find(key)) return *held - 1;
    if (byText_.size() >= static_cast<std::size_t>(kMost)) return -1;
    const int n = static_cast<int>(byText_.size());
    byText_.at(key) = n + 1;
    return n;
  }

 private:
  FlatTextMap<int> byText_;  // text to number + 1
};

// A word's spelling on an area list (empty when it is on none) and the spelling's number
// (AreaValues), -1 when it has none.
struct Spelled {
  std::string_view text;
  int number = -1;
};

// The same, as a reading keeps it: set before it is read (no member has a default).
struct SpelledSlot {
  const char* text;
  std::uint32_t size;
  int number;
  Spelled spelled() const { return {{text, size}, number}; }
};

// The answers of the area lists, kept per word and list: the geography's lists are searched
// once for each word of a log, however many QSOs send it. Each list has a table of kSlots
// slots of its own, set up at once and at most half full; a word past kWords of a list is
// asked each time it comes.
class AreaMemo {
 public:
  static constexpr std::size_t kSlots = 512;
  static constexpr std::size_t kWords = kSlots / 2;
  static constexpr std::size_t kLists = 5;  // AreaList

  AreaMemo(AreaSpelling area, AreaValues& values)
      : area_(area), values_(values), slots_(area ? zeroArray<Slot>(kLists * kSlots) : nullptr) {}

  // The list's spelling of word, as AreaSpelling answers it, and its number; empty for an
  // empty word, or with no lists (or no memory for the table).
  Spelled spelling(AreaList list, const Caps& word) {
    const auto l = static_cast<std::size_t>(list);
    if (!slots_ || word.empty() || l >= kLists) return {};
    Slot* const slots = slots_.get() + l * kSlots;
    // A word's key is never zero in its high word, which holds the word's length.
    std::size_t i =
        static_cast<std::size_t>(((word.key.lo ^ word.key.hi) * 0x9E3779B97F4A7C15ull) >> (64 - 9));
    for (; slots[i].keyHi != 0; i = (i + 1) & (kSlots - 1)) {
      if (slots[i].keyLo == word.key.lo && slots[i].keyHi == word.key.hi)
        return {{slots[i].text, slots[i].size}, slots[i].number};
    }
    const std::string_view s = area_(list, word.view());
    const int number = values_.number(s);
    if (held_[l] < kWords) {
      slots[i] = {word.key.lo, word.key.hi, s.data(), static_cast<std::uint32_t>(s.size()), number};
      ++held_[l];
    }
    return {s, number};
  }

 private:
  struct Slot {  // a word's key (high word 0: free) and its answer
    std::uint64_t keyLo, keyHi;
    const char* text;  // in text that outlives the scorer, as AreaSpelling gives it
    std::uint32_t size;
    int number;
  };
  static_assert(kSlots == 1u << 9);
  AreaSpelling area_;
  AreaValues& values_;
  ZeroArray<Slot> slots_;
  std::size_t held_[kLists] = {};
};

// WAE: the name of a call area of the nine big countries: W1 (USA), VE3, VO1, VY2 (Canada),
// R9 (Asiatic Russia), JA1, VK2, ... The digit is the last digit of the WPX prefix (W6/G0XXX:
// W6); a prefix without one gives no call area.
std::string_view callAreaOf(std::string_view entity, std::string_view wpxPrefix, char (&name)[3]) {
  char digit = 0;
  for (char c : wpxPrefix) {
    if (isDigit(c)) digit = c;
  }
  if (digit == 0) return {};
  std::size_t n = 0;
  if (entity == kUsa) {
    name[n++] = 'W';
  } else if (entity == kAsiaticRussia) {
    name[n++] = 'R';
  } else if (entity == kCanada) {
    // Newfoundland (VO1), Labrador (VO2) and the VY areas are call areas apart from VE1, VE2.
    const bool vo = wpxPrefix.size() >= 2 && upper(wpxPrefix[0]) == 'V' &&
                    (upper(wpxPrefix[1]) == 'O' || upper(wpxPrefix[1]) == 'Y');
    name[n++] = 'V';
    name[n++] = vo ? upper(wpxPrefix[1]) : 'E';
  } else {
    if (entity.size() > 2) return {};
    for (char c : entity) name[n++] = c;
  }
  name[n++] = digit;
  return {name, n};
}

void setValue(Multiplier& m, std::string_view v) {
  const std::size_t n = v.size() < kMultValueChars ? v.size() : kMultValueChars;
  m.size = static_cast<std::uint8_t>(n);
  words::copyText(m.text.data(), v.data(), n);
}

// A zone, 1..99, in decimal.
void setNumber(Multiplier& m, int n) {
  if (n >= 10) {
    m.text[0] = static_cast<char>('0' + n / 10);
    m.text[1] = static_cast<char>('0' + n % 10);
    m.size = 2;
  } else {
    m.text[0] = static_cast<char>('0' + n);
    m.size = 1;
  }
}

// The dupe key of a call: its first 12 characters in capitals, zero-filled, in bytes 0..11;
// bytes 12..15 are zero, for the county of the CA-QSO-PARTY.
Key callKey(std::string_view call) {
  const std::size_t n = call.size() < 12 ? call.size() : 12;
  const words::KeyWords w = words::keyOf(call.data(), n);
  return {capitals(w.lo), capitals(w.hi & words::lowBytes(4))};
}

// The key of a multiplier counted on a cell: its type (plus one, so that no key is zero), the
// cell, and the first kMultValueChars characters of its value, zero-filled.
Key multKey(MultType type, int cell, std::string_view value) {
  static_assert(kMultValueChars == 14);
  const std::size_t n = value.size() < kMultValueChars ? value.size() : kMultValueChars;
  const words::KeyWords w = words::keyOf(value.data(), n);  // characters from the lowest byte
  return {(w.lo << 16) | (std::uint64_t{static_cast<std::uint8_t>(cell)} << 8) |
              (static_cast<std::uint64_t>(type) + 1),
          ((w.hi & words::lowBytes(6)) << 16) | (w.lo >> 48)};
}

constexpr std::string_view kNoScoreTexts[kNoScoreReasons] = {
    "",
    "not a band of the contest",
    "not a mode of the contest",
    "no call",
    "both stations on the same side",
    "neither station on the side that may work anyone",
    "not a station in an ARRL/RAC section",
    "the other station's country is not known",
    "more calls than the dupe keys can hold",
};

}  // namespace

Power powerOfCategory(std::string_view category) {
  while (!category.empty() && category.front() == ' ') category.remove_prefix(1);
  while (!category.empty() && (category.back() == ' ' || category.back() == '\r'))
    category.remove_suffix(1);
  const Caps c = capsOf(category);
  if (c.view() == "HIGH") return Power::kHigh;
  if (c.view() == "LOW") return Power::kLow;
  if (c.view() == "QRP") return Power::kQrp;
  return Power::kUnknown;
}

std::string_view noScoreText(NoScore why) {
  const auto i = static_cast<std::size_t>(why);
  return i < static_cast<std::size_t>(kNoScoreReasons) ? kNoScoreTexts[i] : std::string_view();
}

// ---- The scorer's state: what it copied of the own station, the row read into tables, the
// sets, cells and timeline.

namespace {

// How a multiplier rule's values are kept: zones, numbered entities and numbered area values
// as bits of their cells, every other value (and an entity or area value without a number)
// as a key of the multiplier table.
enum class Kept : std::uint8_t { kCqZone, kItuZone, kCqEntity, kDxccEntity, kArea, kText };

Kept keptOf(MultType type) {
  switch (type) {
    case MultType::kCqZone:
      return Kept::kCqZone;
    case MultType::kItuZone:
      return Kept::kItuZone;
    case MultType::kCountry:
      return Kept::kCqEntity;
    case MultType::kDxcc:
      return Kept::kDxccEntity;
    case MultType::kState:
    case MultType::kProvince:
    case MultType::kSection:
    case MultType::kCounty:
    case MultType::kMexicanState:
    case MultType::kWveArea:
      return Kept::kArea;
    default:
      return Kept::kText;
  }
}

// A multiplier rule as the scorer reads it for each QSO.
struct RulePlan {
  MultType type = MultType::kCqZone;
  Kept kept = Kept::kText;
  Scope scope = Scope::kOnce;
  Side other = Side::kEither;
  std::uint8_t at = 0;  // its place in the row's mults
  int bitsAt = -1;      // kept as bits: where its cells begin in State::bits
};

// The cells a call's dupe key was counted in, by the caller's call id (as DupeEntry::cells).
struct CallCells {
  std::uint64_t cells[2];
};

// What one QSO brings, read once: its words by kind, in capitals, the other station's
// entities, both sides, and the area lists' answers for the received location as they are
// asked (a bit of spelledLists per list).
struct Reading {
  bool known = false;  // the other station's country is known (a /MM is in none)
  Caps location, zoneOrSociety;
  // What zoneOrSociety is (IARU-HF): an ITU zone 1..90, an official's word, a society's.
  int ituZone = 0;
  bool official = false, society = false;
  int cqZone = 0;
  std::string_view cq, dxcc;           // the other station's entities
  int cqNumber = -1, dxccNumber = -1;  // their numbers (EntityNumbers), -1 when none
  EntityFacts cqFacts, dxccFacts;      // read when the country is known
  Tri otherInside = Tri::kNo;
  bool ownInside = false;
  std::uint8_t spelledLists = 0;
  SpelledSlot spelled[AreaMemo::kLists];
};

// Whether a type of a country gives a multiplier: a known country, outside the rule's
// exceptions, within its only list and on its continent.
bool givesCountryType(const ScoringRow& row, std::size_t ruleAt, std::string_view entity,
                      const EntityFacts& facts, const Reading& rd, Continent continent) {
  const MultRule& rule = row.mults[ruleAt];
  return rd.known && !entity.empty() && (facts.gives >> ruleAt & 1u) != 0 &&
         (rule.onlyFrom == Continent::kUnknown || rule.onlyFrom == continent);
}

// The cell of a scope for a band and mode class.
std::uint8_t cellIn(Scope scope, unsigned band, unsigned mode) {
  switch (scope) {
    case Scope::kOnce:
      return 0;
    case Scope::kPerBand:
      return static_cast<std::uint8_t>(band);
    case Scope::kPerMode:
      return static_cast<std::uint8_t>(mode);
    case Scope::kPerBandAndMode:
      return static_cast<std::uint8_t>(band * kModeClasses + mode);
  }
  return 0;
}

// A bit of a set of cells: word `cell * words + number / 64`, counted new when it was clear.
bool newBit(std::uint64_t* cells, unsigned cell, int words, int number) {
  std::uint64_t& word =
      cells[static_cast<std::size_t>(static_cast<int>(cell) * words + (number >> 6))];
  const std::uint64_t bit = std::uint64_t{1} << (number & 63);
  if ((word & bit) != 0) return false;
  word |= bit;
  return true;
}

}  // namespace

struct Scorer::State {
  State(const ScoringRow& r, AreaSpelling area)
      : row(r), callCells(zeroArray<CallCells>(kDupeKeyCap)), entities(r), areas(area, values) {}

  const ScoringRow& row;
  // The dupe keys by text: the index is whole from the start (128 KB, which a long log fills
  // soon anyway). By call id: the cells of each id, from zero pages that a call takes as it
  // comes (null when memory was short: the keys are then by text).
  KeyTable<DupeEntry> dupes{kDupeKeyCap, kDupeKeyCap};
  ZeroArray<CallCells> callCells;
  int callIdKeys = 0;  // call ids whose key was counted
  // The other multipliers' index starts at 8 KB, as most logs count a few hundred.
  KeyTable<MultEntry> mults{kMultCap, 2048};
  std::array<CellTotals, kBands* kModeClasses> cells = {};
  // The totals after each minute before lastMinute; lastMinute's are the totals so far.
  std::array<MinuteTotals, kLastMinute + 1> timeline = {};
  // The zones counted on each cell of a scope, a bit per zone 1..90: [0] CQ, [1] ITU zones.
  std::array<std::array<std::array<std::uint64_t, 2>, kBands * kModeClasses>, 2> zonesWorked = {};
  int lastMinute = -1;  // the latest minute added
  static_assert(kDupeKeyCap <= KeyTable<DupeEntry>::kMostKeys &&
                kMultCap <= KeyTable<MultEntry>::kMostKeys);

  // The entities and area values by number, and the multipliers kept as their bits: for each
  // such rule, from its RulePlan::bitsAt, kBitWords words per cell of its scope.
  static constexpr int kBitWords = EntityNumbers::kMost / 64;
  static_assert(AreaValues::kMost <= EntityNumbers::kMost);
  EntityNumbers entities;
  AreaValues values;
  std::vector<std::uint64_t> bits;
  // The area lists' answers, per word, and the numbers of the values that a family puts in
  // place of a spelling (a county as CA, DC as MD, NF and LB as NL, NL as NF).
  AreaMemo areas;
  int caNumber = -1, mdNumber = -1, nlNumber = -1, nfNumber = -1;
  // The own station's side by the latest sent location word (SECTION, CA-QSO-PARTY).
  TextKey sentWord;
  bool sentWordRead = false, sentWordInside = false;

  // The row read into tables, per band and mode class (band × kModeClasses + mode): why a QSO
  // there earns nothing (kBand, kMode or kNone), and the cell of each scope it counts in.
  std::array<NoScore, kBands* kModeClasses> refused = {};
  std::array<std::array<std::uint8_t, kBands * kModeClasses>, 4> cellOf = {};  // by Scope
  // PointsBy::kDistance: [same country][continent, 7 for any other value][on 20–10 m].
  std::uint8_t placePoints[2][8][2] = {};
  // What a QSO's reading needs: the entities on each list, and the words in capitals.
  bool readsCq = false, readsDxcc = false, readsLocation = false, readsZoneOrSociety = false;
  bool hasSides = false;  // the row sets stations apart, or limits who works whom
  // The multiplier rules that an own station outside ([0]) or inside ([1]) counts, in the
  // row's order, ruleCount of them.
  std::array<std::array<RulePlan, kMaxMultRules>, 2> rulesFor = {};
  std::array<std::uint8_t, 2> ruleCount = {};

  // The own station.
  Caps ownCq, ownDxcc, ownLocation;
  int ownCqNumber = -1;  // of ownCq (in capitals), -1 when none
  Continent ownContinent = Continent::kUnknown;
  bool ownKnown = false;
  Tri ownInside = Tri::kNo;  // by the own country or the own location of the set-up
  int ownItuZone = 0;
  char ownGrid[4] = {};
  bool ownGridKnown = false;
  int powerHalves = 2;  // the power factor in halves
  // Each kind of word's place in the family's exchange, counted from the last word (-1:
  // none), and the word of a kind in an exchange of the QSO, or an empty view.
  std::array<std::int8_t, kWordKinds> fromEnd = {};
  std::string_view word(std::span<const std::string_view> words, Word kind) const {
    const int k = fromEnd[static_cast<std::size_t>(kind)];
    return k >= 0 && static_cast<std::size_t>(k) < words.size() ? words[words.size() - 1 - k]
                                                                : std::string_view();
  }

  // The minute a QSO or QTC counts at (its own, within the timeline, never before the latest
  // added). The minutes from the latest added up to it take the totals so far.
  void advanceTo(int minute, const ScoreTotals& t) {
    if (minute < 0) minute = 0;
    if (minute > kLastMinute) minute = kLastMinute;
    if (minute > lastMinute) [[unlikely]] {
      const MinuteTotals now = totalsNow(t);
      for (int k = lastMinute < 0 ? 0 : lastMinute; k < minute; ++k)
        timeline[static_cast<std::size_t>(k)] = now;
      lastMinute = minute;
    }
  }
  static MinuteTotals totalsNow(const ScoreTotals& t) {
    return {t.score, t.points + t.qtcs, t.multipliers};
  }

  // The words of the QSO that the row reads, and the other station's entities.
  [[gnu::always_inline]] void read(const ScoredQso& q, Reading& rd) {
    const ScoredCountry& c = q.country;
    rd.known = c.known && !c.maritimeMobile;
    if (readsLocation) rd.location = capsOf(word(q.received, Word::kLocation));
    if (readsZoneOrSociety) {
      rd.zoneOrSociety = capsOf(word(q.received, Word::kItuZoneOrSociety));
      const std::string_view w = rd.zoneOrSociety.view();
      rd.ituZone = zoneNumber(w, 90);
      rd.official = rd.ituZone == 0 && isOfficial(w);
      rd.society = rd.ituZone == 0 && !rd.official && isSociety(w);
    }
    rd.cqZone = zoneNumber(word(q.received, Word::kCqZone), 40);
    if (!rd.known) return;
    // An entity missing on one list is taken from the other, with its id.
    const bool cqGiven = !c.cqEntity.empty(), dxccGiven = !c.dxccEntity.empty();
    if (readsCq) {
      rd.cq = entityOf(cqGiven ? c.cqEntity : c.dxccEntity);
      rd.cqNumber = entities.number(rd.cq, cqGiven ? c.cqEntityId : c.dxccEntityId);
      rd.cqFacts = rd.cqNumber >= 0 ? entities.facts(rd.cqNumber) : factsOf(row, rd.cq);
    }
    if (readsDxcc) {
      rd.dxcc = entityOf(dxccGiven ? c.dxccEntity : c.cqEntity);
      rd.dxccNumber = entities.number(rd.dxcc, dxccGiven ? c.dxccEntityId : c.cqEntityId);
      rd.dxccFacts = rd.dxccNumber >= 0 ? entities.facts(rd.dxccNumber) : factsOf(row, rd.dxcc);
    }
  }

  // The received location's spelling on a list, asked once per QSO.
  Spelled spelling(Reading& rd, AreaList list) {
    const auto l = static_cast<std::size_t>(list);
    if ((rd.spelledLists >> l & 1u) == 0) {
      const Spelled s = areas.spelling(list, rd.location);
      rd.spelled[l] = {s.text.data(), static_cast<std::uint32_t>(s.text.size()), s.number};
      rd.spelledLists = static_cast<std::uint8_t>(rd.spelledLists | 1u << l);
    }
    return rd.spelled[l].spelled();
  }

  // Both sides of the QSO, and whether they may work each other: kNone when they may.
  [[gnu::always_inline]] NoScore sides(const ScoredQso& q, Reading& rd) {
    const ScoredCountry& c = q.country;
    switch (row.inside) {
      case Inside::kNone:
        break;
      case Inside::kWveCountry:
        rd.otherInside = sideByCountry(c, rd.dxccFacts.wve());
        break;
      case Inside::kSection:
        rd.otherInside = spelling(rd, AreaList::kSections).text.empty() ? Tri::kNo : Tri::kYes;
        break;
      case Inside::kCalifornia:
        rd.otherInside =
            spelling(rd, AreaList::kCaliforniaCounties).text.empty() ? Tri::kNo : Tri::kYes;
        break;
      case Inside::kNorthAmerica:
        rd.otherInside =
            sideByCountry(c, c.continent == Continent::kNorthAmerica || rd.cqFacts.hawaii);
        break;
      case Inside::kEurope:
        rd.otherInside = sideByCountry(c, c.continent == Continent::kEurope);
        break;
    }
    rd.ownInside = ownInside == Tri::kYes;
    // A station in a section or a county may move: this QSO's sent word decides where it is,
    // when it is one of the list; else the own station's location. A log sends one word
    // mostly, so the answer for the latest is kept.
    if (row.inside == Inside::kSection || row.inside == Inside::kCalifornia) {
      const Caps sent = capsOf(word(q.sent, Word::kLocation));
      if (!sentWordRead || !(sent.key == sentWord)) {
        const AreaList list =
            row.inside == Inside::kSection ? AreaList::kSections : AreaList::kCaliforniaCounties;
        sentWordInside = !areas.spelling(list, sent).text.empty();
        sentWord = sent.key;
        sentWordRead = true;
      }
      if (sentWordInside) rd.ownInside = true;
    }
    switch (row.works) {
      case WhoWorksWhom::kAnyone:
        break;
      case WhoWorksWhom::kAcrossOnly:
        if (rd.otherInside == Tri::kUnknown) return NoScore::kUnknownCountry;
        if ((rd.otherInside == Tri::kYes) == rd.ownInside) return NoScore::kSameSide;
        break;
      case WhoWorksWhom::kInsideInvolved:
        if (rd.ownInside) break;
        if (rd.otherInside == Tri::kUnknown) return NoScore::kUnknownCountry;
        if (rd.otherInside == Tri::kNo) return NoScore::kNeitherInside;
        break;
      case WhoWorksWhom::kOtherInside:
        if (rd.otherInside != Tri::kYes) return NoScore::kNotInside;
        break;
    }
    return NoScore::kNone;
  }

  // The cells of the QSO's dupe key by the text of its call: the call's first 12 characters
  // in capitals, and in the CA-QSO-PARTY the county sent too. Null when the key is new and
  // the keys are full.
  [[gnu::noinline]] std::uint64_t* dupeCellsByText(const ScoredQso& q, Reading& rd) {
    Key dupeKey = callKey(q.call);
    if (row.countyInDupeKey) {
      const std::string_view county = spelling(rd, AreaList::kCaliforniaCounties).text;
      for (std::size_t i = 0; i < county.size() && i < 4; ++i)
        dupeKey.b |= std::uint64_t{static_cast<unsigned char>(county[i])} << (8 * (4 + i));
    }
    bool added = false;
    DupeEntry* entry = dupes.findOrAdd(dupeKey, added);
    return entry != nullptr ? entry->cells : nullptr;
  }

  // The QSO points by place (PointsBy::kDistance).
  int pointsByPlace(const ScoredQso& q, const Reading& rd, unsigned band) const {
    const ScoredCountry& c = q.country;
    const int high =
        band >= static_cast<unsigned>(Band::k20) && band <= static_cast<unsigned>(Band::k10);
    if (c.maritimeMobile) {
      // A /MM is in no country: a fixed value, or a station of the continent of its zone.
      return row.points.maritime >= 0
                 ? row.points.maritime
                 : placePoints[0][static_cast<int>(continentOfCqZone(rd.cqZone))][high];
    }
    if (!rd.known) return 0;
    // By number where both have one: the same number is the same text.
    const bool sameCountry = rd.cqNumber >= 0 && ownCqNumber >= 0
                                 ? rd.cqNumber == ownCqNumber
                                 : words::sameText(rd.cq, ownCq.view());
    const auto continent = static_cast<unsigned>(c.continent);
    return placePoints[sameCountry][continent < 8 ? continent : 7][high];
  }

  // The QSO points by the own and the other ITU zone, or by the grid squares.
  [[gnu::noinline]] int pointsByZoneOrGrid(const ScoredQso& q, const Reading& rd,
                                           const ScoringLookups& lookups) const {
    const PointsRule& pr = row.points;
    if (pr.by == PointsBy::kItuZone) {
      // The own zone as this QSO's sent exchange gives it, else the own station's.
      const int sentZone = zoneNumber(word(q.sent, Word::kItuZoneOrSociety), 90);
      const int ownZone = sentZone != 0 ? sentZone : ownItuZone;
      if (rd.official || rd.society) return pr.hqOrOfficial;
      if (rd.ituZone != 0 && rd.ituZone == ownZone) return pr.sameZone;
      if (!rd.known || ownContinent == Continent::kUnknown) return 0;
      return q.country.continent == ownContinent ? pr.sameContinent[0] : pr.otherContinent[0];
    }
    // 1 point, and one for every full perFullKm, where both squares are known.
    char own[4], other[4];
    bool known = gridSquare(word(q.sent, Word::kGrid), own);
    if (!known && ownGridKnown) {
      std::memcpy(own, ownGrid, 4);
      known = true;
    }
    int points = 1;
    if (known && lookups.gridDistanceKm != nullptr &&
        gridSquare(word(q.received, Word::kGrid), other)) {
      const double km =
          lookups.gridDistanceKm(std::string_view(own, 4), std::string_view(other, 4));
      if (km >= 0 && km < 1e6 && pr.perFullKm != 0)
        points += static_cast<int>(std::floor(km / pr.perFullKm));
    }
    return points;
  }

  // The value of an area list's multiplier for the QSO, and its number: the received
  // location's spelling on the type's list, or what the family counts in its place.
  Spelled areaValue(MultType type, Reading& rd) {
    switch (type) {
      case MultType::kState: {
        if (row.areas.countyAsCalifornia &&
            !spelling(rd, AreaList::kCaliforniaCounties).text.empty())
          return {"CA", caNumber};
        if (!rd.known || !rd.dxccFacts.sendsUsState()) break;
        const Spelled s = spelling(rd, AreaList::kUsStates);
        if (row.areas.usStates == 48 && (s.text == "AK" || s.text == "HI")) break;
        return row.areas.dcAsMaryland && s.text == "DC" ? Spelled{"MD", mdNumber} : s;
      }
      case MultType::kProvince:
      case MultType::kWveArea: {
        if (!rd.known) break;
        if (rd.dxccFacts.canada) {
          const Spelled s = spelling(rd, AreaList::kCanadianAreas);
          // Newfoundland and Labrador: one area (NL) in a family of 13, else NF and LB apart.
          if (row.areas.canadianAreas == 13 && (s.text == "NF" || s.text == "LB"))
            return {"NL", nlNumber};
          if (row.areas.canadianAreas == 14 && s.text == "NL") return {"NF", nfNumber};
          return s;
        }
        if (type == MultType::kWveArea && rd.dxccFacts.usa) {
          const Spelled s = spelling(rd, AreaList::kUsStates);
          return s.text == "AK" || s.text == "HI" ? Spelled{} : s;
        }
        break;
      }
      case MultType::kSection:
        return spelling(rd, AreaList::kSections);
      case MultType::kCounty:
        return spelling(rd, AreaList::kCaliforniaCounties);
      case MultType::kMexicanState:
        return rd.known && rd.dxccFacts.mexico ? spelling(rd, AreaList::kMexicanStates) : Spelled{};
      default:
        break;
    }
    return {};
  }

  // A multiplier kept by text: its value into m, and whether it is new on its cell. False too
  // when it is new and the table is full (counted in pastMultCap).
  [[gnu::noinline]] bool newTextMultiplier(const RulePlan& rule, unsigned cell, const ScoredQso& q,
                                           Reading& rd, Multiplier& m, int& pastMultCap) {
    Caps prefix;
    char callArea[3];
    const std::string_view v = textValue(rule, q, rd, prefix, callArea);
    if (v.empty()) return false;
    bool added = false;
    if (mults.findOrAdd(multKey(rule.type, static_cast<int>(cell), v), added) == nullptr) {
      ++pastMultCap;
      return false;
    }
    if (!added) return false;
    m = {};
    setValue(m, v);
    return true;
  }

  // The value of a multiplier kept by text, or an empty view. prefix and callArea hold the
  // value where it is made here.
  std::string_view textValue(const RulePlan& rule, const ScoredQso& q, Reading& rd, Caps& prefix,
                             char (&callArea)[3]) {
    const ScoredCountry& c = q.country;
    switch (rule.type) {
      case MultType::kCqZone:
      case MultType::kItuZone:
        break;
      case MultType::kCountry:
        return givesCountryType(row, rule.at, rd.cq, rd.cqFacts, rd, c.continent)
                   ? rd.cq
                   : std::string_view();
      case MultType::kDxcc:
        return givesCountryType(row, rule.at, rd.dxcc, rd.dxccFacts, rd, c.continent)
                   ? rd.dxcc
                   : std::string_view();
      case MultType::kPrefix:
        prefix = capsOf(q.wpxPrefix);
        return prefix.view();
      case MultType::kState:
      case MultType::kProvince:
      case MultType::kWveArea:
      case MultType::kSection:
      case MultType::kCounty:
      case MultType::kMexicanState:
        return areaValue(rule.type, rd).text;
      case MultType::kHqSociety:
        return rd.society ? rd.zoneOrSociety.view() : std::string_view();
      case MultType::kOfficial:
        return rd.official ? rd.zoneOrSociety.view() : std::string_view();
      case MultType::kItuRegion: {
        const std::string_view w = rd.location.view();
        return c.maritimeMobile && (w == "R1" || w == "R2" || w == "R3") ? w : std::string_view();
      }
      case MultType::kCallArea:
        return givesCountryType(row, rule.at, rd.cq, rd.cqFacts, rd, c.continent)
                   ? callAreaOf(rd.cq, q.wpxPrefix, callArea)
                   : std::string_view();
    }
    return {};
  }
};

Scorer::Scorer(const ScoringRow& row, ModeSet modes, const OwnStation& own,
               const ScoringLookups& lookups)
    : row_(row),
      modes_(modes),
      lookups_(lookups),
      state_(std::make_unique<State>(row, lookups.areaSpelling)) {
  State& st = *state_;
  st.fromEnd.fill(-1);
  for (std::size_t i = 0; i < row_.exchange.size(); ++i) {
    st.fromEnd[static_cast<std::size_t>(row_.exchange[i])] =
        static_cast<std::int8_t>(row_.exchange.size() - 1 - i);
  }
  const ScoredCountry& c = own.country;
  st.ownCq = capsOf(entityOf(c.cqEntity.empty() ? c.dxccEntity : c.cqEntity));
  st.ownDxcc = capsOf(entityOf(c.dxccEntity.empty() ? c.cqEntity : c.dxccEntity));
  st.ownLocation = capsOf(own.location);
  st.ownKnown = c.known && !c.maritimeMobile;
  st.ownContinent = st.ownKnown ? c.continent : Continent::kUnknown;
  st.ownItuZone = c.ituZone;
  st.ownGridKnown = gridSquare(own.grid, st.ownGrid);

  const AreaSpelling area = lookups_.areaSpelling;
  const std::string_view dxcc = st.ownDxcc.view();
  switch (row_.inside) {
    case Inside::kNone:
      break;
    case Inside::kWveCountry:
      st.ownInside = st.ownKnown && isWve(dxcc) ? Tri::kYes : Tri::kNo;
      break;
    case Inside::kSection:
      st.ownInside =
          area && !area(AreaList::kSections, st.ownLocation.view()).empty() ? Tri::kYes : Tri::kNo;
      break;
    case Inside::kCalifornia:
      st.ownInside = area && !area(AreaList::kCaliforniaCounties, st.ownLocation.view()).empty()
                         ? Tri::kYes
                         : Tri::kNo;
      break;
    case Inside::kNorthAmerica:
      st.ownInside =
          st.ownKnown && (st.ownContinent == Continent::kNorthAmerica || st.ownCq.view() == kHawaii)
              ? Tri::kYes
              : Tri::kNo;
      break;
    case Inside::kEurope:
      st.ownInside = st.ownContinent == Continent::kEurope ? Tri::kYes : Tri::kNo;
      break;
  }
  st.hasSides = row_.inside != Inside::kNone || row_.works != WhoWorksWhom::kAnyone;

  // The bands, modes and cells of each band and mode class.
  for (unsigned b = 0; b < static_cast<unsigned>(kBands); ++b) {
    for (unsigned m = 0; m < static_cast<unsigned>(kModeClasses); ++m) {
      const unsigned bm = b * kModeClasses + m;
      st.refused[bm] = (row_.bands & bandBit(static_cast<Band>(b))) == 0    ? NoScore::kBand
                       : (modes_ & modeBit(static_cast<ModeClass>(m))) == 0 ? NoScore::kMode
                                                                            : NoScore::kNone;
      for (Scope s : {Scope::kOnce, Scope::kPerBand, Scope::kPerMode, Scope::kPerBandAndMode})
        st.cellOf[static_cast<std::size_t>(s)][bm] = cellIn(s, b, m);
    }
  }

  // The points by place: a place unknown on either side scores 0.
  const PointsRule& pr = row_.points;
  for (std::size_t same = 0; same < 2; ++same) {
    for (std::size_t continent = 0; continent < 8; ++continent) {
      for (std::size_t high = 0; high < 2; ++high) {
        const auto other = static_cast<Continent>(continent);
        std::uint8_t points = 0;
        if (!st.ownKnown || other == Continent::kUnknown ||
            st.ownContinent == Continent::kUnknown) {
          points = 0;
        } else if (same != 0) {
          points = pr.sameCountry[high];
        } else if (other == st.ownContinent) {
          points = other == Continent::kNorthAmerica ? pr.bothNorthAmerica[high]
                                                     : pr.sameContinent[high];
        } else {
          points = pr.otherContinent[high];
        }
        st.placePoints[same][continent][high] = points;
      }
    }
  }

  // The multiplier rules of each side, and what a QSO's reading needs.
  const std::size_t rules = std::min<std::size_t>(row_.mults.size(), kMaxMultRules);
  std::array<int, kMaxMultRules> bitsAt;
  bitsAt.fill(-1);
  for (std::size_t i = 0; i < rules; ++i) {
    const MultRule& rule = row_.mults[i];
    switch (rule.type) {
      case MultType::kCountry:
      case MultType::kCallArea:
        st.readsCq = true;
        break;
      case MultType::kDxcc:
      case MultType::kState:
      case MultType::kProvince:
      case MultType::kWveArea:
      case MultType::kMexicanState:
        st.readsDxcc = true;
        break;
      default:
        break;
    }
    const Kept kept = keptOf(rule.type);
    if (kept == Kept::kCqZone || kept == Kept::kItuZone || kept == Kept::kText) continue;
    bitsAt[i] = static_cast<int>(st.bits.size());
    st.bits.resize(st.bits.size() +
                   static_cast<std::size_t>(cellsOf(rule.scope) * State::kBitWords));
  }
  for (std::size_t inside = 0; inside < 2; ++inside) {
    std::uint8_t n = 0;
    for (std::size_t i = 0; i < rules; ++i) {
      const MultRule& rule = row_.mults[i];
      if ((rule.own == Side::kInside && inside == 0) || (rule.own == Side::kOutside && inside == 1))
        continue;
      st.rulesFor[inside][n++] = {
          rule.type, keptOf(rule.type), rule.scope, rule.other, static_cast<std::uint8_t>(i),
          bitsAt[i]};
    }
    st.ruleCount[inside] = n;
  }
  st.readsCq = st.readsCq || pr.by == PointsBy::kDistance || row_.inside == Inside::kNorthAmerica;
  st.readsDxcc = st.readsDxcc || row_.inside == Inside::kWveCountry;
  st.readsLocation = st.fromEnd[static_cast<std::size_t>(Word::kLocation)] >= 0;
  st.readsZoneOrSociety = st.fromEnd[static_cast<std::size_t>(Word::kItuZoneOrSociety)] >= 0;
  if (!st.ownCq.empty()) st.ownCqNumber = st.entities.number(st.ownCq.view(), -1);
  st.caNumber = st.values.number("CA");
  st.mdNumber = st.values.number("MD");
  st.nlNumber = st.values.number("NL");
  st.nfNumber = st.values.number("NF");

  const PowerFactors& p = row_.power;
  if (p.qrp != 0 || p.low != 0 || p.high != 0) {
    const std::uint8_t halves = own.power == Power::kQrp    ? p.qrp
                                : own.power == Power::kLow  ? p.low
                                : own.power == Power::kHigh ? p.high
                                                            : 0;
    totals_.powerMissing = halves == 0;
    st.powerHalves = halves == 0 ? 2 : halves;
  }
}

Scorer::~Scorer() = default;

int Scorer::dupeKeys() const { return static_cast<int>(state_->dupes.size()) + state_->callIdKeys; }

const CellTotals& Scorer::cell(Band band, ModeClass mode) const {
  static const CellTotals kEmpty;
  const auto b = static_cast<unsigned>(band), m = static_cast<unsigned>(mode);
  if (b >= static_cast<unsigned>(kBands) || m >= static_cast<unsigned>(kModeClasses)) return kEmpty;
  return state_->cells[b * kModeClasses + m];
}

MinuteTotals Scorer::afterMinute(int minute) const {
  const State& st = *state_;
  if (minute < 0) return {};
  if (minute >= st.lastMinute) return State::totalsNow(totals_);
  return st.timeline[static_cast<std::size_t>(minute)];
}

namespace {

std::int64_t scoreOf(const ScoringRow& row, const ScoreTotals& t, int powerHalves) {
  switch (row.formula) {
    case Formula::kPointsTimesMults:
      return t.points * t.multipliers;
    case Formula::kPointsTimesPower:
      return (t.points * powerHalves + 1) / 2;
    case Formula::kPointsAndQtcsTimesWeightedMults:
      return (t.points + t.qtcs) * t.weightedMultipliers;
  }
  return 0;
}

}  // namespace

bool Scorer::addQtc(int minute, int lines) {
  if (!row_.qtcs || lines < 1) return false;
  State& st = *state_;
  st.advanceTo(minute, totals_);
  totals_.qtcs += lines;
  totals_.score = scoreOf(row_, totals_, st.powerHalves);
  return true;
}

const QsoScore& Scorer::earnsNothing(NoScore why) {
  last_.nothing = why;
  ++totals_.nothing;
  ++totals_.nothingBy[static_cast<std::size_t>(why)];
  return last_;
}

const QsoScore& Scorer::add(const ScoredQso& q) {
  State& st = *state_;
  QsoScore& r = last_;
  r.dupe = false;
  r.nothing = NoScore::kNone;
  r.points = 0;
  r.multCount = 0;
  ++totals_.logged;
  st.advanceTo(q.minute, totals_);

  // The band and the mode.
  const auto band = static_cast<unsigned>(q.band), mode = static_cast<unsigned>(q.mode);
  if (band >= static_cast<unsigned>(kBands)) return earnsNothing(NoScore::kBand);
  if (mode >= static_cast<unsigned>(kModeClasses))
    return earnsNothing((row_.bands & bandBit(q.band)) == 0 ? NoScore::kBand : NoScore::kMode);
  const unsigned bm = band * kModeClasses + mode;
  if (st.refused[bm] != NoScore::kNone) return earnsNothing(st.refused[bm]);
  if (q.call.empty()) return earnsNothing(NoScore::kNoCall);

  // The words, the other station's entities, and who may work whom.
  Reading rd;
  st.read(q, rd);
  if (st.hasSides) {
    const NoScore why = st.sides(q, rd);
    if (why != NoScore::kNone) return earnsNothing(why);
  }

  // The dupe rule. With the caller's call id, the id is the key.
  std::uint64_t* worked;
  if (q.callId >= 0 && q.callId < kDupeKeyCap && !row_.countyInDupeKey && st.callCells) {
    worked = st.callCells[static_cast<std::size_t>(q.callId)].cells;
    if ((worked[0] | worked[1]) == 0) ++st.callIdKeys;  // a key's first QSO sets a bit
  } else {
    worked = st.dupeCellsByText(q, rd);
    if (worked == nullptr) {
      if (totals_.pastDupeKeyCap++ == 0) totals_.firstLinePastDupeKeyCap = q.line;
      return earnsNothing(NoScore::kDupeKeysFull);
    }
  }
  const unsigned dupeCell = st.cellOf[static_cast<std::size_t>(row_.dupes)][bm];
  const std::uint64_t bit = std::uint64_t{1} << (dupeCell & 63);
  CellTotals& cell = st.cells[bm];
  if ((worked[dupeCell >> 6] & bit) != 0) {
    r.dupe = true;
    ++totals_.dupes;
    ++cell.dupes;
    return r;
  }
  worked[dupeCell >> 6] |= bit;

  // The QSO points.
  const PointsRule& pr = row_.points;
  switch (pr.by) {
    case PointsBy::kMode:
      r.points = pr.perMode[mode];
      break;
    case PointsBy::kDistance:
      r.points = st.pointsByPlace(q, rd, band);
      break;
    case PointsBy::kSides:
      r.points = rd.otherInside == Tri::kYes ? pr.withInside
                 : rd.ownInside              ? pr.insideToOutside
                                             : 0;
      break;
    case PointsBy::kItuZone:
    case PointsBy::kGrid:
      r.points = st.pointsByZoneOrGrid(q, rd, lookups_);
      break;
  }

  // The multipliers: zones, numbered entities and numbered area values as bits of their
  // cells, the rest as keys of the multiplier table.
  const std::size_t side = rd.ownInside ? 1 : 0;
  for (std::size_t k = 0; k < st.ruleCount[side]; ++k) {
    const RulePlan& rule = st.rulesFor[side][k];
    if ((rule.other == Side::kInside && rd.otherInside != Tri::kYes) ||
        (rule.other == Side::kOutside && rd.otherInside != Tri::kNo))
      continue;
    Multiplier& m = r.mults[r.multCount];
    const unsigned multCell = st.cellOf[static_cast<std::size_t>(rule.scope)][bm];
    switch (rule.kept) {
      case Kept::kCqZone:
      case Kept::kItuZone: {
        const bool itu = rule.kept == Kept::kItuZone;
        const int z = itu ? rd.ituZone : rd.cqZone;
        if (z == 0 || !newBit(st.zonesWorked[itu][multCell].data(), 0, 0, z)) continue;
        m = {};
        setNumber(m, z);
        break;
      }
      case Kept::kCqEntity:
      case Kept::kDxccEntity: {
        const bool dxcc = rule.kept == Kept::kDxccEntity;
        const int entity = dxcc ? rd.dxccNumber : rd.cqNumber;
        if (entity < 0) {
          if (!st.newTextMultiplier(rule, multCell, q, rd, m, totals_.pastMultCap)) continue;
          break;
        }
        const std::string_view name = dxcc ? rd.dxcc : rd.cq;
        if (!givesCountryType(row_, rule.at, name, dxcc ? rd.dxccFacts : rd.cqFacts, rd,
                              q.country.continent) ||
            !newBit(st.bits.data() + rule.bitsAt, multCell, State::kBitWords, entity))
          continue;
        m = {};
        setValue(m, name);
        break;
      }
      case Kept::kArea: {
        const Spelled v = st.areaValue(rule.type, rd);
        if (v.text.empty()) continue;
        if (v.number < 0) {
          if (!st.newTextMultiplier(rule, multCell, q, rd, m, totals_.pastMultCap)) continue;
          break;
        }
        if (!newBit(st.bits.data() + rule.bitsAt, multCell, State::kBitWords, v.number)) continue;
        m = {};
        setValue(m, v.text);
        break;
      }
      case Kept::kText:
        // An HQ society or an official comes from a word of its own kind only.
        if ((rule.type == MultType::kHqSociety && !rd.society) ||
            (rule.type == MultType::kOfficial && !rd.official) ||
            !st.newTextMultiplier(rule, multCell, q, rd, m, totals_.pastMultCap))
          continue;
        break;
    }
    m.type = rule.type;
    ++r.multCount;
    ++totals_.multipliers;
    totals_.weightedMultipliers += band < row_.weights.size() ? row_.weights[band] : 1;
    ++totals_.multsByType[static_cast<std::size_t>(m.type)];
    ++cell.mults[static_cast<std::size_t>(m.type)];
  }

  ++totals_.qsos;
  totals_.points += r.points;
  ++cell.qsos;
  cell.points += r.points;
  totals_.score = scoreOf(row_, totals_, st.powerHalves);
  return r;
}

}  // namespace qvn::scoring
