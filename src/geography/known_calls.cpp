// The list of known calls and the set of calls: their loading, hashes and one-edit searches,
// and the one-edit test of two calls.
#include "geography/known_calls.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace qvn {

using known_calls_detail::HeldCall;
using known_calls_detail::PlaceTable;

namespace {

// ---- Characters.

constexpr unsigned char upper(unsigned char c) {
  return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - ('a' - 'A')) : c;
}

// What a byte is to a line of a list: a character of a call (its upper-case form), a blank
// around one, or anything else.
constexpr unsigned char kBlank = 1;  // and 0 for any other byte
constexpr std::array<unsigned char, 256> kLineClass = [] {
  std::array<unsigned char, 256> t{};
  for (int c = 'A'; c <= 'Z'; ++c) t[c] = t[c + ('a' - 'A')] = static_cast<unsigned char>(c);
  for (int c = '0'; c <= '9'; ++c) t[c] = static_cast<unsigned char>(c);
  t['/'] = '/';
  t[' '] = t['\t'] = t['\r'] = kBlank;
  return t;
}();
constexpr bool isCallCharacter(unsigned char cls) { return cls > kBlank; }

// The characters a listed call is made of: every text one edit from a call is one of these
// changed into, or added to, it (or a character dropped, or two swapped).
constexpr std::string_view kCallCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/";

// The number of each call character, its place in kCallCharacters (0 to 36); 37 stands for
// the edge of a call (before its first character, after its last) and 38 for any other byte.
constexpr unsigned kEdge = 37, kNoCallCharacter = 38, kCodes = 40;
constexpr std::array<unsigned char, 256> kCode = [] {
  std::array<unsigned char, 256> t{};
  t.fill(kNoCallCharacter);
  for (unsigned i = 0; i < kCallCharacters.size(); ++i)
    t[static_cast<unsigned char>(kCallCharacters[i])] = static_cast<unsigned char>(i);
  return t;
}();
constexpr std::uint64_t bitOf(unsigned code) { return std::uint64_t{1} << code; }

// Which characters stand next to which in the calls of a list, by the length of the call and
// the place between two characters (0 before the first, the length after the last): for each
// character on the left, the set of those on the right, and for each on the right, the set on
// the left, as bits by number. A text one edit from a call can only be a listed call when its
// changed or added character makes pairs with its neighbours that some listed call of its
// length has in the same places: for calls not in the list of 85,000 active calls, two texts
// in three fail that.
constexpr std::size_t kPairPlaces = kLongestCall + 1;  // places 0 to 15 for lengths 1 to 15
constexpr std::size_t kPairSets = (kLongestCall + 1) * kPairPlaces * kCodes;
constexpr std::size_t pairSet(std::size_t length, std::size_t place, unsigned code) {
  return (length * kPairPlaces + place) * kCodes + code;
}

class CharacterPairs {
 public:
  // sets: 2 * kPairSets words, the sets of right neighbours and then those of left neighbours.
  explicit CharacterPairs(const std::uint64_t* sets) : sets_(sets) {}

  // The call characters that may stand as character `place` of a call of `length` characters
  // between the characters numbered left and right (kEdge at the call's ends).
  std::uint64_t between(std::size_t length, std::size_t place, unsigned left,
                        unsigned right) const {
    return sets_[pairSet(length, place, left)] &
           sets_[kPairSets + pairSet(length, place + 1, right)];
  }

  // Notes the pairs of a call into sets of 2 * kPairSets words.
  static void note(std::uint64_t* sets, const HeldCall& c) {
    const std::size_t n = c.size();
    std::uint64_t* rightOf = sets + pairSet(n, 0, 0);
    std::uint64_t* leftOf = sets + kPairSets + pairSet(n, 0, 0);
    unsigned left = kEdge;
    for (std::size_t place = 0; place < n; ++place) {
      const unsigned right = kCode[static_cast<unsigned char>(c.text[place])];
      rightOf[place * kCodes + left] |= bitOf(right);
      leftOf[place * kCodes + right] |= bitOf(left);
      left = right;
    }
    leftOf[n * kCodes + kEdge] |= bitOf(left);  // nothing stands after the edge
  }

 private:
  const std::uint64_t* sets_;
};

