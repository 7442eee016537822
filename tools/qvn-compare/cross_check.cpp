// The cross-check's steps: partners found by call, clock offsets estimated, QSOs matched by
// call and then as busted calls, the lines of stations worked only once found, verdicts given.
#include "cross_check.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <thread>

namespace qvn::compare {

namespace {

constexpr std::uint32_t kNone = 0xFFFFFFFF;

// A log's texts are indexed by 32-bit offsets; one QSO adds at most this many bytes to them.
constexpr std::size_t kMostTextOfQso = 3 + CrossCheck::kMaxCall + 2 * CrossCheck::kMaxExchange;
constexpr std::size_t kMostText = std::numeric_limits<std::uint32_t>::max() - kMostTextOfQso;

// The clock estimate: pairs further apart than a day are no evidence of a clock; the offsets
// move half way to their partners' median at each step, which settles a log off by 15
// minutes to a hundredth of a minute in 11 steps and never swings between two logs that only
// worked each other. An offset needs 3 pairs that agree with it (to the window), and more
// than half of the log's: one or two QSOs are no evidence of a clock, only of a QSO.
constexpr std::int64_t kClockSpan = 24 * 60;
// A log says whether it holds a QSO only of the contest of its own QSOs: up to three days before
// its first and after its last, as the comparison takes logs to be of one weekend (a station
// whose QSOs are all of Saturday did not log a QSO of Sunday; last year's log of a call says
// nothing of this year's).
constexpr std::int64_t kLogCovers = 3 * 24 * 60;
constexpr int kClockSteps = 24;
constexpr double kClockSettled = 0.01;  // minutes: a step that moves no offset further ends
constexpr double kClockDamping = 0.5;
constexpr std::size_t kMinClockPairs = 3;
constexpr int kClockRounds = 4;

// A group of matching lines larger than this on each side (only where the caller's dupe rule
// lets one station be worked many times on a band) is matched by a sweep in time instead of
// nearest pairs first; and a busted-call search looks at this many lines of a station at most.
constexpr std::size_t kMostPairsOfGroup = 1024;
constexpr std::size_t kMostLinesLookedAt = 64;

constexpr std::uint64_t kQsosAThread = 4096;  // the least work worth starting a thread for
constexpr unsigned kHeardBuckets = 256;       // the lines of worked stations without a log, by hash
constexpr std::size_t kEntriesPerBucket = 4;  // of a log's index by partner

// The lookups in the partners' indexes go to memory that no cache holds in a large contest:
// each is asked for this many groups ahead, its bucket first, then its entries, so that many
// are on their way at once.
constexpr std::size_t kFetchBucketsAhead = 8;
constexpr std::size_t kFetchEntriesAhead = 4;
constexpr std::size_t kFetchLinesAhead = 2;
inline void prefetch(const void* address) { __builtin_prefetch(address); }

bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool isLetter(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0x80;
}
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Appends the normalised exchange (see normaliseExchange) to out, at most `room` characters.
void appendExchange(std::string& out, std::string_view words, std::size_t room) {
  const std::size_t start = out.size();
  std::size_t i = 0;
  const std::size_t n = words.size();
  while (i < n && out.size() - start < room) {
    const auto c = static_cast<unsigned char>(words[i]);
    if (!isDigit(c) && !isLetter(c)) {
      ++i;
      continue;
    }
    if (out.size() > start) out.push_back(' ');
    if (isDigit(c)) {
      std::size_t end = i;
      while (end < n && isDigit(static_cast<unsigned char>(words[end]))) ++end;
      while (i + 1 < end && words[i] == '0') ++i;
      out.append(words.substr(i, end - i));
      i = end;
    } else {
      while (i < n && isLetter(static_cast<unsigned char>(words[i])))
        out.push_back(upper(words[i++]));
    }
  }
  if (out.size() - start > room) out.resize(start + room);
}

// Appends a length byte and the text made by `write` to a log's texts; returns its offset.
template <typename Write>
std::uint32_t appendText(std::string& text, Write write) {
  const std::size_t at = text.size();
  text.push_back('\0');
  write(text);
  text[at] = static_cast<char>(static_cast<unsigned char>(text.size() - at - 1));
  return static_cast<std::uint32_t>(at);
}

void appendCall(std::string& out, std::string_view call) {
  call = call.substr(0, CrossCheck::kMaxCall);
  for (char c : call) out.push_back(upper(c));
}

// The 64-bit hash of a call, its high bits as good as its low ones (FNV-1a, then a final mix).
std::uint64_t hashOfText(std::string_view text) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (char c : text) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
  h ^= h >> 31;
  h *= 0x7fb5d329728ea185ull;
  h ^= h >> 27;
  h *= 0x81dadef4bc2dd44dull;
  return h ^ (h >> 33);
}

// Runs work(i, worker) for every i below n on `threads` threads (worker 0 to threads - 1), each
// thread taking the next i as it finishes one, so that large and small logs share out evenly.
template <typename Work>
void forEachIndex(std::size_t n, unsigned threads, Work&& work) {
  threads = static_cast<unsigned>(
      std::min<std::size_t>(std::max(threads, 1u), std::max<std::size_t>(n, 1)));
  if (threads == 1) {
    for (std::size_t i = 0; i < n; ++i) work(i, 0u);
    return;
  }
  std::atomic<std::size_t> next{0};
  auto loop = [&](unsigned worker) {
    for (std::size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < n;) work(i, worker);
  };
  std::vector<std::thread> pool;
  pool.reserve(threads - 1);
  for (unsigned w = 1; w < threads; ++w) pool.emplace_back(loop, w);
  loop(0);
  for (auto& t : pool) t.join();
}

// The median of values (reordered).
double medianOf(std::vector<double>& values) {
  const std::size_t mid = values.size() / 2;
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(mid), values.end());
  const double upperMiddle = values[mid];
  if (values.size() % 2 == 1) return upperMiddle;
  const double lowerMiddle =
      *std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(mid));
  return (lowerMiddle + upperMiddle) / 2;
}

}  // namespace

