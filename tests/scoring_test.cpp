// The scoring rules and the scorer: every worked example of the contest rules as one table,
// then the cases they leave out by the same table, and power, weights, names and bounds.
#include "contest/scoring.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <numbers>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "accounting/score.h"

namespace qvn::scoring {
namespace {

using enum Band;
using enum ModeClass;
using Words = std::vector<std::string_view>;

// ---- The countries of the calls in these tests, by hand from the published country file
// (cty.dat): the entity on the CQ/WAE list and on the DXCC list, continent, CQ and ITU zone,
// as the full lookup resolves them, and the WPX prefix.
constexpr Continent NA = Continent::kNorthAmerica, SA = Continent::kSouthAmerica,
                    EU = Continent::kEurope, AS = Continent::kAsia, OC = Continent::kOceania;
// One row of the hand-made table that countryOf() and wpxOf() search. Where the two entity lists
// differ, cq carries a leading '*': IT9ABC is "*IT9" in cq and "I" in dxcc, so a CQ-WW case
// expects country:IT9 while an ARRL-DX case expects dxcc:I. The star does not appear in the
// expected multiplier text.
struct Station {
  std::string_view call, cq, dxcc;
  Continent continent;
  std::uint8_t cqZone, ituZone;
  std::string_view wpx;
};
// Calls match a row whole and in the same case, so a call used in a case needs its own row;
// without one it becomes a call of unknown country and its points change. The generated-log test
// draws calls by index into this table, so adding or moving a row changes the logs that test
// scores.
constexpr Station kStations[] = {
    {"K1ZZZ", "K", "K", NA, 5, 8, "K1"},
    {"K1AB", "K", "K", NA, 5, 8, "K1"},
    {"K1XX", "K", "K", NA, 5, 8, "K1"},
    {"K2XX", "K", "K", NA, 5, 8, "K2"},
    {"K3ZZZ", "K", "K", NA, 5, 8, "K3"},
    {"K1ABC/3", "K", "K", NA, 5, 8, "K3"},  // K1ABC/3 is K3ABC
    {"W1AW", "K", "K", NA, 5, 8, "W1"},
    {"W2XX", "K", "K", NA, 3, 6, "W2"},  // a whole-call entry of its own: zone 3, ITU 6
    {"W3XX", "K", "K", NA, 5, 8, "W3"},
    {"N2XX", "K", "K", NA, 5, 8, "N2"},
    {"N4DC", "K", "K", NA, 5, 8, "N4"},
    {"W4DC", "K", "K", NA, 5, 8, "W4"},
    {"K5XX", "K", "K", NA, 4, 7, "K5"},
    {"W6XX", "K", "K", NA, 3, 6, "W6"},
    {"W6ABC", "K", "K", NA, 3, 6, "W6"},
    {"W6CA", "K", "K", NA, 3, 6, "W6"},
    {"W6MOB", "K", "K", NA, 3, 6, "W6"},
    {"N6XX", "K", "K", NA, 3, 6, "N6"},
    {"N6YY", "K", "K", NA, 3, 6, "N6"},
    {"W6/G0XXX", "K", "K", NA, 3, 6, "W6"},  // the shorter part is the location
    {"W7XX", "K", "K", NA, 3, 6, "W7"},
    {"W8XYZ", "K", "K", NA, 4, 8, "W8"},
    {"N0XX", "K", "K", NA, 4, 7, "N0"},
    {"KG4Z", "K", "K", NA, 5, 8, "KG4"},   // KG4 without a two-letter suffix is the USA
    {"KP4XX", "K", "K", NA, 5, 8, "KP4"},  // a whole-call entry under the USA
    {"KH6XX", "KH6", "KH6", OC, 31, 61, "KH6"},
    {"KL7XX", "KL", "KL", NA, 1, 1, "KL7"},  // Alaska's main prefix is KL
    {"N8BJQ/KH9", "KH9", "KH9", OC, 31, 65, "KH9"},
    {"CY9XX", "CY9", "CY9", NA, 5, 9, "CY9"},
    {"VE1XX", "VE", "VE", NA, 5, 9, "VE1"},
    {"VE3XX", "VE", "VE", NA, 4, 4, "VE3"},
    {"VE3ABC", "VE", "VE", NA, 4, 4, "VE3"},
    {"VE9XX", "VE", "VE", NA, 5, 9, "VE9"},
    {"VO1XX", "VE", "VE", NA, 5, 9, "VO1"},
    {"VO2XX", "VE", "VE", NA, 2, 9, "VO2"},
    {"VY2XX", "VE", "VE", NA, 5, 9, "VY2"},
    {"XE1XX", "XE", "XE", NA, 6, 10, "XE1"},
    {"XE1ABC", "XE", "XE", NA, 6, 10, "XE1"},
    {"PY2XX", "PY", "PY", SA, 11, 15, "PY2"},
    {"9Y4XX", "9Y", "9Y", SA, 9, 11, "9Y4"},
    {"DL1AAA", "DL", "DL", EU, 14, 28, "DL1"},
    {"DL1ABC", "DL", "DL", EU, 14, 28, "DL1"},
    {"DL2BBB", "DL", "DL", EU, 14, 28, "DL2"},
    {"DL2XYZ", "DL", "DL", EU, 14, 28, "DL2"},
    {"DL9XX", "DL", "DL", EU, 14, 28, "DL9"},
    {"DA0HQ", "DL", "DL", EU, 14, 28, "DA0"},
    {"F5CCC", "F", "F", EU, 14, 27, "F5"},
    {"F5XX", "F", "F", EU, 14, 27, "F5"},
    {"G3XX", "G", "G", EU, 14, 27, "G3"},
    {"PA/N8BJQ", "PA", "PA", EU, 14, 27, "PA0"},
    {"IT9ABC", "*IT9", "I", EU, 15, 28, "IT9"},
    {"4U1A", "*4U1V", "OE", EU, 15, 28, "4U1"},  // a whole-call entry of *4U1V
    {"RAEM", "UA9", "UA9", AS, 18, 31, "RA0"},   // a whole-call entry of Asiatic Russia
    {"UA9AA", "UA9", "UA9", AS, 17, 30, "UA9"},
    {"JA1XX", "JA", "JA", AS, 25, 45, "JA1"},
    {"JA1XXX", "JA", "JA", AS, 25, 45, "JA1"},
    {"JA2YYY", "JA", "JA", AS, 25, 45, "JA2"},
    {"JA3AAA", "JA", "JA", AS, 25, 45, "JA3"},
    {"HL2ZZ", "HL", "HL", AS, 25, 44, "HL2"},
};

// The country of a call: from the table; a /MM is in no country; any other call is unknown.
ScoredCountry countryOf(std::string_view call) {
  ScoredCountry c;
  // The suffix is tested before the table, so K9XX/MM and VE3XX/MM need no row. The result has
  // only the maritime flag set, with no entity, continent or zone, which is why a case that needs
  // the zone of a /MM reads it from the received exchange.
  if (call.ends_with("/MM") || call.ends_with("/AM")) {
    c.maritimeMobile = true;
    return c;
  }
  for (const Station& s : kStations) {
    // The values go in by position, so the order of ScoredCountry's members matters here. Entity
    // ids are not given; IdSheet or the generated-log test fills them in afterwards.
    if (s.call == call) return {s.cq, s.dxcc, s.continent, s.cqZone, s.ituZone, false, true};
  }
  // The default value stands for an unknown country. XX9ZZZ gets it, and so does the lower-case
  // k1ab, which must still be found as a dupe of K1AB by its call alone.
  return c;
}

// Gives the prefix as a view of text that lives as long as the program, so the scorer may be
// handed it without a copy. It is empty for a call found neither in the table nor below.
std::string_view wpxOf(std::string_view call) {
  for (const Station& s : kStations) {
    if (s.call == call) return s.wpx;
  }
  // These two calls have no row in the table but still need a prefix: the CQ-WPX case expects
  // prefix:K9 and prefix:XX9 as multipliers from QSOs worth 0 points.
  if (call == "K9XX/MM") return "K9";
  if (call == "XX9ZZZ") return "XX9";  // a call of no known country
  return {};
}

// ---- The area lists, as small as these tests need; older Canadian spellings map to today's.
std::string_view testAreaSpelling(AreaList list, std::string_view word) {
  // AK, HI and DC are in the list together with the 48 other states. Where a family refuses one of
  // them, as ARRL-DX does with HI, that decision is therefore the scorer's and not a result of the
  // word being absent here.
  static constexpr std::string_view kStates[] = {
      "AL", "AK", "AZ", "AR", "CA", "CO", "CT", "DE", "FL", "GA", "HI", "ID", "IL",
      "IN", "IA", "KS", "KY", "LA", "ME", "MD", "MA", "MI", "MN", "MS", "MO", "MT",
      "NE", "NV", "NH", "NJ", "NM", "NY", "NC", "ND", "OH", "OK", "OR", "PA", "RI",
      "SC", "SD", "TN", "TX", "UT", "VT", "VA", "WA", "WV", "WI", "WY", "DC"};
  // NF, LB and NL are all present so that each family can fold them its own way: NAQP expects
  // province:NL for both NF and LB, ARRL-DX expects province:NF for NL, and CQ-WW-RTTY keeps LB.
  static constexpr std::string_view kCanada[] = {"NB", "NS", "QC", "ON", "MB", "SK", "AB", "BC",
                                                 "NT", "NU", "YT", "PE", "NF", "LB", "NL"};
  // NL and BC are in the Canadian list too. That overlap lets the ARRL-10 case check that the
  // station's country picks the list: XE1XX sending NL must give mexstate:NL.
  static constexpr std::string_view kMexico[] = {"JAL", "NL", "BC", "SON"};
  // DX is left out on purpose of the rules: a station that sends it counts as outside the
  // sections, so DL1ABC in ARRL-SS earns nothing, with the reason kNotInside.
  static constexpr std::string_view kSections[] = {"CT",  "EMA", "SCV", "ONS", "PR",
                                                   "PAC", "AK",  "VI",  "NL",  "STX"};
  // A county word marks a station as inside California. W6CA sends SCLA and so counts states and
  // provinces, while K1ZZZ sends MA and counts counties.
  static constexpr std::string_view kCounties[] = {"SCLA", "SDIE", "SIER", "LASS", "ALAM"};
  struct Old {
    std::string_view old, now;
  };
  static constexpr Old kOldCanadian[] = {
      {"PEI", "PE"}, {"NWT", "NT"}, {"YUK", "YT"}, {"NFLD", "NF"}, {"LAB", "LB"}};
  std::span<const std::string_view> names;
  // names stays empty for a list value without a case, so the search below then finds nothing and
  // the answer is an empty view.
  switch (list) {
    case AreaList::kUsStates:
      names = kStates;
      break;
    case AreaList::kCanadianAreas:
      // Older spellings are tried before today's names and return at once, so PEI gives PE and
      // NFLD gives NF. A spelling in neither table, such as ONT, gives an empty view, and the
      // ARRL-RTTY case expects that QSO to keep its point but add no multiplier.
      for (const Old& o : kOldCanadian) {
        if (o.old == word) return o.now;
      }
      names = kCanada;
      break;
    case AreaList::kMexicanStates:
      names = kMexico;
      break;
    case AreaList::kSections:
      names = kSections;
      break;
    case AreaList::kCaliforniaCounties:
      names = kCounties;
      break;
  }
  for (std::string_view n : names) {
    // The comparison is exact, so a word in small letters matches only if the caller has put it in
    // capitals first. The view returned is the list's own text and not the caller's word, so it
    // outlives the received exchange.
    if (n == word) return n;
  }
  return {};
}

// The distance between the centres of two grid squares on a sphere of 6,371 km.
double testGridDistanceKm(std::string_view a, std::string_view b) {
  // A field letter spans 20 degrees of longitude or 10 of latitude, and a digit 2 degrees or 1;
  // the added 1 and 0.5 move from the south-west corner to the centre. FN42 gives longitude -180 +
  // 100 + 8 + 1 = -71 and latitude -90 + 130 + 2 + 0.5 = 42.5. The square must have at least four
  // characters, with its letters in capitals, because no check is made here.
  const auto centre = [](std::string_view g, double& lat, double& lon) {
    lon = -180 + (g[0] - 'A') * 20 + (g[2] - '0') * 2 + 1;
    lat = -90 + (g[1] - 'A') * 10 + (g[3] - '0') + 0.5;
  };
  double lat1, lon1, lat2, lon2;
  centre(a, lat1, lon1);
  centre(b, lat2, lon2);
  const double r = std::numbers::pi / 180;
  // The haversine form keeps its precision for near points and gives exactly 0 for two stations in
  // one square. For FN42 and FN31, 1 degree of latitude and 2 of longitude apart, h is about
  // 0.000244.
  const double h =
      std::pow(std::sin((lat2 - lat1) * r / 2), 2) +
      std::cos(lat1 * r) * std::cos(lat2 * r) * std::pow(std::sin((lon2 - lon1) * r / 2), 2);
  // With h of about 0.000244 this gives about 199 km. The points expected in the Stew Perry cases
  // fit 1 plus one for each full 500 km: 199 km gives 1, 1,800 km gives 1 + 3 = 4, and 6,113 km
  // gives 1 + 12 = 13.
  return 2 * 6371 * std::asin(std::sqrt(h));
}

// The scorer gets its area lists and grid distance as two functions, so these tests need no data
// files. An empty ScoringLookups{} leaves both out, which the bad-input test uses.
constexpr ScoringLookups kLookups = {testAreaSpelling, testGridDistanceKm};

// ---- A log being scored: the contest by its name, the own station by its call and sent
// exchange, each QSO by band, mode, call and received exchange.
struct Own {
  // The words of sent are views, here of string literals, and must stand in the order of the
  // family's exchange, since the own location and grid are picked from them by position.
  std::string_view call;
  Words sent;
  // A family with a power factor reports powerMissing when this stays unknown. The Field Day and
  // Stew Perry logs in the tables therefore name a power, because the table test requires that the
  // flag is not set.
  Power power = Power::kUnknown;
};

// What a test log gives the scorer beside the texts: nothing, the caller's call and entity
// ids on every QSO, or the entity ids on every other QSO only (the call ids on all).
enum class Ids { kNone, kAll, kEntitiesOnEveryOther };

// The ids a caller would give: a dense number per call (its first 12 characters in capitals,
// as the dupe sheet keeps it) and per entity (its main prefix without '*', as a place in the
// country file's list).
class IdSheet {
 public:
  // A new key gets the number of keys held before it, so ids run 0, 1, 2 in order of first use,
  // and a known key keeps its id. K1AB and k1ab share one id, and DL/K1ABCDEFGHIJK/P is kept as
  // DL/K1ABCDEFG.
  int call(std::string_view call) {
    std::string key(call.substr(0, 12));
    for (char& c : key)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return calls_.try_emplace(key, static_cast<int>(calls_.size())).first->second;
  }
  // Returns -1 when there is no entity, as for a /MM or an unknown country. CQ and DXCC entities
  // share one numbering, so DL has the same id on both lists. The ids come out as 3, 10, 17 and so
  // on, with gaps, so they cannot be mistaken for a running count.
  int entity(std::string_view prefix) {
    if (prefix.empty()) return -1;
    if (prefix.front() == '*') prefix.remove_prefix(1);
    // Spread out, as places in a file of some hundred entities are.
    return 7 * entities_.try_emplace(std::string(prefix), static_cast<int>(entities_.size()))
                   .first->second +
           3;
  }
  // Reads the entity texts already in c, so it must run after countryOf() has filled them.
  void giveEntityIds(ScoredCountry& c) {
    c.cqEntityId = entity(c.cqEntity);
    c.dxccEntityId = entity(c.dxccEntity);
  }

