// The checks of one log before it is sent: what a sponsor's log checker will find in it or is
// likely to find (own call, not a call, bands, period, operating time, exchanges, busted calls,
// band changes), each finding with its line, what the checker does and the QSO points it costs.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "accounting/score.h"
#include "base/fixed_text.h"
#include "contest/scoring.h"

namespace qvn {
class KnownCalls;
}

namespace qvn::checks {

// ---- What is found

// The kinds of finding, in the order a report lists them.
enum class Kind : std::uint8_t {
  kOwnCall,          // a QSO with the station's own call
  kNotACall,         // a received call that is empty, only digits, a signal report, ...
  kOutsideBands,     // a frequency outside its band, 60/30/17/12 m, a band or mode the contest
                     // does not have
  kOutsidePeriod,    // a QSO before the contest's start or after its end
  kOperatingTime,    // more hours on the air than the category allows
  kNotAllowed,       // a QSO that the rules let earn nothing (DX to DX, ...)
  kExchangeDiffers,  // one call worked with different exchanges where the rules fix them
  kOwnExchange,      // the station's own exchange: serials, sent words that change
  kCategory,         // header categories the contest does not have or that the log contradicts
  kExchangeList,     // a received zone, state, section, ... the call's country or the list has not
  kBustedCall,       // a call not known that is one edit from a known call or one of the log's
  kUnique,           // a call worked once that is not known
  kBandChanges,      // a multi-operator band-change rule broken
};
constexpr int kKinds = 13;

// The kind's name as the report writes it: "own call", "not a call", ...
std::string_view kindName(Kind kind);

// What the checker does with the QSOs of a finding.
enum class Action : std::uint8_t {
  kNone,      // nothing: it is for the station to look at
  kRemove,    // the QSO is taken out of the log, without penalty
  kZero,      // the QSO stays in the log and earns nothing
  kPenalise,  // the QSO earns nothing and costs a penalty
};
// "-", "remove", "zero", "penalise".
std::string_view actionName(Action action);

// The finer fault of a finding, which says how its numbers and words read (see Finding).
enum class What : std::uint8_t {
  // own call: other is the station's call
  kOwnCallHeader,  // the call of CALLSIGN:
  kOwnCallSent,    // the call sent on the line
  // not a call
  kNoCall,            // empty
  kOnlyDigits,        // only digits
  kSignalReport,      // a signal report (599, 5NN, 59)
  kNotCallCharacter,  // a character no call has (a letter, a digit or '/')
  // outside the bands: a = kHz; band = the nearest band, b..c its edges; word = the text
  kOutsideBand,       // a frequency outside the band it falls nearest to
  kNoFrequency,       // no frequency that any band holds (word: the frequency as written)
  kNeverContestBand,  // 60, 30, 17 or 12 m
  kNotContestBand,    // a band the contest does not have
  kNotContestMode,    // word = the mode as written
  // outside the period: a = the period's first minute, b = its last (UTC minutes since 1970)
  kBeforeStart,
  kAfterEnd,
  // operating time: a = minutes operated, b = minutes allowed, c = the shortest off period
  // (0 for three off periods); qsos QSOs after the limit, from line
  kOverHours,          // off periods of at least c minutes
  kOverHoursThreeOff,  // at most three off periods
  kFieldDayHours,      // a = minutes from the first QSO to the last, b = 24 h, c = 27 h
  // not allowed: a = the score's NoScore
  kEarnsNothing,
  // the same call, different exchanges: field the word of the exchange, word this value on
  // qsos QSOs, other the value most QSOs sent, on a QSOs from otherLine; b the country file's
  // zone (0: none); c bit 0: as many QSOs sent each, bit 1: the country file gives other
  kDiffers,
  // own exchange
  kSerialRepeats,   // a = the serial
  kSerialBack,      // a = the serial, b = the highest sent before
  kSerialJump,      // a = the serial, b = the highest sent before
  kSentChanges,     // field, word = now sent, other = sent before (otherLine)
  kSentNotOwnZone,  // field, word = the zone sent, other = the own country
  kSentNotHeader,   // word = sent, other = the header's LOCATION:
  // categories: other = the keyword after CATEGORY- (BAND; "" for CATEGORY:), word its value
  kNoSuchCategory,       // a value that no Cabrillo list has
  kNotContestCategory,   // a band or mode that the contest does not have
  kSingleBandOtherBand,  // qsos QSOs on other bands, band the first one's
  kModeOtherMode,        // qsos QSOs in other modes, c the first one's mode class
  // exchange against the country file and the lists: field, word = the value
  kNotAZone,          // not a zone number of the field (1..40, 1..90)
  kZoneNotOfCountry,  // other = the country, b = the zone the country file gives the call
  kNotOnList,         // a = the list (AreaListName)
  kNoLocation,        // nothing received where a = the list is expected
  // busted calls: other = a known call one edit away (b = how many), word = a call of the log
  // one edit away worked a minutes apart on band (otherLine)
  kNearKnownCall,
  kNearLogCall,
  // uniques
  kWorkedOnce,
  // band changes: word = the transmitter, band = the new band, c = the band before
  kTenMinuteRule,         // a = minutes on the band before; qsos QSOs lost until it complies
  kTenMinuteBandAndMode,  // the same for band and mode
  kEightPerHour,          // a = band changes in the hour, b = the hour's first minute
};

// The lists that a received location is read against, for kNotOnList and kNoLocation.
enum class AreaListName : std::uint8_t {
  kUsState,        // a U.S. state or DC
  kCanadianArea,   // a Canadian province or territory
  kMexicanState,   // a Mexican state
  kSection,        // an ARRL/RAC section
  kCountyOrState,  // a California county, a state, a province or DX (CA-QSO-PARTY)
};

constexpr std::int64_t kNoTime = INT64_MIN;

// One finding. Its texts are the log's, cut to 15 characters; the numbers read as `what` says.
struct Finding {
  Kind kind = Kind::kOwnCall;
  What what = What::kOwnCallHeader;
  Action action = Action::kNone;
  bool unsettled = false;  // the cost follows a rule the contest facts leave unsettled
  scoring::Word field = scoring::Word::kRst;  // the exchange word it is about, where it is one
  scoring::Band band = scoring::Band::kNone;  // the QSO's band, or the band it names
  int line = 0;                               // the log's line (of the first QSO it covers)
  int otherLine = 0;                          // the line it is compared with, 0 for none
  int qsos = 1;                               // the QSOs it covers
  std::int64_t minute = kNoTime;              // the QSO's time, UTC minutes since 1970-01-01 00:00
  std::int64_t cost = 0;             // QSO points the checker's action takes from the claim
  std::int64_t a = 0, b = 0, c = 0;  // numbers, by `what`
  FixedText<16> call;                // the call worked
  FixedText<16> word;                // the value at fault
  FixedText<16> other;               // what it is set against
};

// "2024-11-23 1203" for a UTC minute since 1970; "" for kNoTime.
std::string timeText(std::int64_t minute);
// "20 m", "50 MHz", "1.2 GHz", "light"; "no band" for Band::kNone.
std::string bandLabel(scoring::Band band);

// The finding in words, for a report: "the station's own call (CALLSIGN:)", "zone 14 on 1 QSO;
// 5 on 3 QSOs agrees with the rest and the country file", ... Plain ASCII where the log's
// texts are; the caller makes the log's texts safe to show.
std::string findingText(const Finding& finding);

// ---- The station and the log

// The CATEGORY lines of the header as written (letters in any case). combined is the older
// CATEGORY: line that names operator, band and power in one ("SINGLE-OP ALL HIGH").
struct Categories {
  FixedText<40> operatorClass, band, mode, transmitter, power, station, assisted, combined;
};

// Takes a header line into categories when its keyword is CATEGORY-OPERATOR:, -BAND:, -MODE:,
// -TRANSMITTER:, -POWER:, -STATION:, -ASSISTED: or CATEGORY: (in any case, blanks around the
// value dropped) and gives true; false, and nothing changed, for every other line.
bool readCategoryLine(std::string_view headerLine, Categories& categories);

// The CQ zones (bit n for zone n, 1..40) and ITU zones (1..90) where one country of the country
// file lies: its own zones and those of every prefix and whole call listed under it.
struct CountryZones {
  std::uint64_t cq = 0;
  std::array<std::uint64_t, 2> itu = {};  // zone n in itu[n / 64], bit n % 64
};
// Fills zones for the country whose main prefix (without its '*') is entity; false when the
// country file has no such country. context is the StationSetup's zonesContext.
using ZonesOfCountry = bool (*)(const void* context, std::string_view entity, CountryZones& zones);

// How many findings are kept: every kind's first perKind, and beyond them any finding while
// all kinds together hold fewer than inAll. The rest are only counted. The text report lists
// the first 1,000 of each kind, the document the first 100,000.
struct Caps {
  int perKind = 1000;
  int inAll = 100000;
};

// The own station, set up once before the first QSO. The texts are copied.
struct StationSetup {
  std::string_view callsign;  // CALLSIGN:
  Categories categories;
  const scoring::ScoringRow* row = nullptr;     // the contest's family, or none
  scoring::ModeSet modes = scoring::kAllModes;  // the mode classes the contest name allows
  scoring::ScoredCountry country;               // the own call's country (its views only read here)
  std::string_view location;                    // LOCATION: or ARRL-SECTION:, "" when none
  const KnownCalls* knownCalls = nullptr;       // --calls: the known active calls, or none; it must
                                                // outlive the checks
  ZonesOfCountry zonesOf = nullptr;  // the zones of a country, or none (no zone is checked
                                     // against the country file)
  const void* zonesContext = nullptr;
  Caps caps;
};

// What the score answered for a QSO.
struct ScoreAnswer {
  bool scored = false;  // a family scored the QSO (the rest below is its answer)
  bool dupe = false;
  scoring::NoScore nothing = scoring::NoScore::kNone;
  int points = 0;
  int newMultipliers = 0;
};
inline ScoreAnswer answerOf(const scoring::QsoScore& s) {
  return {true, s.dupe, s.nothing, s.points, s.multCount};
}

// One QSO record, in log order, as the reading and the score know it. The views need to stay
// valid during add() only.
struct CheckedQso {
  int line = 0;
  std::int64_t minute = kNoTime;  // date and time, UTC minutes since 1970; kNoTime: unreadable
  std::string_view frequency;     // the frequency field as written
  long khz = 0;                   // the frequency in kHz (0: none, or a band word)
  scoring::Band band = scoring::Band::kNone;  // the band read from the frequency or band word
  scoring::ModeClass mode = scoring::ModeClass::kCw;
  std::string_view modeText;        // the mode as written
  std::string_view sentCall, call;  // as the record's fields hold them (no blank in a call)
  std::span<const std::string_view> received, sent;  // the exchange words as the fields of the
                                                     // record hold them (no blank in a word),
                                                     // signal reports too
  std::string_view transmitter;                      // the transmitter field, "" when none
  ScoreAnswer score;
  scoring::ScoredCountry country;  // the received call's
};

// The findings of one kind: how many were found, how many are kept, the QSOs they cover and
// the QSO points they cost.
struct KindTotals {
  std::int64_t found = 0;
  std::int64_t kept = 0;
  std::int64_t qsos = 0;
  std::int64_t cost = 0;
};

// The contest period the checks took, once finish() has run.
struct PeriodTaken {
  bool known = false;              // a family and at least one QSO with a time
  std::int64_t first = kNoTime;    // the first minute inside, UTC minutes since 1970
  std::int64_t last = kNoTime;     // the last minute inside
  std::int64_t qsosInWeekend = 0;  // the QSOs of the weekend taken
};

// The checks of one log. Set up with the station, fed every QSO record in log order with
// add(), then finish() once; then the findings and totals are read. What each kind finds:
//  - own call: the received call is CALLSIGN: or the line's sent call (in any case; K1ABC/P is
//    a station of its own). Removed, its points.
//  - not a call: empty, a signal report, only digits (and slashes), or a character that is no
//    letter, digit or '/'. Penalised as a busted call.
//  - outside the bands: no band (the nearest band and its edges, or the frequency as written),
//    60/30/17/12 m, a band or a mode class the contest does not have. Removed; the score gave
//    them nothing, so their points are 0.
//  - outside the period: the weekend of most QSOs is the contest's (each QSO counts for the
//    weekend whose period's middle is within half a week of it; a tie takes the earlier
//    weekend); each QSO before its period's first minute or after its last is removed.
//  - operating time: the category's limit (CheckRules), counted over the QSOs inside the
//    period as the checkers count it: the clock starts at the first QSO, a gap is off time when
//    the rule says so, every other gap is on the air, a QSO is past the limit once the minutes
//    on the air before it reach the limit. One finding: the hours (the last QSO's minute
//    counted), the limit, and the QSOs past it, zeroed. WAE's three off periods are the three
//    longest gaps so far; Field Day gives the hours from the first QSO and both limits.
//  - not allowed: the score's NoScore of a side, the other station's unknown country, or no
//    section (said among the lists instead where the word is not one). Zeroed.
//  - the same call, different exchanges: the words the rules fix (zones, a location that is an
//    area, name, precedence, check, class) of every QSO of a call, dupes too; each value other
//    than the one most QSOs sent (on a tie the country file's zone, else the first) is one
//    finding at its first line, zeroed, its QSOs' points. A California county that changes and
//    never comes back (a mobile), or a /M call's county, is none.
//  - own exchange: for an entry of one transmitter, a sent serial sent before (of the last
//    1,024), more than kSerialSlack below the highest, or more than kSerialSlack above the
//    next; a fixed sent word that changes (a location not for a mobile or rover); a sent zone
//    the own country has not; a sent section or state other than the header's location. None.
//  - categories: a value no Cabrillo list has, a band or mode the contest does not have (line
//    0, the header); a single-band or single-mode entry's QSOs on other bands or modes the
//    contest has: one finding, zeroed, their points.
//  - exchange against the country file and the lists: each QSO of a zone that is none or that
//    the call's country has not (zonesOf), and of a location not on the family's list for the
//    call's country (U.S. states, Canadian areas, Mexican states for ARRL-10, sections for
//    ARRL-SS, ARRL-160 and Field Day, counties or states for the CA-QSO-PARTY). Zeroed.
//  - with known calls: a call the list does not know (nor its home call) is a possible busted
//    call when it was worked once and one edit from a known call, or when a call of the log one
//    edit from it was worked within kBustWindow minutes on the same band; penalised (the
//    family's bustPenalty). Else a call worked once is a unique, for the station to look at.
//  - band changes of multi-operator entries (CheckRules): a change within 10 minutes of coming
//    to the band (and mode, IARU-HF) loses the QSOs of the stream until it has stayed 10
//    minutes (CQ-WW: a new multiplier on another band, or transmitter 1, is the multiplier
//    station's); the 9th and later changes of a transmitter in a clock hour lose its QSOs to
//    the hour's end (transmitters as the transmitter field names them; QSOs without one are not
//    counted).
// Costs are QSO points of the score's answer (0 for a dupe); a QSO may be in several findings.
//
// Memory: at most kMaxCalls calls of at most about 320 bytes each (three fixed words and known
// calls; about 110 for one word and no known calls), kMaxOtherExchanges other values of 72
// bytes, the findings kept (Caps: at most inAll + kKinds x perKind, 120 bytes each, held twice
// for a moment while finish() orders them), and kWeekendsTracked weekends of at most perKind
// findings each: about 35 MB at the worst, whatever the log's length. A QSO costs about a
// thousand instructions (580 to 1,870 on the bench's logs of 40,000 QSOs).
class LogChecks {
 public:
  static constexpr int kMaxCalls = scoring::Scorer::kDupeKeyCap;
  static constexpr int kMaxOtherExchanges = 65536;
  // The weekends whose QSOs are counted one by one to find the weekend of the contest: a log
  // whose QSOs fall in more weekends has the rest outside the period whatever they hold.
  static constexpr int kWeekendsTracked = 8;
  // "Within minutes": a call one edit from a call worked this many minutes before or after on
  // the same band may be a busted copy of it.
  static constexpr int kBustWindow = 10;
  // The disorder of a second radio: a serial up to this many below the highest sent, or this
  // many above the next, is not a serial that goes back or jumps.
  static constexpr int kSerialSlack = 10;

