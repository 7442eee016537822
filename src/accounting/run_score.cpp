// The claimed score of a run: the QSO line read into words, its band, minute and country, the
// scorer fed one QSO at a time, and the score's table and timeline worked out after the log.
#include "accounting/run_score.h"

#include <algorithm>
#include <charconv>

#include "base/line_words.h"
#include "geography/areas.h"
#include "geography/grid.h"
#include "geography/north_american_calls.h"
#include "geography/wpx_prefix.h"

namespace qvn {

namespace {

using scoring::Band;
using scoring::ModeClass;

// ---- The lists and distances the scorer asks for

std::string_view areaSpelling(scoring::AreaList list, std::string_view word) {
  switch (list) {
    case scoring::AreaList::kUsStates:
      return usState(word);
    case scoring::AreaList::kCanadianAreas:
      return canadianArea(word, NewfoundlandLabrador::Apart);
    case scoring::AreaList::kMexicanStates:
      return mexicanState(word);
    case scoring::AreaList::kSections: {
      const Section* section = arrlSection(word);
      return section ? section->code : std::string_view();
    }
    case scoring::AreaList::kCaliforniaCounties:
      return californiaCounty(word);
  }
  return {};
}

double distanceKm(std::string_view from, std::string_view to) {
  const std::optional<GridSquare> a = readGridSquare(from), b = readGridSquare(to);
  return a && b ? gridDistanceKm(*a, *b) : -1.0;
}

constexpr scoring::ScoringLookups kLookups{areaSpelling, distanceKm};

}  // namespace

const scoring::ScoringLookups& scoreLookups() { return kLookups; }

namespace {

// ---- The words of a line

// The words of a QSO line, as views of the record's text. Its room is left unset when it is
// made (a QSO reads two of these): a word is there once it is put.
class Words {
 public:
  Words() {}
  int count = 0;
  void put(int i, std::string_view word) { new (&slots_[i]) std::string_view(word); }
  std::string_view operator[](int i) const {
    return i >= 0 && i < count ? slots_[i] : std::string_view();
  }
  const std::string_view* data() const { return slots_; }
  std::span<const std::string_view> span(int from, int to) const {
    return {slots_ + from, static_cast<std::size_t>(to - from)};
  }

