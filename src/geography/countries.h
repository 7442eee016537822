// The country file read in full for the claimed score: every entity and every alias and whole
// call with its zone and continent overrides, and the lookup of a call on the CQ/WAE or DXCC list.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/text_map.h"

namespace qvn {

// ---- Continents

enum class Continent : std::uint8_t { Unknown, NA, SA, EU, AF, AS, OC };

// The two-letter code of a continent ("NA"), or "" for Unknown.
std::string_view continentCode(Continent c);
// The continent of a two-letter code, in either case ("eu" is EU); Unknown for any other text.
Continent continentOfCode(std::string_view code);

// ---- The parts of a call

// How one part of a call between slashes reads, for the country lookup and the WPX prefix.
enum class CallPartKind : std::uint8_t {
  Call,           // a call, a prefix or a location: DL, K1ABC, KH6
  AreaDigit,      // one digit: the call area the station operates in (K1ABC/3)
  Portable,       // P, M, QRP, A, J, E, LH: dropped before every lookup
  LicenceMarker,  // AG, AE, KT (a U.S. licence upgraded and not yet issued), N, T (novice,
                  // technician): dropped before every lookup
  Maritime,       // MM, AM: maritime or aeronautical mobile, in no country
};

// The kind of one part after the first, already in upper case. The first part of a call (the
// text before its first '/') is always a Call: M/K1ABC is in England, K1ABC/M is mobile.
CallPartKind callPartKind(std::string_view part);

// A call read into its parts: the upper-cased text and the parts that matter for a lookup. The
// views point into the buffers of the same object, which is therefore not copied.
struct CallParts {
  static constexpr std::size_t kMaxCall = 63;  // a longer call is not read (no call is)
  CallParts() = default;
  CallParts(const CallParts&) = delete;
  CallParts& operator=(const CallParts&) = delete;

  std::string_view whole;     // the call in upper case
  std::string_view kept;      // the same without its Portable and LicenceMarker parts and empty
                              // parts (JA1XYZ/QRP/3 gives JA1XYZ/3)
  std::string_view home;      // the station's own call: the longest Call part (the first of
                              // equally long ones) other than the location
  std::string_view location;  // the shortest Call part where there are two or more (DL in
                              // DL/K1ABC, KH6 in K1ABC/KH6; the first of equally long ones)
  char areaDigit = 0;         // the digit of the last AreaDigit part, 0 when none
  bool maritime = false;      // a Maritime part is present
  char text[kMaxCall + 1];    // the buffers of whole and kept
  char keptText[kMaxCall + 1];
};

// Reads call into parts: upper case, split at '/', empty parts skipped, Portable and
// LicenceMarker parts dropped. False for an empty call or one longer than kMaxCall (the parts
// then empty). `DL/K1ABC/P` gives home K1ABC and location DL; `JA1XYZ/QRP/3` home JA1XYZ and
// area digit 3; `K9XX/MM` home K9XX and maritime.
bool readCallParts(std::string_view call, CallParts& parts);

// The text with its first group of digits that follows a letter replaced by `digit`, written to
// out (at least text.size() bytes): K1ABC and 3 give K3ABC, HG19XX and 3 give HG3XX. A text
// with no such group is copied unchanged. Returns the length written.
std::size_t replaceAreaDigit(std::string_view text, char digit, char* out);

// ---- The country file

// One entity of the country file, as its record's eight header fields give it.
struct Entity {
  std::string name;    // the first field, blanks around it dropped
  std::string prefix;  // the main prefix without its '*', as written ("GM/s")
  int cqZone = 0;      // 1 to 40; 0 when the field is no such zone
  int ituZone = 0;     // 1 to 90; 0 likewise
  Continent continent = Continent::Unknown;
  double latitude = 0;     // degrees north
  double longitude = 0;    // degrees, positive to the WEST as the file has it
  double utcOffset = 0;    // hours, as the file has it
  bool cqWaeOnly = false;  // the main prefix began with '*' (4U1V, GM/s, IT9 ...)
  int dxccParent = 0;      // the entity it counts as on the DXCC list: itself,
                           // unless cqWaeOnly (IT9 -> I, see Countries::read)
};

// The list of countries a contest counts.
enum class CountryList : std::uint8_t {
  CqWae,  // every entity of the file, the '*' ones included (CQ and WAE contests)
  Dxcc,   // a '*' entity counts as its DXCC parent (ARRL and IARU contests)
};

// What the lookup of a call answers.
struct CallLocation {
  static constexpr int kUnknown = -1;
  int entity = kUnknown;  // index into Countries::entities(), on the list asked; kUnknown for a
                          // call no alias matches, an unreadable call, or a maritime mobile
  Continent continent = Continent::Unknown;
  int cqZone = 0;  // 0: none (unknown, or maritime mobile: its zone is the exchange's)
  int ituZone = 0;
  bool maritimeMobile = false;  // /MM or /AM
  bool known() const { return entity != kUnknown; }
};

// Something in a country file that the reading went past, with its 1-based line.
struct CountryFileProblem {
  enum class Kind : std::uint8_t {
    NoRecord,        // the file holds no country record (line 0)
    CutAtEnd,        // the end of the file cuts the last record short: a record cut in its
                     // eight header fields is dropped, one cut in its aliases keeps those ended by
                     // a comma
    ShortRecord,     // a ';' before the eighth ':': the record is skipped
    BadField,        // a zone, continent, position or main prefix that does not read: the record
                     // is kept with 0, Unknown or an empty prefix there
    BadOverride,     // an alias's (n), [n], {XX}, <..> or ~..~ that does not read: the alias is
                     // kept without it and without what follows it
    TooManyAliases,  // past kMaxAliases aliases of one kind: the rest are not kept
  };
  int line = 0;
  Kind kind = Kind::NoRecord;
};

// The message of a problem, as the console shows it after the file's name.
std::string countryFileProblemText(const CountryFileProblem& problem);

// The country file in memory: its entities in file order, and two hash maps over its aliases
// (whole calls and prefixes) that give the first listing in file order, or the '*' entity's.
class Countries {
 public:
  static constexpr std::size_t kMaxProblems = 100;      // problems kept; the rest only counted
  static constexpr std::size_t kMaxAliases = 1u << 22;  // of each kind; the file has 27,000

