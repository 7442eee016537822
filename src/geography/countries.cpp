// The country file read in full and the lookup of a call on the CQ/WAE or DXCC list: the reader
// of records and aliases, the two alias maps, and the portable rules of a call.
#include "geography/countries.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

namespace qvn {

namespace {

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
// Blanks, tabs, line ends and every other control byte: ignored inside an alias list.
bool isBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool sameUpper(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (upper(a[i]) != upper(b[i])) return false;
  return true;
}

// Puts the letters a-z of eight bytes in upper case at once; true when one of them is a '/'.
bool upperWordHasSlash(std::uint64_t& w) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
  const std::uint64_t x = w;
  const std::uint64_t low7 = x & ~kHigh;
  const std::uint64_t fromA = low7 + kOnes * (0x80 - 'a');      // high bit: at least 'a'
  const std::uint64_t pastZ = low7 + kOnes * (0x80 - 'z' - 1);  // high bit: past 'z'
  w = x ^ ((fromA & ~pastZ & ~x & kHigh) >> 2);                 // 0x80 >> 2: the 0x20 of case
  const std::uint64_t t = x ^ (kOnes * '/');
  return ((t - kOnes) & ~t & kHigh) != 0;  // a byte of t is 0
}

// Puts a key's text of `length` characters in upper case; true when it holds a '/'. A byte of a
// key is a character of the text, a 0 after it, or its length (below 16): none is taken for a
// letter or a '/'.
bool upperKeyHasSlash(TextKey& key, std::size_t length) {
  const bool low = upperWordHasSlash(key.lo);
  return length > 8 ? upperWordHasSlash(key.hi) || low : low;  // the high word: length only
}

// A whole number from lo to hi written as digits only (a leading zero allowed: "05"); 0 else.
int zoneNumber(std::string_view s, int lo, int hi) {
  if (s.empty() || s.size() > 3) return 0;
  int v = 0;
  for (char c : s) {
    if (!isDigit(c)) return 0;
    v = v * 10 + (c - '0');
  }
  return v >= lo && v <= hi ? v : 0;
}

bool readNumber(std::string_view s, double& v) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && end == s.data() + s.size() && std::isfinite(v);
}

// The DXCC parent of each '*' entity, by main prefix, as the contest rules give them.
struct StarParent {
  std::string_view prefix, parent;
};
constexpr StarParent kStarParents[] = {
    {"4U1V", "OE"}, {"GM/s", "GM"}, {"IG9", "I"}, {"IT9", "I"}, {"JW/b", "JW"}, {"TA1", "TA"},
};

}  // namespace

// ---- Continents

std::string_view continentCode(Continent c) {
  switch (c) {
    case Continent::NA:
      return "NA";
    case Continent::SA:
      return "SA";
    case Continent::EU:
      return "EU";
    case Continent::AF:
      return "AF";
    case Continent::AS:
      return "AS";
    case Continent::OC:
      return "OC";
    case Continent::Unknown:
      break;
  }
  return "";
}

Continent continentOfCode(std::string_view code) {
  if (code.size() != 2) return Continent::Unknown;
  const char a = upper(code[0]), b = upper(code[1]);
  for (Continent c :
       {Continent::NA, Continent::SA, Continent::EU, Continent::AF, Continent::AS, Continent::OC}) {
    const std::string_view t = continentCode(c);
    if (t[0] == a && t[1] == b) return c;
  }
  return Continent::Unknown;
}

// ---- The parts of a call