 private:
  union {
    std::string_view slots_[kMaxQsoWords];
  };
};

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

void readWords(const char* text, Words& w) {
  WordAt at[kMaxQsoWords];
  w.count = wordsOfLine(text, at, kMaxQsoWords);
  for (int i = 0; i < w.count; ++i) w.put(i, {text + at[i].start, at[i].length});
}

// The QSO line: QSO: frequency mode date time own-call, the sent exchange, the received call,
// the received exchange and, in a log of two transmitters, the transmitter.
constexpr int kFrequencyWord = 1, kModeWord = 2, kDateWord = 3, kTimeWord = 4, kOwnCallWord = 5,
              kFirstSentWord = 6;

// ---- Bands and minutes

struct BandWord {
  std::string_view word;
  Band band;
};
constexpr BandWord kBandWords[] = {
    {"50", Band::k50},     {"70", Band::k70},     {"144", Band::k144},     {"222", Band::k222},
    {"432", Band::k432},   {"902", Band::k902},   {"1.2G", Band::k1296},   {"2.3G", Band::k2304},
    {"3.4G", Band::k3456}, {"5.7G", Band::k5760}, {"10G", Band::k10G},     {"24G", Band::k24G},
    {"47G", Band::k47G},   {"76G", Band::k76G},   {"119G", Band::k119G},   {"142G", Band::k142G},
    {"241G", Band::k241G}, {"300G", Band::k300G}, {"LIGHT", Band::kLight},
};

// The band of a QSO whose frequency in kHz is in no band: the band word of the VHF bands and up
// that the line writes in its place (50, 1.2G, LIGHT), else none. The band the reader holds is
// not taken: a frequency it could not place keeps the band of the line before.
Band bandOfWord(std::string_view frequency) {
  for (const BandWord& w : kBandWords) {
    if (w.word.size() == frequency.size() &&
        std::equal(w.word.begin(), w.word.end(), frequency.begin(),
                   [](char a, char b) { return a == (b >= 'a' && b <= 'z' ? b - 32 : b); }))
      return w.band;
  }
  return Band::kNone;
}

// The minute of the timeline: a counted QSO's, as the hours placed it; a dupe's where it would
// have gone (the day roll-over taken as the hours take it), without moving the timeline.
int minuteOf(const DupeSheet& sheet, const HourTotals& hours, const Contact& qso) {
  std::int64_t minute = hours.qsotime;
  if (sheet.notadupe != 1) {
    minute = static_cast<std::int64_t>(qso.thistxtimeint) + hours.dayadjust;
    if (minute < static_cast<std::int64_t>(hours.priorqsotime)) minute += 1440;
  }
  return static_cast<int>(std::clamp<std::int64_t>(minute, 0, scoring::kLastMinute));
}

// ---- Countries

scoring::Continent scoringContinent(Continent c) {
  switch (c) {
    case Continent::NA:
      return scoring::Continent::kNorthAmerica;
    case Continent::SA:
      return scoring::Continent::kSouthAmerica;
    case Continent::EU:
      return scoring::Continent::kEurope;
    case Continent::AF:
      return scoring::Continent::kAfrica;
    case Continent::AS:
      return scoring::Continent::kAsia;
    case Continent::OC:
      return scoring::Continent::kOceania;
    case Continent::Unknown:
      break;
  }
  return scoring::Continent::kUnknown;
}

scoring::ScoredCountry scoredCountry(const Countries& countries, const CallLocation& at) {
  scoring::ScoredCountry c;
  c.maritimeMobile = at.maritimeMobile;
  c.known = at.known();
  c.continent = scoringContinent(at.continent);
  c.cqZone = static_cast<std::uint8_t>(at.cqZone);
  c.ituZone = static_cast<std::uint8_t>(at.ituZone);
  if (at.known()) {
    const std::vector<Entity>& entities = countries.entities();
    const Entity& entity = entities[static_cast<std::size_t>(at.entity)];
    c.cqEntity = entity.prefix;
    c.dxccEntity = entities[static_cast<std::size_t>(entity.dxccParent)].prefix;
    c.cqEntityId = at.entity;
    c.dxccEntityId = entity.dxccParent;
  }
  return c;
}

// Without a country file: a call of the USA, Canada or Mexico by its prefix block, in North
// America; any other call of no known country.
scoring::ScoredCountry guessedCountry(std::string_view call) {
  scoring::ScoredCountry c;
  c.cqEntity = c.dxccEntity = northAmericanCountryOfCall(call);
  c.known = !c.cqEntity.empty();
  if (c.known) c.continent = scoring::Continent::kNorthAmerica;
  return c;
}

scoring::ScoredCountry countryOf(const RunScore& s, std::string_view call, CallLocation* at) {
  if (s.countriesUsed) {
    *at = s.countryFile.countries->lookup(call, CountryList::CqWae);
    return scoredCountry(*s.countryFile.countries, *at);
  }
  if (s.northAmericaByPrefix) return guessedCountry(call);
  return {};
}

bool hasLowerCase(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

std::string capitals(std::string_view text) {
  std::string s(text);
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

// The score's number of the call of sheet entry `entry`: the entry's own, except that calls
// which differ only in case share the number of the first of them. -1 when the entry is not
// one of the sheet's.
int callIdOf(RunScore& s, const DupeSheet& sheet, int entry) {
  if (entry < 1 || entry > sheet.totaldscalls || entry > scoring::Scorer::kDupeKeyCap) return -1;
  const std::size_t at = static_cast<std::size_t>(entry);
  if (s.idOfEntry.size() <= at) s.idOfEntry.resize(std::max(at + 1, s.idOfEntry.size() * 2));
  if (s.idOfEntry[at] != 0) return s.idOfEntry[at] - 1;
  const std::string_view call = entryCall(*dupesheetEntry(sheet, entry));
  if (!s.foldingCase && hasLowerCase(call)) {
    // From the first call in lower case on, every call is numbered by its capitals.
    s.foldingCase = true;
    for (int e = 1; e < entry; ++e) {
      const int id = e < static_cast<int>(s.idOfEntry.size()) ? s.idOfEntry[e] : 0;
      if (id != 0) s.idOfCapitals.emplace(capitals(entryCall(*dupesheetEntry(sheet, e))), id);
    }
  }
  int id = entry;
  if (s.foldingCase) id = s.idOfCapitals.emplace(capitals(call), entry).first->second;
  s.idOfEntry[at] = id;
  return id - 1;
}

// The country and WPX prefix of a call, looked up once per call of up to the sheet's 12
// characters (a longer call may share its first 12 with another, and is looked up each time).
const RunScore::CachedCall& lookUpCall(RunScore& s, int id, std::string_view call,
                                       RunScore::CachedCall& scratch, CallLocation* at) {
  const bool cached = id >= 0 && call.size() <= static_cast<std::size_t>(kStoredCallLength);
  RunScore::CachedCall* entry = &scratch;
  if (cached) {
    const std::size_t i = static_cast<std::size_t>(id);
    if (s.calls.size() <= i) s.calls.resize(std::max(i + 1, s.calls.size() * 2));
    entry = &s.calls[i];
    if (entry->filled) {
      *at = entry->location;
      return *entry;
    }
  }
  entry->country = countryOf(s, call, at);
  entry->location = *at;
  entry->wpx.set(s.wpxNeeded ? std::string_view(wpxPrefix(call)) : std::string_view());
  entry->filled = cached;
  return *entry;
}

// ---- The station

scoring::OwnStation ownStation(RunScore& s, const Words& w,
                               std::span<const std::string_view> sent) {
  const scoring::ScoringRow& row = *s.contest.row;
  s.ownCall = s.header.callsign.empty() ? std::string(w[kOwnCallWord]) : s.header.callsign;
  scoring::OwnStation own;
  CallLocation at;
  own.country = countryOf(s, s.ownCall, &at);
  s.ownLocation = at;
  auto zone = [](std::string_view word, int highest) -> std::uint8_t {
    int n = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), n);
    return error == std::errc() && end == word.data() + word.size() && n >= 1 && n <= highest
               ? static_cast<std::uint8_t>(n)
               : 0;
  };
  if (const auto z = zone(scoring::exchangeWord(row, sent, scoring::Word::kCqZone), 40); z != 0)
    own.country.cqZone = z;
  if (const auto z = zone(scoring::exchangeWord(row, sent, scoring::Word::kItuZoneOrSociety), 90);
      z != 0)
    own.country.ituZone = z;
  s.ownLocationText = scoring::exchangeWord(row, sent, scoring::Word::kLocation);
  if (s.ownLocationText.empty()) s.ownLocationText = s.header.location;
  s.ownGridText = scoring::exchangeWord(row, sent, scoring::Word::kGrid);
  if (s.ownGridText.empty()) s.ownGridText = s.header.grid;
  own.location = s.ownLocationText;
  own.grid = s.ownGridText;
  own.power = scoring::powerOfCategory(s.header.power);
  s.own = own;
  return own;
}

// The claim of CLAIMED-SCORE:: a whole number, its digits grouped by threes with commas, points
// or blanks where the logger writes them so (32,607,180, 1.348.563); 0 or none is no claim. Any
// other text (a decimal 28.5, a word) is no number, and no claim.
void readClaim(RunScore& s) {
  std::string digits;
  int group = 0;           // digits since the last separator
  bool separated = false;  // a separator has been met
  for (char c : s.header.claimedScore) {
    if (c >= '0' && c <= '9') {
      digits += c;
      ++group;
      continue;
    }
    const bool separator = c == ',' || c == '.' || c == ' ';
    if (!separator || group == 0 || (separated && group != 3) || (!separated && group > 3)) {
      s.claimUnread = true;
      return;
    }
    separated = true;
    group = 0;
  }
  if (digits.empty()) return;
  if ((separated && group != 3) || digits.size() > 15) {
    s.claimUnread = true;
    return;
  }
  const std::int64_t claim = std::stoll(digits);
  if (claim != 0) s.claim = claim;
}

bool sameCall(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto up = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
           return up(x) == up(y);
         });
}

}  // namespace