  explicit LogChecks(const StationSetup& setup);
  ~LogChecks();
  LogChecks(const LogChecks&) = delete;
  LogChecks& operator=(const LogChecks&) = delete;

  // The next QSO record of the log. Does nothing after finish().
  void add(const CheckedQso& qso);
  // Works out what needs the whole log (the weekend, the exchanges a call sent most, the
  // busted calls and uniques, the operating time) and orders the findings. Once; a second
  // call does nothing.
  void finish();

  // After finish(): the findings kept, by kind in the order of Kind and within a kind by line.
  std::span<const Finding> findings() const;
  const KindTotals& totals(Kind kind) const;
  const PeriodTaken& period() const;
  // QSOs added; QSOs of calls left out of the checks of calls (the same call, the lists, busted
  // calls and uniques): calls past kMaxCalls, or longer than 15 characters.
  std::int64_t qsos() const;
  std::int64_t callsPastCap() const;
  // QSOs whose exchange was left out of the same-call check past kMaxOtherExchanges.
  std::int64_t exchangesPastCap() const;
  // The busted-call penalty taken: the QSO's points and this many times more.
  int bustPenalty() const;
  bool bustUnsettled() const;
  const scoring::ScoringRow* row() const;

 private:
  struct State;  // checks.cpp
  std::unique_ptr<State> state_;
};

}  // namespace qvn::checks
