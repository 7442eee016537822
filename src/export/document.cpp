// Building the run's document from the store. Percentages are the report's, to its one
// decimal; times are UTC, worked out from the first counted QSO's date; text from the log is
// made valid UTF-8.
#include "export/document.h"

#include <charconv>
#include <climits>
#include <cstring>
#include <string>

#include "accounting/dupesheet.h"
#include "base/utc_time.h"
#include "base/utf8.h"
#include "contest/contest.h"
#include "export/log_view.h"
#include "export/checks_document.h"
#include "export/minute_timeline.h"
#include "export/score_document.h"
#include "qvn_version.h"  // version: the version text, set in CMakeLists.txt
#include "report/report.h"

namespace qvn {

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kBandNames[7] = {"", "160", "80", "40", "20", "15", "10"};

std::string text(std::string_view logText) { return validUtf8(logText); }

// One member of an object.
struct Member {
  const char* key;
  Json value;
};

// An object with room for n members. An object whose member list grows copies every member
// it had, subtree and all (the keys are const, so the members cannot be moved): that copying
// cost more than building the document did.
Json objectWithRoom(std::size_t n) {
  Json o = Json::object();
  o.get_ref<Json::object_t&>().reserve(n);
  return o;
}

// An object of these members, in this order, built without growing (see objectWithRoom).
template <std::size_t N>
Json object(Member (&&members)[N]) {
  Json o = objectWithRoom(N);
  auto& list = o.get_ref<Json::object_t&>();
  for (Member& m : members) list.emplace_back(m.key, std::move(m.value));
  return o;
}

// An array with room for n elements.
Json arrayWithRoom(std::size_t n) {
  Json a = Json::array();
  a.get_ref<Json::array_t&>().reserve(n);
  return a;
}

// A percentage as the report shows it: to one decimal, rounded as the report rounds it (a
// fixed to_chars rounds as printf does), read back as the nearest double.
double shown(double percent) {
  char t[400];  // room for the largest double in full
  const auto written = std::to_chars(t, t + sizeof t, percent, std::chars_format::fixed, 1);
  double value = percent;
  if (written.ec == std::errc()) std::from_chars(t, written.ptr, value);
  return value;
}

// The counts of bands 1..6 of a band-table row, keyed by band.
Json bandCounts(const int* row) {
  Json bands = objectWithRoom(6 + kVhfBands);
  auto& list = bands.get_ref<Json::object_t&>();
  for (int b = 1; b <= 6; ++b) list.emplace_back(kBandNames[b], row[b]);
  return bands;
}

// The UTC times of the timeline: minute m of the timeline is m minutes after 00:00 of the
// first counted QSO's date. Null when that date cannot be read.
struct Clock {
  std::optional<long> day;
  Json at(long minute) const { return day ? Json(utcTime(*day, minute)) : Json(nullptr); }
  // The start of an hour slot: the slot's day counted from the first QSO's slot.
  Json hour(const RunModel& s, int slot) const {
    if (!day || s.hours.firsthourslot == 0) return nullptr;
    auto dayOfSlot = [](int k) { return (k + 21) / 24; };  // slots 1-2: day 0; 3-26: day 1 ...
    const long d = *day + dayOfSlot(slot) - dayOfSlot(s.hours.firsthourslot);
    return utcTime(d, static_cast<long>(Hourprefixes[slot]) * 60);
  }
};

Json headerLines(const RunModel& s) {
  Json lines = Json::array();
  for (const HeaderLine& l : headerLinesOf(s.facts))
    lines.push_back(object({{"keyword", text(l.keyword)}, {"value", text(l.value)}}));
  return lines;
}

// The value of the last header line with this keyword (or the other one, when given), or null.
Json headerValue(const Json& lines, std::string_view keyword, std::string_view other = {}) {
  Json found = nullptr;
  for (const Json& line : lines) {
    if (line["keyword"] == keyword || (!other.empty() && line["keyword"] == other))
      found = line["value"];
  }
  return found;
}

Json logPart(const RunModel& s) {
  Json lines = headerLines(s);
  const ContestRow& row = contestRow(s.header);
  Json log = objectWithRoom(10);
  log["file"] = text(s.facts.cabfilename);
  log["callsign"] = text(s.header.callsign.view());
  // The general layout of --modern is no contest of the table: its row has no name.
  const bool named = row.accepted && !row.generalLayout;
  log["contest"] = object({{"name", text(s.header.contestname.view())},
                           {"row", named ? Json(std::string(row.keyword)) : Json(nullptr)},
                           {"generalLayout", row.generalLayout}});
  log["category"] = object({{"category", text(s.header.category.view())},
                            {"transmitter", text(s.header.categoryTx.view())},
                            {"singleOperator", s.header.singleop != 0},
                            {"twoTransmitters", s.header.multi2 != 0},
                            {"mixedMode", isMixedCategory(s.header)}});
  log["operators"] = text(operatorsShown(s.header));
  // --modern reads the LOCATION: line as the section.
  log["arrlSection"] = headerValue(lines, "ARRL-SECTION:", s.header.modern ? "LOCATION:" : "");
  log["dxStation"] = s.header.arrlsectionisdx != 0;
  log["headerLines"] = std::move(lines);
  log["headerLinesLeftOut"] = headerLinesLeftOut(s.facts);
  return log;
}

Json runPart(const RunModel& s, const DocumentRun& about) {
  const Problems& f = s.problems;
  const bool complete = about.status == 0 || about.status == 3;
  Json run = objectWithRoom(6);
  run["status"] = about.status;
  run["complete"] = complete;
  if (complete || !f.stop) {
    run["stop"] = nullptr;
  } else {
    // The stop's message as the console showed it, as kept.
    run["stop"] = object({{"message", text(keptStopMessage(about.message(*f.stop)))},
                          {"line", f.stop->line != 0 ? Json(f.stop->line) : Json(nullptr)},
                          {"column", f.stop->column != 0 ? Json(f.stop->column) : Json(nullptr)}});
  }
  run["leftOut"] = Json::array();  // its lines are written straight into the text: leftOutLine
  run["linesRead"] = s.facts.linesread;
  run["qsoRecords"] = s.facts.qsorecords;
  return run;
}

Json countryFilePart(const RunModel& s) {
  const PrefixTable& f = s.prefixes;
  Json notices = Json::array();
  for (const std::string_view line : linesOf(f.ctynotices.view())) notices.push_back(text(line));
  Json cty = objectWithRoom(5);
  cty["name"] = f.ctyname.empty() ? Json(nullptr) : Json(std::string(f.ctyname.view()));
  cty["loaded"] = s.prefixes.ctydatfound != 0;
  cty["records"] = s.prefixes.numberofctyprefixes;
  cty["aliases"] = s.prefixes.numberofctydatcalls;
  cty["notices"] = std::move(notices);
  return cty;
}

Json unknownPrefixes(const RunModel& s) {
  const Tallies& f = s.tallies;
  Json first = Json::array();
  const int kept = f.unknowncount < kKeptUnknownCalls ? f.unknowncount : kKeptUnknownCalls;
  for (int i = 0; i < kept; ++i) {
    first.push_back(
        object({{"call", text(f.unknowncalls[i].call.view())}, {"line", f.unknowncalls[i].line}}));
  }
  return object({{"count", f.unknowncount}, {"first", std::move(first)}});
}

// ---- the figures of the report, section by section

Json hourRow(const RunModel& s, const Clock& clock, int slot, const int* row) {
  Json r = objectWithRoom(6);  // with the running total and percentage of the tables
  r["hour"] = clock.hour(s, slot);
  r["clock"] = Hourprefixes[slot] * 100;
  r["bands"] = bandCounts(row);
  r["total"] = row[kTotalColumn];
  return r;
}

// --modern: the VHF bands of the log, those with a counted QSO, added to the bands of an hour
// row of a rate table (or of its totals, row 0), after the HF bands: the report's columns.
void addVhfBands(const Figures& f, const int (*table)[kVhfBands + 1], int row, Json& bands) {
  for (int k = 0; k < f.vhfcolumncount; ++k) {
    const int b = f.vhfcolumns[k];
    bands[kVhfBandNames[b]] = table[row][b];
  }
}

Json mainRateTable(const RunModel& s, const Clock& clock) {
  const Figures& f = s.figures;
  Json rows = Json::array();
  for (int slot = f.hourstart; slot <= f.hourend; ++slot) {
    Json r = hourRow(s, clock, slot, s.hours.HourBandTotals[slot]);
    addVhfBands(f, s.hours.VhfHourTotals, slot, r["bands"]);
    r["running"] = f.running[slot];
    r["percent"] = shown(f.runningpct[slot]);
    rows.push_back(std::move(r));
  }
  Json totalBands = bandCounts(s.hours.HourBandTotals[0]);
  addVhfBands(f, s.hours.VhfHourTotals, 0, totalBands);
  return object(
      {{"rows", std::move(rows)},
       {"totals", object({{"bands", std::move(totalBands)}, {"total", s.sheet.totalnetq}})}});
}

Json transmitterTable(const RunModel& s, const Clock& clock, const FixedText<4>& label,
                      const int (*table)[kBandColumns], const int (*vhf)[kVhfBands + 1],
                      const unsigned* running, const float* pct, int total) {
  Json rows = Json::array();
  for (int slot = s.figures.hourstart; slot <= s.figures.hourend; ++slot) {
    Json r = hourRow(s, clock, slot, table[slot]);
    addVhfBands(s.figures, vhf, slot, r["bands"]);
    r["running"] = running[slot];
    r["percent"] = shown(pct[slot]);
    rows.push_back(std::move(r));
  }
  Json totalBands = bandCounts(table[0]);
  addVhfBands(s.figures, vhf, 0, totalBands);
  return object({{"label", text(label.view())},
                 {"rows", std::move(rows)},
                 {"totals", object({{"bands", std::move(totalBands)}, {"total", total}})}});
}

Json splitTables(const RunModel& s, const Clock& clock) {
  const Figures& f = s.figures;
  if (!f.splittables) return nullptr;
  Json tables = arrayWithRoom(2);
  const Tallies& t = s.tallies;
  tables.push_back(transmitterTable(s, clock, t.tx0, t.tx0HourBandTotals, t.tx0VhfHourTotals,
                                    f.cumtx0qsos, f.tx0Hourpct, t.tx0totalnetq));
  tables.push_back(transmitterTable(s, clock, t.tx1, t.tx1HourBandTotals, t.tx1VhfHourTotals,
                                    f.cumtx1qsos, f.tx1Hourpct, t.tx1totalnetq));
  return object(
      {{"by", s.header.multi2 != 0 ? "transmitter" : "mode"}, {"tables", std::move(tables)}});
}

Json bestRates(const RunModel& s, const Clock& clock) {
  Json best = objectWithRoom(3);
  for (const BestWindow& window : s.figures.best) {
    Json w = objectWithRoom(5);
    w["minutes"] = window.minutes;
    w["rate"] = window.rate;
    w["qsos"] = window.qsos;
    w["start"] = window.found ? clock.at(window.start) : Json(nullptr);
    w["end"] = window.found ? clock.at(window.start + window.minutes - 1) : Json(nullptr);
    best[std::to_string(window.minutes)] = std::move(w);
  }
  return best;
}

Json minuteHistogram(const RunModel& s) {
  Json rows = Json::array();
  bool met = false;
  for (int k = 99; k >= 1; --k) {
    if (s.figures.bestminutes[k] > 0) met = true;
    if (met) rows.push_back(object({{"qsosPerMinute", k}, {"minutes", s.figures.bestminutes[k]}}));
  }
  return rows;
}

Json bandChanges(const RunModel& s) {
  if (!s.figures.bandchangeline) return nullptr;
  return object({{"bandChanges", s.hours.bandchanges},
                 {"secondRadioQsos", s.hours.secondradioqsos},
                 {"percent", shown(s.figures.pct2r)}});
}

// A row of a summary: its first members (what the row counts), then the counts by band, the
// total and the percentage.
template <std::size_t N>
Json summaryRow(Member (&&first)[N], const int* row, float pct) {
  Json r = objectWithRoom(N + 3);
  auto& list = r.get_ref<Json::object_t&>();
  for (Member& m : first) list.emplace_back(m.key, std::move(m.value));
  list.emplace_back("bands", bandCounts(row));
  list.emplace_back("total", row[kTotalColumn]);
  list.emplace_back("percent", shown(pct));
  return r;
}

Json totalsRow(const int* row0, int total) {
  return object({{"bands", bandCounts(row0)}, {"total", total}});
}

Json continents(const RunModel& s) {
  if (!s.figures.continentsummary) return nullptr;
  Json rows = Json::array();
  for (int c = 1; c <= 7; ++c) {
    if (c == 7 && s.tallies.ContTotals[7][kTotalColumn] == 0) continue;
    rows.push_back(summaryRow({{"continent", CONTINENTS[c]}, {"name", CONTNAMES[c]}},
                              s.tallies.ContTotals[c], s.figures.Contpct[c]));
  }
  return object({{"rows", std::move(rows)},
                 {"totals", totalsRow(s.tallies.ContTotals[0], s.sheet.totalnetq)}});
}

Json callLengths(const RunModel& s) {
  Json rows = Json::array();
  for (int n = 1; n <= 11; ++n) {
    if (s.sheet.lettercount[n] != 0)
      rows.push_back(object({{"letters", n}, {"calls", s.sheet.lettercount[n]}}));
  }
  return rows;
}

Json countries(const RunModel& s) {
  if (!s.figures.countrysummary) return nullptr;
  Json rows = Json::array();
  const int e = s.figures.countryend;
  for (int i = 1; i < e; ++i) {
    if (s.tallies.Nametotals[i][kTotalColumn] <= 0) continue;
    std::string_view name = s.tallies.Names[i].view();
    const bool marked = !name.empty() && name[0] == '*';
    rows.push_back(
        summaryRow({{"prefix", text(marked ? name.substr(1) : name)}, {"marked", marked}},
                   s.tallies.Nametotals[i], s.figures.Namepct[i]));
  }
  return object({{"rows", std::move(rows)},
                 {"totals", totalsRow(s.tallies.Nametotals[0], s.sheet.totalnetq)}});
}

// The rows of a key list's summary, in the order of its slots given.
template <std::size_t N>
Json keyRows(const FixedText<N>* keys, const int (*totals)[kBandColumns], const float* pct,
             const std::vector<int>& order) {
  Json rows = Json::array();
  for (const int i : order) {
    rows.push_back(summaryRow({{"key", text(keys[i].view())}}, totals[i], pct[i]));
  }
  return rows;
}

Json multipliers(const RunModel& s) {
  const Figures& f = s.figures;
  if (!f.multipliersummary) return nullptr;
  return object({{"rows", keyRows(s.tallies.Multprefixes, s.tallies.Multtotals, f.Multpct,
                                  f.multiplierorder)},
                 {"totals", totalsRow(s.tallies.Multtotals[0], s.sheet.totalnetq)}});
}

Json exchanges(const RunModel& s) {
  const Figures& f = s.figures;
  if (!f.exchangesummary) return nullptr;
  return object(
      {{"rows", keyRows(s.tallies.Names, s.tallies.Nametotals, f.Namepct, f.exchangeorder)}});
}

Json sweepstakes(const RunModel& s) {
  const Figures& f = s.figures;
  if (!f.sweepstakes) return nullptr;
  Json checks = Json::array();
  for (int n = 0; n <= 99; ++n) {
    checks.push_back(object(
        {{"check", n}, {"qsos", s.tallies.sschecktot[n]}, {"percent", shown(f.sscheckpct[n])}}));
  }
  Json precedents = Json::array();
  for (int k = 0; k < 6; ++k) {
    const char letter[2] = {kPrecedents[k], '\0'};
    precedents.push_back(object({{"precedent", letter},
                                 {"qsos", precedentCount(s.tallies, k)},
                                 {"percent", shown(f.precpct[k])}}));
  }
  return object({{"checks", std::move(checks)}, {"precedents", std::move(precedents)}});
}

Json callAreas(const RunModel& s) {
  const Figures& f = s.figures;
  if (!f.callareas) return nullptr;
  Json rows = Json::array();
  for (int a = 0; a <= 9; ++a) {
    rows.push_back(object(
        {{"area", a}, {"qsos", s.tallies.callareatot[a]}, {"percent", shown(f.callareapct[a])}}));
  }
  return object(
      {{"rows", std::move(rows)},
       {"total", object({{"qsos", f.callareatotal}, {"percent", shown(f.callareatotalpct)}})}});
}

// The calls of dupe-sheet entries, in the order given.
Json callsOf(const DupeSheet& sheet, const std::vector<int>& entries) {
  Json calls = arrayWithRoom(entries.size());
  for (const int k : entries) calls.push_back(text(entryCall(*dupesheetEntry(sheet, k))));
  return calls;
}

Json bandSummaries(const RunModel& s) {
  const Figures& f = s.figures;
  if (!f.bandsummaries) return nullptr;
  Json multi = Json::array();
  for (int n = 1; n <= 6; ++n)
    multi.push_back(object({{"bands", n}, {"calls", f.bandcountqsos[n]}}));
  return object(
      {{"multiBand", std::move(multi)},
       {"threeBandCalls", f.threebandlist ? callsOf(s.sheet, f.threebandcalls) : Json(nullptr)},
       {"sixBandCalls", f.bandcountqsos[6] != 0 ? callsOf(s.sheet, f.sixbandcalls) : Json(nullptr)},
       {"singleBand", bandCounts(f.singleband)}});
}

// A line of run.leftOut.
Json leftOutLine(const Problem& l, const DocumentRun& about) {
  return object({{"line", l.line},
                 {"column", l.column != 0 ? Json(l.column) : Json(nullptr)},
                 {"problem", text(problemSummary(l, {}))},
                 {"message", text(about.message(l))}});
}

// ---- beyond the report: the operating time and the timeline

// The time of the last QSO of minute m of the timeline, on that QSO's own date.
Json qsoTime(const RunModel& s, int m) {
  const std::int64_t t = s.hours.minutetime[m];
  if (t == kNoTime) return nullptr;
  const std::int64_t day = (t >= 0 ? t : t - 1439) / 1440;  // rounded down, also before 1970
  return utcTime(static_cast<long>(day), static_cast<long>(t - day * 1440));
}

Json operating(const RunModel& s) {
  const Figures& f = s.figures;
  Json off = Json::array();
  for (const OffPeriod& p : f.offperiods) {
    off.push_back(object({{"start", qsoTime(s, p.start)},
                          {"end", qsoTime(s, p.end)},
                          {"minutes", p.end - p.start}}));
  }
  const bool any = f.firstminute >= 0;
  Json o = objectWithRoom(5);
  o["firstQso"] = any ? qsoTime(s, f.firstminute) : Json(nullptr);
  o["lastQso"] = any ? qsoTime(s, f.lastminute) : Json(nullptr);
  o["minBreak"] = f.minbreak;
  o["offPeriods"] = std::move(off);
  o["onMinutes"] = any ? f.onminutes : 0;
  return o;
}

// ---- run or search-and-pounce

// The QSOs and minutes of one class, and its rate (QSOs per hour, to one decimal).
Json classFigures(const ClassFigures& f) {
  return object({{"qsos", f.qsos}, {"minutes", f.minutes}, {"rate", shown(qsosPerHour(f))}});
}

// The three classes of a band or of the log, after a member of what they are of.
Json classesOf(Member&& first, const ClassFigures (&c)[kQsoClasses]) {
  return object({std::move(first),
                 {"run", classFigures(c[static_cast<int>(QsoClass::kRun)])},
                 {"searchPounce", classFigures(c[static_cast<int>(QsoClass::kSearchPounce)])},
                 {"unknown", classFigures(c[static_cast<int>(QsoClass::kUnknown)])}});
}

Json bandOfCode(int band) { return band == 0 ? Json(nullptr) : Json(splitBandName(band)); }

// Run or S&P: per band (those with a QSO, in band order, the QSOs of no band last) and in
// total, and the runs found; null on a run not asked of (no output of its reads it).
Json runs(const RunModel& s) {
  const StyleState* st = s.style.figures();
  if (st == nullptr) return nullptr;
  const RunSplit& split = st->split;
  const SplitTotals& t = split.totals();
  Json bands = Json::array();
  for (int k = 1; k <= kSplitBands; ++k) {
    const int band = k % kSplitBands;  // band 0, no band, last
    const ClassFigures(&c)[kQsoClasses] = t.byBand[band];
    if (c[0].qsos + c[1].qsos + c[2].qsos == 0) continue;
    bands.push_back(classesOf({"band", bandOfCode(band)}, c));
  }
  Json radios = arrayWithRoom(static_cast<std::size_t>(st->radios));
  for (int r = 0; r < st->radios; ++r) radios.push_back(text(st->radioNames[r].view()));
  // Its last member, the run list, documentText writes straight from the model.
  return object(
      {{"cannotTell", split.cannotSplit()},
       {"tenths", split.writesTenths()},
       {"radios", std::move(radios)},
       {"total",
        classesOf({"qsos", t.overall[0].qsos + t.overall[1].qsos + t.overall[2].qsos}, t.overall)},
       {"bands", std::move(bands)},
       {"runsFound", split.runsFound()}});
}

// Appends the run list, the member "list" of runs, as the library would write it: a long log
// finds thousands of runs, which the library builds and writes at many times the cost. Each
// run's text is put together in a buffer, its times as Clock::at writes them, the date's text
// made once for each day (the runs go forward in time).
void appendRunList(std::string& text, const RunModel& s, const Clock& clock) {
  const StyleState& st = *s.style.figures();
  std::string radios[kSplitRadios];  // each radio's name as a JSON text
  for (int r = 0; r < st.radios; ++r) radios[r] = Json(validUtf8(st.radioNames[r].view())).dump();
  long dateDay = LONG_MIN;  // the day of `date`, none yet
  std::string date;         // "\"2024-11-23T"
  char run[192];            // one run's text: at most about 150 bytes, the radio's name past it
  char* at = run;
  const auto put = [&](std::string_view part) {
    std::memcpy(at, part.data(), part.size());
    at += part.size();
  };
  // A literal: its length known here, so that the copy is a move of a few bytes.
  const auto mark = [&]<std::size_t N>(const char(&part)[N]) {
    std::memcpy(at, part, N - 1);
    at += N - 1;
  };
  const auto number = [&](long long n) { at = std::to_chars(at, run + sizeof run, n).ptr; };
  const auto time = [&](long minute) {
    if (!clock.day || minute < 0) {
      put(clock.at(minute).dump());
      return;
    }
    const long day = *clock.day + minute / 1440, inDay = minute % 1440;
    if (day != dateDay) {
      dateDay = day;
      date = "\"" + utcTime(day, 0).substr(0, 11);
    }
    put(date);
    const char hhmm[7] = {static_cast<char>('0' + inDay / 600),
                          static_cast<char>('0' + inDay / 60 % 10),
                          ':',
                          static_cast<char>('0' + inDay % 60 / 10),
                          static_cast<char>('0' + inDay % 10),
                          'Z',
                          '"'};
    std::memcpy(at, hhmm, sizeof hhmm);
    at += sizeof hhmm;
  };
  text += ",\"list\":[";
  text.reserve(text.size() + st.split.runs().size() * 130);
  bool first = true;
  for (const SplitRun& r : st.split.runs()) {
    at = run;
    put(first ? "{\"start\":" : ",{\"start\":");
    first = false;
    time(r.startMinute);
    mark(",\"end\":");
    time(r.endMinute);
    mark(",\"band\":");
    if (r.band == 0) {
      mark("null");
    } else {
      mark("\"");
      put(splitBandName(r.band));  // digits and letters: nothing to escape
      mark("\"");
    }
    mark(",\"frequency\":");
    number(r.freqTenths / 10);
    if (r.freqTenths % 10 != 0) {
      mark(".");
      *at++ = static_cast<char>('0' + r.freqTenths % 10);
    }
    mark(",\"mode\":");
    put(r.mode == SplitMode::kCw        ? "\"CW\""
        : r.mode == SplitMode::kPhone   ? "\"phone\""
        : r.mode == SplitMode::kDigital ? "\"digital\""
                                        : "null");
    mark(",\"radio\":");
    text.append(run, static_cast<std::size_t>(at - run));
    text += st.radios > 0 ? std::string_view(radios[r.radio]) : std::string_view("null");
    at = run;
    mark(",\"qsos\":");
    number(r.qsos);
    mark("}");
    text.append(run, static_cast<std::size_t>(at - run));
  }
  text.push_back(']');
}

// Appends the compact JSON text of array k of the timeline, as the library writes it.
void appendTimelineArray(std::string& text, const MinuteTimeline& t, int k) {
  text.push_back('[');
  char number[16];
  for (int i = 0; i < t.minutes(); ++i) {
    if (i != 0) text.push_back(',');
    if (k == 1) {
      const char* name = t.band(i);
      if (name) {
        text.push_back('"');
        text.append(name);  // a band name: digits and letters, nothing to escape
        text.push_back('"');
      } else {
        text.append("null");
      }
    } else {
      const auto r =
          std::to_chars(number, number + sizeof number, k == 0 ? t.qsos(i) : t.newMultipliers(i));
      text.append(number, r.ptr);
    }
  }
  text.push_back(']');
}

}  // namespace

