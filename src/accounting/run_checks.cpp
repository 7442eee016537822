// The checks of a run: the station set up from the score, each QSO handed over as the score read
// it (its UTC minute from its own date and time), the zones of a country from the country file.
#include "accounting/run_checks.h"

#include "base/utc_time.h"

namespace qvn {

namespace {

// The zones of a country of the score's country file, by its main prefix.
bool zonesOfCountry(const void* context, std::string_view entity, checks::CountryZones& zones) {
  const Countries& countries = *static_cast<const Countries*>(context);
  const int at = countries.findEntity(entity);
  if (at < 0) return false;
  const Countries::EntityZones& z = countries.zonesOf(at);
  zones.cq = z.cq;
  zones.itu = z.itu;
  return true;
}

// UTC minutes since 1970 of the QSO's own date and time; kNoTime where the date does not read.
std::int64_t utcMinuteOf(RunChecks& c, const Contact& qso) {
  if (c.dayText != qso.txdate.view()) {
    c.dayText = std::string(qso.txdate.view());
    c.day = dayOfDate(qso.txdate.view());
  }
  if (!c.day) return checks::kNoTime;
  return std::int64_t{*c.day} * 1440 + qso.thistxtimeint;
}

}  // namespace

void setUpChecks(RunChecks& c, const RunScore& score, const checks::Categories& categories) {
  if (!c.asked) return;
  if (score.state != ScoreState::kScored) {
    c.state = ChecksState::kNoScore;
    return;
  }
  checks::StationSetup setup;
  setup.callsign = score.header.callsign;
  setup.categories = categories;
  setup.row = score.contest.row;
  setup.modes = score.contest.modes;
  setup.location = score.header.location;
  setup.knownCalls = c.knownCalls.get();
  if (score.countriesUsed) {
    setup.zonesOf = zonesOfCountry;
    setup.zonesContext = score.countryFile.countries.get();
  }
  // The own station's country is known once the score has read the first QSO: set up then.
  c.checks = nullptr;
  c.state = ChecksState::kChecked;
  c.pending = setup;
}

void checkContact(RunChecks& c, const RunScore& score, const Contact& qso) {
  if (c.state != ChecksState::kChecked) return;
  if (!c.checks) {
    c.pending.country = score.own.country;
    if (c.pending.callsign.empty()) c.pending.callsign = score.ownCall;
    c.checks = std::make_unique<checks::LogChecks>(c.pending);
  }
  const ScoredLine& line = score.lastLine;
  checks::CheckedQso q;
  q.line = line.line;
  q.minute = utcMinuteOf(c, qso);
  q.frequency = line.frequency;
  q.khz = line.khz;
  q.band = line.band;
  q.mode = line.modeClass;
  q.modeText = line.mode;
  q.sentCall = line.sentCall;
  q.call = line.call;
  q.received = {line.received.data(), static_cast<std::size_t>(line.receivedCount)};
  q.sent = {line.sent.data(), static_cast<std::size_t>(line.sentCount)};
  q.transmitter = line.transmitter;
  if (line.score) q.score = checks::answerOf(*line.score);
  q.country = line.scoredCountry;
  c.checks->add(q);
}

void finishChecks(RunChecks& c) {
  if (c.checks) c.checks->finish();
}

}  // namespace qvn
