// The scoring table: a row per contest family, each with the source of its rules, and the
// names that logs give the contests; bands, modes, continents and the other small readings.
#include "contest/scoring.h"

#include <cstddef>

namespace qvn::scoring {

namespace {

using enum Band;
using enum Scope;
using enum WhoWorksWhom;
using enum Side;
using enum Formula;
// Their enumerators share names (kCqZone is a word and a multiplier type), so they are
// written with these.
using W = Word;
using M = MultType;
using P = PointsBy;

// ---- The exchanges, read from their last word back.
constexpr Word kRstZone[] = {W::kRst, W::kCqZone};
constexpr Word kRstZoneLocation[] = {W::kRst, W::kCqZone, W::kLocation};
constexpr Word kRstSerial[] = {W::kRst, W::kSerial};
constexpr Word kRstLocation[] = {W::kRst, W::kLocation};
constexpr Word kSweepstakes[] = {W::kSerial, W::kPrecedence, W::kCheck, W::kLocation};
constexpr Word kSerialLocation[] = {W::kSerial, W::kLocation};
constexpr Word kNameLocation[] = {W::kName, W::kLocation};
constexpr Word kSerialNameLocation[] = {W::kSerial, W::kName, W::kLocation};
constexpr Word kRstZoneOrSociety[] = {W::kRst, W::kItuZoneOrSociety};
constexpr Word kClassLocation[] = {W::kClass, W::kLocation};
constexpr Word kGridOnly[] = {W::kGrid};

// ---- The entities that give no multiplier of a type (their exchange or call area counts).
constexpr std::string_view kUsaCanada[] = {kUsa, kCanada};
constexpr std::string_view kArrl10Areas[] = {kUsa, kCanada, kMexico, kHawaii, kAlaska};
constexpr std::string_view kNaqpAreas[] = {kUsa, kCanada, kHawaii, kAlaska};
// WAE: the countries that a European station counts by call area.
constexpr std::string_view kWaeCallAreaCountries[] = {kUsa, kCanada, "VK", "ZL",          "ZS",
                                                      "JA", "PY",    "BY", kAsiaticRussia};

// ---- The multipliers of each family.
constexpr MultRule kCqWwMults[] = {{M::kCqZone, kPerBand}, {M::kCountry, kPerBand}};
constexpr MultRule kCqWwRttyMults[] = {
    {M::kCqZone, kPerBand}, {M::kCountry, kPerBand}, {M::kWveArea, kPerBand}};
constexpr MultRule kWpxMults[] = {{M::kPrefix, kOnce}};
constexpr MultRule kCq160Mults[] = {{M::kState, kOnce},
                                    {M::kProvince, kOnce},
                                    {.type = M::kCountry, .scope = kOnce, .except = kUsaCanada}};
constexpr MultRule kArrlDxMults[] = {
    {.type = M::kDxcc, .scope = kPerBand, .own = kInside, .except = kUsaCanada},
    {.type = M::kState, .scope = kPerBand, .own = kOutside},
    {.type = M::kProvince, .scope = kPerBand, .own = kOutside}};
constexpr MultRule kArrl10Mults[] = {{M::kState, kPerMode},
                                     {M::kProvince, kPerMode},
                                     {M::kMexicanState, kPerMode},
                                     {.type = M::kDxcc, .scope = kPerMode, .except = kArrl10Areas},
                                     {M::kItuRegion, kPerMode}};
constexpr MultRule kArrlRttyMults[] = {{M::kState, kOnce},
                                       {M::kProvince, kOnce},
                                       {.type = M::kDxcc, .scope = kOnce, .except = kUsaCanada}};
constexpr MultRule kSweepstakesMults[] = {{M::kSection, kOnce}};
constexpr MultRule kArrl160Mults[] = {
    {M::kSection, kOnce}, {.type = M::kDxcc, .scope = kOnce, .own = kInside, .other = kOutside}};
constexpr MultRule kCaQsoPartyMults[] = {{.type = M::kCounty, .scope = kOnce, .own = kOutside},
                                         {.type = M::kState, .scope = kOnce, .own = kInside},
                                         {.type = M::kProvince, .scope = kOnce, .own = kInside}};
constexpr MultRule kNaqpMults[] = {{M::kState, kPerBand},
                                   {M::kProvince, kPerBand},
                                   {.type = M::kCountry,
                                    .scope = kPerBand,
                                    .except = kNaqpAreas,
                                    .onlyFrom = Continent::kNorthAmerica}};
constexpr MultRule kNaSprintMults[] = {{M::kState, kOnce},
                                       {M::kProvince, kOnce},
                                       {.type = M::kCountry,
                                        .scope = kOnce,
                                        .except = kNaqpAreas,
                                        .onlyFrom = Continent::kNorthAmerica}};
constexpr MultRule kIaruMults[] = {
    {M::kItuZone, kPerBand}, {M::kHqSociety, kPerBand}, {M::kOfficial, kPerBand}};
constexpr MultRule kWaeMults[] = {
    {.type = M::kCountry, .scope = kPerBand, .own = kInside, .except = kWaeCallAreaCountries},
    {.type = M::kCallArea, .scope = kPerBand, .own = kInside, .only = kWaeCallAreaCountries},
    {.type = M::kCountry, .scope = kPerBand, .own = kOutside, .onlyFrom = Continent::kEurope}};

constexpr PointsRule flat(std::uint8_t points) {
  return {.by = P::kMode, .perMode = {points, points, points}};
}

// The rows, in the order of Family. Each names its source: the row of the same name in the
// families table of SCORING.md (the contest facts gathered from the sponsors' published rules
// and settled against the claimed scores of real logs), and the worked example of the same
// name there, which tests/scoring_test.cpp holds as a test.
constexpr ScoringRow kScoringTable[] = {
    // CQ-WW (CW, SSB), SCORING.md. Same country 0 points but still a multiplier; the `*`
    // entities (IT9, 4U1V, ...) count as countries. A /MM scores by the continent of its
    // received zone (unsettled in SCORING.md) and gives a zone only.
    {.family = Family::kCqWw,
     .name = "CQ-WW",
     .dupes = kPerBand,
     .bands = kHfContestBands,
     .modes = kCwAndPhone,
     .exchange = kRstZone,
     .points = {.by = P::kDistance,
                .sameCountry = {0, 0},
                .sameContinent = {1, 1},
                .bothNorthAmerica = {2, 2},
                .otherContinent = {3, 3},
                .maritime = -1},
     .mults = kCqWwMults},
    // CQ-WW-RTTY, SCORING.md: 80–10 m; exchange RST zone QTH. Countries include the USA and
    // Canada; the W/VE areas are 48 states, DC as a QTH of its own and 14 Canadian areas, so
    // KH6 and KL7 count as countries only. A /MM as in CQ-WW (SCORING.md gives this row no
    // reading of its own).
    {.family = Family::kCqWwRtty,
     .name = "CQ-WW-RTTY",
     .dupes = kPerBand,
     .bands = bandsOf({k80, k40, k20, k15, k10}),
     .modes = kDigitalOnly,
     .exchange = kRstZoneLocation,
     .points = {.by = P::kDistance,
                .sameCountry = {1, 1},
                .sameContinent = {2, 2},
                .bothNorthAmerica = {2, 2},
                .otherContinent = {3, 3},
                .maritime = -1},
     .mults = kCqWwRttyMults},
    // CQ-WPX (CW, SSB), SCORING.md, and its WPX prefix rules: points on 160–40 m twice those
    // on 20–10 m except in one's own country; prefixes once. A call of unknown country gives
    // its prefix and 0 points; a /MM, which is in no country, the same.
    {.family = Family::kCqWpx,
     .name = "CQ-WPX",
     .dupes = kPerBand,
     .bands = kHfContestBands,
     .modes = kCwAndPhone,
     .exchange = kRstSerial,
     .points = {.by = P::kDistance,
                .sameCountry = {1, 1},
                .sameContinent = {2, 1},
                .bothNorthAmerica = {4, 2},
                .otherContinent = {6, 3},
                .maritime = 0},
     .mults = kWpxMults},
    // CQ-WPX-RTTY, SCORING.md: 80–10 m; same country 2 on 80–40 m is unsettled in SCORING.md.
    {.family = Family::kCqWpxRtty,
     .name = "CQ-WPX-RTTY",
     .dupes = kPerBand,
     .bands = bandsOf({k80, k40, k20, k15, k10}),
     .modes = kDigitalOnly,
     .exchange = kRstSerial,
     .points = {.by = P::kDistance,
                .sameCountry = {2, 1},
                .sameContinent = {4, 2},
                .bothNorthAmerica = {4, 2},
                .otherContinent = {6, 3},
                .maritime = 0},
     .mults = kWpxMults},
    // CQ-160 (CW, SSB), SCORING.md: 160 m only. The received state or province is the
    // multiplier of a US or Canadian station, not its country; the other countries of the CQ
    // list count (KH6 and KL7 are countries); a /MM scores 5 and gives none.
    {.family = Family::kCq160,
     .name = "CQ-160",
     .dupes = kOnce,
     .bands = bandBit(k160),
     .modes = kCwAndPhone,
     .exchange = kRstLocation,
     .points = {.by = P::kDistance,
                .sameCountry = {2, 2},
                .sameContinent = {5, 5},
                .bothNorthAmerica = {5, 5},
                .otherContinent = {10, 10},
                .maritime = 5},
     .mults = kCq160Mults},
    // ARRL-DX (CW, SSB), SCORING.md; unsettled there, as no real log claims a score. W/VE
    // (the USA and Canada) work DX only and count DXCC entities; DX works W/VE only and
    // counts 48 states, DC and 14 Canadian areas from the received field. KH6, KL7, CY9 and
    // CY0 are DX (entities of their own).
    {.family = Family::kArrlDx,
     .name = "ARRL-DX",
     .dupes = kPerBand,
     .bands = kHfContestBands,
     .modes = kCwAndPhone,
     .exchange = kRstLocation,
     .inside = Inside::kWveCountry,
     .works = kAcrossOnly,
     .points = flat(3),
     .mults = kArrlDxMults},
    // ARRL-10, SCORING.md: 10 m, CW 4 and phone 2, multipliers per mode. KH6 and KL7 send HI
    // and AK and count as those states, not as DXCC entities (as its worked example counts
    // them). The 8 points of the 1999–2008 rules for /N and /T calls are not used (unsettled
    // for present years in SCORING.md).
    {.family = Family::kArrl10,
     .name = "ARRL-10",
     .dupes = kPerMode,
     .bands = bandBit(k10),
     .modes = kCwAndPhone,
     .exchange = kRstLocation,
     .points = {.by = P::kMode, .perMode = {4, 2, 0}},
     .mults = kArrl10Mults,
     .areas = {.usStates = 50}},
    // ARRL-RTTY (the Roundup), SCORING.md; unsettled there. 80–10 m, digital; states without
    // KH6 and KL7 (they count as DXCC entities), DC, 14 Canadian areas, once.
    {.family = Family::kArrlRtty,
     .name = "ARRL-RTTY",
     .dupes = kPerBand,
     .bands = bandsOf({k80, k40, k20, k15, k10}),
     .modes = kDigitalOnly,
     .exchange = kRstLocation,
     .points = flat(1),
     .mults = kArrlRttyMults},
    // ARRL-SS (CW, SSB), SCORING.md: a call once on any band; exchange serial precedence check
    // section; only stations in an ARRL/RAC section count (a DX station earns nothing).
    {.family = Family::kArrlSs,
     .name = "ARRL-SS",
     .dupes = kOnce,
     .bands = kHfContestBands,
     .modes = kCwAndPhone,
     .exchange = kSweepstakes,
     .inside = Inside::kSection,
     .works = kOtherInside,
     .points = flat(2),
     .mults = kSweepstakesMults},
    // ARRL-160, SCORING.md: 160 m. W/VE is a station in an ARRL/RAC section (KH6 PAC, KL7 AK,
    // KP4 PR, KP2 VI included), DX every other; DX to DX earns nothing. SCORING.md bars no
    // mode.
    {.family = Family::kArrl160,
     .name = "ARRL-160",
     .dupes = kOnce,
     .bands = bandBit(k160),
     .modes = kAllModes,
     .exchange = kRstLocation,
     .inside = Inside::kSection,
     .works = kInsideInvolved,
     .points = {.by = P::kSides, .withInside = 2, .insideToOutside = 5},
     .mults = kArrl160Mults},
    // CA-QSO-PARTY (also NCCC-CQP, CALIFORNIA QSO PARTY), SCORING.md: CW 3, phone 2; a
    // California mobile is new in each county it sends. Outside California the 58 counties
    // count; in California 50 states, the Canadian areas one by one and California itself by
    // a California QSO; DX gives none. DC taken as MD is unsettled in SCORING.md.
    {.family = Family::kCaQsoParty,
     .name = "CA-QSO-PARTY",
     .dupes = kPerBandAndMode,
     .countyInDupeKey = true,
     .bands = kHfContestBands,
     .modes = kCwAndPhone,
     .exchange = kSerialLocation,
     .inside = Inside::kCalifornia,
     .works = kInsideInvolved,
     .points = {.by = P::kMode, .perMode = {3, 2, 0}},
     .mults = kCaQsoPartyMults,
     .areas = {.usStates = 50, .dcAsMaryland = true, .countyAsCalifornia = true}},
    // NAQP (CW, SSB, RTTY), SCORING.md: North America (CQ boundaries, with KH6) works anyone,
    // others work North America only. Per band the received state (50 and DC, KH6 and KL7
    // included) or Canadian area (13, NL as one), and the other North American countries.
    {.family = Family::kNaqp,
     .name = "NAQP",
     .dupes = kPerBand,
     .bands = kHfContestBands,
     .modes = kAllModes,
     .exchange = kNameLocation,
     .inside = Inside::kNorthAmerica,
     .works = kInsideInvolved,
     .points = flat(1),
     .mults = kNaqpMults,
     .areas = {.usStates = 50, .canadianAreas = 13}},
    // NA-SPRINT, SCORING.md: 80, 40 and 20 m only; non-NA work NA only; multipliers as NAQP,
    // once. The QSY rule is a check, not a score.
    {.family = Family::kNaSprint,
     .name = "NA-SPRINT",
     .dupes = kPerBand,
     .bands = bandsOf({k80, k40, k20}),
     .modes = kAllModes,
     .exchange = kSerialNameLocation,
     .inside = Inside::kNorthAmerica,
     .works = kInsideInvolved,
     .points = flat(1),
     .mults = kNaSprintMults,
     .areas = {.usStates = 50, .canadianAreas = 13}},
    // IARU-HF, SCORING.md: a call once per band and mode (CW, phone), multipliers per band
    // only; own ITU zone 1, HQ station or official 1, same continent 3, other continent 5; an
    // HQ station gives its society, not a zone.
    {.family = Family::kIaruHf,
     .name = "IARU-HF",
     .dupes = kPerBandAndMode,
     .bands = kHfContestBands,
     .modes = kCwAndPhone,
     .exchange = kRstZoneOrSociety,
     .points = {.by = P::kItuZone,
                .sameContinent = {3, 3},
                .otherContinent = {5, 5},
                .sameZone = 1,
                .hqOrOfficial = 1},
     .mults = kIaruMults},
    // FIELD-DAY (also ARRL-FD), SCORING.md: phone 1, CW 2, digital 2, the VHF bands too; no
    // multipliers; × 5 QRP, × 2 LOW, × 1 HIGH; the bonus points are not in a log.
    {.family = Family::kFieldDay,
     .name = "FIELD-DAY",
     .dupes = kPerBandAndMode,
     .bands = kHfContestBands | kVhfBands,
     .modes = kAllModes,
     .exchange = kClassLocation,
     .points = {.by = P::kMode, .perMode = {2, 1, 2}},
     .power = {.qrp = 10, .low = 4, .high = 2},
     .formula = kPointsTimesPower},
    // STEW-PERRY, SCORING.md: 160 m CW; 1 + 1 per full 500 km between the centres of the
    // grid squares; × 3 QRP, × 1.5 LOW, × 1 HIGH, rounded half up.
    {.family = Family::kStewPerry,
     .name = "STEW-PERRY",
     .dupes = kOnce,
     .bands = bandBit(k160),
     .modes = kCwOnly,
     .exchange = kGridOnly,
     .points = {.by = P::kGrid, .perFullKm = 500},
     .power = {.qrp = 6, .low = 3, .high = 2},
     .formula = kPointsTimesPower},
    // WAE (CW, SSB), SCORING.md: Europe works outside Europe only and the rest Europe only;
    // 1 per QSO and per QTC line; multipliers per band weighted 80 m × 4, 40 m × 3, 20, 15 and
    // 10 m × 2. Outside Europe the European countries of the WAE list count; in Europe the
    // countries, the nine big ones by call area.
    {.family = Family::kWae,
     .name = "WAE",
     .dupes = kPerBand,
     .bands = bandsOf({k80, k40, k20, k15, k10}),
     .modes = kCwAndPhone,
     .exchange = kRstSerial,
     .inside = Inside::kEurope,
     .works = kAcrossOnly,
     .points = flat(1),
     .mults = kWaeMults,
     .weights = {1, 1, 4, 3, 2, 2, 2},
     .qtcs = true,
     .formula = kPointsAndQtcsTimesWeightedMults},
};
static_assert(std::size(kScoringTable) == kFamilies);

constexpr bool rowsInFamilyOrder() {
  for (std::size_t i = 0; i < std::size(kScoringTable); ++i) {
    if (static_cast<std::size_t>(kScoringTable[i].family) != i) return false;
    if (kScoringTable[i].mults.size() > static_cast<std::size_t>(kMaxMultRules)) return false;
    if (kScoringTable[i].exchange.empty()) return false;
  }
  return true;
}
static_assert(rowsInFamilyOrder(), "a row per family, in order, with at most kMaxMultRules");

// The names that logs write, after the spelling is made plain (see plainName).
struct ContestName {
  std::string_view name;
  Family family;
  ModeSet modes;  // 0: every mode class of the family
};
constexpr ContestName kContestNames[] = {
    {"CQ-WW", Family::kCqWw, 0},
    {"CQ-WW-CW", Family::kCqWw, kCwOnly},
    {"CQ-WW-SSB", Family::kCqWw, kPhoneOnly},
    {"CQ-WW-RTTY", Family::kCqWwRtty, 0},
    {"CQ-WPX", Family::kCqWpx, 0},
    {"CQ-WPX-CW", Family::kCqWpx, kCwOnly},
    {"CQ-WPX-SSB", Family::kCqWpx, kPhoneOnly},
    {"CQ-WPX-RTTY", Family::kCqWpxRtty, 0},
    {"CQ-160", Family::kCq160, 0},
    {"CQ-160-CW", Family::kCq160, kCwOnly},
    {"CQ-160-SSB", Family::kCq160, kPhoneOnly},
    {"ARRL-DX", Family::kArrlDx, 0},
    {"ARRL-DX-CW", Family::kArrlDx, kCwOnly},
    {"ARRL-DX-SSB", Family::kArrlDx, kPhoneOnly},
    {"ARRL-10", Family::kArrl10, 0},
    {"ARRL-RTTY", Family::kArrlRtty, 0},
    {"ARRL-SS", Family::kArrlSs, 0},
    {"ARRL-SS-CW", Family::kArrlSs, kCwOnly},
    {"ARRL-SS-SSB", Family::kArrlSs, kPhoneOnly},
    {"ARRL-160", Family::kArrl160, 0},
    {"CA-QSO-PARTY", Family::kCaQsoParty, 0},
    {"NCCC-CQP", Family::kCaQsoParty, 0},
    {"CALIFORNIA-QSO-PARTY", Family::kCaQsoParty, 0},
    {"CALIFORNIA-QSOPARTY", Family::kCaQsoParty, 0},
    {"NAQP", Family::kNaqp, 0},
    {"NAQP-CW", Family::kNaqp, kCwOnly},
    {"NAQP-SSB", Family::kNaqp, kPhoneOnly},
    {"NAQP-RTTY", Family::kNaqp, kDigitalOnly},
    {"NA-SPRINT", Family::kNaSprint, 0},
    {"NA-SPRINT-CW", Family::kNaSprint, kCwOnly},
    {"NA-SPRINT-SSB", Family::kNaSprint, kPhoneOnly},
    {"NA-SPRINT-RTTY", Family::kNaSprint, kDigitalOnly},
    {"IARU-HF", Family::kIaruHf, 0},
    {"FIELD-DAY", Family::kFieldDay, 0},
    {"ARRL-FD", Family::kFieldDay, 0},
    {"STEW-PERRY", Family::kStewPerry, 0},
    {"WAE", Family::kWae, 0},
    {"WAE-CW", Family::kWae, kCwOnly},
    {"WAE-SSB", Family::kWae, kPhoneOnly},
    {"DARC-WAEDC", Family::kWae, 0},
    {"DARC-WAEDC-CW", Family::kWae, kCwOnly},
    {"DARC-WAEDC-SSB", Family::kWae, kPhoneOnly},
};

constexpr std::size_t kLongestContestName = 20;  // CALIFORNIA-QSO-PARTY

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool sameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (upper(a[i]) != upper(b[i])) return false;
  }
  return true;
}