// The portable and licence parts are of one to three characters: told apart by their length
// and characters, with no list to walk.
CallPartKind callPartKind(std::string_view part) {
  switch (part.size()) {
    case 1:
      switch (part[0]) {
        case 'P':
        case 'M':
        case 'A':
        case 'J':
        case 'E':
          return CallPartKind::Portable;
        case 'N':
        case 'T':
          return CallPartKind::LicenceMarker;
        default:
          return isDigit(part[0]) ? CallPartKind::AreaDigit : CallPartKind::Call;
      }
    case 2: {
      const char a = part[0], b = part[1];
      if (a == 'L' && b == 'H') return CallPartKind::Portable;
      if ((a == 'A' && (b == 'G' || b == 'E')) || (a == 'K' && b == 'T'))
        return CallPartKind::LicenceMarker;
      if ((a == 'M' || a == 'A') && b == 'M') return CallPartKind::Maritime;
      return CallPartKind::Call;
    }
    case 3:
      return part == "QRP" ? CallPartKind::Portable : CallPartKind::Call;
    default:
      return CallPartKind::Call;
  }
}

bool readCallParts(std::string_view call, CallParts& parts) {
  parts.whole = parts.kept = parts.home = parts.location = {};
  parts.areaDigit = 0;
  parts.maritime = false;
  if (call.empty() || call.size() > CallParts::kMaxCall) return false;
  bool parted = false;
  for (std::size_t i = 0; i < call.size(); ++i) {
    parts.text[i] = upper(call[i]);
    parted = parted || call[i] == '/';
  }
  parts.whole = std::string_view(parts.text, call.size());
  if (!parted) {  // most calls: one part, the home call
    parts.kept = parts.home = parts.whole;
    return true;
  }
  // The parts between slashes, in one pass: the kept ones copied, the Call parts' places noted
  // (at most half the call's characters, and mostly one or two).
  const char* const text = parts.text;
  const std::size_t size = call.size();
  std::uint8_t callAt[CallParts::kMaxCall / 2 + 1], callSize[CallParts::kMaxCall / 2 + 1];
  std::size_t callCount = 0, keptLength = 0;
  for (std::size_t begin = 0; begin <= size;) {
    std::size_t end = begin;
    while (end < size && text[end] != '/') ++end;
    const std::string_view part(text + begin, end - begin);
    const bool first = begin == 0;
    const std::size_t at = begin;
    begin = end + 1;
    if (part.empty()) continue;
    const CallPartKind kind = first ? CallPartKind::Call : callPartKind(part);
    if (kind == CallPartKind::Portable || kind == CallPartKind::LicenceMarker) continue;
    if (keptLength > 0) parts.keptText[keptLength++] = '/';
    std::memcpy(parts.keptText + keptLength, part.data(), part.size());
    keptLength += part.size();
    if (kind == CallPartKind::AreaDigit) parts.areaDigit = part[0];
    if (kind == CallPartKind::Maritime) parts.maritime = true;
    if (kind == CallPartKind::Call) {
      callAt[callCount] = static_cast<std::uint8_t>(at);
      callSize[callCount++] = static_cast<std::uint8_t>(part.size());
    }
  }
  parts.kept = std::string_view(parts.keptText, keptLength);
  const auto callPart = [&](std::size_t i) {
    return std::string_view(text + callAt[i], callSize[i]);
  };
  std::size_t location = callCount;
  if (callCount >= 2) {
    location = 0;
    for (std::size_t i = 1; i < callCount; ++i)
      if (callSize[i] < callSize[location]) location = i;
    parts.location = callPart(location);
  }
  for (std::size_t i = 0; i < callCount; ++i) {
    if (i != location && callSize[i] > parts.home.size()) parts.home = callPart(i);
  }
  return true;
}

std::size_t replaceAreaDigit(std::string_view text, char digit, char* out) {
  std::size_t i = 0;
  while (i < text.size() && !isLetter(text[i])) ++i;
  while (i < text.size() && !isDigit(text[i])) ++i;
  if (i == text.size()) {
    std::copy(text.begin(), text.end(), out);
    return text.size();
  }
  std::size_t end = i;
  while (end < text.size() && isDigit(text[end])) ++end;
  std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(i), out);
  out[i] = digit;
  std::copy(text.begin() + static_cast<std::ptrdiff_t>(end), text.end(), out + i + 1);
  return text.size() - (end - i) + 1;
}

