// The claimed score's three costs, each in one call that callgrind can count alone: the full
// country file read, the lookup of a mix of real calls, and the scorer's add over a whole log.
//
//   qvn-score-bench read CTY.DAT
//   qvn-score-bench lookup CTY.DAT MASTER.SCP
//   qvn-score-bench score CTY.DAT CONTEST LOG [--own CALL] [--itu-zones] [--text] [--qtcs N]
//
// read: Countries::read of the file, once. lookup: 20,000 calls of the call list, taken evenly
// through it, and a few hundred made from them (/P, /MM, /AM, /3, DL/, /QRP/3) and whole calls of
// the file's =CALL aliases, each looked up on both lists. score: the log's QSO lines split by
// the family's exchange, each distinct call looked up once on each list and its WPX prefix taken,
// then every QSO scored in log order. --own sets the own call (W1QVN, as genlog.py writes);
// --itu-zones puts the call's ITU zone in the last received word, and one distinct call in 40 is
// an HQ station sending its society or an official (IARU-HF from a CQ-WW log); --text leaves the
// call and entity ids out (-1), as a caller without them; --qtcs N adds a QTC line after every
// Nth QSO (WAE). Each prints what it did, with ops= the number of calls to divide by.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "accounting/score.h"
#include "contest/scoring.h"
#include "geography/areas.h"
#include "geography/countries.h"
#include "geography/grid.h"
#include "geography/wpx_prefix.h"

