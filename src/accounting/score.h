// The scorer: a contest's score worked out one QSO at a time in log order, by its family's row
// of the scoring table, with running totals per band and mode and after each minute.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "contest/scoring.h"

namespace qvn::scoring {

// ---- What the caller brings: a contact read and looked up.

// The country of a call as the full country lookup resolved it. Entity prefixes are the main
// prefixes of the country file (K, VE, DL, KH6, KL for Alaska); a leading * is ignored.
struct ScoredCountry {
  std::string_view cqEntity;    // on the CQ/WAE list: IT9, 4U1V, GM/s, JW/b, TA1 are entities
  std::string_view dxccEntity;  // on the DXCC list: those five count as I, OE, GM, JW, TA
  Continent continent = Continent::kUnknown;
  std::uint8_t cqZone = 0, ituZone = 0;  // 0: not known
  bool maritimeMobile = false;           // /MM or /AM: in no country
  bool known = false;                    // the lookup found the call's country
  // The entity's index in the country file's list of entities (Countries::entities()) on
  // each list, when the caller has it (-1: not given). Given, they must be the indexes of
  // cqEntity and dxccEntity (the same index for the same text, on every QSO): the scorer then
  // reads an entity's text once, not on each QSO, with the same results. They may be given on
  // some QSOs and not on others; an index past the first 4,096 is read as its text each time.
  int cqEntityId = -1, dxccEntityId = -1;
};

// One contact as the caller read it. The views must stay valid during add() only: the scorer
// keeps copies of what it needs.
struct ScoredQso {
  int line = 0;    // the line of the log
  int minute = 0;  // index on the run's minute timeline, 0..kLastMinute (outside: clamped)
  Band band = Band::kNone;
  long khz = 0;  // the frequency in kHz as logged (the score reads the band)
  ModeClass mode = ModeClass::kCw;
  std::string_view call;  // the received call as written
  // The caller's dense number of the distinct call (0 <= callId < Scorer::kDupeKeyCap), from
  // its dupe sheet: the same for the same first 12 characters in capitals, and a different one
  // for different ones. Given, the scorer keys its dupes by it instead of by the call's text,
  // with the same results; -1 (or any number outside 0..kDupeKeyCap-1): the scorer keys the
  // call itself. Give it on every QSO of a log or on none: a call keyed once by its number and
  // once by its text counts as two calls. The CA-QSO-PARTY, whose keys hold the county sent
  // too, keys by text whatever is given.
  int callId = -1;
  ScoredCountry country;                       // the received call's country
  std::string_view wpxPrefix;                  // the received call's WPX prefix (N8BJQ/KH9: KH9)
  std::span<const std::string_view> received;  // the received exchange, a view per word
  std::span<const std::string_view> sent;      // the sent exchange, a view per word
};

// The power category of the own station (CATEGORY-POWER:).
enum class Power : std::uint8_t { kUnknown, kHigh, kLow, kQrp };

// The category of a CATEGORY-POWER: value: HIGH, LOW, QRP (letters in any case, spaces around
// left out); kUnknown for every other text.
Power powerOfCategory(std::string_view category);

// The own station, from CALLSIGN:, the header and the sent exchange. The scorer copies it.
struct OwnStation {
  ScoredCountry country;      // the own call's; cqZone and ituZone as the sent exchange gives
                              // them where it does (IARU-HF reads ituZone)
  std::string_view location;  // the own state, province, section or county as the family's
                              // exchange sends it (exchangeWord(row, sent, Word::kLocation))
  std::string_view grid;      // the own grid square (STEW-PERRY)
  Power power = Power::kUnknown;
};

// The lists that exchange words are read against, of the geography module.
enum class AreaList : std::uint8_t {
  kUsStates,            // the 50 states and DC
  kCanadianAreas,       // NB NS QC ON MB SK AB BC NT NU YT PE NF LB, and NL
  kMexicanStates,       // the 32 Mexican states
  kSections,            // the 85 ARRL/RAC sections
  kCaliforniaCounties,  // the 58 California counties
};

// The list's own spelling of word (given in capitals, at most 15 characters), in text that
// outlives the scorer; an empty view when the word is not on the list. Older spellings map to
// today's (PEI: PE, NWT: NT, YUK: YT, NFLD: NF, LAB: LB); NL stays NL, as the family decides
// whether it is NF or Newfoundland and Labrador as one.
using AreaSpelling = std::string_view (*)(AreaList list, std::string_view word);

// The distance in km between the centres of two 4-character grid squares (given valid, in
// capitals, as FN42); negative when it cannot be worked out.
using GridDistanceKm = double (*)(std::string_view fromSquare, std::string_view toSquare);

// The answers that the scorer asks of the geography module. A null function answers nothing:
// no word is on a list, and no distance is known (each STEW-PERRY QSO then scores 1).
struct ScoringLookups {
  AreaSpelling areaSpelling = nullptr;
  GridDistanceKm gridDistanceKm = nullptr;
};

// ---- What the scorer answers for each QSO

// Why a QSO that is not a dupe earns nothing: 0 points, no multiplier, no dupe key.
enum class NoScore : std::uint8_t {
  kNone,            // it earns (or is a dupe)
  kBand,            // not on a band of the family: no band, 60/30/17/12 m, VHF outside FIELD-DAY
  kMode,            // not in a mode class of the contest
  kNoCall,          // no received call
  kSameSide,        // ARRL-DX: W/VE to W/VE or DX to DX; WAE: Europe to Europe, or the rest to
                    // the rest
  kNeitherInside,   // ARRL-160: DX to DX; CA-QSO-PARTY: outside California to outside;
                    // NAQP, NA-SPRINT: outside North America to outside
  kNotInside,       // ARRL-SS: the other station sends no ARRL/RAC section
  kUnknownCountry,  // who may work whom depends on the other station's country, and the
                    // lookup did not find it
  kDupeKeysFull,    // a new call when the dupe-key set holds Scorer::kDupeKeyCap calls
};
constexpr int kNoScoreReasons = 9;

// The reason's words for a report: "not a band of the contest", ...; "" for kNone.
std::string_view noScoreText(NoScore why);

// A multiplier: its type and value, written type:value (zone:14, country:DL). A value longer
// than kMultValueChars is cut there.
constexpr std::size_t kMultValueChars = 14;
struct Multiplier {
  MultType type = MultType::kCqZone;
  std::uint8_t size = 0;
  std::array<char, kMultValueChars> text = {};
  std::string_view value() const { return {text.data(), size}; }
};

// The score of one QSO. A dupe by the family's rule scores 0 and adds no multiplier; so does a
// QSO that earns nothing (nothing says why).
struct QsoScore {
  bool dupe = false;
  NoScore nothing = NoScore::kNone;
  int points = 0;
  std::uint8_t multCount = 0;  // the multipliers it adds: mults[0..multCount)
  std::array<Multiplier, kMaxMultRules> mults = {};