// ---- Problems

std::string countryFileProblemText(const CountryFileProblem& problem) {
  std::string where = problem.line > 0 ? "line " + std::to_string(problem.line) + ": " : "";
  switch (problem.kind) {
    case CountryFileProblem::Kind::NoRecord:
      return "holds no country record";
    case CountryFileProblem::Kind::CutAtEnd:
      return where + "the end of the file cuts the last country record short";
    case CountryFileProblem::Kind::ShortRecord:
      return where + "a country record with fewer than eight fields, skipped";
    case CountryFileProblem::Kind::BadField:
      return where + "a zone, continent, position or main prefix that does not read";
    case CountryFileProblem::Kind::BadOverride:
      return where + "an alias's zone, continent, position or time override that does not read";
    case CountryFileProblem::Kind::TooManyAliases:
      return where + "more aliases than are kept; the rest are left out";
  }
  return where;
}

// ---- The reader

// What a byte is to an alias list.
enum CharClass : std::uint8_t {
  kPlain,      // held by an alias as it is
  kBlank,      // a blank, a line end or any other control byte: dropped
  kSeparator,  // ',' or ';'
  kOpener,     // ( [ { < ~: the start of an override
  kLower,      // a lower-case letter: held in upper case
};
constexpr std::array<std::uint8_t, 256> kCharClasses = [] {
  std::array<std::uint8_t, 256> t{};
  for (int c = 0; c < 256; ++c) {
    if (c <= ' ') {
      t[c] = kBlank;
    } else if (c == ',' || c == ';') {
      t[c] = kSeparator;
    } else if (c == '(' || c == '[' || c == '{' || c == '<' || c == '~') {
      t[c] = kOpener;
    } else if (c >= 'a' && c <= 'z') {
      t[c] = kLower;
    }
  }
  return t;
}();
std::uint8_t classOf(char c) { return kCharClasses[static_cast<unsigned char>(c)]; }

char closerOf(char open) {
  switch (open) {
    case '(':
      return ')';
    case '[':
      return ']';
    case '{':
      return '}';
    case '<':
      return '>';
    case '~':
      return '~';
    default:
      return '\0';
  }
}

// The first listing of an alias stays, unless a '*' entity's listing comes to one that is not.
// The alias is held with its entity's zones and continent where it overrides none.
[[gnu::always_inline]] inline bool Countries::addAlias(bool wholeCall, std::string_view text,
                                                       const Alias& alias, bool star) {
  FlatTextMap<Alias>& map = wholeCall ? wholeCalls_ : prefixes_;
  LongMap& longMap = wholeCall ? longWholeCalls_ : longPrefixes_;
  if (map.size() + longMap.size() >= kMaxAliases) return false;
  Alias* place;
  if (text.size() <= TextKey::kMaxText) {
    const TextKey key = TextKey::of(text);
    if (wholeCall) noteWholeCall(key);
    place = &map.at(key);
  } else {
    place = &longMap[std::string(text)];
  }
  Alias& held = *place;
  noteZones(alias);
  if (held.entity < 0 || (star && !entities_[static_cast<std::size_t>(held.entity)].cqWaeOnly)) {
    const Entity& e = entities_[static_cast<std::size_t>(alias.entity)];
    held = alias;
    if (held.cqZone == 0) held.cqZone = static_cast<std::int8_t>(e.cqZone);
    if (held.ituZone == 0) held.ituZone = static_cast<std::int8_t>(e.ituZone);
    if (held.continent == Continent::Unknown) held.continent = e.continent;
  }
  if (!wholeCall) notePrefix(text, held);
  return true;
}