// The call in upper case, or false when it is empty or longer than kLongestCall.
bool holdable(std::string_view call, HeldCall& held) {
  if (call.empty() || call.size() > kLongestCall) return false;
  held = HeldCall{};
  for (std::size_t i = 0; i < call.size(); ++i)
    held.text[i] = static_cast<char>(upper(static_cast<unsigned char>(call[i])));
  held.text[kLongestCall] = static_cast<char>(call.size());
  return true;
}

bool sameLetter(char a, char b) {
  return upper(static_cast<unsigned char>(a)) == upper(static_cast<unsigned char>(b));
}
bool sameFolded(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!sameLetter(a[i], b[i])) return false;
  return true;
}

// ---- Hashes.

// A tabulation hash: a random word for each place (0 to 14) and byte of the call, and for its
// length (row 15), XORed together. The hash of a text one edit from a call then comes from the
// call's own words with one or two words changed, and the bits of any part of it are as good
// as any other's: the table takes the slot from its top bits and the 12 bits it keeps from bits
// 12 to 23, the filter its word from bits 32 to 63 and its two bits from bits 0 to 11.
struct HashWords {
  std::uint64_t w[kLongestCall + 1][256];
};
constexpr HashWords kHashWords = [] {
  HashWords t{};
  std::uint64_t s = 0x5DEECE66DA3B2C17ull;
  for (auto& row : t.w)
    for (auto& v : row) {  // splitmix64
      s += 0x9E3779B97F4A7C15ull;
      std::uint64_t z = s;
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
      v = z ^ (z >> 31);
    }
  return t;
}();

inline std::uint64_t word(std::size_t place, unsigned char c) { return kHashWords.w[place][c]; }
inline std::uint64_t lengthWord(std::size_t n) { return kHashWords.w[kLongestCall][n]; }

std::uint64_t hashOf(const HeldCall& c) {
  const std::size_t n = c.size();
  std::uint64_t h = lengthWord(n);
  for (std::size_t i = 0; i < n; ++i) h ^= word(i, static_cast<unsigned char>(c.text[i]));
  return h;
}

// The hashes of the texts one edit from a call, each made of a few words: the words of the
// characters before a place, and of the characters from a place on moved one place down (a
// character dropped before them) or up (one added before them).
class EditHashes {
 public:
  explicit EditHashes(const HeldCall& call) : call_(call), n_(call.size()) {
    before_[0] = 0;
    for (std::size_t i = 0; i < n_; ++i) before_[i + 1] = before_[i] ^ word(i, at(i));
    down_[n_] = up_[n_] = 0;
    for (std::size_t i = n_; i-- > 0;) {
      down_[i] = down_[i + 1] ^ (i > 0 ? word(i - 1, at(i)) : 0);
      up_[i] = up_[i + 1] ^ (i + 1 < kLongestCall ? word(i + 1, at(i)) : 0);
    }
    whole_ = before_[n_] ^ lengthWord(n_);
  }

  std::uint64_t whole() const { return whole_; }

  // Calls visit(hash, text) for the call with each character dropped, where that gives a text
  // not given already (a character that repeats the one before it gives the same); text() makes
  // that text, when the hash has matched.
  template <typename Visit>
  void dropped(Visit&& visit) const {
    if (n_ < 2) return;
    const std::uint64_t length = lengthWord(n_ - 1);
    for (std::size_t i = 0; i < n_; ++i) {
      if (i > 0 && at(i) == at(i - 1)) continue;
      visit(before_[i] ^ down_[i + 1] ^ length, [this, i] {
        HeldCall r = call_;
        std::memmove(r.text + i, r.text + i + 1, kLongestCall - 1 - i);
        r.text[kLongestCall - 1] = 0;
        r.text[kLongestCall] = static_cast<char>(n_ - 1);
        return r;
      });
    }
  }

