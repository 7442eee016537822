// A QSO: record: the common fields (frequency and band, mode, date, time with the time-order
// rule, sent call), then the exchange layout of the contest, which ends with the tallies.
#pragma once

#include "base/run.h"

namespace qvn {

// Reads the QSO: record in cabrecord, from its frequency to its last tally.
RecordOutcome readQsoRecord(Run& run);

// The exchange layouts; each starts with col on the character that ended the sent call.
RecordOutcome readSignalReportExchange(Run& run);
RecordOutcome readSweepstakesExchange(Run& run);
RecordOutcome readNaqpExchange(Run& run);
RecordOutcome readNaSprintExchange(Run& run);
RecordOutcome readFieldDayExchange(Run& run);

// Reads the transmitter field of a two-transmitter entry into txxmtr: the last field of its
// record, read before the contact is handed to the tallies.
void readTransmitterField(Run& run);

}  // namespace qvn
