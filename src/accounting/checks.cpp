// The checks of one log, QSO by QSO and then once after the last: the faults each QSO shows
// by itself, the station's own exchange and categories, and what needs the whole log (the
// weekend, the exchange a call sent most, the busted calls and uniques, the operating time).
#include "accounting/checks.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdio>
#include <cstring>
#include <deque>
#include <initializer_list>

#include "contest/check_rules.h"
#include "geography/areas.h"
#include "geography/countries.h"
#include "geography/known_calls.h"

namespace qvn::checks {

using scoring::Band;
using scoring::ModeClass;
using scoring::NoScore;
using scoring::Word;

namespace {

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A text of the log in capitals, cut to 31 characters (no call, exchange word or category
// value is as long).
struct Upper {
  char text[32] = {};
  std::uint8_t size = 0;
  std::string_view view() const { return {text, size}; }
  bool empty() const { return size == 0; }
  bool operator==(const Upper& o) const { return view() == o.view(); }
};

// Whether a text in capitals is the same as another in any case.
bool sameLetters(std::string_view caps, std::string_view any) {
  if (caps.size() != any.size()) return false;
  for (std::size_t i = 0; i < caps.size(); ++i) {
    if (caps[i] != upper(any[i])) return false;
  }
  return true;
}

Upper capsOf(std::string_view s) {
  Upper c;
  const std::size_t n = s.size() < 31 ? s.size() : 31;
  for (std::size_t i = 0; i < n; ++i) c.text[i] = upper(s[i]);
  c.size = static_cast<std::uint8_t>(n);
  return c;
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() &&
         (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// The number of a word of digits only (at most 9); -1 for any other word.
std::int64_t numberOf(std::string_view w) {
  if (w.empty() || w.size() > 9) return -1;
  std::int64_t n = 0;
  for (char c : w) {
    if (!isDigit(c)) return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

// ---- Calls

// Whether a received call is no call at all, and why (into why): empty, a signal report (two
// or three characters of 1-5 and then 1-9 or N, as 599, 5NN, 59), only digits (slashes
// aside), or a character no call has. A call without a digit (RAEM) is a call.
bool notACall(const Upper& call, std::string_view written, What& why) {
  if (written.empty()) {
    why = What::kNoCall;
    return true;
  }
  const std::string_view c = call.view();
  const auto readable = [](char ch) { return ch == 'N' || (ch >= '1' && ch <= '9'); };
  if ((c.size() == 2 || c.size() == 3) && c[0] >= '1' && c[0] <= '5' && readable(c[1]) &&
      (c.size() == 2 || readable(c[2]))) {
    why = What::kSignalReport;
    return true;
  }
  bool letter = false;
  for (char ch : written) {
    if (isLetter(ch)) {
      letter = true;
    } else if (!isDigit(ch) && ch != '/') {
      why = What::kNotCallCharacter;
      return true;
    }
  }
  if (letter) return false;
  why = What::kOnlyDigits;
  return true;
}

// A call of a station on the move: a /M part (K6ABC/M, W6XX/M/7).
bool isMobileCall(std::string_view capsCall) {
  for (std::size_t i = capsCall.find("/M"); i != std::string_view::npos;
       i = capsCall.find("/M", i + 1)) {
    if (i + 2 == capsCall.size() || capsCall[i + 2] == '/') return true;
  }
  return false;
}

// ---- Bands

struct BandEdges {
  long from, to;
  Band band;
};
// The amateur bands, as the score reads them, for the nearest band of a frequency outside all.
constexpr BandEdges kBandEdges[] = {
    {1800, 2000, Band::k160},     {3500, 4000, Band::k80},         {5351, 5367, Band::k60},
    {7000, 7300, Band::k40},      {10100, 10150, Band::k30},       {14000, 14350, Band::k20},
    {18068, 18168, Band::k17},    {21000, 21450, Band::k15},       {24890, 24990, Band::k12},
    {28000, 29700, Band::k10},    {50000, 54000, Band::k50},       {70000, 71000, Band::k70},
    {144000, 148000, Band::k144}, {222000, 225000, Band::k222},    {420000, 450000, Band::k432},
    {902000, 928000, Band::k902}, {1240000, 1300000, Band::k1296},
};

const BandEdges& nearestBand(long khz) {
  const BandEdges* best = &kBandEdges[0];
  long bestDistance = -1;
  for (const BandEdges& e : kBandEdges) {
    const long d = khz < e.from ? e.from - khz : khz > e.to ? khz - e.to : 0;
    if (bestDistance < 0 || d < bestDistance) {
      bestDistance = d;
      best = &e;
    }
  }
  return *best;
}

bool neverContestBand(Band b) {
  return b == Band::k60 || b == Band::k30 || b == Band::k17 || b == Band::k12;
}

// ---- Places: what a received location is read against, by the other station's country.

enum class Place : std::uint8_t {
  kUnknown,       // no country known, or a maritime mobile
  kUsa,           // K: the 48 states and DC
  kAlaskaHawaii,  // KL, KH6: they send AK and HI where the family counts 50 states
  kPuertoRicoVi,  // KP4, KP2: ARRL/RAC sections of their own
  kCanada,        // VE
  kMexico,        // XE
  kOther,
};

Place placeOf(const scoring::ScoredCountry& c) {
  if (!c.known || c.maritimeMobile) return Place::kUnknown;
  std::string_view e = c.dxccEntity.empty() ? c.cqEntity : c.dxccEntity;
  if (!e.empty() && e.front() == '*') e.remove_prefix(1);
  if (e == scoring::kUsa) return Place::kUsa;
  if (e == scoring::kAlaska || e == scoring::kHawaii) return Place::kAlaskaHawaii;
  if (e == "KP4" || e == "KP2") return Place::kPuertoRicoVi;
  if (e == scoring::kCanada) return Place::kCanada;
  if (e == scoring::kMexico) return Place::kMexico;
  return Place::kOther;
}

// The list a family reads a received location against for a station of place, or none.
struct ListRule {
  bool any = false;
  AreaListName list = AreaListName::kUsState;
};

ListRule locationList(scoring::Family f, Place p) {
  using scoring::Family;
  using enum AreaListName;
  const bool usa = p == Place::kUsa;
  const bool usaWithAkHi = usa || p == Place::kAlaskaHawaii;
  const bool canada = p == Place::kCanada;
  switch (f) {
    case Family::kCqWwRtty:
    case Family::kCq160:
    case Family::kArrlDx:
    case Family::kArrlRtty:
      if (usa) return {true, kUsState};
      if (canada) return {true, kCanadianArea};
      return {};
    case Family::kArrl10:
    case Family::kNaqp:
    case Family::kNaSprint:
      if (usaWithAkHi) return {true, kUsState};
      if (canada) return {true, kCanadianArea};
      if (p == Place::kMexico && f == Family::kArrl10) return {true, kMexicanState};
      return {};
    case Family::kArrlSs:
    case Family::kArrl160:
    case Family::kFieldDay:
      if (usaWithAkHi || canada || p == Place::kPuertoRicoVi) return {true, kSection};
      return {};
    case Family::kCaQsoParty:
      if (usaWithAkHi || canada) return {true, kCountyOrState};
      return {};
    default:
      return {};
  }
}

// What a received word stands for on each list of areas: the list's code, or "" (none).
struct AreaCodes {
  std::string_view state, canadianApart, canadianAsOne, mexican, county;
  const Section* section = nullptr;
  bool any() const {
    return !state.empty() || !canadianApart.empty() || !mexican.empty() || !county.empty() ||
           section != nullptr;
  }
};

AreaCodes areaCodesOf(std::string_view word) {
  AreaCodes a;
  a.state = usState(word);
  a.canadianApart = canadianArea(word, NewfoundlandLabrador::Apart);
  a.canadianAsOne = canadianArea(word, NewfoundlandLabrador::OneArea);
  a.mexican = mexicanState(word);
  a.county = californiaCounty(word);
  a.section = arrlSection(word);
  return a;
}

// The area codes of the words a log's QSOs hold, each read against the lists once: a log
// sends a few hundred different words at most. Past kMostWords a word is read every time.
class AreaWords {
 public:
  static constexpr std::size_t kMostWords = 512;

  const AreaCodes& of(std::string_view word) {
    // No code or older spelling is longer than 8 characters: a longer word is on no list.
    if (word.empty() || word.size() > 8) return none_;
    std::uint64_t key = 0;
    for (std::size_t i = 0; i < word.size(); ++i)
      key |= std::uint64_t{static_cast<unsigned char>(upper(word[i]))} << (8 * i);
    if (slots_.empty()) slots_.resize(2 * kMostWords);
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 40) & mask;
    for (; slots_[i].key != 0; i = (i + 1) & mask) {
      if (slots_[i].key == key) return slots_[i].codes;
    }
    if (used_ >= kMostWords) {
      spare_ = areaCodesOf(word);
      return spare_;
    }
    ++used_;
    slots_[i].key = key;
    slots_[i].codes = areaCodesOf(word);
    return slots_[i].codes;
  }

 private:
  struct Slot {
    std::uint64_t key = 0;  // the word's characters in capitals, from the lowest byte; 0: free
    AreaCodes codes;
  };
  std::vector<Slot> slots_;
  std::size_t used_ = 0;
  AreaCodes none_, spare_;
};

// The zones of the countries a log's calls are in, each asked of the country file once: a log
// works a few hundred countries. Past kMostCountries a country is asked every time.
class ZonesAsked {
 public:
  static constexpr std::size_t kMostCountries = 512;

  // The zones of a country by its main prefix, or null where the country file has none (or
  // the prefix is longer than 8 characters, which no main prefix is).
  const CountryZones* of(std::string_view entity, ZonesOfCountry ask, const void* context) {
    if (ask == nullptr || entity.empty() || entity.size() > 8) return nullptr;
    std::uint64_t key = 0;
    for (std::size_t i = 0; i < entity.size(); ++i)
      key |= std::uint64_t{static_cast<unsigned char>(entity[i])} << (8 * i);
    if (slots_.empty()) slots_.resize(2 * kMostCountries);
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 40) & mask;
    for (; slots_[i].key != 0; i = (i + 1) & mask) {
      if (slots_[i].key == key) return slots_[i].known ? &slots_[i].zones : nullptr;
    }
    Slot& slot = used_ < kMostCountries ? slots_[i] : spare_;
    if (used_ < kMostCountries) ++used_;
    slot.key = key;
    slot.known = ask(context, entity, slot.zones);
    return slot.known ? &slot.zones : nullptr;
  }

 private:
  struct Slot {
    std::uint64_t key = 0;  // the prefix's characters from the lowest byte; 0: free
    bool known = false;
    CountryZones zones;
  };
  std::vector<Slot> slots_;
  std::size_t used_ = 0;
  Slot spare_;
};

// The code of the list that a received word stands for, or "".
std::string_view onList(AreaListName list, const AreaCodes& a) {
  switch (list) {
    case AreaListName::kUsState:
      return a.state;
    case AreaListName::kCanadianArea:
      return a.canadianApart;
    case AreaListName::kMexicanState:
      return a.mexican;
    case AreaListName::kSection:
      return a.section ? a.section->code : std::string_view();
    case AreaListName::kCountyOrState:
      if (!a.county.empty()) return a.county;
      if (!a.state.empty()) return a.state;
      return a.canadianApart;
  }
  return {};
}

// The exchange word kinds whose value the rules fix for a station, in the family's exchange
// order: a zone, a location (where it is an area), a name, Sweepstakes' precedence and check,
// Field Day's class.
bool fixedByRules(Word w) {
  switch (w) {
    case Word::kCqZone:
    case Word::kItuZoneOrSociety:
    case Word::kLocation:
    case Word::kName:
    case Word::kPrecedence:
    case Word::kCheck:
    case Word::kClass:
      return true;
    default:
      return false;
  }
}

bool isZoneField(Word w) { return w == Word::kCqZone || w == Word::kItuZoneOrSociety; }

bool sectionFamily(scoring::Family f) {
  return f == scoring::Family::kArrlSs || f == scoring::Family::kArrl160 ||
         f == scoring::Family::kFieldDay;
}

// The value of a word as it is compared: capitals, a zone without its leading zeros, an area
// in its list's spelling (a section first where the family sends sections; Newfoundland and
// Labrador as the family counts them).
Upper codeOf(Word field, std::string_view word, scoring::Family family, AreaWords& areas) {
  Upper v = capsOf(word);
  if (isZoneField(field)) {
    // A number without its leading zeros ("05" is 5).
    std::string_view digits = v.view();
    if (numberOf(digits) >= 0) {
      while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
      v = capsOf(digits);
    }
  } else if (field == Word::kLocation) {
    const AreaCodes& a = areas.of(v.view());
    const bool asOne = family == scoring::Family::kNaqp || family == scoring::Family::kNaSprint;
    std::string_view code;
    if (a.section != nullptr && sectionFamily(family)) code = a.section->code;
    if (code.empty()) code = a.state;
    if (code.empty()) code = asOne ? a.canadianAsOne : a.canadianApart;
    if (code.empty()) code = a.county;
    if (code.empty()) code = a.mexican;
    if (code.empty() && a.section != nullptr) code = a.section->code;
    if (!code.empty()) v = capsOf(code);
  }
  return v;
}

bool hasZone(const CountryZones& z, bool itu, int zone) {
  if (itu) return zone >= 1 && zone <= 90 && ((z.itu[zone / 64] >> (zone % 64)) & 1) != 0;
  return zone >= 1 && zone <= 40 && ((z.cq >> zone) & 1) != 0;
}

// ---- Categories

enum class OperatorClass : std::uint8_t { kUnknown, kSingle, kMulti, kCheckLog };
enum class Transmitters : std::uint8_t { kUnknown, kOne, kTwo, kMore };

bool oneOf(std::string_view v, std::initializer_list<std::string_view> values) {
  for (std::string_view x : values) {
    if (v == x) return true;
  }
  return false;
}

// The band of a CATEGORY-BAND value (160M, 20M, 6M, 2M, 432, 1.2G, ...); kNone for ALL and
// for values of no band.
Band bandOfCategory(std::string_view v) {
  struct Named {
    std::string_view value;
    Band band;
  };
  static constexpr Named kNamed[] = {
      {"160M", Band::k160},   {"80M", Band::k80},    {"40M", Band::k40},    {"20M", Band::k20},
      {"15M", Band::k15},     {"10M", Band::k10},    {"6M", Band::k50},     {"4M", Band::k70},
      {"2M", Band::k144},     {"222", Band::k222},   {"432", Band::k432},   {"902", Band::k902},
      {"1.2G", Band::k1296},  {"2.3G", Band::k2304}, {"3.4G", Band::k3456}, {"5.7G", Band::k5760},
      {"10G", Band::k10G},    {"24G", Band::k24G},   {"47G", Band::k47G},   {"75G", Band::k76G},
      {"76G", Band::k76G},    {"122G", Band::k119G}, {"134G", Band::k142G}, {"241G", Band::k241G},
      {"LIGHT", Band::kLight}};
  for (const Named& n : kNamed) {
    if (v == n.value) return n.band;
  }
  return Band::kNone;
}

bool isBandCategory(std::string_view v) {
  return v == "ALL" || v == "VHF-3-BAND" || v == "VHF-FM-ONLY" || bandOfCategory(v) != Band::kNone;
}

// The mode classes a CATEGORY-MODE value names: CW, SSB and FM phone, RTTY and DIGI digital,
// MIXED all; 0 for any other value.
scoring::ModeSet modesOfCategory(std::string_view v) {
  if (v == "CW") return scoring::kCwOnly;
  if (v == "SSB" || v == "FM" || v == "PH") return scoring::kPhoneOnly;
  if (v == "RTTY" || v == "DIGI" || v == "DG" || v == "RY") return scoring::kDigitalOnly;
  if (v == "MIXED") return scoring::kAllModes;
  return 0;
}

// 1970-01-03, the first Saturday of the minute count.
constexpr std::int64_t kFirstSaturday = 2 * kDayMinutes;

}  // namespace

bool readCategoryLine(std::string_view line, Categories& c) {
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos || colon > 31) return false;
  const Upper key = capsOf(trimmed(line.substr(0, colon)));
  const std::string_view value = trimmed(line.substr(colon + 1));
  FixedText<40>* field = nullptr;
  std::string_view k = key.view();
  if (k == "CATEGORY") {
    field = &c.combined;
  } else if (k.starts_with("CATEGORY-")) {
    k.remove_prefix(9);
    if (k == "OPERATOR")
      field = &c.operatorClass;
    else if (k == "BAND")
      field = &c.band;
    else if (k == "MODE")
      field = &c.mode;
    else if (k == "TRANSMITTER")
      field = &c.transmitter;
    else if (k == "POWER")
      field = &c.power;
    else if (k == "STATION")
      field = &c.station;
    else if (k == "ASSISTED")
      field = &c.assisted;
  }
  if (field == nullptr) return false;
  field->set(value);
  return true;
}

// ---- The state

namespace {

// The finding of a QSO, its common part filled.
Finding findingOf(Kind kind, What what, Action action, const CheckedQso& q, const Upper& call) {
  Finding f;
  f.kind = kind;
  f.what = what;
  f.action = action;
  f.band = q.band;
  f.line = q.line;
  f.minute = q.minute;
  f.call.set(call.view());
  return f;
}

// The operating clock of one weekend: the QSOs inside its period in log order.
struct Clock {
  bool started = false;
  std::int64_t first = 0, last = 0;
  std::int64_t on = 0;    // minutes on the air so far, the gaps that count as operating
  std::int64_t gaps = 0;  // every gap (kThreeLongest)
  std::array<std::int64_t, 3> longest = {};  // the three longest gaps (kThreeLongest)
  std::int64_t pastQsos = 0, pastCost = 0;   // QSOs past the limit and their points
  int firstPastLine = 0;
  std::int64_t firstPastMinute = kNoTime;

  void add(const OperatingLimit& rule, std::int64_t t, int line, int points) {
    if (!started) {
      started = true;
      first = last = t;
    } else {
      const std::int64_t gap = t > last ? t - last : 0;
      if (t > last) last = t;
      switch (rule.off) {
        case OffTime::kGapsOfAtLeast:
          if (gap < rule.minOff) on += gap;
          break;
        case OffTime::kThreeLongest: {
          gaps += gap;
          std::int64_t g = gap;
          for (std::int64_t& l : longest) {
            if (g > l) std::swap(g, l);
          }
          on = gaps - longest[0] - longest[1] - longest[2];
          break;
        }
        case OffTime::kNone:
          on += gap;
          break;
      }
    }
    if (on >= rule.limit) {
      if (pastQsos++ == 0) {
        firstPastLine = line;
        firstPastMinute = t;
      }
      pastCost += points;
    }
  }
};

// One weekend the log's QSOs fall in: its number (weeks since the first Saturday of 1970), its
// QSOs, and the findings its QSOs inside its period give if another weekend is the contest's.
struct Weekend {
  std::int64_t number = 0;
  std::int64_t qsos = 0;
  std::vector<Finding> ifNotTaken;  // the first Caps::perKind of them
  std::int64_t ifNotTakenCount = 0, ifNotTakenCost = 0;
  Clock clock;
};

// A word of an exchange as a call's table keeps it: its first 15 characters in capitals.
struct Word15 {
  char text[15] = {};
  std::uint8_t size = 0;
  Word15() = default;
  explicit Word15(const Upper& u) : size(u.size < 15 ? u.size : 15) {
    std::memcpy(text, u.text, size);
  }
  std::string_view view() const { return {text, size}; }
  bool is(const Upper& u) const { return view() == u.view().substr(0, 15); }
};

// A value a call sent in one word of the exchange, and the QSOs that logged it.
struct ValueSeen {
  Word15 text;                   // as the first QSO of the value wrote it, in capitals
  Word15 code;                   // as values are compared (codeOf)
  bool faulty = false;           // a value the call's country or the family's list does not have
  What fault = What::kNotAZone;  // then why: kNotAZone, kZoneNotOfCountry, kNotOnList,
                                 // kNoLocation
  bool area = false;             // on a list of areas
  int count = 0;
  int firstLine = 0, lastLine = 0;
  std::int32_t points = 0;
  std::int64_t firstMinute = kNoTime;  // the time of its first QSO
};
static_assert(sizeof(ValueSeen) <= 64);

// A value other than a call's first of a word: one of the pool, chained per call.
struct OtherValue {
  ValueSeen value;
  std::uint8_t field = 0;  // the place of the word among the fixed ones
  std::uint32_t next = 0;  // the next of the call's chain, plus one; 0: none
};

// Where a call was worked on one band: the first and last minute (from the log's first QSO
// with a time) and the first line.
struct BandTime {
  int line = 0;
  std::uint16_t first = 0, last = 0;
  Band band = Band::kNone;
};
constexpr int kBandSlots = 6;

struct CallEntry {
  int count = 0;
  int firstLine = 0;
  std::int64_t points = 0;
  std::uint8_t cqZone = 0, ituZone = 0;  // the country file's for the call; 0: none
  Place place = Place::kUnknown;
  bool known = false;            // in the list of known calls (itself or its home call)
  bool mobile = false;           // a /M call (CA-QSO-PARTY, whose counties move with it)
  std::uint32_t firstOther = 0;  // the pool's first of its other values, plus one
};

// A serial stream: the highest sent and which of the last 1,024 below it were sent.
struct SerialStream {
  bool begun = false;
  std::int64_t highest = 0;
  std::array<std::uint64_t, 16> sent = {};  // bit s % 1024 for s in (highest - 1024, highest]
  bool has(std::int64_t s) const {
    const auto i = static_cast<std::size_t>(s % 1024);
    return ((sent[i / 64] >> (i % 64)) & 1) != 0;
  }
  void mark(std::int64_t s, bool on) {
    const auto i = static_cast<std::size_t>(s % 1024);
    const std::uint64_t bit = std::uint64_t{1} << (i % 64);
    sent[i / 64] = on ? (sent[i / 64] | bit) : (sent[i / 64] & ~bit);
  }
  // Moves the highest up to s, forgetting the serials that fall out of the window.
  void raise(std::int64_t s) {
    if (s - highest >= 1024) {
      sent.fill(0);
    } else {
      for (std::int64_t k = highest + 1; k <= s; ++k) mark(k, false);
    }
    highest = s;
  }
};

// What the station sent in one fixed word: the value and the line it began on.
struct SentWord {
  bool begun = false;
  Upper value;    // as compared (codeOf)
  Upper written;  // as the latest QSO wrote it, in capitals
  int since = 0;
};

// An aggregate finding that later QSOs add to until it closes.
struct OpenFinding {
  bool open = false;
  Finding f;
};

// The 10-minute rule's stream: the band (and mode) and the minute the station came to it.
struct TenMinuteStream {
  bool begun = false;
  Band band = Band::kNone;
  ModeClass mode = ModeClass::kCw;
  std::int64_t since = 0;
  OpenFinding lost;
};

// A transmitter of a two-transmitter entry: its band and its band changes in the clock hour.
struct TransmitterHour {
  Upper name;
  Band band = Band::kNone;
  std::int64_t hour = kNoTime;
  int changes = 0;
  OpenFinding lost;
};
constexpr int kTransmitters = 4;

// The calls of the log, each at the place it was first seen: the calls in capitals in a dense
// array, and beside it an index of 16-bit places (0: free) probed from the call's hash and
// kept at most half full, built again twice as large as the calls grow (as the scorer keeps
// its keys).
class CallIndex {
 public:
  static constexpr std::size_t kMostCalls = 65535;

  // The place of a call (at most 15 characters, in capitals), or -1.
  int find(const Upper& call) const {
    if (index_.empty() || call.size > 15) return -1;
    const Held key = heldOf(call);
    for (std::size_t i = hashOf(key) & mask_;; i = (i + 1) & mask_) {
      const std::uint16_t e = index_[i];
      if (e == 0) return -1;
      if (calls_[e - 1u] == key) return e - 1;
    }
  }
  // Adds a call not held yet and gives its place; -1 for a call of more than 15 characters or
  // past kMostCalls.
  int add(const Upper& call) {
    if (call.size > 15 || calls_.size() >= kMostCalls) return -1;
    calls_.push_back(heldOf(call));
    if (2 * calls_.size() > index_.size()) {
      rebuild(index_.empty() ? 1024 : 2 * index_.size());
    } else {
      place(calls_.size() - 1);
    }
    return static_cast<int>(calls_.size() - 1);
  }
  std::string_view call(int place) const {
    const Held& h = calls_[static_cast<std::size_t>(place)];
    return std::string_view(h.text, ::strnlen(h.text, 15));
  }
  std::size_t size() const { return calls_.size(); }

 private:
  struct Held {
    char text[16];  // the call, zero-filled
    bool operator==(const Held& o) const { return std::memcmp(text, o.text, 16) == 0; }
  };
  static Held heldOf(const Upper& call) {
    Held h;
    std::memcpy(h.text, call.text, 16);  // Upper is zero-filled past the call
    return h;
  }
  static std::uint64_t hashOf(const Held& h) {
    std::uint64_t a, b;
    std::memcpy(&a, h.text, 8);
    std::memcpy(&b, h.text + 8, 8);
    const std::uint64_t x = (a ^ std::rotl(b * 0x9E3779B97F4A7C15ull, 29)) * 0xC2B2AE3D27D4EB4Full;
    return x ^ (x >> 31);
  }
  void place(std::size_t n) {
    std::size_t i = hashOf(calls_[n]) & mask_;
    while (index_[i] != 0) i = (i + 1) & mask_;
    index_[i] = static_cast<std::uint16_t>(n + 1);
  }
  void rebuild(std::size_t slots) {
    index_.assign(slots, 0);
    mask_ = slots - 1;
    for (std::size_t n = 0; n < calls_.size(); ++n) place(n);
  }

  std::vector<Held> calls_;
  std::vector<std::uint16_t> index_;
  std::size_t mask_ = 0;
};
static_assert(LogChecks::kMaxCalls <= static_cast<int>(CallIndex::kMostCalls));

}  // namespace

struct LogChecks::State {
  // ---- The set-up
  Caps caps;
  Upper ownCall;
  Upper headerLocation;
  const scoring::ScoringRow* row = nullptr;
  scoring::ModeSet modes = scoring::kAllModes;
  const CheckRules* rules = nullptr;
  const KnownCalls* known = nullptr;
  ZonesOfCountry zonesOf = nullptr;
  const void* zonesContext = nullptr;
  Upper ownEntity;
  CountryZones ownZones;
  bool ownZonesKnown = false;
  int penalty = 0;  // a busted call's points taken this many times more
  bool penaltyUnsettled = false;

  // The categories.
  OperatorClass operatorClass = OperatorClass::kUnknown;
  Transmitters transmitters = Transmitters::kUnknown;
  Upper categoryBand, categoryMode;           // the values as written, for the findings
  std::string_view bandKeyword, modeKeyword;  // "BAND", "MODE"; "" from the CATEGORY: line
  Band singleBand = Band::kNone;              // CATEGORY-BAND names one band
  scoring::ModeSet categoryModes = 0;         // CATEGORY-MODE names these; 0: no such line
  bool movingStation = false;                 // CATEGORY-STATION: MOBILE, ROVER...; or a /M call

  // The exchange: each kind of word's place counted from the last word (-1: none), the
  // words the rules fix, and the word that holds the sent serial.
  std::array<std::int8_t, scoring::kWordKinds> fromEnd = {};
  std::array<Word, 3> fixed = {};
  int fixedCount = 0;
  bool serialsChecked = false;
  Word serialWord = Word::kSerial;

  // ---- The findings: kept in blocks as they come (with their order, so that the sort by
  // kind and line keeps it for a line's findings), and in one array once the log is finished.
  struct Kept {
    Finding f;
    std::uint32_t order;
  };
  std::deque<Kept> pending;
  std::vector<Finding> kept;
  std::array<KindTotals, kKinds> totals = {};

  // ---- The period and the operating time
  bool periodChecked = false;
  std::int64_t periodMiddle = 0;  // minutes from the Saturday's 0000 to the period's middle
  std::array<Weekend, kWeekendsTracked> weekends;
  int weekendCount = 0;
  bool clocks = false;  // the category's operating time is limited
  PeriodTaken taken;

  // ---- The categories against the log
  OpenFinding otherBands, otherModes;

  // ---- The own exchange
  SerialStream serials;
  std::array<SentWord, 3> sentWords = {};

  // ---- The band changes
  BandChangeRule bandRule = BandChangeRule::kNone;
  TenMinuteStream tenMinutes;
  std::array<TransmitterHour, kTransmitters> transmittersSeen;
  int transmitterCount = 0;
  bool sawTransmitterField = false;

  // ---- The calls worked
  mutable AreaWords areaWords;      // the lists' answers for the words of the log
  mutable ZonesAsked countryZones;  // the country file's zones of the countries worked
  bool perCall = false;
  CallIndex calls;
  std::vector<CallEntry> entries;      // by the call's place in calls
  std::vector<ValueSeen> firstValues;  // [place * fixedCount + field]
  std::vector<BandTime> bandTimes;     // [place * kBandSlots + slot], with known calls only
  std::vector<OtherValue> others;      // the pool
  std::int64_t callsPastCap = 0, exchangesPastCap = 0;
  bool baseSet = false;
  std::int64_t base = 0;  // the first minute of the log, for BandTime

  std::int64_t qsos = 0;
  bool finished = false;

  explicit State(const StationSetup& s);

  std::string_view word(std::span<const std::string_view> words, Word kind) const {
    const int k = fromEnd[static_cast<std::size_t>(kind)];
    return k >= 0 && static_cast<std::size_t>(k) < words.size() ? words[words.size() - 1 - k]
                                                                : std::string_view();
  }

  void emit(const Finding& f);
  void check(const CheckedQso& q);  // every check of one QSO
  void setUpCategories(const Categories& c, std::string_view callsign);

  void checkCall(const CheckedQso& q, const Upper& call, bool& real);
  void checkBands(const CheckedQso& q, const Upper& call);
  void checkPeriod(const CheckedQso& q, const Upper& call);
  void checkCategories(const CheckedQso& q, const Upper& call);
  void checkOwnExchange(const CheckedQso& q, const Upper& call);
  void checkBandChanges(const CheckedQso& q, const Upper& call);
  bool checkCallWorked(const CheckedQso& q, const Upper& call);
  void checkValue(const CheckedQso& q, const CallEntry& e, Word field, ValueSeen& v) const;
  void checkNotAllowed(const CheckedQso& q, const Upper& call, bool listFinding);

  void closeOpen(OpenFinding& o) {
    if (o.open) emit(o.f);
    o.open = false;
  }
  void finishPeriod();
  void finishExchanges();
  void finishBustedCalls();
};

void LogChecks::State::emit(const Finding& f) {
  KindTotals& t = totals[static_cast<std::size_t>(f.kind)];
  ++t.found;
  t.qsos += f.qsos;
  t.cost += f.cost;
  if (t.kept < caps.perKind || static_cast<std::int64_t>(pending.size()) < caps.inAll) {
    pending.push_back({f, static_cast<std::uint32_t>(pending.size())});
    ++t.kept;
  }
}

LogChecks::State::State(const StationSetup& s)
    : caps(s.caps),
      row(s.row),
      modes(s.modes),
      known(s.knownCalls),
      zonesOf(s.zonesOf),
      zonesContext(s.zonesContext) {
  ownCall = capsOf(trimmed(s.callsign));
  headerLocation = capsOf(trimmed(s.location));
  if (row != nullptr) {
    rules = &checkRules(row->family);
    penalty = rules->bustPenalty;
    penaltyUnsettled = rules->bustUnsettled;
  }
  fromEnd.fill(-1);
  if (row != nullptr) {
    const auto& ex = row->exchange;
    for (std::size_t i = 0; i < ex.size(); ++i) {
      fromEnd[static_cast<std::size_t>(ex[i])] = static_cast<std::int8_t>(ex.size() - 1 - i);
      if (fixedByRules(ex[i]) && fixedCount < 3)
        fixed[static_cast<std::size_t>(fixedCount++)] = ex[i];
    }
  }

  // The own country's zones, for the zone the station sends.
  std::string_view entity = s.country.cqEntity.empty() ? s.country.dxccEntity : s.country.cqEntity;
  if (!entity.empty() && entity.front() == '*') entity.remove_prefix(1);
  ownEntity = capsOf(entity);
  if (zonesOf != nullptr && s.country.known && !s.country.maritimeMobile && !entity.empty())
    ownZonesKnown = zonesOf(zonesContext, entity, ownZones);
  const Place ownPlace = placeOf(s.country);

  setUpCategories(s.categories, ownCall.view());

  // The sent serial: the serial word, or where a DX station sends a serial as its location
  // (ARRL-10, ARRL-RTTY). A two-transmitter or multi-transmitter entry numbers its QSOs in
  // several series, which one log cannot tell apart: not checked.
  const bool oneSeries = transmitters != Transmitters::kTwo && transmitters != Transmitters::kMore;
  if (row != nullptr && oneSeries) {
    if (fromEnd[static_cast<std::size_t>(Word::kSerial)] >= 0) {
      serialsChecked = true;
      serialWord = Word::kSerial;
    } else if ((row->family == scoring::Family::kArrl10 ||
                row->family == scoring::Family::kArrlRtty) &&
               ownPlace == Place::kOther) {
      serialsChecked = true;
      serialWord = Word::kLocation;
    }
  }

  if (rules != nullptr) {
    periodChecked = true;
    periodMiddle = (rules->period.first + rules->period.last) / 2;
    const OperatingLimit& op = rules->operating;
    clocks = (op.binds == LimitBinds::kEveryEntry && operatorClass != OperatorClass::kCheckLog) ||
             (op.binds == LimitBinds::kSingleOperator && operatorClass == OperatorClass::kSingle);
    if (operatorClass == OperatorClass::kMulti) {
      bandRule = transmitters == Transmitters::kOne   ? rules->multiSingle
                 : transmitters == Transmitters::kTwo ? rules->multiTwo
                                                      : BandChangeRule::kNone;
    }
  }

  perCall = fixedCount > 0 || known != nullptr;
}

void LogChecks::State::setUpCategories(const Categories& c, std::string_view callsign) {
  const auto header = [&](What what, std::string_view keyword, std::string_view value) {
    Finding f;
    f.kind = Kind::kCategory;
    f.what = what;
    f.line = 0;
    f.qsos = 0;
    f.other.set(keyword);
    f.word.set(value);
    emit(f);
  };
  const Upper op = capsOf(trimmed(c.operatorClass.view()));
  const Upper band = capsOf(trimmed(c.band.view()));
  const Upper mode = capsOf(trimmed(c.mode.view()));
  const Upper tx = capsOf(trimmed(c.transmitter.view()));
  const Upper power = capsOf(trimmed(c.power.view()));
  const Upper station = capsOf(trimmed(c.station.view()));
  const Upper assisted = capsOf(trimmed(c.assisted.view()));

  // CATEGORY-OPERATOR: and -TRANSMITTER:, else the older CATEGORY: line's words.
  if (op.view().starts_with("SINGLE-OP"))
    operatorClass = OperatorClass::kSingle;
  else if (op.view().starts_with("MULTI-OP"))
    operatorClass = OperatorClass::kMulti;
  else if (op.view() == "CHECKLOG")
    operatorClass = OperatorClass::kCheckLog;
  else if (!op.empty())
    header(What::kNoSuchCategory, "OPERATOR", op.view());
  if (tx.view() == "ONE")
    transmitters = Transmitters::kOne;
  else if (tx.view() == "TWO")
    transmitters = Transmitters::kTwo;
  else if (oneOf(tx.view(), {"LIMITED", "UNLIMITED", "DISTRIBUTED"}))
    transmitters = Transmitters::kMore;
  else if (!tx.empty() && tx.view() != "SWL")
    header(What::kNoSuchCategory, "TRANSMITTER", tx.view());

  std::string_view combined = trimmed(c.combined.view());
  while (!combined.empty()) {
    const std::size_t end = std::min(combined.find_first_of(" \t,"), combined.size());
    const Upper w = capsOf(combined.substr(0, end));
    combined = trimmed(combined.substr(std::min(end + 1, combined.size())));
    const std::string_view v = w.view();
    if (operatorClass == OperatorClass::kUnknown) {
      if (v.starts_with("SINGLE-OP") || v == "SO")
        operatorClass = OperatorClass::kSingle;
      else if (v.starts_with("MULTI") || v == "SCHOOL-CLUB")
        operatorClass = OperatorClass::kMulti;
      else if (v == "CHECKLOG")
        operatorClass = OperatorClass::kCheckLog;
      if (transmitters == Transmitters::kUnknown) {
        if (oneOf(v, {"MULTI-ONE", "MULTI-SINGLE", "MULTI-OP-ONE"}))
          transmitters = Transmitters::kOne;
        else if (oneOf(v, {"MULTI-TWO", "MULTI-OP-TWO"}))
          transmitters = Transmitters::kTwo;
        else if (oneOf(v, {"MULTI-MULTI", "MULTI-UNLIMITED", "MULTI-LIMITED"}))
          transmitters = Transmitters::kMore;
      }
    }
    if (band.empty() && isBandCategory(v) && singleBand == Band::kNone) {
      singleBand = bandOfCategory(v);
      categoryBand = w;
    }
    if (mode.empty() && categoryModes == 0 && modesOfCategory(v) != 0 && v != "PH" && v != "DG" &&
        v != "RY") {
      categoryModes = modesOfCategory(v);
      categoryMode = w;
    }
  }

  if (!band.empty()) {
    if (!isBandCategory(band.view())) {
      header(What::kNoSuchCategory, "BAND", band.view());
    } else {
      singleBand = bandOfCategory(band.view());
      categoryBand = band;
      bandKeyword = "BAND";
    }
  }
  if (singleBand != Band::kNone && row != nullptr &&
      (row->bands & scoring::bandBit(singleBand)) == 0) {
    header(What::kNotContestCategory, band.empty() ? "" : "BAND", categoryBand.view());
    singleBand = Band::kNone;  // the QSOs are not held to a band the contest does not have
  }
  if (!mode.empty()) {
    const scoring::ModeSet m = modesOfCategory(mode.view());
    if (m == 0 || mode.view() == "PH" || mode.view() == "DG" || mode.view() == "RY") {
      header(What::kNoSuchCategory, "MODE", mode.view());
    } else {
      categoryModes = m;
      categoryMode = mode;
      modeKeyword = "MODE";
    }
  }
  if (categoryModes != 0 && row != nullptr) {
    const bool mixed = categoryModes == scoring::kAllModes;
    const bool oneClassContest = std::popcount(static_cast<unsigned>(modes)) == 1;
    if ((mixed && oneClassContest) || (!mixed && (categoryModes & modes) == 0)) {
      header(What::kNotContestCategory, mode.empty() ? "" : "MODE", categoryMode.view());
      categoryModes = 0;  // the QSOs are not held to a mode the contest does not have
    }
  }
  if (!power.empty() && !oneOf(power.view(), {"HIGH", "LOW", "QRP"}))
    header(What::kNoSuchCategory, "POWER", power.view());
  if (!assisted.empty() && !oneOf(assisted.view(), {"ASSISTED", "NON-ASSISTED"}))
    header(What::kNoSuchCategory, "ASSISTED", assisted.view());
  if (!station.empty()) {
    if (!oneOf(station.view(),
               {"DISTRIBUTED", "FIXED", "MOBILE", "PORTABLE", "ROVER", "ROVER-LIMITED",
                "ROVER-UNLIMITED", "EXPEDITION", "HQ", "SCHOOL", "EXPLORER"}))
      header(What::kNoSuchCategory, "STATION", station.view());
    movingStation = station.view() == "MOBILE" || station.view().starts_with("ROVER");
  }
  if (isMobileCall(capsOf(callsign).view())) movingStation = true;
}

// ---- One QSO

void LogChecks::State::checkCall(const CheckedQso& q, const Upper& call, bool& real) {
  real = false;
  const int points = q.score.points;
  if (!call.empty() && (call == ownCall || sameLetters(call.view(), q.sentCall))) {
    const bool header = call == ownCall;
    Finding f = findingOf(Kind::kOwnCall, header ? What::kOwnCallHeader : What::kOwnCallSent,
                          Action::kRemove, q, call);
    f.other.set(header ? ownCall.view() : call.view());
    f.cost = points;
    emit(f);
    return;
  }
  What why = What::kNoCall;
  if (notACall(call, q.call, why)) {
    Finding f = findingOf(Kind::kNotACall, why, Action::kPenalise, q, call);
    f.word.set(call.view());
    f.cost = static_cast<std::int64_t>(points) * (1 + penalty);
    f.unsettled = penaltyUnsettled;
    emit(f);
    return;
  }
  real = true;
}

void LogChecks::State::checkBands(const CheckedQso& q, const Upper& call) {
  What what;
  if (q.band == Band::kNone) {
    what = q.khz > 0 ? What::kOutsideBand : What::kNoFrequency;
  } else if (neverContestBand(q.band)) {
    what = What::kNeverContestBand;
  } else if (row != nullptr && (row->bands & scoring::bandBit(q.band)) == 0) {
    what = What::kNotContestBand;
  } else if (row != nullptr && (modes & scoring::modeBit(q.mode)) == 0) {
    what = What::kNotContestMode;
  } else {
    return;
  }
  Finding f = findingOf(Kind::kOutsideBands, what, Action::kRemove, q, call);
  if (what == What::kOutsideBand) {
    const BandEdges& e = nearestBand(q.khz);
    f.band = e.band;
    f.a = q.khz;
    f.b = e.from;
    f.c = e.to;
  } else if (what == What::kNoFrequency) {
    f.word.set(trimmed(q.frequency));
  } else if (what == What::kNotContestMode) {
    f.word.set(trimmed(q.modeText));
  }
  f.cost = q.score.points;
  emit(f);
}

void LogChecks::State::checkPeriod(const CheckedQso& q, const Upper& call) {
  if (!periodChecked || q.minute == kNoTime) return;
  const std::int64_t t = q.minute;
  const std::int64_t number =
      floorDiv(t - kFirstSaturday - periodMiddle + kWeekMinutes / 2, kWeekMinutes);
  const std::int64_t saturday = kFirstSaturday + number * kWeekMinutes;
  const bool inside = t >= saturday + rules->period.first && t <= saturday + rules->period.last;
  Weekend* w = nullptr;
  for (int i = 0; i < weekendCount; ++i) {
    if (weekends[static_cast<std::size_t>(i)].number == number)
      w = &weekends[static_cast<std::size_t>(i)];
  }
  if (w == nullptr && weekendCount < kWeekendsTracked) {
    w = &weekends[static_cast<std::size_t>(weekendCount++)];
    w->number = number;
  }
  const auto finding = [&] {
    Finding f = findingOf(Kind::kOutsidePeriod, What::kBeforeStart, Action::kRemove, q, call);
    f.cost = q.score.points;
    return f;
  };
  if (w != nullptr) ++w->qsos;
  if (!inside || w == nullptr) {
    // Outside its own weekend's period, or in a weekend past those tracked: outside the
    // contest's whatever weekend it is. Which end it misses is said once the weekend is known.
    emit(finding());
    return;
  }
  if (static_cast<int>(w->ifNotTaken.size()) < caps.perKind) w->ifNotTaken.push_back(finding());
  ++w->ifNotTakenCount;
  w->ifNotTakenCost += q.score.points;
  if (clocks) w->clock.add(rules->operating, t, q.line, q.score.points);
}

void LogChecks::State::checkCategories(const CheckedQso& q, const Upper& call) {
  const bool contestBand =
      q.band != Band::kNone &&
      (row == nullptr ? !neverContestBand(q.band) : (row->bands & scoring::bandBit(q.band)) != 0);
  const bool contestMode = row == nullptr || (modes & scoring::modeBit(q.mode)) != 0;
  const auto add = [&](OpenFinding& o, What what, std::string_view keyword, const Upper& value) {
    if (!o.open) {
      o.open = true;
      o.f = findingOf(Kind::kCategory, what, Action::kZero, q, call);
      o.f.other.set(keyword);
      o.f.word.set(value.view());
      o.f.c = static_cast<std::int64_t>(q.mode);
      o.f.qsos = 0;
    }
    ++o.f.qsos;
    o.f.cost += q.score.points;
  };
  if (singleBand != Band::kNone && contestBand && q.band != singleBand)
    add(otherBands, What::kSingleBandOtherBand, bandKeyword, categoryBand);
  if (categoryModes != 0 && categoryModes != scoring::kAllModes && contestBand && contestMode &&
      (categoryModes & scoring::modeBit(q.mode)) == 0)
    add(otherModes, What::kModeOtherMode, modeKeyword, categoryMode);
}

void LogChecks::State::checkOwnExchange(const CheckedQso& q, const Upper& call) {
  if (row == nullptr) return;
  // The sent serial.
  if (serialsChecked) {
    const std::int64_t s = numberOf(word(q.sent, serialWord));
    if (s >= 0) {
      SerialStream& st = serials;
      Finding f = findingOf(Kind::kOwnExchange, What::kSerialRepeats, Action::kNone, q, call);
      f.field = Word::kSerial;
      f.a = s;
      f.b = st.highest;
      bool found = false;
      if (!st.begun) {
        st.begun = true;
        st.highest = s;
      } else if (s <= st.highest && s > st.highest - 1024 && st.has(s)) {
        found = true;
      } else if (s < st.highest - kSerialSlack) {
        f.what = What::kSerialBack;
        found = true;
      } else if (s > st.highest + 1 + kSerialSlack) {
        f.what = What::kSerialJump;
        found = true;
      }
      if (found) emit(f);
      if (s > st.highest) st.raise(s);
      if (s > st.highest - 1024) st.mark(s, true);
    }
  }
  // The words the rules fix: a change within the log, a zone of another country than the own,
  // a location other than the header's.
  for (int i = 0; i < fixedCount; ++i) {
    const Word field = fixed[static_cast<std::size_t>(i)];
    const std::string_view written = word(q.sent, field);
    if (written.empty()) continue;
    SentWord& sw = sentWords[static_cast<std::size_t>(i)];
    // Most QSOs send what the one before sent, as written: no list is read for them.
    if (sw.begun && sameLetters(sw.written.view(), written)) continue;
    const Upper raw = capsOf(written);
    if (field == Word::kLocation && (movingStation || !areaWords.of(written).any())) continue;
    const Upper v = codeOf(field, written, row->family, areaWords);
    if (sw.begun && sw.value == v) {
      sw.written = raw;
      continue;
    }
    if (sw.begun) {
      Finding f = findingOf(Kind::kOwnExchange, What::kSentChanges, Action::kNone, q, call);
      f.field = field;
      f.word.set(v.view());
      f.other.set(sw.value.view());
      f.otherLine = sw.since;
      emit(f);
    }
    sw.begun = true;
    sw.value = v;
    sw.written = raw;
    sw.since = q.line;
    // A new value: is it one of the own country's zones, or the header's location?
    const std::int64_t zone = numberOf(v.view());
    if (isZoneField(field) && ownZonesKnown && zone >= 0 &&
        !hasZone(ownZones, field == Word::kItuZoneOrSociety, static_cast<int>(zone))) {
      Finding f = findingOf(Kind::kOwnExchange, What::kSentNotOwnZone, Action::kNone, q, call);
      f.field = field;
      f.word.set(v.view());
      f.other.set(ownEntity.view());
      emit(f);
    }
    if (field == Word::kLocation && !headerLocation.empty() && !(headerLocation == v)) {
      // Only where both are on one list: a section sent beside a section in the header.
      const AreaCodes& sent = areaWords.of(v.view());
      const AreaCodes& header = areaWords.of(headerLocation.view());
      const bool bothSections = sent.section != nullptr && header.section != nullptr;
      const bool bothStates = !sent.state.empty() && !header.state.empty();
      if (bothSections || bothStates) {
        Finding f = findingOf(Kind::kOwnExchange, What::kSentNotHeader, Action::kNone, q, call);
        f.field = field;
        f.word.set(v.view());
        f.other.set(headerLocation.view());
        emit(f);
      }
    }
  }
}

void LogChecks::State::checkBandChanges(const CheckedQso& q, const Upper& call) {
  if (bandRule == BandChangeRule::kNone || q.minute == kNoTime || q.band == Band::kNone) return;
  const std::string_view tx = q.transmitter;
  if (!tx.empty()) sawTransmitterField = true;
  const int points = q.score.points;
  if (bandRule == BandChangeRule::kEightPerClockHour) {
    if (tx.empty()) return;  // two stations in one series: not to be told apart
    const Upper name = capsOf(tx);
    TransmitterHour* th = nullptr;
    for (int i = 0; i < transmitterCount; ++i) {
      if (transmittersSeen[static_cast<std::size_t>(i)].name == name)
        th = &transmittersSeen[static_cast<std::size_t>(i)];
    }
    if (th == nullptr) {
      if (transmitterCount == kTransmitters) return;
      th = &transmittersSeen[static_cast<std::size_t>(transmitterCount++)];
      th->name = name;
    }
    const std::int64_t hour = floorDiv(q.minute, 60);
    if (hour != th->hour) {
      closeOpen(th->lost);
      th->hour = hour;
      th->changes = 0;
    }
    const bool change = th->band != Band::kNone && q.band != th->band;
    th->band = q.band;
    if (change && ++th->changes == 9) {
      OpenFinding& o = th->lost;
      o.open = true;
      o.f = findingOf(Kind::kBandChanges, What::kEightPerHour, Action::kZero, q, call);
      o.f.word.set(name.view());
      o.f.b = hour * 60;
      o.f.qsos = 0;
      o.f.unsettled = rules->bandChangeUnsettled;
    }
    if (th->lost.open) {
      th->lost.f.a = th->changes;
      ++th->lost.f.qsos;
      th->lost.f.cost += points;
    }
    return;
  }
  // The 10-minute rule. The multiplier station's QSOs are not the run station's: those marked
  // transmitter 1, or in a log without transmitter fields a new multiplier on another band.
  TenMinuteStream& st = tenMinutes;
  if (rules->multiplierStation) {
    if (tx == "1") return;
    if (!sawTransmitterField && st.begun && q.band != st.band && q.score.newMultipliers > 0) return;
  }
  const bool withMode = bandRule == BandChangeRule::kTenMinutesOnBandAndMode;
  if (!st.begun) {
    st.begun = true;
    st.band = q.band;
    st.mode = q.mode;
    st.since = q.minute;
    return;
  }
  const bool change = q.band != st.band || (withMode && q.mode != st.mode);
  const std::int64_t stayed = q.minute > st.since ? q.minute - st.since : 0;
  if (change) {
    closeOpen(st.lost);
    if (stayed < 10) {
      OpenFinding& o = st.lost;
      o.open = true;
      o.f = findingOf(Kind::kBandChanges,
                      withMode ? What::kTenMinuteBandAndMode : What::kTenMinuteRule, Action::kZero,
                      q, call);
      o.f.a = stayed;
      o.f.c = static_cast<std::int64_t>(st.band);
      o.f.word.set(capsOf(tx).view());
      o.f.cost = points;
      o.f.unsettled = rules->bandChangeUnsettled;
    }
    st.band = q.band;
    st.mode = q.mode;
    st.since = q.minute;
  } else if (st.lost.open) {
    if (stayed < 10) {
      ++st.lost.f.qsos;
      st.lost.f.cost += points;
    } else {
      closeOpen(st.lost);
    }
  }
}

// Whether a value of a word is one the rules allow for the call: a zone of its country, an
// area of the family's list for its country. Sets v.faulty and v.fault.
void LogChecks::State::checkValue(const CheckedQso& q, const CallEntry& e, Word field,
                                  ValueSeen& v) const {
  const auto fault = [&v](What why) {
    v.faulty = true;
    v.fault = why;
  };
  const std::string_view text = v.text.view();
  if (isZoneField(field)) {
    const bool itu = field == Word::kItuZoneOrSociety;
    const std::int64_t n = numberOf(text);
    if (n < 0) {
      // IARU-HF: an HQ station sends its society, an official AC, R1, R2 or R3.
      if (itu && !text.empty() && isLetter(text.front())) return;
      return fault(What::kNotAZone);
    }
    if (n < 1 || n > (itu ? 90 : 40)) return fault(What::kNotAZone);
    const scoring::ScoredCountry& c = q.country;
    if (zonesOf == nullptr || !c.known || c.maritimeMobile) return;
    std::string_view entity = c.cqEntity.empty() ? c.dxccEntity : c.cqEntity;
    if (!entity.empty() && entity.front() == '*') entity.remove_prefix(1);
    const CountryZones* zones = countryZones.of(entity, zonesOf, zonesContext);
    if (zones != nullptr && !hasZone(*zones, itu, static_cast<int>(n))) {
      fault(What::kZoneNotOfCountry);
    }
    return;
  }
  if (field == Word::kLocation) {
    const ListRule rule = locationList(row->family, e.place);
    if (!rule.any) return;
    if (text.empty()) {
      fault(What::kNoLocation);
    } else if (onList(rule.list, areaWords.of(text)).empty() &&
               !(rule.list == AreaListName::kCountyOrState && text == "DX")) {
      fault(What::kNotOnList);
    }
  }
}

bool LogChecks::State::checkCallWorked(const CheckedQso& q, const Upper& call) {
  if (!perCall) return false;
  int place = calls.find(call);
  if (place < 0) {
    if (static_cast<int>(calls.size()) >= kMaxCalls || (place = calls.add(call)) < 0) {
      ++callsPastCap;
      return false;
    }
    // A call seen for the first time.
    entries.emplace_back();
    CallEntry& e = entries.back();
    e.firstLine = q.line;
    if (fromEnd[static_cast<std::size_t>(Word::kLocation)] >= 0) e.place = placeOf(q.country);
    e.cqZone = q.country.cqZone;
    e.ituZone = q.country.ituZone;
    e.mobile = row != nullptr && row->countyInDupeKey &&
               isMobileCall(call.view());  // a county on the move
    if (known != nullptr) {
      e.known = known->contains(call.view());
      if (!e.known && call.view().find('/') != std::string_view::npos) {
        // K1ABC/P, DL/K1ABC: known when the station's home call is.
        CallParts parts;
        e.known =
            readCallParts(call.view(), parts) && !parts.home.empty() && known->contains(parts.home);
      }
      bandTimes.resize(bandTimes.size() + kBandSlots);
    }
    firstValues.resize(firstValues.size() + static_cast<std::size_t>(fixedCount));
  }
  CallEntry& e = entries[static_cast<std::size_t>(place)];
  ++e.count;
  e.points += q.score.points;

  // Where and when it was worked, for the busted-call search.
  if (known != nullptr && q.minute != kNoTime && q.band != Band::kNone) {
    if (!baseSet) {
      baseSet = true;
      base = q.minute;
    }
    const std::int64_t rel = std::clamp<std::int64_t>(q.minute - base, 0, 65535);
    BandTime* slots = &bandTimes[static_cast<std::size_t>(place) * kBandSlots];
    for (int i = 0; i < kBandSlots; ++i) {
      BandTime& s = slots[i];
      if (s.band == Band::kNone) {
        s.band = q.band;
        s.line = q.line;
        s.first = s.last = static_cast<std::uint16_t>(rel);
        break;
      }
      if (s.band == q.band) {
        s.first = std::min<std::uint16_t>(s.first, static_cast<std::uint16_t>(rel));
        s.last = std::max<std::uint16_t>(s.last, static_cast<std::uint16_t>(rel));
        break;
      }
    }
  }

  // The words the rules fix: each value the call sent, checked once against its country and
  // the lists, and each QSO of a value at fault a finding.
  bool listFinding = false;
  for (int i = 0; i < fixedCount; ++i) {
    const Word field = fixed[static_cast<std::size_t>(i)];
    const std::string_view written = word(q.received, field);
    ValueSeen& first =
        firstValues[static_cast<std::size_t>(place) * static_cast<std::size_t>(fixedCount) +
                    static_cast<std::size_t>(i)];
    ValueSeen* v = nullptr;
    Upper raw, code;
    if (first.count > 0 && written.size() <= 15 && sameLetters(first.text.view(), written)) {
      // Most QSOs send what the call sent first, as written: no list is read for them.
      v = &first;
    } else if (first.count > 0) {
      raw = capsOf(written);
      code = codeOf(field, written, row->family, areaWords);
      if (first.code.is(code)) v = &first;
    } else {
      raw = capsOf(written);
      first.text = Word15(raw);
      first.code = Word15(codeOf(field, written, row->family, areaWords));
      first.area = field == Word::kLocation && areaWords.of(raw.view()).any();
      checkValue(q, e, field, first);
      first.firstLine = q.line;
      first.firstMinute = q.minute;
      v = &first;
    }
    if (v == nullptr) {
      // Another value than the first: found in the call's chain, or added to the pool.
      std::uint32_t last = 0;  // the chain's last, plus one
      for (std::uint32_t k = e.firstOther; k != 0; k = others[k - 1].next) {
        last = k;
        OtherValue& o = others[k - 1];
        if (o.field == i && o.value.code.is(code)) {
          v = &o.value;
          break;
        }
      }
      if (v == nullptr) {
        if (static_cast<int>(others.size()) >= kMaxOtherExchanges) {
          ++exchangesPastCap;
          continue;
        }
        others.emplace_back();
        OtherValue& o = others.back();
        o.field = static_cast<std::uint8_t>(i);
        o.value.text = Word15(raw);
        o.value.code = Word15(code);
        o.value.area = field == Word::kLocation && areaWords.of(raw.view()).any();
        o.value.firstLine = q.line;
        o.value.firstMinute = q.minute;
        checkValue(q, e, field, o.value);
        const auto added = static_cast<std::uint32_t>(others.size());
        if (last == 0) {
          e.firstOther = added;
        } else {
          others[last - 1].next = added;
        }
        v = &o.value;
      }
    }
    ++v->count;
    v->lastLine = q.line;
    v->points += q.score.points;
    if (v->faulty) {
      Finding f = findingOf(Kind::kExchangeList, v->fault, Action::kZero, q, call);
      f.field = field;
      f.word.set(v->text.view());
      f.cost = q.score.points;
      if (v->fault == What::kZoneNotOfCountry) {
        std::string_view entity =
            q.country.cqEntity.empty() ? q.country.dxccEntity : q.country.cqEntity;
        if (!entity.empty() && entity.front() == '*') entity.remove_prefix(1);
        f.other.set(entity);
        f.b = field == Word::kCqZone ? e.cqZone : e.ituZone;
      } else if (v->fault == What::kNotOnList || v->fault == What::kNoLocation) {
        f.a = static_cast<std::int64_t>(locationList(row->family, e.place).list);
      }
      emit(f);
      listFinding = true;
    }
  }
  return listFinding;
}

void LogChecks::State::checkNotAllowed(const CheckedQso& q, const Upper& call, bool listFinding) {
  switch (q.score.nothing) {
    case NoScore::kSameSide:
    case NoScore::kNeitherInside:
    case NoScore::kUnknownCountry:
      break;
    case NoScore::kNotInside:
      // A section that is not one is said among the exchanges already.
      if (listFinding) return;
      break;
    default:
      return;
  }
  Finding f = findingOf(Kind::kNotAllowed, What::kEarnsNothing, Action::kZero, q, call);
  f.a = static_cast<std::int64_t>(q.score.nothing);
  f.cost = q.score.points;
  emit(f);
}

// ---- After the last QSO

void LogChecks::State::finishPeriod() {
  if (!periodChecked || weekendCount == 0) return;
  // The weekend of the most QSOs; on a tie the earlier.
  const Weekend* w = &weekends[0];
  for (int i = 1; i < weekendCount; ++i) {
    const Weekend& o = weekends[static_cast<std::size_t>(i)];
    if (o.qsos > w->qsos || (o.qsos == w->qsos && o.number < w->number)) w = &o;
  }
  const std::int64_t saturday = kFirstSaturday + w->number * kWeekMinutes;
  taken.known = true;
  taken.first = saturday + rules->period.first;
  taken.last = saturday + rules->period.last;
  taken.qsosInWeekend = w->qsos;

  // The QSOs inside the other weekends' periods are outside this one's.
  std::vector<Finding> more;
  std::int64_t moreCount = 0, moreCost = 0;
  for (int i = 0; i < weekendCount; ++i) {
    const Weekend& o = weekends[static_cast<std::size_t>(i)];
    if (&o == w) continue;
    more.insert(more.end(), o.ifNotTaken.begin(), o.ifNotTaken.end());
    moreCount += o.ifNotTakenCount;
    moreCost += o.ifNotTakenCost;
  }
  std::stable_sort(more.begin(), more.end(),
                   [](const Finding& a, const Finding& b) { return a.line < b.line; });
  for (const Finding& f : more) {
    emit(f);
    --moreCount;
    moreCost -= f.cost;
  }
  KindTotals& t = totals[static_cast<std::size_t>(Kind::kOutsidePeriod)];
  t.found += moreCount;
  t.qsos += moreCount;
  t.cost += moreCost;
  for (Kept& k : pending) {
    Finding& f = k.f;
    if (f.kind != Kind::kOutsidePeriod) continue;
    f.what = f.minute < taken.first ? What::kBeforeStart : What::kAfterEnd;
    f.a = taken.first;
    f.b = taken.last;
  }

  // The operating time of the weekend taken.
  if (!clocks || !w->clock.started) return;
  const OperatingLimit& op = rules->operating;
  const Clock& c = w->clock;
  if (c.pastQsos == 0) return;
  Finding f;
  f.kind = Kind::kOperatingTime;
  f.action = Action::kZero;
  f.line = c.firstPastLine;
  f.minute = c.firstPastMinute;
  f.qsos = static_cast<int>(std::min<std::int64_t>(c.pastQsos, INT32_MAX));
  f.cost = c.pastCost;
  f.unsettled = op.unsettled;
  f.a = c.on + 1;  // the last QSO's minute counts
  f.b = op.limit;
  switch (op.off) {
    case OffTime::kGapsOfAtLeast:
      f.what = What::kOverHours;
      f.c = op.minOff;
      break;
    case OffTime::kThreeLongest:
      f.what = What::kOverHoursThreeOff;
      break;
    case OffTime::kNone:
      f.what = What::kFieldDayHours;
      f.c = op.otherLimit;
      break;
  }
  emit(f);
}

void LogChecks::State::finishExchanges() {
  std::vector<const ValueSeen*> values;
  std::vector<Finding> found;
  for (std::size_t place = 0; place < entries.size(); ++place) {
    const CallEntry& e = entries[place];
    if (e.firstOther == 0) continue;
    for (int i = 0; i < fixedCount; ++i) {
      const Word field = fixed[static_cast<std::size_t>(i)];
      values.clear();
      const ValueSeen& first =
          firstValues[place * static_cast<std::size_t>(fixedCount) + static_cast<std::size_t>(i)];
      if (first.count > 0) values.push_back(&first);
      for (std::uint32_t k = e.firstOther; k != 0; k = others[k - 1].next) {
        if (others[k - 1].field == i && others[k - 1].value.count > 0)
          values.push_back(&others[k - 1].value);
      }
      if (values.size() < 2) continue;
      // A location differs only where it is an area (a DX station's serial or power varies).
      if (field == Word::kLocation &&
          std::none_of(values.begin(), values.end(), [](const ValueSeen* v) { return v->area; }))
        continue;
      const int cty = field == Word::kCqZone             ? e.cqZone
                      : field == Word::kItuZoneOrSociety ? e.ituZone
                                                         : 0;
      char ctyText[8] = {};
      if (cty != 0) std::snprintf(ctyText, sizeof ctyText, "%d", cty);
      // The value most QSOs sent; on a tie the country file's, else the first.
      const ValueSeen* most = values[0];
      for (const ValueSeen* v : values) {
        if (v->count > most->count || (v->count == most->count && cty != 0 &&
                                       v->code.view() == ctyText && most->code.view() != ctyText))
          most = v;
      }
      for (const ValueSeen* v : values) {
        if (v == most) continue;
        // A California county that changes and never comes back is a mobile on the move.
        if (field == Word::kLocation && !areaWords.of(v->code.view()).county.empty() &&
            !areaWords.of(most->code.view()).county.empty()) {
          const bool cameBack = v->firstLine < most->lastLine && most->firstLine < v->lastLine;
          if (e.mobile || !cameBack) continue;
        }
        Finding f;
        f.kind = Kind::kExchangeDiffers;
        f.what = What::kDiffers;
        f.action = Action::kZero;
        f.field = field;
        f.line = v->firstLine;
        f.minute = v->firstMinute;
        f.qsos = v->count;
        f.cost = v->points;
        f.word.set(v->text.view());
        f.other.set(most->text.view());
        f.a = most->count;
        f.b = cty;
        f.c =
            (v->count == most->count ? 1 : 0) | (cty != 0 && most->code.view() == ctyText ? 2 : 0);
        f.otherLine = most->firstLine;
        f.call.set(calls.call(static_cast<int>(place)));
        found.push_back(f);
      }
    }
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const Finding& a, const Finding& b) { return a.line < b.line; });
  for (const Finding& f : found) emit(f);
}

void LogChecks::State::finishBustedCalls() {
  if (known == nullptr) return;
  // The calls the list does not know, in a set of their own for the search among them.
  CallSet unknownCalls;
  std::vector<int> placeOfUnknown;
  for (std::size_t place = 0; place < entries.size(); ++place) {
    if (entries[place].known) continue;
    if (unknownCalls.add(calls.call(static_cast<int>(place))) >= 0)
      placeOfUnknown.push_back(static_cast<int>(place));
  }
  std::vector<Finding> found;
  std::vector<std::string_view> near;
  std::vector<int> nearUnknown;
  std::vector<int> candidates;
  for (std::size_t place = 0; place < entries.size(); ++place) {
    const CallEntry& e = entries[place];
    if (e.known) continue;
    const std::string_view call = calls.call(static_cast<int>(place));
    CallParts parts;
    const std::string_view home =
        readCallParts(call, parts) && !parts.home.empty() ? parts.home : call;
    // The calls one edit away that the log worked: known ones (among the list's), and
    // unknown ones (among the log's own).
    known->oneEditAway(home, near);
    candidates.clear();
    for (const std::string_view n : near) {
      const int p = calls.find(capsOf(n));
      if (p >= 0 && p != static_cast<int>(place)) candidates.push_back(p);
    }
    unknownCalls.oneEditAway(call, nearUnknown);
    for (const int u : nearUnknown)
      candidates.push_back(placeOfUnknown[static_cast<std::size_t>(u)]);
    // Worked on the same band within minutes: the nearest in time.
    const BandTime* mine = &bandTimes[place * kBandSlots];
    int bestPlace = -1, bestLine = 0;
    std::int64_t bestApart = 0;
    Band bestBand = Band::kNone;
    for (const int other : candidates) {
      const BandTime* theirs = &bandTimes[static_cast<std::size_t>(other) * kBandSlots];
      for (int i = 0; i < kBandSlots && mine[i].band != Band::kNone; ++i) {
        for (int j = 0; j < kBandSlots && theirs[j].band != Band::kNone; ++j) {
          if (theirs[j].band != mine[i].band) continue;
          const std::int64_t apart = mine[i].last < theirs[j].first ? theirs[j].first - mine[i].last
                                     : theirs[j].last < mine[i].first
                                         ? mine[i].first - theirs[j].last
                                         : 0;
          if (apart <= kBustWindow && (bestPlace < 0 || apart < bestApart)) {
            bestPlace = other;
            bestApart = apart;
            bestLine = theirs[j].line;
            bestBand = theirs[j].band;
          }
        }
      }
    }
    // A known call one edit away makes a bust likely only of a call the log holds once: a
    // call copied alike in several QSOs is most likely a station the list does not know yet.
    const std::size_t knownNear = e.count == 1 ? near.size() : 0;
    Finding f;
    f.line = e.firstLine;
    f.qsos = e.count;
    f.call.set(call);
    for (int i = 0; i < kBandSlots; ++i) {
      if (mine[i].band != Band::kNone && mine[i].line == e.firstLine) {
        f.band = mine[i].band;
        f.minute = base + mine[i].first;
      }
    }
    if (knownNear > 0 || bestPlace >= 0) {
      f.kind = Kind::kBustedCall;
      f.what = knownNear > 0 ? What::kNearKnownCall : What::kNearLogCall;
      f.action = Action::kPenalise;
      f.unsettled = penaltyUnsettled;
      f.cost = e.points * (1 + penalty);
      if (knownNear > 0) {
        f.other.set(near[0]);
        f.b = static_cast<std::int64_t>(knownNear);
      }
      if (bestPlace >= 0) {
        f.word.set(calls.call(bestPlace));
        f.a = bestApart;
        f.otherLine = bestLine;
        f.band = bestBand;
      }
      found.push_back(f);
    } else if (e.count == 1) {
      f.kind = Kind::kUnique;
      f.what = What::kWorkedOnce;
      f.action = Action::kNone;
      found.push_back(f);
    }
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const Finding& a, const Finding& b) { return a.line < b.line; });
  for (const Finding& f : found) emit(f);
}

// ---- The checks

LogChecks::LogChecks(const StationSetup& setup) : state_(std::make_unique<State>(setup)) {}
LogChecks::~LogChecks() = default;

void LogChecks::State::check(const CheckedQso& q) {
  const Upper call = capsOf(q.call);
  bool real = false;
  checkCall(q, call, real);
  checkBands(q, call);
  checkPeriod(q, call);
  checkCategories(q, call);
  checkOwnExchange(q, call);
  checkBandChanges(q, call);
  const bool listFinding = real && checkCallWorked(q, call);
  checkNotAllowed(q, call, listFinding);
}

void LogChecks::add(const CheckedQso& q) {
  State& s = *state_;
  if (s.finished) return;
  ++s.qsos;
  // What no reading gives is taken as unknown: a time past the years of any date (the
  // weekend arithmetic stays far from overflow), a band or mode class of no enumerator.
  constexpr std::int64_t kFarthestMinute = std::int64_t{1} << 40;
  const bool timeRead = q.minute >= -kFarthestMinute && q.minute <= kFarthestMinute;
  const bool bandRead = static_cast<int>(q.band) < scoring::kBands;
  const bool modeRead = static_cast<int>(q.mode) < scoring::kModeClasses;
  if (timeRead && bandRead && modeRead) return s.check(q);
  CheckedQso mended = q;
  if (!timeRead) mended.minute = kNoTime;
  if (!bandRead) mended.band = Band::kNone;
  if (!modeRead) mended.mode = ModeClass::kDigital;
  s.check(mended);
}

void LogChecks::finish() {
  State& s = *state_;
  if (s.finished) return;
  s.finished = true;
  s.closeOpen(s.otherBands);
  s.closeOpen(s.otherModes);
  s.closeOpen(s.tenMinutes.lost);
  for (int i = 0; i < s.transmitterCount; ++i)
    s.closeOpen(s.transmittersSeen[static_cast<std::size_t>(i)].lost);
  s.finishPeriod();
  s.finishExchanges();
  s.finishBustedCalls();
  // By kind and line, a line's findings in the order they were found; then moved into one
  // array block by block, so that the findings are held about once at any time.
  std::sort(s.pending.begin(), s.pending.end(), [](const State::Kept& a, const State::Kept& b) {
    if (a.f.kind != b.f.kind) return a.f.kind < b.f.kind;
    if (a.f.line != b.f.line) return a.f.line < b.f.line;
    return a.order < b.order;
  });
  s.kept.reserve(s.pending.size());
  while (!s.pending.empty()) {
    s.kept.push_back(s.pending.front().f);
    s.pending.pop_front();
  }
  std::deque<State::Kept>().swap(s.pending);
}

std::span<const Finding> LogChecks::findings() const { return state_->kept; }
const KindTotals& LogChecks::totals(Kind kind) const {
  return state_->totals[static_cast<std::size_t>(kind)];
}
const PeriodTaken& LogChecks::period() const { return state_->taken; }
std::int64_t LogChecks::qsos() const { return state_->qsos; }
std::int64_t LogChecks::callsPastCap() const { return state_->callsPastCap; }
std::int64_t LogChecks::exchangesPastCap() const { return state_->exchangesPastCap; }
int LogChecks::bustPenalty() const { return state_->penalty; }
bool LogChecks::bustUnsettled() const { return state_->penaltyUnsettled; }
const scoring::ScoringRow* LogChecks::row() const { return state_->row; }

}  // namespace qvn::checks
