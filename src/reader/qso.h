// A QSO: record: the common fields (frequency and band, mode, date, time with the time-order
// rule, sent call), then the exchange layout of the contest, which ends with the tallies.
#pragma once

#include "base/run.h"

namespace qvn {

// Reads the QSO: record in cabrecord, from its frequency to its last tally. The reading of
// --modern has a copy of its own, so that the other is not slowed by its questions.
RecordOutcome readPresentDayQsoRecord(Run& run);
RecordOutcome readDefaultQsoRecord(Run& run);
inline RecordOutcome readQsoRecord(Run& run) {
  return run.s.reading.modern ? readPresentDayQsoRecord(run) : readDefaultQsoRecord(run);
}

// The exchange layouts; each starts with col on the character that ended the sent call.
RecordOutcome readSignalReportExchange(Run& run);
RecordOutcome readSweepstakesExchange(Run& run);
RecordOutcome readNaqpExchange(Run& run);
RecordOutcome readNaSprintExchange(Run& run);
RecordOutcome readFieldDayExchange(Run& run);
// --modern: STEW-PERRY's grid squares (call grid call grid) or its signal-report form; and the
// general layout of any contest outside the table.
RecordOutcome readStewPerryExchange(Run& run);
RecordOutcome readGeneralExchange(Run& run);

// Reads the transmitter field of a two-transmitter entry into txxmtr: the last field of its
// record, read before the contact is handed to the tallies.
void readTransmitterField(Run& run);

}  // namespace qvn
