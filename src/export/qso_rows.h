// Each QSO with its score as a CSV row (--qsos FILE): RFC 4180 with a header row, UTF-8, a row
// written as each QSO is scored, so that a log of any size streams through.
#pragma once

#include <string>
#include <string_view>

#include "base/console.h"
#include "reader/run_model.h"

namespace qvn {

// The header row: line,time,band,mode,call,exchange,country,continent,cq_zone,itu_zone,dupe,
// points,new_multipliers, and its CRLF.
void writeQsoRowsHeader(Sink& out);

// The row of the QSO scored last: its line; its time as YYYY-MM-DDTHH:MMZ (the date and time as
// the log writes them, read as dates and times are read: 2024-11-23 or 20241123, 0005, 00:05 or
// 0.05; as written where they do not read so); its band as the report names it; its mode and
// call as written; the received exchange's words joined by a blank; the country's main prefix
// on the contest's list, its continent and zones (empty where not known); 1 for a dupe by the
// rules, else 0; its points; and the multipliers it adds as type:value joined by blanks. Text
// from the log is made valid UTF-8; a field that needs it is quoted, its quotes doubled; a field
// from the log that begins with =, +, - or @ gets a ' in front, so that no spreadsheet takes it
// for a formula. Ends with CRLF.
void writeQsoRow(Sink& out, const ScoredLine& qso);

// A field of a row as RFC 4180 writes it: as it stands, or quoted with its quotes doubled where
// it holds a comma, a quote, a carriage return or a line feed; fromLog: the log's text, made
// valid UTF-8 and guarded against a formula first.
std::string csvField(std::string_view text, bool fromLog);

}  // namespace qvn
