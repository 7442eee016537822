// The contest table and the per-contest questions, each one read of the row that the contest
// name fits. Adding a contest is adding a row.
#include "contest/contest.h"

#include <iterator>
#include <string>

namespace qvn {

namespace {

using enum Match;
using enum DupeRule;
using enum Layout;
using enum CallAreas;

// --modern: the names that today's logs give the contests, each read as its contest's row.
constexpr std::string_view kFieldDayNames[] = {"ARRL-FD"};
constexpr std::string_view kCaQsoPartyNames[] = {"NCCC-CQP", "CALIFORNIA QSO PARTY",
                                                 "CALIFORNIA QSOPARTY"};

// A row fits a name that begins with its keyword, or only the keyword whole. No keyword
// begins another, so at most one keyword fits a name; it may have two rows, see below.
//
// Six contests are accepted under their whole name only. A longer name that begins with one
// (ARRL-10-M, IARU-HF-CW) is refused at the first QSO: record, but a log without QSO: records
// is never refused, and its report still reads that contest's sections; and a header line may
// change the name after the first record. Such a name has a row of its own after the accepted
// one: the same answers, except where a decision is made for the whole name only.
constexpr ContestRow kContestTable[] = {
    {.keyword = "ARRL-DX",
     .match = kBegins,
     .accepted = true,
     .countryFile = true,
     .dupes = kPerBand,
     .layout = kSignalReport,
     .arrlDxMult = true,
     .hourStart = 3,
     .hourEnd = 50,
     .bandChangeLine = true,
     .countrySummary = true,
     .multiplierSummary = true,
     .callAreas = kWhenDxStation,
     .bandSummaries = true},
    {.keyword = "ARRL-RTTY",
     .match = kExact,
     .accepted = true,
     .countryFile = true,
     .dupes = kPerBand,
     .layout = kSignalReport,
     .stateProvMult = true,
     .hourStart = 21,
     .hourEnd = 50,
     .bandChangeLine = true,
     .countrySummary = true,
     .multiplierSummary = true,
     .callAreas = kYes,
     .bandSummaries = true},
    {.keyword = "ARRL-RTTY",  // longer: refused, every other answer the same
     .match = kBegins,
     .countryFile = true,
     .dupes = kPerBand,
     .layout = kSignalReport,
     .stateProvMult = true,
     .hourStart = 21,
     .hourEnd = 50,
     .bandChangeLine = true,
     .countrySummary = true,
     .multiplierSummary = true,
     .callAreas = kYes,
     .bandSummaries = true},
    {.keyword = "ARRL-10",
     .match = kExact,
     .accepted = true,
     .countryFile = true,
     .dupes = kPerMode,
     .layout = kSignalReport,
     .stateProvMult = true,
     .hourStart = 3,
     .hourEnd = 50,
     .countrySummary = true,
     .multiplierSummary = true,
     .callAreas = kYes},
    {.keyword = "ARRL-10",  // longer: refused, and no exchange layout
     .match = kBegins,
     .countryFile = true,
     .dupes = kPerMode,
     .layout = kNone,
     .stateProvMult = true,
     .hourStart = 3,
     .hourEnd = 50,
     .countrySummary = true,
     .multiplierSummary = true,
     .callAreas = kYes},
    {.keyword = "ARRL-SS",
     .match = kBegins,
     .accepted = true,
     .dupes = kOnce,
     .layout = kSweepstakes,
     .hourStart = 24,
     .hourEnd = 53,
     .bandChangeLine = true,
     .multiplierSummary = true,
     .sweepstakesSummaries = true,
     .callAreas = kYes},
    {.keyword = "ARRL-160",
     .match = kExact,
     .accepted = true,
     .countryFile = true,
     .dupes = kOnce,
     .layout = kSignalReport,
     .lowBandMult = true,
     .hourStart = 1,
     .hourEnd = 43,
     .countrySummary = true,
     .multiplierSummary = true,
     .callAreas = kYes},
    {.keyword = "ARRL-160",  // longer: refused; no layout, two-day window, fewer summaries
     .match = kBegins,
     .countryFile = true,
     .dupes = kOnce,
     .layout = kNone,
     .lowBandMult = true,
     .hourStart = 3,
     .hourEnd = 50,
     .callAreas = kYes},
    {.keyword = "CA-QSO-PARTY",
     .match = kBegins,
     .accepted = true,
     .countryFile = true,
     .dupes = kPerBandAndMode,
     .layout = kSignalReport,
     .exchangeMult = true,
     .hourStart = 19,
     .hourEnd = 48,
     .bandChangeLine = true,
     .countrySummary = true,
     .multiplierSummary = true,
     .callAreas = kYes,
     .bandSummaries = true,
     .presentDayNames = kCaQsoPartyNames},
    {.keyword = "CQ-WW",
     .match = kBegins,
     .accepted = true,
     .countryFile = true,
     .dupes = kPerBand,
     .layout = kSignalReport,
     .rttyExtraFields = true,
     .padsOneDigit = true,
     .exchangeMult = true,
     .hourStart = 3,
     .hourEnd = 50,
     .bandChangeLine = true,
     .countrySummary = true,
     .multiplierSummary = true,
     .bandSummaries = true},
    {.keyword = "CQ-160",
     .match = kBegins,
     .accepted = true,
     .countryFile = true,
     .dupes = kOnce,
     .layout = kSignalReport,
     .padsOneDigit = true,
     .lowBandMult = true,
     .hourStart = 1,
     .hourEnd = 48,
     .countrySummary = true,
     .multiplierSummary = true,
     .callAreas = kYes},
    {.keyword = "CQ-WPX",
     .match = kBegins,
     .accepted = true,
     .dupes = kPerBand,
     .layout = kSignalReport,
     .hourStart = 3,
     .hourEnd = 50,
     .bandChangeLine = true,
     .bandSummaries = true,
     .minBreak = 60},
    {.keyword = "NAQP",
     .match = kBegins,
     .accepted = true,
     .dupes = kPerBand,
     .layout = kNaqp,
     .hourStart = 21,
     .hourEnd = 32,
     .bandChangeLine = true,
     .multiplierSummary = true,
     .exchangeSummary = true,
     .callAreas = kYes,
     .bandSummaries = true},
    {.keyword = "NA-SPRINT",
     .match = kBegins,
     .accepted = true,
     .dupes = kPerBand,
     .layout = kNaSprint,
     .hourStart = 3,
     .hourEnd = 6,
     .bandChangeLine = true,
     .multiplierSummary = true,
     .exchangeSummary = true,
     .callAreas = kYes,
     .bandSummaries = true,
     .threeBandList = true},
    {.keyword = "IARU-HF",
     .match = kExact,
     .accepted = true,
     .dupes = kPerBandAndMode,
     .layout = kSignalReport,
     .padsOneDigit = true,
     .iaruMult = true,
     .hourStart = 15,
     .hourEnd = 38,
     .bandChangeLine = true,
     .multiplierSummary = true,
     .bandSummaries = true},
    {.keyword = "IARU-HF",  // longer: refused; no layout, no padding, two-day window
     .match = kBegins,
     .dupes = kPerBandAndMode,
     .layout = kNone,
     .iaruMult = true,
     .hourStart = 3,
     .hourEnd = 50,
     .bandChangeLine = true,
     .multiplierSummary = true,
     .bandSummaries = true},
    {.keyword = "FIELD-DAY",
     .match = kExact,
     .accepted = true,
     .dupes = kPerBandAndMode,
     .layout = kFieldDay,
     .hourStart = 21,
     .hourEnd = 48,
     .multiplierSummary = true,
     .presentDayNames = kFieldDayNames},
    {.keyword = "FIELD-DAY",  // longer: refused, every other answer the same
     .match = kBegins,
     .dupes = kPerBandAndMode,
     .layout = kFieldDay,
     .hourStart = 21,
     .hourEnd = 48,
     .multiplierSummary = true},
    {.keyword = "STEW-PERRY",
     .match = kExact,
     .accepted = true,
     .dupes = kOnce,
     .layout = kSignalReport,
     .hourStart = 3,
     .hourEnd = 50,
     .modernLayout = kStewPerry},
    {.keyword = "STEW-PERRY",  // longer: refused, and no exchange layout
     .match = kBegins,
     .dupes = kOnce,
     .layout = kNone,
     .hourStart = 3,
     .hourEnd = 50},
    // Any other name: refused; no layout, no contest section, the two-day window.
    {.keyword = "", .match = kBegins},
};

// --modern: contests that the classic reading refuses and today's logs name, each read with its
// own exchange layout. WAE: a signal report and a serial, sent and received (its QTC: lines are
// no QSO: records; the claimed score counts them), a call once per band, the hours of the log.
constexpr std::string_view kWaeNames[] = {"WAE",           "WAE-CW",         "WAE-SSB",
                                          "WAE CW",        "WAE SSB",        "DARC-WAEDC",
                                          "DARC-WAEDC-CW", "DARC-WAEDC-SSB", "WAEDC"};
constexpr ContestRow kPresentDayOnlyRows[] = {
    {.keyword = "WAE",
     .match = kExact,
     .accepted = true,
     .countryFile = true,
     .dupes = kPerBand,
     .layout = kSignalReport,
     .bandChangeLine = true,
     .countrySummary = true,
     .bandSummaries = true,
     .presentDayNames = kWaeNames,
     .logHourWindow = true,
     .continentsForDx = true},
};

// --modern: a name that takes a refused row above, or a name of no row, takes this row: the
// general layout, the dupe rule of one band and mode, the country file, and every section that
// no contest rule shapes (the multiplier summary keyed on the last received exchange field).
constexpr ContestRow kGeneralRow = {.keyword = "",
                                    .match = kBegins,
                                    .accepted = true,
                                    .countryFile = true,
                                    .dupes = kPerBandAndMode,
                                    .layout = kGeneral,
                                    .bandChangeLine = true,
                                    .countrySummary = true,
                                    .multiplierSummary = true,
                                    .logHourWindow = true,
                                    .multsWhenWorked = true,
                                    .continentsForDx = true,
                                    .generalLayout = true};

// A name as --modern compares it: without the spaces after it.
constexpr std::string_view trimmed(std::string_view name) {
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  return name;
}

constexpr bool fits(const ContestRow& row, std::string_view name) {
  return row.match == kBegins ? name.starts_with(row.keyword) : name == row.keyword;
}

// The table's own rules, checked as it is compiled: the last row fits every name and is
// refused; any other refused row is the longer names of the accepted whole name just before it;
// no keyword begins another, so a name fits one keyword's rows at most.
constexpr bool tableKeepsItsRules() {
  constexpr std::size_t n = std::size(kContestTable);
  const ContestRow& last = kContestTable[n - 1];
  if (!last.keyword.empty() || last.match != kBegins || last.accepted) return false;
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const ContestRow& r = kContestTable[i];
    if (!r.accepted) {
      if (i == 0 || r.match != kBegins) return false;
      const ContestRow& whole = kContestTable[i - 1];
      if (whole.keyword != r.keyword || whole.match != kExact || !whole.accepted) return false;
    }
    for (std::size_t j = 0; j + 1 < n; ++j) {
      const std::string_view other = kContestTable[j].keyword;
      if (other != r.keyword && other.starts_with(r.keyword)) return false;
    }
  }
  return true;
}
static_assert(tableKeepsItsRules());

// The present-day names: each of an accepted row, and none that a keyword fits, so that a name
// is read the same whichever way it is found.
constexpr bool presentDayNamesKeepTheirRules() {
  for (const ContestRow& r : kContestTable) {
    if (!r.presentDayNames.empty() && !r.accepted) return false;
    for (std::string_view name : r.presentDayNames) {
      for (std::size_t i = 0; i + 1 < std::size(kContestTable); ++i) {
        if (fits(kContestTable[i], name)) return false;
      }
    }
  }
  for (const ContestRow& r : kPresentDayOnlyRows) {
    for (std::string_view name : r.presentDayNames) {
      for (std::size_t i = 0; i + 1 < std::size(kContestTable); ++i) {
        if (fits(kContestTable[i], name)) return false;
      }
    }
  }
  return kGeneralRow.accepted && kGeneralRow.generalLayout;
}
static_assert(presentDayNamesKeepTheirRules());

}  // namespace

