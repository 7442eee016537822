// The cross-check of a contest's logs: every QSO of every log judged against the log of the
// station it worked, as a contest's log checkers do (confirmed, busted call or exchange, NIL...).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "geography/known_calls.h"

namespace qvn::compare {

// The mode classes of the dupe rules and of the matching: a CW QSO never confirms a phone one.
enum class ModeClass : std::uint8_t { kCw, kPhone, kDigital };

// What the cross-check makes of one QSO. A QSO gets the first of these that fits, in this order
// (a dupe before all): dupe, busted call, NIL, busted exchange, unique, unchecked, confirmed.
enum class Verdict : std::uint8_t {
  kConfirmed,       // the other log holds the QSO, and its sent exchange is the one logged here
  kBustedExchange,  // the other log holds the QSO, but sent another exchange than logged here
  kBustedCall,      // the call was miscopied: a station one edit from it logged this QSO
  kNotInLog,        // the worked station sent a log of the QSO's time, and it holds no such QSO
  kUnique,          // the worked station sent no log and this is the only line of it anywhere
  kUnchecked,       // the worked station sent no log (and others worked it too), or none of
                    // the QSO's time
  kDupe,            // a dupe by the contest's rule: removed without penalty, matches nothing
};
constexpr int kVerdicts = 7;

// "confirmed", "busted-exchange", "busted-call", "nil", "unique", "unchecked", "dupe": the
// verdict's name in reports and in the generator's truth files.
std::string_view verdictName(Verdict verdict);

// One QSO line as the caller hands it over. The texts are only read during setLog.
struct QsoEntry {
  std::uint32_t line = 0;  // the line's number in its log file
  std::uint8_t band = 0;   // the caller's band code: equal codes are the same band
  ModeClass mode = ModeClass::kCw;
  std::int64_t minute = 0;    // minutes since 1970-01-01 00:00 UTC, as the log gives it
  std::string_view call;      // the call worked, as logged
  std::string_view sent;      // the exchange sent on this line, its words as they stand
  std::string_view received;  // the exchange received; both without their signal reports
  bool dupe = false;          // a dupe by the contest's rule, as the caller found it
};

constexpr std::uint32_t kNoLog = 0xFFFFFFFF;

// The verdict on one QSO, with the other log's line that it was matched to: the other
// station's line of the QSO for confirmed and busted exchange (also when this QSO was taken
// for a busted call of the other station's), the line of the station actually worked for a
// busted call; none (kNoLog, 0) for the rest.
struct Judgement {
  std::uint32_t line = 0;
  Verdict verdict = Verdict::kUnchecked;
  std::uint32_t otherLog = kNoLog;  // index of the log holding the matched line
  std::uint32_t otherLine = 0;      // that line's number
  std::uint32_t otherQso = 0;       // and its place among that log's QSOs
};

// A log's figures after the check.
struct LogSummary {
  std::array<std::uint32_t, kVerdicts> counts{};  // QSOs by verdict, indexed by Verdict
  int clockOffset = 0;           // minutes the log's clock ran ahead of the other logs' (rounded)
  std::uint32_t clockPairs = 0;  // QSOs of the log the offset was estimated from
};

struct CheckOptions {
  // How far apart, in minutes after each log's clock offset is taken out, the two lines of
  // one QSO may be. Two stations log a QSO up to a minute apart, and an estimated offset is
  // good to about a minute: 3 leaves room for both.
  double window = 3;
  unsigned threads = 0;  // 0: one per core, fewer for a contest of few QSOs
  // A contest whose exchange no layout tells (read with the general layout): its logs write
  // the exchange sent as they like, a name left out, glued to its number or behind a report,
  // so the exchanges are compared as sameExchangeLoosely says, not word for word.
  bool looseExchanges = false;
};

// The cross-check of a set of logs. Make it with the number of logs, hand every log over with
// setLog (from several threads if the caller likes, one log each), call run once, then read
// summary and judgements (from several threads if the caller likes).
//
// How it judges QSO q of log A, logged with call X on band b in mode class m at time t:
//  - each log's clock offset is estimated first, from the pairs of lines of two logs that
//    logged each other exactly once on a band and mode (at most a day apart): a log's offset
//    is the median of its lines' differences, each corrected by the partner's offset (damped
//    Jacobi steps from 0); a log keeps its clock (offset 0) unless 3 of its pairs, and more
//    than half, agree with its offset to the window. Offsets are given relative to the
//    median log's;
//  - q is matched with a line of X's log that logged A on b in m, at most `window` minutes
//    away once both offsets are taken out; each line is matched at most once, the nearest
//    pairs first, so one QSO of X never confirms two of A. Dupes match nothing;
//  - a q left over is matched with a left-over line of a log Y whose call is one edit from X
//    (a character changed, added, dropped or two neighbours swapped) that logged A on b in m
//    in the window: q is a busted call, and Y's line is taken as confirmed by q (Y copied A
//    right; its own credit never depends on what A copied);
//  - a matched q is confirmed when the exchange it received equals the one the other line
//    sent, compared as normaliseExchange gives them (with looseExchanges, as
//    sameExchangeLoosely says), and a busted exchange otherwise;
//  - an unmatched q is NIL when X sent a log (also when X is A's own call) that covers q's
//    time: q lies at most three days before X's first QSO or after its last (a log of another
//    year says nothing of this one's QSOs); otherwise unique when q is the only line of all
//    logs that logged X and X is not a known call, unchecked when not.
// Calls are compared as normaliseCall gives them: K1ABC/P is a station of its own, not K1ABC
// (the rules count it apart for dupes and prefixes, and a checker cannot tell the operator).
// When two logs give the same own call, the first is that station's log for the other logs'
// QSOs; the second is judged but never matched.
//
// Memory: 32 bytes a QSO (its record), the texts of its call and received exchange and of
// its sent exchange where it differs from the line before (2 + their lengths: about 12 in a
// CQ-WW log), 16 in the index of the log's QSOs by partner and 1 in its directory: about 61
// bytes (62 measured on generated CQ-WW contests). For a while during run, 4 more a QSO (the
// partners' groups), about 14 (the clock estimate's pairs), and 40 a QSO with a station that
// sent no log (56 when a call with a log is one edit away), each freed when its step ends.
// judgements() makes 20 bytes a QSO of the one log asked for.
// Limits: a call is cut at kMaxCall characters, an exchange at kMaxExchange once normalised;
// at most 2^32 - 2 QSOs in all.
class CrossCheck {
 public:
  static constexpr std::size_t kMaxCall = 32;
  static constexpr std::size_t kMaxExchange = 64;