  // Reads a country file in the published layout: records of eight colon-ended fields (name,
  // CQ zone, ITU zone, continent, latitude, longitude, time offset, main prefix) and then a list
  // of aliases separated by commas up to ';', blanks and line ends anywhere in it ignored. An
  // alias is a prefix or '=' and a whole call, followed by any of (n) CQ zone, [n] ITU zone,
  // {XX} continent, <lat/lon> and ~offset~ (the last two read and ignored). Any bytes are read
  // without failing; what is skipped is in problems(). An alias listed twice keeps its first
  // listing in file order, except that a '*' entity's listing wins over another's whatever the
  // order of the records. A '*' entity's DXCC parent is the first entity without '*' whose main
  // prefix is, in either case, the one that the contest rules give it (4U1V -> OE, GM/s -> GM,
  // IG9 -> I, IT9 -> I, JW/b -> JW, TA1 -> TA), else the one whose main prefix is its own up to
  // a '/', else itself.
  static Countries read(std::string_view text);

  // The entity, continent and zones of a call on the list asked, in either case:
  //  - a call with /MM or /AM is maritime mobile: no entity and no zone;
  //  - a whole call listed as =CALL, as written, then with its P, M, QRP, A, J, E, LH and licence
  //    markers dropped (GM3KLA/P as GM3KLA);
  //  - else the longest listed prefix of the location part where the call has two (DL of
  //    DL/K1ABC, KH6 of K1ABC/KH6), or of the call, its call-area digit replaced by a /digit
  //    (K1ABC/3 as K3ABC, JA1XYZ/QRP/3 as JA3XYZ);
  //  - the prefix KG4 counts only for a call of KG4 and a two-letter suffix (Guantanamo Bay):
  //    any other KG4 call takes the next shorter prefix (the USA);
  //  - zones and continent are the alias's overrides over the matched entity's values; on the
  //    DXCC list a '*' entity's call answers its parent as the entity, with the zones and
  //    continent of the '*' record (the station's place: TA1 stays in Europe).
  // Unknown for an empty call, one longer than CallParts::kMaxCall, or one nothing matches.
  // Allocates nothing for calls of up to 15 characters.
  CallLocation lookup(std::string_view call, CountryList list) const;

  const std::vector<Entity>& entities() const { return entities_; }
  // The CQ zones (bit n for zone n, 1..40) and ITU zones (zone n in itu[n / 64], bit n % 64)
  // where an entity of entities() lies: its own and those of every alias listed under it.
  struct EntityZones {
    std::uint64_t cq = 0;
    std::array<std::uint64_t, 2> itu = {};
  };
  const EntityZones& zonesOf(int entity) const { return zones_[static_cast<std::size_t>(entity)]; }
  // The first entity whose main prefix (without '*') is `prefix`, in either case; -1 if none.
  int findEntity(std::string_view prefix) const;
  std::size_t wholeCallCount() const { return wholeCalls_.size() + longWholeCalls_.size(); }
  std::size_t prefixCount() const { return prefixes_.size() + longPrefixes_.size(); }
  bool empty() const { return entities_.empty(); }