  // The same for every text one edit from the call that a list may hold, as its pairs of
  // characters tell: dropped, changed, swapped and added. A text may come more than once (a
  // change and a swap never give the same, but two changes may meet in odd calls).
  template <typename Visit>
  void everyEdit(const CharacterPairs& pairs, Visit&& visit) const {
    dropped(visit);
    for (std::size_t i = 0; i < n_; ++i) {
      const unsigned char was = at(i);
      const std::uint64_t rest = whole_ ^ word(i, was);
      std::uint64_t can = pairs.between(n_, i, codeAt(i - 1), codeAt(i + 1)) & ~bitOf(kCode[was]);
      for (; can != 0; can &= can - 1) {
        const char x = kCallCharacters[static_cast<std::size_t>(std::countr_zero(can))];
        visit(rest ^ word(i, static_cast<unsigned char>(x)), [this, i, x] {
          HeldCall r = call_;
          r.text[i] = x;
          return r;
        });
      }
    }
    for (std::size_t i = 0; i + 1 < n_; ++i) {
      const unsigned char a = at(i), b = at(i + 1);
      if (a == b) continue;
      visit(whole_ ^ word(i, a) ^ word(i + 1, b) ^ word(i, b) ^ word(i + 1, a), [this, i] {
        HeldCall r = call_;
        std::swap(r.text[i], r.text[i + 1]);
        return r;
      });
    }
    if (n_ + 1 > kLongestCall) return;
    const std::uint64_t length = lengthWord(n_ + 1);
    for (std::size_t i = 0; i <= n_; ++i) {
      const std::uint64_t rest = before_[i] ^ up_[i] ^ length;
      std::uint64_t can = pairs.between(n_ + 1, i, codeAt(i - 1), codeAt(i));
      if (i > 0) can &= ~bitOf(codeAt(i - 1));  // the same text as adding it one place before
      for (; can != 0; can &= can - 1) {
        const char x = kCallCharacters[static_cast<std::size_t>(std::countr_zero(can))];
        visit(rest ^ word(i, static_cast<unsigned char>(x)), [this, i, x] {
          HeldCall r = call_;
          std::memmove(r.text + i + 1, r.text + i, n_ - i);
          r.text[i] = x;
          r.text[kLongestCall] = static_cast<char>(n_ + 1);
          return r;
        });
      }
    }
  }

 private:
  unsigned char at(std::size_t i) const { return static_cast<unsigned char>(call_.text[i]); }
  // The number of character i, kEdge before the first (i = -1 wrapped) and after the last.
  unsigned codeAt(std::size_t i) const { return i < n_ ? kCode[at(i)] : kEdge; }

  const HeldCall& call_;
  std::size_t n_;
  std::uint64_t whole_;
  std::uint64_t before_[kLongestCall + 1], down_[kLongestCall + 1], up_[kLongestCall + 1];
};

// The filter: 16 bits a call, in 64-bit words; a call sets two bits of one word. About one text
// in 60 that the list does not hold passes it.
constexpr std::size_t kFilterBitsPerCall = 16;
std::size_t filterWord(std::uint64_t hash, std::size_t words) {
  return static_cast<std::size_t>(((hash >> 32) * words) >> 32);  // bits 32 to 63, scaled
}
std::uint64_t filterBits(std::uint64_t hash) {
  return std::uint64_t{1} << (hash & 63) | std::uint64_t{1} << ((hash >> 6) & 63);
}

// The one-edit test on texts of any length, the two texts folded as they are compared.
bool oneEditFolded(std::string_view a, std::string_view b) {
  if (a.size() < b.size()) std::swap(a, b);
  const std::size_t n = a.size(), m = b.size();
  if (m == 0 || n - m > 1) return false;
  std::size_t i = 0;
  while (i < m && sameLetter(a[i], b[i])) ++i;
  if (n > m) return sameFolded(a.substr(i + 1), b.substr(i));     // one dropped from a at i
  if (i == n) return false;                                       // the same call
  if (sameFolded(a.substr(i + 1), b.substr(i + 1))) return true;  // one changed at i
  return i + 1 < n && sameLetter(a[i], b[i + 1]) && sameLetter(a[i + 1], b[i]) &&
         sameFolded(a.substr(i + 2), b.substr(i + 2));  // i and i + 1 swapped
}

}  // namespace

bool oneEditApart(std::string_view a, std::string_view b) { return oneEditFolded(a, b); }

// ---- The list.

// Reads lines of a list into its calls, a piece of text at a time: a line may run across the
// end of a piece. Keeps only the characters of the call being read, so that a line of any
// length costs no memory.
class KnownCalls::Loader {
 public:
  Loader(std::vector<HeldCall>& calls, CallListReading& reading) : calls_(calls), r_(reading) {}