std::span<const ContestRow> contestTable() { return kContestTable; }

const ContestRow& contestRow(const FixedText<64>& name) {
  for (const ContestRow& row : kContestTable) {
    if (fits(row, name.view())) return row;
  }
  return kContestTable[std::size(kContestTable) - 1];  // not reached: the last row fits
}

const ContestRow& generalRow() { return kGeneralRow; }

const ContestRow& presentDayRow(const FixedText<64>& name) {
  const std::string_view written = trimmed(name.view());
  for (const ContestRow& row : kContestTable) {
    for (std::string_view n : row.presentDayNames) {
      if (written == n) return row;
    }
  }
  for (const ContestRow& row : kPresentDayOnlyRows) {
    for (std::string_view n : row.presentDayNames) {
      if (written == n) return row;
    }
  }
  FixedText<64> cut;  // the spaces after a name are not part of it: IARU-HF is IARU-HF
  cut.set(written);
  const ContestRow& row = contestRow(cut);
  return row.accepted ? row : kGeneralRow;
}

const ContestRow& contestRow(const HeaderFacts& h) {
  return h.modern ? presentDayRow(h.contestname) : contestRow(h.contestname);
}

bool supportedContest(const HeaderFacts& h) { return contestRow(h).accepted; }
bool usesCountryFile(const HeaderFacts& h) { return contestRow(h).countryFile; }