 private:
  std::map<std::string, int> calls_, entities_;
};

// Builds a scorer from a contest name and an own station, then turns each contact into a ScoredQso
// with the country and prefix from the table above. Its Ids setting decides which ids go along;
// the texts are given in each case, so the answers with and without ids can be compared.
class TestLog {
 public:
  TestLog(std::string_view contest, const Own& own, ScoringLookups lookups = kLookups,
          Ids ids = Ids::kNone)
      : sent_(own.sent), ids_(ids) {
    const ContestScoring c = scoringOfContest(contest);
    // An unknown contest name ends the test with that name as the message, before the row is
    // dereferenced below.
    if (c.row == nullptr) throw std::invalid_argument(std::string(contest));
    OwnStation o;
    o.country = countryOf(own.call);
    // The own station takes its ids from the same sheet as the QSOs, so equal entities have equal
    // ids on both sides. This has to come before the scorer is built, as it receives the finished
    // OwnStation.
    if (ids_ != Ids::kNone) sheet_.giveEntityIds(o.country);
    // These two are empty when the family's exchange has no such word; CQ-WW, for example, has no
    // location.
    o.location = exchangeWord(*c.row, sent_, Word::kLocation);
    o.grid = exchangeWord(*c.row, sent_, Word::kGrid);
    o.power = own.power;
    // The modes come from the contest name and not from the row: CQ-WW-CW and CQ-WW share a row,
    // but only the latter takes phone as well.
    scorer_ = std::make_unique<Scorer>(*c.row, c.modes, o, lookups);
  }

  // Returns the scorer's answer for this one QSO; the running sums are read through totals(). A
  // test that does not care about the timeline leaves minute at 0, so its QSOs all fall in the
  // same minute.
  QsoScore add(Band band, ModeClass mode, std::string_view call, const Words& received,
               int minute = 0) {
    ScoredQso q;
    // Lines count from 1, so with kEntitiesOnEveryOther the first QSO has no entity ids and the
    // second has them.
    q.line = ++line_;
    q.minute = minute;
    q.band = band;
    q.mode = mode;
    q.call = call;
    q.country = countryOf(call);
    q.wpxPrefix = wpxOf(call);
    q.received = received;
    q.sent = sent_;
    if (ids_ != Ids::kNone) {
      q.callId = sheet_.call(call);
      // Mixing QSOs with and without entity ids makes the scorer meet an entity by text at one
      // time and by number at another. It must know both as the same multiplier, or it would count
      // the entity twice.
      if (ids_ == Ids::kAll || line_ % 2 == 0) sheet_.giveEntityIds(q.country);
    }
    return scorer_->add(q);
  }
  Scorer& scorer() { return *scorer_; }
  const ScoreTotals& totals() const { return scorer_->totals(); }

