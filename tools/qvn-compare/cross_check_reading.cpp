// The reading of a log for the cross-check: each QSO the dupe sheet took, cut into words as the
// score reads them, its exchanges without signal reports, and what its score looked up kept.
#include "cross_check_reading.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <optional>

#include "accounting/dupesheet.h"
#include "accounting/run_score.h"
#include "base/line_words.h"
#include "base/utc_time.h"
#include "base/wide.h"
#include "contest/scoring.h"
#include "geography/north_american_calls.h"
#include "geography/wpx_prefix.h"
#include "reader/record.h"

namespace qvn::compare {

namespace {

// The QSO line: QSO: frequency mode date time own-call, then the sent exchange (word 6 on), the
// call worked and the received exchange, as the score numbers the words.
constexpr std::size_t kOwnCallWord = 5, kFirstSentWord = 6;
// The most words of a line the score reads (RunScore's kMaxQsoWords), and so the check.
constexpr std::size_t kMostWords = static_cast<std::size_t>(kMaxQsoWords);
// The reading loop takes a line in pieces of this many characters; a QSO: record is its first.
constexpr std::size_t kPieceChars = kRecordBytes - 2;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// At most kMostWords words of a record, held where they stand.
struct WordList {
  WordList() {}  // the room is left unset: a word is there once it is pushed
  union {
    std::string_view words[kMostWords];
  };
  std::size_t size = 0;
  void push(std::string_view w) {
    if (size < kMostWords) new (&words[size++]) std::string_view(w);
  }
  std::span<const std::string_view> view(std::size_t n) const { return {words, std::min(n, size)}; }
};

// A QSO: record cut as the score cuts it: the call worked ends at the reader's rxcallend, the
// sent exchange is the words from the sixth up to it (of the line's first kMostWords), the
// received one the words after it (at most kMostWords).
struct QsoWords {
  std::string_view ownCall, call;
  WordList sent, received;
};

void cutRecord(std::string_view text, const Contact& q, QsoWords& w) {
  // The record's text with room behind it, for the wide reads of wordsOfLine; a NUL ends it,
  // as it ends the reading loop's record.
  wide::Padded<kRecordBytes> record;
  text = text.substr(0, std::min(text.size(), kRecordBytes - 1));
  std::memcpy(record.data(), text.data(), text.size());
  text = text.substr(0, std::strlen(record.data()));
  const std::size_t end = std::min(static_cast<std::size_t>(std::max(q.rxcallend, 0)), text.size());
  std::size_t start = end;
  while (start > 0 && !isBlank(text[start - 1])) --start;
  w.call = text.substr(start, end - start);
  WordAt at[kMostWords];
  const int all = wordsOfLine(record.data(), at, static_cast<int>(kMostWords));
  for (int i = 0; i < all && at[i].start < start; ++i) {
    const std::string_view word = text.substr(at[i].start, at[i].length);
    if (i == static_cast<int>(kOwnCallWord)) w.ownCall = word;
    if (i >= static_cast<int>(kFirstSentWord)) w.sent.push(word);
  }
  const int after = wordsOfLine(record.data() + end, at, static_cast<int>(kMostWords));
  for (int i = 0; i < after; ++i) w.received.push(text.substr(end + at[i].start, at[i].length));
}

// How many of the received words the exchange holds, a transmitter field left out as the score
// leaves it out: the field the layout read in a log of two transmitters, or a last 0 or 1 that
// makes the received exchange one word longer than the sent one. (The general layout takes an
// odd last word for a transmitter's, which in a log of one transmitter is most often the last
// word of an exchange longer than the sent one: "DIRK 210" for "HANS/124".)
std::size_t receivedWithoutTransmitter(const WordList& received, const Contact& q,
                                       const HeaderFacts& header, std::size_t sentWords) {
  const std::size_t n = received.size;
  if (n == 0) return 0;
  const std::string_view last = received.words[n - 1];
  if (q.transmitterread && header.multi2 != 0) return n - 1;
  if (n == sentWords + 1 && (last == "0" || last == "1")) return n - 1;
  return n;
}

// Appends to out the exchange words, joined by blanks, less those the contest's exchange
// (matched from the last word back) reads as a signal report where it has a scoring row. Gives
// how many characters it appended.
std::size_t appendWithoutReports(std::string& out, std::span<const std::string_view> words,
                                 const scoring::ScoringRow* row) {
  const std::size_t before = out.size();
  const std::size_t k = words.size();
  for (std::size_t i = 0; i < k; ++i) {
    if (row != nullptr) {
      const std::size_t n = row->exchange.size();
      if (n + i >= k && row->exchange[n + i - k] == scoring::Word::kRst) continue;
    }
    if (out.size() != before) out.push_back(' ');
    out.append(words[i]);
  }
  return out.size() - before;
}

// The UTC minute of a QSO's day (its date read, when it is one) and its time as the line writes
// it (HHMM).
std::optional<std::int64_t> minuteWritten(std::optional<long> day, std::string_view time) {
  if (!day || time.size() != 4) return std::nullopt;
  int hhmm = 0;
  const auto [end, error] = std::from_chars(time.data(), time.data() + 4, hhmm);
  if (error != std::errc() || end != time.data() + 4 || hhmm / 100 > 23 || hhmm % 100 > 59)
    return std::nullopt;
  return std::int64_t{*day} * 1440 + hhmm / 100 * 60 + hhmm % 100;
}

scoring::Band bandOfContact(const Contact& q) {
  if (const scoring::Band b = scoring::bandOfKhz(q.nfreq); b != scoring::Band::kNone) return b;
  if (q.band >= 1 && q.band <= 6) return static_cast<scoring::Band>(q.band);
  return scoring::vhfBand(q.vhfband);
}

KeptCountry keptCountry(const scoring::ScoredCountry& c, bool byPrefixBlock) {
  KeptCountry k;
  k.cqEntity = static_cast<std::int16_t>(std::clamp(c.cqEntityId, -1, 32767));
  k.dxccEntity = static_cast<std::int16_t>(std::clamp(c.dxccEntityId, -1, 32767));
  k.continent = c.continent;
  k.cqZone = c.cqZone;
  k.ituZone = c.ituZone;
  k.known = c.known;
  k.maritimeMobile = c.maritimeMobile;
  k.byPrefixBlock = byPrefixBlock;
  return k;
}

// Appends a length byte and a text (cut at 255 characters); gives its offset.
std::uint32_t appendText(std::string& text, std::string_view s) {
  const auto at = static_cast<std::uint32_t>(text.size());
  s = s.substr(0, 255);
  text.push_back(static_cast<char>(static_cast<unsigned char>(s.size())));
  text.append(s);
  return at;
}

// Appends a count byte and the words (at most 255).
void appendWords(std::string& text, std::span<const std::string_view> words) {
  const std::size_t n = std::min<std::size_t>(words.size(), 255);
  text.push_back(static_cast<char>(static_cast<unsigned char>(n)));
  for (std::size_t i = 0; i < n; ++i) appendText(text, words[i]);
}

// The hook that keeps each QSO of a log as the reading takes it.
class CheckKeeper : public QsoHook {
 public:
  explicit CheckKeeper(CheckedReading& out) : out_(out) {}

