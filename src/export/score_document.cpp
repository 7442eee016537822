// Building the document's "score" member from the run's score part and its figures; times are
// UTC from the first counted QSO's date, as everywhere in the document.
#include "export/score_document.h"

#include "base/utc_time.h"
#include "base/utf8.h"

namespace qvn {

namespace {

using Json = nlohmann::ordered_json;

// The JSON library throws by default when it writes out a string that is not valid UTF-8, so text
// from the log or the country file's name passes through here first.
std::string text(std::string_view logText) { return validUtf8(logText); }

const char* modeName(scoring::ModeClass mode) {
  switch (mode) {
    case scoring::ModeClass::kCw:
      return "CW";
    case scoring::ModeClass::kPhone:
      return "PH";
    case scoring::ModeClass::kDigital:
      return "DG";
  }
  return "";
}

// Only the types in f.multTypes become members, in that order, which the ordered JSON object
// keeps. The array is indexed by the type's enum value, not by its place in f.multTypes.
Json multipliersByType(const ScoreFigures& f, const std::array<int, scoring::kMultTypes>& mults) {
  Json m = Json::object();
  for (scoring::MultType type : f.multTypes)
    m[std::string(scoring::multTypeName(type))] = mults[static_cast<std::size_t>(type)];
  return m;
}

// A row's band is null where it is Band::kNone, and its mode is null where the optional holds
// none, so a reader can tell such rows from those of one band or mode.
Json tableRows(const ScoreFigures& f) {
  Json rows = Json::array();
  for (const ScoreTableRow& row : f.rows) {
    Json r = Json::object();
    r["band"] = row.band == scoring::Band::kNone ? Json(nullptr)
                                                 : Json(std::string(scoring::bandName(row.band)));
    r["mode"] = row.mode ? Json(modeName(*row.mode)) : Json(nullptr);
    r["qsos"] = row.totals.qsos;
    r["dupes"] = row.totals.dupes;
    r["points"] = row.totals.points;
    r["multipliers"] = multipliersByType(f, row.totals.mults);
    rows.push_back(std::move(r));
  }
  return rows;
}

// Reads through s.scorer without a check, as causes() does: scoreDocument() calls both only once
// it knows the scorer is there.
Json totals(const RunScore& s) {
  const scoring::ScoreTotals& t = s.scorer->totals();
  Json nothing = Json::object();
  // Starting at 1 leaves out the enum's value 0. The names serve as keys, so two reasons that
  // shared a name would end as one member holding the later count.
  for (int k = 1; k < scoring::kNoScoreReasons; ++k)
    nothing[noScoreName(static_cast<scoring::NoScore>(k))] =
        t.nothingBy[static_cast<std::size_t>(k)];
  Json j = Json::object();
  j["logged"] = t.logged;
  j["qsos"] = t.qsos;
  j["dupes"] = t.dupes;
  j["earningNothing"] = t.nothing;
  j["earningNothingBy"] = std::move(nothing);
  j["points"] = t.points;
  j["qtcs"] = t.qtcs;
  j["multipliers"] = t.multipliers;
  j["weightedMultipliers"] = t.weightedMultipliers;
  j["multipliersByType"] = multipliersByType(s.figures, t.multsByType);
  j["powerMissing"] = t.powerMissing;
  j["score"] = t.score;
  return j;
}

// A point carries the last minute of its hour, counted from minute 0 of firstDay, so 59 is taken
// off for the start: minute 119 gives 60, which is 01:00. Without firstDay the hour is null, but
// the totals are still written.
Json timeline(const RunScore& s, std::optional<long> firstDay) {
  Json hours = Json::array();
  for (const ScorePoint& p : s.figures.hours) {
    Json h = Json::object();
    // The hour's start; its totals are those after its last minute.
    h["hour"] = firstDay ? Json(utcTime(*firstDay, p.minute - 59)) : Json(nullptr);
    h["score"] = p.totals.score;
    h["points"] = p.totals.points;
    h["multipliers"] = p.totals.multipliers;
    hours.push_back(std::move(h));
  }
  return hours;
}

// An empty name gives null in place of an object. The list of pairs below becomes an object
// because each pair begins with a string.
Json countryFile(const RunScore& s) {
  const ScoreCountryFile& f = s.countryFile;
  if (f.name.empty()) return nullptr;
  return Json{{"name", text(f.name)},
              {"named", f.named},
              {"status", countryFileStatusName(f.status)},
              {"used", s.countriesUsed}};
}

// Sets the dupe sheet's count beside what the rules made of the same log, with the calls whose
// country was unknown and the counts of what went past the scorer's limits.
Json causes(const RunScore& s, const DupeSheet& sheet) {
  const scoring::ScoreTotals& t = s.scorer->totals();
  Json unknown = Json::array();
  for (const auto& [call, line] : s.unknownCalls)
    unknown.push_back(Json{{"call", text(call)}, {"line", line}});
  Json c = Json::object();
  c["sheetDupes"] = sheet.totaldupes;
  c["dupesTheSheetCounts"] = s.dupesSheetCounted;
  c["sheetDupesTheRulesScore"] = s.sheetDupesScored;
  // A count of its own, not the length of the unknownCalls list.
  c["unknownCountries"] = s.unknownCount;
  c["unknownCalls"] = std::move(unknown);
  c["xQsoLines"] = s.xQsoLines;
  c["qsosPastDupeKeys"] = t.pastDupeKeyCap;
  c["multipliersPastRoom"] = t.pastMultCap;
  return c;
}

}  // namespace

// These strings are values in the document, so changing one changes what its readers have to
// match. The empty string after the switch is reached only by a value outside the cases.
const char* scoreStateName(ScoreState state) {
  switch (state) {
    case ScoreState::kNotAsked:
      return "notAsked";
    case ScoreState::kNoRules:
      return "noRules";
    case ScoreState::kNoCountryFile:
      return "noCountryFile";
    case ScoreState::kScored:
      return "scored";
  }
  return "";
}

const char* countryFileStatusName(ScoreCountryFileStatus status) {
  switch (status) {
    case ScoreCountryFileStatus::kRead:
      return "read";
    case ScoreCountryFileStatus::kFitted:
      return "fitted";
    case ScoreCountryFileStatus::kNotFound:
      return "notFound";
    case ScoreCountryFileStatus::kNoRecord:
      return "noRecord";
    case ScoreCountryFileStatus::kTooLarge:
      return "tooLarge";
    case ScoreCountryFileStatus::kReadFailed:
      return "readFailed";
  }
  return "";
}

// totals() uses these names as member keys, so a new reason needs a distinct name here; several
// without one would all fall on the empty key.
const char* noScoreName(scoring::NoScore why) {
  switch (why) {
    case scoring::NoScore::kNone:
      return "none";
    case scoring::NoScore::kBand:
      return "band";
    case scoring::NoScore::kMode:
      return "mode";
    case scoring::NoScore::kNoCall:
      return "noCall";
    case scoring::NoScore::kSameSide:
      return "sameSide";
    case scoring::NoScore::kNeitherInside:
      return "neitherInside";
    case scoring::NoScore::kNotInside:
      return "notInside";
    case scoring::NoScore::kUnknownCountry:
      return "unknownCountry";
    case scoring::NoScore::kDupeKeysFull:
      return "dupeKeysFull";
  }
  return "";
}

// Every run gets the same members, whether scored or not, so that a reader finds each key and
// tests only for null. The state, rules, modes, country file and claim are filled in both cases.
Json scoreDocument(const RunScore& s, const DupeSheet& sheet, std::optional<long> firstDay) {
  Json d = Json::object();
  d["state"] = scoreStateName(s.state);
  d["rules"] = s.contest.row ? Json(std::string(s.contest.row->name)) : Json(nullptr);
  Json modes = Json::array();
  // The contest's modes are a bit set; the names come out in the order of the enum, whatever order
  // the rules were written in.
  for (int m = 0; m < scoring::kModeClasses; ++m) {
    if ((s.contest.modes & scoring::modeBit(static_cast<scoring::ModeClass>(m))) != 0)
      modes.push_back(modeName(static_cast<scoring::ModeClass>(m)));
  }
  d["modes"] = std::move(modes);
  d["countryFile"] = countryFile(s);
  d["countriesByPrefixBlocks"] = s.northAmericaByPrefix;
  d["claimed"] = s.claim ? Json(*s.claim) : Json(nullptr);
  // The state alone is not enough: totals() and causes() dereference the scorer, so it has to be
  // present too.
  const bool scored = s.state == ScoreState::kScored && s.scorer;
  if (!scored) {
    // These are the keys set below for a scored run, in the same order. A member added there has
    // to be added here as well, or it would be absent instead of null.
    for (const char* key : {"multiplierTypes", "table", "perMode", "totals", "qtcLines",
                            "difference", "differencePercent", "causes", "hours"})
      d[key] = nullptr;
    return d;
  }
  const ScoreFigures& f = s.figures;
  Json types = Json::array();
  for (scoring::MultType type : f.multTypes)
    types.push_back(std::string(scoring::multTypeName(type)));
  d["multiplierTypes"] = std::move(types);
  d["table"] = tableRows(f);
  d["perMode"] = f.perMode;
  d["totals"] = totals(s);
  d["qtcLines"] = Json{{"sent", s.qtcSent}, {"received", s.qtcReceived}};
  d["difference"] = f.difference ? Json(*f.difference) : Json(nullptr);
  d["differencePercent"] = f.differencePercent ? Json(*f.differencePercent) : Json(nullptr);
  d["causes"] = causes(s, sheet);
  d["hours"] = timeline(s, firstDay);
  return d;
}

}  // namespace qvn
