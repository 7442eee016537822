// Header records of a Cabrillo log: the keyword of every line, and the header keywords that
// the analyzer stores, echoes and turns into the operator, transmitter and DX flags.
#pragma once

#include <string>
#include <string_view>

#include "base/console.h"
#include "contest/header_facts.h"
#include "reader/record.h"

namespace qvn {

// Copies the keyword of cabrecord, ':' included, into thiscabheader and leaves j after the ':'.
// A line whose first 31 characters hold no ':' has no keyword: thiscabheader ends up empty.
void isolateKeyword(QsoRecord& r);

// Acts on a line whose keyword is neither END-OF-LOG: nor QSO:: stores the value of a keyword
// it knows into the header facts and echoes it to the report and then the console; keeps the
// line for the run's document. Unknown keywords are ignored.
void handleHeaderRecord(const QsoRecord& r, HeaderFacts& header, LogFacts& facts, Sink& report,
                        Sink& console);

// The contest name that a CONTEST: line, as read (a piece of at most 254 characters), stores:
// its value upper-cased and cut to 63 characters.
std::string contestNameOfLine(std::string_view piece);

}  // namespace qvn