std::string_view verdictName(Verdict verdict) {
  switch (verdict) {
    case Verdict::kConfirmed:
      return "confirmed";
    case Verdict::kBustedExchange:
      return "busted-exchange";
    case Verdict::kBustedCall:
      return "busted-call";
    case Verdict::kNotInLog:
      return "nil";
    case Verdict::kUnique:
      return "unique";
    case Verdict::kUnchecked:
      return "unchecked";
    case Verdict::kDupe:
      return "dupe";
  }
  return "?";
}

std::string normaliseExchange(std::string_view words) {
  std::string out;
  appendExchange(out, words, CrossCheck::kMaxExchange);
  return out;
}

namespace {

// The runs of a normalised exchange, split at its spaces.
std::vector<std::string_view> runsOf(std::string_view exchange) {
  std::vector<std::string_view> runs;
  while (!exchange.empty()) {
    const std::size_t space = exchange.find(' ');
    runs.push_back(exchange.substr(0, space));
    if (space == std::string_view::npos) break;
    exchange.remove_prefix(space + 1);
  }
  return runs;
}

// A signal report as the first run of an exchange: 2 digits (phone, 59) or 3 (CW and digital,
// 599), readability 1 to 5, strength 1 to 9, and a tone of 9 where there are 3.
bool readsAsReport(std::string_view run) {
  if (run.size() != 2 && run.size() != 3) return false;
  if (run[0] < '1' || run[0] > '5' || run[1] < '1' || run[1] > '9') return false;
  return run.size() == 2 || run[2] == '9';
}

struct ExchangeParts {
  std::vector<std::string_view> numbers, letters;
};

ExchangeParts partsOf(std::string_view exchange) {
  std::vector<std::string_view> runs = runsOf(exchange);
  if (!runs.empty() && readsAsReport(runs.front())) runs.erase(runs.begin());
  ExchangeParts p;
  for (std::string_view r : runs) (isDigit(static_cast<unsigned char>(r[0])) ? p.numbers : p.letters).push_back(r);
  return p;
}

}  // namespace

bool sameExchangeLoosely(std::string_view received, std::string_view sent) {
  const ExchangeParts r = partsOf(received), s = partsOf(sent);
  if (!r.numbers.empty() && !s.numbers.empty() && r.numbers != s.numbers) return false;
  if (r.letters.empty() || s.letters.empty()) return true;
  for (std::string_view a : r.letters)
    if (std::find(s.letters.begin(), s.letters.end(), a) != s.letters.end()) return true;
  return false;
}

std::string normaliseCall(std::string_view call) {
  std::string out;
  appendCall(out, call);
  return out;
}

bool oneEditApart(std::string_view a, std::string_view b) {
  if (a.size() < b.size()) std::swap(a, b);
  if (a.size() - b.size() > 1) return false;
  std::size_t i = 0;
  while (i < b.size() && a[i] == b[i]) ++i;
  if (a.size() != b.size()) return a.substr(i + 1) == b.substr(i);  // one added
  if (i == a.size()) return false;                                  // the same call
  if (a.substr(i + 1) == b.substr(i + 1)) return true;              // one changed
  return i + 1 < a.size() && a[i] == b[i + 1] && a[i + 1] == b[i] &&
         a.substr(i + 2) == b.substr(i + 2);  // two neighbours swapped
}

CrossCheck::CrossCheck(std::size_t logCount) : logs_(logCount) {
  for (Log& log : logs_) log.text.assign(1, '\0');
}

bool CrossCheck::setLog(std::size_t index, std::string_view ownCall,
                        std::span<const QsoEntry> qsos) {
  if (index >= logs_.size() || ran_) return false;
  Log& log = logs_[index];
  log = Log{};
  log.call = normaliseCall(ownCall);
  log.text.assign(1, '\0');  // offset 0: the empty text
  if (qsos.size() > kNone / 2) return false;
  log.qsos.reserve(qsos.size());
  log.text.reserve(1 + qsos.size() * 16);
  std::uint32_t lastSent = 0;
  for (const QsoEntry& e : qsos) {
    if (log.text.size() > kMostText) {
      log.qsos = {};
      log.text.assign(1, '\0');
      return false;
    }
    Qso q{};
    q.line = e.line;
    q.minute = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(e.minute, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max()));
    q.partner = kNoLog;
    q.link = kNone;
    q.band = e.band;
    q.mode = e.mode;
    q.dupe = e.dupe ? 1 : 0;
    q.how = kUnmatched;
    q.call = appendText(log.text, [&](std::string& t) { appendCall(t, e.call); });
    appendText(log.text, [&](std::string& t) { appendExchange(t, e.received, kMaxExchange); });
    // The sent exchange is most often the one of the line before: kept once.
    const std::uint32_t sent =
        appendText(log.text, [&](std::string& t) { appendExchange(t, e.sent, kMaxExchange); });
    if (lastSent != 0 && textAt(log, lastSent) == textAt(log, sent)) {
      log.text.resize(sent);
      q.sent = lastSent;
    } else {
      q.sent = lastSent = sent;
    }
    log.qsos.push_back(q);
  }
  return true;
}