 private:
  // Kept as a member because the own exchange is handed over again with each QSO.
  Words sent_;
  Ids ids_;
  IdSheet sheet_;
  int line_ = 0;
  // Held by pointer because the scorer can only be made once the constructor has looked up the row
  // and filled in the own station.
  std::unique_ptr<Scorer> scorer_;
};

// Writes each multiplier as "type:value" in the order the scorer reports them. The comparison is
// by order too, so a CQ-WW case must list the zone before the country.
std::vector<std::string> multsOf(const QsoScore& r) {
  std::vector<std::string> out;
  for (const Multiplier& m : r.multipliers()) {
    out.push_back(std::string(multTypeName(m.type)) + ":" + std::string(m.value()));
  }
  return out;
}

// ---- A log scored QSO by QSO: each QSO's points (or dupe, or nothing and why) and the
// multipliers it adds, then the score.
constexpr int kDupe = -1;
// Both marks are negative because 0 is a real result: DL2BBB worked from DL1AAA in CQ-WW earns 0
// points and still adds its zone and country.
constexpr int kNothing = -2;

// One QSO and what is expected of it. The result depends on the contacts before it in the same
// log, since those decide what is a dupe and which multipliers are new.
struct Contact {
  Band band;
  ModeClass mode;
  std::string_view call;
  Words received;
  int points;  // or kDupe, kNothing
  // Without a value the multipliers are not checked; an empty list is a check that the QSO adds
  // none.
  std::optional<std::vector<std::string>> mults = std::nullopt;
  // Stays kNone for a dupe as well, so a dupe must not also report a reason for earning nothing.
  NoScore why = NoScore::kNone;  // of kNothing
};

Contact qso(Band b, ModeClass m, std::string_view call, Words rx, int points,
            std::vector<std::string> mults) {
  return {b, m, call, std::move(rx), points, std::move(mults)};
}
// A QSO whose example gives its points only.
Contact qso(Band b, ModeClass m, std::string_view call, Words rx, int points) {
  return {b, m, call, std::move(rx), points};
}
// The empty list demands that a dupe adds no multiplier, even if its exchange holds a new one.
Contact dupe(Band b, ModeClass m, std::string_view call, Words rx) {
  return {b, m, call, std::move(rx), kDupe, std::vector<std::string>{}};
}
// As with a dupe, no multiplier may be added; here the scorer must also give the exact reason.
Contact nothing(Band b, ModeClass m, std::string_view call, Words rx, NoScore why) {
  return {b, m, call, std::move(rx), kNothing, std::vector<std::string>{}, why};
}

// A whole log with its expected final score. The QTCs are added in one batch after the last QSO,
// and 0 means that none are added.
struct ScoredLog {
  const char* name;
  const char* contest;
  Own own;
  std::vector<Contact> qsos;
  int qtcs;
  std::int64_t score;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in a failure; without it
// a parameter would be shown as raw bytes.
void PrintTo(const ScoredLog& e, std::ostream* os) { *os << e.name << " (" << e.contest << ")"; }

// The worked examples of the contest rules (own station K1ZZZ, Massachusetts, CQ zone 5,
// unless said), each QSO with its points and, where the example gives them, its multipliers.
const std::vector<ScoredLog>& workedExamples() {
  using enum NoScore;
  // The score is points times multipliers unless the family weighs them. CqWwCw: 3+0+1+3+1+3+1 =
  // 12 points and 11 multipliers give 132. Wae: 7 points and 2 QTCs make 9; the weights are 2 × 4
  // on 80 m, 1 × 3 on 40 m and 4 × 2 on 20 m, together 19, so 171. StewPerry: 19 points at low
  // power are 28.5, rounded to 29.
  static const std::vector<ScoredLog> kExamples = {
      {"CqWwCw",
       "CQ-WW-CW",
       {"DL1AAA", {"599", "14"}},
       {qso(k20, kCw, "K1AB", {"599", "5"}, 3, {"zone:5", "country:K"}),
        qso(k20, kCw, "DL2BBB", {"599", "14"}, 0, {"zone:14", "country:DL"}),
        qso(k20, kCw, "F5CCC", {"599", "14"}, 1, {"country:F"}),
        dupe(k20, kCw, "K1AB", {"599", "5"}),
        qso(k40, kCw, "K1AB", {"599", "5"}, 3, {"zone:5", "country:K"}),
        qso(k20, kCw, "IT9ABC", {"599", "15"}, 1, {"zone:15", "country:IT9"}),
        qso(k15, kCw, "K9XX/MM", {"599", "8"}, 3, {"zone:8"}),
        qso(k20, kCw, "4U1A", {"599", "15"}, 1, {"country:4U1V"})},
       0,
       132},
      {"CqWwSsb",
       "CQ-WW-SSB",
       {"K1ZZZ", {"59", "5"}},
       {qso(k20, kPhone, "VE3XX", {"59", "4"}, 2), qso(k20, kPhone, "XE1XX", {"59", "6"}, 2),
        qso(k20, kPhone, "K2XX", {"59", "5"}, 0), qso(k20, kPhone, "PY2XX", {"59", "11"}, 3),
        qso(k20, kPhone, "KH6XX", {"59", "31"}, 3)},
       0,
       100},
      {"CqWwRtty",
       "CQ-WW-RTTY",
       {"K3ZZZ", {"599", "5", "MD"}},
       {qso(k20, kDigital, "W1AW", {"599", "05", "CT"}, 1, {"zone:5", "country:K", "qth:CT"}),
        qso(k20, kDigital, "VE3XX", {"599", "04", "ON"}, 2, {"zone:4", "country:VE", "qth:ON"}),
        qso(k20, kDigital, "DL1ABC", {"599", "14", "DX"}, 3, {"zone:14", "country:DL"}),
        qso(k20, kDigital, "KL7XX", {"599", "01", "AK"}, 2, {"zone:1", "country:KL"}),
        qso(k20, kDigital, "N4DC", {"599", "05", "DC"}, 1, {"qth:DC"}),
        qso(k20, kDigital, "VO2XX", {"599", "02", "LB"}, 2, {"zone:2", "qth:LB"}),
        dupe(k20, kDigital, "W1AW", {"599", "05", "CT"}),
        nothing(k160, kDigital, "W2XX", {"599", "05", "NY"}, kBand)},
       0,
       143},
      {"CqWpxCw",
       "CQ-WPX-CW",
       {"K1ZZZ", {"599", "1"}},
       {qso(k20, kCw, "DL1ABC", {"599", "1"}, 3, {"prefix:DL1"}),
        qso(k40, kCw, "DL1ABC", {"599", "2"}, 6, {}),
        qso(k20, kCw, "VE3ABC", {"599", "3"}, 2, {"prefix:VE3"}),
        qso(k40, kCw, "XE1ABC", {"599", "4"}, 4, {"prefix:XE1"}),
        qso(k20, kCw, "W1AW", {"599", "5"}, 1, {"prefix:W1"}),
        qso(k80, kCw, "N8BJQ/KH9", {"599", "6"}, 6, {"prefix:KH9"}),
        qso(k20, kCw, "PA/N8BJQ", {"599", "7"}, 3, {"prefix:PA0"}),
        qso(k20, kCw, "K1ABC/3", {"599", "8"}, 1, {"prefix:K3"}),
        qso(k20, kCw, "RAEM", {"599", "9"}, 3, {"prefix:RA0"}),
        dupe(k20, kCw, "DL1ABC", {"599", "10"})},
       0,
       232},
      {"CqWpxRtty",
       "CQ-WPX-RTTY",
       {"JA1XXX", {"599", "1"}},
       {qso(k40, kDigital, "JA2YYY", {"599", "1"}, 2),
        qso(k20, kDigital, "JA2YYY", {"599", "2"}, 1), qso(k20, kDigital, "HL2ZZ", {"599", "3"}, 2),
        qso(k40, kDigital, "HL2ZZ", {"599", "4"}, 4), qso(k20, kDigital, "W6ABC", {"599", "5"}, 3),
        nothing(k160, kDigital, "JA3AAA", {"599", "6"}, kBand)},
       0,
       36},
      {"Cq160Cw",
       "CQ-160-CW",
       {"K1ZZZ", {"599", "MA"}},
       {qso(k160, kCw, "N2XX", {"599", "NJ"}, 2, {"state:NJ"}),
        qso(k160, kCw, "VE3XX", {"599", "ON"}, 5, {"province:ON"}),
        qso(k160, kCw, "DL1ABC", {"599", "DL"}, 10, {"country:DL"}),
        qso(k160, kCw, "KH6XX", {"599", "HI"}, 10, {"country:KH6"}),
        qso(k160, kCw, "XE1XX", {"599", "XE"}, 5, {"country:XE"}),
        dupe(k160, kCw, "N2XX", {"599", "NJ"}),
        qso(k160, kCw, "W4DC", {"599", "DC"}, 2, {"state:DC"}),
        qso(k160, kCw, "K9XX/MM", {"599", "MM"}, 5, {}),
        qso(k160, kCw, "IT9ABC", {"599", "IT9"}, 10, {"country:IT9"})},
       0,
       343},
      {"ArrlDxCwWveSide",
       "ARRL-DX-CW",
       {"K1ZZZ", {"599", "MA"}},
       {qso(k20, kCw, "DL1ABC", {"599", "100"}, 3, {"dxcc:DL"}),
        qso(k40, kCw, "DL1ABC", {"599", "100"}, 3, {"dxcc:DL"}),
        qso(k20, kCw, "DL2XYZ", {"599", "KW"}, 3, {}),
        nothing(k20, kCw, "W8XYZ", {"599", "OH"}, kSameSide),
        qso(k20, kCw, "KH6XX", {"599", "100"}, 3, {"dxcc:KH6"}),
        qso(k20, kCw, "CY9XX", {"599", "100"}, 3, {"dxcc:CY9"}),
        qso(k20, kCw, "IT9ABC", {"599", "100"}, 3, {"dxcc:I"})},
       0,
       90},
      {"ArrlDxCwDxSide",
       "ARRL-DX-CW",
       {"DL1ABC", {"599", "100"}},
       {qso(k20, kCw, "W1AW", {"599", "CT"}, 3, {"state:CT"}),
        qso(k20, kCw, "VE3XX", {"599", "ON"}, 3, {"province:ON"}),
        nothing(k20, kCw, "KL7XX", {"599", "AK"}, kSameSide),
        qso(k20, kCw, "VO1XX", {"599", "NF"}, 3, {"province:NF"}),
        qso(k20, kCw, "VO2XX", {"599", "LB"}, 3, {"province:LB"}),
        qso(k20, kCw, "W3XX", {"599", "DC"}, 3, {"state:DC"}),
        qso(k40, kCw, "W1AW", {"599", "CT"}, 3, {"state:CT"})},
       0,
       108},
      {"Arrl10",
       "ARRL-10",
       {"K1ZZZ", {"599", "MA"}},
       {qso(k10, kCw, "W6XX", {"599", "CA"}, 4, {"state:CA"}),
        qso(k10, kPhone, "W6XX", {"59", "CA"}, 2, {"state:CA"}),
        qso(k10, kCw, "KH6XX", {"599", "HI"}, 4, {"state:HI"}),
        qso(k10, kCw, "VE3XX", {"599", "ON"}, 4, {"province:ON"}),
        qso(k10, kCw, "XE1XX", {"599", "JAL"}, 4, {"mexstate:JAL"}),
        qso(k10, kCw, "DL1ABC", {"599", "001"}, 4, {"dxcc:DL"}),
        qso(k10, kCw, "K9XX/MM", {"599", "R2"}, 4, {"region:R2"}),
        dupe(k10, kCw, "W6XX", {"599", "CA"})},
       0,
       182},
      {"ArrlRtty",
       "ARRL-RTTY",
       {"K1ZZZ", {"599", "MA"}},
       {qso(k20, kDigital, "W6XX", {"599", "CA"}, 1, {"state:CA"}),
        qso(k40, kDigital, "W6XX", {"599", "CA"}, 1, {}),
        dupe(k20, kDigital, "W6XX", {"599", "CA"}),  // in another digital mode: the same class
        qso(k20, kDigital, "DL1ABC", {"599", "001"}, 1, {"dxcc:DL"}),
        qso(k20, kDigital, "KH6XX", {"599", "HI"}, 1, {"dxcc:KH6"}),
        qso(k20, kDigital, "VE3XX", {"599", "ON"}, 1, {"province:ON"}),
        nothing(k20, kCw, "W1AW", {"599", "CT"}, kMode)},
       0,
       20},
      {"ArrlSsCw",
       "ARRL-SS-CW",
       {"K1ZZZ", {"1", "A", "72", "EMA"}},
       {qso(k20, kCw, "W6XX", {"123", "A", "72", "SCV"}, 2, {"section:SCV"}),
        dupe(k40, kCw, "W6XX", {"124", "A", "72", "SCV"}),
        qso(k20, kCw, "VE3XX", {"5", "B", "90", "ONS"}, 2, {"section:ONS"}),
        qso(k20, kCw, "KP4XX", {"7", "Q", "88", "PR"}, 2, {"section:PR"}),
        nothing(k20, kCw, "DL1ABC", {"9", "A", "65", "DX"}, kNotInside),
        qso(k20, kCw, "KH6XX", {"11", "U", "70", "PAC"}, 2, {"section:PAC"})},
       0,
       32},
      {"Arrl160WveSide",
       "ARRL-160",
       {"K1ZZZ", {"599", "EMA"}},
       {qso(k160, kCw, "W6XX", {"599", "SCV"}, 2, {"section:SCV"}),
        qso(k160, kCw, "DL1ABC", {"599", "DX"}, 5, {"dxcc:DL"}),
        qso(k160, kCw, "VE3XX", {"599", "ONS"}, 2, {"section:ONS"}),
        qso(k160, kCw, "KH6XX", {"599", "PAC"}, 2, {"section:PAC"}),
        qso(k160, kCw, "F5XX", {"599", "DX"}, 5, {"dxcc:F"}),
        dupe(k160, kCw, "W6XX", {"599", "SCV"})},
       0,
       80},
      {"Arrl160DxSide",
       "ARRL-160",
       {"DL1ABC", {"599", "DX"}},
       {qso(k160, kCw, "W1AW", {"599", "CT"}, 2, {"section:CT"}),
        nothing(k160, kCw, "F5XX", {"599", "DX"}, kNeitherInside),
        qso(k160, kCw, "VE3XX", {"599", "ONS"}, 2, {"section:ONS"})},
       0,
       8},
      {"CaQsoPartyOutside",
       "CA-QSO-PARTY",
       {"K1ZZZ", {"1", "MA"}},
       {qso(k20, kCw, "W6XX", {"10", "SCLA"}, 3, {"county:SCLA"}),
        qso(k20, kPhone, "W6XX", {"11", "SCLA"}, 2, {}),
        qso(k40, kCw, "W6XX", {"12", "SCLA"}, 3, {}),
        qso(k20, kCw, "N6XX", {"20", "SDIE"}, 3, {"county:SDIE"}),
        nothing(k20, kCw, "K5XX", {"30", "TX"}, kNeitherInside),
        qso(k20, kCw, "W6MOB", {"40", "SIER"}, 3, {"county:SIER"}),
        qso(k20, kCw, "W6MOB", {"41", "LASS"}, 3, {"county:LASS"}),
        dupe(k20, kCw, "W6XX", {"13", "SCLA"})},
       0,
       68},
      {"CaQsoPartyInside",
       "CA-QSO-PARTY",
       {"W6CA", {"1", "SCLA"}},
       {qso(k20, kCw, "K1ZZZ", {"5", "MA"}, 3, {"state:MA"}),
        qso(k20, kCw, "W6XX", {"6", "SDIE"}, 3, {"state:CA"}),
        qso(k20, kPhone, "VE1XX", {"7", "NS"}, 2, {"province:NS"}),
        qso(k20, kPhone, "VE9XX", {"8", "NB"}, 2, {"province:NB"}),
        qso(k20, kCw, "DL1ABC", {"9", "DX"}, 3, {}), qso(k20, kCw, "N6YY", {"10", "SCLA"}, 3, {})},
       0,
       64},
      {"NaqpCw",
       "NAQP-CW",
       {"K1ZZZ", {"BOB", "MA"}},
       {qso(k20, kCw, "W6XX", {"JOE", "CA"}, 1, {"state:CA"}),
        qso(k40, kCw, "W6XX", {"JOE", "CA"}, 1, {"state:CA"}),
        qso(k20, kCw, "DL1ABC", {"HANS", "DX"}, 1, {}),
        qso(k20, kCw, "XE1XX", {"JUAN", "XE"}, 1, {"country:XE"}),
        qso(k20, kCw, "KH6XX", {"KALA", "HI"}, 1, {"state:HI"}),
        qso(k20, kCw, "KG4Z", {"AL", "VA"}, 1, {"state:VA"}),
        qso(k20, kCw, "VO2XX", {"JIM", "NL"}, 1, {"province:NL"}),
        dupe(k20, kCw, "W6XX", {"JOE", "CA"})},
       0,
       42},
      {"NaSprintCw",
       "NA-SPRINT-CW",
       {"K1ZZZ", {"1", "BOB", "MA"}},
       {qso(k20, kCw, "W6XX", {"1", "JOE", "CA"}, 1, {"state:CA"}),
        qso(k40, kCw, "W6XX", {"2", "JOE", "CA"}, 1, {}),
        qso(k20, kCw, "DL1ABC", {"3", "HANS", "DX"}, 1, {}),
        nothing(k15, kCw, "W7XX", {"4", "ED", "OR"}, kBand),
        qso(k80, kCw, "VE3XX", {"5", "AL", "ON"}, 1, {"province:ON"}),
        dupe(k20, kCw, "W6XX", {"6", "JOE", "CA"})},
       0,
       8},
      {"IaruHf",
       "IARU-HF",
       {"DL1AAA", {"599", "28"}},
       {qso(k20, kCw, "DL2BBB", {"599", "28"}, 1, {"itu:28"}),
        qso(k20, kPhone, "DL2BBB", {"59", "28"}, 1, {}),
        qso(k20, kCw, "G3XX", {"599", "27"}, 3, {"itu:27"}),
        qso(k20, kCw, "W1AW", {"599", "8"}, 5, {"itu:8"}),
        qso(k20, kCw, "DA0HQ", {"599", "DARC"}, 1, {"hq:DARC"}),
        qso(k40, kCw, "DA0HQ", {"599", "DARC"}, 1, {"hq:DARC"}),
        qso(k20, kCw, "DL9XX", {"599", "R1"}, 1, {"official:R1"}),
        dupe(k20, kCw, "DL2BBB", {"599", "28"})},
       0,
       78},
      {"FieldDay",
       "FIELD-DAY",
       {"K1ZZZ", {"2A", "EMA"}, Power::kLow},
       {qso(k20, kCw, "W6XX", {"1D", "SCV"}, 2, {}), qso(k20, kPhone, "W6XX", {"1D", "SCV"}, 1, {}),
        qso(k20, kDigital, "W6XX", {"1D", "SCV"}, 2, {}),
        qso(k40, kCw, "W6XX", {"1D", "SCV"}, 2, {}), dupe(k20, kCw, "W6XX", {"1D", "SCV"}),
        qso(k20, kPhone, "VE3XX", {"3A", "ONS"}, 1, {})},
       0,
       16},
      {"StewPerry",
       "STEW-PERRY",
       {"K1ZZZ", {"FN42"}, Power::kLow},
       {qso(k160, kCw, "W1AW", {"FN31"}, 1, {}),     // about 199 km
        qso(k160, kCw, "N0XX", {"EN34"}, 4, {}),     // about 1,800 km
        qso(k160, kCw, "DL1ABC", {"JN58"}, 13, {}),  // about 6,113 km
        qso(k160, kCw, "K1XX", {"FN42"}, 1, {}), dupe(k160, kCw, "W1AW", {"FN31"})},
       0,
       29},
      {"Wae",
       "WAE-CW",
       {"DL1AAA", {"599", "1"}},
       {qso(k80, kCw, "K1ZZZ", {"599", "1"}, 1, {"callarea:W1"}),
        qso(k80, kCw, "K2XX", {"599", "2"}, 1, {"callarea:W2"}),
        qso(k40, kCw, "K1ZZZ", {"599", "3"}, 1, {"callarea:W1"}),
        qso(k20, kCw, "JA1XX", {"599", "4"}, 1, {"callarea:JA1"}),
        qso(k20, kCw, "9Y4XX", {"599", "5"}, 1, {"country:9Y"}),
        nothing(k20, kCw, "F5XX", {"599", "6"}, kSameSide),
        qso(k20, kCw, "UA9AA", {"599", "7"}, 1, {"callarea:R9"}),
        qso(k20, kCw, "W6/G0XXX", {"599", "8"}, 1, {"callarea:W6"})},
       2,
       171},
  };
  // The list is built on the first call, which happens while the parameterised tests are being
  // registered, and the reference stays valid until the program ends.
  return kExamples;
}

// The cases the worked examples leave out: dupes on another mode or county, every points
// rule, the multiplier types that depend on the family, and QSOs that earn nothing.
const std::vector<ScoredLog>& ruleCases() {
  using enum NoScore;
  // Many scores are written as points times multipliers so that they can be checked against the
  // rows. In CqWpxByBandAndPlace the points are 1+4+6+3+3 = 17 with 7 prefixes, two of them from
  // QSOs worth 0. In WaeCallAreasOfCanada 4 points meet 3 × 2 on 20 m plus 1 × 2 on 15 m, that is
  // 4 × 8.
  static const std::vector<ScoredLog> kCases = {
      // ---- Dupes by the family's rule.
      {"PerBandIsADupeOnAnotherMode",
       "CQ-WW",
       {"DL1AAA", {"599", "14"}},
       {qso(k20, kCw, "K1AB", {"599", "5"}, 3, {"zone:5", "country:K"}),
        dupe(k20, kPhone, "K1AB", {"59", "5"}),
        qso(k40, kPhone, "K1AB", {"59", "5"}, 3, {"zone:5", "country:K"})},
       0,
       6 * 4},
      {"NaqpPerBandIsADupeInEveryMode",
       "NAQP",
       {"K1ZZZ", {"BOB", "MA"}},
       {qso(k20, kCw, "W6XX", {"JOE", "CA"}, 1, {"state:CA"}),
        dupe(k20, kDigital, "W6XX", {"JOE", "CA"}), dupe(k20, kPhone, "W6XX", {"JOE", "CA"})},
       0,
       1},
      {"SweepstakesOnceOnAnyBandAndMode",
       "ARRL-SS",
       {"K1ZZZ", {"1", "A", "72", "EMA"}},
       {qso(k20, kCw, "W6XX", {"123", "A", "72", "SCV"}, 2, {"section:SCV"}),
        dupe(k80, kPhone, "W6XX", {"9", "A", "72", "SCV"})},
       0,
       2},
      {"CaMobileAgainInACountyIsADupe",
       "CA-QSO-PARTY",
       {"K1ZZZ", {"1", "MA"}},
       {qso(k20, kCw, "W6MOB", {"1", "SIER"}, 3, {"county:SIER"}),
        qso(k20, kCw, "W6MOB", {"2", "LASS"}, 3, {"county:LASS"}),
        dupe(k20, kCw, "W6MOB", {"3", "SIER"}),
        nothing(k20, kDigital, "W6MOB", {"4", "ALAM"}, kMode)},
       0,
       6 * 2},
      {"QsoThatEarnsNothingTakesNoDupeKey",
       "ARRL-RTTY",
       {"K1ZZZ", {"599", "MA"}},
       {nothing(k20, kCw, "W6XX", {"599", "CA"}, kMode),
        qso(k20, kDigital, "W6XX", {"599", "CA"}, 1, {"state:CA"})},
       0,
       1},

      // ---- QSO points.
      {"CqWwMaritimeByTheContinentOfItsZone",
       "CQ-WW-CW",
       {"K1ZZZ", {"599", "5"}},
       {qso(k20, kCw, "K9XX/MM", {"599", "8"}, 2, {"zone:8"}),    // NA to NA
        qso(k20, kCw, "VE3XX/MM", {"599", "99"}, 0, {}),          // no zone: no continent
        qso(k20, kCw, "XX9ZZZ", {"599", "14"}, 0, {"zone:14"})},  // country unknown
       0,
       2 * 2},
      {"CqWpxByBandAndPlace",
       "CQ-WPX-CW",
       {"K1ZZZ", {"599", "1"}},
       {qso(k80, kCw, "W1AW", {"599", "1"}, 1, {"prefix:W1"}),     // same country, any band
        qso(k80, kCw, "VE3ABC", {"599", "2"}, 4, {"prefix:VE3"}),  // both NA, 160–40 m
        qso(k80, kCw, "DL1ABC", {"599", "3"}, 6, {"prefix:DL1"}),
        qso(k20, kCw, "JA1XX", {"599", "4"}, 3, {"prefix:JA1"}),
        qso(k15, kCw, "PY2XX", {"599", "5"}, 3, {"prefix:PY2"}),
        qso(k20, kCw, "K9XX/MM", {"599", "6"}, 0, {"prefix:K9"}),   // in no country
        qso(k20, kCw, "XX9ZZZ", {"599", "7"}, 0, {"prefix:XX9"})},  // country unknown
       0,
       17 * 7},
      {"CqWpxSameContinentOtherCountry",
       "CQ-WPX-SSB",
       {"DL1AAA", {"59", "1"}},
       {qso(k40, kPhone, "F5CCC", {"59", "1"}, 2, {"prefix:F5"}),
        qso(k20, kPhone, "F5XX", {"59", "2"}, 1, {}),
        qso(k20, kPhone, "G3XX", {"59", "3"}, 1, {"prefix:G3"}),
        nothing(k20, kCw, "G3XX", {"599", "4"}, kMode)},
       0,
       4 * 2},
      {"Cq160FromEurope",
       "CQ-160-CW",
       {"DL1ABC", {"599", "14"}},
       {qso(k160, kCw, "DL2XYZ", {"599", "DL"}, 2, {"country:DL"}),
        qso(k160, kCw, "F5XX", {"599", "F"}, 5, {"country:F"}),
        qso(k160, kCw, "K9XX/MM", {"599", "MM"}, 5, {}),
        qso(k160, kCw, "W1AW", {"599", "CT"}, 10, {"state:CT"}),
        qso(k160, kCw, "KL7XX", {"599", "AK"}, 10, {"country:KL"})},
       0,
       32 * 4},
      {"IaruOwnZoneFromTheSentExchange",
       "IARU-HF",
       {"DL1AAA", {"599", "27"}},
       {qso(k20, kCw, "G3XX", {"599", "27"}, 1, {"itu:27"}),
        qso(k20, kCw, "DL2BBB", {"599", "28"}, 3, {"itu:28"}),
        qso(k20, kCw, "K9XX/MM", {"599", "8"}, 0, {"itu:8"})},  // a /MM: no continent
       0,
       4 * 3},
      {"ArrlDxMaritimeIsDxUnknownIsNothing",
       "ARRL-DX-CW",
       {"K1ZZZ", {"599", "MA"}},
       {nothing(k20, kCw, "XX9ZZZ", {"599", "100"}, kUnknownCountry),
        qso(k20, kCw, "K9XX/MM", {"599", "100"}, 3, {}),
        qso(k20, kCw, "DL1ABC", {"599", "100"}, 3, {"dxcc:DL"})},
       0,
       6},
      {"WaeOutsideEuropeWorksEuropeOnly",
       "WAE-CW",
       {"K1ZZZ", {"599", "1"}},
       {nothing(k20, kCw, "JA1XX", {"599", "1"}, kSameSide),
        qso(k20, kCw, "DL1ABC", {"599", "2"}, 1, {"country:DL"}),
        qso(k20, kCw, "IT9ABC", {"599", "3"}, 1, {"country:IT9"}),
        qso(k40, kCw, "4U1A", {"599", "4"}, 1, {"country:4U1V"}),
        nothing(k20, kCw, "XX9ZZZ", {"599", "5"}, kUnknownCountry)},
       0,
       3 * 7},
      {"NaqpOutsideWorksNorthAmericaOnly",
       "NAQP-CW",
       {"DL1ABC", {"HANS", "DX"}},
       {nothing(k20, kCw, "F5XX", {"JEAN", "DX"}, kNeitherInside),
        qso(k20, kCw, "W6XX", {"JOE", "CA"}, 1, {"state:CA"}),
        qso(k20, kCw, "KH6XX", {"KALA", "HI"}, 1, {"state:HI"})},  // Hawaii counts as NA
       0,
       2 * 2},
      {"StewPerryGridsAsWritten",
       "STEW-PERRY",
       {"K1ZZZ", {"FN42"}, Power::kHigh},
       {qso(k160, kCw, "W1AW", {"XX99"}, 1, {}),              // no grid square: 1
        qso(k160, kCw, "N0XX", {"en34"}, 4, {}),              // small letters
        qso(k160, kCw, "DL1ABC", {"599", "JN58TD"}, 13, {}),  // six characters, a report first
        qso(k160, kCw, "K1XX", {}, 1, {}), nothing(k160, kPhone, "K2XX", {"FN30"}, kMode)},
       0,
       19},
      {"BandsModesAndCallsThatEarnNothing",
       "CQ-WW-CW",
       {"DL1AAA", {"599", "14"}},
       {nothing(k30, kCw, "K1AB", {"599", "5"}, kBand),
        nothing(Band::kNone, kCw, "K1AB", {"599", "5"}, kBand),
        nothing(k50, kCw, "K1AB", {"599", "5"}, kBand),
        nothing(k20, kPhone, "K1AB", {"59", "5"}, kMode),
        nothing(k20, kCw, "", {"599", "5"}, kNoCall),
        qso(k20, kCw, "K1AB", {"599", "05"}, 3, {"zone:5", "country:K"}),
        dupe(k20, kCw, "k1ab", {"599", "5"})},  // the call in capitals is the same key
       0,
       3 * 2},
      {"FieldDayOnVhf",
       "ARRL-FD",
       {"K1ZZZ", {"2A", "EMA"}, Power::kHigh},
       {qso(k50, kCw, "W6XX", {"1D", "SCV"}, 2, {}),
        qso(k144, kPhone, "W6XX", {"1D", "SCV"}, 1, {}),
        nothing(k30, kCw, "W6XX", {"1D", "SCV"}, kBand)},
       0,
       3},

      // ---- Multipliers that depend on the family.
      {"NaqpCountsNewfoundlandAndLabradorAsOne",
       "NAQP-SSB",
       {"K1ZZZ", {"BOB", "MA"}},
       {qso(k20, kPhone, "VO1XX", {"JIM", "NF"}, 1, {"province:NL"}),
        qso(k20, kPhone, "VO2XX", {"AL", "LB"}, 1, {})},
       0,
       2},
      {"ArrlDxTakesNlAsNfAndOlderSpellings",
       "ARRL-DX-SSB",
       {"DL1ABC", {"59", "100"}},
       {qso(k20, kPhone, "VO1XX", {"59", "NL"}, 3, {"province:NF"}),
        qso(k20, kPhone, "VY2XX", {"59", "PEI"}, 3, {"province:PE"}),
        qso(k20, kPhone, "W6XX", {"59", "HI"}, 3, {})},  // no state of the 48 and DC
       0,
       9 * 2},
      {"CaQsoPartyInsideTakesDcAsMaryland",
       "NCCC-CQP",
       {"W6CA", {"1", "SCLA"}},
       {qso(k20, kCw, "W4DC", {"1", "DC"}, 3, {"state:MD"}),
        qso(k20, kCw, "W3XX", {"2", "MD"}, 3, {}),
        qso(k20, kCw, "W6MOB", {"3", "SDIE"}, 3, {"state:CA"})},
       0,
       9 * 2},
      {"Arrl10AreasByTheStationsCountry",
       "ARRL-10",
       {"K1ZZZ", {"599", "MA"}},
       {qso(k10, kCw, "KL7XX", {"599", "AK"}, 4, {"state:AK"}),
        qso(k10, kCw, "XE1XX", {"599", "NL"}, 4, {"mexstate:NL"}),  // Nuevo Leon
        qso(k10, kCw, "4U1A", {"599", "001"}, 4, {"dxcc:OE"}),
        qso(k10, kCw, "W6XX/MM", {"599", "R2"}, 4, {"region:R2"}),
        qso(k10, kCw, "DL1ABC", {"599", "R2"}, 4, {"dxcc:DL"}),  // R2 only from a /MM
        nothing(k15, kCw, "W7XX", {"599", "OR"}, kBand)},
       0,
       20 * 5},
      {"ArrlRttyCountsAlaskaAsAnEntity",
       "ARRL-RTTY",
       {"K1ZZZ", {"599", "MA"}},
       {qso(k20, kDigital, "KL7XX", {"599", "AK"}, 1, {"dxcc:KL"}),
        qso(k20, kDigital, "VE3XX", {"599", "ONT"}, 1, {})},  // no Canadian area
       0,
       2},
      {"CqWwRttyAreasPerBand",
       "CQ-WW-RTTY",
       {"K3ZZZ", {"599", "5", "MD"}},
       {qso(k20, kDigital, "W1AW", {"599", "5", "CT"}, 1, {"zone:5", "country:K", "qth:CT"}),
        qso(k40, kDigital, "W1AW", {"599", "5", "CT"}, 1, {"zone:5", "country:K", "qth:CT"})},
       0,
       2 * 6},
      {"WaeCallAreasOfCanada",
       "DARC-WAEDC-CW",
       {"DL1AAA", {"599", "1"}},
       {qso(k20, kCw, "VO1XX", {"599", "1"}, 1, {"callarea:VO1"}),
        qso(k20, kCw, "VE1XX", {"599", "2"}, 1, {"callarea:VE1"}),
        qso(k20, kCw, "VY2XX", {"599", "3"}, 1, {"callarea:VY2"}),
        qso(k15, kCw, "VE3XX", {"599", "4"}, 1, {"callarea:VE3"})},
       0,
       4 * 8},
  };
  return kCases;
}

// Each log of the two tables runs through both tests below: once against the expected answers, and
// once comparing scoring by text with scoring by ids.
class ScoredLogTest : public testing::TestWithParam<ScoredLog> {};

// Feeds the contacts in order to a fresh scorer and checks each answer as it comes, then the final
// score. A wrong dupe or multiplier thus shows at its own QSO and not only in the sum.
TEST_P(ScoredLogTest, ScoresEachQsoAndTheWhole) {
  const ScoredLog& e = GetParam();
  TestLog log(e.contest, e.own);
  int minute = 0;
  for (const Contact& c : e.qsos) {
    SCOPED_TRACE(testing::Message()
                 << "QSO " << (minute + 1) << ": " << c.call << " on " << bandName(c.band));
    // minute doubles as the QSO's index: the contacts are one minute apart from 0, and the trace
    // above must read it before this line raises it.
    const QsoScore r = log.add(c.band, c.mode, c.call, c.received, minute++);
    EXPECT_EQ(r.dupe, c.points == kDupe);
    EXPECT_EQ(r.nothing, c.why);
    // The negative marks for a dupe and for nothing both mean 0 points here; which of the two it
    // was is settled by the two checks above.
    EXPECT_EQ(r.points, c.points >= 0 ? c.points : 0);
    if (c.mults) {
      EXPECT_EQ(multsOf(r), *c.mults);
    }
  }
  // Guarded because addQtc() returns false for a count of 0 and for a family without QTCs. At this
  // point minute is one past the last QSO.
  if (e.qtcs > 0) {
    EXPECT_TRUE(log.scorer().addQtc(minute, e.qtcs));
  }
  EXPECT_EQ(log.totals().score, e.score);
  // Holds for families without a power factor, and for the others as long as the log names its
  // power.
  EXPECT_FALSE(log.totals().powerMissing);
}

// Two scorers of one log hold the same totals, the same cells and the same timeline.
void expectSameTotals(const Scorer& a, const Scorer& b, int lastMinute) {
  const ScoreTotals &x = a.totals(), &y = b.totals();
  EXPECT_EQ(x.logged, y.logged);
  EXPECT_EQ(x.qsos, y.qsos);
  EXPECT_EQ(x.dupes, y.dupes);
  EXPECT_EQ(x.nothingBy, y.nothingBy);
  EXPECT_EQ(x.points, y.points);
  EXPECT_EQ(x.qtcs, y.qtcs);
  EXPECT_EQ(x.multipliers, y.multipliers);
  EXPECT_EQ(x.weightedMultipliers, y.weightedMultipliers);
  EXPECT_EQ(x.multsByType, y.multsByType);
  EXPECT_EQ(x.score, y.score);
  EXPECT_EQ(x.pastDupeKeyCap, y.pastDupeKeyCap);
  EXPECT_EQ(x.pastMultCap, y.pastMultCap);
  // Equal key counts show that the ids neither split one call into two keys nor merge two calls
  // into one.
  EXPECT_EQ(a.dupeKeys(), b.dupeKeys());
  // Each band and mode is compared, since two errors that cancel in the totals would still show in
  // the cells.
  for (int band = 0; band < kBands; ++band) {
    for (int mode = 0; mode < kModeClasses; ++mode) {
      const CellTotals &c = a.cell(static_cast<Band>(band), static_cast<ModeClass>(mode)),
                       &d = b.cell(static_cast<Band>(band), static_cast<ModeClass>(mode));
      EXPECT_EQ(c.qsos, d.qsos);
      EXPECT_EQ(c.dupes, d.dupes);
      EXPECT_EQ(c.points, d.points);
      EXPECT_EQ(c.mults, d.mults);
    }
  }
  // Runs one minute past the last QSO, so it also covers a minute in which nothing was logged and
  // the score must carry over.
  for (int minute = 0; minute <= lastMinute + 1; ++minute)
    EXPECT_EQ(a.afterMinute(minute).score, b.afterMinute(minute).score) << "minute " << minute;
}

// Multipliers are compared as text, so one found by its id must still be reported with the same
// name.
void expectSameAnswer(const QsoScore& r, const QsoScore& s) {
  EXPECT_EQ(r.dupe, s.dupe);
  EXPECT_EQ(r.nothing, s.nothing);
  EXPECT_EQ(r.points, s.points);
  EXPECT_EQ(multsOf(r), multsOf(s));
}

// The caller's ids (for the dupe keys and the country multipliers) change no answer: every
// example and rule case scored by text, with ids, and with entity ids on every other QSO.
TEST_P(ScoredLogTest, ScoresTheSameWithTheCallersIds) {
  const ScoredLog& e = GetParam();
  // Ids::kNone is missing here because it is the baseline that byText uses.
  for (Ids ids : {Ids::kAll, Ids::kEntitiesOnEveryOther}) {
    SCOPED_TRACE(ids == Ids::kAll ? "ids on every QSO" : "entity ids on every other QSO");
    // Each log has an IdSheet and a scorer of its own, so nothing carries over from one setting to
    // the next.
    TestLog byText(e.contest, e.own), byIds(e.contest, e.own, kLookups, ids);
    int minute = 0;
    for (const Contact& c : e.qsos) {
      SCOPED_TRACE(testing::Message() << "QSO " << (minute + 1) << ": " << c.call);
      const QsoScore r = byText.add(c.band, c.mode, c.call, c.received, minute);
      // minute is raised only here, in the second call, so both scorers get the same minute. The
      // first answer is stored beforehand because the order in which function arguments are
      // evaluated is not fixed.
      expectSameAnswer(byIds.add(c.band, c.mode, c.call, c.received, minute++), r);
    }
    expectSameTotals(byIds.scorer(), byText.scorer(), minute);
  }
}

// The name becomes part of the test's name, so it may hold only letters, digits and underscores
// and must be unique within its table.
std::string logName(const testing::TestParamInfo<ScoredLog>& p) { return p.param.name; }
INSTANTIATE_TEST_SUITE_P(Examples, ScoredLogTest, testing::ValuesIn(workedExamples()), logName);
INSTANTIATE_TEST_SUITE_P(Rules, ScoredLogTest, testing::ValuesIn(ruleCases()), logName);

// Every family on a generated log of some thousand QSOs (the stations of the table worked
// again and again on every band and mode, each with the words its family reads, a word now
// and then of no list or in lower case, HQ stations, /MM stations, calls of no known country
// and long calls): the caller's ids change no answer and no total. Entity ids are given from
// places far past the few thousand the scorer keeps, too, as a large country file has them.
TEST(Scorer, EveryFamilyScoresTheSameWithTheCallersIds) {
  // Mixes words from the different lists, so that in a given family some count and some are
  // refused, with words in small letters, an empty word and a word on none of the lists.
  constexpr std::string_view kLocations[] = {"CT",   "ma",  "ON",   "NL",  "SCV", "EMA",
                                             "SCLA", "JAL", "R2",   "DX",  "NF",  "LB",
                                             "DC",   "HI",  "SDIE", "QRX", "",    "PAC"};
  // The draw below uses the fixed bound 5, so that number must change together with this list.
  constexpr std::string_view kSocieties[] = {"DARC", "ARRL", "R1", "AC", "rsgb"};
  constexpr std::string_view kGrids[] = {"FN42", "JN58", "EN34", "fn31", "XX99"};
  std::vector<std::string> calls;
  for (const Station& st : kStations) calls.emplace_back(st.call);
  // These reach paths the table cannot: no country, a call longer than the 12 characters IdSheet
  // keeps, and w6xx, which shares a dupe key with W6XX but has no country here.
  for (std::string_view extra : {"K9XX/MM", "XX9ZZZ", "DL/K1ABCDEFGHIJK/P", "w6xx"})
    calls.emplace_back(extra);
  for (const ScoringRow& row : scoringTable()) {
    SCOPED_TRACE(row.name);
    const ModeSet modes = row.modes;
    OwnStation own;
    // WAE pairs Europe with the rest of the world, and most rows of the table lie outside Europe,
    // so the log from DL1AAA has many QSOs that count.
    own.country =
        countryOf(row.family == Family::kWae || row.family == Family::kIaruHf ? "DL1AAA" : "K1ZZZ");
    // These strings own the characters that sent, location and grid view, so the vector must not
    // change once sent has been built from it.
    std::vector<std::string> sentText;
    for (Word w : row.exchange) {
      // SCLA is a California county, so in the California QSO Party the own station is inside.
      sentText.emplace_back(w == Word::kLocation ? "SCLA"
                            : w == Word::kGrid   ? "FN42"
                            : w == Word::kCqZone ? "5"
                                                 : "1");
    }
    const Words sent(sentText.begin(), sentText.end());
    own.location = exchangeWord(row, sent, Word::kLocation);
    own.grid = exchangeWord(row, sent, Word::kGrid);
    own.power = Power::kLow;
    Scorer byText(row, modes, own, kLookups);
    // A copy, so that the two scorers differ in the ids of the own station and in nothing else.
    OwnStation ownWithIds = own;
    // The QSOs below give the same entity a different number, so a rule for the own country that
    // compared these raw numbers would part K1ZZZ from K1AB and fail against the text.
    ownWithIds.country.cqEntityId = 5000;  // a place the scorer does not keep
    ownWithIds.country.dxccEntityId = 5001;
    Scorer byIds(row, modes, ownWithIds, kLookups);
    IdSheet sheet;
    // The seed starts afresh for each row, so a failure repeats exactly and does not depend on the
    // rows before it.
    std::uint32_t seed = 12345;
    // A linear congruential generator; its unsigned overflow wraps by definition. The low bits of
    // such a generator repeat quickly, so the upper 16 are used. From 12345 the first draw is
    // 54236 % n, so next(6) would give 2. n must not be 0.
    const auto next = [&seed](std::uint32_t n) {
      seed = seed * 1103515245u + 12345u;
      return (seed >> 16) % n;
    };
    int minute = 0;
    for (int n = 0; n < 3000; ++n) {
      const std::string& call = calls[next(static_cast<std::uint32_t>(calls.size()))];
      // Owns this QSO's words; the views in received and q point into it, so it has to live until
      // both scorers have been called.
      std::vector<std::string> words;
      const ScoredCountry country = countryOf(call);
      for (Word w : row.exchange) {
        switch (w) {
          case Word::kCqZone:
            // Zone 0 means that the table gives none, as for a /MM or an unknown call. Zone 8
            // stands in, so that those QSOs can bring a zone multiplier too.
            words.push_back(std::to_string(country.cqZone != 0 ? country.cqZone : 8));
            break;
          case Word::kItuZoneOrSociety:
            // About one QSO in seven sends a society in place of its zone, so both readings of
            // this word occur in one log.
            words.push_back(next(7) == 0
                                ? std::string(kSocieties[next(5)])
                                : std::to_string(country.ituZone != 0 ? country.ituZone : 28));
            break;
          case Word::kLocation:
            words.emplace_back(kLocations[next(std::size(kLocations))]);
            break;
          case Word::kGrid:
            words.emplace_back(kGrids[next(std::size(kGrids))]);
            break;
          default:
            // Serves for the remaining kinds of word, such as a report or a serial number; the
            // value stays within three digits.
            words.push_back(std::to_string(n % 1000));
            break;
        }
      }
      // Built only after the last push_back, because a growing vector moves its strings and would
      // leave earlier views dangling.
      const Words received(words.begin(), words.end());
      ScoredQso q;
      q.line = n + 1;
      // Moves on by 0, 1 or 2 minutes, so time does not run backwards and some minutes hold
      // several QSOs while others hold none.
      minute += static_cast<int>(next(3));
      q.minute = minute;
      q.band = static_cast<Band>(1 + next(6));
      q.mode = static_cast<ModeClass>(next(3));
      q.call = call;
      q.country = country;
      q.wpxPrefix = wpxOf(call);
      q.received = received;
      q.sent = sent;
      // Must come before the ids are set on q, or the baseline would be scored with ids as well.
      const QsoScore r = byText.add(q);
      q.callId = sheet.call(call);
      // The first entity gets 4090 + 3 = 4093, the next 4100, and so on upwards. The known test is
      // needed because entity() returns -1 for an empty prefix, and 4090 - 1 would turn "no
      // entity" into an ordinary place.
      q.country.cqEntityId = q.country.known ? 4090 + sheet.entity(q.country.cqEntity) : -1;
      q.country.dxccEntityId = q.country.known ? 4090 + sheet.entity(q.country.dxccEntity) : -1;
      SCOPED_TRACE(testing::Message() << "QSO " << q.line << ": " << call);
      expectSameAnswer(byIds.add(q), r);
      // Every 50th QSO, from the first on, brings 2 QTCs: 60 batches and 120 QTCs over the 3000
      // QSOs, for the families that count them.
      if (row.qtcs && n % 50 == 0) {
        byText.addQtc(minute, 2);
        byIds.addQtc(minute, 2);
      }
    }
    // Without this check a family that refused each QSO would pass, as two empty scores are equal
    // too.
    EXPECT_GT(byText.totals().qsos, 0);
    expectSameTotals(byIds, byText, minute);
  }
}

// ---- Contest names, bands and modes.

struct NameCase {
  // A contest name as a log may write it, with the family and modes it must lead to; modes is not
  // looked at when there is no family.
  std::string_view name;
  std::optional<Family> family;  // none: no family
  ModeSet modes = 0;
};

TEST(ScoringTable, ContestNamesAsLogsWriteThem) {
  // The names show what is forgiven: small letters, spaces or a carriage return at the ends, and a
  // space or underscore in place of a hyphen. They also show what is not: extra text after a known
  // name, so CQ-WW-CW-2024 belongs to no family.
  const NameCase kNames[] = {
      {"CQ-WW-CW", Family::kCqWw, kCwOnly},
      {"cq-ww-ssb", Family::kCqWw, kPhoneOnly},
      {"CQ-WW", Family::kCqWw, kCwAndPhone},
      {"CQ-WW-RTTY", Family::kCqWwRtty, kDigitalOnly},
      {"CQ-WPX-RTTY", Family::kCqWpxRtty, kDigitalOnly},
      {"ARRL-DX-CW", Family::kArrlDx, kCwOnly},
      {"ARRL-SS-SSB", Family::kArrlSs, kPhoneOnly},
      {"ARRL-160", Family::kArrl160, kAllModes},
      {"NAQP-RTTY", Family::kNaqp, kDigitalOnly},
      {"NCCC-CQP", Family::kCaQsoParty, kCwAndPhone},
      {"CALIFORNIA QSO PARTY", Family::kCaQsoParty, kCwAndPhone},
      {"California_QSOParty", Family::kCaQsoParty, kCwAndPhone},
      {" ARRL-FD \r", Family::kFieldDay, kAllModes},
      {"FIELD-DAY", Family::kFieldDay, kAllModes},
      {"WAE CW", Family::kWae, kCwOnly},
      {"DARC-WAEDC-SSB", Family::kWae, kPhoneOnly},
      {"STEW-PERRY", Family::kStewPerry, kCwOnly},
      {"WAE-RTTY", std::nullopt},  // WAE's RTTY rules are others
      {"NTC-QP", std::nullopt},
      {"CQ-WW-CW-2024", std::nullopt},
      {"CALIFORNIA-QSO-PARTY-AND-MORE", std::nullopt},
      {"", std::nullopt},
  };
  for (const NameCase& n : kNames) {
    SCOPED_TRACE(n.name);
    const ContestScoring c = scoringOfContest(n.name);
    // This has to be an ASSERT, since the lines after it dereference both the row and the family.
    ASSERT_EQ(c.row != nullptr, n.family.has_value());
    if (c.row == nullptr) continue;
    EXPECT_EQ(c.row->family, *n.family);
    EXPECT_EQ(c.modes, n.modes);
  }
  // Every row is reached by its own name, and is the row of its family.
  for (const ScoringRow& row : scoringTable()) {
    // Compares addresses, so both lookups must return the table's own row and not a copy of it.
    ASSERT_EQ(scoringOfContest(row.name).row, &row) << row.name;
    EXPECT_EQ(&scoringRow(row.family), &row);
  }
}

TEST(ScoringTable, ExchangeWordsAreReadFromTheLastWordBack) {
  const ScoringRow& cqww = scoringRow(Family::kCqWw);
  // The CQ-WW exchange is a report and then a zone. Counting from the end, the last word is the
  // zone, so a lone "14" is still read as the zone and it is the report that comes out empty.
  EXPECT_EQ(exchangeWord(cqww, Words{"599", "14"}, Word::kCqZone), "14");
  EXPECT_EQ(exchangeWord(cqww, Words{"14"}, Word::kCqZone), "14");  // no report written
  EXPECT_EQ(exchangeWord(cqww, Words{"14"}, Word::kRst), "");
  EXPECT_EQ(exchangeWord(cqww, Words{}, Word::kCqZone), "");
  EXPECT_EQ(exchangeWord(cqww, Words{"599", "14"}, Word::kLocation), "");  // no such field
  const ScoringRow& ss = scoringRow(Family::kArrlSs);
  // The Sweepstakes exchange has four fields: serial, precedence, check and section. With only
  // three words written, the last two still fall on section and check, so the joined "1A" does no
  // harm to them.
  const Words joined = {"1A", "72", "CT"};  // serial and precedence written as one word
  EXPECT_EQ(exchangeWord(ss, joined, Word::kLocation), "CT");
  EXPECT_EQ(exchangeWord(ss, joined, Word::kCheck), "72");
}

TEST(ScoringTable, BandsByFrequencyAndModeClasses) {
  // Both edges belong to the band: 1800 and 2000 kHz are 160 m, while 1799 and 2001 are on no
  // band. Zero and a negative frequency give no band either.
  const std::pair<long, Band> kBandEdges[] = {
      {1799, Band::kNone},  {1800, k160},         {2000, k160}, {2001, Band::kNone},
      {3500, k80},          {7300, k40},          {10100, k30}, {14350, k20},
      {14351, Band::kNone}, {18068, k17},         {21450, k15}, {24990, k12},
      {29700, k10},         {5351, k60},          {50000, k50}, {144000, k144},
      {0, Band::kNone},     {-14000, Band::kNone}};
  for (const auto& [khz, band] : kBandEdges) EXPECT_EQ(bandOfKhz(khz), band) << khz;
  EXPECT_EQ(bandName(k1296), "1.2G");
  EXPECT_EQ(vhfBand(1), k50);
  // 19 is the last index with a band; from 20 on there is none.
  EXPECT_EQ(vhfBand(19), kLight);
  EXPECT_EQ(vhfBand(20), Band::kNone);

  for (std::string_view m : {"CW", "cw"}) EXPECT_EQ(modeClassOf(m), kCw) << m;
  for (std::string_view m : {"PH", "SSB", "USB", "LSB", "FM", "AM", "ssb"})
    EXPECT_EQ(modeClassOf(m), kPhone) << m;
  // Digital is what remains after CW and the phone names, so an unknown mode and even an empty one
  // land there.
  for (std::string_view m : {"RY", "DG", "PSK", "FT8", ""}) EXPECT_EQ(modeClassOf(m), kDigital);
  // Spaces round the word and its case do not matter; a word that names no power level gives
  // kUnknown and not a default level.
  EXPECT_EQ(powerOfCategory(" low "), Power::kLow);
  EXPECT_EQ(powerOfCategory("QRP"), Power::kQrp);
  EXPECT_EQ(powerOfCategory("MEDIUM"), Power::kUnknown);
}

// ---- Power factors, band weights and QTCs.

struct PowerCase {
  // One contest and power with the score expected, and whether the scorer must report that the
  // power is missing.
  const char* contest;
  Power power;
  std::int64_t score;
  bool missing;
};

TEST(Scorer, PowerFactorsRoundHalfUp) {
  // Field Day: CW 2, phone 1, digital 2 = 5 points. Stew Perry: W1AW (1) = 1 point, or with
  // N0XX (4) and K1XX (1) 6 points.
  const PowerCase kCases[] = {
      {"FIELD-DAY", Power::kQrp, 25, false},       {"FIELD-DAY", Power::kLow, 10, false},
      {"FIELD-DAY", Power::kHigh, 5, false},       {"FIELD-DAY", Power::kUnknown, 5, true},
      {"STEW-PERRY", Power::kQrp, 3, false},       {"STEW-PERRY", Power::kLow, 2, false},  // 1.5
      {"STEW-PERRY", Power::kHigh, 1, false},      {"STEW-PERRY", Power::kUnknown, 1, true},
      {"CQ-WW-CW", Power::kUnknown, 3 * 2, false},  // no power factor: none is missing
  };
  for (const PowerCase& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.contest << " power " << static_cast<int>(c.power));
    const std::string_view contest = c.contest;
    // Each contest needs a small log of its own, because their exchanges, bands and modes differ.
    if (contest == "FIELD-DAY") {
      TestLog log(contest, {"K1ZZZ", {"2A", "EMA"}, c.power});
      log.add(k20, kCw, "W6XX", {"1D", "SCV"});
      log.add(k20, kPhone, "W6XX", {"1D", "SCV"});
      log.add(k20, kDigital, "W6XX", {"1D", "SCV"});
      // The 5 points become 25 at QRP, 10 at low and 5 at high power. An unknown power counts with
      // factor 1 and sets the missing flag.
      EXPECT_EQ(log.totals().score, c.score);
      EXPECT_EQ(log.totals().powerMissing, c.missing);
    } else if (contest == "STEW-PERRY") {
      TestLog log(contest, {"K1ZZZ", {"FN42"}, c.power});
      log.add(k160, kCw, "W1AW", {"FN31"});
      // The single point shows the rounding: low power makes it 1.5, which must give 2.
      EXPECT_EQ(log.totals().score, c.score);
      EXPECT_EQ(log.totals().powerMissing, c.missing);
    } else {
      TestLog log(contest, {"DL1AAA", {"599", "14"}, c.power});
      // 3 points times one zone and one country give 6, and the unknown power changes nothing.
      log.add(k20, kCw, "K1AB", {"599", "5"});
      EXPECT_EQ(log.totals().score, c.score);
      EXPECT_EQ(log.totals().powerMissing, c.missing);
    }
  }
  // Shows that the factor applies to the sum of the points. 6 × 1.5 is exactly 9, whereas rounding
  // each QSO would give 2 + 6 + 2 = 10.
  TestLog low("STEW-PERRY", {"K1ZZZ", {"FN42"}, Power::kLow});
  for (std::string_view call : {"W1AW", "N0XX", "K1XX"})
    low.add(k160, kCw, call, {call == "N0XX" ? "EN34" : "FN31"});
  EXPECT_EQ(low.totals().points, 6);
  EXPECT_EQ(low.totals().score, 9);
}

TEST(Scorer, WaeWeighsEachBandsMultipliersAndCountsQtcs) {
  TestLog log("WAE-CW", {"DL1AAA", {"599", "1"}});
  // The same call is worked once on each band, so each band adds exactly one multiplier and the
  // sum below is the sum of the band weights.
  for (Band b : {k80, k40, k20, k15, k10})
    EXPECT_EQ(log.add(b, kCw, "K1ZZZ", {"599", "1"}).points, 1);
  EXPECT_EQ(log.totals().multipliers, 5);
  // The weights are 4 on 80 m, 3 on 40 m and 2 on each of the higher three bands, 13 in all.
  EXPECT_EQ(log.totals().weightedMultipliers, 4 + 3 + 2 + 2 + 2);
  EXPECT_EQ(log.totals().score, 5 * 13);
  EXPECT_TRUE(log.scorer().addQtc(10, 3));
  // A batch of 0 is refused and must leave the count at 3.
  EXPECT_FALSE(log.scorer().addQtc(10, 0));
  EXPECT_EQ(log.totals().qtcs, 3);
  // A QTC counts like a QSO point and is multiplied with the rest: 8 × 13 = 104.
  EXPECT_EQ(log.totals().score, (5 + 3) * 13);

  TestLog cqww("CQ-WW-CW", {"DL1AAA", {"599", "14"}});
  cqww.add(k20, kCw, "K1AB", {"599", "5"});
  // CQ-WW has no QTCs, so the call is refused and the score stays at 3 × 2.
  EXPECT_FALSE(cqww.scorer().addQtc(0, 1));
  EXPECT_EQ(cqww.totals().score, 6);
}

// ---- Totals per band and mode, and the timeline.

TEST(Scorer, TotalsPerBandAndModeAndType) {
  // Relies on CqWwCw being the first worked example; the numbers below are those of its eight
  // contacts.
  const ScoredLog& cqww = workedExamples().front();  // CQ-WW-CW
  TestLog log(cqww.contest, cqww.own);
  for (const Contact& c : cqww.qsos) log.add(c.band, c.mode, c.call, c.received);
  const CellTotals& on20 = log.scorer().cell(k20, kCw);
  // A dupe is counted apart: 20 m holds K1AB, DL2BBB, F5CCC, IT9ABC and 4U1A, and the second K1AB
  // appears only under dupes.
  EXPECT_EQ(on20.qsos, 5);
  EXPECT_EQ(on20.dupes, 1);
  EXPECT_EQ(on20.points, 3 + 0 + 1 + 1 + 1);
  EXPECT_EQ(on20.mults[static_cast<int>(MultType::kCqZone)], 3);   // 5, 14, 15
  EXPECT_EQ(on20.mults[static_cast<int>(MultType::kCountry)], 5);  // K DL F IT9 4U1V
  EXPECT_EQ(log.scorer().cell(k40, kCw).points, 3);
  EXPECT_EQ(log.scorer().cell(k15, kCw).mults[static_cast<int>(MultType::kCqZone)], 1);
  EXPECT_EQ(log.scorer().cell(k20, kPhone).qsos, 0);
  const ScoreTotals& t = log.totals();
  EXPECT_EQ(t.logged, 8);
  EXPECT_EQ(t.qsos, 7);
  EXPECT_EQ(t.dupes, 1);
  // Multipliers count anew on each band: three zones on 20 m, one on 40 m and one on 15 m make 5;
  // the countries are 5 on 20 m and 1 on 40 m.
  EXPECT_EQ(t.multsByType[static_cast<int>(MultType::kCqZone)], 5);
  EXPECT_EQ(t.multsByType[static_cast<int>(MultType::kCountry)], 6);
  EXPECT_EQ(log.scorer().dupeKeys(), 6);  // K1AB on 20 and 40 is one key
}

TEST(Scorer, TimelineHoldsTheScoreAfterEachMinute) {
  // Adds QSOs whose times jump, step back and overshoot, then reads the score as it stood after
  // chosen minutes.
  TestLog log("CQ-WW-CW", {"DL1AAA", {"599", "14"}});
  log.add(k20, kCw, "K1AB", {"599", "5"}, 10);    // 3 × 2 = 6
  log.add(k20, kCw, "F5CCC", {"599", "14"}, 12);  // 4 × 4 = 16
  log.add(k20, kCw, "VE3XX", {"599", "4"}, 11);   // logged back in time: counts at 12
  log.add(k20, kCw, "W1AW", {"599", "5"}, 12);    // 3 points, no new multiplier
  // A minute before the first QSO, even a negative one, has a score of 0.
  EXPECT_EQ(log.scorer().afterMinute(-1).score, 0);
  EXPECT_EQ(log.scorer().afterMinute(9).score, 0);
  EXPECT_EQ(log.scorer().afterMinute(10).score, 6);
  EXPECT_EQ(log.scorer().afterMinute(10).multipliers, 2);
  // Still 6: the VE3XX QSO logged late for minute 11 does not change a minute the timeline has
  // already passed.
  EXPECT_EQ(log.scorer().afterMinute(11).score, 6);
  // At minute 12 the points are 3+1+3+3 = 10. The multipliers are zones 5, 14 and 4 with the
  // countries K, F and VE, so 10 × 6 = 60.
  EXPECT_EQ(log.scorer().afterMinute(12).score, 10 * 6);
  EXPECT_EQ(log.scorer().afterMinute(12).points, 10);
  EXPECT_EQ(log.scorer().afterMinute(kLastMinute).score, 60);
  log.add(k40, kCw, "K1AB", {"599", "5"}, 99999);  // past the timeline: its last minute
  EXPECT_EQ(log.scorer().afterMinute(12).score, 60);
  EXPECT_EQ(log.scorer().afterMinute(kLastMinute - 1).score, 60);
  // The 40 m QSO adds 3 points, and on its new band zone 5 and K count again: 13 × 8 = 104, held
  // in the last minute only.
  EXPECT_EQ(log.scorer().afterMinute(kLastMinute).score, 13 * 8);
}

// ---- Bounds and bad input.

// A call of its own for each n: K, a digit and three letters (175,760 of them).
std::string nthCall(int n) {
  // Fills the digit from n % 10 and the letters from n / 10 in base 26, the last letter changing
  // fastest. 27 gives K7AAC and 265 gives K5ABA. From 175,760 on the calls repeat, so a caller
  // must keep n below that.
  std::string call = "K0AAA";
  call[1] = static_cast<char>('0' + n % 10);
  n /= 10;
  for (int i = 4; i >= 2; --i, n /= 26)
    call[static_cast<std::size_t>(i)] = static_cast<char>('A' + n % 26);
  return call;
}

TEST(Scorer, DupeKeysStopAtTheCapOfTheDupeSheet) {
  OwnStation own;
  own.country = countryOf("DL1AAA");
  Scorer scorer(scoringRow(Family::kCqWw), kCwOnly, own, kLookups);
  const Words rx = {"599", "5"};
  ScoredQso q;
  q.band = k20;
  q.mode = kCw;
  // The generated calls are not in the table, so each is given the country of K1AB; from DL1AAA
  // that makes 3 points apiece.
  q.country = countryOf("K1AB");
  q.received = rx;
  std::string call;
  for (int n = 0; n < Scorer::kDupeKeyCap; ++n) {
    // q.call views this string, so it is set again after each new call has been stored.
    call = nthCall(n);
    q.call = call;
    q.line = n + 1;
    ASSERT_TRUE(scorer.add(q).scores()) << call;
  }
  EXPECT_EQ(scorer.dupeKeys(), Scorer::kDupeKeyCap);
  call = nthCall(Scorer::kDupeKeyCap);
  q.call = call;
  // A line number unlike the others, so that the check on the first line past the cap cannot pass
  // by chance.
  q.line = 99999;
  EXPECT_EQ(scorer.add(q).nothing, NoScore::kDupeKeysFull);
  const std::string first = nthCall(0);
  q.call = first;
  EXPECT_TRUE(scorer.add(q).dupe);  // a known key is read as ever
  // In this family a call has one key for all its bands, so a call already held can still score on
  // a new band when no further key fits.
  q.band = k40;
  EXPECT_TRUE(scorer.add(q).scores());
  const ScoreTotals& t = scorer.totals();
  EXPECT_EQ(t.pastDupeKeyCap, 1);
  EXPECT_EQ(t.firstLinePastDupeKeyCap, 99999);
  // The one beyond the cap is the 40 m QSO; the dupe and the refused call are not among the QSOs.
  EXPECT_EQ(t.qsos, Scorer::kDupeKeyCap + 1);
  EXPECT_EQ(t.points, 3 * t.qsos);
  EXPECT_EQ(scorer.dupeKeys(), Scorer::kDupeKeyCap);
}

TEST(Scorer, MultipliersStopAtTheirCap) {
  // IARU-HF: a society word of its own on each of six bands per call.
  OwnStation own;
  own.country = countryOf("DL1AAA");
  // Takes the row directly and gives a society word as the second word, so that each QSO brings a
  // new multiplier until the cap is reached.
  Scorer scorer(scoringRow(Family::kIaruHf), kCwAndPhone, own, kLookups);
  ScoredQso q;
  q.mode = kCw;
  q.country = countryOf("DL2BBB");
  std::string call, society;
  int added = 0;
  // 5500 calls on six bands make 33,000 QSOs, which must be more than kMultCap. Each call also
  // takes a dupe key, so 5500 may not exceed kDupeKeyCap, or the scores() check below would fail.
  for (int n = 0; n < 5500; ++n) {
    call = nthCall(n);
    for (Band b : {k160, k80, k40, k20, k15, k10}) {
      // n * 6 plus the band's number makes a different word for each QSO, as the six bands have
      // consecutive numbers.
      society = "S" + std::to_string(n * 6 + static_cast<int>(b));
      const Words rx = {"599", society};
      q.call = call;
      q.band = b;
      q.received = rx;
      const QsoScore r = scorer.add(q);
      ASSERT_TRUE(r.scores());
      ASSERT_EQ(r.points, 1);
      // multCount is 1 while there is room and 0 afterwards, so the sum must stop exactly at the
      // cap.
      added += r.multCount;
    }
  }
  const ScoreTotals& t = scorer.totals();
  EXPECT_EQ(added, Scorer::kMultCap);
  EXPECT_EQ(t.multipliers, Scorer::kMultCap);
  EXPECT_EQ(t.pastMultCap, 5500 * 6 - Scorer::kMultCap);
  // Past the cap a QSO still earns its point; only the multipliers stop growing.
  EXPECT_EQ(t.score, std::int64_t{5500 * 6} * Scorer::kMultCap);
}

TEST(Scorer, BadInputEarnsNothingAndReadsNothingPastItsWords) {
  TestLog log("CQ-WW-CW", {"DL1AAA", {"599", "14"}});
  // The value is no band at all, so it has to be refused before it can serve as an index into the
  // cells; the next line does the same for a mode.
  EXPECT_EQ(log.add(static_cast<Band>(200), kCw, "K1AB", {"599", "5"}).nothing, NoScore::kBand);
  EXPECT_EQ(log.add(k20, static_cast<ModeClass>(9), "K1AB", {"599", "5"}).nothing, NoScore::kMode);
  const std::string longWord(1000, '7'), longCall(300, 'K');
  // A call and words far longer than real ones must be taken without harm; the call is in no
  // country, so it earns 0 points.
  EXPECT_EQ(log.add(k20, kCw, longCall, {longWord, longWord, longWord}).points, 0);
  EXPECT_TRUE(log.add(k20, kCw, "K1AB", {}).scores());  // no zone: no zone multiplier
  // Zones run from 1 to 40, so neither 0 here nor 41 below counts. The one multiplier left is the
  // country, which is new on each of these bands.
  EXPECT_EQ(log.add(k40, kCw, "K1AB", {"599", "0"}).multipliers().size(), 1u);
  EXPECT_EQ(log.add(k15, kCw, "K1AB", {"599", "41"}).multipliers().size(), 1u);
  // Asking for a cell outside the table gives empty totals.
  EXPECT_EQ(log.scorer().cell(static_cast<Band>(99), kCw).qsos, 0);
  // A value outside the enumeration gets an empty text, and likewise for a multiplier type below.
  EXPECT_EQ(noScoreText(static_cast<NoScore>(77)), "");
  EXPECT_EQ(multTypeName(static_cast<MultType>(77)), "");

  // Without the area lists no word is on a list: ARRL-SS then scores nothing.
  TestLog blind("ARRL-SS-CW", {"K1ZZZ", {"1", "A", "72", "EMA"}}, ScoringLookups{});
  // SCV is a section in the test list, and the same QSO earns 2 points there; only the absent
  // lookup makes the difference.
  EXPECT_EQ(blind.add(k20, kCw, "W6XX", {"1", "A", "72", "SCV"}).nothing, NoScore::kNotInside);
  TestLog noDistance("STEW-PERRY", {"K1ZZZ", {"FN42"}, Power::kHigh}, ScoringLookups{});
  // With the distance function this path is worth 13 points; without it a valid QSO falls back to
  // the least value, 1.
  EXPECT_EQ(noDistance.add(k160, kCw, "DL1ABC", {"JN58"}).points, 1);
}

}  // namespace
}  // namespace qvn::scoring
