// The claimed score as a part of the run's model: the contest's scoring rules, the score's
// country file, each QSO scored as it is counted, the logger's claim, and the figures after it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "accounting/contact.h"
#include "accounting/dupesheet.h"
#include "accounting/hours.h"
#include "accounting/score.h"
#include "base/fixed_text.h"
#include "contest/header_facts.h"
#include "contest/scoring.h"
#include "geography/countries.h"
#include "geography/score_country_file.h"

namespace qvn {

// The most words of a QSO line that the score reads; a longer line's last words are not read.
constexpr int kMaxQsoWords = 32;

// One QSO as the score read and scored it: what a row of --qsos holds. Its views point into
// the record being read and into the country file, valid until the next QSO.
struct ScoredLine {
  int line = 0;
  std::string_view date, time;  // as written
  scoring::Band band = scoring::Band::kNone;
  std::string_view mode;                                     // as written
  std::string_view call;                                     // the received call as written
  std::array<std::string_view, kMaxQsoWords> received = {};  // the received exchange's words
  int receivedCount = 0;
  std::string_view country;  // the entity's main prefix on the family's list, "" when unknown
  Continent continent = Continent::Unknown;
  int cqZone = 0, ituZone = 0;  // 0: not known
  const scoring::QsoScore* score = nullptr;
};

// What the score's section says of a run where no score is worked out, or none in full.
enum class ScoreState : unsigned char {
  kNotAsked,       // no output asks for the score
  kNoRules,        // a contest of no scoring family (the general layout)
  kNoCountryFile,  // the family needs a country file and none was read
  kScored,         // every QSO scored
};

// A row of the score table: one band, or one band and mode class where the log holds more
// than one mode class.
struct ScoreTableRow {
  scoring::Band band = scoring::Band::kNone;
  std::optional<scoring::ModeClass> mode;  // set where the table is per band and mode
  scoring::CellTotals totals;
};

// The score after a moment of the timeline, for the charts and the document.
struct ScorePoint {
  int minute = 0;  // of the run's minute timeline
  scoring::MinuteTotals totals;
};

// The figures of the score, worked out once after the last record.
struct ScoreFigures {
  std::vector<scoring::MultType> multTypes;  // the family's multiplier types, in its order
  std::vector<ScoreTableRow> rows;           // bands in band order; QSOs of no band last
  bool perMode = false;                      // rows are per band and mode class
  std::vector<ScorePoint> hours;             // after each hour of the timeline's QSOs
  std::vector<ScorePoint> steps;             // after every kScoreStepMinutes minutes
  std::optional<std::int64_t> difference;    // score minus claim, when there is a claim
  std::optional<double> differencePercent;   // of the claim, when the claim is not 0
};
constexpr int kScoreStepMinutes = 10;

// The unknown countries kept for the section: the first calls of no country.
constexpr int kKeptScoreUnknownCalls = 20;

// The header's values that the score reads, as written (blanks around them dropped).
struct ScoreHeader {
  std::string claimedScore;  // CLAIMED-SCORE:
  std::string callsign;      // CALLSIGN:
  std::string location;      // LOCATION:, else ARRL-SECTION:
  std::string grid;          // GRID-LOCATOR:
  std::string power;         // CATEGORY-POWER:
};

struct RunScore {
  bool asked = false;            // an output asks for the score (set before the reading)
  std::string countryFileNamed;  // --cty FILE, or empty (set before the reading)
  // A country file read once for many logs (set before the reading): when it holds one, the
  // score takes it instead of reading a file of its own.
  ScoreCountryFile givenCountryFile;
  ScoreState state = ScoreState::kNotAsked;
  scoring::ContestScoring contest;          // the family's row and the contest name's mode classes
  ScoreCountryFile countryFile;             // the country file read for the score
  bool countriesUsed = false;               // the family reads countries, and a file is in hand
  bool northAmericaByPrefix = false;        // no country file: calls of the USA, Canada and Mexico
                                            // by their prefix blocks, the rest of no country
  ScoreHeader header;                       // the header's values
  bool wpxNeeded = false;                   // a prefix or call-area multiplier reads WPX prefixes
  bool sentPerQso = false;                  // the rules read each QSO's sent exchange (a station
                                            // that moves: a section, a county, a zone, a grid)
  bool dxccList = false;                    // countries count on the DXCC list
  bool keepLines = false;                   // each QSO is kept in lastLine (--qsos; set before the
                                            // reading)
  int sentWords = 0;                        // the sent exchange's words on the first QSO line
  std::optional<std::int64_t> claim;        // CLAIMED-SCORE:, when the log makes a claim
  bool claimUnread = false;                 // CLAIMED-SCORE: holds a text that is no number
  std::unique_ptr<scoring::Scorer> scorer;  // from the first QSO on