void CrossCheck::setKnownCalls(std::span<const std::string> calls) {
  knownCalls_.clear();
  knownCalls_.reserve(calls.size());
  for (const std::string& call : calls) knownCalls_.insert(normaliseCall(call));
}

std::string_view CrossCheck::textAt(const Log& log, std::uint32_t offset) const {
  const auto length = static_cast<unsigned char>(log.text[offset]);
  return std::string_view(log.text).substr(offset + 1, length);
}

std::string_view CrossCheck::receivedOf(const Log& log, const Qso& q) const {
  return textAt(log, q.call + 1 + static_cast<unsigned char>(log.text[q.call]));
}

std::uint32_t CrossCheck::logOfCall(std::string_view call) const {
  if (callSlots_.empty()) return kNoLog;
  const std::size_t mask = callSlots_.size() - 1;
  for (std::size_t slot = hashOfText(call) & mask;; slot = (slot + 1) & mask) {
    const std::uint32_t held = callSlots_[slot];
    if (held == 0) return kNoLog;
    if (logs_[held - 1].call == call) return held - 1;
  }
}

CrossCheck::Range CrossCheck::group(const Log& log, std::uint32_t partner, std::uint8_t band,
                                    ModeClass mode) const {
  if (log.index.empty()) return {0, 0};
  const std::size_t bucket = std::uint64_t{partner} * (log.buckets.size() - 1) / logs_.size();
  const std::uint64_t key = partnerKey(partner, band, mode);
  const Entry* const begin = log.index.data();
  const Entry* lo = begin + log.buckets[bucket];
  const Entry* const hi = begin + log.buckets[bucket + 1];
  lo = std::partition_point(lo, hi, [&](const Entry& e) { return e.key < key; });
  const Entry* end = lo;
  while (end != hi && end->key == key) ++end;
  return {static_cast<std::uint32_t>(lo - begin), static_cast<std::uint32_t>(end - begin)};
}

