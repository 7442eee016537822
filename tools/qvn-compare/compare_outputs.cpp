// The comparison's text, JSON document and CSV table, each printed from the comparison's
// figures: columns of logs side by side, or the summary table's rows.
#include "compare_outputs.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "base/utf8.h"
#include "export/html_page.h"
#include "export/qso_rows.h"
#include "qvn_version.h"  // version: the version text, set in CMakeLists.txt

namespace qvn::compare {

using nlohmann::ordered_json;

// A negative minute stands for no time. Position 10 is the 'T' of the fixed-width text and the
// last character its 'Z', so the result reads 2024-11-23 14:05; another format from utcText would
// break both edits.
std::string timeText(long minute) {
  if (minute < 0) return "-";
  std::string t = html::utcText(minute);  // 2024-11-23T14:05Z
  t[10] = ' ';
  t.pop_back();
  return t;
}

// Hours run on past a day: 125 minutes give 2:05 and 1500 give 25:00. The minutes are expected to
// be zero or more.
std::string hoursText(long minutes) {
  char t[32];
  std::snprintf(t, sizeof t, "%ld:%02ld", minutes / 60, minutes % 60);
  return t;
}

namespace {

// k is a place among the compared logs, not an index into c.logs: with compared holding 0 and 2, k
// = 1 gives c.logs[2]. Place 0 is the user's own log, and the other places are its rivals.
const ReadLog& comparedLog(const Comparison& c, std::size_t k) { return c.logs[c.compared[k]]; }

std::string callOf(const ReadLog& log) { return log.call.empty() ? "(no call)" : log.call; }

std::string number(long long n) { return std::to_string(n); }

// A negative value means that no share could be worked out, and is shown as "-" to tell it from a
// true 0.0.
std::string percentText(double p) {
  if (p < 0) return "-";
  char t[32];
  std::snprintf(t, sizeof t, "%.1f", p);
  return t;
}

// Tells the reader which figure the ranking fell back on, since ranks by claimed scores or by QSOs
// mean something else than ranks by the rules.
std::string sortedByText(SortKey k) {
  switch (k) {
    case SortKey::kScore:
      return "the score by the rules";
    case SortKey::kClaimedScore:
      return "the claimed score (the score by the rules is not known)";
    case SortKey::kQsos:
      return "the counted QSOs (no score is known)";
  }
  return {};
}

// A text padded on the left (right-aligned) or the right to a width.
std::string right(const std::string& s, std::size_t w) {
  // A text longer than the width is given back whole, so a wide figure pushes its row out of line
  // but loses no digits.
  return s.size() >= w ? s : std::string(w - s.size(), ' ') + s;
}
std::string left(const std::string& s, std::size_t w) {
  return s.size() >= w ? s : s + std::string(w - s.size(), ' ');
}

// Each period is a pair of start and end minutes: 100 to 160 and 300 to 330 give 90.
long offMinutes(const ReadLog& log) {
  long sum = 0;
  for (const auto& p : log.offPeriods) sum += p[1] - p[0];
  return sum;
}

// Numbers the compared logs in the order of the columns of the later tables, then goes through
// every log again for those left out and their reasons.
void listLogs(Sink& out, const Comparison& c) {
  out.out("Logs (the first is yours)\n");
  for (std::size_t k = 0; k < c.compared.size(); ++k) {
    const ReadLog& log = comparedLog(c, k);
    out.out("  %zu  %s  %s", k + 1, callOf(log).c_str(), log.file.c_str());
    if (!log.category.empty()) out.out("  %s", log.category.c_str());
    if (!log.operators.empty()) out.out("  operators %s", log.operators.c_str());
    // A shift of whole days is told in days: 2880 gives +2 days, while 1500 gives +1500 min. Zero
    // also divides by 1440 without rest, so it is tested apart and prints nothing.
    if (c.shift[k] % 1440 == 0 && c.shift[k] != 0) {
      out.out("  (its times moved %+ld days, onto your log's)", c.shift[k] / 1440);
    } else if (c.shift[k] != 0) {
      out.out("  (its times moved %+ld min, onto your log's)", c.shift[k]);
    }
    out.out("\n");
  }
  // Holds the heading back until the first log left out, so that none is printed when every log
  // was compared.
  bool any = false;
  for (const ReadLog& log : c.logs) {
    if (log.compared()) continue;
    if (!any) out.out("\nLeft out\n");
    any = true;
    out.out("  %s: %s\n", log.file.c_str(), log.reason.c_str());
  }
}

// ---- side by side

struct Columns {
  // Only a reference is held, so the sink must outlive the columns.
  Sink& out;
  // The widths are least values for usual calls and row names; writeComparisonText widens the
  // cells for longer calls before the first row is printed.
  std::size_t first = 24, width = 12;
  // Takes any number of cells, which lets writeHours add its "lost" column and writeDifferences
  // leave out the user's own log. Blanks at the line's end are dropped.
  void row(const std::string& name, const std::vector<std::string>& cells) const {
    std::string line = left(name, first);
    for (const std::string& cell : cells) line += right(cell, width);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out.out("%s\n", line.c_str());
  }
};

// Gives one cell for each compared log in the order of c.compared, so cells made by separate calls
// stand in the same column. f must return something a string can be made from.
template <typename F>
std::vector<std::string> each(const Comparison& c, F f) {
  std::vector<std::string> cells;
  for (std::size_t k = 0; k < c.compared.size(); ++k) cells.push_back(f(comparedLog(c, k)));
  return cells;
}

void writeFigures(const Columns& t, const Comparison& c) {
  t.row("", each(c, [](const ReadLog& l) { return callOf(l); }));
  // Runs f only on a log that has a score and writes "-" for the others, so the functions passed
  // in can read the score without a test of their own.
  auto score = [&](auto f) {
    return each(c,
                [&](const ReadLog& l) { return l.score ? number(f(*l.score)) : std::string("-"); });
  };
  // The claim is text from the log and is printed as it stands, not read as a number.
  t.row("Claimed score",
        each(c, [](const ReadLog& l) { return l.claimedScore.empty() ? "-" : l.claimedScore; }));
  t.row("Score by the rules", score([](const ComparedScore& s) { return s.score; }));
  t.row("QSO points", score([](const ComparedScore& s) { return s.points; }));
  t.row("Multipliers", score([](const ComparedScore& s) { return s.multipliers; }));
  t.row("QSOs (counted)", each(c, [](const ReadLog& l) { return number(l.net); }));
  t.row("Dupes", each(c, [](const ReadLog& l) { return number(l.dupes); }));
  t.row("Unique calls", each(c, [](const ReadLog& l) { return number(l.uniqueCalls); }));
  t.row("QSO lines left out", each(c, [](const ReadLog& l) { return number(l.leftOutLines); }));
  // Index 0 collects the bands outside the six named ones and is put last.
  for (int b : {1, 2, 3, 4, 5, 6, 0}) {
    // A band is shown as soon as one log has QSOs on it; the other logs then show 0 there. A band
    // that no log used gets no rows.
    bool used = false;
    for (std::size_t k = 0; k < c.compared.size(); ++k)
      used = used || comparedLog(c, k).bandQsos[static_cast<std::size_t>(b)] > 0;
    if (!used) continue;
    const std::string name = b == 0 ? std::string("Other bands") : std::string(bandLabel(b)) + " m";
    t.row(name + " QSOs", each(c, [&](const ReadLog& l) {
            return number(l.bandQsos[static_cast<std::size_t>(b)]);
          }));
    // The cells below read l.score without a test, so scoresKnown must mean that every compared
    // log has a score.
    if (c.scoresKnown)
      t.row(name + " points", each(c, [&](const ReadLog& l) {
              return number(l.score->bands[static_cast<std::size_t>(b)].points);
            }));
    t.row(name + " mult keys", each(c, [&](const ReadLog& l) {
            return number(l.bandMults[static_cast<std::size_t>(b)]);
          }));
  }
  t.row("Multiplier keys", each(c, [](const ReadLog& l) { return number(l.multiplierKeys); }));
  t.row("Operating time", each(c, [](const ReadLog& l) { return hoursText(l.onMinutes); }));
  t.row("Off periods", each(c, [](const ReadLog& l) {
          return number(static_cast<long long>(l.offPeriods.size()));
        }));
  t.row("Off time", each(c, [](const ReadLog& l) { return hoursText(offMinutes(l)); }));
  t.row("Run QSOs", each(c, [](const ReadLog& l) { return number(l.runShare.run.qsos); }));
  t.row("Run time", each(c, [](const ReadLog& l) { return hoursText(l.runShare.run.minutes); }));
  t.row("S&P QSOs", each(c, [](const ReadLog& l) { return number(l.runShare.searchPounce.qsos); }));
  t.row("S&P time",
        each(c, [](const ReadLog& l) { return hoursText(l.runShare.searchPounce.minutes); }));
  t.row("Run share %",
        each(c, [](const ReadLog& l) { return percentText(runPercent(l.runShare)); }));
  t.row("Band changes", each(c, [](const ReadLog& l) { return number(l.bandChanges); }));
  // The names are matched to l.best by position, so best must hold the 60, 30 and 10 minute
  // windows in that order.
  for (std::size_t w = 0; w < 3; ++w) {
    static constexpr const char* kNames[3] = {"Best 60 min (QSOs/h)", "Best 30 min (QSOs/h)",
                                              "Best 10 min (QSOs/h)"};
    t.row(kNames[w], each(c, [&](const ReadLog& l) { return number(l.best[w].rate); }));
  }
}

// Prints the QSOs of each hour with a total row, then the points of the same hours when the scores
// are known. The hours are named by the clock of the first log, onto which the other logs' times
// were moved.
void writeHours(const Columns& t, const Comparison& c) {
  if (c.hours.empty()) return;
  const std::string yours = callOf(comparedLog(c, 0));
  t.out.out("\nQSOs per hour (UTC, on the calendar of %s; * marks the hours where it lost most)\n",
            yours.c_str());
  std::vector<std::string> head = each(c, [](const ReadLog& l) { return callOf(l); });
  head.push_back("lost");
  t.row("Hour", head);
  // One sum for each compared log; h.qsos is indexed in the same order and must not be longer.
  std::vector<long long> sums(c.compared.size(), 0);
  for (const HourRow& h : c.hours) {
    std::vector<std::string> cells;
    for (std::size_t k = 0; k < h.qsos.size(); ++k) {
      cells.push_back(number(h.qsos[k]));
      sums[k] += h.qsos[k];
    }
    // Hours without a mark get two blanks in place of " *", so the digits stay in line in the
    // right-aligned column.
    cells.push_back(number(h.lost) + (h.marked ? " *" : "  "));
    t.row(timeText(h.hour), cells);
  }
  std::vector<std::string> total;
  for (long long s : sums) total.push_back(number(s));
  t.row("Total", total);
  if (!c.scoresKnown) return;
  t.out.out("\nQSO points per hour\n");
  t.row("Hour", each(c, [](const ReadLog& l) { return callOf(l); }));
  for (const HourRow& h : c.hours) {
    std::vector<std::string> cells;
    for (std::int64_t p : h.points) cells.push_back(number(p));
    t.row(timeText(h.hour), cells);
  }
}

// The differences are held minute by minute, one series for each rival; the tables show only the
// last minute of each hour.
void writeDifferences(const Columns& t, const Comparison& c) {
  // Without a rival there is no series, and the tables below read rows[0] for their length.
  if (c.qsoDifference.empty() || c.qsoDifference[0].empty()) return;
  const std::string yours = callOf(comparedLog(c, 0));
  auto table = [&](const char* what, auto& rows) {
    t.out.out("\nRunning difference in %s at each hour's end (%s less each rival)\n", what,
              yours.c_str());
    std::vector<std::string> head;
    // Starts at 1 because the user's own log is the one subtracted from: series r - 1 belongs to
    // compared log r. The "-" before the call stands for "less".
    for (std::size_t r = 1; r < c.compared.size(); ++r)
      head.push_back("-" + callOf(comparedLog(c, r)));
    t.row("Hour", head);
    // The first series sets the length for all, so the series must cover the same minutes.
    const std::size_t length = rows[0].size();
    for (std::size_t h = 0; h < length; h += 60) {
      // The last hour may be cut short and then takes the last minute there is: 150 minutes give
      // rows for minutes 59, 119 and 149.
      const std::size_t end = std::min(h + 59, length - 1);
      std::vector<std::string> cells;
      for (const auto& d : rows) cells.push_back(number(d[end]));
      // The row is named by the start of its hour although its values are those at the end.
      t.row(timeText(c.axisStart + static_cast<long>(h)), cells);
    }
  };
  table("QSOs", c.qsoDifference);
  if (c.scoresKnown) {
    table("points", c.pointsDifference);
    table("score", c.scoreDifference);
  }
}

// Prints for each log how many calls it worked and how many no other log has, then the calls
// common to all of them by name.
void writeCalls(const Columns& t, const Comparison& c) {
  t.out.out("\nCalls\n");
  t.row("", each(c, [](const ReadLog& l) { return callOf(l); }));
  std::vector<std::string> worked, only;
  // callsWorked and callsOnlyHere are indexed by the place among the compared logs, as the columns
  // are, and not by the index in c.logs.
  for (std::size_t k = 0; k < c.compared.size(); ++k) {
    worked.push_back(number(c.callsWorked[k]));
    only.push_back(number(c.callsOnlyHere[k]));
  }
  t.row("Calls worked", worked);
  t.row("Worked by no other log", only);
  t.out.out("Worked by every log: %zu\n", c.callsAllWorked.size());
  std::string line;
  for (std::size_t i = 0; i < c.callsAllWorked.size(); ++i) {
    // Ten calls make a line; each is padded to 12 so that they stand in columns, and the first is
    // set in by two blanks.
    line += (i % 10 == 0 ? "  " : " ") + left(c.callsAllWorked[i], 12);
    // The last call also closes its line, or a part line would be lost: 23 calls give lines of 10,
    // 10 and 3.
    if (i % 10 == 9 || i + 1 == c.callsAllWorked.size()) {
      while (!line.empty() && line.back() == ' ') line.pop_back();
      t.out.out("%s\n", line.c_str());
      line.clear();
    }
  }
}

void writeMissingMults(Sink& out, const Comparison& c) {
  const std::string yours = callOf(comparedLog(c, 0));
  out.out("\nMultipliers a rival has on a band that %s lacks there (first worked, rival's clock)\n",
          yours.c_str());
  // Says "none" outright, so that an empty list is not taken for a section cut off.
  if (c.missingMults.empty()) {
    out.out("  none\n");
    return;
  }
  for (const MissingMult& m : c.missingMults) {
    // Band 0 gathers all other bands, so no length in metres can be given for it.
    const std::string band =
        m.band == 0 ? std::string("other") : std::string(bandLabel(m.band)) + " m";
    // m.rival is a place among the compared logs, not an index in c.logs. The time stays on the
    // rival's own clock, as the heading says.
    out.out("  %-12s %-6s %-12s %s\n", callOf(comparedLog(c, m.rival)).c_str(), band.c_str(),
            m.key.c_str(), timeText(m.minute).c_str());
  }
}

// ---- the table

struct TableCells {
  std::vector<std::string> cells;  // in kTableColumns' order
};

// The order is shared: tableCells fills its cells by it, the CSV header prints it, and the short
// names and the print order in writeTable index into it. A column added or moved has to change in
// all of them together.
constexpr const char* kTableColumns[] = {
    "Rank",           "Call",        "Category",    "Operators",        "QSOs",
    "Dupes",          "Points",      "Multipliers", "Claimed score",    "Score",
    "Operating time", "Best 60 min", "Run share %", "Rank in category", "File"};

TableCells tableCells(const Comparison& c, const TableRow& row) {
  const ReadLog& log = c.logs[row.log];
  auto known = [&](auto f) { return log.score ? number(f(*log.score)) : std::string("-"); };
  return {{number(row.rank), callOf(log), log.category, log.operators, number(log.net),
           number(log.dupes), known([](const ComparedScore& s) { return s.points; }),
           known([](const ComparedScore& s) { return s.multipliers; }),
           log.claimedScore.empty() ? "-" : log.claimedScore,
           known([](const ComparedScore& s) { return s.score; }), hoursText(log.onMinutes),
           number(log.best[0].rate), percentText(runPercent(log.runShare)),
           number(row.categoryRank), log.file}};
}

// Builds all the rows as text first, because a column's width is known only when its longest cell
// is.
void writeTable(Sink& out, const Comparison& c) {
  out.out("\nRanked by %s\n", sortedByText(c.sortedBy).c_str());
  // Rank, call, the figures, then the texts of any length.
  const std::size_t order[] = {0, 1, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 2, 3, 14};
  static constexpr const char* kShort[] = {"Rank",    "Call",   "Category", "Operators", "QSOs",
                                           "Dupes",   "Points", "Mults",    "Claimed",   "Score",
                                           "On time", "Best60", "Run%",     "InCat",     "File"};
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> head;
  for (std::size_t i : order) head.push_back(kShort[i]);
  rows.push_back(head);
  for (const TableRow& r : c.table) {
    const TableCells t = tableCells(c, r);
    std::vector<std::string> line;
    // An empty category or operator list becomes "-", so that each column has something in it and
    // the rows can still be read across.
    for (std::size_t i : order) line.push_back(t.cells[i].empty() ? "-" : t.cells[i]);
    rows.push_back(line);
  }
  std::vector<std::size_t> widths(head.size(), 0);
  // The heading is among the rows, so a column is never narrower than its name.
  for (const auto& r : rows) {
    for (std::size_t i = 0; i < r.size(); ++i) widths[i] = std::max(widths[i], r[i].size());
  }
  for (const auto& r : rows) {
    std::string line;
    for (std::size_t i = 0; i < r.size(); ++i) {
      // i counts in print order: 1 is the call and 12 to 14 are category, operators and file,
      // which are left-aligned; the rest are figures and right-aligned. A change to order must be
      // followed here.
      const bool text = i == 1 || i >= 12;
      line += (i ? "  " : "") + (text ? left(r[i], widths[i]) : right(r[i], widths[i]));
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out.out("%s\n", line.c_str());
  }
}

// ---- the document

ordered_json timeOrNull(long minute) {
  // A default ordered_json is null, so a missing time is null in the document where the text shows
  // "-".
  return minute < 0 ? ordered_json() : ordered_json(html::utcText(minute));
}

ordered_json classJson(const ClassFigures& f) { return {{"qsos", f.qsos}, {"minutes", f.minutes}}; }

// index is the log's place in c.logs. A log left out gets only its names and the reason; a
// compared one gets all its figures, with null wherever a score would be needed.
ordered_json logJson(const Comparison& c, const ReadLog& log, std::size_t index) {
  ordered_json j;
  // Text from a log may hold any bytes, and the JSON library by default throws on invalid UTF-8
  // when it writes the document, so each such text goes through validUtf8 first.
  j["file"] = validUtf8(log.file);
  j["call"] = validUtf8(log.call);
  j["contest"] = validUtf8(log.contest);
  j["category"] = validUtf8(log.category);
  j["operators"] = validUtf8(log.operators);
  j["claimedScore"] =
      log.claimedScore.empty() ? ordered_json() : ordered_json(validUtf8(log.claimedScore));
  j["compared"] = log.compared();
  if (!log.compared()) {
    // The kind's number picks the word, so the list must keep the order of the enumeration; the
    // empty first entry belongs to a log that was not left out.
    static constexpr const char* kKinds[] = {"", "unreadable", "stopped", "other-contest"};
    j["leftOut"] = {{"kind", kKinds[static_cast<int>(log.leftOut)]},
                    {"reason", validUtf8(log.reason)}};
    return j;
  }
  j["leftOut"] = nullptr;
  // Turns the index in c.logs into the place among the compared logs, by which c.shift is indexed:
  // with compared holding 0 and 2, index 2 gives k = 1. A compared log must be in that list, or k
  // would lie past the end of c.shift.
  const auto k = static_cast<std::size_t>(std::find(c.compared.begin(), c.compared.end(), index) -
                                          c.compared.begin());
  j["alignMinutes"] = c.shift[k];
  j["qsoLinesLeftOut"] = log.leftOutLines;
  j["totals"] = {{"gross", log.gross},
                 {"dupes", log.dupes},
                 {"net", log.net},
                 {"uniqueCalls", log.uniqueCalls}};
  ordered_json bands = ordered_json::object();
  // Unlike the text, the document lists every band, used or not, so a reader finds the same keys
  // in each log.
  for (int b : {1, 2, 3, 4, 5, 6, 0}) {
    const auto bi = static_cast<std::size_t>(b);
    ordered_json band = {{"qsos", log.bandQsos[bi]}, {"multiplierKeys", log.bandMults[bi]}};
    // Null and not 0 when there is no score, since a band can truly have scored nothing.
    band["points"] = log.score ? ordered_json(log.score->bands[bi].points) : ordered_json();
    band["multipliers"] =
        log.score ? ordered_json(log.score->bands[bi].multipliers) : ordered_json();
    bands[bandLabel(b)] = band;
  }
  j["bands"] = bands;
  j["multiplierKeys"] = log.multiplierKeys;
  if (log.score) {
    j["score"] = {{"score", log.score->score},
                  {"points", log.score->points},
                  {"multipliers", log.score->multipliers}};
  } else {
    j["score"] = nullptr;
  }
  ordered_json off = ordered_json::array();
  for (const auto& p : log.offPeriods)
    off.push_back(
        {{"start", timeOrNull(p[0])}, {"end", timeOrNull(p[1])}, {"minutes", p[1] - p[0]}});
  j["operating"] = {{"firstQso", timeOrNull(log.firstQso)},
                    {"lastQso", timeOrNull(log.lastQso)},
                    {"onMinutes", log.onMinutes},
                    {"minBreak", log.minBreak},
                    {"offPeriods", off}};
  // The document gives the share as a fraction: 62.5 percent is 0.625. The negative value for an
  // unknown share becomes null.
  const double run = runPercent(log.runShare);
  j["runSearchPounce"] = {{"run", classJson(log.runShare.run)},
                          {"searchPounce", classJson(log.runShare.searchPounce)},
                          {"unknown", classJson(log.runShare.unknown)},
                          {"runShare", run < 0 ? ordered_json() : ordered_json(run / 100.0)}};
  j["bandChanges"] = log.bandChanges;
  ordered_json best = ordered_json::object();
  // Keyed by the window's length in minutes as text, such as "60", so a reader does not depend on
  // the order of the windows.
  for (const RateWindow& w : log.best)
    best[std::to_string(w.minutes)] = {
        {"rate", w.rate}, {"qsos", w.qsos}, {"start", timeOrNull(w.start)}};
  j["bestRates"] = best;
  return j;
}

}  // namespace

// Prints the list of logs first, then either the ranking alone or, side by side, every section
// with the ranking at the end.
void writeComparisonText(Sink& out, const Comparison& c) {
  const std::size_t n = c.compared.size();
  out.out("qvn-compare %s: %zu of %zu logs of %s compared%s\n\n", version, n, c.logs.size(),
          c.contest.empty() ? "(no contest)" : c.contest.c_str(),
          c.sideBySide ? " side by side" : " in a table");
  listLogs(out, c);
  // The sections below read the first compared log, so nothing more can be printed when every log
  // was left out.
  if (n == 0) return;
  if (!c.sideBySide) {
    writeTable(out, c);
    return;
  }
  Columns t{out};
  // Widens the columns to the longest call plus two blanks between neighbours: a call of 14
  // characters gives 16, while calls of up to 10 keep the default 12.
  for (std::size_t k = 0; k < n; ++k)
    t.width = std::max(t.width, callOf(comparedLog(c, k)).size() + 2);
  out.out("\n");
  writeFigures(t, c);
  writeHours(t, c);
  writeDifferences(t, c);
  writeCalls(t, c);
  writeMissingMults(out, c);
  writeTable(out, c);
}

// Builds the same comparison as the text, with numbers left as numbers and null for what is not
// known. The keys keep the order in which they are set here.
ordered_json comparisonDocument(const Comparison& c) {
  ordered_json d;
  d["program"] = "qvn-compare";
  d["version"] = version;
  d["contest"] = validUtf8(c.contest);
  d["layout"] = c.sideBySide ? "side-by-side" : "table";
  ordered_json logs = ordered_json::array();
  // Every log given is listed, those left out too, so that an index in c.logs is also an index in
  // this array; "compared" and the table's rows refer to logs by it.
  for (std::size_t i = 0; i < c.logs.size(); ++i) logs.push_back(logJson(c, c.logs[i], i));
  d["logs"] = logs;
  ordered_json compared = ordered_json::array();
  for (std::size_t i : c.compared) compared.push_back(i);
  d["compared"] = compared;
  // Picked by the number of the sort key, so the words must stand in the order of SortKey.
  static constexpr const char* kSorted[] = {"score", "claimedScore", "qsos"};
  ordered_json table = ordered_json::array();
  for (const TableRow& r : c.table)
    table.push_back({{"log", r.log}, {"rank", r.rank}, {"categoryRank", r.categoryRank}});
  d["table"] = {{"sortedBy", kSorted[static_cast<int>(c.sortedBy)]}, {"rows", table}};
  // The table layout ends here: the keys added below are absent from its document, not null.
  if (!c.sideBySide) return d;
  ordered_json hours = ordered_json::array();
  for (const HourRow& h : c.hours) {
    ordered_json row = {{"hour", html::utcText(h.hour)}, {"qsos", h.qsos}};
    row["points"] = c.scoresKnown ? ordered_json(h.points) : ordered_json();
    row["lost"] = h.lost;
    row["marked"] = h.marked;
    hours.push_back(row);
  }
  d["hours"] = hours;
  ordered_json diff;
  // The minute of the first element of each series; element h of a series belongs to minute
  // axisStart + h. The text prints one value an hour from these, the document holds them all.
  diff["start"] = c.hours.empty() ? ordered_json() : ordered_json(html::utcText(c.axisStart));
  diff["qsos"] = c.qsoDifference;
  diff["points"] = c.scoresKnown ? ordered_json(c.pointsDifference) : ordered_json();
  diff["score"] = c.scoresKnown ? ordered_json(c.scoreDifference) : ordered_json();
  d["differences"] = diff;
  ordered_json allWorked = ordered_json::array();
  // The calls come from the logs, so they are cleaned one by one before they enter the document.
  for (const std::string& call : c.callsAllWorked) allWorked.push_back(validUtf8(call));
  d["calls"] = {{"worked", c.callsWorked}, {"onlyHere", c.callsOnlyHere}, {"allWorked", allWorked}};
  ordered_json mults = ordered_json::array();
  // The rival is named by its call and not by an index; a log without a call gives an empty text
  // here, not the "(no call)" of the text output.
  for (const MissingMult& m : c.missingMults)
    mults.push_back({{"rival", validUtf8(comparedLog(c, m.rival).call)},
                     {"band", bandLabel(m.band)},
                     {"key", validUtf8(m.key)},
                     {"firstWorked", timeOrNull(m.minute)}});
  d["missingMultipliers"] = mults;
  return d;
}

// Writes the ranking alone, whichever layout was chosen, with the full column names in the order
// of kTableColumns and CR LF at the end of each row.
void writeComparisonCsv(Sink& out, const Comparison& c) {
  // Fields as RFC 4180 writes them; the figures and names here are no log text to guard.
  auto field = [](const std::string& s) { return csvField(s, false); };
  std::string line;
  // The empty line marks the first name, which gets no comma before it; this holds because no
  // column name is empty.
  for (const char* name : kTableColumns) line += (line.empty() ? "" : ",") + field(name);
  out.out("%s\r\n", line.c_str());
  for (const TableRow& r : c.table) {
    const TableCells t = tableCells(c, r);
    line.clear();
    for (std::size_t i = 0; i < t.cells.size(); ++i) {
      // The "-" that tableCells writes for an unknown figure becomes an empty field, so that a
      // column of figures holds no text. The reference is bound to a temporary, which lives until
      // the end of the loop's pass.
      const std::string& v = t.cells[i] == "-" ? std::string() : t.cells[i];
      line += (i ? "," : "") + field(v);
    }
    out.text(line);
    out.text("\r\n");
  }
}

}  // namespace qvn::compare