  // Reads the bytes of a piece up to its end, or up to the end of the line that makes the list
  // full (kMaxCalls calls); gives how many it read.
  std::size_t read(const char* from, const char* end) {
    const char* p = from;
    while (p < end && !full()) {
      switch (state_) {
        case State::kLineStart:
          // Most lines are a call and a line feed, read here at once; any other line, and one
          // that the end of the piece may cut, goes through the states a character at a time.
          if (end - p >= kPlainLine) {
            if (const char* next = plainLine(p); next != p) {
              p = next;
              break;
            }
          }
          p = lineStart(p, end);
          break;
        case State::kCall:
          p = callCharacters(p, end);
          break;
        case State::kAfterCall:
          p = afterCall(p, end);
          break;
        case State::kRestOfLine:
          p = restOfLine(p, end);
          break;
      }
    }
    return static_cast<std::size_t>(p - from);
  }
  bool full() const { return calls_.size() >= kMaxCalls; }

  // Ends the last line, when the text does not end with a line feed.
  void finish() {
    if (state_ != State::kLineStart) endLine();
  }

 private:
  enum class State { kLineStart, kCall, kAfterCall, kRestOfLine };
  enum class Line { kBlank, kCall, kComment, kTooLong, kNotCall };

  // The longest line plainLine reads: the longest call, a carriage return and a line feed.
  static constexpr std::ptrdiff_t kPlainLine = kLongestCall + 2;

  // Reads a line at p that is only a call, ended by a line feed or a carriage return and a
  // line feed, and gives where the next line begins; p itself for any other line. p must have
  // kPlainLine bytes to read.
  const char* plainLine(const char* p) {
    HeldCall c;
    std::size_t n = 0;
    for (; n < kLongestCall; ++n) {
      const unsigned char cls = kLineClass[static_cast<unsigned char>(p[n])];
      if (!isCallCharacter(cls)) break;
      c.text[n] = static_cast<char>(cls);
    }
    const char* q = p + n;
    if (*q == '\r') ++q;
    if (n == 0 || *q != '\n') return p;
    c.text[kLongestCall] = static_cast<char>(n);
    calls_.push_back(c);
    return q + 1;
  }

  const char* lineStart(const char* p, const char* end) {
    for (; p < end; ++p) {
      const auto c = static_cast<unsigned char>(*p);
      const unsigned char cls = kLineClass[c];
      if (cls == kBlank) continue;
      if (c == '\n') return endLine(p);
      if (isCallCharacter(cls)) {
        state_ = State::kCall;
        call_ = HeldCall{};
        length_ = 0;
        return p;
      }
      return skipLine(p, c == '#' ? Line::kComment : Line::kNotCall);
    }
    return p;
  }

  const char* callCharacters(const char* p, const char* end) {
    for (; p < end; ++p) {
      const unsigned char cls = kLineClass[static_cast<unsigned char>(*p)];
      if (!isCallCharacter(cls)) break;
      if (length_ < kLongestCall) call_.text[length_] = static_cast<char>(cls);
      if (length_ <= kLongestCall) ++length_;  // one past the longest tells a line too long
    }
    if (p == end) return p;
    state_ = State::kAfterCall;
    return p;
  }

  const char* afterCall(const char* p, const char* end) {
    for (; p < end; ++p) {
      const auto c = static_cast<unsigned char>(*p);
      if (kLineClass[c] == kBlank) continue;
      if (c == '\n') return endLine(p);
      return skipLine(p, Line::kNotCall);
    }
    return p;
  }

  const char* restOfLine(const char* p, const char* end) {
    const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
    return lf ? endLine(static_cast<const char*>(lf)) : end;
  }

  const char* skipLine(const char* p, Line line) {
    line_ = line;
    state_ = State::kRestOfLine;
    return p;
  }

