// The HTML report's shared pieces: escaping, numbers, reading the document, UTC times and the
// style sheet (light, dark under the reader's dark scheme, and for print).
#include "export/html_page.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "base/markup_text.h"

namespace qvn::html {

void appendEscaped(std::string& out, std::string_view text) {
  if (text.size() < 32 && markup::plainText(text)) {  // most of the short texts need nothing
    out.append(text);
    return;
  }
  std::size_t o = out.size(), i = 0;
  while (i < text.size()) {
    const std::size_t left = text.size() - i;
    out.resize(o + left + left / 8 + markup::kEscapeRoom + 1);
    i = markup::escapeSome(text, i, out.data(), o, out.size());
  }
  out.resize(o);
}

Page::Page(std::size_t capacity)
    : bytes_(std::make_unique_for_overwrite<char[]>(capacity)), capacity_(capacity) {}

Page::Page(Sink& to)
    : bytes_(std::make_unique_for_overwrite<char[]>(2 * kBlock + kBlock / 2)),
      capacity_(2 * kBlock + kBlock / 2),
      to_(&to) {}

void Page::makeRoom(std::size_t n) {
  if (to_ && size_ >= kBlock) writeBlocks();
  if (n <= capacity_ - size_) return;
  const std::size_t capacity = std::max(capacity_ * 2, size_ + n);
  auto bytes = std::make_unique_for_overwrite<char[]>(capacity);
  std::memcpy(bytes.get(), bytes_.get(), size_);
  bytes_ = std::move(bytes);
  capacity_ = capacity;
}

void Page::writeOut() {
  if (to_ == nullptr || size_ == 0) return;
  to_->write(bytes_.get(), size_);
  size_ = 0;
}

void Page::writeBlocks() {
  // Whole blocks, so that the file is written in whole blocks from its start, as the report.
  const std::size_t whole = size_ / kBlock * kBlock;
  to_->write(bytes_.get(), whole);
  std::memmove(bytes_.get(), bytes_.get() + whole, size_ - whole);
  size_ -= whole;
}

std::string Page::take() {
  std::string out(bytes_.get(), size_);
  size_ = 0;
  return out;
}

Page& Page::text(std::string_view text) {
  if (text.size() < 32 && markup::plainText(text)) return raw(text);
  std::size_t i = 0;
  while (i < text.size()) {
    if (to_) {
      // A page written to a sink escapes up to a little past its block's end, so that only
      // those few bytes move to the front when the block goes out.
      if (size_ >= kBlock) writeBlocks();
      i = markup::escapeSome(text, i, bytes_.get(), size_, kBlock + markup::kEscapeRoom + 1);
      continue;
    }
    // A page in memory makes room for the whole text.
    const std::size_t left = text.size() - i;
    const std::size_t want = left + left / 8;
    if (capacity_ - size_ <= want + markup::kEscapeRoom) makeRoom(want + markup::kEscapeRoom + 1);
    i = markup::escapeSome(text, i, bytes_.get(), size_, capacity_);
  }
  if (to_ && size_ >= kBlock) writeBlocks();
  return *this;
}

namespace {

// The bytes at the end of a piece of text that may begin a character whose other bytes the
// piece does not hold: they wait for the next piece.
std::size_t unfinishedCharacter(const char* bytes, std::size_t size) {
  for (std::size_t k = 1; k <= 3 && k <= size; ++k) {
    const auto b = static_cast<unsigned char>(bytes[size - k]);
    if ((b & 0xC0) == 0x80) continue;  // a continuation byte
    const std::size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    return length > k ? k : 0;
  }
  return 0;
}

}  // namespace

Page& Page::textRead(const TextReader& read) {
  // A piece ends before a character that it does not hold whole: escaping the pieces then
  // gives what escaping the whole text gives.
  constexpr std::size_t kPiece = kBlock;
  const auto buffer = std::make_unique_for_overwrite<char[]>(kPiece + 4);
  std::size_t held = 0, offset = 0;
  for (;;) {
    const std::size_t got = read(offset, buffer.get() + held, kPiece);
    offset += got;
    const std::size_t size = held + got;
    const std::size_t shown = got == 0 ? size : size - unfinishedCharacter(buffer.get(), size);
    text(std::string_view(buffer.get(), shown));
    held = size - shown;
    std::memmove(buffer.get(), buffer.get() + shown, held);
    if (got == 0) return *this;
  }
}

namespace {

// The digit pairs 00 to 99, for numbers written two digits at a time.
constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes n (below 10000) at `at` as to_chars does, without leading zeros; gives the end.
inline char* writeSmall(char* at, std::uint32_t n) {
  std::uint32_t low = n;
  if (n >= 100) {
    const std::uint32_t high = n / 100;
    low = n - high * 100;
    if (high < 10) {
      *at++ = static_cast<char>('0' + high);
    } else {
      std::memcpy(at, kPairs + 2 * high, 2);
      at += 2;
    }
    std::memcpy(at, kPairs + 2 * low, 2);
    return at + 2;
  }
  if (low < 10) {
    *at = static_cast<char>('0' + low);
    return at + 1;
  }
  std::memcpy(at, kPairs + 2 * low, 2);
  return at + 2;
}

}  // namespace

Page& Page::num(long long n) {
  char* const at = room(24);
  // Most of a page's numbers are counts and minutes below 10000: two digits at a time.
  char* const end = n >= 0 && n < 10000 ? writeSmall(at, static_cast<std::uint32_t>(n))
                                        : std::to_chars(at, at + 24, n).ptr;
  size_ += static_cast<std::size_t>(end - at);
  return *this;
}

Page& Page::decimal1(double x) {
  char t[400];  // room for the largest double in full
  const auto written = std::to_chars(t, t + sizeof t, x, std::chars_format::fixed, 1);
  put(t, written.ec == std::errc() ? static_cast<std::size_t>(written.ptr - t) : 0);
  return *this;
}

namespace {

// Writes x to one decimal, without a trailing ".0", at `at` (room for 24 bytes); gives the end.
char* writeCoordinate(char* at, double x) {
  // Tenths as a whole number: no locale and no float formatting, since a chart writes
  // thousands of these.
  long long tenths = static_cast<long long>(x * 10.0 + (x < 0 ? -0.5 : 0.5));
  if (tenths < 0) {
    *at++ = '-';
    tenths = -tenths;
  }
  if (tenths < 100000) {  // a chart's coordinates, below 10000: two digits at a time
    // In unsigned 32-bit arithmetic: the divisions by constants are the cheapest there.
    const auto t = static_cast<std::uint32_t>(tenths);
    const std::uint32_t whole = t / 10, tenth = t - whole * 10;
    at = writeSmall(at, whole);
    if (tenth != 0) {
      at[0] = '.';
      at[1] = static_cast<char>('0' + tenth);
      at += 2;
    }
    return at;
  }
  at = std::to_chars(at, at + 20, tenths / 10).ptr;
  if (tenths % 10 != 0) {
    *at++ = '.';
    *at++ = static_cast<char>('0' + tenths % 10);
  }
  return at;
}

}  // namespace

Page& Page::coord(double x) {
  char* const at = room(24);
  size_ += static_cast<std::size_t>(writeCoordinate(at, x) - at);
  return *this;
}

Page& Page::stroke(double x0, std::string_view along, double x1) {
  char* const t = room(49 + along.size());
  char* at = t;
  *at++ = 'M';
  at = writeCoordinate(at, x0);
  std::memcpy(at, along.data(), along.size());
  at = writeCoordinate(at + along.size(), x1);
  size_ += static_cast<std::size_t>(at - t);
  return *this;
}

Page& Page::riser(double x, double from, double to) {
  char* const t = room(96);
  char* at = t;
  *at++ = ' ';
  char* const xAt = at;
  at = writeCoordinate(at, x);
  const std::size_t xSize = static_cast<std::size_t>(at - xAt);
  *at++ = ',';
  at = writeCoordinate(at, from);
  *at++ = ' ';
  std::memcpy(at, xAt, xSize);
  at += xSize;
  *at++ = ',';
  at = writeCoordinate(at, to);
  size_ += static_cast<std::size_t>(at - t);
  return *this;
}

int bandIndex(std::string_view band) {
  // By the name's length and first digit, since every row of a table asks for each band.
  if (band.size() == 3) return band == "160" ? 0 : -1;
  if (band.size() != 2) return -1;
  const char second = band[1];
  switch (band[0]) {
    case '8':
      return second == '0' ? 1 : -1;
    case '4':
      return second == '0' ? 2 : -1;
    case '2':
      return second == '0' ? 3 : -1;
    case '1':
      return second == '5' ? 4 : second == '0' ? 5 : -1;
    default:
      return -1;
  }
}

namespace {

// The proleptic Gregorian date of a day since 1970-01-01.
void civilFromDays(long z, long& y, long& m, long& d) {
  z += 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long doe = z - era * 146097;
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y = yoe + era * 400 + (m <= 2);
}

long floorDiv(long a, long b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

void appendTwo(Page& page, long n) {
  const char t[2] = {static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10)};
  page.raw(std::string_view(t, 2));
}

}  // namespace

std::optional<long> utcMinute(std::optional<long> day, long minute) {
  if (!day) return std::nullopt;
  const long d = *day + floorDiv(minute, 1440);
  long y, m, dd;
  civilFromDays(d, y, m, dd);
  if (y < 0 || y > 9999) return std::nullopt;
  return d * 1440 + (minute - floorDiv(minute, 1440) * 1440);
}

std::optional<long> hourTime(const RunModel& m, int slot) {
  if (!m.figures.firstday || m.hours.firsthourslot == 0) return std::nullopt;
  auto dayOfSlot = [](int k) { return (k + 21) / 24; };  // slots 1-2: day 0; 3-26: day 1 ...
  const long d = *m.figures.firstday + dayOfSlot(slot) - dayOfSlot(m.hours.firsthourslot);
  return utcMinute(d, static_cast<long>(Hourprefixes[slot]) * 60);
}

std::string utcText(long minute) {
  Page p(24);
  long y, m, d;
  civilFromDays(floorDiv(minute, 1440), y, m, d);
  appendTwo(p, y / 100);  // a four-digit year: the page's times have one
  appendTwo(p, y % 100);
  p.raw("-");
  appendTwo(p, m);
  p.raw("-");
  appendTwo(p, d);
  const long inDay = minute - floorDiv(minute, 1440) * 1440;
  p.raw("T");
  appendTwo(p, inDay / 60);
  p.raw(":");
  appendTwo(p, inDay % 60);
  p.raw("Z");
  return p.take();
}

std::string_view countryName(const FixedText<12>& name) { return name.view(); }

void appendDate(Page& page, long minute) {
  long y, m, d;
  civilFromDays(floorDiv(minute, 1440), y, m, d);
  page.num(y).raw("-");
  appendTwo(page, m);
  page.raw("-");
  appendTwo(page, d);
}

void appendClock(Page& page, long minute) {
  const long inDay = minute - floorDiv(minute, 1440) * 1440;
  appendTwo(page, inDay / 60);
  appendTwo(page, inDay % 60);
}

void appendTime(Page& page, long minute) {
  appendDate(page, minute);
  const long inDay = minute - floorDiv(minute, 1440) * 1440;
  page.raw(" ");
  appendTwo(page, inDay / 60);
  page.raw(":");
  appendTwo(page, inDay % 60);
}

void appendDuration(Page& page, long long minutes) {
  if (minutes >= 60) {
    page.num(minutes / 60).raw(" h ");
    appendTwo(page, static_cast<long>(minutes % 60));
  } else {
    page.num(minutes);
  }
  page.raw(" min");
}

// The band colours are Okabe and Ito's, told apart by readers with any common colour
// blindness; each band keeps its colour in every chart.
const char* const kStyle = R"css(
:root{color-scheme:light dark;--bg:#fff;--fg:#1d2127;--muted:#59616b;--line:#d3d8de;--panel:#f3f5f7;--grid:#e4e7eb;--off:#d9dde2;--shade:#0072b2;--warn:#fff4e0;--warnline:#d55e00;
--b160:#cc79a7;--b80:#0072b2;--b40:#009e73;--b20:#e69f00;--b15:#d55e00;--b10:#56b4e9;--run:#0072b2;--sp:#e69f00}
@media (prefers-color-scheme:dark){:root{--bg:#15181c;--fg:#e7e9ec;--muted:#a0a8b2;--line:#3b424a;--panel:#1f2328;--grid:#2d333a;--off:#3a4048;--shade:#56b4e9;--warn:#3a2a18;--run:#56b4e9}}
@media print{:root{--bg:#fff;--fg:#000;--muted:#444;--line:#bbb;--panel:#f3f3f3;--grid:#ddd;--off:#d9d9d9;--shade:#0072b2;--warn:#fff4e0}}
*{box-sizing:border-box}
html{background:var(--bg);color:var(--fg);-webkit-text-size-adjust:100%}
body{margin:0 auto;max-width:64rem;padding:1rem;font:15px/1.45 system-ui,-apple-system,"Segoe UI",Roboto,"Helvetica Neue",Arial,sans-serif;overflow-wrap:anywhere}
h1{font-size:1.6rem;margin:.2rem 0}
h2{font-size:1.25rem;margin:2rem 0 .6rem;border-bottom:1px solid var(--line);padding-bottom:.2rem}
h3{font-size:1.02rem;margin:0 0 .3rem}
p{margin:.4rem 0}
.sub,.note{color:var(--muted)}
.stopped{background:var(--warn);border-left:4px solid var(--warnline);padding:.6rem .9rem;margin:.8rem 0}
.stopped h2{margin:0;border:0;font-size:1.15rem}
.stopped pre{margin:.4rem 0 0;white-space:pre-wrap}
.key{display:grid;grid-template-columns:repeat(auto-fill,minmax(9.5rem,1fr));gap:.5rem;margin:.8rem 0;padding:0}
.key div{background:var(--panel);border-radius:6px;padding:.45rem .65rem;min-width:0}
.key dt{font-size:.78rem;color:var(--muted)}
.key dd{margin:0;font-size:1.1rem;font-weight:600}
.key dd small{display:block;font-size:.76rem;font-weight:400;color:var(--muted)}
figure{margin:0 0 1.6rem;break-inside:avoid}
.scroll{overflow-x:auto;max-width:100%}
.chart svg{display:block;width:100%;height:auto;min-width:540px}
.chart text{fill:var(--fg);font-size:12px}
.chart .small{font-size:10.5px}
.chart .muted{fill:var(--muted)}
.chart .big{font-size:13px;font-weight:600}
.chart .axis{stroke:var(--muted);stroke-width:1}
.chart .grid{stroke:var(--grid);stroke-width:1}
.chart .line{fill:none;stroke:var(--fg);stroke-width:2;stroke-linejoin:round}
.chart .mline{fill:none;stroke:var(--b80);stroke-width:2;stroke-linejoin:round}
.chart .window{fill:var(--shade);fill-opacity:.16;stroke:var(--shade);stroke-opacity:.6}
.chart .best{fill:none;stroke:var(--fg);stroke-width:1.5;stroke-dasharray:5 3}
.chart .on{fill:var(--fg)}
.chart .off{fill:var(--off)}
.chart .idle{fill:var(--panel)}
.chart .hbar{fill:var(--muted)}
.chart .lane{fill:var(--panel)}
.chart .hop{fill:none;stroke:var(--muted);stroke-width:1;stroke-opacity:.7}
.b160{fill:var(--b160)}.b80{fill:var(--b80)}.b40{fill:var(--b40)}.b20{fill:var(--b20)}.b15{fill:var(--b15)}.b10{fill:var(--b10)}.bx{fill:var(--muted)}
.fit{container-type:inline-size}
.fit svg{display:none;width:100%;height:auto;min-width:0}
.fit svg.l-wide{display:block}
@container (max-width:463.98px){.fit svg.l-wide{display:none}.fit svg.l-phone{display:block}}
@container (min-width:464px) and (max-width:735.98px){.fit svg.l-wide{display:none}.fit svg.l-tablet{display:block}}
.fit text{font-size:12px}
.fit .small{font-size:11px}
.fit .big{font-size:13px}
.chart path.run{fill:none;stroke:var(--run);stroke-width:16}
.chart path.sp{fill:none;stroke:var(--sp);stroke-width:8}
.chart path.unk{fill:none;stroke:var(--muted);stroke-width:4}
.keys{display:flex;flex-wrap:wrap;gap:.15rem .9rem;margin:0 0 .35rem;padding:0;list-style:none;font-size:.82rem;color:var(--muted)}
.sw{display:inline-block;width:.7rem;height:.7rem;margin-right:.3rem;vertical-align:-.05rem;border-radius:2px}
.sw.b160{background:var(--b160)}.sw.b80{background:var(--b80)}.sw.b40{background:var(--b40)}.sw.b20{background:var(--b20)}.sw.b15{background:var(--b15)}.sw.b10{background:var(--b10)}.sw.bx{background:var(--muted)}
.sw.run{background:var(--run)}
.sw.sp{background:var(--sp);height:.4rem;vertical-align:.1rem}
.sw.unk{background:var(--muted);height:.2rem;vertical-align:.2rem}
table{border-collapse:collapse;margin:.2rem 0 1.4rem;font-variant-numeric:tabular-nums;font-size:.92rem}
caption{text-align:left;font-weight:600;padding:.2rem 0 .3rem}
th,td{padding:.18rem .55rem;border-bottom:1px solid var(--line);text-align:right;white-space:nowrap}
th:first-child,td.t{text-align:left}
td.t{white-space:normal}
table.words th,table.words td{text-align:left}
thead th{border-bottom:2px solid var(--line);font-weight:600}
tfoot td,tfoot th{border-top:2px solid var(--line);font-weight:600}
details{margin:1.6rem 0}
summary{font-weight:600;cursor:pointer}
pre{font:12.5px/1.35 ui-monospace,"DejaVu Sans Mono",Menlo,Consolas,monospace;overflow-x:auto;background:var(--panel);padding:.6rem;border-radius:6px}
footer{margin-top:2rem;font-size:.8rem;color:var(--muted)}
@media print{body{max-width:none;padding:0;font-size:10pt}.scroll{overflow:visible}.chart svg{min-width:0}table{break-inside:auto}tr{break-inside:avoid}h2{break-after:avoid}*{-webkit-print-color-adjust:exact;print-color-adjust:exact}}
@page{margin:14mm 12mm}
)css";

// --modern: the colours of the bands above 10 m, on a page whose log uses such bands: Okabe and
// Ito's yellow, then five of Tol's muted colours, each band named in the legends beside them.
const char* const kVhfStyle = R"css(
:root{--v0:#f0e442;--v1:#882255;--v2:#44aa99;--v3:#999933;--v4:#332288;--v5:#ddcc77}
@media (prefers-color-scheme:dark){:root{--v1:#cc6677;--v4:#8877cc}}
.v0{fill:var(--v0)}.v1{fill:var(--v1)}.v2{fill:var(--v2)}.v3{fill:var(--v3)}.v4{fill:var(--v4)}.v5{fill:var(--v5)}
.sw.v0{background:var(--v0)}.sw.v1{background:var(--v1)}.sw.v2{background:var(--v2)}.sw.v3{background:var(--v3)}.sw.v4{background:var(--v4)}.sw.v5{background:var(--v5)}
)css";

}  // namespace qvn::html