  void restart() override {
    out_.qsos.clear();
    out_.checkText.clear();
    out_.replay = ScoreReplay{};
    entryOfId_.clear();
    firstOwnCall_.clear();
    twoWordExchanges_ = reportsFirst_ = 0;
    lastMinute_ = 0;
  }

  void tested(const RunModel& m, std::string_view line) override {
    const Contact& q = m.record.qso;
    // The QSO: record is the line's first piece, its first kPieceChars characters (a carriage
    // return inside a line is one of its characters; only a line feed ends a piece). The
    // score's views of it stay good while no other piece of the line came after it (a line end
    // alone writes over its first bytes, which are the keyword).
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    const bool inHand = line.size() + 2 <= kPieceChars;
    const std::string_view text = line.substr(0, kPieceChars);
    QsoWords w;
    cutRecord(text, q, w);
    if (firstOwnCall_.empty()) firstOwnCall_ = std::string(w.ownCall);

    const RunScore& score = m.score;
    const bool scored = score.state == ScoreState::kScored && score.lastLine.score != nullptr &&
                        score.lastLine.line == q.line;
    const scoring::ScoringRow* row = score.contest.row;
    const std::size_t received = receivedWithoutTransmitter(w.received, q, m.header, w.sent.size);

    CheckedQso s;
    s.line = static_cast<std::uint32_t>(std::max(q.line, 0));
    s.band = scored ? score.lastLine.band : bandOfContact(q);
    s.mode = scoring::modeClassOf(q.txmode.view());
    mode_ = s.mode;
    if (!(q.txdate == lastDate_)) {
      lastDate_ = q.txdate;
      lastDay_ = dayOfDate(q.txdate.view());
    }
    if (const auto minute = minuteWritten(lastDay_, m.record.txtime.view())) lastMinute_ = *minute;
    s.minute = lastMinute_;
    s.dupe = scored ? score.lastLine.score->dupe : m.sheet.notadupe != 1;
    std::string& t = out_.checkText;
    s.call = static_cast<std::uint32_t>(t.size());
    t.append(w.call);
    s.callLength = static_cast<std::uint16_t>(t.size() - s.call);
    s.sent = static_cast<std::uint32_t>(t.size());
    s.sentLength =
        static_cast<std::uint16_t>(appendWithoutReports(t, w.sent.view(w.sent.size), row));
    s.received = static_cast<std::uint32_t>(t.size());
    s.receivedLength =
        static_cast<std::uint16_t>(appendWithoutReports(t, w.received.view(received), row));
    if (row == nullptr) noteReports(s, w.sent.view(w.sent.size), w.received.view(received));
    out_.qsos.push_back(s);
    if (scored) keepForReplay(m, w, inHand);
  }