void Countries::noteZones(const Alias& alias) {
  const std::size_t at = static_cast<std::size_t>(alias.entity);
  if (zones_.size() <= at) zones_.resize(entities_.size());
  const Entity& e = entities_[at];
  const int cq = alias.cqZone != 0 ? alias.cqZone : e.cqZone;
  const int itu = alias.ituZone != 0 ? alias.ituZone : e.ituZone;
  EntityZones& z = zones_[at];
  if (cq >= 1 && cq <= 40) z.cq |= std::uint64_t{1} << cq;
  if (itu >= 1 && itu <= 90)
    z.itu[static_cast<std::size_t>(itu / 64)] |= std::uint64_t{1} << (itu % 64);
}

void Countries::notePrefix(std::string_view text, const Alias& held) {
  if (text.size() == 1) {
    singles_[static_cast<unsigned char>(text[0])] = held;
    return;
  }
  PairPrefixes& pair = pairs_[pairIndex(text)];
  pair.longest = static_cast<std::uint8_t>(
      std::max<std::size_t>(pair.longest, std::min<std::size_t>(text.size(), 255)));
  if (text.size() <= TextKey::kMaxText)
    pair.lengths = static_cast<std::uint16_t>(pair.lengths | 1u << text.size());
  if (text.size() > 2) {
    thirdChars_[pairIndex(text)] |= std::uint64_t{1} << (static_cast<unsigned char>(text[2]) & 63);
    return;
  }
  if (pair.twoChars == 0) {
    pair.twoChars = 1;
    pair.text[0] = text[0];
    pair.text[1] = text[1];
  } else if (pair.text[0] != text[0] || pair.text[1] != text[1]) {
    pair.twoChars = -1;
  }
  if (pair.twoChars == 1) pair.alias = held;
}

void Countries::noteWholeCall(const TextKey& key) {
  if (wholeCallBits_.empty()) return;
  const std::size_t place = wholeCallPlace(key);
  wholeCallBits_[place >> 6] |= std::uint64_t{1} << (place & 63);
}

// Reads the records of a country file's text into a Countries. An alias of plain characters
// and well-formed overrides ended by its comma or ';' (every one of the published file) is read
// in one pass where it lies; any other goes through a copy with its blanks dropped. A line
// number is counted only for a problem that is kept.
class CountryFileReader {
 public:
  CountryFileReader(std::string_view text, Countries& out) : text_(text), out_(out) {}

  void readAll() {
    // About one whole call per 17 bytes and one prefix per 43 in the published file: room for a
    // few more, so that the maps mostly do not grow on the way.
    const std::size_t wholeCalls = std::min(text_.size() / 16, Countries::kMaxAliases);
    out_.wholeCalls_.reserve(wholeCalls);
    out_.prefixes_.reserve(std::min(text_.size() / 40, Countries::kMaxAliases));
    // About six bits per whole call: one call in seven that is none is looked for in vain.
    unsigned bits = 12;
    while (bits < 24 && (std::size_t{1} << bits) < 6 * wholeCalls) ++bits;
    out_.wholeCallBits_.assign((std::size_t{1} << bits) / 64, 0);
    out_.wholeCallShift_ = 64 - bits;
    while (true) {
      while (pos_ < text_.size() && (classOf(text_[pos_]) == kBlank || text_[pos_] == ';')) ++pos_;
      if (pos_ == text_.size()) break;
      if (!readRecord()) break;
    }
    if (out_.entities_.empty()) out_.note(CountryFileProblem::Kind::NoRecord, 0);
  }

 private:
  // The 1-based line of the character at pos; pos never goes back from one call to the next.
  int lineAt(std::size_t pos) {
    for (; linePos_ < pos; ++linePos_) line_ += text_[linePos_] == '\n';
    return line_;
  }
  // A problem at pos, its line counted only when it is kept.
  void note(CountryFileProblem::Kind kind, std::size_t pos) {
    out_.note(kind, out_.problems_.size() < Countries::kMaxProblems ? lineAt(pos) : 0);
  }