  // The station, from the first QSO on.
  std::string ownCall;
  CallLocation ownLocation;
  scoring::OwnStation own;  // as the scorer was set up; its views are of the texts below
  std::string ownLocationText, ownGridText;

  // The calls of the log: the dupe sheet's entries to the score's own numbering, in which calls
  // that differ only in case are one; and per call, what its lookup answered.
  struct CachedCall {
    bool filled = false;
    scoring::ScoredCountry country;
    CallLocation location;
    FixedText<16> wpx;
  };
  std::vector<int> idOfEntry;  // [sheet entry] -> the call's id + 1; 0 not yet numbered
  bool foldingCase = false;    // a call in lower case has been seen: ids go by capitals
  std::unordered_map<std::string, int> idOfCapitals;
  std::vector<CachedCall> calls;  // [id]

  // What the reading met besides the QSOs, and how the score's dupes differ from the sheet's.
  std::int64_t qtcSent = 0, qtcReceived = 0;  // QTC: lines (WAE)
  int xQsoLines = 0;                          // X-QSO: lines, which no score counts
  int dupesSheetCounted = 0;  // dupes by the contest's rules that the dupe sheet counted
  int sheetDupesScored = 0;   // dupes of the dupe sheet that the contest's rules score
  int unknownCount = 0;       // QSOs of a call of no country
  std::vector<std::pair<std::string, int>> unknownCalls;  // the first (call, line)
  int lastMinute = 0;

  ScoredLine lastLine;  // the latest QSO scored
  ScoreFigures figures;
};

// Sets the score up before the first QSO, when it is asked: the family of the contest name,
// the header's values, and the country file (read by the caller when scoreReadsCountries says
// so, else left empty).
void setUpScore(RunScore& score, const HeaderFacts& header, const ScoreHeader& values,
                ScoreCountryFile countryFile);

// True when the contest's family cannot be scored without a country file: a multiplier of
// countries or call areas beyond North America, points by distance or zone, or who may work
// whom by W/VE or Europe.
bool scoreNeedsCountries(const scoring::ScoringRow& row);

// True when the family reads countries at all: those above, and the families of North America
// whose states, provinces or North American countries go by the call's country. Without a
// country file these go on the prefix blocks of the USA, Canada and Mexico.
bool scoreReadsCountries(const scoring::ScoringRow& row);

// Scores a QSO that the dupe sheet has just tested (counted or a dupe): the received call that
// ends at qso.rxcallend of the record's text and the words after it, its band and mode, its
// minute on the timeline, its country. recordText is NUL-terminated, with the room of a wide
// read behind its NUL, and holds rxcallend. Does nothing unless the state is kScored. With
// keepLines, lastLine then holds the QSO.
void scoreContact(RunScore& score, const char* recordText, const Contact& qso,
                  const DupeSheet& sheet, const HourTotals& hours, const HeaderFacts& header);

// For a second scoring of the same log by its rules (the cross-check's checked score, which
// leaves QSOs out): the lists and distances the scorer asks, and the country of a call as the
// score looks it up (from its country file, the prefix blocks, or none).
const scoring::ScoringLookups& scoreLookups();
scoring::ScoredCountry scoreCountryOf(const RunScore& score, std::string_view call);

// A QTC: line of the log (WAE): one point, sent when its sending call is the station's.
void countQtcLine(RunScore& score, const char* recordText);

// The figures of the score after the last record.
void workOutScore(RunScore& score);

}  // namespace qvn