  explicit CrossCheck(std::size_t logCount);

  // Sets log `index` (below the count given at construction): its own call as its CALLSIGN:
  // line gives it, and its QSO lines. The texts are copied, normalised. Calls for distinct
  // indices may run at once; none may run during run(). Returns false, and leaves the log
  // empty, when index is out of range, run() has been called, or the log holds more QSOs
  // than the check can index.
  bool setLog(std::size_t index, std::string_view ownCall, std::span<const QsoEntry> qsos);

  // The calls known to exist (a list of active calls): a QSO with one of them is never a
  // unique. Normalised as normaliseCall does. Optional; before run().
  void setKnownCalls(std::span<const std::string> calls);
  // The same from a loaded list, which must outlive run(); its calls count besides those above.
  void setKnownCalls(const KnownCalls& list) { knownList_ = &list; }

  // Judges every QSO of every log. Once: a second call does nothing.
  void run(const CheckOptions& options = {});

  std::size_t logCount() const { return logs_.size(); }
  std::string_view ownCall(std::size_t index) const { return logs_[index].call; }
  // After run(): the log's figures; its judgements in the order its QSOs were given.
  const LogSummary& summary(std::size_t index) const { return logs_[index].summary; }
  std::vector<Judgement> judgements(std::size_t index) const;
  // The estimated clock offset of a log in minutes, unrounded.
  double clockOffset(std::size_t index) const { return logs_[index].offset; }
  // A QSO of a log (its place in the order given) as the check compares it: the call worked,
  // the exchange received and the one sent, normalised.
  std::string_view callWorked(std::size_t index, std::size_t qso) const {
    return callOf(logs_[index], logs_[index].qsos[qso]);
  }
  std::string_view exchangeReceived(std::size_t index, std::size_t qso) const {
    return receivedOf(logs_[index], logs_[index].qsos[qso]);
  }
  std::string_view exchangeSent(std::size_t index, std::size_t qso) const {
    return textAt(logs_[index], logs_[index].qsos[qso].sent);
  }
  std::size_t qsoCount(std::size_t index) const { return logs_[index].qsos.size(); }

