// Run or search-and-pounce for each counted QSO, inferred from the logged frequencies as the
// QSOs stream in: the decision per QSO, the runs found, and the QSOs and minutes of each class.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace qvn {

// The rule. A stretch is a sequence of QSOs of one radio on one band (the radio's QSOs on
// other bands in between do not count), in one mode class, each within the tolerance of the
// stretch's frequency, which is the frequency of its first QSO, each less than
// kStretchGapMinutes after the stretch's previous QSO, and with at most kMaxDetourQsos QSOs of
// that radio and band between two of them. A QSO joins the open stretch it fits (a run before
// any other), else begins a new one. A stretch of kMinRunQsos QSOs or more is a run: its QSOs
// are run QSOs. Every other QSO with a usable frequency is S&P.
//
// So a run survives an operator who tunes away for a QSO or two and comes back to the run's
// frequency (the QSOs in between are S&P), and one who answers stations on a second VFO of the
// same band between his CQs (its QSOs are S&P, or a run of their own where they hold one
// frequency). Stretches overlap in this way, and at most kMaxDetourQsos + 1 are open on a band
// at once: after more QSOs away than that, a stretch has ended, and a later QSO on its
// frequency begins a new one. A gap of kStretchGapMinutes with no QSO on the band ends all.
constexpr int kMinRunQsos = 3;          // QSOs of a stretch that make it a run
constexpr int kMaxDetourQsos = 2;       // at most this many QSOs of the band between two
constexpr int kStretchGapMinutes = 30;  // a gap this long ends a stretch
// Tolerances around a stretch's frequency. A run's logged frequency is its transmit VFO, which
// stays put unless the operator touches it, so they absorb small touches of the dial and no
// more, and they follow the spacing of stations: on CW and digital, stations work a few tenths of
// a kHz apart, so a QSO 1 kHz off the run is as likely a station answered nearby (S&P QSOs at
// 14029, 14030 and 14031 in a row are common in the real logs); on phone, stations are 3 kHz or
// more apart and a runner nudges the dial by a kHz to clear a spot. Where both the stretch's
// first QSO and the new QSO were written with tenths, they are compared in tenths; where either
// was written in whole kHz, both are compared in whole kHz, their tenths dropped.
constexpr int kCwTenthsTolerance = 3;      // tenths of kHz (0.3 kHz): CW, digital, unknown mode
constexpr int kPhoneTenthsTolerance = 10;  // tenths of kHz (1 kHz): phone
constexpr int kCwWholeTolerance = 0;       // whole kHz (the same kHz): CW, digital, unknown mode
constexpr int kPhoneWholeTolerance = 1;    // whole kHz: phone

// Minutes. Each QSO takes the minutes since the previous QSO of its radio, on any band: a QSO's
// minutes are the time it took to make it, and they count for its class and its band (after a
// band change, the new band's). A gap of kOffTimeMinutes or more is off time and gives the QSO
// 0 minutes, as does the radio's first QSO. So a radio's minutes of all classes add up to its
// operating time with off periods of 30 minutes or more left out, and a log of two radios counts
// radio-minutes (up to twice the clock time): a rate is QSOs per hour of the radio that made
// them. A log whose stations all write one transmitter id counts clock minutes, shared out
// between the classes by the QSO that ends each one.
constexpr int kOffTimeMinutes = 30;

// The runs kept in the list (the first ones found); later runs are counted in runsFound and in
// every total, and only their entries are not kept.
constexpr int kKeptRuns = 2048;

constexpr int kSplitRadios = 8;  // radio ids 0..7; a larger or negative id is taken as 7
// Band codes: 0 none; 1..6 = 160, 80, 40, 20, 15, 10 m; 7..25 = 6 + VHF band 1..19. A QSO on
// band 0 or on a code outside 0..25 is unknown and counted under band 0.
constexpr int kSplitBands = 26;

enum class QsoClass : std::uint8_t {
  kUnknown = 0,       // no usable frequency or band: neither class can be told
  kRun = 1,           // in a run
  kSearchPounce = 2,  // S&P
};
constexpr int kQsoClasses = 3;  // index by static_cast<int>(QsoClass)

// The mode class, numbered as Store::mode is: 0 unknown, 1 CW, 2 phone, 3 digital.
enum class SplitMode : std::uint8_t { kUnknown = 0, kCw = 1, kPhone = 2, kDigital = 3 };