// ---- Band ranges by frequency in kHz, both ends in the band.
struct KhzRange {
  long from, to;
  Band band;
};
constexpr KhzRange kBandRanges[] = {
    {1800, 2000, k160},
    {3500, 4000, k80},
    {7000, 7300, k40},
    {14000, 14350, k20},
    {21000, 21450, k15},
    {28000, 29700, k10},
    {5351, 5367, k60},
    {10100, 10150, k30},
    {18068, 18168, k17},
    {24890, 24990, k12},
    {50000, 54000, k50},
    {70000, 71000, k70},
    {144000, 148000, k144},
    {222000, 225000, k222},
    {420000, 450000, k432},
    {902000, 928000, k902},
    {1240000, 1300000, k1296},
    {2300000, 2450000, k2304},
    {3300000, 3500000, k3456},
    {5650000, 5925000, k5760},
    {10000000, 10500000, k10G},
    {24000000, 24250000, k24G},
    {47000000, 47200000, k47G},
    {75500000, 81000000, k76G},
    {119980000, 120020000, k119G},
    {142000000, 149000000, k142G},
    {241000000, 250000000, k241G},
    {300000000, 999999999, k300G},
};

constexpr std::string_view kBandNames[kBands] = {
    "",     "160", "80",  "40",  "20",  "15",   "10",   "60",   "30",   "17",
    "12",   "50",  "70",  "144", "222", "432",  "902",  "1.2G", "2.3G", "3.4G",
    "5.7G", "10G", "24G", "47G", "76G", "119G", "142G", "241G", "300G", "LIGHT"};