namespace {

Json buildDocument(const RunModel& s, const DocumentRun& about) {
  const Clock clock{s.figures.firstday};
  Json d = objectWithRoom(24);
  d["qvn"] = version;
  d["schema"] = kDocumentSchema;
  d["log"] = logPart(s);
  d["run"] = runPart(s, about);
  d["countryFile"] = countryFilePart(s);
  d["unknownPrefixes"] = unknownPrefixes(s);
  const bool complete = about.status == 0 || about.status == 3;  // 3: lines left out
  auto figure = [&](const char* key, Json value) { d[key] = complete ? std::move(value) : Json(); };
  figure("totals", object({{"gross", s.sheet.totalgrossq},
                           {"dupes", s.sheet.totaldupes},
                           {"net", s.sheet.totalnetq},
                           {"uniqueCalls", s.sheet.totaldscalls}}));
  figure("rates", complete ? mainRateTable(s, clock) : Json());
  figure("splitRates", complete ? splitTables(s, clock) : Json());
  figure("bestRates", complete ? bestRates(s, clock) : Json());
  figure("minuteHistogram", complete ? minuteHistogram(s) : Json());
  figure("bandChanges", complete ? bandChanges(s) : Json());
  figure("continents", complete ? continents(s) : Json());
  figure("callLengths", complete ? callLengths(s) : Json());
  figure("countries", complete ? countries(s) : Json());
  figure("multipliers", complete ? multipliers(s) : Json());
  figure("exchanges", complete ? exchanges(s) : Json());
  figure("sweepstakes", complete ? sweepstakes(s) : Json());
  figure("callAreas", complete ? callAreas(s) : Json());
  figure("bandSummaries", complete ? bandSummaries(s) : Json());
  figure("operating", complete ? operating(s) : Json());
  figure("score", complete ? scoreDocument(s.score, s.sheet, s.figures.firstday) : Json());
  figure("checks", complete ? checksDocument(s.checks) : Json());
  figure("runs", complete ? runs(s) : Json());
  return d;
}

}  // namespace