  // One record from its first field to its ';'. False at the end of the text.
  bool readRecord() {
    const std::size_t recordPos = pos_;
    std::string_view fields[8];
    for (std::string_view& field : fields) {
      const std::size_t begin = pos_;
      while (pos_ < text_.size() && text_[pos_] != ':' && text_[pos_] != ';') ++pos_;
      if (pos_ == text_.size()) {
        note(CountryFileProblem::Kind::CutAtEnd, recordPos);
        return false;
      }
      if (text_[pos_] == ';') {
        note(CountryFileProblem::Kind::ShortRecord, recordPos);
        ++pos_;
        return true;
      }
      field = trimmed(text_.substr(begin, pos_ - begin));
      ++pos_;  // the ':'
    }
    addEntity(fields, recordPos);
    return readAliases();
  }

  void addEntity(const std::string_view (&fields)[8], std::size_t recordPos) {
    Entity e;
    e.name = std::string(fields[0]);
    e.cqZone = zoneNumber(fields[1], 1, 40);
    e.ituZone = zoneNumber(fields[2], 1, 90);
    e.continent = continentOfCode(fields[3]);
    bool readable = e.cqZone != 0 && e.ituZone != 0 && e.continent != Continent::Unknown;
    readable = readNumber(fields[4], e.latitude) && readable;
    readable = readNumber(fields[5], e.longitude) && readable;
    readable = readNumber(fields[6], e.utcOffset) && readable;
    std::string_view prefix = fields[7];
    if (!prefix.empty() && prefix.front() == '*') {
      e.cqWaeOnly = true;
      prefix.remove_prefix(1);
    }
    if (prefix.empty()) readable = false;
    e.prefix = std::string(prefix);
    e.dxccParent = static_cast<int>(out_.entities_.size());
    if (!readable) note(CountryFileProblem::Kind::BadField, recordPos);
    entity_ = static_cast<std::int32_t>(out_.entities_.size());
    star_ = e.cqWaeOnly;
    out_.entities_.push_back(std::move(e));
  }

  // The aliases up to the record's ';'. False when the end of the text comes first: the alias
  // it cuts is dropped, those ended by a comma are kept.
  bool readAliases() {
    const std::size_t end = text_.size();
    std::size_t p = pos_;
    while (true) {
      while (p < end && classOf(text_[p]) == kBlank) ++p;
      if (!readPlainAlias(p)) {
        const std::size_t start = p;
        while (p < end && classOf(text_[p]) == kPlain) ++p;
        const std::size_t textEnd = p;
        Countries::Alias alias;
        alias.entity = entity_;
        if (p < end && classOf(text_[p]) == kOpener) {
          const std::size_t closed = readOverrides(text_.substr(p), alias);
          if (closed != std::string_view::npos) p += closed;  // else read again, copied
        }
        if (p < end && classOf(text_[p]) == kSeparator) {
          add(text_.substr(start, textEnd - start), alias, start);
        } else {  // blanks inside, lower case, or an override that does not read
          while (p < end && classOf(text_[p]) != kSeparator) ++p;
          if (p == end) break;
          addCopied(text_.substr(start, p - start), start);
        }
      }
      pos_ = p + 1;
      if (text_[p] == ';') return true;
      p = pos_;
    }
    note(CountryFileProblem::Kind::CutAtEnd, pos_);
    pos_ = end;
    return false;
  }