  // Counts the line that the line feed at lf ends, and goes on past it.
  const char* endLine(const char* lf) {
    endLine();
    return lf + 1;
  }
  void endLine() {
    if (state_ == State::kCall || state_ == State::kAfterCall) {
      line_ = length_ > kLongestCall ? Line::kTooLong : Line::kCall;
      if (line_ == Line::kCall) call_.text[kLongestCall] = static_cast<char>(length_);
    }
    switch (line_) {
      case Line::kBlank:
        break;
      case Line::kCall:
        calls_.push_back(call_);
        break;
      case Line::kComment:
        ++r_.comments;
        break;
      case Line::kTooLong:
        ++r_.tooLong;
        break;
      case Line::kNotCall:
        ++r_.notCalls;
        break;
    }
    state_ = State::kLineStart;
    line_ = Line::kBlank;
  }

  std::vector<HeldCall>& calls_;
  CallListReading& r_;
  State state_ = State::kLineStart;
  Line line_ = Line::kBlank;  // what the line read so far is, once known
  HeldCall call_;             // the call being read
  std::size_t length_ = 0;    // its characters, up to kLongestCall + 1
};

// The calls are read into room for the most a list may hold, taken at once: only the pages
// that calls are written to are ever mapped, and a growing list is never copied.
CallListReading KnownCalls::load(std::string_view text) {
  CallListReading r;
  calls_.clear();
  calls_.reserve(std::min(text.size() / 2 + 1, kMaxCalls));  // a line of a call has 2 bytes or more
  Loader loader(calls_, r);
  const std::size_t n = std::min(text.size(), kMaxText);
  const std::size_t read = loader.read(text.data(), text.data() + n);
  r.cut = read < text.size();
  if (!r.cut) loader.finish();
  index(r);
  return r;
}

CallListReading KnownCalls::load(TextFile& file) {
  CallListReading r;
  calls_.clear();
  calls_.reserve(kMaxCalls);
  Loader loader(calls_, r);
  std::size_t total = 0;
  for (std::string_view piece = file.window(); !piece.empty(); piece = file.window()) {
    const std::size_t n = std::min(piece.size(), kMaxText - total);
    const std::size_t read = loader.read(piece.data(), piece.data() + n);
    file.skip(read);
    total += read;
    if (loader.full() || total == kMaxText) {
      r.cut = !file.window().empty();
      break;
    }
  }
  if (!r.cut) loader.finish();
  r.readError = file.failed();
  index(r);
  return r;
}

static_assert(KnownCalls::kMaxCalls <= PlaceTable::kPlaces);

// Puts each call in the index, but a repeat of one held already (the first of each is kept),
// and sets its bits in the filter and its pairs of characters.
void KnownCalls::index(CallListReading& r) {
  index_.reset(calls_.size());
  filter_.assign(calls_.size() * kFilterBitsPerCall / 64 + 1, 0);
  pairs_.assign(2 * kPairSets, 0);
  distinct_ = 0;
  for (std::uint32_t place = 0; place < calls_.size(); ++place) {
    const HeldCall& call = calls_[place];
    const std::uint64_t h = hashOf(call);
    if (find(h, call)) continue;
    index_.insert(h, place);
    filter_[filterWord(h, filter_.size())] |= filterBits(h);
    CharacterPairs::note(pairs_.data(), call);
    ++distinct_;
  }
  r.calls = distinct_;
  r.repeats = calls_.size() - distinct_;
}

const HeldCall* KnownCalls::find(std::uint64_t hash, const HeldCall& call) const {
  const HeldCall* found = nullptr;
  index_.visit(hash, [&](std::uint32_t place) {
    if (calls_[place] == call) found = &calls_[place];
  });
  return found;
}

bool KnownCalls::mayHold(std::uint64_t hash) const {
  const std::uint64_t bits = filterBits(hash);
  return (filter_[filterWord(hash, filter_.size())] & bits) == bits;
}

bool KnownCalls::contains(std::string_view call) const {
  HeldCall held;
  if (!holdable(call, held)) return false;
  return find(hashOf(held), held) != nullptr;
}

std::size_t KnownCalls::oneEditAway(std::string_view call,
                                    std::vector<std::string_view>& out) const {
  out.clear();
  HeldCall held;
  if (distinct_ == 0 || !holdable(call, held)) return 0;
  EditHashes(held).everyEdit(CharacterPairs(pairs_.data()), [&](std::uint64_t h, auto&& text) {
    if (!mayHold(h)) return;
    index_.visit(h, [&](std::uint32_t place) {
      if (calls_[place] == text()) out.push_back(calls_[place].view());
    });
  });
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out.size();
}

// ---- The table.