Document runDocument(const RunModel& s, const DocumentRun& about) {
  return {buildDocument(s, about), s, about.status == 0 || about.status == 3, &about};
}

namespace {

std::string dumped(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

// The members of an object as the library writes them, "key":value each, but run.leftOut,
// whose lines are written one by one from the model, so that no tree holds them all.
void writeMembers(Sink& out, const Document& d, const Json& object, bool isRun) {
  bool first = true;
  for (const auto& [key, value] : object.items()) {
    out.text(first ? "\"" : ",\"");
    first = false;
    out.text(key);  // a key of the document: letters only
    out.text("\":");
    if (key == "run" && !isRun && &object == &d.body) {
      out.text("{");
      writeMembers(out, d, value, true);
      out.text("}");
    } else if (key == "runs" && !isRun && &object == &d.body && value.is_object() &&
               d.model.style.figures() != nullptr) {
      // Its last member, the run list, is written straight from the model: appendRunList.
      std::string runs = dumped(value);
      runs.pop_back();
      appendRunList(runs, d.model, Clock{d.model.figures.firstday});
      runs.push_back('}');
      out.text(runs);
    } else if (isRun && key == "leftOut" && d.about) {
      out.text("[");
      bool firstLine = true;
      for (const Problem& l : d.model.problems.leftout) {
        if (!firstLine) out.text(",");
        firstLine = false;
        out.text(dumped(leftOutLine(l, *d.about)));
      }
      out.text("]");
    } else {
      out.text(dumped(value));
    }
  }
}

}  // namespace

void writeDocumentText(Sink& out, const Document& d) {
  out.text("{");
  writeMembers(out, d, d.body, false);
  out.text(timelineText(d));
}

std::string documentText(const Document& d) {
  StringSink text;
  writeDocumentText(text, d);
  return std::move(text.text);
}

std::string timelineText(const Document& d) {
  // The body ends with its closing brace: the timeline, its last member, goes before it. Its
  // arrays are written straight from the model, as the library writes arrays; its other members
  // by the library.
  std::string text = ",\"timeline\":";
  if (!d.complete) {
    text += "null}\n";
    return text;
  }
  const RunModel& s = d.model;
  const Figures& f = s.figures;
  const Clock clock{f.firstday};
  const MinuteTimeline cells(s);
  const bool any = f.firstminute >= 0;
  text.reserve(text.size() + static_cast<std::size_t>(cells.minutes()) * 12 + 128);
  text += "{\"first\":";
  text += (any ? clock.at(f.firstminute) : Json(nullptr)).dump();
  text += ",\"minutes\":";
  text += std::to_string(any ? f.lastminute - f.firstminute + 1 : 0);
  text += ",\"qsos\":";
  appendTimelineArray(text, cells, 0);
  text += ",\"bands\":";
  appendTimelineArray(text, cells, 1);
  text += ",\"newMultipliers\":";
  if (f.multipliersummary) {
    appendTimelineArray(text, cells, 2);
  } else {
    text += "null";
  }
  text += "}}\n";
  return text;
}

}  // namespace qvn