  bool scores() const { return !dupe && nothing == NoScore::kNone; }
  std::span<const Multiplier> multipliers() const { return {mults.data(), multCount}; }
};

// ---- Running totals

// One band and mode class: its QSOs that score, its dupes, their points, and the multipliers
// that its QSOs counted first, by type (a multiplier counted once in the contest is in the
// cell of the QSO that brought it).
struct CellTotals {
  int qsos = 0;
  int dupes = 0;
  std::int64_t points = 0;
  std::array<int, kMultTypes> mults = {};
};

struct ScoreTotals {
  int logged = 0;                                   // QSOs added
  int qsos = 0;                                     // QSOs that score
  int dupes = 0;                                    // dupes by the family's rule
  int nothing = 0;                                  // QSOs that earn nothing
  std::array<int, kNoScoreReasons> nothingBy = {};  // by NoScore
  std::int64_t points = 0;                          // QSO points
  std::int64_t qtcs = 0;                            // QTC lines (WAE)
  int multipliers = 0;
  std::int64_t weightedMultipliers = 0;  // by band weight (WAE); elsewhere = multipliers
  std::array<int, kMultTypes> multsByType = {};
  std::int64_t score = 0;           // by the family's formula
  bool powerMissing = false;        // a family with power factors, and no power category: × 1
  int pastDupeKeyCap = 0;           // QSOs of new calls refused when the dupe-key set was full
  int firstLinePastDupeKeyCap = 0;  // the line of the first of them
  int pastMultCap = 0;              // multipliers not counted when the multiplier set was full
};

// The score after a minute of the timeline.
struct MinuteTotals {
  std::int64_t score = 0;
  std::int64_t points = 0;  // QSO points and QTC lines
  int multipliers = 0;
};

constexpr int kLastMinute = 4400;  // the run's minute timeline: 0..4400

// ---- The scorer

// Scores the QSOs of one log. Its memory is set up once: the cells, the timeline, the zones
// worked, and two key tables whose room is reserved whole and taken page by page as keys come
// (the dupe keys, at most kDupeKeyCap, 32 bytes each; the other multipliers, at most kMultCap,
// 16 bytes each), each with a 16-bit index beside it; the dupe cells by call id (16 bytes per
// id, zero pages taken as calls come); the entities and the area lists' values by number,
// with a bit per number on each cell of the multipliers kept so; and the area lists' answers
// per word (80 KB of zero pages). At the caps that is about 2.5 MB; a QSO allocates nothing.
class Scorer {
 public:
  // The most distinct dupe keys, as the run's dupe sheet holds (8 chunks of 3,447 calls). A
  // key is the call's first 12 characters in capitals (as the sheet stores them), and in the
  // CA-QSO-PARTY the California county it sent too. Past the cap a QSO of a known key is
  // scored as ever; a QSO of a new one earns nothing (NoScore::kDupeKeysFull), is counted in
  // totals().pastDupeKeyCap, and leaves the score short.
  static constexpr int kDupeKeyCap = 27576;
  // The most distinct multipliers kept as keys: WPX prefixes, HQ societies, officials, ITU
  // regions and call areas, with the band or mode they count on (zones, countries and the area
  // lists' values are bits of their own). A log reaches it only with IARU-HF society words by
  // the thousand: past it a new multiplier is not counted, and totals().pastMultCap says how
  // many were not.
  static constexpr int kMultCap = 32768;