void PlaceTable::reset(std::size_t keys) {
  int bits = 8;
  while ((std::size_t{2} << bits) < keys * 3) ++bits;  // 2^bits * 2/3 >= keys
  slots_.assign(std::size_t{1} << bits, 0u);
  mask_ = slots_.size() - 1;
  shift_ = 64 - bits;
}

void PlaceTable::clear() { std::fill(slots_.begin(), slots_.end(), 0u); }

std::size_t PlaceTable::freeSlot(std::uint64_t hash) const {
  std::size_t s = homeOf(hash);
  while (slots_[s] != 0) s = (s + 1) & mask_;
  return s;
}

// ---- The set.

namespace {
// The keys of a call in the set's index: the call's hash and the hash of each text it gives
// with one character dropped.
std::size_t keyCount(const HeldCall& c) {
  std::size_t keys = 1;
  if (c.size() >= 2)
    for (std::size_t i = 0; i < c.size(); ++i) keys += i == 0 || c.text[i] != c.text[i - 1];
  return keys;
}
}  // namespace

static_assert(CallSet::kMaxCalls <= PlaceTable::kPlaces);
// The most keys a set has: kMaxCalls calls of kLongestCall characters, each with all of its
// one-dropped texts (a table of 4 million slots, 16 MiB).
constexpr std::size_t kMostKeys = CallSet::kMaxCalls * (kLongestCall + 1);

void CallSet::clear() {
  calls_.clear();
  index_.clear();
  keys_ = 0;
}

void CallSet::reserve(std::size_t calls) {
  calls = std::min(calls, kMaxCalls);
  calls_.reserve(calls);
  const std::size_t keys = calls * 8;  // a call of 7 characters and its 7 one-dropped texts
  if (index_.fits(keys)) return;
  index_.reset(keys);
  for (std::uint32_t p = 0; p < calls_.size(); ++p) insertKeys(calls_[p], p);
}

void CallSet::insertKeys(const HeldCall& call, std::uint32_t place) {
  const EditHashes hashes(call);
  index_.insert(hashes.whole(), place);
  hashes.dropped([&](std::uint64_t h, auto&&) { index_.insert(h, place); });
}

int CallSet::findHeld(const HeldCall& held) const {
  int found = -1;
  index_.visit(hashOf(held), [&](std::uint32_t place) {
    if (calls_[place] == held) found = static_cast<int>(place);
  });
  return found;
}

int CallSet::find(std::string_view call) const {
  HeldCall held;
  return holdable(call, held) ? findHeld(held) : -1;
}

int CallSet::add(std::string_view call) {
  HeldCall held;
  if (!holdable(call, held)) return -1;
  if (const int place = findHeld(held); place >= 0) return place;
  if (calls_.size() >= kMaxCalls) return -1;
  const auto place = static_cast<std::uint32_t>(calls_.size());
  calls_.push_back(held);
  keys_ += keyCount(held);
  if (index_.fits(keys_)) {
    insertKeys(held, place);
  } else {  // a table for twice the keys, every call put in again
    index_.reset(std::min(keys_ * 2, kMostKeys));
    for (std::uint32_t p = 0; p < calls_.size(); ++p) insertKeys(calls_[p], p);
  }
  return static_cast<int>(place);
}

// A call of the set one edit from the call shares a key with it: the two are the same with one
// character dropped from one of them (one added or dropped), from both at the same place (one
// changed), or from both at next places (two swapped). Keys shared otherwise (two changes that
// meet, 12 bits of hash that match by chance) are sorted out by the one-edit test.
std::size_t CallSet::oneEditAway(std::string_view call, std::vector<int>& places) const {
  places.clear();
  HeldCall held;
  if (!holdable(call, held)) return 0;
  const std::string_view text = held.view();
  auto take = [&](std::uint32_t place) {
    if (oneEditFolded(calls_[place].view(), text)) places.push_back(static_cast<int>(place));
  };
  const EditHashes hashes(held);
  index_.visit(hashes.whole(), take);
  hashes.dropped([&](std::uint64_t h, auto&&) { index_.visit(h, take); });
  std::sort(places.begin(), places.end());
  places.erase(std::unique(places.begin(), places.end()), places.end());
  return places.size();
}

}  // namespace qvn
