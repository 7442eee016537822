// Known calls and possible busted calls: a list of active calls read one call a line, and a small
// set of calls, both telling whether they hold a call and which of their calls are one edit away.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "base/text_file.h"

namespace qvn {

// The longest call a list or a set holds. No real call comes near it (the longest in the list
// of 85,000 active calls has 12 characters, portable designators included), and it is what the
// run's call field holds.
inline constexpr std::size_t kLongestCall = 15;

// True when a and b are exactly one edit apart, upper and lower case taken as the same letter:
// one character changed ("K1ABC" and "K1ABD"), added or dropped ("K1AB", "K1ABCD"), or two next
// to each other swapped ("K1ACB"). False for texts that are the same, two or more edits apart,
// or when either is empty (an empty call is a missing one, not a busted one). Any bytes are
// compared as they are, a slash like any other character: "K1ABC/P" is two edits from "K1ABC"
// and one from "K1ABC/M". Any length.
bool oneEditApart(std::string_view a, std::string_view b);

// ---- The private part: how the list and the set keep their calls.
namespace known_calls_detail {
// A call as the list and the set keep it: its characters in upper case, zero-filled to 15
// bytes, and its length in the 16th, so that two calls compare as two words.
struct HeldCall {
  char text[kLongestCall + 1] = {};
  std::size_t size() const { return static_cast<unsigned char>(text[kLongestCall]); }
  std::string_view view() const { return std::string_view(text, size()); }
  bool operator==(const HeldCall& o) const {
    std::uint64_t a[2], b[2];
    std::memcpy(a, text, sizeof a);
    std::memcpy(b, o.text, sizeof b);
    return ((a[0] ^ b[0]) | (a[1] ^ b[1])) == 0;
  }
};
static_assert(sizeof(HeldCall) == 16);

// The places of calls by the hash of a key (a call, or a text it gives with a character
// dropped), open-addressed in slots of 4 bytes, so that the index of the list of 85,000 active
// calls (512 KiB) stays in the processor's second-level cache: a slot is 0 when free, else 12 bits
// of the key's hash and the place plus 1. A search walks the slots from the one the hash's top bits
// pick up to a free one, and visits the places whose 12 bits match: the caller compares the calls.
class PlaceTable {
 public:
  static constexpr std::uint32_t kPlaces = (1u << 20) - 1;  // places 0 to kPlaces - 1

  // Empties the table and gives it room for `keys` keys, at most two thirds full.
  void reset(std::size_t keys);
  // Whether `keys` keys fit in it at most two thirds full.
  bool fits(std::size_t keys) const { return keys * 3 <= slots_.size() * 2; }
  bool empty() const { return slots_.empty(); }
  // Empties the table, keeping its size.
  void clear();

  // Puts in a place for a key. The table must have room for it (fits).
  void insert(std::uint64_t hash, std::uint32_t place) {
    slots_[freeSlot(hash)] = slotOf(hash, place);
  }

  // Calls visit(place) for each place put in with a hash whose 12 bits match.
  template <typename Visit>
  void visit(std::uint64_t hash, Visit&& visit) const {
    if (slots_.empty()) return;
    const std::uint32_t print = printOf(hash);
    for (std::size_t s = homeOf(hash);; s = (s + 1) & mask_) {
      const std::uint32_t slot = slots_[s];
      if (slot == 0) return;
      if ((slot & ~kPlaceMask) == print) visit((slot & kPlaceMask) - 1);
    }
  }

 private:
  static constexpr std::uint32_t kPlaceMask = (1u << 20) - 1;
  static std::uint32_t printOf(std::uint64_t hash) {
    return static_cast<std::uint32_t>(hash >> 12) << 20;  // bits 12 to 23; the slot takes the top
  }
  static std::uint32_t slotOf(std::uint64_t hash, std::uint32_t place) {
    return printOf(hash) | (place + 1);
  }
  std::size_t homeOf(std::uint64_t hash) const { return static_cast<std::size_t>(hash >> shift_); }
  std::size_t freeSlot(std::uint64_t hash) const;

  std::vector<std::uint32_t> slots_;
  std::size_t mask_ = 0;
  int shift_ = 64;
};
}  // namespace known_calls_detail

// What loading a list of calls found, line by line. A line holds a call when, blanks (spaces,
// tabs, carriage returns) around it left out, it is one word of letters, digits and slashes,
// at most kLongestCall of them; a line whose first character past its blanks is "#" is a
// comment. Every other line is left out and counted here, however long it is.
struct CallListReading {
  std::size_t calls = 0;     // distinct calls held
  std::size_t repeats = 0;   // lines holding a call held already (in any case)
  std::size_t comments = 0;  // "#" lines
  std::size_t tooLong = 0;   // one word of call characters, longer than kLongestCall
  std::size_t notCalls = 0;  // a byte no call has (a control, "-", ","), or two words
  bool cut = false;          // the list was full, or the text too long: the rest was not read
  bool readError = false;    // the file could not be read to its end
};

// A list of known active calls, loaded once and then asked for many calls: whether it holds a
// call, and which of its calls are one edit from a call that it does not hold. Loading reads
// the text in one pass with no allocation per line and puts each call in a table by its hash.
// A search goes over the texts one edit from the call, leaving out those whose new character
// makes a pair with its neighbours that no listed call of that length has in that place (two
// in three); it takes each one's hash from the call's own with a word or two changed, and a
// filter of 16 bits a call rules out all but one in 60 of those the list does not hold before
// the table is read. Loading the list of 85,000 active calls and asking for the 20,000 distinct
// calls of a 40,000-QSO log, a few thousand of them not listed, costs a few milliseconds.
class KnownCalls {
 public:
  // The bounds of a list: about twelve times the 85,000 active calls, which keeps the list
  // under 40 MiB; and the text read for it, about 128 times that file.
  static constexpr std::size_t kMaxCalls = 1'000'000;
  static constexpr std::size_t kMaxText = std::size_t{64} << 20;

