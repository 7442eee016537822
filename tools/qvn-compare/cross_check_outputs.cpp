// The cross-check's text, JSON documents and CSV table, each printed from its figures: the
// summary table of the logs checked, and each log's findings with their lines.
#include "cross_check_outputs.h"

#include <cstdio>
#include <string>

#include "export/qso_rows.h"
#include "json_out.h"
#include "qvn_version.h"  // version: the version text, set in CMakeLists.txt

namespace qvn::compare {

namespace {

std::string number(long long n) { return std::to_string(n); }

// "1 QSO", "3 QSOs".
std::string counted(long long n, const char* one, const char* many) {
  // The singular is used for exactly 1, so 0 takes the plural: counted(0, "QSO", "QSOs") gives "0
  // QSOs".
  return number(n) + " " + (n == 1 ? one : many);
}

std::string percentText(double p) {
  if (p < 0) return "-";
  char t[32];
  std::snprintf(t, sizeof t, "%.1f%%", p);
  return t;
}

// %g drops trailing zeros: a window of 3.0 prints as "3", one of 2.5 as "2.5".
std::string minutesText(double m) {
  char t[32];
  std::snprintf(t, sizeof t, "%g", m);
  return t;
}

// Pads with spaces in front, for figures. A text already w bytes or longer comes back whole, not
// cut, so a caller that wants straight columns must measure its widest cell first.
std::string right(const std::string& s, std::size_t w) {
  return s.size() >= w ? s : std::string(w - s.size(), ' ') + s;
}
std::string left(const std::string& s, std::size_t w) {
  return s.size() >= w ? s : s + std::string(w - s.size(), ' ');
}

// The verdict's numeric value is the index, so LogSummary::counts has to stay in the order of the
// Verdict enum, whatever order kListed prints them in.
std::uint32_t countOf(const LogSummary& s, Verdict v) {
  return s.counts[static_cast<std::size_t>(v)];
}

// The verdicts in the order the reports list them, confirmed first.
constexpr Verdict kListed[] = {
    Verdict::kConfirmed, Verdict::kBustedCall, Verdict::kNotInLog, Verdict::kBustedExchange,
    Verdict::kUnique,    Verdict::kUnchecked,  Verdict::kDupe};

// An absent score gives "-", which keeps it apart from a score of 0, printed as "0".
std::string scoreText(const std::optional<std::int64_t>& s) { return s ? number(*s) : "-"; }

// A placeholder for people to read: the text reports and the table cells use it, while the JSON
// documents write log.call as it is, empty or not.
std::string callOf(const ReadLog& log) { return log.call.empty() ? "(no call)" : log.call; }

// What the check did, in the words of the summary's head and of each report.
// row: the scoring family whose penalties apply (the first log's for the summary, each log's
// own for its report), or null.
void describeCheck(Sink& out, const CrossCheckFigures& f, const scoring::ScoringRow* row) {
  out.out(
      "Matching: the same band and mode, the two lines at most %s minutes apart once each "
      "log's clock offset is taken out\n",
      minutesText(f.window).c_str());
  if (row) {
    // The name and the rule are copied into strings to get the terminated text that %s needs.
    // These temporaries live until the end of the statement, so their c_str() pointers hold for
    // the call.
    out.out("Penalties (%s): %s\n", std::string(row->name).c_str(),
            std::string(checkingPenalty(row->family).rule).c_str());
  } else {
    out.out("Penalties: none, the contest has no scoring rules here\n");
  }
  // f.row is tested here, not the row parameter: a log's report passes the scoring of its own log,
  // but how exchanges were compared is a matter of the whole run.
  if (!f.row) {  // the run's contest, whose logs the check compared loosely
    out.out(
        "Exchanges: compared loosely, as no exchange layout is known here: a signal report, "
        "a name or a mark that one log leaves out is not held against the other\n");
  }
  if (!f.callsFile.empty()) {
    out.out("Uniques: calls no other log holds, and none of the %zu known calls of %s\n",
            f.knownCalls, f.callsFile.c_str());
  }
}

// The QSOs by verdict in words: "120 (confirmed 100, busted call 3, ...)".
std::string countsText(std::uint64_t total, const std::array<std::uint64_t, kVerdicts>& counts) {
  std::string t = number(static_cast<long long>(total)) + " (";
  bool firstKind = true;
  for (Verdict v : kListed) {
    // Verdicts with no QSO are listed too, as 0, so the figures after the total have the same
    // places in every report.
    const std::uint64_t c = counts[static_cast<std::size_t>(v)];
    if (!firstKind) t += ", ";
    firstKind = false;
    t += std::string(verdictWords(v, false)) + " " + number(static_cast<long long>(c));
  }
  return t + ")";
}

// A log's counts are 32-bit and the run's totals 64-bit. Widening the log's lets countsText and
// countsJson serve both.
std::array<std::uint64_t, kVerdicts> widened(const LogSummary& s) {
  std::array<std::uint64_t, kVerdicts> c{};
  for (int v = 0; v < kVerdicts; ++v)
    c[static_cast<std::size_t>(v)] = s.counts[static_cast<std::size_t>(v)];
  return c;
}

// ---- the summary table's cells, shared by the text, the CSV and the page

constexpr const char* kTableColumns[] = {
    "Call",   "Claimed",   "Raw",         "Checked", "Error %",
    "QSOs",   "Confirmed", "Busted call", "NIL",     "Busted exchange",
    "Unique", "Unchecked", "Dupe",        "Clock",   "Report",
    "File"};
// Taken from the headings, and the size of the array tableCells returns. A heading added without
// its cell still compiles and leaves the last cell empty, so the two lists must be changed
// together.
constexpr std::size_t kColumns = sizeof kTableColumns / sizeof kTableColumns[0];

// One log's cells, in the order of kTableColumns. Positions matter to the callers: the text table
// shows all but the last cell, and the CSV treats cell 4 as the error rate. A "-" stands for a
// value that is missing, which the CSV turns into an empty field.
std::array<std::string, kColumns> tableCells(const CrossCheckFigures& f, const CheckedLog& row) {
  const ReadLog& log = f.logs[row.log];
  const CheckedScore& s = row.score;
  const LogSummary& c = row.summary;
  return {callOf(log),
          scoreText(s.claimed),
          s.known ? number(s.rawScore) : "-",
          s.known ? number(s.score) : "-",
          percentText(row.errorRate),
          number(row.qsos),
          number(countOf(c, Verdict::kConfirmed)),
          number(countOf(c, Verdict::kBustedCall)),
          number(countOf(c, Verdict::kNotInLog)),
          number(countOf(c, Verdict::kBustedExchange)),
          number(countOf(c, Verdict::kUnique)),
          number(countOf(c, Verdict::kUnchecked)),
          number(countOf(c, Verdict::kDupe)),
          clockText(c.clockOffset),
          f.outFolder.empty() ? std::string("-") : row.report,
          log.file};
}

}  // namespace

// A clock that ran ahead gets a plus sign: 5 gives "+5", -3 gives "-3". Zero is handled first
// because %+d would print it as "+0".
std::string clockText(int minutes) {
  if (minutes == 0) return "0";
  char t[16];
  std::snprintf(t, sizeof t, "%+d", minutes);
  return t;
}

// ---- the summary

void writeCrossCheckText(Sink& out, const CrossCheckFigures& f) {
  // Counted ahead of the list at the end, because the opening sentence already gives the number.
  // Each log that was not compared adds 1.
  std::size_t leftOut = 0;
  for (const ReadLog& log : f.logs) leftOut += !log.compared();
  out.out("Cross-check of %zu logs", f.logs.size());
  if (!f.contest.empty()) out.out(" of %s", f.contest.c_str());
  out.out(": %zu checked", f.table.size());
  if (leftOut) out.out(", %zu left out", leftOut);
  out.out("\n");
  describeCheck(out, f, f.row);
  out.out("QSOs judged: %s\n", countsText(f.qsos, f.counts).c_str());
  if (!f.table.empty()) {
    out.out(
        "\nScores: claimed (CLAIMED-SCORE:), raw (by the rules, every QSO as logged) and checked "
        "(the QSOs the check keeps, less the penalties). Errors: busted calls, NILs and busted "
        "exchanges in percent of the QSOs that are no dupe. Clock: the minutes a log's clock ran "
        "ahead of the others'.\n\n");
    // Call, the scores, the error rate, the QSOs by verdict, the clock and the report's name:
    // every column but the file's.
    std::array<std::size_t, kColumns> widths{};
    // Shorter headings for the same cells, matched to kTableColumns by position. The file's column
    // comes last there and has no entry here, so kShown is 15 against 16 columns; a column moved
    // in one list must move in the other and in tableCells.
    static constexpr const char* kShort[] = {"Call", "Claimed", "Raw",   "Checked", "Errors",
                                             "QSOs", "Conf",    "BCall", "NIL",     "BExch",
                                             "Uniq", "Unchk",   "Dupe",  "Clock",   "Report"};
    constexpr std::size_t kShown = sizeof kShort / sizeof kShort[0];
    // All cells are made before anything is printed, since a column's width depends on every row.
    std::vector<std::array<std::string, kColumns>> rows;
    rows.reserve(f.table.size());
    for (const CheckedLog& row : f.table) rows.push_back(tableCells(f, row));
    for (std::size_t c = 0; c < kShown; ++c) {
      // The heading's length is the least width: under "Errors" a cell of "2.5%" still gets 6
      // places, while a longer cell widens the column for all rows.
      widths[c] = std::string_view(kShort[c]).size();
      for (const auto& r : rows) widths[c] = std::max(widths[c], r[c].size());
    }
    // Takes a function from column number to text, so the headings and the rows go through the
    // same layout and cannot drift apart.
    auto line = [&](auto cell) {
      std::string t;
      for (std::size_t c = 0; c < kShown; ++c) {
        const std::string v = cell(c);
        if (c) t += "  ";
        // The call and the report's name are texts and start at the left; the figures between them
        // line up at the right. The padding this puts after the last column is trimmed before
        // printing.
        t += c == 0 || c == kShown - 1 ? left(v, widths[c]) : right(v, widths[c]);
      }
      while (!t.empty() && t.back() == ' ') t.pop_back();
      out.out("%s\n", t.c_str());
    };
    line([&](std::size_t c) { return std::string(kShort[c]); });
    for (const auto& r : rows) line([&](std::size_t c) { return r[c]; });
    out.out(
        "(Conf confirmed, BCall busted calls, NIL not in the other log, BExch busted exchanges, "
        "Uniq uniques, Unchk unchecked: the station sent no log)\n");
  }
  // Holds back the "Left out" heading until the first such log turns up, so a run that compared
  // every log prints no empty section.
  bool any = false;
  for (const ReadLog& log : f.logs) {
    if (log.compared()) continue;
    if (!any) out.out("\nLeft out\n");
    any = true;
    out.out("  %s: %s\n", log.file.c_str(), log.reason.c_str());
  }
}

namespace {

// Writes the same three keys for every log: claimed, raw and checked. A part that is not known is
// null rather than absent, so a reader need not test for missing keys.
void scoreJson(JsonOut& j, const CheckedScore& s) {
  j.beginObject();
  j.key("claimed");
  if (s.claimed) {
    j.value(*s.claimed);
  } else {
    j.null();
  }
  // Without a score by the rules the claimed one still stands. This branch closes the object
  // itself before it returns; the end at the bottom belongs to the other path.
  if (!s.known) {
    j.key("raw").null().key("checked").null().end();
    return;
  }
  j.key("raw").beginObject().key("score").value(s.rawScore).key("points").value(s.rawPoints);
  j.key("multipliers").value(s.rawMultipliers).end();
  j.key("checked").beginObject().key("score").value(s.score).key("points").value(s.points);
  j.key("multipliers").value(s.multipliers).key("penaltyPoints").value(s.penaltyPoints);
  j.key("removed").value(s.removed).key("penalised").value(s.penalised).end();
  j.end();
}

void countsJson(JsonOut& j, const std::array<std::uint64_t, kVerdicts>& counts) {
  j.beginObject();
  // The keys are verdictName's words and the order is kListed's, so a reader of the JSON does not
  // depend on the numbering of the enum.
  for (Verdict v : kListed) j.key(verdictName(v)).value(counts[static_cast<std::size_t>(v)]);
  j.end();
}

// The settings that shaped the verdicts. row is the scoring whose penalties are shown: the run's
// in the summary, the log's own in a report; null gives "penalties": null.
void checkJson(JsonOut& j, const CrossCheckFigures& f, const scoring::ScoringRow* row) {
  j.beginObject().key("window").value(f.window).key("contest").value(f.contest);
  j.key("penalties");
  if (row) {
    const CheckingPenalty& p = checkingPenalty(row->family);
    j.beginObject().key("family").value(row->name).key("bustedCall").value(int{p.bustedCall});
    j.key("notInLog").value(int{p.notInLog}).key("settled").value(p.settled);
    j.key("rule").value(p.rule).end();
  } else {
    j.null();
  }
  j.key("callsFile");
  if (f.callsFile.empty()) {
    j.null();
  } else {
    j.value(f.callsFile);
  }
  j.key("knownCalls").value(std::uint64_t{f.knownCalls}).key("anyContest").value(f.anyContest);
  j.end();
}

// A row of the table as an object's members (the caller opens and closes it).
void rowMembers(JsonOut& j, const CrossCheckFigures& f, const CheckedLog& row) {
  const ReadLog& log = f.logs[row.log];
  // "log" is the log's index in f.logs. The summary document writes its "logs" array in that same
  // order, so the number finds the entry there, also when logs left out make the table shorter
  // than the array.
  j.key("log").value(std::uint64_t{row.log}).key("call").value(log.call);
  j.key("checkedAs").value(row.call).key("file").value(log.file).key("report");
  // Without an output folder no report can be pointed to, so the name is withheld here just as
  // tableCells puts "-" for it.
  if (f.outFolder.empty()) {
    j.null();
  } else {
    j.value(row.report);
  }
  j.key("contest").value(log.contest).key("category").value(log.category);
  j.key("score");
  scoreJson(j, row.score);
  j.key("errorRate");
  if (row.errorRate < 0) {
    j.null();
  } else {
    // JSON gets a fraction where the text and CSV give percent: 2.5 becomes 0.025. The negative
    // mark for no rate must be caught first, or it would come out as a small negative number.
    j.value(row.errorRate / 100.0);
  }
  j.key("qsos").value(row.qsos).key("counts");
  countsJson(j, widened(row.summary));
  j.key("clock").beginObject().key("offset").value(row.summary.clockOffset);
  j.key("minutes").value(row.clockOffset).key("pairs").value(row.summary.clockPairs).end();
}

// Adds the members both documents begin with. The caller must have opened the object, and it stays
// open for the caller's own members.
void head(JsonOut& j, const CrossCheckFigures& f, const scoring::ScoringRow* row) {
  j.key("program").value("qvn-compare").key("version").value(version);
  j.key("mode").value("cross-check").key("check");
  checkJson(j, f, row);
}

}  // namespace

void writeCrossCheckDocument(Sink& out, const CrossCheckFigures& f) {
  // JsonOut builds the document in this string, and the sink gets it in one piece once every
  // object and array is closed.
  std::string text;
  JsonOut j(text);
  j.beginObject();
  head(j, f, f.row);
  j.key("logs").beginArray();
  // Lists all logs read, with the reason for those left out; the table further down holds just the
  // checked ones.
  for (const ReadLog& log : f.logs) {
    j.beginObject().key("file").value(log.file).key("call").value(log.call);
    j.key("contest").value(log.contest).key("checked").value(log.compared()).key("reason");
    if (log.compared()) {
      j.null();
    } else {
      j.value(log.reason);
    }
    j.end();
  }
  j.end();
  j.key("qsos").value(f.qsos).key("counts");
  countsJson(j, f.counts);
  j.key("table").beginArray();
  for (const CheckedLog& row : f.table) {
    j.beginObject();
    rowMembers(j, f, row);
    j.end();
  }
  // The first end closes the table array, the second the document.
  j.end().end();
  text.push_back('\n');
  out.text(text);
}

void writeCrossCheckCsv(Sink& out, const CrossCheckFigures& f) {
  // Fields as RFC 4180 writes them; the figures and names here are no log text to guard.
  auto field = [](const std::string& s) { return csvField(s, false); };
  std::string line;
  // An empty line marks the first column, which gets no comma before it. This works because the
  // first heading, "Call", is not empty.
  for (const char* name : kTableColumns) line += (line.empty() ? "" : ",") + field(name);
  out.out("%s\r\n", line.c_str());
  for (const CheckedLog& row : f.table) {
    const auto cells = tableCells(f, row);
    line.clear();
    for (std::size_t i = 0; i < cells.size(); ++i) {
      // A missing value becomes an empty field, so that a column of figures holds no dashes.
      std::string v = cells[i] == "-" ? std::string() : cells[i];
      // Cell 4 is "Error %" in kTableColumns, so "2.5%" is written as "2.5". The test for empty is
      // needed because a missing rate has just been emptied, and pop_back on an empty string is
      // undefined.
      if (i == 4 && !v.empty()) v.pop_back();  // the error rate without its % sign
      line += (i ? "," : "") + field(v);
    }
    out.text(line);
    out.text("\r\n");
  }
}

// ---- a log's report

namespace {

const char* headingOf(const Finding& x) {
  // Tested before the verdict: such a QSO counts as confirmed, and the switch has no case for
  // that, so it would end up under "Other".
  if (x.miscopiedByOther) return "Confirmed, though the other station miscopied this call";
  switch (x.verdict) {
    case Verdict::kBustedCall:
      return "Busted calls: removed";
    case Verdict::kNotInLog:
      return "Not in the other log (NIL): removed";
    case Verdict::kBustedExchange:
      return "Busted exchanges: removed";
    case Verdict::kUnique:
      return "Uniques: kept";
    case Verdict::kDupe:
      return "Dupes: removed without penalty";
    default:
      return "Other";
  }
}

// What a finding's second line says of the other log: the call it shows, the exchange sent.
// ownCall: the call the log is checked as, for a NIL with the log's own call (a logging slip:
// no log holds a QSO of a station with itself).
std::string otherWords(const Finding& x, const std::string& ownCall) {
  if (x.miscopiedByOther)
    return x.otherCall + " logged " + x.otherWorked + " (line " + number(x.otherLine) + ")";
  switch (x.verdict) {
    case Verdict::kBustedCall:
      return "logged " + x.call + ", the station was " + x.otherCall + " (its line " +
             number(x.otherLine) + ")";
    case Verdict::kNotInLog:
      if (x.call == ownCall) return x.call + " is this log's own call: no log holds such a QSO";
      return x.call + "'s log holds no such QSO";
    case Verdict::kBustedExchange:
      return "logged \"" + x.received + "\", " + x.otherCall + " sent \"" + x.otherSent +
             "\" (its line " + number(x.otherLine) + ")";
    case Verdict::kUnique:
      return x.call + " sent no log, and no other log holds it";
    // An empty text tells writeLogReportText to leave out the second line, and the penalty that
    // would stand on it.
    default:
      return {};
  }
}

}  // namespace

void writeLogReportText(Sink& out, const CrossCheckFigures& f, const LogReport& r) {
  const ReadLog& log = *r.log;
  const CheckedLog& row = *r.row;
  out.out("Cross-check of %s (%s)", callOf(log).c_str(), log.file.c_str());
  if (!log.contest.empty()) out.out(", %s", log.contest.c_str());
  out.out("\n");
  if (!log.category.empty()) out.out("Category: %s\n", log.category.c_str());
  // The log itself is in the table, hence one less: 5 checked logs give 4 others. The sizes are
  // unsigned, so an empty table must be caught or 0 - 1 would wrap to a huge number.
  out.out("Checked against the other %zu logs of the cross-check\n",
          f.table.empty() ? std::size_t{0} : f.table.size() - 1);
  describeCheck(out, f, r.scoring);
  out.out("Clock: %s min", clockText(row.summary.clockOffset).c_str());
  out.out(" (from %s with logs that worked it once on a band)\n",
          counted(row.summary.clockPairs, "QSO", "QSOs").c_str());

  const CheckedScore& s = row.score;
  // The four rows share the widths 22, 12, 13 and 14. The claimed row passes empty texts for
  // points and multipliers, of which only the total is given, to keep its score under the last
  // heading.
  out.out("\n%-22s%12s%13s%14s\n", "Score", "QSO points", "Multipliers", "Score");
  out.out("%-22s%12s%13s%14s\n", "Claimed", "", "", scoreText(s.claimed).c_str());
  if (s.known) {
    // The casts make the arguments match %lld, as a 64-bit integer type may be long on one
    // platform and long long on another.
    out.out("%-22s%12lld%13d%14lld\n", "Raw (by the rules)", static_cast<long long>(s.rawPoints),
            s.rawMultipliers, static_cast<long long>(s.rawScore));
    out.out("%-22s%12lld%13d%14lld\n", "Checked", static_cast<long long>(s.points), s.multipliers,
            static_cast<long long>(s.score));
    out.out("Removed %s; %d of them cost %s, taken off the QSO points\n",
            counted(s.removed, "QSO", "QSOs").c_str(), s.penalised,
            counted(s.penaltyPoints, "penalty point", "penalty points").c_str());
  } else {
    out.out(
        "No score by the rules: the contest has no scoring rules here, or needs a country "
        "file that was not found\n");
  }
  out.out("\nQSOs: %s\n", countsText(row.qsos, widened(row.summary)).c_str());

  // Null matches no heading, so the first finding starts a section. The findings must come grouped
  // by heading: a group split in two would print its heading twice, each time with the full count.
  const char* heading = nullptr;
  for (const Finding& x : r.findings) {
    // The headings are compared by address, not by their letters, so headingOf has to go on
    // returning fixed literals rather than texts built for each call.
    if (headingOf(x) != heading) {
      heading = headingOf(x);
      std::size_t n = 0;
      // Counts over the whole list, since the number stands in the heading, before the group's
      // findings have been gone through.
      for (const Finding& y : r.findings) n += headingOf(y) == heading;
      out.out("\n%s (%zu)\n", heading, n);
    }
    out.out("  line %u: %s\n", x.line, x.text.c_str());
    const std::string other = otherWords(x, row.call);
    if (!other.empty()) {
      out.out("      %s", other.c_str());
      if (x.penalty > 0) out.out("; penalty %s", counted(x.penalty, "point", "points").c_str());
      out.out("\n");
    }
    if (!x.otherText.empty()) out.out("      %s\n", x.otherText.c_str());
  }
  if (!r.unchecked.empty()) {
    // The number of QSOs comes from the log's verdict counts and the number of stations from the
    // list below, which has one entry a station.
    out.out("\nUnchecked: %s with %s that sent no log: kept\n",
            counted(countOf(row.summary, Verdict::kUnchecked), "QSO", "QSOs").c_str(),
            counted(static_cast<long long>(r.unchecked.size()), "station", "stations").c_str());
    for (const UncheckedStation& u : r.unchecked) {
      std::string lines;
      // Joins the station's line numbers: 14 and 20 give "14, 20", and the word before them
      // becomes "lines".
      for (std::uint32_t l : u.lines) lines += (lines.empty() ? "" : ", ") + number(l);
      out.out("  %-12s line%s %s\n", u.call.c_str(), u.lines.size() == 1 ? "" : "s", lines.c_str());
    }
  }
}

void writeLogReportDocument(Sink& out, const CrossCheckFigures& f, const LogReport& r) {
  std::string text;
  JsonOut j(text);
  j.beginObject();
  head(j, f, r.scoring);
  j.key("log").beginObject();
  rowMembers(j, f, *r.row);
  j.end();
  j.key("findings").beginArray();
  for (const Finding& x : r.findings) {
    j.beginObject();
    // "confirmed-miscopied" is a kind of its own, beyond the names verdictName gives: the QSO is
    // kept, but the other station got this log's call wrong. Its literal is made a string_view so
    // that both arms of the choice have one type.
    j.key("kind").value(x.miscopiedByOther ? std::string_view("confirmed-miscopied")
                                           : verdictName(x.verdict));
    j.key("line").value(x.line).key("text").value(x.text).key("call").value(x.call);
    j.key("received").value(x.received).key("points");
    // Negative points mean that none are known; null keeps that apart from a QSO worth 0 points.
    if (x.points < 0) {
      j.null();
    } else {
      j.value(x.points);
    }
    j.key("penalty").value(x.penalty).key("other");
    // otherLog is an index into f.logs only when a line was matched. kNoLog is the largest 32-bit
    // number, so it has to be ruled out before the file name is looked up.
    if (x.otherLog != kNoLog) {
      j.beginObject().key("call").value(x.otherCall).key("file").value(f.logs[x.otherLog].file);
      j.key("line").value(x.otherLine).key("text").value(x.otherText);
      j.key("sent").value(x.otherSent).key("logged").value(x.otherWorked).end();
    } else {
      j.null();
    }
    j.end();
  }
  j.end();
  j.key("unchecked").beginArray();
  for (const UncheckedStation& u : r.unchecked) {
    j.beginObject().key("call").value(u.call).key("lines").beginArray();
    for (std::uint32_t line : u.lines) j.value(line);
    // Closes the array of lines, then the station's object.
    j.end().end();
  }
  j.end().end();
  text.push_back('\n');
  out.text(text);
}

}  // namespace qvn::compare