scoring::ScoredCountry scoreCountryOf(const RunScore& s, std::string_view call) {
  CallLocation at;
  return countryOf(s, call, &at);
}

bool scoreNeedsCountries(const scoring::ScoringRow& row) {
  using scoring::Inside;
  using scoring::MultType;
  using scoring::PointsBy;
  if (row.points.by == PointsBy::kDistance || row.points.by == PointsBy::kItuZone) return true;
  if (row.inside == Inside::kWveCountry || row.inside == Inside::kEurope) return true;
  for (const scoring::MultRule& rule : row.mults) {
    const bool ofCountry = rule.type == MultType::kCountry || rule.type == MultType::kDxcc ||
                           rule.type == MultType::kCallArea;
    if (ofCountry && rule.onlyFrom != scoring::Continent::kNorthAmerica) return true;
  }
  return false;
}

bool scoreReadsCountries(const scoring::ScoringRow& row) {
  using scoring::MultType;
  if (scoreNeedsCountries(row) || row.inside == scoring::Inside::kNorthAmerica) return true;
  return std::any_of(row.mults.begin(), row.mults.end(), [](const scoring::MultRule& rule) {
    return rule.type == MultType::kCountry || rule.type == MultType::kDxcc ||
           rule.type == MultType::kState || rule.type == MultType::kProvince ||
           rule.type == MultType::kMexicanState || rule.type == MultType::kWveArea;
  });
}

