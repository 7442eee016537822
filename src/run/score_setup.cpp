// The header's values that the score reads, found among the kept header lines by keyword, and
// the country file read for the score when its family reads countries.
#include "run/score_setup.h"

#include <string_view>

#include "accounting/run_score.h"
#include "contest/scoring.h"
#include "geography/score_country_file.h"

namespace qvn {

namespace {

std::string_view trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// The value of the first kept header line of keyword (with its ':'), letters of the keyword in
// any case; empty when no line has it.
std::string headerValue(const LogFacts& facts, std::string_view keyword) {
  const int kept = std::min(facts.headerlinecount, kKeptHeaderLines);
  for (int i = 0; i < kept; ++i) {
    const std::string_view line = trimmed(facts.headerlines[i].view());
    if (line.size() < keyword.size()) continue;
    bool same = true;
    for (std::size_t k = 0; k < keyword.size() && same; ++k) {
      const char c = line[k];
      same = (c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c) == keyword[k];
    }
    if (same) return std::string(trimmed(line.substr(keyword.size())));
  }
  return {};
}

ScoreHeader scoreHeaderOf(const LogFacts& facts) {
  ScoreHeader h;
  h.claimedScore = headerValue(facts, "CLAIMED-SCORE:");
  h.callsign = headerValue(facts, "CALLSIGN:");
  h.location = headerValue(facts, "LOCATION:");
  if (h.location.empty()) h.location = headerValue(facts, "ARRL-SECTION:");
  h.grid = headerValue(facts, "GRID-LOCATOR:");
  h.power = headerValue(facts, "CATEGORY-POWER:");
  return h;
}

// The console says only that a country file named on the command line cannot be used: the
// score's section, the document and the page say what the score read.
void noteNamedCountryFile(const ScoreCountryFile& file, Sink& console) {
  if (!file.named || file.countries) return;
  console.out(
      "\n--> The country file %s named by --cty cannot be read as one; the score reads "
      "no countries.\n",
      file.name.c_str());
}

}  // namespace

void setUpRunScore(RunModel& m, const RunPlace& place, Sink& console) {
  if (!m.score.asked) return;
  const scoring::ContestScoring contest = scoring::scoringOfContest(m.header.contestname.view());
  ScoreCountryFile file;
  if (contest.row && scoreReadsCountries(*contest.row)) {
    if (m.score.givenCountryFile.countries) {
      file = m.score.givenCountryFile;
    } else {
      file = readScoreCountryFile(place.files, place.workdir, m.score.countryFileNamed);
      noteNamedCountryFile(file, console);
    }
  }
  setUpScore(m.score, m.header, scoreHeaderOf(m.facts), std::move(file));
}

}  // namespace qvn