// One counted QSO, as fed in log order.
struct SplitQso {
  int minute = 0;               // minute index on the run's timeline, 0..4400 (kMaxMinute)
  int band = 0;                 // band code, see kSplitBands
  std::int32_t freqTenths = 0;  // the logged frequency in tenths of kHz (readLogFrequency)
  bool tenthsWritten = false;   // the log wrote this frequency with a tenths digit
  SplitMode mode = SplitMode::kUnknown;
  int radio = 0;  // transmitter or radio id: 0 for a one-radio log, the transmitter field else
};

// A decision on one QSO.
struct SplitDecision {
  std::uint64_t sequence = 0;  // the QSO's place among the QSOs fed, from 0
  int minute = 0;              // the QSO's minute, as add() took it
  std::uint16_t minutes = 0;   // the minutes the QSO took (see kOffTimeMinutes)
  std::uint8_t band = 0;       // band code (0 for a band outside the codes)
  std::uint8_t radio = 0;      // radio id, 0..kSplitRadios - 1
  QsoClass cls = QsoClass::kUnknown;
};

// One run: a stretch that reached kMinRunQsos, with the QSOs that resumed it.
struct SplitRun {
  int startMinute = 0;          // minute of its first QSO
  int endMinute = 0;            // minute of its last QSO
  std::int32_t freqTenths = 0;  // its frequency: its first QSO's, in tenths of kHz
  int qsos = 0;                 // its run QSOs
  std::uint8_t band = 0;
  std::uint8_t radio = 0;
  SplitMode mode = SplitMode::kUnknown;
};

// The QSOs and minutes of one class.
struct ClassFigures {
  std::int64_t qsos = 0;
  std::int64_t minutes = 0;
};

// QSOs per hour: 60 × qsos / minutes; 0 where no minute was counted (all in one minute).
inline double qsosPerHour(const ClassFigures& f) {
  return f.minutes > 0 ? 60.0 * static_cast<double>(f.qsos) / static_cast<double>(f.minutes) : 0;
}

// The totals of every QSO decided so far.
struct SplitTotals {
  ClassFigures byBand[kSplitBands][kQsoClasses] = {};  // [band code][QsoClass]
  ClassFigures overall[kQsoClasses] = {};              // [QsoClass]
};

// A logged frequency as written: "14025.3" is 140253 tenths with tenthsWritten; "14025" is
// 140250; "14" (a band name) is 140. Digits after the first decimal are dropped ("14025.37" is
// 140253). Text that is not digits with at most one point, with no digit before the point, or
// of more than 8 digits before it, is 0 tenths: no usable frequency.
struct LogFrequency {
  std::int32_t tenths = 0;
  bool tenthsWritten = false;
};
LogFrequency readLogFrequency(std::string_view text);

// True when a frequency tells where the station was: at least 1000 kHz (a smaller one is a band
// name such as 14 or 7) and not a band's lower edge (1800, 3500, 7000, 14000, 21000, 28000,
// 50000, 70000, 144000, 222000, 420000, 902000 kHz), which is what a logger writes when the radio
// gave it no frequency. A QSO logged exactly at an edge is therefore unknown.
bool frequencyTellsSpot(std::int32_t freqTenths);

// The inference over one log. Construct once (it reserves the kept runs), feed every counted QSO
// in log order with add(), call finish() after the last. Its state is fixed: per radio and band
// at most (kMaxDetourQsos + 1) × (kMinRunQsos - 1) QSOs wait for their decision, so memory does not
// grow with the log.
//
//   RunSplit split;
//   for (each counted QSO q) {
//     split.add(q);
//     for (const SplitDecision& d : split.decided()) use(d);
//   }
//   split.finish();
//   for (const SplitDecision& d : split.decided()) use(d);
class RunSplit {
 public:
  RunSplit();

  // Takes the next QSO. A QSO with no usable frequency (frequencyTellsSpot) or band is decided
  // unknown at once; any other is decided now or waits until its stretch reaches kMinRunQsos
  // (then run) or ends (then S&P). A stretch of another band or radio whose last QSO is
  // kStretchGapMinutes or more before q's minute ends now too. A minute earlier than the radio's
  // previous QSO counts as that QSO's minute; one outside 0..2^20 as the nearer end.
  void add(const SplitQso& q);

  // Decides every QSO still waiting: the log has ended. Later add() calls begin a new stretch.
  void finish();

  // The decisions made by the last add() or finish(), in the order they were made (a QSO that
  // waited comes out after QSOs fed later on other bands): every QSO fed is decided exactly
  // once, by some call up to finish(). Valid until the next add() or finish().
  std::span<const SplitDecision> decided() const { return {queue_, queued_}; }