void setUpScore(RunScore& s, const HeaderFacts& header, const ScoreHeader& values,
                ScoreCountryFile countryFile) {
  if (!s.asked) return;
  s.header = values;
  readClaim(s);
  s.countryFile = std::move(countryFile);
  s.contest = scoring::scoringOfContest(header.contestname.view());
  if (s.contest.row == nullptr) {
    s.state = ScoreState::kNoRules;
    return;
  }
  const bool needed = scoreNeedsCountries(*s.contest.row);
  s.countriesUsed = s.countryFile.countries != nullptr;
  if (needed && !s.countriesUsed) {
    s.state = ScoreState::kNoCountryFile;
    return;
  }
  s.northAmericaByPrefix = !s.countriesUsed && scoreReadsCountries(*s.contest.row);
  const scoring::ScoringRow& row = *s.contest.row;
  s.sentPerQso =
      row.inside == scoring::Inside::kSection || row.inside == scoring::Inside::kCalifornia ||
      row.points.by == scoring::PointsBy::kItuZone || row.points.by == scoring::PointsBy::kGrid;
  s.dxccList = std::any_of(row.mults.begin(), row.mults.end(), [](const scoring::MultRule& r) {
    return r.type == scoring::MultType::kDxcc;
  });
  s.wpxNeeded = std::any_of(
      s.contest.row->mults.begin(), s.contest.row->mults.end(), [](const scoring::MultRule& rule) {
        return rule.type == scoring::MultType::kPrefix || rule.type == scoring::MultType::kCallArea;
      });
  s.state = ScoreState::kScored;
}