constexpr std::string_view kMultTypeNames[kMultTypes] = {
    "zone",   "itu",      "country", "dxcc",     "prefix", "state", "province", "section",
    "county", "mexstate", "hq",      "official", "region", "qth",   "callarea"};

}  // namespace

std::span<const ScoringRow> scoringTable() { return kScoringTable; }

const ScoringRow& scoringRow(Family family) {
  return kScoringTable[static_cast<std::size_t>(family)];
}

ContestScoring scoringOfContest(std::string_view contestName) {
  while (!contestName.empty() && (contestName.front() == ' ' || contestName.front() == '\t'))
    contestName.remove_prefix(1);
  while (!contestName.empty() &&
         (contestName.back() == ' ' || contestName.back() == '\t' || contestName.back() == '\r'))
    contestName.remove_suffix(1);
  if (contestName.empty() || contestName.size() > kLongestContestName) return {};
  // The plain spelling: a space or an underscore is a hyphen.
  char plain[kLongestContestName];
  for (std::size_t i = 0; i < contestName.size(); ++i) {
    const char c = contestName[i];
    plain[i] = c == ' ' || c == '_' ? '-' : upper(c);
  }
  const std::string_view name(plain, contestName.size());
  for (const ContestName& n : kContestNames) {
    if (n.name == name) {
      const ScoringRow& row = scoringRow(n.family);
      return {&row, n.modes != 0 ? static_cast<ModeSet>(n.modes & row.modes) : row.modes};
    }
  }
  return {};
}