  // The totals of the QSOs decided so far; after finish(), of every QSO fed.
  const SplitTotals& totals() const { return totals_; }
  // The runs found, the first kKeptRuns of them, in the order they became runs.
  std::span<const SplitRun> runs() const { return runs_; }
  // Every run found, kept or not.
  std::int64_t runsFound() const { return runsFound_; }
  // True when QSOs were fed and none had a usable frequency and band (a log of band edges or
  // band names only): nothing was classified, every QSO is unknown.
  bool cannotSplit() const { return fed_ > 0 && usable_ == 0; }
  // True when some QSO with a usable frequency had it written with a tenths digit (a band
  // name such as 1.8 does not count).
  bool writesTenths() const { return writesTenths_; }

 private:
  static constexpr int kWaiting = kMinRunQsos - 1;  // QSOs a stretch holds before it is a run
  // Stretches open on a band at once: each has had a different number of the band's QSOs since
  // its last QSO, 0..kMaxDetourQsos.
  static constexpr int kTracks = kMaxDetourQsos + 1;
  static constexpr int kLanes = kSplitRadios * kSplitBands;
  static constexpr int kQueueSize = kLanes * kTracks * kWaiting + 1;  // one add()'s decisions

  struct Waiting {
    std::uint64_t sequence;
    int minute;
    std::uint16_t minutes;
  };
  // One open stretch.
  struct Track {
    bool open = false;
    bool run = false;     // it has reached kMinRunQsos
    bool tenths = false;  // its first QSO was written with tenths
    SplitMode mode = SplitMode::kUnknown;
    std::int32_t freq = 0;  // its frequency: its first QSO's, tenths of kHz
    int lastMinute = 0;     // the minute of its last QSO
    int away = 0;           // the band's QSOs since its last QSO, 0..kMaxDetourQsos
    int runIndex = -1;      // a run's entry in runs_, -1 when not kept
    int waiting = 0;        // QSOs waiting for the decision, 0..kWaiting (none in a run)
    Waiting wait[kWaiting] = {};
    // [the QSO written with tenths] -> the frequencies in tenths of kHz within the tolerance.
    std::int32_t lo[2] = {}, hi[2] = {};
    // True when q, of a usable frequency, lies within the tolerance of the stretch.
    bool fits(const SplitQso& q) const {
      const int w = q.tenthsWritten ? 1 : 0;
      return q.mode == mode && q.freqTenths >= lo[w] && q.freqTenths <= hi[w];
    }
  };
  // One radio on one band.
  struct Lane {
    bool seen = false;    // a QSO was placed here
    int lastMinute = 0;   // the minute of its last QSO
    bool listed = false;  // in listed_, the lanes that may hold waiting QSOs
    Track tracks[kTracks];
  };

  void decide(std::uint64_t sequence, int minute, int minutes, int band, int radio, QsoClass c);
  void endTrack(int lane, Track& t);  // its waiting QSOs are S&P
  void endLane(int lane);             // every track of the lane ends
  void endStaleStretches(int minute);
  void placeInLane(int lane, const SplitQso& q, int minute, int band, int radio, int minutes);
  void becomeRun(Track& t, int band, int radio, int minute);
  void holdIfAlone(int lane, const Track& run);
  bool continueHeldRun(int lane, const SplitQso& q, int minute, int band, int radio, int minutes);

  Lane lanes_[kLanes];  // [radio * kSplitBands + band]
  bool radioSeen_[kSplitRadios] = {};
  int radioLastMinute_[kSplitRadios] = {};  // [radio] -> minute of its last QSO
  int listed_[kLanes] = {};                 // lanes that may hold waiting QSOs
  int listedCount_ = 0;
  int nextStale_ = 0;  // no listed lane goes stale before this minute
  // The lane whose only open stretch is a run, as its last QSO left it, and that run's track:
  // the next QSO of the lane that fits the run continues it and touches nothing else (most QSOs
  // of a log). -1 when the last placing left no such lane.
  int heldLane_ = -1;
  int heldTrack_ = 0;
  SplitDecision queue_[kQueueSize];
  std::size_t queued_ = 0;
  std::uint64_t fed_ = 0, usable_ = 0;
  bool writesTenths_ = false;
  std::vector<SplitRun> runs_;
  std::int64_t runsFound_ = 0;
  SplitTotals totals_;
};

}  // namespace qvn