namespace {

// The parts of a QSO line that the score reads: the received call, the words after it and,
// where they are read, the words before it.
struct LineParts {
  std::string_view call;
  Words received;
  Words all;          // every word of the line, when read
  int firstSent = 0;  // all[firstSent..sentEnd) is the sent exchange
  int sentEnd = 0;
};

void readReceived(RunScore& s, const char* text, const Contact& qso, const HeaderFacts& header,
                  LineParts& parts) {
  const int end = std::max(qso.rxcallend, 0);
  int start = end;
  while (start > 0 && !isBlank(text[start - 1])) --start;
  parts.call = {text + start, static_cast<std::size_t>(end - start)};
  Words& r = parts.received;
  WordAt at[kMaxQsoWords];
  r.count = wordsOfLine(text + end, at, kMaxQsoWords);
  for (int i = 0; i < r.count; ++i) r.put(i, {text + end + at[i].start, at[i].length});
  // The transmitter field of a log of two transmitters, and one that the layout did not take:
  // the received exchange one word longer than the sent one, ending in a transmitter number.
  if (r.count > 0 && header.multi2 != 0 && qso.transmitterread) {
    --r.count;
  } else if (r.count > 0 && r.count == s.sentWords + 1 &&
             (r[r.count - 1] == "0" || r[r.count - 1] == "1")) {
    --r.count;
  }
}

// Every word of the line, and which of them are the sent exchange: those after the own call
// and before the received call.
void readAll(const char* text, LineParts& parts) {
  readWords(text, parts.all);
  const char* callAt = parts.call.data();
  parts.firstSent = std::min(kFirstSentWord, parts.all.count);
  parts.sentEnd = parts.firstSent;
  while (parts.sentEnd < parts.all.count && parts.all[parts.sentEnd].data() < callAt)
    ++parts.sentEnd;
}

std::span<const std::string_view> sentOf(const LineParts& parts) {
  return parts.all.span(parts.firstSent, parts.sentEnd);
}

// The frequency word of the line, for a band written as a word (50, 1.2G, LIGHT).
std::string_view frequencyWord(const char* text) {
  Words w;
  readWords(text, w);
  return w[kFrequencyWord];
}

// The QSO as --qsos writes it.
void keepLine(RunScore& s, const Contact& qso, const LineParts& parts, const scoring::ScoredQso& q,
              const CallLocation& at, const scoring::QsoScore& score) {
  ScoredLine& line = s.lastLine;
  line.line = qso.line;
  line.date = parts.all[kDateWord];
  line.time = parts.all[kTimeWord];
  line.band = q.band;
  line.mode = parts.all[kModeWord];
  line.call = parts.call;
  line.receivedCount = parts.received.count;
  std::copy_n(parts.received.data(), parts.received.count, line.received.begin());
  line.country = s.dxccList ? q.country.dxccEntity : q.country.cqEntity;
  line.continent =
      s.countriesUsed ? at.continent : (q.country.known ? Continent::NA : Continent::Unknown);
  line.cqZone = q.country.cqZone;
  line.ituZone = q.country.ituZone;
  line.score = &score;
}

}  // namespace

void scoreContact(RunScore& s, const char* recordText, const Contact& qso, const DupeSheet& sheet,
                  const HourTotals& hours, const HeaderFacts& header) {
  if (s.state != ScoreState::kScored) return;
  LineParts parts;
  readReceived(s, recordText, qso, header, parts);
  const bool first = !s.scorer;
  if (first || s.sentPerQso || s.keepLines) readAll(recordText, parts);
  const std::span<const std::string_view> sent = sentOf(parts);
  if (first) {
    s.sentWords = static_cast<int>(sent.size());
    s.scorer = std::make_unique<scoring::Scorer>(*s.contest.row, s.contest.modes,
                                                 ownStation(s, parts.all, sent), kLookups);
    readReceived(s, recordText, qso, header, parts);  // with the sent words counted
  }

  scoring::ScoredQso q;
  q.line = qso.line;
  q.minute = minuteOf(sheet, hours, qso);
  q.khz = qso.nfreq;
  q.band = scoring::bandOfKhz(q.khz);
  if (q.band == Band::kNone) q.band = bandOfWord(frequencyWord(recordText));
  q.mode = scoring::modeClassOf(qso.txmode.view());
  q.call = parts.call;
  const int id = parts.call.empty() ? -1 : callIdOf(s, sheet, sheet.ds);
  RunScore::CachedCall scratch;
  CallLocation at;
  const RunScore::CachedCall& looked = lookUpCall(s, id, parts.call, scratch, &at);
  q.callId = id;
  q.country = looked.country;
  q.wpxPrefix = looked.wpx.view();
  q.received = parts.received.span(0, parts.received.count);
  q.sent = sent;
  const scoring::QsoScore& score = s.scorer->add(q);
  s.lastMinute = std::max(s.lastMinute, q.minute);

  const bool sheetDupe = sheet.notadupe != 1;
  if (score.dupe && !sheetDupe) ++s.dupesSheetCounted;
  if (sheetDupe && score.scores()) ++s.sheetDupesScored;
  if ((s.countriesUsed || s.northAmericaByPrefix) && !parts.call.empty() && !q.country.known &&
      !q.country.maritimeMobile) {
    if (static_cast<int>(s.unknownCalls.size()) < kKeptScoreUnknownCalls)
      s.unknownCalls.emplace_back(std::string(parts.call), qso.line);
    ++s.unknownCount;
  }
  if (s.keepLines) keepLine(s, qso, parts, q, at, score);
}