std::string_view exchangeWord(const ScoringRow& row, std::span<const std::string_view> words,
                              Word kind) {
  const std::size_t fields = row.exchange.size();
  for (std::size_t i = 0; i < fields; ++i) {
    if (row.exchange[i] != kind) continue;
    const std::size_t fromEnd = fields - 1 - i;
    return fromEnd < words.size() ? words[words.size() - 1 - fromEnd] : std::string_view();
  }
  return {};
}

Band bandOfKhz(long khz) {
  for (const KhzRange& r : kBandRanges) {
    if (khz >= r.from && khz <= r.to) return r.band;
  }
  return kNone;
}

std::string_view bandName(Band band) {
  const auto i = static_cast<std::size_t>(band);
  return i < static_cast<std::size_t>(kBands) ? kBandNames[i] : std::string_view();
}

ModeClass modeClassOf(std::string_view mode) {
  if (sameLetters(mode, "CW")) return ModeClass::kCw;
  for (std::string_view phone : {"PH", "SSB", "USB", "LSB", "FM", "AM"}) {
    if (sameLetters(mode, phone)) return ModeClass::kPhone;
  }
  return ModeClass::kDigital;
}

Continent continentOfCode(std::string_view code) {
  struct Code {
    std::string_view text;
    Continent continent;
  };
  static constexpr Code kCodes[] = {
      {"NA", Continent::kNorthAmerica}, {"SA", Continent::kSouthAmerica},
      {"EU", Continent::kEurope},       {"AS", Continent::kAsia},
      {"AF", Continent::kAfrica},       {"OC", Continent::kOceania}};
  for (const Code& c : kCodes) {
    if (sameLetters(code, c.text)) return c.continent;
  }
  return Continent::kUnknown;
}

Continent continentOfCqZone(int zone) {
  if (zone >= 1 && zone <= 8) return Continent::kNorthAmerica;
  if (zone >= 9 && zone <= 13) return Continent::kSouthAmerica;
  if ((zone >= 14 && zone <= 16) || zone == 40) return Continent::kEurope;
  if (zone >= 17 && zone <= 26) return Continent::kAsia;
  if (zone >= 27 && zone <= 32) return Continent::kOceania;
  if (zone >= 33 && zone <= 39) return Continent::kAfrica;
  return Continent::kUnknown;
}

std::string_view multTypeName(MultType type) {
  const auto i = static_cast<std::size_t>(type);
  return i < static_cast<std::size_t>(kMultTypes) ? kMultTypeNames[i] : std::string_view();
}

}  // namespace qvn::scoring
