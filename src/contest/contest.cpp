// The contest table and the per-contest questions, each one read of the row that the contest
// name fits. Adding a contest is adding a row.
#include "contest/contest.h"

#include <iterator>

namespace qvn {

namespace {

using enum Match;
using enum DupeRule;
using enum Layout;
using enum CallAreas;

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
     .bandSummaries = true},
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
     .multiplierSummary = true},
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
     .hourEnd = 50},
    {.keyword = "STEW-PERRY",  // longer: refused, and no exchange layout
     .match = kBegins,
     .dupes = kOnce,
     .layout = kNone,
     .hourStart = 3,
     .hourEnd = 50},
    // Any other name: refused; no layout, no contest section, the two-day window.
    {.keyword = "", .match = kBegins},
};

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

}  // namespace

std::span<const ContestRow> contestTable() { return kContestTable; }

const ContestRow& contestRow(const FixedText<64>& name) {
  for (const ContestRow& row : kContestTable) {
    if (fits(row, name.view())) return row;
  }
  return kContestTable[std::size(kContestTable) - 1];  // not reached: the last row fits
}

bool supportedContest(const Store& s) { return contestRow(s.contestname).accepted; }
bool usesCountryFile(const Store& s) { return contestRow(s.contestname).countryFile; }

bool validCategory(const Store& s) {
  for (const char* c : {"SINGLE-OP", "MULTI-OP", "ONE", "MULTI-ONE", "MULTI-TWO", "MULTI-MULTI"}) {
    if (s.category.beginsWith(c)) return true;
  }
  return false;
}

void setDupeFlags(Store& s) {
  auto flags = [&s](int band, int mode) {
    s.multiband = band;
    s.multimode = mode;
  };
  switch (contestRow(s.contestname).dupes) {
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

void workOutRecordDecisions(const Store& s) {
  RecordDecisions& d = s.decisions;
  d.name = s.contestname;
  d.row = &contestRow(s.contestname);
  d.layout = d.row->layout;
}

bool isMixedCategory(const Store& s) { return s.category.contains("MIXED"); }

void setHourWindow(Store& s) {
  const ContestRow& row = contestRow(s.contestname);
  s.hourstart = row.hourStart;
  s.hourend = row.hourEnd;
}

bool showsTransmitterTables(const Store& s) { return s.multi2 != 0 || isMixedCategory(s); }

bool showsBandChangeLine(const Store& s) {
  return s.singleop != 0 && contestRow(s.contestname).bandChangeLine;
}

bool showsContinentSummary(const Store& s) { return s.ctydatfound != 0 && s.arrlsectionisdx == 0; }

bool showsCountrySummary(const Store& s) {
  return s.ctydatfound != 0 && contestRow(s.contestname).countrySummary;
}

bool showsMultiplierSummary(const Store& s) { return contestRow(s.contestname).multiplierSummary; }

bool showsExchangeSummary(const Store& s) { return contestRow(s.contestname).exchangeSummary; }

bool showsSweepstakesSummaries(const Store& s) {
  return contestRow(s.contestname).sweepstakesSummaries;
}

bool showsCallAreas(const Store& s) {
  switch (contestRow(s.contestname).callAreas) {
    case kNo:
      return false;
    case kYes:
      return true;
    case kWhenDxStation:
      return s.arrlsectionisdx != 0;
  }
  return false;
}

bool showsBandSummaries(const Store& s) { return contestRow(s.contestname).bandSummaries; }

bool showsThreeBandList(const Store& s) { return contestRow(s.contestname).threeBandList; }

}  // namespace qvn