  // Nearly every alias of a file: plain characters, then only CQ and ITU zones that read, up
  // to its separator. Adds it and leaves p at the separator; false, with p unmoved, for any
  // other, which the general reading takes from its start.
  [[gnu::always_inline]] bool readPlainAlias(std::size_t& at) {
    const char* const text = text_.data();
    const std::size_t end = text_.size();
    std::size_t p = at;
    const bool whole = p < end && text[p] == '=';
    const std::size_t start = p + (whole ? 1 : 0);
    p = start;
    while (p < end && classOf(text[p]) == kPlain) ++p;
    const std::size_t size = p - start;
    Countries::Alias alias;
    alias.entity = entity_;
    while (p < end && (text[p] == '(' || text[p] == '[')) {
      const bool cq = text[p] == '(';
      std::size_t q = p + 1;
      unsigned zone = 0;
      for (; q < end && q - p <= 3; ++q) {
        const unsigned digit = static_cast<unsigned char>(text[q]) - unsigned{'0'};
        if (digit > 9) break;
        zone = zone * 10 + digit;
      }
      if (q == p + 1 || q == end || text[q] != (cq ? ')' : ']') || zone < 1 ||
          zone > (cq ? 40u : 90u))
        return false;
      (cq ? alias.cqZone : alias.ituZone) = static_cast<std::int8_t>(zone);
      p = q + 1;
    }
    if (p == end || classOf(text[p]) != kSeparator) return false;
    if (size != 0) addAlias(whole, {text + start, size}, alias, at);
    at = p;
    return true;
  }

  // An alias as written, "=" and a whole call or a prefix, with its overrides read.
  void add(std::string_view t, const Countries::Alias& alias, std::size_t tokenPos) {
    const bool whole = !t.empty() && t.front() == '=';
    if (whole) t.remove_prefix(1);
    if (t.empty()) return;
    addAlias(whole, t, alias, tokenPos);
  }

  // An alias of a text of one or more characters (in upper case), into its map.
  [[gnu::always_inline]] void addAlias(bool whole, std::string_view text,
                                       const Countries::Alias& alias, std::size_t tokenPos) {
    if (!out_.addAlias(whole, text, alias, star_))
      note(CountryFileProblem::Kind::TooManyAliases, tokenPos);
  }

  // An alias that needs its blanks dropped or its case changed, or whose overrides do not all
  // read (those before the first that does not are kept).
  void addCopied(std::string_view t, std::size_t tokenPos) {
    token_.clear();
    for (char c : t)
      if (classOf(c) != kBlank) token_.push_back(upper(c));
    t = token_;
    std::size_t textEnd = 0;
    while (textEnd < t.size() && classOf(t[textEnd]) != kOpener) ++textEnd;
    Countries::Alias alias;
    alias.entity = entity_;
    const std::string_view overrides = t.substr(textEnd);
    if (readOverrides(overrides, alias) != overrides.size())
      note(CountryFileProblem::Kind::BadOverride, tokenPos);
    add(t.substr(0, textEnd), alias, tokenPos);
  }

  // Reads the overrides at the start of s into alias: how many characters they take, up to the
  // first character that opens none; npos when one does not read (the ones before it are set).
  // An override ends within its alias: a closer missing is not looked for past a separator.
  // The zones, most of the overrides of a file, are read digit by digit where they lie.
  static std::size_t readOverrides(std::string_view s, Countries::Alias& alias) {
    std::size_t at = 0;
    while (at < s.size() && classOf(s[at]) == kOpener) {
      const char open = s[at];
      if (open == '(' || open == '[') {
        const char close = open == '(' ? ')' : ']';
        const unsigned highest = open == '(' ? 40 : 90;
        std::size_t end = at + 1;
        unsigned zone = 0;
        for (; end < s.size() && end - at <= 3; ++end) {
          const unsigned digit = static_cast<unsigned char>(s[end]) - unsigned{'0'};
          if (digit > 9) break;
          zone = zone * 10 + digit;
        }
        if (end == at + 1 || end == s.size() || s[end] != close || zone < 1 || zone > highest)
          return std::string_view::npos;
        (open == '(' ? alias.cqZone : alias.ituZone) = static_cast<std::int8_t>(zone);
        at = end + 1;
        continue;
      }
      const char close = closerOf(open);
      std::size_t end = at + 1;
      while (end < s.size() && s[end] != close && classOf(s[end]) != kSeparator) ++end;
      if (end == s.size() || s[end] != close) return std::string_view::npos;
      const std::string_view inside = s.substr(at + 1, end - at - 1);
      at = end + 1;
      if (open == '{') {
        const Continent c = continentOfCode(inside);
        if (c == Continent::Unknown) return std::string_view::npos;
        alias.continent = c;
      }
      // <lat/lon> and ~offset~: the station's place and time, which no score uses
    }
    return at;
  }

