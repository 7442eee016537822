// Every per-contest decision, each written from its table of keywords. A name accepted at the
// first QSO: record gets the same answer from every form; the forms differ only for other names.
#include "run/contest.h"

namespace qvn {

namespace {
// Turns the contest name, with the category and a few store flags in some cases, into yes-or-no
// answers, a record layout, dupe flags and an hour window. Most answers come from matchesAny,
// where B accepts a name that starts with the keyword and X only the whole name. Answers needed
// for each record are kept in the store's decisions and read by the inline functions of the
// header, while the report questions read the name afresh. setDupeFlags and setHourWindow write to
// the store instead of returning a value, so they must run before the code that uses those fields.
constexpr Match B = Match::kBegins;
constexpr Match X = Match::kExact;
}  // namespace

// Stops at the first hit, so the order of keywords does not change the result, and an empty list
// gives false. With B, "CQ-WW-CW" matches "CQ-WW", but "ARRL-160" does not match "ARRL-10",
// because the seventh character differs.
bool matchesAny(const FixedText<64>& name, std::initializer_list<ContestKeyword> keywords) {
  for (const ContestKeyword& k : keywords) {
    if (k.form == B ? name.beginsWith(k.keyword) : name == k.keyword) return true;
  }
  return false;
}

// Names under X must match in full: "ARRL-DX-CW" is accepted, "ARRL-160-CW" is not.
bool supportedContest(const Store& s) {
  return matchesAny(s.contestname, {{"ARRL-DX", B},
                                    {"ARRL-RTTY", X},
                                    {"ARRL-10", X},
                                    {"ARRL-SS", B},
                                    {"ARRL-160", X},
                                    {"CA-QSO-PARTY", B},
                                    {"CQ-WW", B},
                                    {"CQ-160", B},
                                    {"CQ-WPX", B},
                                    {"NAQP", B},
                                    {"NA-SPRINT", B},
                                    {"IARU-HF", X},
                                    {"FIELD-DAY", X},
                                    {"STEW-PERRY", X}});
}

// Looks at the name alone. Whether the country file was found is a separate test, made in
// looksUpCountry.
bool usesCountryFile(const Store& s) {
  return matchesAny(s.contestname, {{"ARRL-DX", B},
                                    {"ARRL-RTTY", B},
                                    {"CA-QSO-PARTY", B},
                                    {"CQ-WW", B},
                                    {"ARRL-160", B},
                                    {"ARRL-10", B},
                                    {"CQ-160", B}});
}

// Only the start of the category is compared, so "SINGLE-OP LOW" passes whatever follows the
// keyword. An empty category fails.
bool validCategory(const Store& s) {
  for (const char* c : {"SINGLE-OP", "MULTI-OP", "ONE", "MULTI-ONE", "MULTI-TWO", "MULTI-MULTI"}) {
    if (s.category.beginsWith(c)) return true;
  }
  return false;
}

// Each supported contest falls into exactly one of the four groups, so the order of the tests does
// not matter. There is no fallback: a name in none of the groups leaves both flags as they were. A
// new contest therefore needs a place here as well as in supportedContest.
void setDupeFlags(Store& s) {
  const FixedText<64>& n = s.contestname;
  if (matchesAny(n, {{"ARRL-DX", B},
                     {"ARRL-RTTY", B},
                     {"CQ-WW", B},
                     {"CQ-WPX", B},
                     {"NAQP", B},
                     {"NA-SPRINT", B}})) {
    s.multiband = 1;
    s.multimode = 0;
  }
  if (matchesAny(n, {{"CA-QSO-PARTY", B}, {"IARU-HF", B}, {"FIELD-DAY", B}})) {
    s.multiband = 1;
    s.multimode = 1;
  }
  if (matchesAny(n, {{"ARRL-10", B}})) {
    s.multiband = 0;
    s.multimode = 1;
  }
  if (matchesAny(n, {{"ARRL-160", B}, {"CQ-160", B}, {"STEW-PERRY", B}, {"ARRL-SS", B}})) {
    s.multiband = 0;
    s.multimode = 0;
  }
}

namespace {

// No name fits two of these groups, so the first hit is the only one. A longer name such as
// "ARRL-160-CW" ends at kNone because the keyword is exact here, although usesCountryFile accepts
// it.
Layout layoutOfName(const FixedText<64>& n) {
  if (matchesAny(n, {{"ARRL-SS", B}})) return Layout::kSweepstakes;
  if (matchesAny(n, {{"ARRL-DX", B},
                     {"ARRL-RTTY", B},
                     {"ARRL-10", X},
                     {"ARRL-160", X},
                     {"CA-QSO-PARTY", B},
                     {"CQ-WW", B},
                     {"CQ-160", B},
                     {"CQ-WPX", B},
                     {"IARU-HF", X},
                     {"STEW-PERRY", X}}))
    return Layout::kSignalReport;
  if (matchesAny(n, {{"NAQP", B}})) return Layout::kNaqp;
  if (matchesAny(n, {{"FIELD-DAY", B}})) return Layout::kFieldDay;
  if (matchesAny(n, {{"NA-SPRINT", B}})) return Layout::kNaSprint;
  return Layout::kNone;
}

}  // namespace

// Rewrites the decisions through a const store, which works only while that member stays
// changeable that way. Everything kept here depends on the name and category alone; values such as
// mode and ctydatfound are tested at the time of the question instead.
void workOutRecordDecisions(const Store& s) {
  RecordDecisions& d = s.decisions;
  const FixedText<64>& n = s.contestname;
  // The name and category are the key that refreshRecordDecisions compares. A decision that
  // depended on any other field would go stale, since a change there would not trigger new work.
  d.name = n;
  d.category = s.category;
  d.valid = true;
  d.layout = layoutOfName(n);
  d.cqww = n.beginsWith("CQ-WW");
  d.padsOneDigit = matchesAny(n, {{"CQ-WW", B}, {"CQ-160", B}, {"IARU-HF", X}});
  d.exchangeMult = matchesAny(n, {{"CQ-WW", B}, {"CA-QSO-PARTY", B}});
  d.countryContest = usesCountryFile(s);
  d.lowBandMult = matchesAny(n, {{"CQ-160", B}, {"ARRL-160", B}});
  d.iaruMult = n.beginsWith("IARU-HF");
  d.arrlDxMult = n.beginsWith("ARRL-DX");
  d.stateProvMult = matchesAny(n, {{"ARRL-RTTY", B}, {"ARRL-10", B}});
  // The word may stand anywhere in the category, unlike the prefix test in validCategory.
  d.mixed = s.category.contains("MIXED");
}

// Works from the current name, not the kept decisions, so it needs no refresh beforehand.
Layout exchangeLayout(const Store& s) { return layoutOfName(s.contestname); }
bool isMixedCategory(const Store& s) { return s.category.contains("MIXED"); }

// Both ends are slots that get a row, so NAQP's 21 to 32 gives 12 rows and NA-SPRINT's 3 to 6
// gives 4. Starts must stay at 1 or above, because row 0 of the rate tables holds totals.
void setHourWindow(Store& s) {
  const FixedText<64>& n = s.contestname;
  auto window = [&s](int start, int end) {
    s.hourstart = start;
    s.hourend = end;
  };
  // The default goes first and a later match overwrites it. Placed last, it would wipe out each
  // contest's own window. It also serves names that match nothing below, such as "ARRL-160-CW".
  window(3, 50);
  if (matchesAny(n, {{"ARRL-SS", B}})) window(24, 53);
  if (matchesAny(n, {{"CA-QSO-PARTY", B}})) window(19, 48);
  if (matchesAny(n, {{"ARRL-RTTY", B}})) window(21, 50);
  if (matchesAny(n, {{"ARRL-160", X}})) window(1, 43);
  if (matchesAny(n,
                 {{"ARRL-DX", B}, {"ARRL-10", X}, {"CQ-WW", B}, {"CQ-WPX", B}, {"STEW-PERRY", X}}))
    window(3, 50);
  if (matchesAny(n, {{"CQ-160", B}})) window(1, 48);
  if (matchesAny(n, {{"IARU-HF", X}})) window(15, 38);
  if (matchesAny(n, {{"NAQP", B}})) window(21, 32);
  if (matchesAny(n, {{"FIELD-DAY", B}})) window(21, 48);
  if (matchesAny(n, {{"NA-SPRINT", B}})) window(3, 6);
}

bool showsTransmitterTables(const Store& s) { return s.multi2 != 0 || isMixedCategory(s); }

// Both conditions must hold. Of the supported contests, ARRL-10, ARRL-160, CQ-160, FIELD-DAY and
// STEW-PERRY get no such line, even for a single operator.
bool showsBandChangeLine(const Store& s) {
  return s.singleop != 0 && matchesAny(s.contestname, {{"ARRL-SS", B},
                                                       {"NAQP", B},
                                                       {"NA-SPRINT", B},
                                                       {"CA-QSO-PARTY", B},
                                                       {"CQ-WW", B},
                                                       {"ARRL-DX", B},
                                                       {"ARRL-RTTY", B},
                                                       {"IARU-HF", B},
                                                       {"CQ-WPX", B}});
}

// Does not look at the contest name: the country file must have been found and arrlsectionisdx
// must be 0.
bool showsContinentSummary(const Store& s) { return s.ctydatfound != 0 && s.arrlsectionisdx == 0; }

// Covers the same seven contests as usesCountryFile, but takes ARRL-160 only as the whole name,
// and also needs the file to have been found.
bool showsCountrySummary(const Store& s) {
  return s.ctydatfound != 0 && matchesAny(s.contestname, {{"ARRL-DX", B},
                                                          {"ARRL-RTTY", B},
                                                          {"CA-QSO-PARTY", B},
                                                          {"CQ-WW", B},
                                                          {"ARRL-10", B},
                                                          {"CQ-160", B},
                                                          {"ARRL-160", X}});
}

// Of the supported contests, only CQ-WPX and STEW-PERRY are absent.
bool showsMultiplierSummary(const Store& s) {
  return matchesAny(s.contestname, {{"ARRL-SS", B},
                                    {"ARRL-10", B},
                                    {"CQ-160", B},
                                    {"NAQP", B},
                                    {"CA-QSO-PARTY", B},
                                    {"CQ-WW", B},
                                    {"ARRL-DX", B},
                                    {"ARRL-RTTY", B},
                                    {"IARU-HF", B},
                                    {"FIELD-DAY", B},
                                    {"NA-SPRINT", B},
                                    {"ARRL-160", X}});
}

bool showsExchangeSummary(const Store& s) {
  return matchesAny(s.contestname, {{"NAQP", B}, {"NA-SPRINT", B}});
}

bool showsSweepstakesSummaries(const Store& s) { return s.contestname.beginsWith("ARRL-SS"); }

bool showsCallAreas(const Store& s) {
  // ARRL-DX is settled by the flag and never reaches the list. showsContinentSummary needs the
  // same flag to be 0, so a report never has both sections for this contest.
  if (s.contestname.beginsWith("ARRL-DX")) return s.arrlsectionisdx != 0;
  return matchesAny(s.contestname, {{"ARRL-SS", B},
                                    {"NAQP", B},
                                    {"ARRL-160", B},
                                    {"CA-QSO-PARTY", B},
                                    {"ARRL-10", B},
                                    {"CQ-160", B},
                                    {"ARRL-RTTY", B},
                                    {"NA-SPRINT", B}});
}

// These are the contests for which setDupeFlags sets multiband to 1, except FIELD-DAY.
bool showsBandSummaries(const Store& s) {
  return matchesAny(s.contestname, {{"ARRL-DX", B},
                                    {"ARRL-RTTY", B},
                                    {"NAQP", B},
                                    {"NA-SPRINT", B},
                                    {"CA-QSO-PARTY", B},
                                    {"CQ-WW", B},
                                    {"IARU-HF", B},
                                    {"CQ-WPX", B}});
}

bool showsThreeBandList(const Store& s) { return s.contestname.beginsWith("NA-SPRINT"); }

}  // namespace qvn