  // Replaces the list with the calls of a text, read as CallListReading says, until the end
  // of the text, kMaxCalls distinct calls or kMaxText bytes, whichever comes first (the last
  // two set cut). A last line without a line feed counts. Letters are taken in upper case.
  CallListReading load(std::string_view text);
  // The same from a file opened for reading (opened with FileSystem::openRegular, so that it
  // has an end); readError when a read fails, the calls before it held.
  CallListReading load(TextFile& file);

  std::size_t size() const { return distinct_; }

  // True when the list holds the call, in any case. False for an empty call or one longer than
  // kLongestCall.
  bool contains(std::string_view call) const;

  // Replaces out with every call of the list exactly one edit from `call` (oneEditApart), the
  // call itself never among them, in byte order of their upper-case texts ("K1AB" before
  // "K1ABB" before "K1ABD"), and gives how many. The views point into the list and stay valid
  // until it is loaded again. None for an empty call or one longer than kLongestCall: only a
  // call of kLongestCall + 1 characters could be one edit from a listed call, by dropping one,
  // and a received call of a log holds kLongestCall characters at most.
  // Example: a list of K1ABC, K1ABD, K1AB and W1AW gives K1AB, K1ABC and K1ABD for "k1abx",
  // and K1AB and K1ABD for "K1ABC".
  std::size_t oneEditAway(std::string_view call, std::vector<std::string_view>& out) const;

 private:
  using HeldCall = known_calls_detail::HeldCall;
  class Loader;

  void index(CallListReading& reading);
  const HeldCall* find(std::uint64_t hash, const HeldCall& call) const;
  bool mayHold(std::uint64_t hash) const;

  std::vector<HeldCall> calls_;           // in list order, repeats included
  known_calls_detail::PlaceTable index_;  // each distinct call by its hash
  std::vector<std::uint64_t> filter_;     // two bits a call, in a word its hash picks
  std::vector<std::uint64_t> pairs_;      // which characters stand next to which, by place
  std::size_t distinct_ = 0;
};

// A small set of calls that grows as calls are added: the distinct calls of a log, or the calls
// that sent logs to a cross-check. Each call keeps the place it was added at, so that the caller
// keeps what it knows of the call (its QSOs' bands and times, its log) in a table of its own by
// place. Beside the calls, an index holds each call and each text that it gives with one
// character dropped, so that a search looks up only the call's own such texts: a search costs
// far less than in KnownCalls, and an added call a few more entries.
class CallSet {
 public:
  // Calls a set holds at most: a log's dupe sheet takes fewer than 30,000, the stations of a
  // contest that send logs about 10,000. With it, a set stays under 32 MiB.
  static constexpr std::size_t kMaxCalls = 100'000;

  // Empties the set, keeping its memory for the next calls.
  void clear();
  // Makes room for `calls` calls of up to 7 characters (at most kMaxCalls), so that adding them
  // never puts the calls held into a larger index again; the set grows by itself otherwise.
  void reserve(std::size_t calls);

  // Adds a call, taken in upper case, and gives its place: the number of distinct calls added
  // before it, or the place it got when it was added before (in any case). -1, and nothing
  // added, for an empty call, one longer than kLongestCall, or when the set holds kMaxCalls.
  // Any bytes are held as they are.
  int add(std::string_view call);

  // The place of the call, in any case, or -1 when the set does not hold it.
  int find(std::string_view call) const;
  bool contains(std::string_view call) const { return find(call) >= 0; }

  // The call at a place (0 to size() - 1), in upper case. Valid until the next add or clear.
  std::string_view call(int place) const { return calls_[static_cast<std::size_t>(place)].view(); }
  std::size_t size() const { return calls_.size(); }

  // Replaces places with the place of every call of the set exactly one edit from `call`
  // (oneEditApart), the call itself never among them, in the order they were added, and gives
  // how many. None for an empty call or one longer than kLongestCall.
  std::size_t oneEditAway(std::string_view call, std::vector<int>& places) const;

 private:
  using HeldCall = known_calls_detail::HeldCall;

  int findHeld(const HeldCall& call) const;
  void insertKeys(const HeldCall& call, std::uint32_t place);

  std::vector<HeldCall> calls_;           // by place
  known_calls_detail::PlaceTable index_;  // each call and its one-dropped texts, by hash
  std::size_t keys_ = 0;                  // keys held in index_
};

}  // namespace qvn
