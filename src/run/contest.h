// The fourteen contest profiles: every decision that depends on the CONTEST: name, each one a
// table of keywords with its match form. No contest code is stored; each decision reads the name.
#pragma once

#include "run/run.h"

namespace qvn {

enum class Match { kBegins, kExact };

struct ContestKeyword {
  const char* keyword;
  Match form;
};

// True when name matches one keyword of the list in its form.
bool matchesAny(const FixedText<64>& name, std::initializer_list<ContestKeyword> keywords);

// First-record checks.
bool supportedContest(const Store& s);
bool usesCountryFile(const Store& s);
bool validCategory(const Store& s);
void setDupeFlags(Store& s);

// Reading. The decisions that every record asks for are made once per record, when it begins:
// refreshRecordDecisions works them out again if the contest name or category has changed.
void workOutRecordDecisions(const Store& s);
inline void refreshRecordDecisions(const Store& s) {
  const RecordDecisions& d = s.decisions;
  if (!d.valid || !(d.name == s.contestname) || !(d.category == s.category))
    workOutRecordDecisions(s);
}
Layout exchangeLayout(const Store& s);
// The decisions of the record being read, inline: every record asks for them.
// CQ-WW in RY: one more field on each side.
inline bool hasRttyExtraFields(const Store& s) { return s.decisions.cqww && s.mode == 3; }
inline bool padsOneDigitExchange(const Store& s) { return s.decisions.padsOneDigit; }

// Tally steps of the signal-report contests.
// S2: CQ-WW, CA-QSO-PARTY.
inline bool tallyExchangeAsMult(const Store& s) { return s.decisions.exchangeMult; }
// S3: the seven contests with a country file.
inline bool looksUpCountry(const Store& s) {
  return s.decisions.countryContest && s.ctydatfound == 1;
}
// S4: CQ-160, ARRL-160.
inline bool tallyLowBandMult(const Store& s) { return s.decisions.lowBandMult; }
// S6.
inline bool tallyIaruMult(const Store& s) { return s.decisions.iaruMult; }
// S8.
inline bool tallyArrlDxMult(const Store& s) { return s.decisions.arrlDxMult; }
// S9: ARRL-RTTY, ARRL-10.
inline bool tallyStateProvMult(const Store& s) { return s.decisions.stateProvMult; }
bool isMixedCategory(const Store& s);

// Report.
void setHourWindow(Store& s);
bool showsTransmitterTables(const Store& s);
bool showsBandChangeLine(const Store& s);
bool showsContinentSummary(const Store& s);
bool showsCountrySummary(const Store& s);
bool showsMultiplierSummary(const Store& s);
bool showsExchangeSummary(const Store& s);
bool showsSweepstakesSummaries(const Store& s);
bool showsCallAreas(const Store& s);
bool showsBandSummaries(const Store& s);
bool showsThreeBandList(const Store& s);

}  // namespace qvn