  // Sets up the score of a contest of row's family, in the mode classes of modes (the
  // contest name's, scoringOfContest), for the own station. lookups answers the area lists
  // and the grid distance.
  Scorer(const ScoringRow& row, ModeSet modes, const OwnStation& own,
         const ScoringLookups& lookups);
  ~Scorer();
  Scorer(const Scorer&) = delete;
  Scorer& operator=(const Scorer&) = delete;

  // Scores the next QSO of the log and adds it to the totals and the timeline. The QSO's
  // minute counts from the latest minute added so far, so a QSO logged a minute or two back
  // in time counts at that later minute. The answer is the scorer's own, valid until the next
  // add.
  const QsoScore& add(const ScoredQso& qso);

  // WAE: lines QTC lines (sent or received) at minute, each one point. False, and nothing
  // counted, in a family without QTCs or for lines below 1.
  bool addQtc(int minute, int lines = 1);

  const ScoreTotals& totals() const { return totals_; }
  const CellTotals& cell(Band band, ModeClass mode) const;
  // The score, points and multipliers after minute (0..kLastMinute): the totals of the QSOs
  // added at that minute and before; after the latest minute added, the totals so far.
  MinuteTotals afterMinute(int minute) const;
  const ScoringRow& row() const { return row_; }
  int dupeKeys() const;  // distinct dupe keys so far

 private:
  struct State;  // the sets, the cells and the timeline (score.cpp)
  // The answer for a QSO that earns nothing, counted by why.
  const QsoScore& earnsNothing(NoScore why);

  const ScoringRow& row_;
  ModeSet modes_;
  ScoringLookups lookups_;
  ScoreTotals totals_;
  QsoScore last_;  // the answer for the latest QSO
  std::unique_ptr<State> state_;
};

}  // namespace qvn::scoring
