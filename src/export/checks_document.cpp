// Building the document's "checks" member from the run's checks part: each kind's totals by its
// name, each finding with its kind, action, line, time, call, texts and what it costs.
#include "export/checks_document.h"

#include "base/utc_time.h"
#include "base/utf8.h"

namespace qvn {

namespace {

using Json = nlohmann::ordered_json;

// Log bytes may be invalid UTF-8, which the JSON library does not accept in strings when it writes
// them, so each text from the log passes through here.
std::string text(std::string_view logText) { return validUtf8(logText); }

Json timeOf(std::int64_t minute) {
  if (minute == checks::kNoTime) return nullptr;
  // Division truncates towards zero, so a negative minute is shifted first to round down: minute
  // -1 gives day -1, and the next line then gives minute 1439 of it, 23:59.
  const long day = static_cast<long>(minute >= 0 ? minute / 1440 : (minute - 1439) / 1440);
  return utcTime(day, static_cast<long>(minute - std::int64_t{day} * 1440));
}

Json finding(const checks::Finding& f) {
  Json j = Json::object();
  j["kind"] = std::string(checks::kindName(f.kind));
  j["action"] = std::string(checks::actionName(f.action));
  j["unsettled"] = f.unsettled;
  // Line numbers count from 1; zero or less means no such line and becomes null.
  j["line"] = f.line > 0 ? Json(f.line) : Json(nullptr);
  j["otherLine"] = f.otherLine > 0 ? Json(f.otherLine) : Json(nullptr);
  j["qsos"] = f.qsos;
  j["time"] = timeOf(f.minute);
  j["band"] =
      f.band == scoring::Band::kNone ? Json(nullptr) : Json(std::string(scoring::bandName(f.band)));
  j["call"] = text(f.call.view());
  j["value"] = text(f.word.view());
  j["against"] = text(f.other.view());
  j["cost"] = f.cost;
  j["text"] = text(checks::findingText(f));
  return j;
}

}  // namespace

Json checksDocument(const RunChecks& c) {
  Json d = Json::object();
  d["state"] = c.state == ChecksState::kChecked   ? "checked"
               : c.state == ChecksState::kNoScore ? "noScore"
                                                  : "notAsked";
  d["knownCalls"] = c.knownCalls
                        ? Json{{"file", text(c.knownCallsName)}, {"calls", c.knownCalls->size()}}
                        : Json(nullptr);
  if (!c.checks) {
    // The same keys, in the same order, as the full path below sets, so a reader finds every
    // member either way; a member added below belongs here too.
    for (const char* key : {"period", "bustPenalty", "totals", "findings", "findingsLeftOut"})
      d[key] = nullptr;
    return d;
  }
  const checks::LogChecks& k = *c.checks;
  const checks::PeriodTaken& p = k.period();
  d["period"] = p.known ? Json{{"first", timeOf(p.first)},
                               {"last", timeOf(p.last)},
                               {"qsosInWeekend", p.qsosInWeekend}}
                        : Json(nullptr);
  d["bustPenalty"] = Json{{"times", k.bustPenalty()}, {"unsettled", k.bustUnsettled()}};
  Json totals = Json::object();
  std::int64_t found = 0;
  // Kind must number its values from 0 to kKinds - 1 without gaps, and their order is the order of
  // the members.
  for (int i = 0; i < checks::kKinds; ++i) {
    const checks::Kind kind = static_cast<checks::Kind>(i);
    const checks::KindTotals& t = k.totals(kind);
    found += t.found;
    totals[std::string(checks::kindName(kind))] =
        Json{{"found", t.found}, {"qsos", t.qsos}, {"cost", t.cost}};
  }
  d["totals"] = std::move(totals);
  Json list = Json::array();
  const std::span<const checks::Finding> all = k.findings();
  const std::size_t shown = std::min(all.size(), kDocumentFindings);
  for (std::size_t i = 0; i < shown; ++i) list.push_back(finding(all[i]));
  d["findings"] = std::move(list);
  // Counted from the totals, not from the list: with 100,250 found and 100,000 shown, this is 250.
  d["findingsLeftOut"] = found - static_cast<std::int64_t>(shown);
  return d;
}

}  // namespace qvn