  // The bytes the check holds now (records, texts, indexes), for the bench's figure.
  std::size_t memoryBytes() const;

  // The seconds each step of run() took, for the bench: finding partners, estimating clocks,
  // matching by call, finding the calls without a log heard once, matching busted calls,
  // judging.
  static constexpr int kSteps = 6;
  static constexpr std::array<std::string_view, kSteps> kStepNames{
      "partners", "clocks", "by call", "heard once", "busted calls", "verdicts"};
  const std::array<double, kSteps>& stepSeconds() const { return stepSeconds_; }

  // ---- private part: the stored logs and the steps of run().
 private:
  // How a QSO was matched (Qso::how).
  enum How : std::uint8_t { kUnmatched, kByCall, kAsBustedCall, kByBustedCall };
  // What is known of a worked call without a log (bits of Qso::heard).
  enum Heard : std::uint8_t {
    kHeardOnce = 1,  // no other line of any log logged it
    kNearALog = 2,   // a call with a log is one edit from it
  };

  struct Qso {              // 32 bytes: see the memory note above
    std::uint32_t line;     // its line number
    std::int32_t minute;    // as logged, clamped to the 32-bit range
    std::uint32_t partner;  // index of the log of the worked call, or kNoLog
    std::uint32_t call;     // offset in Log::text of the worked call; received follows it
    std::uint32_t sent;     // offset in Log::text of the sent exchange
    std::uint32_t link;     // global index of the matched line, or kNone
    std::uint8_t band;
    ModeClass mode;
    std::uint8_t dupe;          // 1: a dupe by the caller's word
    How how;                    // how link was found
    std::uint8_t heard;         // worked stations without a log: kHeardOnce, kNearALog
    std::uint8_t sameExchange;  // 1: received what the linked line sent
    Verdict verdict;
  };
  static_assert(sizeof(Qso) == 32);

  // A line of a log's index by partner: its non-dupe QSOs with a partner other than itself,
  // by partner, band, mode, minute and position. 16 bytes.
  struct Entry {
    std::uint64_t key;       // partnerKey of the line
    std::int32_t minute;     // its minute as logged
    std::uint32_t position;  // its position in Log::qsos
  };

  struct Log {
    std::string call;       // normalised own call
    std::vector<Qso> qsos;  // in the order given
    std::string text;       // calls and exchanges, each a length byte and its characters
    std::vector<Entry> index;
    // Where the entries of each bucket of partners begin in index: partner p is in bucket
    // p * (buckets.size() - 1) / logCount, the last entry is the end.
    std::vector<std::uint32_t> buckets;
    // During run: at the first entry of each group whose partner is above this log, where the
    // partner's group of lines with this log begins in its index (kNone: it has none).
    std::vector<std::uint32_t> theirs;
    std::uint32_t first = 0;  // global index of qsos[0]
    double offset = 0;        // estimated clock offset, minutes
    // The minutes of its first and last QSO, as logged (first > last: it has none).
    std::int32_t firstMinute = std::numeric_limits<std::int32_t>::max();
    std::int32_t lastMinute = std::numeric_limits<std::int32_t>::min();
    LogSummary summary;
  };

  struct Range {
    std::uint32_t begin, end;  // positions in Log::index
  };
  struct Candidate;

  std::string_view textAt(const Log& log, std::uint32_t offset) const;
  std::string_view callOf(const Log& log, const Qso& q) const { return textAt(log, q.call); }
  std::string_view receivedOf(const Log& log, const Qso& q) const;
  static std::uint64_t partnerKey(std::uint32_t partner, std::uint8_t band, ModeClass mode) {
    return std::uint64_t{partner} << 16 | std::uint64_t{band} << 8 |
           static_cast<std::uint8_t>(mode);
  }
  static std::uint32_t partnerOfKey(std::uint64_t key) {
    return static_cast<std::uint32_t>(key >> 16);
  }
  // The first log whose own call is call, or kNoLog.
  std::uint32_t logOfCall(std::string_view call) const;
  // The logs (other than self) whose call is one edit from call, in index order, into out.
  void neighboursOf(std::string_view call, std::uint32_t self, std::vector<std::uint32_t>& out,
                    std::string& key) const;
  // Finds the lines of log `theirs` that can be the other side of busted line q of log
  // `mine`, into out.
  void bustCandidates(std::uint32_t mine, std::uint32_t position, std::uint32_t theirs,
                      double window, std::vector<Candidate>& out) const;
  // The entries of log's index that logged partner on band in mode.
  Range group(const Log& log, std::uint32_t partner, std::uint8_t band, ModeClass mode) const;
  std::uint32_t logOfGlobal(std::uint32_t global) const;
  // Whether a log covers a minute: it lies at most three days before the log's first QSO or
  // after its last.
  static bool covers(const Log& log, std::int32_t minute);
  // Links line a of log A and line b of log B both ways, each with whether it received the
  // exchange the other sent.
  void link(Log& logA, Qso& a, std::uint32_t positionA, How howA, Log& logB, Qso& b,
            std::uint32_t positionB, How howB);
  // Whether a received exchange is the one sent, as the run compares them (looseExchanges_).
  bool sameExchange(std::string_view received, std::string_view sent) const;