namespace {

namespace sc = qvn::scoring;

std::string fileText(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string_view> wordsOf(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

std::vector<std::string_view> linesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::string upperCase(std::string_view s) {
  std::string u(s);
  for (char& c : u)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return u;
}

// ---- read

int benchRead(const std::string& cty) {
  const qvn::Countries countries = qvn::Countries::read(cty);
  std::printf("read: %zu bytes, %zu entities, %zu whole calls, %zu prefixes ops=1\n", cty.size(),
              countries.entities().size(), countries.wholeCallCount(), countries.prefixCount());
  return 0;
}

// ---- lookup

// The mix: 20,000 calls of the list taken evenly through it; every 50th of them also with /P,
// /MM, /3 or /QRP/3 or behind DL/ (400 in all), and every 40th =CALL alias of the country file.
std::vector<std::string> lookupMix(const std::string& cty, const std::string& scp) {
  std::vector<std::string> listed;
  for (std::string_view line : linesOf(scp)) {
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string_view> w = wordsOf(line);
    if (!w.empty()) listed.emplace_back(w[0]);
  }
  std::vector<std::string> calls;
  constexpr std::size_t kCalls = 20000;
  const std::size_t step = listed.size() > kCalls ? listed.size() / kCalls : 1;
  for (std::size_t i = 0; i < listed.size() && calls.size() < kCalls; i += step)
    calls.push_back(listed[i]);
  const std::size_t plain = calls.size();
  static constexpr const char* kEnds[] = {"/P", "/MM", "/3", "/QRP/3", "/AM"};
  for (std::size_t i = 0, n = 0; i < plain; i += 50, ++n) {
    if (n % 6 == 5) {
      calls.push_back("DL/" + calls[i]);
    } else {
      calls.push_back(calls[i] + kEnds[n % 6 < 5 ? n % 6 : 0]);
    }
  }
  std::size_t whole = 0;
  for (std::size_t at = cty.find('='); at != std::string::npos; at = cty.find('=', at + 1)) {
    if (whole++ % 40 != 0) continue;
    std::size_t end = at + 1;
    while (end < cty.size() && std::strchr(",;([{<~ \r\n", cty[end]) == nullptr) ++end;
    calls.push_back(cty.substr(at + 1, end - at - 1));
  }
  return calls;
}

int benchLookup(const std::string& cty, const std::string& scp) {
  const qvn::Countries countries = qvn::Countries::read(cty);
  const std::vector<std::string> calls = lookupMix(cty, scp);
  std::size_t known[2] = {};
  for (const std::string& call : calls) {
    known[0] += countries.lookup(call, qvn::CountryList::CqWae).known();
    known[1] += countries.lookup(call, qvn::CountryList::Dxcc).known();
  }
  std::printf("lookup: %zu calls, known %zu (CQ/WAE) %zu (DXCC) ops=%zu\n", calls.size(), known[0],
              known[1], 2 * calls.size());
  return 0;
}

// ---- score

sc::Continent continentOf(qvn::Continent c) { return sc::continentOfCode(qvn::continentCode(c)); }

// What the caller keeps of a distinct call: both lookups and its WPX prefix.
struct LookedUp {
  int id = -1;
  qvn::CallLocation cq, dxcc;
  std::string wpx;
  std::string itu;  // --itu-zones: the word the station sends
};

sc::ScoredCountry scoredCountry(const qvn::Countries& countries, const LookedUp& l, bool ids) {
  sc::ScoredCountry c;
  c.maritimeMobile = l.cq.maritimeMobile;
  c.known = l.cq.known();
  if (!c.known) return c;
  const auto& entities = countries.entities();
  c.cqEntity = entities[static_cast<std::size_t>(l.cq.entity)].prefix;
  c.dxccEntity = entities[static_cast<std::size_t>(l.dxcc.entity)].prefix;
  c.continent = continentOf(l.cq.continent);
  c.cqZone = static_cast<std::uint8_t>(l.cq.cqZone);
  c.ituZone = static_cast<std::uint8_t>(l.cq.ituZone);
  if (ids) {
    c.cqEntityId = l.cq.entity;
    c.dxccEntityId = l.dxcc.entity;
  }
  return c;
}

std::string_view areaSpelling(sc::AreaList list, std::string_view word) {
  switch (list) {
    case sc::AreaList::kUsStates:
      return qvn::usState(word);
    case sc::AreaList::kCanadianAreas:
      return word == "NL" ? "NL" : qvn::canadianArea(word, qvn::NewfoundlandLabrador::Apart);
    case sc::AreaList::kMexicanStates:
      return qvn::mexicanState(word);
    case sc::AreaList::kSections: {
      const qvn::Section* s = qvn::arrlSection(word);
      return s ? s->code : std::string_view();
    }
    case sc::AreaList::kCaliforniaCounties:
      return qvn::californiaCounty(word);
  }
  return {};
}

double gridKm(std::string_view a, std::string_view b) {
  const auto ga = qvn::readGridSquare(a), gb = qvn::readGridSquare(b);
  return ga && gb ? qvn::gridDistanceKm(*ga, *gb) : -1;
}

// Days since 1970-01-01 of a date written YYYY-MM-DD (the civil calendar).
long daysOf(std::string_view date) {
  if (date.size() != 10) return 0;
  const auto num = [&](std::size_t at, std::size_t n) {
    long v = 0;
    for (std::size_t i = at; i < at + n; ++i) v = v * 10 + (date[i] - '0');
    return v;
  };
  long y = num(0, 4);
  const long m = num(5, 2), d = num(8, 2);
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// A QSO line split: the words of both exchanges kept in one array, the QSO pointing into it.
struct SplitQso {
  sc::ScoredQso qso;
  std::size_t sentAt = 0, receivedAt = 0;
  const LookedUp* call = nullptr;
};

int benchScore(const std::string& cty, std::string_view contest, const char* logPath,
               std::string_view ownCall, bool ituZones, bool ids, int qtcEvery) {
  const sc::ContestScoring cs = sc::scoringOfContest(contest);
  if (cs.row == nullptr) {
    std::fprintf(stderr, "no family for %.*s\n", static_cast<int>(contest.size()), contest.data());
    return 2;
  }
  const sc::ScoringRow& row = *cs.row;
  const std::size_t n = row.exchange.size();
  const qvn::Countries countries = qvn::Countries::read(cty);
  const std::string log = fileText(logPath);

  std::unordered_map<std::string, LookedUp> distinct;  // by the first 12 characters in capitals
  std::vector<SplitQso> qsos;
  std::vector<std::string_view> exchangeWords;
  std::vector<std::string_view> sentOfOwn;
  long firstDay = -1;
  for (std::string_view line : linesOf(log)) {
    if (!line.starts_with("QSO:")) continue;
    const std::vector<std::string_view> w = wordsOf(line);
    if (w.size() < 6 + 2 * n + 1) continue;
    SplitQso s;
    long khz = 0;
    for (char c : w[1]) khz = khz * 10 + (c >= '0' && c <= '9' ? c - '0' : 0);
    s.qso.khz = khz;
    s.qso.band = sc::bandOfKhz(khz);
    s.qso.mode = sc::modeClassOf(w[2]);
    const long day = daysOf(w[3]);
    if (firstDay < 0) firstDay = day;
    const int hhmm = w[4].size() == 4 ? std::stoi(std::string(w[4])) : 0;
    s.qso.minute = static_cast<int>((day - firstDay) * 1440 + hhmm / 100 * 60 + hhmm % 100);
    s.sentAt = exchangeWords.size();
    for (std::size_t i = 0; i < n; ++i) exchangeWords.push_back(w[6 + i]);
    if (sentOfOwn.empty()) sentOfOwn.assign(w.begin() + 6, w.begin() + 6 + static_cast<long>(n));
    const std::string_view call = w[6 + n];
    s.qso.call = call;
    s.receivedAt = exchangeWords.size();
    for (std::size_t i = 0; i < n; ++i) exchangeWords.push_back(w[7 + n + i]);
    std::string key = upperCase(call.substr(0, 12));
    auto [it, added] = distinct.try_emplace(key);
    LookedUp& l = it->second;
    if (added) {
      l.id = static_cast<int>(distinct.size() - 1);
      l.cq = countries.lookup(call, qvn::CountryList::CqWae);
      l.dxcc = countries.lookup(call, qvn::CountryList::Dxcc);
      l.wpx = qvn::wpxPrefix(call);
      static constexpr const char* kSocieties[] = {"DARC", "ARRL", "RSGB", "JARL", "REF",
                                                   "ARI",  "URE",  "SRR",  "RAC",  "AC",
                                                   "R1",   "R2",   "R3",   "VERON"};
      if (l.id % 40 == 39) {
        l.itu = kSocieties[(l.id / 40) % 14];
      } else {
        l.itu = std::to_string(l.cq.ituZone != 0 ? l.cq.ituZone : 1);
      }
    }
    s.call = &l;
    qsos.push_back(s);
  }

  std::vector<sc::ScoredCountry> countryOf(distinct.size());
  for (const auto& [key, l] : distinct)
    countryOf[static_cast<std::size_t>(l.id)] = scoredCountry(countries, l, ids);
  for (std::size_t i = 0; i < qsos.size(); ++i) {
    SplitQso& s = qsos[i];
    if (ituZones) exchangeWords[s.receivedAt + n - 1] = s.call->itu;
    s.qso.line = static_cast<int>(i + 1);
    s.qso.country = countryOf[static_cast<std::size_t>(s.call->id)];
    s.qso.wpxPrefix = s.call->wpx;
    s.qso.sent = std::span<const std::string_view>(exchangeWords.data() + s.sentAt, n);
    s.qso.received = std::span<const std::string_view>(exchangeWords.data() + s.receivedAt, n);
    s.qso.callId = ids ? s.call->id : -1;
  }

  const qvn::CallLocation ownCq = countries.lookup(ownCall, qvn::CountryList::CqWae);
  const qvn::CallLocation ownDxcc = countries.lookup(ownCall, qvn::CountryList::Dxcc);
  LookedUp own;
  own.cq = ownCq;
  own.dxcc = ownDxcc;
  sc::OwnStation station;
  station.country = scoredCountry(countries, own, ids);
  station.location = sc::exchangeWord(row, sentOfOwn, sc::Word::kLocation);
  station.grid = sc::exchangeWord(row, sentOfOwn, sc::Word::kGrid);
  station.power = sc::Power::kLow;
  sc::Scorer scorer(row, cs.modes, station, {areaSpelling, gridKm});

  std::size_t counted = 0;
  for (std::size_t i = 0; i < qsos.size(); ++i) {
    counted += scorer.add(qsos[i].qso).multCount;
    if (qtcEvery > 0 && i % static_cast<std::size_t>(qtcEvery) == 0)
      scorer.addQtc(qsos[i].qso.minute);
  }
  const sc::ScoreTotals& t = scorer.totals();
  std::printf(
      "score %.*s (%s): %zu distinct calls, %d QSOs scored, %d dupes, %d earn nothing, %lld "
      "points, %d multipliers (%zu), %lld qtcs, score %lld ops=%zu\n",
      static_cast<int>(contest.size()), contest.data(), ids ? "ids" : "text", distinct.size(),
      t.qsos, t.dupes, t.nothing, static_cast<long long>(t.points), t.multipliers, counted,
      static_cast<long long>(t.qtcs), static_cast<long long>(t.score), qsos.size());
  return 0;
}

int usage(const char* self) {
  std::fprintf(stderr,
               "usage: %s read CTY.DAT\n"
               "       %s lookup CTY.DAT MASTER.SCP\n"
               "       %s score CTY.DAT CONTEST LOG [--own CALL] [--itu-zones] [--text] "
               "[--qtcs N]\n",
               self, self, self);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage(argv[0]);
  const std::string_view mode = argv[1];
  const std::string cty = fileText(argv[2]);
  if (mode == "read") return benchRead(cty);
  if (mode == "lookup" && argc == 4) return benchLookup(cty, fileText(argv[3]));
  if (mode == "score" && argc >= 5) {
    std::string_view own = "W1QVN";
    bool itu = false, ids = true;
    int qtcs = 0;
    for (int i = 5; i < argc; ++i) {
      const std::string_view a = argv[i];
      if (a == "--own" && i + 1 < argc) {
        own = argv[++i];
      } else if (a == "--itu-zones") {
        itu = true;
      } else if (a == "--text") {
        ids = false;
      } else if (a == "--qtcs" && i + 1 < argc) {
        qtcs = std::stoi(argv[++i]);
      } else {
        return usage(argv[0]);
      }
    }
    return benchScore(cty, argv[3], argv[4], own, itu, ids, qtcs);
  }
  return usage(argv[0]);
}
