// The claimed score's section of the text report (--score): QSOs, dupes, points and each
// multiplier type by band, the score by the contest's formula, the claim and why they may part.
#include <cinttypes>
#include <string>

#include "base/grouped_number.h"
#include "report/report.h"

namespace qvn {

using scoring::MultType;

// Prints the claimed score's section of the text report from a finished RunScore, leaving the
// totals as they are. writeScoreSection is the entry: it stops early with a message when there are
// no rules, no country file or no QSO, and otherwise runs the country-file note, the table, the
// formula, the claim and the causes in that order. The helpers read the scorer's totals and the
// worked-out figures, so scoring must be over before the call. The table, formula and causes
// dereference the scorer without a test and rely on the entry's check.
const char* scoreColumnOf(MultType type) {
  switch (type) {
    case MultType::kCqZone:
      return "Zones";
    case MultType::kItuZone:
      return "ITU zones";
    case MultType::kCountry:
      return "Countries";
    case MultType::kDxcc:
      return "DXCC";
    case MultType::kPrefix:
      return "Prefixes";
    case MultType::kState:
      return "States";
    case MultType::kProvince:
      return "Provinces";
    case MultType::kSection:
      return "Sections";
    case MultType::kCounty:
      return "Counties";
    case MultType::kMexicanState:
      return "Mx states";
    case MultType::kHqSociety:
      return "HQ";
    case MultType::kOfficial:
      return "Officials";
    case MultType::kItuRegion:
      return "Regions";
    case MultType::kWveArea:
      return "W/VE QTHs";
    case MultType::kCallArea:
      return "Areas";
  }
  // Reached only by a value that is none of the cases above. The empty heading is still padded to
  // its column by the table's format, so the rows stay aligned.
  return "";
}

const char* scoreModeText(scoring::ModeClass mode) {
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

namespace {

// The band of a row as the table names it: "20", "20 CW", "none" for QSOs of no band.
std::string rowName(const ScoreTableRow& row) {
  // bandName's result is wrapped in std::string because the other arm is a plain literal and the
  // mode is appended below.
  std::string name =
      row.band == scoring::Band::kNone ? "none" : std::string(scoring::bandName(row.band));
  if (row.mode) name += std::string(" ") + scoreModeText(*row.mode);
  return name;
}

// The mode classes that the contest name allows, as the heading says them.
std::string modesText(scoring::ModeSet modes) {
  std::string text;
  // The names come out in the order of the ModeClass values, and an empty set gives an empty text.
  // The comma goes in front of each name but the first, so none trails.
  for (int m = 0; m < scoring::kModeClasses; ++m) {
    if ((modes & scoring::modeBit(static_cast<scoring::ModeClass>(m))) == 0) continue;
    if (!text.empty()) text += ", ";
    text += scoreModeText(static_cast<scoring::ModeClass>(m));
  }
  return text;
}

// The heading and the rows both walk figures.multTypes, which keeps each count under its own
// heading; a change to one loop must be made in the other.
void writeTable(Sink& r, const RunScore& s) {
  const ScoreFigures& f = s.figures;
  const scoring::ScoreTotals& t = s.scorer->totals();
  std::string rule = "----------------------------------";
  r.out("Band       QSOs   Dupes      Points");
  for (MultType type : f.multTypes) {
    // A space and nine characters make ten columns, matched by the ten dashes added to the rule
    // below and by " %9d" in the rows. A heading longer than nine would push the later columns out
    // of line.
    r.out(" %9s", scoreColumnOf(type));
    rule += "----------";
  }
  r.out("\n%s\n", rule.c_str());
  auto line = [&](const std::string& name, int qsos, int dupes, std::int64_t points,
                  const std::array<int, scoring::kMultTypes>& mults) {
    r.out("%-8s %6d  %6d  %10s", name.c_str(), qsos, dupes, groupedNumber(points).c_str());
    // The counts are indexed by the type's enum value, not by its place in multTypes, so a contest
    // can show a few types in its own order.
    for (MultType type : f.multTypes) r.out(" %9d", mults[static_cast<std::size_t>(type)]);
    r.out("\n");
  };
  for (const ScoreTableRow& row : f.rows)
    line(rowName(row), row.totals.qsos, row.totals.dupes, row.totals.points, row.totals.mults);
  r.out("%s\n", rule.c_str());
  // The bottom line is taken from the scorer's totals and not added up from the rows above.
  line("Total", t.qsos, t.dupes, t.points, t.multsByType);
}

// Only the factors are printed in the contest's form; the result is the scorer's own score, not a
// product worked out here. A new formula in the rules needs a case here, or the section shows no
// score line.
void writeFormula(Sink& r, const RunScore& s) {
  const scoring::ScoreTotals& t = s.scorer->totals();
  const std::string score = groupedNumber(t.score);
  switch (s.scorer->row().formula) {
    case scoring::Formula::kPointsTimesMults:
      r.out("Score: %s points x %s multipliers = %s\n", groupedNumber(t.points).c_str(),
            groupedNumber(t.multipliers).c_str(), score.c_str());
      break;
    case scoring::Formula::kPointsTimesPower: {
      // Without a usable power category the multiplier is shown as 1 with the reason, and the
      // factor lookup below is skipped. writeCauses lists the same flag again.
      if (t.powerMissing) {
        r.out("Score: %s points x 1 (no power category with a factor) = %s\n",
              groupedNumber(t.points).c_str(), score.c_str());
        break;
      }
      const scoring::PowerFactors& factors = s.scorer->row().power;
      // The factor is held in halves so that 1.5 needs no floating point. The start value 2 means
      // a factor of 1 and stays when the category is unknown.
      int halves = 2;
      switch (scoring::powerOfCategory(s.header.power)) {
        case scoring::Power::kQrp:
          halves = factors.qrp;
          break;
        case scoring::Power::kLow:
          halves = factors.low;
          break;
        case scoring::Power::kHigh:
          halves = factors.high;
          break;
        case scoring::Power::kUnknown:
          break;
      }
      // Whole part and half are printed apart: halves 3 gives 3 / 2 = 1 and an odd remainder, so
      // "1.5"; halves 10 gives "5" with nothing after it.
      r.out("Score: %s points x %d%s (power %s) = %s\n", groupedNumber(t.points).c_str(),
            halves / 2, halves % 2 != 0 ? ".5" : "", s.header.power.c_str(), score.c_str());
      break;
    }
    case scoring::Formula::kPointsAndQtcsTimesWeightedMults:
      r.out("Score: (%s QSO points + %s QTCs) x %s weighted multipliers (%d multipliers) = %s\n",
            groupedNumber(t.points).c_str(), groupedNumber(t.qtcs).c_str(),
            groupedNumber(t.weightedMultipliers).c_str(), t.multipliers, score.c_str());
      // One direction above zero is enough for the line, which then shows the other as 0.
      if (s.qtcSent + s.qtcReceived > 0)
        r.out("QTC lines: %s sent, %s received\n", groupedNumber(s.qtcSent).c_str(),
              groupedNumber(s.qtcReceived).c_str());
      break;
  }
}

void writeClaim(Sink& r, const RunScore& s) {
  const ScoreFigures& f = s.figures;
  if (!s.claim) {
    r.out(s.claimUnread ? "The log's CLAIMED-SCORE: is no number: no claim to check.\n"
                        : "The log makes no claim (no CLAIMED-SCORE:, or 0).\n");
    return;
  }
  r.out("Claimed: %s (CLAIMED-SCORE:)\n", groupedNumber(*s.claim).c_str());
  // The difference and its percentage are read without a test, so both must be set whenever a
  // claim is.
  if (*f.difference == 0) {
    r.out("The rules give the claimed score.\n");
    return;
  }
  r.out("Difference: %s points (%+.2f %% of the claim)\n", groupedNumber(*f.difference).c_str(),
        *f.differencePercent);
}

// What the run can see of why a score by the rules and the claim part.
void writeCauses(Sink& r, const RunScore& s, const DupeSheet& sheet) {
  const scoring::ScoreTotals& t = s.scorer->totals();
  // False also when there is no claim to compare with, which turns the list below into plain
  // notes.
  const bool differs = s.figures.difference && *s.figures.difference != 0;
  std::vector<std::string> causes;
  if (t.nothing > 0) {
    std::string text =
        groupedNumber(t.nothing) +
        (t.nothing == 1 ? " QSO earns nothing by the rules:" : " QSOs earn nothing by the rules:");
    const char* sep = " ";
    // Counting starts at 1, so entry 0 of nothingBy is never listed. Reasons with no QSO are
    // skipped, and the separator changes after the first one printed, as in ": 2 ...; 1 ...".
    for (int k = 1; k < scoring::kNoScoreReasons; ++k) {
      const int n = t.nothingBy[static_cast<std::size_t>(k)];
      if (n == 0) continue;
      text += sep + std::to_string(n) + " " +
              std::string(scoring::noScoreText(static_cast<scoring::NoScore>(k)));
      sep = "; ";
    }
    causes.push_back(text);
  }
  // Only the totals are compared: equal totals write nothing, even if the two disagree on which
  // QSOs are dupes. When they differ, the text gives the disagreement in both directions.
  if (t.dupes != sheet.totaldupes) {
    causes.push_back("the contest's rules find " + groupedNumber(t.dupes) +
                     " dupes, the dupe sheet above " + groupedNumber(sheet.totaldupes) + " (" +
                     std::to_string(s.dupesSheetCounted) + " dupes by the rules that the sheet " +
                     "counts, " + std::to_string(s.sheetDupesScored) +
                     " of the sheet's that the rules score)");
  }
  if (s.unknownCount > 0) {
    std::string text = groupedNumber(s.unknownCount) +
                       (s.unknownCount == 1 ? " QSO with a call of no known country"
                                            : " QSOs with a call of no known country");
    // The count and the list of calls are separate, so the list is tested before its first entry
    // is read.
    if (!s.unknownCalls.empty())
      text += " (the first: " + s.unknownCalls.front().first + ", line " +
              std::to_string(s.unknownCalls.front().second) + ")";
    causes.push_back(text);
  }
  if (s.xQsoLines > 0)
    causes.push_back(groupedNumber(s.xQsoLines) +
                     " X-QSO: lines, which no score counts and a logger may have");
  if (t.powerMissing) causes.push_back("no power category that the rules give a factor");
  // Listed only beside a real difference, since the bonus explains nothing when the claim agrees
  // or is absent.
  if (differs && s.scorer->row().family == scoring::Family::kFieldDay)
    causes.push_back("Field Day's bonus points, which no log holds: a claim counts them");
  if (t.pastDupeKeyCap > 0)
    causes.push_back(groupedNumber(t.pastDupeKeyCap) + " QSOs of new calls past the " +
                     groupedNumber(scoring::Scorer::kDupeKeyCap) +
                     " distinct calls the score keeps (from line " +
                     std::to_string(t.firstLinePastDupeKeyCap) + ")");
  if (t.pastMultCap > 0)
    causes.push_back(groupedNumber(t.pastMultCap) + " multipliers past the score's room");
  // Returning here keeps a heading from standing over an empty list.
  if (causes.empty()) return;
  r.out(differs ? "Where the rules and the claim may part:\n" : "Notes:\n");
  for (const std::string& cause : causes) r.out("  - %s\n", cause.c_str());
}

void writeCountryFile(Sink& r, const RunScore& s) {
  const ScoreCountryFile& file = s.countryFile;
  if (s.countriesUsed) {
    r.out("Countries from the country file %s.\n", file.name.c_str());
    if (file.status == ScoreCountryFileStatus::kFitted)
      r.out(
          "%s is fitted to the prefix table: it lacks the zone and continent overrides and\n"
          "most whole calls of the published file, which the score needs. Put the published\n"
          "cty.dat beside it.\n",
          file.name.c_str());
    return;
  }
  // Reached only when no country file was used. With neither case true the function writes
  // nothing.
  if (s.northAmericaByPrefix)
    r.out(
        "No country file: calls of the USA, Canada and Mexico go by their prefixes, and no\n"
        "other country gives a multiplier.\n");
}

}  // namespace

void writeScoreSection(Sink& r, const RunScore& s, const DupeSheet& sheet,
                       std::string_view contestName) {
  r.out("\n");
  r.out("----------------- C l a i m e d   S c o r e -----------------------\n");
  switch (s.state) {
    case ScoreState::kNotAsked:
      return;
    case ScoreState::kNoRules:
      while (!contestName.empty() && contestName.back() == ' ') contestName.remove_suffix(1);
      // A string_view need not end in a null, so the length goes along as the precision, which
      // printf takes as an int. The blanks were trimmed from the local view only, and the caller's
      // name is unchanged.
      r.out("qvn knows no scoring rules for %.*s.\n", static_cast<int>(contestName.size()),
            contestName.data());
      return;
    case ScoreState::kNoCountryFile:
      r.out(
          "The %.*s rules need a country file, and none could be read: put cty.dat in the\n"
          "working folder, or name one with --cty FILE.\n",
          static_cast<int>(s.contest.row->name.size()), s.contest.row->name.data());
      return;
    case ScoreState::kScored:
      break;
  }
  r.out("By the %.*s rules (%s).\n", static_cast<int>(s.contest.row->name.size()),
        s.contest.row->name.data(), modesText(s.contest.modes).c_str());
  writeCountryFile(r, s);
  // A scored state can still come without a scorer, when the log had no QSO. This return protects
  // the dereferences in the table, formula and causes.
  if (!s.scorer) {
    r.out("The log holds no QSO to score.\n");
    return;
  }
  r.out("\n");
  writeTable(r, s);
  r.out("\n");
  writeFormula(r, s);
  writeClaim(r, s);
  writeCauses(r, s, sheet);
}

}  // namespace qvn