  void findPartners(unsigned threads);
  void estimateClocks(unsigned threads, double window);
  void matchByCall(unsigned threads, double window);
  void findHeardCalls(unsigned threads);
  void matchBustedCalls(unsigned threads, double window);
  void judge(unsigned threads);

  std::vector<Log> logs_;
  std::vector<std::uint32_t> firsts_;  // Log::first of each log, for logOfGlobal
  // Own calls by hash, open addressing: each slot 0 (free) or a log index + 1; the first log
  // of each call only. At most half full.
  std::vector<std::uint32_t> callSlots_;
  struct TextHash {  // lets a map of texts be looked up by a string_view
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  // Every own call and each of its one-character deletions, as the hash of that key and the
  // log of the call, in hash order: the calls one edit from a call share one of its keys. A
  // hash that two keys share only brings a log that oneEditApart then turns away.
  struct NeighbourKey {
    std::uint64_t hash;
    std::uint32_t log;
  };
  std::vector<NeighbourKey> neighbourKeys_;
  std::vector<std::uint32_t> neighbourStarts_;  // where the keys of each top 16 bits begin
  // A line to search for a busted call, with the logs one edit from its call (in
  // bustSearchLogs_): the lines of calls without a log near one, found with them.
  struct BustSearch {
    std::uint32_t log, position;
    std::uint32_t from, count;  // in bustSearchLogs_
  };
  std::vector<BustSearch> bustSearches_;
  std::vector<std::uint32_t> bustSearchLogs_;
  std::unordered_set<std::string, TextHash, std::equal_to<>> knownCalls_;
  const KnownCalls* knownList_ = nullptr;
  std::array<double, kSteps> stepSeconds_{};
  bool looseExchanges_ = false;  // CheckOptions::looseExchanges of the run
  bool ran_ = false;
};

// The exchange as a checker compares it: the runs of letters and of digits of its words, in
// order, upper case, each number without its leading zeros ("0" stays), one space between
// runs; every other character only separates. "FELIX080", "felix 80" and "FELIX/080" all give
// "FELIX 80"; "599 05" gives "599 5"; "12 3" stays apart from "123". Bytes from 0x80 up count
// as letters. Cut at CrossCheck::kMaxExchange characters.
std::string normaliseExchange(std::string_view words);

// Whether an exchange received and the one the other log shows sent, both as normaliseExchange
// gives them, agree in a contest whose exchange no layout tells: a first run that reads as a
// signal report (59, 57, 599, 579, ...) is left out of each; then the numbers of the two, where
// both hold some, are the same numbers in the same order, and their runs of letters, where both
// hold some, have one in common. What one side does not write is not held against the other:
// "VANNI 164" agrees with "599 VANNI 164" and "JEAN 44" with "JEAN NTC 44" (a member mark),
// "AGE 119" with "599 119" (no name written), "VIT NM" with "NM"; "CAREL 135" does not with
// "CARL 135", nor "JOOP 112" with "JOOP 113".
bool sameExchangeLoosely(std::string_view received, std::string_view sent);

// The call in upper case (ASCII letters only), cut at CrossCheck::kMaxCall characters.
std::string normaliseCall(std::string_view call);

// Whether b is a one-edit of a: one character changed, added or dropped, or two neighbours
// swapped. A call is never one edit from itself.
bool oneEditApart(std::string_view a, std::string_view b);

}  // namespace qvn::compare