void CrossCheck::neighboursOf(std::string_view call, std::uint32_t self,
                              std::vector<std::uint32_t>& out, std::string& key) const {
  out.clear();
  auto gather = [&](std::string_view k) {
    const std::uint64_t h = hashOfText(k);
    const NeighbourKey* const end = neighbourKeys_.data() + neighbourStarts_[(h >> 48) + 1];
    const NeighbourKey* e =
        std::partition_point(neighbourKeys_.data() + neighbourStarts_[h >> 48], end,
                             [&](const NeighbourKey& x) { return x.hash < h; });
    for (; e != end && e->hash == h; ++e) {
      if (e->log != self && oneEditApart(call, logs_[e->log].call)) out.push_back(e->log);
    }
  };
  gather(call);
  for (std::size_t i = 0; i < call.size(); ++i) {
    key.assign(call.substr(0, i));
    key.append(call.substr(i + 1));
    gather(key);
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
}

std::uint32_t CrossCheck::logOfGlobal(std::uint32_t global) const {
  const auto it = std::upper_bound(firsts_.begin(), firsts_.end(), global);
  return static_cast<std::uint32_t>(it - firsts_.begin() - 1);
}

void CrossCheck::link(Log& logA, Qso& a, std::uint32_t positionA, How howA, Log& logB, Qso& b,
                      std::uint32_t positionB, How howB) {
  a.link = logB.first + positionB;
  a.how = howA;
  a.sameExchange = sameExchange(receivedOf(logA, a), textAt(logB, b.sent));
  b.link = logA.first + positionA;
  b.how = howB;
  b.sameExchange = sameExchange(receivedOf(logB, b), textAt(logA, a.sent));
}

bool CrossCheck::sameExchange(std::string_view received, std::string_view sent) const {
  return looseExchanges_ ? sameExchangeLoosely(received, sent) : received == sent;
}

void CrossCheck::run(const CheckOptions& options) {
  if (ran_) return;
  ran_ = true;
  looseExchanges_ = options.looseExchanges;
  unsigned threads = options.threads != 0 ? options.threads : std::thread::hardware_concurrency();
  std::uint64_t total = 0;
  firsts_.resize(logs_.size());
  for (std::size_t i = 0; i < logs_.size(); ++i) {
    logs_[i].first = static_cast<std::uint32_t>(total);
    firsts_[i] = logs_[i].first;
    total += logs_[i].qsos.size();
    if (total >= kNone) throw std::length_error("cross-check: more QSOs than 32-bit indexes hold");
  }
  // Chosen here, a thread pays for itself on some thousands of QSOs, not on a handful.
  if (options.threads == 0)
    threads = static_cast<unsigned>(std::min<std::uint64_t>(threads, total / kQsosAThread));
  threads = std::max(threads, 1u);
  auto start = std::chrono::steady_clock::now();
  auto timed = [&](int step, auto&& work) {
    work();
    const auto now = std::chrono::steady_clock::now();
    stepSeconds_[static_cast<std::size_t>(step)] =
        std::chrono::duration<double>(now - start).count();
    start = now;
  };
  timed(0, [&] { findPartners(threads); });
  timed(1, [&] { estimateClocks(threads, options.window); });
  timed(2, [&] { matchByCall(threads, options.window); });
  timed(3, [&] { findHeardCalls(threads); });
  timed(4, [&] { matchBustedCalls(threads, options.window); });
  timed(5, [&] { judge(threads); });
}

void CrossCheck::findPartners(unsigned threads) {
  std::size_t slots = 16;
  while (slots < 2 * logs_.size()) slots *= 2;
  callSlots_.assign(slots, 0);
  for (std::size_t i = 0; i < logs_.size(); ++i) {
    const std::string& call = logs_[i].call;
    if (call.empty() || logOfCall(call) != kNoLog) continue;
    std::size_t slot = hashOfText(call) & (slots - 1);
    while (callSlots_[slot] != 0) slot = (slot + 1) & (slots - 1);
    callSlots_[slot] = static_cast<std::uint32_t>(i + 1);
    // The own call and its deletions, each key once for this log.
    std::vector<std::string> keys{call};
    for (std::size_t k = 0; k < call.size(); ++k)
      keys.push_back(call.substr(0, k) + call.substr(k + 1));
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    for (const std::string& key : keys)
      neighbourKeys_.push_back({hashOfText(key), static_cast<std::uint32_t>(i)});
  }
  std::sort(neighbourKeys_.begin(), neighbourKeys_.end(),
            [](const NeighbourKey& x, const NeighbourKey& y) {
              return std::tie(x.hash, x.log) < std::tie(y.hash, y.log);
            });
  neighbourStarts_.assign((std::size_t{1} << 16) + 1, 0);
  for (std::size_t b = 0, k = 0; b <= (std::size_t{1} << 16); ++b) {
    while (k < neighbourKeys_.size() && (neighbourKeys_[k].hash >> 48) < b) ++k;
    neighbourStarts_[b] = static_cast<std::uint32_t>(k);
  }
  forEachIndex(logs_.size(), threads, [&](std::size_t index, unsigned) {
    Log& log = logs_[index];
    const auto self = static_cast<std::uint32_t>(index);
    log.index.clear();
    for (std::uint32_t k = 0; k < log.qsos.size(); ++k) {
      Qso& q = log.qsos[k];
      q.partner = logOfCall(callOf(log, q));
      log.firstMinute = std::min(log.firstMinute, q.minute);
      log.lastMinute = std::max(log.lastMinute, q.minute);
      if (!q.dupe && q.partner != kNoLog && q.partner != self)
        log.index.push_back({partnerKey(q.partner, q.band, q.mode), q.minute, k});
    }
    std::sort(log.index.begin(), log.index.end(), [](const Entry& x, const Entry& y) {
      return std::tie(x.key, x.minute, x.position) < std::tie(y.key, y.minute, y.position);
    });
    log.index.shrink_to_fit();
    // About four entries a bucket, so that a group is found in a cache line or two.
    const std::size_t buckets = std::max<std::size_t>(1, log.index.size() / kEntriesPerBucket);
    log.buckets.assign(buckets + 1, 0);
    std::size_t entry = 0;
    for (std::size_t b = 0; b < buckets; ++b) {
      while (entry < log.index.size() &&
             std::uint64_t{partnerOfKey(log.index[entry].key)} * buckets / logs_.size() < b)
        ++entry;
      log.buckets[b] = static_cast<std::uint32_t>(entry);
    }
    log.buckets[buckets] = static_cast<std::uint32_t>(log.index.size());
  });
}

void CrossCheck::estimateClocks(unsigned threads, double window) {
  struct Pair {
    std::uint32_t partner;
    std::int32_t difference;  // this log's minute less the partner's
  };
  // Each pair of logs is looked up once, from the lower one, in the higher one's index: for
  // the clocks, and for the matching by call. A pair of lines found goes to both logs.
  struct Found {
    std::uint32_t low, high;
    std::int32_t difference;  // the low log's minute less the high one's
  };
  std::vector<std::vector<Found>> found(threads);
  std::vector<std::vector<Range>> groupsOf(threads);
  forEachIndex(logs_.size(), threads, [&](std::size_t index, unsigned worker) {
    Log& log = logs_[index];
    const auto self = static_cast<std::uint32_t>(index);
    log.theirs.assign(log.index.size(), kNone);
    // The groups of partners above this log; their lookups in the partners' indexes are
    // fetched from memory a few groups ahead, each a bucket, then its entries.
    std::vector<Range>& groups = groupsOf[worker];
    groups.clear();
    for (std::size_t i = 0; i < log.index.size();) {
      std::size_t j = i + 1;
      while (j < log.index.size() && log.index[j].key == log.index[i].key) ++j;
      if (partnerOfKey(log.index[i].key) > self)
        groups.push_back({static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(j)});
      i = j;
    }
    auto bucketOf = [&](const Range& g) {
      const Log& other = logs_[partnerOfKey(log.index[g.begin].key)];
      return other.buckets.data() + std::uint64_t{self} * (other.buckets.size() - 1) / logs_.size();
    };
    for (std::size_t g = 0; g < groups.size(); ++g) {
      if (g + kFetchBucketsAhead < groups.size())
        prefetch(bucketOf(groups[g + kFetchBucketsAhead]));
      if (g + kFetchEntriesAhead < groups.size()) {
        const Range& ahead = groups[g + kFetchEntriesAhead];
        prefetch(logs_[partnerOfKey(log.index[ahead.begin].key)].index.data() + *bucketOf(ahead));
      }
      const std::size_t i = groups[g].begin, j = groups[g].end;
      const std::uint64_t key = log.index[i].key;
      const std::uint32_t partner = partnerOfKey(key);
      const Log& other = logs_[partner];
      const Range r = group(other, self, static_cast<std::uint8_t>(key >> 8),
                            static_cast<ModeClass>(key & 0xFF));
      if (r.end > r.begin) log.theirs[i] = r.begin;
      if (j == i + 1 && r.end == r.begin + 1) {
        const std::int64_t d = std::int64_t{log.index[i].minute} - other.index[r.begin].minute;
        if (std::abs(d) <= kClockSpan)
          found[worker].push_back({self, partner, static_cast<std::int32_t>(d)});
      }
    }
  });
  // Each log's pairs in one list, pairStart[log] to pairStart[log + 1]: each worker's pairs
  // counted by log, then written by the worker into its own part of each log's range.
  std::vector<std::vector<std::uint32_t>> cursor(threads,
                                                 std::vector<std::uint32_t>(logs_.size(), 0));
  forEachIndex(threads, threads, [&](std::size_t w, unsigned) {
    for (const Found& f : found[w]) ++cursor[w][f.low], ++cursor[w][f.high];
  });
  std::vector<std::uint32_t> pairStart(logs_.size() + 1, 0);
  for (std::size_t log = 0; log < logs_.size(); ++log) {
    std::uint32_t at = pairStart[log];
    for (unsigned w = 0; w < threads; ++w) {
      const std::uint32_t count = cursor[w][log];
      cursor[w][log] = at;
      at += count;
    }
    pairStart[log + 1] = at;
  }
  std::vector<Pair> pairList(pairStart.back());
  forEachIndex(threads, threads, [&](std::size_t w, unsigned) {
    for (const Found& f : found[w]) {
      pairList[cursor[w][f.low]++] = {f.high, f.difference};
      pairList[cursor[w][f.high]++] = {f.low, -f.difference};
    }
    std::vector<Found>().swap(found[w]);
  });
  auto pairsOf = [&](std::size_t log) {
    return std::span<const Pair>(pairList.data() + pairStart[log],
                                 pairStart[log + 1] - pairStart[log]);
  };
  // A log whose offset too few of its pairs agree with keeps its clock (its offset stays 0),
  // and the others are estimated again without it.
  std::vector<std::uint8_t> kept(logs_.size());
  for (std::size_t i = 0; i < logs_.size(); ++i) kept[i] = pairsOf(i).size() < kMinClockPairs;
  std::vector<double> now(logs_.size()), next(logs_.size());
  std::vector<std::vector<double>> scratch(threads);
  for (int round = 0; round < kClockRounds; ++round) {
    std::fill(now.begin(), now.end(), 0.0);
    for (int step = 0; step < kClockSteps; ++step) {
      std::vector<double> moved(threads, 0.0);  // the largest move of a step, by worker
      forEachIndex(logs_.size(), threads, [&](std::size_t index, unsigned worker) {
        if (kept[index]) {
          next[index] = 0;
          return;
        }
        std::vector<double>& values = scratch[worker];
        values.clear();
        for (const Pair& p : pairsOf(index)) values.push_back(p.difference + now[p.partner]);
        next[index] = now[index] + kClockDamping * (medianOf(values) - now[index]);
        moved[worker] = std::max(moved[worker], std::abs(next[index] - now[index]));
      });
      now.swap(next);
      if (*std::max_element(moved.begin(), moved.end()) < kClockSettled) break;
    }
    std::atomic<bool> changed{false};
    forEachIndex(logs_.size(), threads, [&](std::size_t index, unsigned) {
      if (kept[index]) return;
      std::size_t agree = 0;
      for (const Pair& p : pairsOf(index))
        agree += std::abs(p.difference + now[p.partner] - now[index]) <= window;
      if (agree < kMinClockPairs || 2 * agree <= pairsOf(index).size()) {
        kept[index] = 1;
        changed = true;
      }
    });
    if (!changed) break;
  }
  // Taken relative to the median log of those that could be estimated.
  std::vector<double> estimated;
  for (std::size_t i = 0; i < logs_.size(); ++i) {
    if (!pairsOf(i).empty()) estimated.push_back(now[i]);
  }
  const double reference = estimated.empty() ? 0 : medianOf(estimated);
  for (std::size_t i = 0; i < logs_.size(); ++i) {
    logs_[i].offset = now[i] - reference;
    logs_[i].summary.clockOffset = static_cast<int>(std::lround(logs_[i].offset));
    logs_[i].summary.clockPairs = static_cast<std::uint32_t>(pairsOf(i).size());
  }
}

void CrossCheck::matchByCall(unsigned threads, double window) {
  struct Pairing {
    double distance;
    std::uint32_t mine, theirs;  // entries of the two logs' indexes
  };
  std::vector<std::vector<Pairing>> scratch(threads);
  std::vector<std::vector<Range>> groupsOf(threads);
  forEachIndex(logs_.size(), threads, [&](std::size_t index, unsigned worker) {
    Log& log = logs_[index];
    // Each pair of logs is matched once, by the lower one's thread, from where its clock step
    // found the partner's group: the groups that have one, the partner's lines and texts
    // fetched from memory a few groups ahead.
    std::vector<Range>& groups = groupsOf[worker];
    groups.clear();
    for (std::size_t i = 0; i < log.index.size();) {
      std::size_t j = i + 1;
      while (j < log.index.size() && log.index[j].key == log.index[i].key) ++j;
      if (log.theirs[i] != kNone)
        groups.push_back({static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(j)});
      i = j;
    }
    auto partnerOf = [&](std::size_t g) -> Log& {
      return logs_[partnerOfKey(log.index[groups[g].begin].key)];
    };
    for (std::size_t g = 0; g < groups.size(); ++g) {
      if (g + kFetchEntriesAhead < groups.size()) {
        const Log& ahead = partnerOf(g + kFetchEntriesAhead);
        prefetch(ahead.index.data() + log.theirs[groups[g + kFetchEntriesAhead].begin]);
      }
      if (g + kFetchLinesAhead < groups.size()) {
        const Log& ahead = partnerOf(g + kFetchLinesAhead);
        const Qso& theirs =
            ahead.qsos[ahead.index[log.theirs[groups[g + kFetchLinesAhead].begin]].position];
        prefetch(&theirs);
        prefetch(ahead.text.data() + theirs.sent);
      }
      const std::size_t i = groups[g].begin, j = groups[g].end;
      const std::uint32_t from = log.theirs[i];
      Log& other = partnerOf(g);
      const std::uint64_t key = partnerKey(static_cast<std::uint32_t>(index),
                                           static_cast<std::uint8_t>(log.index[i].key >> 8),
                                           static_cast<ModeClass>(log.index[i].key & 0xFF));
      std::uint32_t to = from;
      while (to < other.index.size() && other.index[to].key == key) ++to;
      const double shift = log.offset - other.offset;
      auto distance = [&](std::size_t a, std::size_t b) {
        return std::abs(
            static_cast<double>(std::int64_t{log.index[a].minute} - other.index[b].minute) - shift);
      };
      auto linkEntries = [&](std::size_t a, std::size_t b) {
        const std::uint32_t pa = log.index[a].position, pb = other.index[b].position;
        link(log, log.qsos[pa], pa, kByCall, other, other.qsos[pb], pb, kByCall);
      };
      auto free = [&](const Log& l, std::size_t e) {
        return l.qsos[l.index[e].position].how == kUnmatched;
      };
      const std::size_t mine = j - i, theirs = to - from;
      if (mine == 1 && theirs == 1) {
        if (distance(i, from) <= window) linkEntries(i, from);
      } else if (mine * theirs <= kMostPairsOfGroup) {
        // The nearest pairs first, each line taken once.
        std::vector<Pairing>& pairings = scratch[worker];
        pairings.clear();
        for (std::size_t a = i; a < j; ++a) {
          for (std::size_t b = from; b < to; ++b) {
            const double d = distance(a, b);
            if (d <= window)
              pairings.push_back({d, static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b)});
          }
        }
        std::sort(pairings.begin(), pairings.end(), [](const Pairing& x, const Pairing& y) {
          return std::tie(x.distance, x.mine, x.theirs) < std::tie(y.distance, y.mine, y.theirs);
        });
        for (const Pairing& p : pairings) {
          if (free(log, p.mine) && free(other, p.theirs)) linkEntries(p.mine, p.theirs);
        }
      } else {
        // A sweep in time: each line takes the nearest free line of the other log in the
        // window, the free lines before the window left behind for good.
        std::size_t first = from;
        for (std::size_t a = i; a < j; ++a) {
          while (first < to &&
                 (!free(other, first) || static_cast<double>(std::int64_t{log.index[a].minute} -
                                                             other.index[first].minute) -
                                                 shift >
                                             window))
            ++first;
          std::size_t best = to;
          for (std::size_t b = first; b < to && b < first + kMostLinesLookedAt; ++b) {
            if (free(other, b) && distance(a, b) <= window &&
                (best == to || distance(a, b) < distance(a, best)))
              best = b;
          }
          if (best != to) linkEntries(a, best);
        }
      }
    }
    std::vector<std::uint32_t>().swap(log.theirs);
  });
}

