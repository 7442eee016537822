// The CSV row of a scored QSO, its fields built from the score's view of the QSO line; the
// quoting of RFC 4180 and the formula guard for the log's own text.
#include "export/qso_rows.h"

#include <cctype>

#include "base/utf8.h"

namespace qvn {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The digits of a text, when it is digits and the separators given only.
std::string digitsOf(std::string_view text, std::string_view separators) {
  std::string d;
  for (char c : text) {
    if (isDigit(c)) {
      d += c;
    } else if (separators.find(c) == std::string_view::npos) {
      return {};
    }
  }
  return d;
}

// YYYY-MM-DDTHH:MMZ of the log's date and time, or the two as written joined by a T.
std::string timeText(std::string_view date, std::string_view time) {
  const std::string d = digitsOf(date, "-/.");
  std::string t = digitsOf(time, ":.");
  if (t.size() == 3) t = "0" + t;  // 9.05 or 905
  if (d.size() != 8 || t.size() != 4) return std::string(date) + "T" + std::string(time);
  return d.substr(0, 4) + "-" + d.substr(4, 2) + "-" + d.substr(6, 2) + "T" + t.substr(0, 2) + ":" +
         t.substr(2, 2) + "Z";
}

std::string joined(const std::string_view* words, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    if (i > 0) text += ' ';
    text.append(words[i]);
  }
  return text;
}

}  // namespace

std::string csvField(std::string_view text, bool fromLog) {
  std::string field = fromLog ? validUtf8(text) : std::string(text);
  if (fromLog && !field.empty() &&
      (field[0] == '=' || field[0] == '+' || field[0] == '-' || field[0] == '@'))
    field.insert(field.begin(), '\'');
  if (field.find_first_of(",\"\r\n") == std::string::npos) return field;
  std::string quoted = "\"";
  for (char c : field) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

void writeQsoRowsHeader(Sink& out) {
  out.text(
      "line,time,band,mode,call,exchange,country,continent,cq_zone,itu_zone,dupe,points,"
      "new_multipliers\r\n");
}

void writeQsoRow(Sink& out, const ScoredLine& q) {
  const scoring::QsoScore& score = *q.score;
  std::string multipliers;
  for (const scoring::Multiplier& m : score.multipliers()) {
    if (!multipliers.empty()) multipliers += ' ';
    multipliers += std::string(scoring::multTypeName(m.type)) + ":" + std::string(m.value());
  }
  std::string row = std::to_string(q.line);
  auto add = [&](std::string_view text, bool fromLog) {
    row += ',';
    row += csvField(text, fromLog);
  };
  add(timeText(q.date, q.time), true);
  add(scoring::bandName(q.band), false);
  add(q.mode, true);
  add(q.call, true);
  add(joined(q.received.data(), q.receivedCount), true);
  add(q.country, false);
  add(continentCode(q.continent), false);
  add(q.cqZone > 0 ? std::to_string(q.cqZone) : std::string(), false);
  add(q.ituZone > 0 ? std::to_string(q.ituZone) : std::string(), false);
  add(score.dupe ? "1" : "0", false);
  add(std::to_string(score.points), false);
  add(multipliers, true);  // a value is the log's text: an HQ society, a section as received
  row += "\r\n";
  out.text(row);
}

}  // namespace qvn
