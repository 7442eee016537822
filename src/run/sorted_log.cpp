// Sorting a log's QSO: lines by their date and time fields, kept whole as the log has them, so
// that the sorted text is read by the same reading loop.
#include "run/sorted_log.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstdint>
#include <cstdio>
#include <utility>

namespace qvn {

namespace {

// The date and time fields of a QSO: line ("QSO: freq mode date time ..."), empty where the
// line ends before them: its sort key is the two, each followed by one space, compared as text.
struct KeyFields {
  std::string_view date, time;
};

// What a character is to the fields: 1 a blank between them, 2 the end of the line, 0 text.
constexpr std::array<std::uint8_t, 256> kFieldChars = [] {
  std::array<std::uint8_t, 256> t{};
  t[' '] = t['\t'] = 1;
  t['\r'] = t['\n'] = 2;
  return t;
}();

// The fields of a line that ends with its '\n', at which each scan stops.
KeyFields keyFields(std::string_view line) {
  assert(!line.empty() && line.back() == '\n');
  KeyFields k;
  const char* p = line.data();
  auto kind = [](const char* c) { return kFieldChars[static_cast<unsigned char>(*c)]; };
  for (int field = 0; field < 5; ++field) {
    while (kind(p) == 1) ++p;
    const char* begin = p;
    while (kind(p) == 0) ++p;
    if (field >= 3) (field == 3 ? k.date : k.time) = std::string_view(begin, p - begin);
  }
  return k;
}

// The usual key, yyyy-mm-dd and hhmm, as the number of its twelve digits, which orders as the
// text does; -1 for any other key.
std::int64_t usualKey(const KeyFields& k) {
  if (k.date.size() != 10 || k.time.size() != 4 || k.date[4] != '-' || k.date[7] != '-') return -1;
  const char* d = k.date.data();
  const char* t = k.time.data();
  const char digits[12] = {d[0], d[1], d[2], d[3], d[5], d[6], d[8], d[9], t[0], t[1], t[2], t[3]};
  std::int64_t n = 0;
  for (const char c : digits) {
    const unsigned v = static_cast<unsigned char>(c) - unsigned{'0'};
    if (v > 9) return -1;
    n = n * 10 + v;
  }
  return n;
}

// Any other key: its first 16 characters in two words, read as big-endian numbers and
// zero-filled, so that a comparison is mostly one or two number comparisons; only a key longer
// than 16 characters is also kept whole, in keys, for the comparison of two such keys that
// begin alike. A key ends with its space, so two keys of at most 16 characters are the same
// exactly when their words are.
struct SortKey {
  std::uint64_t high = 0, low = 0;
  std::uint32_t line = 0;   // the place of the line among the QSO: lines
  std::uint32_t whole = 0;  // 1 + the key's place in keys when it is longer than 16 characters
};

SortKey sortKey(const KeyFields& fields, std::uint32_t line, std::vector<std::string>& keys) {
  const std::string_view parts[4] = {fields.date, " ", fields.time, " "};
  unsigned char first[16] = {};
  std::size_t length = 0;
  for (const std::string_view part : parts) {
    for (const char c : part) {
      if (length < sizeof first) first[length] = static_cast<unsigned char>(c);
      ++length;
    }
  }
  SortKey k;
  for (int i = 0; i < 8; ++i) {
    k.high = k.high << 8 | first[i];
    k.low = k.low << 8 | first[8 + i];
  }
  k.line = line;
  if (length > sizeof first) {
    std::string& whole = keys.emplace_back();
    for (const std::string_view part : parts) whole.append(part);
    k.whole = static_cast<std::uint32_t>(keys.size());
  }
  return k;
}

// A line of the log: where it is in the text (of at most 4 GB, as a sorted log is far less),
// and its number in the log.
struct Line {
  std::uint32_t at, size;
  int number;
};

// The usual keys take 40 bits, the places of the lines 24: one number a line, the key above the
// place. A log of 256 MB has room for fewer QSO: lines with a usual key; past 2^24 of them the
// other keys' sort takes over.
constexpr int kPlaceBits = 24;
constexpr std::uint64_t kPlaces = (std::uint64_t{1} << kPlaceBits) - 1;

// Sorts the numbers of the usual keys by key, keeping the order of the places where the keys
// are the same: a stable radix sort on the key less the smallest key, 11 bits at a time, which
// for the days of a contest takes one or two passes.
void sortUsual(std::vector<std::uint64_t>& keyed) {
  if (keyed.empty()) return;
  std::uint64_t low = ~std::uint64_t{0}, high = 0;
  for (const std::uint64_t k : keyed) {
    low = std::min(low, k >> kPlaceBits);
    high = std::max(high, k >> kPlaceBits);
  }
  const int bits = static_cast<int>(std::bit_width(high - low));
  if (bits == 0) return;  // one key for all
  constexpr int kDigitBits = 11;
  constexpr std::size_t kDigits = std::size_t{1} << kDigitBits;
  std::vector<std::uint64_t> other(keyed.size());
  std::vector<std::uint32_t> count(kDigits);
  for (int shift = 0; shift < bits; shift += kDigitBits) {
    auto digit = [&](std::uint64_t k) {
      return ((k >> kPlaceBits) - low) >> shift & (kDigits - 1);
    };
    std::fill(count.begin(), count.end(), 0);
    for (const std::uint64_t k : keyed) ++count[digit(k)];
    std::uint32_t at = 0;
    for (std::uint32_t& c : count) at += std::exchange(c, at);
    for (const std::uint64_t k : keyed) other[count[digit(k)]++] = k;
    keyed.swap(other);
  }
}

// The places of the QSO: lines in the order of any keys (see SortKey), and of their places in
// the log where the keys are the same: the order of a stable sort by key.
std::vector<std::uint32_t> sortedOrder(std::string_view text, const std::vector<Line>& qsos) {
  std::vector<std::string> keys;  // the keys longer than 16 characters
  std::vector<SortKey> keyed;
  keyed.reserve(qsos.size());
  for (std::size_t i = 0; i < qsos.size(); ++i)
    keyed.push_back(sortKey(keyFields(text.substr(qsos[i].at, qsos[i].size)),
                            static_cast<std::uint32_t>(i), keys));
  std::sort(keyed.begin(), keyed.end(), [&keys](const SortKey& a, const SortKey& b) {
    if (a.high != b.high) return a.high < b.high;
    if (a.low != b.low) return a.low < b.low;
    // The same first 16 characters: a key of at most 16 comes before a longer one.
    if (a.whole != 0 || b.whole != 0) {
      if (a.whole == 0) return true;
      if (b.whole == 0) return false;
      const int c = keys[a.whole - 1].compare(keys[b.whole - 1]);
      if (c != 0) return c < 0;
    }
    return a.line < b.line;
  });
  std::vector<std::uint32_t> order;
  order.reserve(keyed.size());
  for (const SortKey& k : keyed) order.push_back(k.line);
  return order;
}

}  // namespace

std::string sortedLog(const std::string_view text, std::vector<int>& lines) {
  assert(text.size() <= UINT32_MAX);
  std::vector<Line> before, qsos, after;
  qsos.reserve(text.size() / 64);  // a QSO: line of a log of today takes 60 to 90 characters
  // The numbers of the usual keys (yyyy-mm-dd hhmm), while every QSO: line has one.
  std::vector<std::uint64_t> usual;
  usual.reserve(qsos.capacity());
  bool allUsual = true;
  bool ended = false;
  for (std::size_t at = 0, number = 1; at < text.size(); ++number) {
    const std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) break;  // a last line without a line end is not read
    const std::string_view line = text.substr(at, end + 1 - at);
    if (!ended && line.rfind("END-OF-LOG:", 0) == 0) ended = true;
    const bool qso = !ended && line.rfind("QSO:", 0) == 0;
    (ended ? after
     : qso ? qsos
           : before)
        .push_back({static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(line.size()),
                    static_cast<int>(number)});
    at = end + 1;
    if (qso && allUsual) {
      const std::int64_t key = usualKey(keyFields(line));
      allUsual = key >= 0 && qsos.size() <= kPlaces;
      if (allUsual)
        usual.push_back(static_cast<std::uint64_t>(key) << kPlaceBits | (qsos.size() - 1));
    }
  }
  std::vector<std::uint32_t> order;  // of the QSO: lines, when not all their keys are usual
  if (allUsual) {
    sortUsual(usual);
  } else {
    usual = {};
    order = sortedOrder(text, qsos);
  }
  std::string out;
  std::size_t size = 0;
  for (const std::vector<Line>* part : {&before, &qsos, &after}) {
    for (const Line& l : *part) size += l.size;
  }
  out.reserve(size);
  lines.clear();
  lines.reserve(before.size() + qsos.size() + after.size());
  auto put = [&](const Line& l) {
    out.append(text.data() + l.at, l.size);
    lines.push_back(l.number);
  };
  for (const Line& l : before) put(l);
  for (const std::uint64_t u : usual) put(qsos[u & kPlaces]);
  for (const std::uint32_t place : order) put(qsos[place]);
  for (const Line& l : after) put(l);
  return out;
}

std::optional<std::string> logToSort(TextFile& log, ProblemKind& failure) {
  bool tooLarge = false;
  std::optional<std::string> text = log.wholeText(kMaxSortedLog, tooLarge);
  failure = tooLarge ? ProblemKind::kLogTooLargeToSort : ProblemKind::kUnreadableLog;
  return text;
}

}  // namespace qvn