void CrossCheck::findHeardCalls(unsigned threads) {
  // A line that logged a station without a log, with its call's first 16 characters beside
  // it, so that most calls compare without reading the log's texts.
  struct Holder {
    std::uint64_t hash;
    std::uint64_t head, tail;
    std::uint32_t log, position;
    std::uint32_t length;
  };
  auto holderOf = [&](std::uint32_t logIndex, std::uint32_t position, std::string_view call) {
    Holder h{hashOfText(call), 0, 0, logIndex, position, static_cast<std::uint32_t>(call.size())};
    char bytes[16] = {};
    std::memcpy(bytes, call.data(), std::min<std::size_t>(call.size(), 16));
    std::memcpy(&h.head, bytes, 8);
    std::memcpy(&h.tail, bytes + 8, 8);
    return h;
  };
  auto callOfHolder = [&](const Holder& h) {
    const Log& log = logs_[h.log];
    return callOf(log, log.qsos[h.position]);
  };
  auto sameCall = [&](const Holder& x, const Holder& y) {
    return x.hash == y.hash && x.length == y.length && x.head == y.head && x.tail == y.tail &&
           (x.length <= 16 || callOfHolder(x) == callOfHolder(y));
  };
  // By worker, then by bucket (the top bits of the hash).
  std::vector<std::vector<std::vector<Holder>>> parts(
      threads, std::vector<std::vector<Holder>>(kHeardBuckets));
  forEachIndex(logs_.size(), threads, [&](std::size_t index, unsigned worker) {
    const Log& log = logs_[index];
    for (std::uint32_t k = 0; k < log.qsos.size(); ++k) {
      const Qso& q = log.qsos[k];
      const std::string_view call = callOf(log, q);
      if (q.partner != kNoLog || call.empty()) continue;
      const Holder h = holderOf(static_cast<std::uint32_t>(index), k, call);
      parts[worker][h.hash >> 56].push_back(h);
    }
  });
  std::vector<std::vector<std::uint32_t>> stations(threads);
  std::vector<std::string> keys(threads);
  std::vector<std::vector<BustSearch>> searches(threads);
  std::vector<std::vector<std::uint32_t>> searchLogs(threads);
  forEachIndex(kHeardBuckets, threads, [&](std::size_t bucket, unsigned worker) {
    std::vector<Holder> holders;
    for (auto& part : parts) {
      holders.insert(holders.end(), part[bucket].begin(), part[bucket].end());
      std::vector<Holder>().swap(part[bucket]);
    }
    std::sort(holders.begin(), holders.end(), [&](const Holder& x, const Holder& y) {
      if (std::tie(x.hash, x.length, x.head, x.tail) != std::tie(y.hash, y.length, y.head, y.tail))
        return std::tie(x.hash, x.length, x.head, x.tail) <
               std::tie(y.hash, y.length, y.head, y.tail);
      if (x.length > 16 && callOfHolder(x) != callOfHolder(y))
        return callOfHolder(x) < callOfHolder(y);
      return std::tie(x.log, x.position) < std::tie(y.log, y.position);
    });
    // Each call once: whether it was heard once, and whether a busted-call search can find
    // anything for its lines.
    for (std::size_t i = 0; i < holders.size();) {
      std::size_t j = i + 1;
      while (j < holders.size() && sameCall(holders[i], holders[j])) ++j;
      neighboursOf(callOfHolder(holders[i]), kNoLog, stations[worker], keys[worker]);
      const auto heard = static_cast<std::uint8_t>((j == i + 1 ? kHeardOnce : 0) |
                                                   (stations[worker].empty() ? 0 : kNearALog));
      const auto from = static_cast<std::uint32_t>(searchLogs[worker].size());
      const auto count = static_cast<std::uint32_t>(stations[worker].size());
      searchLogs[worker].insert(searchLogs[worker].end(), stations[worker].begin(),
                                stations[worker].end());
      for (std::size_t k = i; k < j; ++k) {
        Qso& q = logs_[holders[k].log].qsos[holders[k].position];
        q.heard = heard;
        if (count != 0 && !q.dupe)
          searches[worker].push_back({holders[k].log, holders[k].position, from, count});
      }
      i = j;
    }
  });
  // One list of searches, the logs of each worker's moved after those of the workers before.
  for (unsigned w = 0; w < threads; ++w) {
    const auto base = static_cast<std::uint32_t>(bustSearchLogs_.size());
    bustSearchLogs_.insert(bustSearchLogs_.end(), searchLogs[w].begin(), searchLogs[w].end());
    for (BustSearch& search : searches[w]) search.from += base;
    bustSearches_.insert(bustSearches_.end(), searches[w].begin(), searches[w].end());
  }
}

