// What the cross-check keeps of each log as it is read: every QSO the dupe sheet took, cut into
// the check's call, band, mode, minute and exchanges, and what its checked score needs.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "accounting/score.h"
#include "cross_check.h"
#include "geography/countries.h"
#include "log_reading.h"

namespace qvn::compare {

// A QSO's country as the log's score looked it up, kept small: the entities by their index in
// the score's country file (their prefixes are read back from it), or, without a country file,
// whether the prefix blocks of North America placed it.
struct KeptCountry {
  std::int16_t cqEntity = -1, dxccEntity = -1;  // Entity indexes; -1: none
  scoring::Continent continent = scoring::Continent::kUnknown;
  std::uint8_t cqZone = 0, ituZone = 0;
  bool known = false, maritimeMobile = false;
  bool byPrefixBlock = false;  // no country file: placed by northAmericanCountryOfCall
};
static_assert(sizeof(KeptCountry) <= 12);

// One QSO of a log as its checked score takes it again, in the order its score took them.
struct ReplayQso {
  std::uint32_t words = 0;   // offset in ScoreReplay::text of its received words, then its sent
                             // words where the rules read them per QSO
  std::uint32_t call = 0;    // its entry in ScoreReplay::calls
  std::uint16_t points = 0;  // the points the log's score gave it
  scoring::Band band = scoring::Band::kNone;
  scoring::ModeClass mode = scoring::ModeClass::kCw;
  bool dupe = false;  // a dupe by the contest's rule: 0 points, and never scored again
};
static_assert(sizeof(ReplayQso) <= 16);

// A call of a log's QSOs as its score looked it up once: its text and WPX prefix in
// ScoreReplay::text, and its country.
struct ReplayCall {
  std::uint32_t text = 0;  // offset of the call, then of its WPX prefix (each a length byte
                           // and its characters)
  KeptCountry country;
};

// What a log's checked score needs, when the log's score was worked out: the scoring of its
// contest, its own station, and each QSO with the words and the country its score read, so
// that a second scorer set up like the first gives the same score from the same QSOs.
struct ScoreReplay {
  const scoring::ScoringRow* row = nullptr;  // null: the log has no score by the rules
  scoring::ModeSet modes = 0;
  std::shared_ptr<const Countries> countries;  // the score's country file, when it read one
  // The own station: its call and country, and the texts its views take.
  KeptCountry ownCountry;
  std::string ownCall, ownLocation, ownGrid;
  scoring::Power ownPower = scoring::Power::kUnknown;
  std::int64_t qtcs = 0;  // QTC lines (WAE), each a point, which the check leaves as they are
  std::vector<ReplayQso> qsos;
  std::vector<ReplayCall> calls;
  std::string text;         // calls, prefixes and words: each a length byte and its characters; a
                            // list of words is a count byte, then its words
  bool sentPerQso = false;  // the rules read each QSO's sent exchange

  // The texts of a kept list of words, for the scorer's views.
  void wordsAt(std::uint32_t offset, std::vector<std::string_view>& out, std::uint32_t& next) const;
  std::string_view textAt(std::uint32_t offset) const;
  // A call's country as the scorer takes it: the entities' prefixes read back from the
  // country file, or the call's prefix block.
  scoring::ScoredCountry countryOf(const KeptCountry& country, std::string_view call) const;
  scoring::OwnStation ownStation() const;
  std::size_t memoryBytes() const;
};

// A QSO as the check takes it, its texts in CheckedReading::checkText.
struct CheckedQso {
  std::uint32_t line = 0;
  scoring::Band band = scoring::Band::kNone;
  scoring::ModeClass mode = scoring::ModeClass::kCw;
  bool dupe = false;
  std::int64_t minute = 0;
  std::uint32_t call = 0, sent = 0, received = 0;  // offsets of the texts
  std::uint16_t callLength = 0, sentLength = 0, receivedLength = 0;
  // A contest of no scoring row: the characters of a first word of each exchange that reads as
  // a signal report, and its blank (see readLogForCrossCheck).
  std::uint8_t sentReport = 0, receivedReport = 0;
};

// One log read for the cross-check: its figures (as the comparison keeps them, Keep::kRow), its
// own call for the check, its QSOs as the check takes them, and its score's replay.
struct CheckedReading {
  ReadLog log;
  // The call the other logs' QSOs name it by: CALLSIGN:, else the own call of its first QSO
  // line (as the score takes it).
  std::string ownCall;
  std::optional<std::int64_t> claim;  // CLAIMED-SCORE:, as the score reads it
  // The QSOs in the order the reading took them (a log out of time order in time order).
  std::vector<CheckedQso> qsos;
  std::string checkText;
  ScoreReplay replay;

  // The QSOs as the check's entries, their views into checkText (valid while it is).
  std::vector<QsoEntry> entries() const;
};

// Reads a log as readLogForComparison does (Keep::kRow) and keeps each QSO the dupe sheet took,
// counted or a dupe, lines left out by --keep-going aside:
//  - its line, its band (scoring::Band's number: the frequency's band, else the reading's) and
//    mode class, its minute (the date and time as the line writes them; the minute of the QSO
//    before where they are not a date and time), the call worked;
//  - the sent exchange (the words between the own call and the call worked) and the received
//    one (the words after it, less a transmitter field as the score leaves it out), both
//    without their signal reports: the words that the contest's exchange (its scoring row,
//    matched from the last word back) reads as a report; in a contest of no scoring row, the
//    first word of each exchange where it reads as one (looksLikeSignalReport) and the log's
//    exchanges begin with a column of them (nine QSOs in ten of two words or more on each
//    side begin with one on each side);
//  - whether it is a dupe: by the contest's rule where the score is worked out, else by the
//    dupe sheet.
// The lines are read from the bytes the reading loop was handed (a QSO line longer than a
// record is cut there, as the reading cuts it). With the score worked out, the replay holds
// what scores each QSO again.
CheckedReading readLogForCrossCheck(const std::string& name, const ReadingPlace& place);

// Whether a word reads as a signal report: two or three characters, the first a digit 1 to 5,
// the others digits 1 to 9 or N (a nine as CW cuts it), in any case: "59", "599", "5NN", "339";
// not "509", "5", "6NN" or "5999".
bool looksLikeSignalReport(std::string_view word);

}  // namespace qvn::compare
