// A QSO: record: the common fields (frequency and band, mode, date, time with the time-order
// rule, sent call), then the exchange layout of the contest, which ends with the tallies.
#pragma once

#include "run/run.h"

namespace qvn {

// Reads the QSO: record in cabrecord, from its frequency to its last tally.
RecordOutcome readQsoRecord(Run& run);

// The exchange layouts; each starts with col on the character that ended the sent call.
RecordOutcome readSignalReportExchange(Run& run);
RecordOutcome readSweepstakesExchange(Run& run);
RecordOutcome readNaqpExchange(Run& run);
RecordOutcome readNaSprintExchange(Run& run);
RecordOutcome readFieldDayExchange(Run& run);

// The decimal value of the leading digits of a text (0 when it begins with no digit).
long leadingNumber(const char* text);
// The same for a text of at most 7 characters (the time and the frequency), read as one word.
long leadingNumber(const FixedText<8>& text);

}  // namespace qvn