struct CrossCheck::Candidate {
  double distance;
  std::uint32_t mineLog, mine;      // the busted line: its log and position
  std::uint32_t theirsLog, theirs;  // the worked station's line
};

void CrossCheck::bustCandidates(std::uint32_t mine, std::uint32_t position, std::uint32_t theirs,
                                double window, std::vector<Candidate>& out) const {
  const Log& log = logs_[mine];
  const Qso& q = log.qsos[position];
  const Log& other = logs_[theirs];
  const Range r = group(other, mine, q.band, q.mode);
  const double shift = log.offset - other.offset;
  // The group is in time order: start at its first line that can be in the window.
  const double earliest = static_cast<double>(q.minute) - shift - window;
  const Entry* e = std::partition_point(other.index.data() + r.begin, other.index.data() + r.end,
                                        [&](const Entry& x) { return x.minute < earliest; });
  for (std::size_t looked = 0; e != other.index.data() + r.end && looked < kMostLinesLookedAt;
       ++e, ++looked) {
    const double d = static_cast<double>(std::int64_t{q.minute} - e->minute) - shift;
    if (d < -window) break;
    if (other.qsos[e->position].how != kUnmatched || std::abs(d) > window) continue;
    out.push_back({std::abs(d), mine, position, theirs, e->position});
  }
}

