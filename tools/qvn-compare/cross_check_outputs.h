// The views of a cross-check: the summary as text, CSV, JSON and a page, and each log's report
// as text, JSON and a page; each only prints the figures of checked_logs.h.
#pragma once

#include <string>
#include <string_view>

#include "base/console.h"
#include "checked_logs.h"

namespace qvn::compare {

// The summary as text: what was checked and how (the window, the penalties, the uniques), the
// table of the logs checked (claimed, raw and checked score, error rate, QSOs by verdict, clock
// offset, report name), and the logs left out with their reasons.
void writeCrossCheckText(Sink& out, const CrossCheckFigures& f);

// The summary as one JSON document: the same figures, every log given with its file, and the
// table's rows. Text from the logs is valid UTF-8 (other bytes read as Latin-1); a figure not
// known is null.
void writeCrossCheckDocument(Sink& out, const CrossCheckFigures& f);

// The summary table as CSV (RFC 4180: CR LF line ends, a field with a comma, quote or line end
// quoted), a header row first, then a row per log checked in the table's order.
void writeCrossCheckCsv(Sink& out, const CrossCheckFigures& f);

// The summary page: one self-contained HTML file without script (its Content Security Policy
// says so): the table, the logs left out, and `text`, the summary as text, at its end.
void writeCrossCheckPage(Sink& out, const CrossCheckFigures& f, std::string_view text);

// A log's report as text: the log, its claimed, raw and checked score and how the checked one
// came, its QSOs by verdict and its clock, then its findings by kind, each with its line and
// the other log's line, and the stations without a log it worked with their lines.
void writeLogReportText(Sink& out, const CrossCheckFigures& f, const LogReport& r);

// The same as a JSON document: the summary's row of the log, its findings and its stations
// without a log.
void writeLogReportDocument(Sink& out, const CrossCheckFigures& f, const LogReport& r);

// The same as a page, `text` (the report as text) at its end.
void writeLogReportPage(Sink& out, const CrossCheckFigures& f, const LogReport& r,
                        std::string_view text);

// The signed minutes of a clock offset as the reports write them: "+10", "0", "-3".
std::string clockText(int minutes);

}  // namespace qvn::compare