  std::string_view text_;
  Countries& out_;
  std::size_t pos_ = 0;
  std::size_t linePos_ = 0;  // line_ is the line of the character at linePos_
  int line_ = 1;
  std::int32_t entity_ = -1;  // the record being read
  bool star_ = false;         // its main prefix began with '*'
  std::string token_;         // an alias that needed its blanks dropped or its case changed
};

// ---- Countries

Countries Countries::read(std::string_view text) {
  Countries c;
  CountryFileReader(text, c).readAll();
  c.findParents();
  c.zones_.resize(c.entities_.size());
  for (std::size_t i = 0; i < c.entities_.size(); ++i) {  // each entity's own zones
    Alias own;
    own.entity = static_cast<std::int32_t>(i);
    c.noteZones(own);
  }
  return c;
}

void Countries::note(CountryFileProblem::Kind kind, int line) {
  ++problemCount_;
  if (problems_.size() < kMaxProblems) problems_.push_back({line, kind});
}

void Countries::findParents() {
  auto firstPlain = [&](std::string_view prefix) {
    for (std::size_t i = 0; i < entities_.size(); ++i)
      if (!entities_[i].cqWaeOnly && sameUpper(entities_[i].prefix, prefix))
        return static_cast<int>(i);
    return -1;
  };
  for (std::size_t i = 0; i < entities_.size(); ++i) {
    Entity& e = entities_[i];
    if (!e.cqWaeOnly) continue;
    int parent = -1;
    for (const StarParent& sp : kStarParents)
      if (sameUpper(e.prefix, sp.prefix)) parent = firstPlain(sp.parent);
    if (parent < 0) {
      const std::size_t slash = e.prefix.find('/');
      if (slash != std::string::npos)
        parent = firstPlain(std::string_view(e.prefix).substr(0, slash));
    }
    e.dxccParent = parent >= 0 ? parent : static_cast<int>(i);
  }
}

int Countries::findEntity(std::string_view prefix) const {
  for (std::size_t i = 0; i < entities_.size(); ++i)
    if (sameUpper(entities_[i].prefix, prefix)) return static_cast<int>(i);
  return -1;
}

const Countries::Alias* Countries::findWhole(std::string_view call) const {
  if (call.size() <= TextKey::kMaxText) return wholeCalls_.find(TextKey::of(call));
  if (longWholeCalls_.empty()) return nullptr;
  const auto it = longWholeCalls_.find(std::string(call));
  return it == longWholeCalls_.end() ? nullptr : &it->second;
}

const Countries::Alias* Countries::findPrefix(std::string_view text) const {
  if (text.size() > TextKey::kMaxText) {
    const std::size_t longest = pairs_[pairIndex(text)].longest;
    if (longest > TextKey::kMaxText) {
      for (std::size_t n = std::min(text.size(), longest); n > TextKey::kMaxText; --n) {
        const auto it = longPrefixes_.find(std::string(text.substr(0, n)));
        if (it != longPrefixes_.end()) return &it->second;
      }
    }
    text = text.substr(0, TextKey::kMaxText);
  }
  if (text.empty()) return nullptr;
  return findPrefix(TextKey::of(text), text.size());
}