void CrossCheck::matchBustedCalls(unsigned threads, double window) {
  std::vector<std::vector<Candidate>> found(threads);
  struct Scratch {
    std::vector<std::uint32_t> stations;
    std::string key;
  };
  std::vector<Scratch> scratch(threads);
  // The left-over lines of calls with a log; those of calls without one were found with
  // their neighbours.
  forEachIndex(logs_.size(), threads, [&](std::size_t index, unsigned worker) {
    const Log& log = logs_[index];
    const auto self = static_cast<std::uint32_t>(index);
    Scratch& s = scratch[worker];
    for (std::uint32_t k = 0; k < log.qsos.size(); ++k) {
      const Qso& q = log.qsos[k];
      if (q.dupe || q.how != kUnmatched || q.partner == kNoLog) continue;
      neighboursOf(callOf(log, q), self, s.stations, s.key);
      for (std::uint32_t station : s.stations)
        bustCandidates(self, k, station, window, found[worker]);
    }
  });
  constexpr std::size_t kSearchesAJob = 1024;
  const std::size_t jobs = (bustSearches_.size() + kSearchesAJob - 1) / kSearchesAJob;
  forEachIndex(jobs, threads, [&](std::size_t job, unsigned worker) {
    const std::size_t end = std::min(bustSearches_.size(), (job + 1) * kSearchesAJob);
    for (std::size_t i = job * kSearchesAJob; i < end; ++i) {
      const BustSearch& search = bustSearches_[i];
      for (std::uint32_t k = search.from; k < search.from + search.count; ++k) {
        if (bustSearchLogs_[k] != search.log)
          bustCandidates(search.log, search.position, bustSearchLogs_[k], window, found[worker]);
      }
    }
  });
  std::vector<BustSearch>().swap(bustSearches_);
  std::vector<std::uint32_t>().swap(bustSearchLogs_);
  std::vector<Candidate> all;
  for (auto& part : found) all.insert(all.end(), part.begin(), part.end());
  std::sort(all.begin(), all.end(), [](const Candidate& x, const Candidate& y) {
    return std::tie(x.distance, x.mineLog, x.mine, x.theirsLog, x.theirs) <
           std::tie(y.distance, y.mineLog, y.mine, y.theirsLog, y.theirs);
  });
  for (const Candidate& c : all) {
    Log& mineLog = logs_[c.mineLog];
    Log& theirsLog = logs_[c.theirsLog];
    Qso& mine = mineLog.qsos[c.mine];
    Qso& theirs = theirsLog.qsos[c.theirs];
    if (mine.how != kUnmatched || theirs.how != kUnmatched) continue;
    link(mineLog, mine, c.mine, kAsBustedCall, theirsLog, theirs, c.theirs, kByBustedCall);
  }
}

