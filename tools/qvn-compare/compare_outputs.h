// The views of a comparison: the text of standard output, the JSON document, the CSV table and
// the self-contained page; each only prints the comparison's figures.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "base/console.h"
#include "comparison.h"

namespace qvn::compare {

// The comparison as text: the logs and those left out with their reasons; side by side, the
// figures of each log in a column, the hours, the running differences at each hour's end, the
// calls and the multipliers yours lacks; else the summary table.
void writeComparisonText(Sink& out, const Comparison& c);

// The comparison as one JSON document (the same figures as the text, the running differences
// minute by minute). Text from the logs is valid UTF-8 (other bytes read as
// Latin-1, as in qvn's document). Times are UTC as "YYYY-MM-DDTHH:MMZ"; a figure not known is null.
nlohmann::ordered_json comparisonDocument(const Comparison& c);

// The summary table as CSV (RFC 4180: CR LF line ends, a field with a comma, quote or line end
// quoted, quotes doubled), a header row first, one row per compared log in the table's order.
void writeComparisonCsv(Sink& out, const Comparison& c);

// The page: one self-contained HTML file, no script and no address outside it (its Content
// Security Policy says so), the charts side by side (or the table), the tables, and `text`,
// the text of the comparison, as a plain-text copy at its end.
void writeComparisonPage(Sink& out, const Comparison& c, std::string_view text);

// "2024-11-23 14:05" for a UTC minute, as the text and the page write times.
std::string timeText(long minute);
// "23:58" for a number of minutes (hours and minutes).
std::string hoursText(long minutes);

}  // namespace qvn::compare
