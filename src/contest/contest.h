// The contest table: a row for each contest name and every decision that depends on the
// CONTEST: name as a column of it. Each per-contest question below is one read of the name's row.
#pragma once

#include <span>
#include <string_view>

#include "base/console.h"
#include "contest/header_facts.h"

namespace qvn {

// How a name fits a row: it begins with the row's keyword, or it is the keyword whole.
enum class Match { kBegins, kExact };

// How often one call counts, as the store's multiband and multimode flags say it.
enum class DupeRule {
  kUnchanged,       // no rule: the flags stay as they are (a name no contest begins with)
  kOnce,            // once in the contest (0, 0)
  kPerBand,         // once on each band (1, 0)
  kPerMode,         // once in each mode (0, 1)
  kPerBandAndMode,  // once on each band in each mode (1, 1)
};

// When the U.S. call-area summary is shown.
enum class CallAreas { kNo, kYes, kWhenDxStation };

// One row of the contest table. A column left out of a row's initialiser says no (and the
// two-day hour window); a new column takes such a default, so that the rows need not change.
struct ContestRow {
  std::string_view keyword;      // the contest name, or the beginning of its names
  Match match = Match::kBegins;  // how a name fits the row
  bool accepted = false;         // a log with a QSO: record is read (else refused at the first)

  // The first QSO: record.
  bool countryFile = false;               // loads the country file; S3 looks up each call's country
  DupeRule dupes = DupeRule::kUnchanged;  // how often one call counts

  // Every QSO: record.
  Layout layout = Layout::kNone;  // the exchange layout; none stops the reading at the record
  bool rttyExtraFields = false;   // an RY contact carries one more field on each side
  bool padsOneDigit = false;      // a received exchange of one digit is padded to two
  bool exchangeMult = false;      // S2: the received exchange is a multiplier
  bool lowBandMult = false;       // S4: the received exchange is a multiplier, after S3
  bool iaruMult = false;          // S6: the received zone or society is a multiplier
  bool arrlDxMult = false;        // S8: a DX log counts the state received, others the country
  bool stateProvMult = false;     // S9: the state or province received; "-DX-" for all digits

  // The report.
  int hourStart = 3, hourEnd = 50;       // the hour slots of the rate tables (3..50: two days)
  bool bandChangeLine = false;           // the band-change line of a single-operator log
  bool countrySummary = false;           // the country summary, when the country file was found
  bool multiplierSummary = false;        // the multiplier summary
  bool exchangeSummary = false;          // the exchange summary: the names received
  bool sweepstakesSummaries = false;     // the check and precedent summaries
  CallAreas callAreas = CallAreas::kNo;  // the U.S. call-area summary
  bool bandSummaries = false;            // the multi-band QSO counts and call lists
  bool threeBandList = false;            // among them, the calls worked on three bands

  // The run's document.
  int minBreak = 30;  // the shortest off period, in minutes: CQ-WPX's rules count off times of
                      // at least 60 minutes; 30 is the common practice of the others

  // --modern.
  std::span<const std::string_view> presentDayNames = {};  // today's names of the contest, whole
  Layout modernLayout = Layout::kNone;  // the exchange layout in place of layout, when not none
  bool logHourWindow = false;           // the rate tables cover the log's own first to last hour
  bool multsWhenWorked = false;         // the multiplier summary only when a key was counted
  bool continentsForDx = false;         // the continent summary also for a DX station
  bool generalLayout = false;           // the row of any contest outside the table
};

// Every row in order; a name takes the first row it fits, and the last row fits every name.
std::span<const ContestRow> contestTable();
const ContestRow& contestRow(const FixedText<64>& name);

// --modern: the row of the general layout, which takes every name that would be refused.
const ContestRow& generalRow();
// The row of the header's contest name as the run reads it: under --modern, the spaces after
// the name left out, a present-day name takes its contest's row, and a name of a refused row (or
// of none) the general row.
const ContestRow& contestRow(const HeaderFacts& h);
const ContestRow& presentDayRow(const FixedText<64>& name);

// First-record checks.
bool supportedContest(const HeaderFacts& h);
bool usesCountryFile(const HeaderFacts& h);
bool validCategory(const HeaderFacts& h);  // the operator class: not a contest decision
void setDupeFlags(HeaderFacts& h);
// The operator classes that the category may begin with. Under --modern no category stops the
// run (validCategory is then true): any other is read as a single operator.
bool recognisedCategory(const HeaderFacts& h);
// --modern, at the first record: the line that says a contest outside the table is read with
// the general layout (once in a reading, also when the first records are left out); and for a
// category not recognised, the line that says it is read as a single operator (which it then
// is). Both go to the report and then the console; without --modern they do nothing.
void noteGeneralLayout(HeaderFacts& h, Sink& report, Sink& console);
void noteCategory(HeaderFacts& h, Sink& report, Sink& console);

// Reading. The row of the contest name is found once per name, when a record begins:
// refreshRecordDecisions finds it again if a header line has changed the name.
void workOutRecordDecisions(const HeaderFacts& h);
inline void refreshRecordDecisions(const HeaderFacts& h) {
  const RecordDecisions& d = h.decisions;
  if (d.row == nullptr || !(d.name == h.contestname)) workOutRecordDecisions(h);
}
// The decisions of the record being read, inline: every record asks for them.
inline bool hasRttyExtraFields(const HeaderFacts& h, int mode) {
  return h.decisions.row->rttyExtraFields && mode == 3;
}
inline bool padsOneDigitExchange(const HeaderFacts& h) { return h.decisions.row->padsOneDigit; }

// Tally steps of the signal-report contests.
inline bool tallyExchangeAsMult(const HeaderFacts& h) { return h.decisions.row->exchangeMult; }
inline bool looksUpCountry(const HeaderFacts& h, bool countryFileLoaded) {
  return h.decisions.row->countryFile && countryFileLoaded;
}
inline bool tallyLowBandMult(const HeaderFacts& h) { return h.decisions.row->lowBandMult; }
inline bool tallyIaruMult(const HeaderFacts& h) { return h.decisions.row->iaruMult; }
inline bool tallyArrlDxMult(const HeaderFacts& h) { return h.decisions.row->arrlDxMult; }
inline bool tallyStateProvMult(const HeaderFacts& h) { return h.decisions.row->stateProvMult; }
// S7 and the transmitter tables: the category, not the contest.
// Under --modern, CATEGORY-MODE: MIXED is such a category too. Whether it is a mixed one is
// worked out when a header line sets the category (categoryRead), and read here by every record.
void categoryRead(HeaderFacts& h);
inline bool isMixedCategory(const HeaderFacts& h) { return h.decisions.mixed; }

// Report. countryFileLoaded: the country file was found and holds a record; keyWorked: the
// multiplier table holds a key.
bool showsTransmitterTables(const HeaderFacts& h);
bool showsBandChangeLine(const HeaderFacts& h);
// Not a contest decision: the country file is loaded for the contests of countryFile.
bool showsContinentSummary(const HeaderFacts& h, bool countryFileLoaded);
bool showsCountrySummary(const HeaderFacts& h, bool countryFileLoaded);
bool showsMultiplierSummary(const HeaderFacts& h, bool keyWorked);
bool showsExchangeSummary(const HeaderFacts& h);
bool showsSweepstakesSummaries(const HeaderFacts& h);
bool showsCallAreas(const HeaderFacts& h);
bool showsBandSummaries(const HeaderFacts& h);
bool showsThreeBandList(const HeaderFacts& h);

}  // namespace qvn
