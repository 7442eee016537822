// What the HTML report's files share: the page text as it is built with its one escaping of
// text, the run as the page reads it, the band palette and the UTC times of the page.
#pragma once

#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/console.h"
#include "export/log_view.h"
#include "reader/run_model.h"

namespace qvn::html {

// Appends text to markup: & < " ' and ] as references (> as it is, which text and quoted
// attributes take; no text then holds "]]>"), and each character that a page may not
// hold (a control character other than tab, line feed and carriage return, a C1 control, a
// non-character: U+FDD0 to U+FDEF and the last two code points of every plane) as U+FFFD. A
// byte that is not part of valid UTF-8 is read as validUtf8 reads it, as Latin-1, so that
// escaping any bytes gives what escaping their validUtf8 text gives. The only way text reaches
// the page.
void appendEscaped(std::string& out, std::string_view text);

// A text read in pieces: up to `size` bytes from `offset` on into `into`; gives how many, 0 at
// its end.
using TextReader = std::function<std::size_t(std::size_t offset, char* into, std::size_t size)>;

// The page as it is built, by appending only: kept whole in memory, or written out to a sink
// in blocks as it grows, so that a page the size of a long report needs no room of its size.
class Page {
 public:
  explicit Page(std::size_t capacity);
  explicit Page(Sink& to);
  // Markup written by this program, as it is.
  template <std::size_t N>
  Page& raw(const char (&markup)[N]) {  // a literal: its length known here
    put(markup, N - 1);
    return *this;
  }
  Page& raw(std::string_view markup) {
    put(markup.data(), markup.size());
    return *this;
  }
  // Text, escaped.
  Page& text(std::string_view text);
  // Text read in pieces, escaped as it comes: as text() of the whole of it.
  Page& textRead(const TextReader& read);
  Page& num(long long n);
  // A number to one decimal, as the report writes percentages.
  Page& decimal1(double x);
  // A coordinate of a chart: to one decimal, without a trailing ".0".
  Page& coord(double x);
  // The riser of a step: the points x,from and x,to, each after a blank.
  Page& riser(double x, double from, double to);
  // A stroke of a path along a line: "M", x0 as coord() writes it, `along` (the line's y and
  // the command to its end, such as " 25H"), then x1.
  Page& stroke(double x0, std::string_view along, double x1);
  // The page kept in memory; a page written to a sink gives what it has not written yet.
  std::string take();
  // A page written to a sink: writes what is left.
  void finish() { writeOut(); }

 private:
  static constexpr std::size_t kBlock = 1 << 16;
  // A page written to a sink holds up to two and a half blocks: its whole blocks go out when
  // it has no room for the next piece.
  void put(const char* data, std::size_t n) {
    if (n > capacity_ - size_) makeRoom(n);
    std::memcpy(bytes_.get() + size_, data, n);
    size_ += n;
  }
  // Where the next n bytes go, with room made for them; the caller adds what it wrote to size_.
  char* room(std::size_t n) {
    if (n > capacity_ - size_) makeRoom(n);
    return bytes_.get() + size_;
  }
  // Room for n more bytes: the whole blocks held written out first (a page written to a sink),
  // else more memory.
  void makeRoom(std::size_t n);
  void writeBlocks();  // the whole blocks held
  void writeOut();     // all that is held
  std::unique_ptr<char[]> bytes_;
  std::size_t size_ = 0, capacity_ = 0;
  Sink* to_ = nullptr;
};

// ---- the run as the page reads it

// What the page shows of the run beyond its model.
using PageRun = RunEnd;

// The UTC minute (since 1970-01-01 00:00) of minute `minute` of day `day`, when the day is
// known and its year has four digits: the times the page shows. nullopt otherwise.
std::optional<long> utcMinute(std::optional<long> day, long minute);
// The same for minute m of the run's timeline.
inline std::optional<long> timelineTime(const Figures& f, long m) {
  return utcMinute(f.firstday, m);
}
// The first minute of an hour slot of the rate tables: the slot's day counted from the first
// counted QSO's slot. nullopt when no QSO was placed in a slot.
std::optional<long> hourTime(const RunModel& m, int slot);
// "2024-11-23T00:00Z" for a UTC minute.
std::string utcText(long minute);
// The name of a country as the report shows it: a marked prefix keeps its star.
std::string_view countryName(const FixedText<12>& name);

// ---- bands: the six bands of the report, 160 m first, and the one palette of the page

constexpr int kBands = 6;
constexpr const char* kBandNames[kBands] = {"160", "80", "40", "20", "15", "10"};
// The band's index in kBandNames, or -1.
int bandIndex(std::string_view band);

// ---- UTC times as the page writes them

// "2024-11-23 14:05"
void appendTime(Page& page, long minute);
// "2024-11-23"
void appendDate(Page& page, long minute);
// "1405", as the report writes a time of day.
void appendClock(Page& page, long minute);
// A span of minutes: "3 h 05 min", "45 min".
void appendDuration(Page& page, long long minutes);

// The style sheet of the page; and, after it on a page whose log uses bands above 10 m, their
// colours.
extern const char* const kStyle;
extern const char* const kVhfStyle;

}  // namespace qvn::html