  // The own call of the first QSO line, for a log without CALLSIGN:.
  const std::string& firstOwnCall() const { return firstOwnCall_; }

  void finished(const RunModel& m) override {
    if (reportColumn()) {
      for (CheckedQso& q : out_.qsos) {
        q.sent += q.sentReport;
        q.sentLength = static_cast<std::uint16_t>(q.sentLength - q.sentReport);
        q.received += q.receivedReport;
        q.receivedLength = static_cast<std::uint16_t>(q.receivedLength - q.receivedReport);
      }
    }
    const RunScore& score = m.score;
    out_.claim = score.claim;
    ScoreReplay& r = out_.replay;
    if (score.state != ScoreState::kScored || !score.scorer) {
      r = ScoreReplay{};
      return;
    }
    r.row = score.contest.row;
    r.modes = score.contest.modes;
    r.countries = score.countriesUsed ? score.countryFile.countries : nullptr;
    r.sentPerQso = score.sentPerQso;
    r.ownCountry = keptCountry(score.own.country, score.northAmericaByPrefix);
    r.ownCall = score.ownCall;
    r.ownLocation = std::string(score.own.location);
    r.ownGrid = std::string(score.own.grid);
    r.ownPower = score.own.power;
    r.qtcs = score.scorer->totals().qtcs;
    r.qsos.shrink_to_fit();
    r.calls.shrink_to_fit();
    r.text.shrink_to_fit();
  }

 private:
  // The score's number of the call of the QSO just taken (as its lookups are kept), -1 when
  // the score looked the call up on its own.
  static int scoreIdOf(const RunScore& score, const DupeSheet& sheet, std::string_view call) {
    const int entry = sheet.ds;
    if (entry < 1 || static_cast<std::size_t>(entry) >= score.idOfEntry.size()) return -1;
    const int id = score.idOfEntry[static_cast<std::size_t>(entry)] - 1;
    if (id < 0 || static_cast<std::size_t>(id) >= score.calls.size()) return -1;
    if (call.size() > static_cast<std::size_t>(kStoredCallLength)) return -1;
    return score.calls[static_cast<std::size_t>(id)].filled ? id : -1;
  }