bool CrossCheck::covers(const Log& log, std::int32_t minute) {
  return log.firstMinute <= log.lastMinute &&
         std::int64_t{minute} >= std::int64_t{log.firstMinute} - kLogCovers &&
         std::int64_t{minute} <= std::int64_t{log.lastMinute} + kLogCovers;
}

void CrossCheck::judge(unsigned threads) {
  forEachIndex(logs_.size(), threads, [&](std::size_t index, unsigned) {
    Log& log = logs_[index];
    log.summary.counts = {};
    for (Qso& q : log.qsos) {
      if (q.dupe) {
        q.verdict = Verdict::kDupe;
      } else if (q.how == kAsBustedCall) {
        q.verdict = Verdict::kBustedCall;
      } else if (q.how == kByCall || q.how == kByBustedCall) {
        q.verdict = q.sameExchange ? Verdict::kConfirmed : Verdict::kBustedExchange;
      } else if (q.partner != kNoLog && covers(logs_[q.partner], q.minute)) {
        q.verdict = Verdict::kNotInLog;
      } else if (q.partner != kNoLog) {
        q.verdict = Verdict::kUnchecked;
      } else if ((q.heard & kHeardOnce) != 0 && !knownCalls_.contains(callOf(log, q)) &&
                 !(knownList_ && knownList_->contains(callOf(log, q)))) {
        q.verdict = Verdict::kUnique;
      } else {
        q.verdict = Verdict::kUnchecked;
      }
      ++log.summary.counts[static_cast<std::size_t>(q.verdict)];
    }
  });
}

std::vector<Judgement> CrossCheck::judgements(std::size_t index) const {
  const Log& log = logs_[index];
  std::vector<Judgement> out;
  out.reserve(log.qsos.size());
  for (const Qso& q : log.qsos) {
    Judgement j;
    j.line = q.line;
    j.verdict = q.verdict;
    if (q.link != kNone && q.verdict != Verdict::kDupe) {
      j.otherLog = logOfGlobal(q.link);
      const Log& other = logs_[j.otherLog];
      j.otherQso = q.link - other.first;
      j.otherLine = other.qsos[j.otherQso].line;
    }
    out.push_back(j);
  }
  return out;
}

std::size_t CrossCheck::memoryBytes() const {
  std::size_t bytes = logs_.capacity() * sizeof(Log) + firsts_.capacity() * sizeof(std::uint32_t) +
                      callSlots_.capacity() * sizeof(std::uint32_t);
  for (const Log& log : logs_) {
    bytes += log.qsos.capacity() * sizeof(Qso) + log.text.capacity() +
             log.index.capacity() * sizeof(Entry) + log.buckets.capacity() * sizeof(std::uint32_t) +
             log.theirs.capacity() * sizeof(std::uint32_t) + log.call.capacity();
  }
  // The one-edit keys of the own calls.
  bytes += neighbourKeys_.capacity() * sizeof(NeighbourKey) +
           neighbourStarts_.capacity() * sizeof(std::uint32_t);
  return bytes;
}

}  // namespace qvn::compare