// One probe per length that a prefix beginning with the text's first two characters has, from
// the longest; the prefixes of two characters and of one are held in place. The prefix KG4
// counts only for KG4 itself (a location, as in K1ABC/KG4) and for KG4 with a two-letter
// suffix: every other KG4 call is of the USA, which a shorter prefix gives.
[[gnu::always_inline]] inline const Countries::Alias* Countries::findPrefix(
    const TextKey& key, std::size_t length) const {
  const auto at = [&](std::size_t i) { return static_cast<char>(key.lo >> (8 * i)); };  // i < 8
  if (length >= 2) {
    const char first = at(0), second = at(1);
    const char pairText[2] = {first, second};
    const PairPrefixes& pair = pairs_[pairIndex({pairText, 2})];
    // The lengths of 2 to `length` characters.
    std::uint32_t lengths = pair.lengths & ((std::uint32_t{2} << length) - 1);
    constexpr std::uint64_t kKG4 = 'K' | 'G' << 8 | '4' << 16;
    if ((lengths & 8u) != 0 && length > 3 && (key.lo & 0xFFFFFF) == kKG4 &&
        !(length == 5 && isLetter(at(3)) && isLetter(at(4))))
      lengths &= ~8u;
    std::uint32_t longer = lengths & ~7u;  // 3 characters and more
    if (longer != 0 && (thirdChars_[pairIndex({pairText, 2})] >> (at(2) & 63) & 1u) == 0)
      longer = 0;
    while (longer != 0) {
      const int n = std::bit_width(longer) - 1;
      if (const Alias* a = prefixes_.find(key.cut(static_cast<std::size_t>(n)))) return a;
      longer &= ~(std::uint32_t{1} << n);
    }
    if ((lengths & 4u) != 0) {
      if (pair.twoChars < 0) {
        if (const Alias* a = prefixes_.find(key.cut(2))) return a;
      } else if (pair.text[0] == first && pair.text[1] == second) {
        return &pair.alias;
      }
    }
  }
  const Alias& single = singles_[static_cast<unsigned char>(at(0))];
  return single.entity >= 0 ? &single : nullptr;
}

CallLocation Countries::answer(const Alias& alias, CountryList list) const {
  CallLocation where;
  where.entity = list == CountryList::Dxcc
                     ? entities_[static_cast<std::size_t>(alias.entity)].dxccParent
                     : alias.entity;
  where.cqZone = alias.cqZone;
  where.ituZone = alias.ituZone;
  where.continent = alias.continent;
  return where;
}

CallLocation Countries::lookup(std::string_view call, CountryList list) const {
  // Most calls: at most 15 characters and no '/', so one key serves the whole call and each of
  // its prefixes.
  if (!call.empty() && call.size() <= TextKey::kMaxText) {
    TextKey key = TextKey::of(call);
    if (!upperKeyHasSlash(key, call.size())) {
      if (mayBeWholeCall(key)) {
        if (const Alias* a = wholeCalls_.find(key)) return answer(*a, list);
      }
      if (const Alias* a = findPrefix(key, call.size())) return answer(*a, list);
      return {};
    }
  }
  return lookupParts(call, list);
}

// A call with parts, or a long one: read into its parts first.
CallLocation Countries::lookupParts(std::string_view call, CountryList list) const {
  CallParts parts;
  if (!readCallParts(call, parts)) return {};
  if (parts.maritime) {
    CallLocation mm;
    mm.maritimeMobile = true;
    return mm;
  }
  if (parts.home.empty()) return {};
  if (const Alias* a = findWhole(parts.whole)) return answer(*a, list);
  if (parts.kept.size() != parts.whole.size()) {
    if (const Alias* a = findWhole(parts.kept)) return answer(*a, list);
  }
  std::string_view where = parts.location.empty() ? parts.home : parts.location;
  char moved[CallParts::kMaxCall + 1];
  if (parts.areaDigit != 0) where = {moved, replaceAreaDigit(where, parts.areaDigit, moved)};
  if (const Alias* a = findPrefix(where)) return answer(*a, list);
  return {};
}

}  // namespace qvn