void countQtcLine(RunScore& s, const char* recordText) {
  if (s.state != ScoreState::kScored || !s.scorer) return;
  Words w;
  readWords(recordText, w);
  // QTC: frequency mode date time receiving-call serial/count sending-call ...
  const bool sent = sameCall(w[7], s.ownCall);
  if (!s.scorer->addQtc(s.lastMinute)) return;
  if (sent) {
    ++s.qtcSent;
  } else {
    ++s.qtcReceived;
  }
}

void workOutScore(RunScore& s) {
  if (s.state != ScoreState::kScored || !s.scorer) return;
  const scoring::Scorer& scorer = *s.scorer;
  ScoreFigures& f = s.figures;
  for (const scoring::MultRule& rule : scorer.row().mults) {
    if (std::find(f.multTypes.begin(), f.multTypes.end(), rule.type) == f.multTypes.end())
      f.multTypes.push_back(rule.type);
  }
  // The table: per band, or per band and mode class where QSOs of more than one class scored
  // or were dupes.
  int classesUsed = 0;
  for (int m = 0; m < scoring::kModeClasses; ++m) {
    bool used = false;
    for (int b = 0; b < scoring::kBands && !used; ++b) {
      const scoring::CellTotals& cell =
          scorer.cell(static_cast<Band>(b), static_cast<ModeClass>(m));
      used = cell.qsos != 0 || cell.dupes != 0;
    }
    classesUsed += used;
  }
  f.perMode = classesUsed > 1;
  auto used = [](const scoring::CellTotals& c) { return c.qsos != 0 || c.dupes != 0; };
  auto addRow = [&](Band band) {
    if (f.perMode) {
      for (int m = 0; m < scoring::kModeClasses; ++m) {
        const scoring::CellTotals& cell = scorer.cell(band, static_cast<ModeClass>(m));
        if (used(cell)) f.rows.push_back({band, static_cast<ModeClass>(m), cell});
      }
      return;
    }
    ScoreTableRow row{band, std::nullopt, {}};
    for (int m = 0; m < scoring::kModeClasses; ++m) {
      const scoring::CellTotals& cell = scorer.cell(band, static_cast<ModeClass>(m));
      row.totals.qsos += cell.qsos;
      row.totals.dupes += cell.dupes;
      row.totals.points += cell.points;
      for (int t = 0; t < scoring::kMultTypes; ++t)
        row.totals.mults[static_cast<std::size_t>(t)] += cell.mults[static_cast<std::size_t>(t)];
    }
    if (used(row.totals)) f.rows.push_back(row);
  };
  for (int b = 1; b < scoring::kBands; ++b) addRow(static_cast<Band>(b));
  addRow(Band::kNone);

  // The timeline: after each hour and each step, up to the last minute scored.
  for (int minute = 59; minute < s.lastMinute + 60 && minute <= scoring::kLastMinute; minute += 60)
    f.hours.push_back({minute, scorer.afterMinute(minute)});
  for (int minute = kScoreStepMinutes - 1;
       minute < s.lastMinute + kScoreStepMinutes && minute <= scoring::kLastMinute;
       minute += kScoreStepMinutes)
    f.steps.push_back({minute, scorer.afterMinute(minute)});

  if (s.claim) {
    f.difference = scorer.totals().score - *s.claim;
    f.differencePercent =
        100.0 * static_cast<double>(*f.difference) / static_cast<double>(*s.claim);
  }
}

}  // namespace qvn
