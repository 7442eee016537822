// The run's JSON document: the operating time, the timeline's ends, the kept lists, a stopped
// run, log text as UTF-8; and the page's copy of the report and the sorted reading's end.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "export/html_page.h"
#include "program_support.h"
#include "run/driver.h"

namespace qvn {
namespace {

using Json = nlohmann::json;
using testing_support::logOf;
using testing_support::Program;
using testing_support::qso;
using testing_support::qsosAt;

// ---- the operating time

struct Off {
  const char* start;
  const char* end;
  int minutes;
};

// One log and the operating time its document must give. A null first or last means the document
// must hold null there; options go on the command line ahead of the file names.
struct OperatingCase {
  const char* name;
  const char* contest;
  std::vector<std::string> times;
  std::vector<std::string> options;
  const char* first;
  const char* last;
  std::vector<Off> off;
  int onMinutes;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// OperatingCase. Without it a failure would print the case as raw bytes instead of its name.
void PrintTo(const OperatingCase& c, std::ostream* os) { *os << c.name; }

class OperatingTime : public testing::TestWithParam<OperatingCase> {};

// Each case runs the whole program on a log made in memory, then compares the "operating" object
// of the parsed document field by field.
TEST_P(OperatingTime, IsTheTimeFromFirstToLastLessTheOffPeriods) {
  const OperatingCase& c = GetParam();
  Program p;
  p.add("log.cbr", logOf(c.contest, qsosAt(c.times)));
  std::vector<std::string> args = c.options;
  for (const char* a : {"--json", "d.json", "log.cbr", "r.txt"}) args.push_back(a);
  ASSERT_EQ(p.run(args), 0) << p.console;
  const Json o = p.document()["operating"];
  // The choice is needed because a Json string cannot be built from a null char pointer; Json() is
  // the null value, expected for a log without QSOs.
  EXPECT_EQ(o["firstQso"], c.first ? Json(c.first) : Json());
  EXPECT_EQ(o["lastQso"], c.last ? Json(c.last) : Json());
  // Json::array() makes the expected value an empty array from the start. A plain Json would stay
  // null when the case has no off periods, and null does not equal [].
  Json off = Json::array();
  for (const Off& x : c.off)
    off.push_back({{"start", x.start}, {"end", x.end}, {"minutes", x.minutes}});
  EXPECT_EQ(o["offPeriods"], off);
  // The minutes from first to last QSO less those of the off periods: 10:00 to 10:59 is 59, less
  // one break of 30 gives 29.
  EXPECT_EQ(o["onMinutes"], c.onMinutes);
}

// The cases sit on both sides of the least break. For CQ-WW-CW a gap of 30 minutes is off and one
// of 29 is on; for CQ-WPX-CW 60 is off and 59 is on, unless --min-break says otherwise. Gaps run
// over midnight and over whole days: 12:00 to 11:00 the next day is 23 hours, 1380 minutes. The
// option is given both as two arguments and with an equals sign, and the value 0 turns off periods
// off altogether instead of making every gap one.
INSTANTIATE_TEST_SUITE_P(
    Logs, OperatingTime,
    testing::Values(OperatingCase{"no_break",
                                  "CQ-WW-CW",
                                  {"2024-11-30 1000", "2024-11-30 1010", "2024-11-30 1039"},
                                  {},
                                  "2024-11-30T10:00Z",
                                  "2024-11-30T10:39Z",
                                  {},
                                  39},
                    OperatingCase{"a_break_of_the_minimum_and_one_a_minute_shorter",
                                  "CQ-WW-CW",
                                  {"2024-11-30 1000", "2024-11-30 1030", "2024-11-30 1059"},
                                  {},
                                  "2024-11-30T10:00Z",
                                  "2024-11-30T10:59Z",
                                  {{"2024-11-30T10:00Z", "2024-11-30T10:30Z", 30}},
                                  29},
                    OperatingCase{"cq_wpx_counts_an_hour",
                                  "CQ-WPX-CW",
                                  {"2024-03-30 1000", "2024-03-30 1059", "2024-03-30 1159"},
                                  {},
                                  "2024-03-30T10:00Z",
                                  "2024-03-30T11:59Z",
                                  {{"2024-03-30T10:59Z", "2024-03-30T11:59Z", 60}},
                                  59},
                    OperatingCase{"across_midnight",
                                  "CQ-WW-CW",
                                  {"2024-11-30 2350", "2024-12-01 0020", "2024-12-01 0025"},
                                  {},
                                  "2024-11-30T23:50Z",
                                  "2024-12-01T00:25Z",
                                  {{"2024-11-30T23:50Z", "2024-12-01T00:20Z", 30}},
                                  5},
                    OperatingCase{"across_days",
                                  "CQ-WW-CW",
                                  {"2024-11-30 1200", "2024-12-01 1100", "2024-12-02 1000",
                                   "2024-12-02 1005"},
                                  {},
                                  "2024-11-30T12:00Z",
                                  "2024-12-02T10:05Z",
                                  {{"2024-11-30T12:00Z", "2024-12-01T11:00Z", 1380},
                                   {"2024-12-01T11:00Z", "2024-12-02T10:00Z", 1380}},
                                  5},
                    OperatingCase{"a_single_qso",
                                  "CQ-WW-CW",
                                  {"2024-11-30 1000"},
                                  {},
                                  "2024-11-30T10:00Z",
                                  "2024-11-30T10:00Z",
                                  {},
                                  0},
                    OperatingCase{"no_qso", "CQ-WW-CW", {}, {}, nullptr, nullptr, {}, 0},
                    OperatingCase{"min_break_0_counts_no_off_period",
                                  "CQ-WW-CW",
                                  {"2024-11-30 1000", "2024-11-30 1200"},
                                  {"--min-break", "0"},
                                  "2024-11-30T10:00Z",
                                  "2024-11-30T12:00Z",
                                  {},
                                  120},
                    OperatingCase{"min_break_1_counts_every_gap",
                                  "CQ-WW-CW",
                                  {"2024-11-30 1000", "2024-11-30 1001", "2024-11-30 1003"},
                                  {"--min-break=1"},
                                  "2024-11-30T10:00Z",
                                  "2024-11-30T10:03Z",
                                  {{"2024-11-30T10:00Z", "2024-11-30T10:01Z", 1},
                                   {"2024-11-30T10:01Z", "2024-11-30T10:03Z", 2}},
                                  0},
                    OperatingCase{"min_break_10000_counts_a_day_off_as_on",
                                  "CQ-WW-CW",
                                  {"2024-11-30 1200", "2024-12-01 1100"},
                                  {"--min-break", "10000"},
                                  "2024-11-30T12:00Z",
                                  "2024-12-01T11:00Z",
                                  {},
                                  1380},
                    OperatingCase{"min_break_given_for_cq_wpx",
                                  "CQ-WPX-CW",
                                  {"2024-03-30 1000", "2024-03-30 1030"},
                                  {"--min-break", "30"},
                                  "2024-03-30T10:00Z",
                                  "2024-03-30T10:30Z",
                                  {{"2024-03-30T10:00Z", "2024-03-30T10:30Z", 30}},
                                  0}),
    [](const testing::TestParamInfo<OperatingCase>& i) { return std::string(i.param.name); });

// ---- the timeline

TEST(Timeline, ItsFirstAndLastCellsHoldTheirMinutesQsosLastBandAndNewMultipliers) {
  Program p;
  // Minutes 0 and 7 hold several QSOs on different bands, minute 5 holds one, and the others are
  // empty, so a cell that adds up, a cell with one entry and a blank cell are all seen. The last
  // record repeats the call and band of the first.
  p.add("log.cbr", logOf("CQ-WW-CW", {qso("2024-11-30 1000", "K1AAA", "14025", "5"),
                                      qso("2024-11-30 1000", "DL1AAA", "7025", "14"),
                                      qso("2024-11-30 1005", "N2BBB", "21025", "5"),
                                      qso("2024-11-30 1007", "JA1CCC", "28025", "25"),
                                      qso("2024-11-30 1007", "W3DDD", "3525", "5"),
                                      qso("2024-11-30 1007", "K1AAA", "14025", "5")}));  // a dupe
  ASSERT_EQ(p.run({"--json", "d.json", "log.cbr", "r.txt"}), 0) << p.console;
  const Json t = p.document()["timeline"];
  EXPECT_EQ(t["first"], "2024-11-30T10:00Z");
  // Both end minutes have a cell: 10:00 to 10:07 is 7 minutes apart but 8 cells. The three arrays
  // below therefore have 8 entries each.
  EXPECT_EQ(t["minutes"], 8);
  // Minute 7 has three records but counts 2, as the dupe is left out.
  EXPECT_EQ(t["qsos"], Json({2, 0, 0, 0, 0, 1, 0, 2}));
  // The band is that of the last counted QSO in the minute, null where there is none. Minute 0 has
  // 14025 and then 7025, so "40"; minute 7 gives "80" from 3525, since the dupe on 14025 after it
  // does not change the cell.
  EXPECT_EQ(t["bands"], Json({"40", nullptr, nullptr, nullptr, nullptr, "15", nullptr, "80"}));
  // The counts follow the first appearances of qso's last argument: 5 and 14 in minute 0, 25 in
  // minute 7. The 5 in minute 5 is on another band but adds nothing.
  EXPECT_EQ(t["newMultipliers"], Json({2, 0, 0, 0, 0, 0, 0, 1}));
}

// The timeline's arrays are written into the text straight from the store: the text is what
// the library itself writes for the document, also when a log's text spells their stand-ins.
TEST(Timeline, ItsArraysWrittenStraightGiveTheLibrarysTextWhateverTheLogHolds) {
  Program p;
  // The literal is split before "bands" because a hex escape takes every hex digit after it:
  // "\x01bands" would read b and a as part of the escape. The q and n after the other escapes are
  // no hex digits.
  const std::string spelled =
      std::string("SOAPBOX: \x01qsos\x01 \x01") + "bands\x01 \x01" + "newMultipliers\x01\n";
  p.add("log.cbr", logOf("CQ-WW-CW",
                         {qso("2024-11-30 1000", "K1AAA", "14025", "5"),
                          qso("2024-11-30 1002", "DL1AAA", "7025", "14")},
                         spelled));
  ASSERT_EQ(p.run({"--json", "d.json", "log.cbr", "r.txt"}), 0) << p.console;
  const std::string& text = *p.written("d.json");
  // ordered_json keeps the keys in the order of the text; plain Json sorts them, and its dump
  // would differ from a correct document. The comparison also fixes the compact form and the
  // single line feed at the end.
  EXPECT_EQ(nlohmann::ordered_json::parse(text).dump() + "\n", text);
  const Json d = Json::parse(text);
  EXPECT_EQ(d["timeline"]["qsos"], Json({1, 0, 1}));
  EXPECT_EQ(d["timeline"]["bands"], Json({"20", nullptr, "40"}));
  EXPECT_EQ(d["timeline"]["newMultipliers"], Json({1, 0, 1}));
  // The header line must come through unchanged, not filled in with an array. The value is the
  // text without "SOAPBOX: " (9 characters) and without its line feed, hence a length of size less
  // 10.
  bool kept = false;
  for (const Json& line : d["log"]["headerLines"])
    kept = kept || line["value"] == spelled.substr(9, spelled.size() - 10);
  EXPECT_TRUE(kept);
}

// Two kinds of absence are told apart: null for a contest that has no such figures, and an empty
// array for one that has them but whose log has no QSO.
TEST(Timeline, HasNoMultipliersForAContestWithoutTheirSummaryAndNoCellWithoutAQso) {
  Program p;
  // Two minutes apart across midnight, so three cells with an empty one between them.
  p.add("log.cbr", logOf("CQ-WPX-CW", qsosAt({"2024-03-30 2359", "2024-03-31 0001"})));
  ASSERT_EQ(p.run({"--json", "d.json", "log.cbr", "r.txt"}), 0) << p.console;
  const Json t = p.document()["timeline"];
  EXPECT_EQ(t["first"], "2024-03-30T23:59Z");
  EXPECT_EQ(t["qsos"], Json({1, 0, 1}));
  EXPECT_EQ(t["newMultipliers"], nullptr);

  Program none;
  none.add("log.cbr", logOf("CQ-WW-CW", {}));
  ASSERT_EQ(none.run({"--json", "d.json", "log.cbr", "r.txt"}), 0) << none.console;
  // Every key is still there for a log without QSOs. Only the first time is null, as there is no
  // minute to name; the arrays are empty and match the 0 minutes.
  EXPECT_EQ(none.document()["timeline"], Json({{"first", nullptr},
                                               {"minutes", 0},
                                               {"qsos", Json::array()},
                                               {"bands", Json::array()},
                                               {"newMultipliers", Json::array()}}));
}

// A date the calendar does not have leaves every time null; the minutes are counted all the same.
TEST(Timeline, AnUnreadableFirstDateLeavesTheTimesNull) {
  Program p;
  p.add("log.cbr", logOf("CQ-WW-CW", qsosAt({"2024-02-30 1000", "2024-02-30 1045"})));
  ASSERT_EQ(p.run({"--json", "d.json", "log.cbr", "r.txt"}), 0) << p.console;
  const Json d = p.document();
  EXPECT_EQ(d["timeline"]["first"], nullptr);
  // 10:00 to 10:45 with both ends counted is 46 cells, although neither time can be written.
  EXPECT_EQ(d["timeline"]["minutes"], 46);
  EXPECT_EQ(d["operating"]["firstQso"], nullptr);
  // The outer braces make an array holding one object. The gap of 45 minutes is over the 30 that
  // count as a break here, so it takes up the whole time and leaves 0 minutes on.
  EXPECT_EQ(d["operating"]["offPeriods"],
            Json({{{"start", nullptr}, {"end", nullptr}, {"minutes", 45}}}));
  EXPECT_EQ(d["operating"]["onMinutes"], 0);
  EXPECT_EQ(d["bestRates"]["60"]["start"], nullptr);
  // The QSOs are 45 minutes apart, so one window of 60 minutes holds both, even though its start
  // is null.
  EXPECT_EQ(d["bestRates"]["60"]["qsos"], 2);
  for (const Json& row : d["rates"]["rows"]) EXPECT_EQ(row["hour"], nullptr);
}

// ---- the kept lists: the first 200 header lines and the first 100 unknown-prefix notes

TEST(KeptLists, HoldTheFirstHeaderLinesAndUnknownCallsAndCountTheRest) {
  std::string header;
  for (int i = 0; i < 205; ++i) header += "X-NOTE: " + std::to_string(i) + "\n";
  // K1AAA is covered by the country file added below, so it must not appear among the unknown
  // calls. It also moves the first unknown call one line down.
  std::vector<std::string> qsos = {qso("2024-11-30 0000", "K1AAA")};
  for (int i = 0; i < 104; ++i) {
    // One QSO a minute from 0000, with both parts padded to two digits: i = 61 gives "0101". The
    // log stays in time order.
    const std::string hhmm = (i / 60 < 10 ? "0" : "") + std::to_string(i / 60) +
                             (i % 60 < 10 ? "0" : "") + std::to_string(i % 60);
    qsos.push_back(qso("2024-11-30 " + hhmm, "ZL" + std::to_string(i) + "X"));
  }
  Program p;
  p.add("log.cbr", logOf("CQ-WW-CW", qsos, header));
  // A country file that knows only the prefixes K, N and W, so each of the 104 ZL calls is
  // unknown.
  p.add("CTY.DAT", "United States: 05: 08: NA: 37.53: 91.67: 5.0: K:\n    K,N,W;\n");
  ASSERT_EQ(p.run({"--json", "d.json", "log.cbr", "r.txt"}), 0) << p.console;
  const Json log = p.document()["log"];
  ASSERT_EQ(log["headerLines"].size(), 200u);
  // The 4 header lines that logOf writes itself come before the X-NOTE lines, so entry 199 is note
  // 199 - 4 = 195.
  EXPECT_EQ(log["headerLines"][199], Json({{"keyword", "X-NOTE:"}, {"value", "195"}}));
  // 209 header lines in all, of which 200 are kept and 9 only counted.
  EXPECT_EQ(log["headerLinesLeftOut"], 4 + 205 - 200);

  const Json unknown = p.document()["unknownPrefixes"];
  EXPECT_EQ(unknown["count"], 104);
  ASSERT_EQ(unknown["first"].size(), 100u);
  const int firstQsoLine = 4 + 205 + 1;
  EXPECT_EQ(unknown["first"][0], Json({{"call", "ZL0X"}, {"line", firstQsoLine + 1}}));
  EXPECT_EQ(unknown["first"][99], Json({{"call", "ZL99X"}, {"line", firstQsoLine + 100}}));
}

// ---- a stopped run

TEST(StoppedRun, HasItsStopAndNoFigures) {
  Program p;
  // The second record has a letter l where the frequency's first digit belongs, which stops the
  // run with exit code 2. The record before it is good, so the figures are left out even though a
  // QSO had been read.
  p.add("log.cbr", logOf("CQ-WW-CW", {qso("2024-11-30 1000", "K1AAA"),
                                      "QSO: l4025 CW 2024-11-30 1001 K1ZZ 599 5 N2BBB 599 5\n"}));
  ASSERT_EQ(p.run({"--json", "d.json", "log.cbr", "r.txt"}), 2) << p.console;
  ASSERT_NE(p.written("r.txt"), nullptr);
  const Json d = p.document();
  EXPECT_EQ(d["run"]["complete"], false);
  EXPECT_EQ(d["run"]["stop"]["line"], 6);
  EXPECT_EQ(d["run"]["stop"]["column"], 6);
  // The document and the console must give the same message.
  EXPECT_NE(p.console.find(d["run"]["stop"]["message"].get<std::string>()), std::string::npos);
  // The keys must be present with null as their value: a const Json may not be indexed by a key it
  // does not have.
  for (const char* figure : {"totals", "rates", "bestRates", "operating", "timeline"})
    EXPECT_EQ(d[figure], nullptr) << figure;
}

// ---- log text in the document

// Bytes of a log name or header value: valid UTF-8 kept, every other byte read as Latin-1, and
// control characters escaped, so that the document is valid UTF-8 JSON whatever the log holds.
struct TextCase {
  // One text as it stands in the log or its name, and as it must read once the document is parsed.
  // Control characters are therefore written plainly in utf8, since parsing undoes their escapes.
  const char* name;
  std::string bytes;
  std::string utf8;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class LogText : public testing::TestWithParam<TextCase> {};

// The raw document holds no control character: each is escaped.
void expectNoRawControl(const std::string& raw) {
  for (char c : raw) {
    // The line feed that ends the document is the one control character allowed.
    if (c == '\n') continue;
    // Without the cast a signed char would make each byte from 0x80 up negative, and valid UTF-8
    // would fail. 0x7f passes, as JSON does not ask for it to be escaped.
    EXPECT_GE(static_cast<unsigned char>(c), 0x20) << "a raw control character in the document";
  }
}

TEST_P(LogText, IsValidUtf8InALogName) {
  const TextCase& c = GetParam();
  Program p;
  // The same bytes name the file in memory and stand on the command line, so the program must find
  // the file by the raw name and change the bytes only when it writes the document.
  const std::string name = "log-" + c.bytes + ".cbr";
  p.add(name, logOf("CQ-WW-CW", qsosAt({"2024-11-30 1000"})));
  ASSERT_EQ(p.run({"--json", "d.json", name, "r.txt"}), 0) << p.console;
  ASSERT_NE(p.written("d.json"), nullptr);
  expectNoRawControl(*p.written("d.json"));
  EXPECT_EQ(p.document()["log"]["file"], "log-" + c.utf8 + ".cbr");
}

TEST_P(LogText, IsValidUtf8InAHeaderValue) {
  const TextCase& c = GetParam();
  Program p;
  // The bytes are tried inside a value, closed in by < and >, and at the very end of one, where a
  // sequence cut short meets the end of the line.
  p.add("log.cbr", logOf("CQ-WW-CW", qsosAt({"2024-11-30 1000"}),
                         "SOAPBOX: <" + c.bytes + ">\nOPERATORS: K1ZZ " + c.bytes + "\n"));
  ASSERT_EQ(p.run({"--json", "d.json", "log.cbr", "r.txt"}), 0) << p.console;
  ASSERT_NE(p.written("d.json"), nullptr);
  expectNoRawControl(*p.written("d.json"));
  const Json lines = p.document()["log"]["headerLines"];
  // The 4 lines logOf writes and the 2 added here, which follow them as entries 4 and 5.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[4], Json({{"keyword", "SOAPBOX:"}, {"value", "<" + c.utf8 + ">"}}));
  EXPECT_EQ(lines[5]["value"], "K1ZZ " + c.utf8);
}

// A byte read as Latin-1 becomes the UTF-8 of the code point with its number: 0xE9 is U+00E9 and
// gives C3 A9. In the case cut short, E2 and 82 are each turned that way, while the z after them
// is kept as a plain letter.
INSTANTIATE_TEST_SUITE_P(
    Bytes, LogText,
    testing::Values(TextCase{"ascii", "K1ZZ", "K1ZZ"},
                    TextCase{"valid_utf8_kept", "\xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\x93\xbb",
                             "\xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\x93\xbb"},
                    TextCase{"latin1_bytes", "caf\xe9 \xff", "caf\xc3\xa9 \xc3\xbf"},
                    // A surrogate, an overlong form and a sequence cut short: each byte on its own.
                    TextCase{"surrogate", "\xed\xa0\x80", "\xc3\xad\xc2\xa0\xc2\x80"},
                    TextCase{"overlong", "\xc0\xaf", "\xc3\x80\xc2\xaf"},
                    TextCase{"cut_short", "\xe2\x82z", "\xc3\xa2\xc2\x82z"},
                    TextCase{"control_characters", "a\x01\x1b[1m\tb\x7f", "a\x01\x1b[1m\tb\x7f"}),
    [](const testing::TestParamInfo<TextCase>& i) { return std::string(i.param.name); });

// The page shows the report as written after its two banner lines, once: also when --modern
// reads a log out of time order again sorted and writes the report again from its start.
TEST(HtmlPage, ShowsTheReportAsWrittenAfterItsBanner) {
  // Four runs: a log in and out of time order, each with both settings of readBack. All must give
  // the same kind of page.
  for (const bool shuffled : {false, true})
    for (const bool readBack : {true, false}) {  // from the report's file, or from a copy
      Program p;
      p.files().readBack = readBack;
      // The call K1AAA<b> puts markup characters in the log, so a page that copied the report
      // without escaping would not match.
      std::vector<std::string> q = {qso("2024-11-30 1000", "K1AAA<b>", "14025", "5"),
                                    qso("2024-11-30 1010", "DL1AAA", "7025", "14")};
      if (shuffled) std::swap(q[0], q[1]);
      p.add("log.cbr", logOf("CQ-WW-CW", q));
      ASSERT_EQ(p.run({"--modern", "--json", "d.json", "--html", "p.html", "log.cbr", "r.txt"}), 0)
          << p.console;
      // The second reading must be announced when the log is out of order, and only then; this
      // proves that the shuffled runs take that path.
      EXPECT_EQ(p.console.find("read again") != std::string::npos, shuffled) << p.console;
      const std::string& report = *p.written("r.txt");
      // The inner find gives the end of the first banner line, the outer one the end of the
      // second; the 1 added last steps to the first character after it.
      const std::size_t body = report.find('\n', report.find('\n') + 1) + 1;
      // The tags are part of the text searched for, so the block must hold the report's body and
      // nothing before or after it.
      std::string shown = "<pre>";
      html::appendEscaped(shown, std::string_view(report).substr(body));
      shown += "</pre>";
      const std::string& page = *p.written("p.html");
      EXPECT_NE(page.find(shown), std::string::npos) << "shuffled " << shuffled << " " << readBack;
      // Banner text in the page would mean that the copy was not cut after the banner, or that an
      // earlier writing of the report was left in it.
      EXPECT_EQ(page.find("Quorvane           (Version"), std::string::npos);
    }
}

// A log read again sorted whose sorted reading ends before its first QSO: record (a header
// line after the QSO: lines goes before them, and its second piece, past the longest record,
// begins with END-OF-LOG:) still ends the run on the console, with its Done.
TEST(SortedReading, ThatEndsBeforeAQsoRecordEndsTheRunOnTheConsole) {
  Program p;
  // "SOAPBOX: " is 9 characters and the x's are 245, so END-OF-LOG: starts at offset 254, just
  // where the second piece begins.
  const std::string endsInside = "SOAPBOX: " + std::string(245, 'x') + "END-OF-LOG:\n";
  ASSERT_EQ(endsInside.find("END-OF-LOG:"), 254u);  // a piece holds 254 characters
  // The later QSO comes first, which is what makes --modern read the log again sorted.
  std::string log =
      logOf("CQ-WW-CW", {qso("2024-11-30 1010", "K1AAA"), qso("2024-11-30 1000", "K2BBB")});
  // The long line goes in after the QSO: lines, so the first reading meets both records before it
  // and can see that they are out of order.
  log.insert(log.find("END-OF-LOG:"), endsInside);
  p.add("log.cbr", log);
  ASSERT_EQ(p.run({"--modern", "--json", "d.json", "log.cbr", "r.txt"}), 0) << p.console;
  EXPECT_NE(p.console.find("read again"), std::string::npos) << p.console;
  // "\nDone\n" is six characters, so Done must be a line of its own and the last thing on the
  // console.
  EXPECT_EQ(p.console.substr(p.console.size() - 6), "\nDone\n") << p.console;
  // The log holds two records, but the sorted reading ends before either, and the document gives
  // the count of that reading.
  EXPECT_EQ(p.document()["run"]["qsoRecords"], 0);
}

}  // namespace
}  // namespace qvn