  void keepForReplay(const RunModel& m, const QsoWords& w, bool inHand) {
    const RunScore& score = m.score;
    const ScoredLine& line = score.lastLine;
    ScoreReplay& r = out_.replay;
    // The line's own views are those the score read while the record is in hand.
    const std::string_view call = inHand ? line.call : w.call;
    const std::span<const std::string_view> received =
        inHand
            ? std::span<const std::string_view>(
                  line.received.data(),
                  static_cast<std::size_t>(std::clamp(line.receivedCount, 0, kMaxQsoWords)))
            : w.received.view(receivedWithoutTransmitter(
                  w.received, m.record.qso, m.header, static_cast<std::size_t>(score.sentWords)));
    ReplayQso q;
    q.band = line.band;
    q.mode = mode_;
    q.points = static_cast<std::uint16_t>(std::clamp(line.score->points, 0, 65535));
    q.dupe = line.score->dupe;
    q.call = callEntry(score, m.sheet, call);
    q.words = static_cast<std::uint32_t>(r.text.size());
    appendWords(r.text, received);
    if (score.sentPerQso) appendWords(r.text, w.sent.view(w.sent.size));
    r.qsos.push_back(q);
  }

  // The entry of the replay's calls for a call: one per call the score looked up once, a new
  // one for each QSO of a call it looked up each time.
  std::uint32_t callEntry(const RunScore& score, const DupeSheet& sheet, std::string_view call) {
    ScoreReplay& r = out_.replay;
    const int id = scoreIdOf(score, sheet, call);
    if (id >= 0 && static_cast<std::size_t>(id) < entryOfId_.size() &&
        entryOfId_[static_cast<std::size_t>(id)] != 0)
      return entryOfId_[static_cast<std::size_t>(id)] - 1;
    ReplayCall c;
    c.text = appendText(r.text, call);
    if (id >= 0) {
      const RunScore::CachedCall& cached = score.calls[static_cast<std::size_t>(id)];
      appendText(r.text, cached.wpx.view());
      c.country = keptCountry(cached.country, score.northAmericaByPrefix);
    } else {
      FixedText<16> wpx;  // as the score keeps a prefix
      if (score.wpxNeeded) wpx.set(wpxPrefix(call));
      appendText(r.text, wpx.view());
      c.country = keptCountry(scoreCountryOf(score, call), score.northAmericaByPrefix);
    }
    const auto entry = static_cast<std::uint32_t>(r.calls.size());
    r.calls.push_back(c);
    if (id >= 0) {
      if (entryOfId_.size() <= static_cast<std::size_t>(id))
        entryOfId_.resize(static_cast<std::size_t>(id) + 1, 0);
      entryOfId_[static_cast<std::size_t>(id)] = entry + 1;
    }
    return entry;
  }

  // A contest of no scoring row: whether the first word of a QSO's sent and received exchange
  // of two or more reads as a signal report, kept as the characters it and its blank take.
  void noteReports(CheckedQso& s, std::span<const std::string_view> sent,
                   std::span<const std::string_view> received) {
    if (sent.size() < 2 || received.size() < 2) return;
    ++twoWordExchanges_;
    if (!looksLikeSignalReport(sent[0]) || !looksLikeSignalReport(received[0])) return;
    ++reportsFirst_;
    s.sentReport = static_cast<std::uint8_t>(sent[0].size() + 1);
    s.receivedReport = static_cast<std::uint8_t>(received[0].size() + 1);
  }
  // Whether the log's exchanges begin with a column of signal reports: nine QSOs in ten or more
  // of those with two words or more on each side begin with one on each side. A report is then
  // no part of the exchange a checker compares; a lone "14" or "59" of a log of names and
  // numbers stays one.
  bool reportColumn() const {
    return twoWordExchanges_ > 0 && reportsFirst_ * 10 >= twoWordExchanges_ * 9;
  }