bool recognisedCategory(const HeaderFacts& h) {
  for (const char* c : {"SINGLE-OP", "MULTI-OP", "ONE", "MULTI-ONE", "MULTI-TWO", "MULTI-MULTI"}) {
    if (h.category.beginsWith(c)) return true;
  }
  return false;
}

bool validCategory(const HeaderFacts& h) { return h.modern || recognisedCategory(h); }

namespace {

// A line of the first record, to the report and then to the console, as the header echoes go.
void note(Sink& report, Sink& console, const std::string& line) {
  report.out("\n--> %s\n", line.c_str());
  console.out("\n--> %s\n", line.c_str());
}

}  // namespace

void noteGeneralLayout(HeaderFacts& h, Sink& report, Sink& console) {
  if (!h.modern || h.generalnoted || !contestRow(h).generalLayout) return;
  h.generalnoted = true;
  const std::string name(trimmed(h.contestname.view()));
  note(report, console,
       name.empty() ? std::string("The log names no contest; it is read with the general layout.")
                    : name + " is read with the general layout.");
}

void noteCategory(HeaderFacts& h, Sink& report, Sink& console) {
  if (!h.modern || recognisedCategory(h)) return;
  h.singleop = 1;
  const std::string value(trimmed(h.category.view()));
  if (value.empty()) {
    note(report, console, "The log names no category; it is read as a single operator.");
    return;
  }
  const std::string keyword(h.categorykeyword.empty() ? std::string_view("CATEGORY:")
                                                      : h.categorykeyword.view());
  note(report, console,
       keyword + " " + value +
           (value.starts_with("CHECKLOG") ? " is a check log" : " is not recognised") +
           "; the log is read as a single operator.");
}