  const std::vector<CountryFileProblem>& problems() const { return problems_; }
  std::size_t problemCount() const { return problemCount_; }  // kept and not kept

 private:
  // What an alias says: its entity, and its zones and continent, the entity's where the alias
  // overrides none (0 and Unknown only where the entity's record gives none either).
  struct Alias {
    std::int32_t entity = -1;
    std::int8_t cqZone = 0;
    std::int8_t ituZone = 0;
    Continent continent = Continent::Unknown;
  };
  using LongMap = std::unordered_map<std::string, Alias>;  // aliases past TextKey::kMaxText

  friend class CountryFileReader;
  // Adds an alias (text in upper case) of an entity, star when it is a '*' one; false when
  // kMaxAliases of its kind are held.
  bool addAlias(bool wholeCall, std::string_view text, const Alias& alias, bool star);
  // Notes a prefix (in upper case) and what it holds for the probes of findPrefix.
  void notePrefix(std::string_view text, const Alias& held);
  // The place of a text's first two characters in pairs_.
  // The low six bits tell A-Z, 0-9 and '/' apart; other characters share places, which only
  // makes the length kept there longer than needed.
  static std::size_t pairIndex(std::string_view text) {
    return (static_cast<unsigned char>(text[0]) & 63u) * 64u +
           (static_cast<unsigned char>(text[1]) & 63u);
  }
  void note(CountryFileProblem::Kind kind, int line);
  // Adds an alias's zones (or its entity's, where it overrides none) to its entity's.
  void noteZones(const Alias& alias);
  void findParents();
  const Alias* findWhole(std::string_view call) const;
  const Alias* findPrefix(std::string_view text) const;
  // The same for the text of a key, of 1 to 15 characters in upper case.
  const Alias* findPrefix(const TextKey& key, std::size_t length) const;
  CallLocation lookupParts(std::string_view call, CountryList list) const;
  CallLocation answer(const Alias& alias, CountryList list) const;

  std::vector<Entity> entities_;
  std::vector<EntityZones> zones_;  // [entity]
  FlatTextMap<Alias> wholeCalls_;   // "=CALL" entries without the '=', up to 15 characters
  FlatTextMap<Alias> prefixes_;     // prefixes up to 15 characters
  LongMap longWholeCalls_, longPrefixes_;
  // What the prefixes of two or more characters that begin with two characters (pairIndex)
  // are: the longest one's length (at most 255) and a bit per length 2 to 15, so that a lookup
  // probes no other length; and the prefix of those two characters itself, when one is listed,
  // held here as prefixes_ holds it (with its characters, as two texts may share a place).
  struct PairPrefixes {
    std::uint16_t lengths = 0;
    std::uint8_t longest = 0;
    std::int8_t twoChars = 0;  // 1: text is a prefix, held as alias; -1: more texts than one
                               // share the place, looked for in prefixes_; 0: none
    char text[2] = {};
    Alias alias;
  };
  PairPrefixes pairs_[64 * 64];
  // Per place of two characters, a bit per third character (its low six bits) of the prefixes
  // of three or more characters that begin with them: most calls probe no such length.
  std::uint64_t thirdChars_[64 * 64] = {};
  Alias singles_[256];  // per character, the prefix of that one character (entity -1: none)
  // A bit per place of a whole call's first eight characters, set for each whole call of up
  // to 15 characters: a call whose bit is clear is no whole call, and most calls are not
  // looked for in wholeCalls_. Empty: every call is looked for.
  std::vector<std::uint64_t> wholeCallBits_;
  unsigned wholeCallShift_ = 64;  // 64 less the bits of a place
  std::size_t wholeCallPlace(const TextKey& key) const {
    return static_cast<std::size_t>((key.lo * 0x9E3779B97F4A7C15ull) >> wholeCallShift_);
  }
  void noteWholeCall(const TextKey& key);
  bool mayBeWholeCall(const TextKey& key) const {
    if (wholeCallBits_.empty()) return true;
    const std::size_t place = wholeCallPlace(key);
    return (wholeCallBits_[place >> 6] >> (place & 63) & 1u) != 0;
  }
  std::vector<CountryFileProblem> problems_;
  std::size_t problemCount_ = 0;
};

}  // namespace qvn
