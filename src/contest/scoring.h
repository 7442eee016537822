// The scoring rules of the contest families as data: one constexpr row per family with its dupe
// rule, bands, modes, who may work whom, QSO points, multipliers, power factors and formula.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

// The scoring types live in a namespace of their own: their short names (Band, Continent,
// Power) would clash with the run's names and with the full country lookup's.
namespace qvn::scoring {

// The families, one per row of scoringTable(), in its order.
enum class Family : std::uint8_t {
  kCqWw,        // CQ-WW CW and SSB
  kCqWwRtty,    // CQ-WW-RTTY
  kCqWpx,       // CQ-WPX CW and SSB
  kCqWpxRtty,   // CQ-WPX-RTTY
  kCq160,       // CQ-160 CW and SSB
  kArrlDx,      // ARRL-DX CW and SSB
  kArrl10,      // ARRL-10
  kArrlRtty,    // ARRL-RTTY (the Roundup)
  kArrlSs,      // ARRL-SS CW and SSB
  kArrl160,     // ARRL-160
  kCaQsoParty,  // CA-QSO-PARTY
  kNaqp,        // NAQP CW, SSB and RTTY
  kNaSprint,    // NA-SPRINT
  kIaruHf,      // IARU-HF
  kFieldDay,    // FIELD-DAY
  kStewPerry,   // STEW-PERRY
  kWae,         // WAE CW and SSB
};
constexpr int kFamilies = 17;

// ---- Bands and modes

// The band of a QSO. 160..10 m are 1..6, as the band columns of the run's tables number them;
// the VHF bands follow in the order of the run's VHF band names (50 MHz is its VHF band 1).
// clang-format off
enum class Band : std::uint8_t {
  kNone,  // no band: a frequency outside every band, or none
  // The contest bands of HF.
  k160, k80, k40, k20, k15, k10,
  // 60, 30, 17 and 12 m: never contest bands.
  k60, k30, k17, k12,
  // VHF and up: 50, 70, 144, 222, 432, 902 MHz, 1.2, 2.3, 3.4, 5.7, 10, 24, 47, 76, 119, 142,
  // 241 GHz, 300 GHz and up, light.
  k50, k70, k144, k222, k432, k902, k1296, k2304, k3456, k5760, k10G, k24G, k47G, k76G,
  k119G, k142G, k241G, k300G, kLight,
};
// clang-format on
constexpr int kBands = 30;
constexpr int kFirstVhfBand = static_cast<int>(Band::k50);
constexpr int kVhfBandCount = kBands - kFirstVhfBand;  // 19, as the run's VHF bands
static_assert(kVhfBandCount == 19);

// The VHF band n (1..19) of the run's VHF band names; kNone outside 1..19.
constexpr Band vhfBand(int n) {
  return n >= 1 && n <= kVhfBandCount ? static_cast<Band>(kFirstVhfBand + n - 1) : Band::kNone;
}

// The band of a frequency in kHz: 160 m 1800–2000, 80 m 3500–4000, 40 m 7000–7300, 20 m
// 14000–14350, 15 m 21000–21450, 10 m 28000–29700; 60, 30, 17 and 12 m 5351–5367, 10100–10150,
// 18068–18168, 24890–24990; the VHF bands as the run reads them (50 MHz 50000–54000, ...).
// Both ends are in the band; any other frequency is kNone.
Band bandOfKhz(long khz);

// The band's name as a report prints it: "160", "80", ..., "50", "144", "1.2G", "LIGHT"; "" for
// kNone.
std::string_view bandName(Band band);

// The mode class of a QSO: CW; phone = PH, SSB, USB, LSB, FM, AM; digital = RY, DG and every
// other mode word.
enum class ModeClass : std::uint8_t { kCw, kPhone, kDigital };
constexpr int kModeClasses = 3;

// The class of a Cabrillo mode word (letters in any case): CW, phone or digital as above; an
// empty word is digital too, as "the rest".
ModeClass modeClassOf(std::string_view mode);

// A set of bands or mode classes, a bit per enumerator.
using BandSet = std::uint32_t;
using ModeSet = std::uint8_t;
static_assert(kBands <= 32);
constexpr BandSet bandBit(Band b) { return BandSet{1} << static_cast<int>(b); }
constexpr ModeSet modeBit(ModeClass m) { return static_cast<ModeSet>(1u << static_cast<int>(m)); }
constexpr BandSet bandsOf(std::initializer_list<Band> bands) {
  BandSet s = 0;
  for (Band b : bands) s |= bandBit(b);
  return s;
}
constexpr BandSet kHfContestBands =
    bandsOf({Band::k160, Band::k80, Band::k40, Band::k20, Band::k15, Band::k10});
constexpr BandSet kVhfBands = ((BandSet{1} << kBands) - 1) & ~((BandSet{1} << kFirstVhfBand) - 1);
constexpr ModeSet kCwOnly = modeBit(ModeClass::kCw);
constexpr ModeSet kPhoneOnly = modeBit(ModeClass::kPhone);
constexpr ModeSet kDigitalOnly = modeBit(ModeClass::kDigital);
constexpr ModeSet kCwAndPhone = kCwOnly | kPhoneOnly;
constexpr ModeSet kAllModes = kCwAndPhone | kDigitalOnly;

// ---- Places

// The continents of the country file; kUnknown for a call of no country or an unknown one.
enum class Continent : std::uint8_t {
  kUnknown,
  kNorthAmerica,
  kSouthAmerica,
  kEurope,
  kAsia,
  kAfrica,
  kOceania
};

// The continent of a country file's code: NA, SA, EU, AS, AF, OC (letters in any case);
// kUnknown for any other text.
Continent continentOfCode(std::string_view code);

// The continent of a CQ zone, as CQ-WW counts a maritime mobile: zones 1–8 North America, 9–13
// South America, 14–16 and 40 Europe, 17–26 Asia, 27–32 Oceania, 33–39 Africa; kUnknown
// outside 1..40.
Continent continentOfCqZone(int zone);

// The main prefixes of the country file (cty.dat) that the rules name. Alaska's main prefix
// there is KL, which the rules write KL7.
constexpr std::string_view kUsa = "K", kCanada = "VE", kMexico = "XE", kHawaii = "KH6",
                           kAlaska = "KL", kAsiaticRussia = "UA9";

// ---- The exchange

// What a word of an exchange holds. A family's exchange is a list of these, read against the
// words of a QSO from the last word back (see ScoringRow::exchange).
enum class Word : std::uint8_t {
  kRst,               // a signal report
  kSerial,            // a serial number
  kPrecedence,        // ARRL-SS: the precedence
  kCheck,             // ARRL-SS: the check
  kName,              // NAQP, NA-SPRINT: the operator's name
  kClass,             // FIELD-DAY: transmitters and class, as 2A
  kCqZone,            // a CQ zone, 1..40
  kItuZoneOrSociety,  // IARU-HF: an ITU zone 1..90, an HQ society, or AC, R1, R2, R3
  kLocation,          // a state, province, section, county or Mexican state, or DX; where
                      // a family's DX stations send a serial, a power or a region instead,
                      // that word stands here too
  kGrid,              // a 4-character grid square
};
constexpr int kWordKinds = 10;

// ---- Dupes and multipliers: what a key counts per

enum class Scope : std::uint8_t {
  kOnce,            // once in the contest
  kPerBand,         // once on each band
  kPerMode,         // once in each mode class
  kPerBandAndMode,  // once on each band in each mode class
};

// The multiplier types. The names are those of multTypeName, as a multiplier is written
// type:value (zone:14, country:DL, prefix:DL1, state:CT).
enum class MultType : std::uint8_t {
  kCqZone,        // "zone": the received CQ zone, 1..40
  kItuZone,       // "itu": the received ITU zone, 1..90
  kCountry,       // "country": the call's entity on the CQ/WAE list (IT9, 4U1V, GM/s count)
  kDxcc,          // "dxcc": the call's entity on the DXCC list (IT9 counts as I)
  kPrefix,        // "prefix": the call's WPX prefix
  kState,         // "state": a US state or DC, as received
  kProvince,      // "province": a Canadian area, as received
  kSection,       // "section": an ARRL/RAC section, as received
  kCounty,        // "county": a California county, as received
  kMexicanState,  // "mexstate": a Mexican state, as received from Mexico
  kHqSociety,     // "hq": the society of an IARU member society's HQ station
  kOfficial,      // "official": AC, R1, R2, R3 (IARU officials)
  kItuRegion,     // "region": R1, R2, R3 sent by a maritime mobile
  kWveArea,       // "qth": CQ-WW-RTTY's W/VE area: 48 states, DC, 14 Canadian areas
  kCallArea,      // "callarea": WAE's call area of W, VE, VK, ZL, ZS, JA, PY, BY, Asiatic Russia
};
constexpr int kMultTypes = 15;

// The type's name as multipliers are written: "zone", "country", ... (see MultType).
std::string_view multTypeName(MultType type);

// ---- Who may work whom

// The stations a family sets apart: the QSO points, the multipliers and who may work whom
// depend on whether each side is one of them ("inside") or not ("outside").
enum class Inside : std::uint8_t {
  kNone,          // no such split
  kWveCountry,    // W/VE: a station of the USA (K: the 48 states and DC) or Canada (VE)
  kSection,       // a station in an ARRL/RAC section (the received or sent section)
  kCalifornia,    // a station in California (the received or sent county)
  kNorthAmerica,  // a station of North America by the CQ boundaries, Hawaii included
  kEurope,        // a station of Europe
};

enum class WhoWorksWhom : std::uint8_t {
  kAnyone,          // every station works every station
  kAcrossOnly,      // inside works outside only, outside works inside only
  kInsideInvolved,  // inside works anyone, outside works inside only
  kOtherInside,     // only QSOs with an inside station count
};

// Which side of the split a multiplier rule or a points value applies to.
enum class Side : std::uint8_t { kEither, kInside, kOutside };

// ---- QSO points

enum class PointsBy : std::uint8_t {
  kMode,      // a value per mode class (the same three where the points are flat)
  kDistance,  // same country / same continent / both North America / other continent
  kSides,     // a QSO with an inside station, an inside station working outside
  kItuZone,   // own ITU zone, HQ station or official, same continent, other continent
  kGrid,      // 1 + one for every full perFullKm between the centres of the grid squares
};

// Points on 160–40 m ([0]) and on 20–10 m ([1]).
using LowHigh = std::array<std::uint8_t, 2>;

struct PointsRule {
  PointsBy by = PointsBy::kMode;
  std::array<std::uint8_t, kModeClasses> perMode = {};  // kMode: CW, phone, digital
  // kDistance (the entity on the CQ/WAE list decides "same country"); kItuZone reads
  // sameContinent and otherContinent too.
  LowHigh sameCountry = {}, sameContinent = {}, bothNorthAmerica = {}, otherContinent = {};
  std::int8_t maritime = -1;  // kDistance: a /MM's points; -1: it counts as a station of
                              // another country on the continent of its received CQ zone
  std::uint8_t sameZone = 0, hqOrOfficial = 0;       // kItuZone
  std::uint8_t withInside = 0, insideToOutside = 0;  // kSides
  std::uint16_t perFullKm = 0;                       // kGrid
};

// ---- Multipliers

// One multiplier type of a family and what it counts per. own and other say which stations
// count it and which give it. For the types of a country (kCountry, kDxcc, kCallArea), except
// lists the entities that give none of this type and only, when not empty, the entities that
// alone give it (main prefixes of the country file: of the DXCC list for kDxcc, of the CQ/WAE
// list otherwise); onlyFrom is the continent the country must be on (kUnknown: any).
struct MultRule {
  MultType type;
  Scope scope;
  Side own = Side::kEither;
  Side other = Side::kEither;
  std::span<const std::string_view> except = {};
  std::span<const std::string_view> only = {};
  Continent onlyFrom = Continent::kUnknown;
};

// How the received state and province words count in a family.
struct AreaRule {
  std::uint8_t usStates = 48;       // 48: the contiguous states and DC; 50: all and DC
  std::uint8_t canadianAreas = 14;  // 14: NF and LB apart (NL read as NF); 13: NL as one
  bool dcAsMaryland = false;        // DC counts as MD
  bool countyAsCalifornia = false;  // a California county counts as the state CA
};

// ---- Score

// The power factor of each power category, in halves (3 is × 1.5); 0 where the family has
// none. A log whose category gives none scores × 1, and the scorer says so.
struct PowerFactors {
  std::uint8_t qrp = 0, low = 0, high = 0;
};

enum class Formula : std::uint8_t {
  kPointsTimesMults,                 // QSO points × multipliers
  kPointsTimesPower,                 // QSO points × power factor, rounded half up
  kPointsAndQtcsTimesWeightedMults,  // (QSO points + QTC lines) × weighted multipliers
};

// One family's scoring rules. Every column has a meaning in every row; a column left out of a
// row's initialiser says no (no split, anyone, no multiplier, no power factor, weight 1).
struct ScoringRow {
  Family family;
  std::string_view name;         // the family as the scoring table names it
  Scope dupes;                   // what one call counts per
  bool countyInDupeKey = false;  // a station is new in each California county it sends
  BandSet bands;                 // the bands a QSO may be on
  ModeSet modes;                 // the mode classes a QSO may be in (a contest name narrows it)
  // The exchange, sent and received alike; its last field is matched to the last word of the
  // QSO's exchange, and so on back, so that a missing signal report or serial in front does
  // not move the words that score.
  std::span<const Word> exchange;
  Inside inside = Inside::kNone;
  WhoWorksWhom works = WhoWorksWhom::kAnyone;
  PointsRule points;
  std::span<const MultRule> mults = {};
  AreaRule areas = {};
  PowerFactors power = {};
  std::array<std::uint8_t, 7> weights = {1, 1, 1, 1, 1, 1, 1};  // by band 0..6 (none, 160..10
                                                                // m); 1 on every other band
  bool qtcs = false;                                            // QTC lines count one point each
  Formula formula = Formula::kPointsTimesMults;
};

// The most multiplier rules of a row, and so the most multipliers one QSO can add (one per
// rule).
constexpr int kMaxMultRules = 6;

// The word of kind in an exchange of row's family: the row's exchange is matched to words from
// the last word back. An empty view when the row's exchange has no such field or the words are
// too few. With CQ-WW's exchange (RST zone), exchangeWord(row, {"599", "14"}, kCqZone) and
// exchangeWord(row, {"14"}, kCqZone) are both "14".
std::string_view exchangeWord(const ScoringRow& row, std::span<const std::string_view> words,
                              Word kind);

// Every family's row, in the order of Family.
std::span<const ScoringRow> scoringTable();
const ScoringRow& scoringRow(Family family);

// A contest name's family and the mode classes its name allows (CQ-WW-CW: CW only, of the
// family's CW and phone). row is null for a name of no family.
struct ContestScoring {
  const ScoringRow* row = nullptr;
  ModeSet modes = 0;
};

// The family of a CONTEST: name as logs write it. Letters in any case; spaces and underscores
// stand for hyphens, and spaces around the name are left out ("WAE CW" is WAE-CW). The names:
// CQ-WW[-CW|-SSB], CQ-WW-RTTY, CQ-WPX[-CW|-SSB], CQ-WPX-RTTY, CQ-160[-CW|-SSB],
// ARRL-DX[-CW|-SSB], ARRL-10, ARRL-RTTY, ARRL-SS[-CW|-SSB], ARRL-160, CA-QSO-PARTY, NCCC-CQP,
// CALIFORNIA-QSO-PARTY, CALIFORNIA-QSOPARTY, NAQP[-CW|-SSB|-RTTY], NA-SPRINT[-CW|-SSB|-RTTY],
// IARU-HF, FIELD-DAY, ARRL-FD, STEW-PERRY, WAE[-CW|-SSB], DARC-WAEDC[-CW|-SSB]. Without a mode
// word a name allows every mode class of its family. Any other name (WAE-RTTY, NTC-QP, a name
// longer than these) gives no family.
ContestScoring scoringOfContest(std::string_view contestName);

}  // namespace qvn::scoring