void setDupeFlags(HeaderFacts& h) {
  auto flags = [&h](int band, int mode) {
    h.multiband = band;
    h.multimode = mode;
  };
  switch (contestRow(h).dupes) {
    case kUnchanged:
      break;
    case kOnce:
      flags(0, 0);
      break;
    case kPerBand:
      flags(1, 0);
      break;
    case kPerMode:
      flags(0, 1);
      break;
    case kPerBandAndMode:
      flags(1, 1);
      break;
  }
}

void workOutRecordDecisions(const HeaderFacts& h) {
  RecordDecisions& d = h.decisions;
  d.name = h.contestname;
  d.row = &contestRow(h);
  d.layout = h.modern && d.row->modernLayout != kNone ? d.row->modernLayout : d.row->layout;
}

void categoryRead(HeaderFacts& h) {
  h.decisions.mixed = h.category.contains("MIXED") || h.modemixed;  // modemixed: --modern only
}

bool showsTransmitterTables(const HeaderFacts& h) { return h.multi2 != 0 || isMixedCategory(h); }

bool showsBandChangeLine(const HeaderFacts& h) {
  return h.singleop != 0 && contestRow(h).bandChangeLine;
}

bool showsContinentSummary(const HeaderFacts& h, bool countryFileLoaded) {
  return countryFileLoaded && (h.arrlsectionisdx == 0 || contestRow(h).continentsForDx);
}

bool showsCountrySummary(const HeaderFacts& h, bool countryFileLoaded) {
  return countryFileLoaded && contestRow(h).countrySummary;
}

bool showsMultiplierSummary(const HeaderFacts& h, bool keyWorked) {
  const ContestRow& row = contestRow(h);
  return row.multiplierSummary && (!row.multsWhenWorked || keyWorked);
}

bool showsExchangeSummary(const HeaderFacts& h) { return contestRow(h).exchangeSummary; }

bool showsSweepstakesSummaries(const HeaderFacts& h) { return contestRow(h).sweepstakesSummaries; }

bool showsCallAreas(const HeaderFacts& h) {
  switch (contestRow(h).callAreas) {
    case kNo:
      return false;
    case kYes:
      return true;
    case kWhenDxStation:
      return h.arrlsectionisdx != 0;
  }
  return false;
}

bool showsBandSummaries(const HeaderFacts& h) { return contestRow(h).bandSummaries; }

bool showsThreeBandList(const HeaderFacts& h) { return contestRow(h).threeBandList; }

}  // namespace qvn
