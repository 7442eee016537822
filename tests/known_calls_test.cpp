// The list of known calls and the set of calls: the one-edit test, the reading of a list, the
// searches held against a plain scan with the one-edit test, hostile lists, and the real list.
#include "geography/known_calls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "base/memory_files.h"

namespace qvn {
namespace {

using Calls = std::vector<std::string>;

// ---- The one-edit test.

struct EditCase {
  const char* a;
  const char* b;
  bool oneEdit;
  const char* why;
};

void PrintTo(const EditCase& c, std::ostream* os) { *os << c.a << " / " << c.b << ": " << c.why; }

class OneEditApart : public testing::TestWithParam<EditCase> {};

TEST_P(OneEditApart, EitherWayRound) {
  const EditCase& c = GetParam();
  EXPECT_EQ(oneEditApart(c.a, c.b), c.oneEdit);
  EXPECT_EQ(oneEditApart(c.b, c.a), c.oneEdit);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, OneEditApart,
    testing::Values(EditCase{"K1ABC", "K1ABD", true, "last changed"},
                    EditCase{"K1ABC", "W1ABC", true, "first changed"},
                    EditCase{"K1ABC", "K1AB", true, "last dropped"},
                    EditCase{"K1ABC", "1ABC", true, "first dropped"},
                    EditCase{"K1ABC", "K1XABC", true, "one added inside"},
                    EditCase{"K1ABC", "K1ABCC", true, "the last added again"},
                    EditCase{"K1ABC", "K1ACB", true, "last two swapped"},
                    EditCase{"K1ABC", "1KABC", true, "first two swapped"},
                    EditCase{"AAB", "ABA", true, "swapped next to a repeat"},
                    EditCase{"K", "W", true, "one character changed"},
                    EditCase{"K1ABC", "K1ABC", false, "the same"},
                    EditCase{"K1ABC", "k1abc", false, "the same in lower case"},
                    EditCase{"k1abc", "K1ABD", true, "lower case and one changed"},
                    EditCase{"K1ABC", "K1ADE", false, "two changed"},
                    EditCase{"K1ABC", "K1CBA", false, "swapped over one between"},
                    EditCase{"K1ABC", "K1BCA", false, "moved two places"},
                    EditCase{"K1ABC", "K1A", false, "two dropped"},
                    EditCase{"K1ABC", "K1ABXY", false, "two added"},
                    EditCase{"K1ABC", "K1AXC1", false, "one changed and one added"},
                    EditCase{"", "", false, "both empty"},
                    EditCase{"", "K", false, "an empty call is missing, not busted"},
                    EditCase{"K1ABC/P", "K1ABC", false, "a portable: two dropped"},
                    EditCase{"K1ABC/P", "K1ABC/", true, "the designator dropped"},
                    EditCase{"K1ABC/P", "K1ABC/M", true, "the designator changed"},
                    EditCase{"W1AW/4", "W1AW/3", true, "the call area changed"},
                    EditCase{"K1ABC/P", "K1ABCP", true, "the slash dropped"},
                    EditCase{"K1\x01"
                             "BC",
                             "K1ABC", true, "a control byte changed"},
                    EditCase{"K1\xC3\x84"
                             "BC",
                             "K1ABC", false, "two bytes for one letter"}));

// ---- A small list.

// Every kind of neighbour of K1ABC, a repeat, comments, blanks and line ends of both kinds.
constexpr std::string_view kSmallList =
    "# a list of calls\n"
    "K1ABC\n"
    "k1abd\n"       // changed, in lower case
    "  K1AB \t \n"  // dropped, blanks around
    "W1AW\r\n"      // none of them, a CR LF line
    "K1ACB\n"       // swapped
    "1KABC\n"       // the first two swapped
    "\n"
    "K1ABCD\n"  // added
    "   # an indented comment\n"
    "K1XBC\r\n"  // changed
    "N1ABC\n"    // changed
    "K1abc\n"    // the first call again
    "K1ABE";     // changed, the last line without a line feed

Calls viewsAsCalls(const std::vector<std::string_view>& views) {
  return Calls(views.begin(), views.end());
}

Calls listedNear(const KnownCalls& list, std::string_view call) {
  std::vector<std::string_view> out{"stale"};
  const std::size_t n = list.oneEditAway(call, out);
  EXPECT_EQ(n, out.size());
  return viewsAsCalls(out);
}

TEST(KnownCalls, ReadsTheLinesOfAList) {
  KnownCalls list;
  const CallListReading r = list.load(kSmallList);
  EXPECT_EQ(r.calls, 10u);
  EXPECT_EQ(list.size(), 10u);
  EXPECT_EQ(r.repeats, 1u);
  EXPECT_EQ(r.comments, 2u);
  EXPECT_EQ(r.tooLong, 0u);
  EXPECT_EQ(r.notCalls, 0u);
  EXPECT_FALSE(r.cut);
  for (const char* call : {"K1ABC", "K1ABD", "k1abd", "K1AB", "W1AW", "w1aw", "K1ABE"})
    EXPECT_TRUE(list.contains(call)) << call;
  for (const char* call : {"K1ABX", "K1A", "", "W1AW\r", " K1AB", "#"})
    EXPECT_FALSE(list.contains(call)) << call;
}

TEST(KnownCalls, FindsEachKindOfEditInByteOrderAndNeverTheCallItself) {
  KnownCalls list;
  list.load(kSmallList);
  const Calls nearK1ABC = {"1KABC", "K1AB", "K1ABCD", "K1ABD", "K1ABE", "K1ACB", "K1XBC", "N1ABC"};
  EXPECT_EQ(listedNear(list, "K1ABC"), nearK1ABC);
  EXPECT_EQ(listedNear(list, "k1aBc"), nearK1ABC);
  // Not listed: K1AB with one added, three with the last changed; K1ABCD is two edits away.
  EXPECT_EQ(listedNear(list, "K1ABX"), (Calls{"K1AB", "K1ABC", "K1ABD", "K1ABE"}));
  EXPECT_EQ(listedNear(list, "K1A"), (Calls{"K1AB"}));
  EXPECT_EQ(listedNear(list, "W1AW"), Calls{});
  EXPECT_EQ(listedNear(list, "W1AW/P"), Calls{});
  EXPECT_EQ(listedNear(list, "W1AWP"), (Calls{"W1AW"}));
  // A byte no call has, changed or dropped.
  EXPECT_EQ(listedNear(list, "W1?W"), (Calls{"W1AW"}));
  EXPECT_EQ(listedNear(list, "W1A\x80W"), (Calls{"W1AW"}));
  EXPECT_EQ(listedNear(list, ""), Calls{});
}

TEST(KnownCalls, HoldsCallsUpToTheLongestAndAnswersNothingBeforeALoad) {
  KnownCalls list;
  EXPECT_FALSE(list.contains("K1ABC"));
  EXPECT_EQ(listedNear(list, "K1ABC"), Calls{});
  list.load("ABCDEFGHIJKLMNO\nABCDEFGHIJKLMN\n");  // 15 and 14 characters
  EXPECT_TRUE(list.contains("abcdefghijklmno"));
  EXPECT_EQ(listedNear(list, "ABCDEFGHIJKLMN"), (Calls{"ABCDEFGHIJKLMNO"}));
  // N added inside, or O changed into N.
  EXPECT_EQ(listedNear(list, "ABCDEFGHIJKLMO"), (Calls{"ABCDEFGHIJKLMN", "ABCDEFGHIJKLMNO"}));
  EXPECT_EQ(listedNear(list, "BACDEFGHIJKLMNO"), (Calls{"ABCDEFGHIJKLMNO"}));
  EXPECT_EQ(listedNear(list, "ABCDEFGHIJKLMNX"), (Calls{"ABCDEFGHIJKLMN", "ABCDEFGHIJKLMNO"}));
  // 16 characters: one dropped gives a listed call, but no received call is that long.
  EXPECT_FALSE(list.contains("ABCDEFGHIJKLMNOP"));
  EXPECT_EQ(listedNear(list, "ABCDEFGHIJKLMNOP"), Calls{});
}

TEST(KnownCalls, LoadingAgainReplacesTheList) {
  KnownCalls list;
  list.load(kSmallList);
  const CallListReading r = list.load("G4ABC\n");
  EXPECT_EQ(r.calls, 1u);
  EXPECT_EQ(r.comments, 0u);
  EXPECT_FALSE(list.contains("K1ABC"));
  EXPECT_EQ(listedNear(list, "G4ABD"), (Calls{"G4ABC"}));
}

// ---- Hostile lists.

TEST(KnownCalls, LeavesOutEveryLineThatIsNoCallAndCountsIt) {
  std::string text;
  text += std::string(1'000'000, 'K') + "\n";     // a call far too long
  text += "ABCDEFGHIJKLMNOP\n";                   // 16 characters
  text += std::string(1'000'000, '\xFF') + "\n";  // a long line of 8-bit bytes
  text += std::string("K1\0ABC\n", 7);            // a NUL inside
  text +=
      "K1\xC3\x84"
      "BC\n";               // a letter of UTF-8
  text += "K1ABC K2DEF\n";  // two words
  text += "K1ABC,Name\n";   // a call-history line
  text += "K1ABC # a comment after a call\n";
  text += "K1-ABC\n";
  text += "\x1B[2J\n";  // a terminal's control text
  text += "W1AW\n";
  text += std::string(500'000, ' ') + "G4ABC" + std::string(500'000, '\t') + "\n";
  text += std::string(100'000, '/');  // the last line, with no line feed
  KnownCalls list;
  const CallListReading r = list.load(text);
  EXPECT_EQ(r.calls, 2u);
  EXPECT_EQ(r.tooLong, 3u);
  EXPECT_EQ(r.notCalls, 8u);
  EXPECT_EQ(r.comments, 0u);
  EXPECT_FALSE(r.cut);
  EXPECT_TRUE(list.contains("W1AW"));
  EXPECT_TRUE(list.contains("G4ABC"));
  EXPECT_FALSE(list.contains("K1ABC"));
  EXPECT_EQ(listedNear(list, "W1AX"), (Calls{"W1AW"}));
}

TEST(KnownCalls, AnEmptyListHoldsNothing) {
  for (std::string_view text : {"", "\n\n\n", "#\n# only comments\n", "   \r\n\t\n"}) {
    KnownCalls list;
    const CallListReading r = list.load(text);
    EXPECT_EQ(r.calls, 0u);
    EXPECT_EQ(list.size(), 0u);
    EXPECT_FALSE(list.contains("K1ABC"));
    EXPECT_EQ(listedNear(list, "K1ABC"), Calls{});
  }
}

// A list with one call a line, K0 to K999999 and then on, with `calls` calls.
std::string numberedCalls(std::size_t calls) {
  std::string text;
  text.reserve(calls * 9);
  for (std::size_t i = 0; i < calls; ++i) text += "K" + std::to_string(i) + "\n";
  return text;
}

// ---- A list read from a file, a piece at a time.

// Reads a list from a text in memory as the program reads it from a file.
CallListReading loadFromFile(KnownCalls& list, std::string_view text) {
  MemoryFiles files;
  files.add("calls", text);
  TextFile file;
  EXPECT_TRUE(file.open(files.openRegular("calls")));
  return list.load(file);
}

TEST(KnownCalls, AFileReadsAsTheSameText) {
  // Lines of every kind, over many pieces of the file, so that each kind is cut by the end of a
  // piece somewhere: a call, its CR LF, a long line and a comment among them.
  std::mt19937 rng(5);
  std::string text;
  while (text.size() < 600'000) {
    switch (rng() % 6) {
      case 0:
        text += "K" + std::to_string(rng() % 100000) + "\r\n";
        break;
      case 1:
        text += " W" + std::to_string(rng() % 100000) + " \n";
        break;
      case 2:
        text += std::string(rng() % 40, 'Q') + "\n";
        break;
      case 3:
        text += "# comment " + std::to_string(rng()) + "\n";
        break;
      case 4:
        text += "G" + std::to_string(rng() % 1000) + "/P x\n";
        break;
      default:
        text += "DL" + std::to_string(rng() % 10) + "ABC\n";
    }
  }
  text += "VP2MDX";  // no line feed at the end
  KnownCalls fromText, fromFile;
  const CallListReading a = fromText.load(text);
  const CallListReading b = loadFromFile(fromFile, text);
  EXPECT_EQ(a.calls, b.calls);
  EXPECT_EQ(a.repeats, b.repeats);
  EXPECT_EQ(a.comments, b.comments);
  EXPECT_EQ(a.tooLong, b.tooLong);
  EXPECT_EQ(a.notCalls, b.notCalls);
  EXPECT_FALSE(b.cut);
  EXPECT_FALSE(b.readError);
  EXPECT_GT(a.calls, 10'000u);
  EXPECT_GT(a.tooLong, 1'000u);
  EXPECT_TRUE(fromFile.contains("VP2MDX"));
  for (const char* call : {"K12345", "W777", "DL5ABC", "QQQQQQQQQQQQQQQ", "K1"})
    EXPECT_EQ(listedNear(fromText, call), listedNear(fromFile, call)) << call;
}

TEST(KnownCalls, StopsReadingWhenTheListIsFull) {
  const std::string full = numberedCalls(KnownCalls::kMaxCalls);
  const std::string text = full + "W1AW\nW1AX\n";
  for (const bool fromFile : {false, true}) {
    SCOPED_TRACE(fromFile ? "from a file" : "from a text");
    KnownCalls list;
    const CallListReading r = fromFile ? loadFromFile(list, text) : list.load(text);
    EXPECT_TRUE(r.cut);
    EXPECT_EQ(r.calls, KnownCalls::kMaxCalls);
    EXPECT_TRUE(list.contains("K999999"));
    EXPECT_FALSE(list.contains("W1AW"));
    EXPECT_EQ(listedNear(list, "K99999X"),
              (Calls{"K99999", "K999990", "K999991", "K999992", "K999993", "K999994", "K999995",
                     "K999996", "K999997", "K999998", "K999999"}));
    // The same list with nothing after its last call is not cut.
    EXPECT_FALSE((fromFile ? loadFromFile(list, full) : list.load(full)).cut);
  }
}

TEST(KnownCalls, AnEmptyFileHoldsNothing) {
  KnownCalls list;
  const CallListReading r = loadFromFile(list, "");
  EXPECT_EQ(r.calls, 0u);
  EXPECT_FALSE(r.cut);
  EXPECT_FALSE(list.contains("K1ABC"));
}

// ---- The set.

Calls setCalls(const CallSet& set, const std::vector<int>& places) {
  Calls calls;
  for (const int p : places) calls.emplace_back(set.call(p));
  return calls;
}

TEST(CallSet, GivesPlacesInTheOrderCallsWereAdded) {
  CallSet set;
  EXPECT_EQ(set.add("N1ABC"), 0);
  EXPECT_EQ(set.add("k1abd"), 1);
  EXPECT_EQ(set.add("K1ABC"), 2);
  EXPECT_EQ(set.add("W1AW"), 3);
  EXPECT_EQ(set.add("K1ABD"), 1);  // held already, in another case
  EXPECT_EQ(set.add(""), -1);
  EXPECT_EQ(set.add("ABCDEFGHIJKLMNOP"), -1);
  EXPECT_EQ(set.size(), 4u);
  EXPECT_EQ(set.call(1), "K1ABD");
  EXPECT_EQ(set.find("w1aw"), 3);
  EXPECT_EQ(set.find("K1ABX"), -1);
  EXPECT_TRUE(set.contains("n1abc"));
  EXPECT_FALSE(set.contains(""));

  std::vector<int> places{7};
  EXPECT_EQ(set.oneEditAway("K1ABC", places), 2u);
  EXPECT_EQ(places, (std::vector<int>{0, 1}));
  EXPECT_EQ(set.oneEditAway("k1abx", places), 2u);
  EXPECT_EQ(places, (std::vector<int>{1, 2}));
  EXPECT_EQ(set.oneEditAway("W1AW", places), 0u);
  EXPECT_EQ(set.oneEditAway("", places), 0u);
}

TEST(CallSet, StartsAgainWhenCleared) {
  CallSet set;
  for (int i = 0; i < 3000; ++i) set.add("W" + std::to_string(i));
  set.clear();
  EXPECT_EQ(set.size(), 0u);
  EXPECT_FALSE(set.contains("W1"));
  std::vector<int> places;
  EXPECT_EQ(set.oneEditAway("W1", places), 0u);
  EXPECT_EQ(set.add("W12"), 0);
  set.reserve(5000);  // a larger index, with W12 in it again
  EXPECT_EQ(set.add("W1"), 1);
  set.oneEditAway("W13", places);
  EXPECT_EQ(setCalls(set, places), (Calls{"W12", "W1"}));
}

TEST(CallSet, HoldsNoMoreThanItsBound) {
  CallSet set;
  for (std::size_t i = 0; i < CallSet::kMaxCalls; ++i)
    ASSERT_EQ(set.add("N" + std::to_string(i)), static_cast<int>(i));
  EXPECT_EQ(set.add("W1AW"), -1);
  EXPECT_EQ(set.add("N99999"), 99999);  // held already
  EXPECT_EQ(set.size(), CallSet::kMaxCalls);
  std::vector<int> places;
  set.oneEditAway("N9999X", places);
  EXPECT_EQ(setCalls(set, places), (Calls{"N9999", "N99990", "N99991", "N99992", "N99993", "N99994",
                                          "N99995", "N99996", "N99997", "N99998", "N99999"}));
}

// ---- Both searches against a plain scan.

// Calls of the shapes a log holds (prefix, area digit, suffix, portables), with many repeated
// characters and neighbours, and the texts to ask for: listed calls with one or two edits, in
// any case, with bytes no call has.
struct Shapes {
  std::mt19937 rng{11};
  char pick(std::string_view from) { return from[rng() % from.size()]; }
  std::string call() {
    static constexpr std::string_view kLetters = "AKNWDGF", kDigits = "0129";
    std::string c;
    for (unsigned i = 1 + rng() % 2; i > 0; --i) c += pick(kLetters);
    c += pick(kDigits);
    for (unsigned i = 1 + rng() % 3; i > 0; --i) c += pick(kLetters);
    switch (rng() % 8) {
      case 0:
        c += "/P";
        break;
      case 1:
        c = std::string(1, pick(kLetters)) + pick(kDigits) + "/" + c;
        break;
      case 2:
        c += pick(kLetters);
        c += c;  // a long call, up to 14
        break;
      case 3:
        c = ("VP2E/" + c + "/MM").substr(0, kLongestCall);  // the longest
        break;
      default:
        break;
    }
    return c;
  }
  std::string edited(std::string c) {
    static constexpr std::string_view kAny = "AKNWDGF0129/xa?\x80";
    for (unsigned edits = 1 + rng() % 2; edits > 0 && !c.empty(); --edits) {
      const std::size_t i = rng() % c.size();
      switch (rng() % 4) {
        case 0:
          c[i] = pick(kAny);
          break;
        case 1:
          c.insert(c.begin() + static_cast<std::ptrdiff_t>(i), pick(kAny));
          break;
        case 2:
          c.erase(i, 1);
          break;
        default:
          if (i + 1 < c.size()) std::swap(c[i], c[i + 1]);
      }
    }
    return c;
  }
};

Calls scanNear(const Calls& calls, std::string_view call) {
  Calls near;
  if (call.empty() || call.size() > kLongestCall) return near;
  for (const std::string& c : calls)
    if (oneEditApart(c, call)) near.push_back(c);
  return near;
}

TEST(OneEditSearches, GiveWhatAScanOfEveryCallGives) {
  Shapes shapes;
  Calls listed;
  std::string text;
  for (int i = 0; i < 3000; ++i) {
    std::string c = shapes.call();
    if (std::find(listed.begin(), listed.end(), c) == listed.end()) listed.push_back(c);
    text += c + "\n";
  }
  KnownCalls list, inOrder;
  ASSERT_EQ(list.load(text).calls, listed.size());
  CallSet set, reserved;
  reserved.reserve(listed.size());
  for (const std::string& c : listed) {
    set.add(c);
    reserved.add(c);
  }
  Calls sorted = listed;
  std::sort(sorted.begin(), sorted.end());
  std::string sortedText;  // a list in order, as the real one is
  for (const std::string& c : sorted) sortedText += c + "\n";
  ASSERT_EQ(inOrder.load(sortedText).calls, listed.size());

  int withNeighbours = 0;
  std::vector<int> places;
  for (int i = 0; i < 4000; ++i) {
    const std::string& from = listed[shapes.rng() % listed.size()];
    const std::string call = i % 4 == 0 ? from : shapes.edited(from);
    SCOPED_TRACE(call);
    const Calls expected = scanNear(sorted, call);
    EXPECT_EQ(listedNear(list, call), expected);
    EXPECT_EQ(listedNear(inOrder, call), expected);
    const Calls inPlaceOrder = scanNear(listed, call);
    set.oneEditAway(call, places);
    EXPECT_EQ(setCalls(set, places), inPlaceOrder);
    reserved.oneEditAway(call, places);
    EXPECT_EQ(setCalls(reserved, places), inPlaceOrder);
    std::string upper = call;
    for (char& c : upper) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    EXPECT_EQ(list.contains(call), std::binary_search(sorted.begin(), sorted.end(), upper));
    withNeighbours += !expected.empty();
  }
  EXPECT_GT(withNeighbours, 2000);  // the cases are not all empty answers
}

// ---- The real list.

// Debian's list of active calls, the release the answers below were found in by hand, with grep.
constexpr const char* kRealList = "/usr/share/hamradio-files/MASTER.SCP";
constexpr std::string_view kRealRelease = "# Release 2023.05.02.00";

TEST(RealList, AnswersAsFoundByHand) {
  std::FILE* f = std::fopen(kRealList, "r");
  if (!f) GTEST_SKIP() << "Debian's hamradio-files is not installed: no " << kRealList;
  char head[64] = {};
  const bool hasRelease = std::fgets(head, sizeof head, f) && std::fgets(head, sizeof head, f);
  std::rewind(f);
  if (!hasRelease || std::string_view(head).substr(0, kRealRelease.size()) != kRealRelease) {
    std::fclose(f);
    GTEST_SKIP() << kRealList << " is another release than " << kRealRelease;
  }
  TextFile file;
  file.open(f);
  KnownCalls list;
  const CallListReading r = list.load(file);
  EXPECT_EQ(r.calls, 85456u);  // its lines but the four "#" lines
  EXPECT_EQ(r.comments, 4u);
  EXPECT_EQ(r.repeats + r.tooLong + r.notCalls, 0u);

  EXPECT_TRUE(list.contains("W1AW"));
  EXPECT_TRUE(list.contains("ea8/dl2dxa/p"));
  EXPECT_FALSE(list.contains("K1ABC"));
  EXPECT_EQ(listedNear(list, "W1AW"),
            (Calls{"K1AW", "N1AW",  "W1AA", "W1AD", "W1AGW", "W1AH", "W1AL", "W1AM",
                   "W1AN", "W1AO",  "W1AP", "W1AQ", "W1AU",  "W1AX", "W1OW", "W1TW",
                   "W1VW", "W1XAW", "W1YW", "W2AW", "W3AW",  "W4AW", "W7AW", "W8AW"}));
  EXPECT_EQ(listedNear(list, "K1ABC"),
            (Calls{"K1ABB", "K1AEC", "K1AFC", "K1APC", "K1RBC", "K4ABC", "K7ABC"}));
  EXPECT_EQ(listedNear(list, "g4abc"),
            (Calls{"F4ABC", "G4ABX", "G4AJC", "G4MBC", "G4OBC", "G4SBC", "K4ABC"}));
  EXPECT_EQ(listedNear(list, "DL1ABC"), (Calls{"DL1AB", "DL1ABR", "DL1AVC", "DL1AWC", "DL7ABC"}));
  EXPECT_EQ(listedNear(list, "4X5KE/4"), (Calls{"4X5KE/2", "4X5KE/3"}));
  EXPECT_EQ(listedNear(list, "4X5KE/2"), (Calls{"4X5KE/3", "4X75KE/2"}));
  EXPECT_EQ(listedNear(list, "VP2MDY"), (Calls{"VP2MDX"}));
}

}  // namespace
}  // namespace qvn