  CheckedReading& out_;
  std::size_t twoWordExchanges_ = 0, reportsFirst_ = 0;
  scoring::ModeClass mode_ = scoring::ModeClass::kCw;  // of the QSO being kept
  // The day of the last date read, which most QSOs share.
  FixedText<12> lastDate_;
  std::optional<long> lastDay_;
  std::vector<std::uint32_t> entryOfId_;  // [score's call id] -> replay call entry + 1; 0 none
  std::string firstOwnCall_;
  std::int64_t lastMinute_ = 0;
};

}  // namespace

bool looksLikeSignalReport(std::string_view word) {
  if (word.size() < 2 || word.size() > 3 || word[0] < '1' || word[0] > '5') return false;
  for (std::size_t i = 1; i < word.size(); ++i) {
    const char c = word[i];
    if (!((c >= '1' && c <= '9') || c == 'N' || c == 'n')) return false;
  }
  return true;
}

std::vector<QsoEntry> CheckedReading::entries() const {
  std::vector<QsoEntry> out;
  out.reserve(qsos.size());
  const std::string_view t = checkText;
  for (const CheckedQso& s : qsos) {
    QsoEntry e;
    e.line = s.line;
    e.band = static_cast<std::uint8_t>(s.band);
    e.mode = static_cast<ModeClass>(s.mode);
    e.minute = s.minute;
    e.call = t.substr(s.call, s.callLength);
    e.sent = t.substr(s.sent, s.sentLength);
    e.received = t.substr(s.received, s.receivedLength);
    e.dupe = s.dupe;
    out.push_back(e);
  }
  return out;
}

std::string_view ScoreReplay::textAt(std::uint32_t offset) const {
  if (offset >= text.size()) return {};
  const auto length = static_cast<unsigned char>(text[offset]);
  return std::string_view(text).substr(offset + 1, length);
}

void ScoreReplay::wordsAt(std::uint32_t offset, std::vector<std::string_view>& out,
                          std::uint32_t& next) const {
  out.clear();
  if (offset >= text.size()) {
    next = offset;
    return;
  }
  const auto n = static_cast<unsigned char>(text[offset]);
  std::uint32_t at = offset + 1;
  for (unsigned i = 0; i < n; ++i) {
    const std::string_view w = textAt(at);
    out.push_back(w);
    at += 1 + static_cast<std::uint32_t>(w.size());
  }
  next = at;
}

scoring::ScoredCountry ScoreReplay::countryOf(const KeptCountry& k, std::string_view call) const {
  scoring::ScoredCountry c;
  c.continent = k.continent;
  c.cqZone = k.cqZone;
  c.ituZone = k.ituZone;
  c.known = k.known;
  c.maritimeMobile = k.maritimeMobile;
  c.cqEntityId = k.cqEntity;
  c.dxccEntityId = k.dxccEntity;
  if (countries) {
    const std::vector<Entity>& entities = countries->entities();
    auto prefix = [&](int id) {
      return id >= 0 && static_cast<std::size_t>(id) < entities.size()
                 ? std::string_view(entities[static_cast<std::size_t>(id)].prefix)
                 : std::string_view();
    };
    c.cqEntity = prefix(k.cqEntity);
    c.dxccEntity = prefix(k.dxccEntity);
  } else if (k.byPrefixBlock) {
    c.cqEntity = c.dxccEntity = northAmericanCountryOfCall(call);
  }
  return c;
}

scoring::OwnStation ScoreReplay::ownStation() const {
  scoring::OwnStation own;
  own.country = countryOf(ownCountry, ownCall);
  own.location = ownLocation;
  own.grid = ownGrid;
  own.power = ownPower;
  return own;
}

std::size_t ScoreReplay::memoryBytes() const {
  return qsos.capacity() * sizeof(ReplayQso) + calls.capacity() * sizeof(ReplayCall) +
         text.capacity() + ownCall.capacity() + ownLocation.capacity() + ownGrid.capacity();
}

CheckedReading readLogForCrossCheck(const std::string& name, const ReadingPlace& place) {
  CheckedReading out;
  CheckKeeper keeper(out);
  ReadLog log = readLogForComparison(name, place, Keep::kRow, &keeper);
  out.log = std::move(log);
  out.ownCall = out.log.call.empty() ? keeper.firstOwnCall() : out.log.call;
  if (!out.log.compared()) {
    out.qsos.clear();
    out.checkText.clear();
    out.replay = ScoreReplay{};
  }
  return out;
}

}  // namespace qvn::compare
