// A QSO: record: the common fields (frequency and band, mode, date, time with the time-order
// rule, sent call), then the exchange layout of the contest, which reads the rest of the record.
#pragma once

#include "base/console.h"
#include "base/reading_mode.h"
#include "contest/header_facts.h"
#include "reader/record.h"

namespace qvn {

// What a record's reading tells the reading loop.
enum class RecordOutcome {
  kNext,        // the record was read whole: its contact (r.qso) is to be counted
  kFatal,       // a format error, a time out of sequence: r.problem says which
  kEndRead,     // no exchange layout fits the contest name: stop reading, write the report
  kOutOfOrder,  // --modern: the record is earlier than the one before; read the log sorted
};

// Reads the QSO: record in cabrecord, from its frequency to its last field, into r and its
// contact. A missing received exchange is noted in the report. The reading of --modern has a
// copy of its own, so that the other is not slowed by its questions.
RecordOutcome readPresentDayQsoRecord(QsoRecord& r, const HeaderFacts& h, const ReadingMode& m,
                                      Sink& report);
RecordOutcome readDefaultQsoRecord(QsoRecord& r, const HeaderFacts& h, const ReadingMode& m,
                                   Sink& report);
inline RecordOutcome readQsoRecord(QsoRecord& r, const HeaderFacts& h, const ReadingMode& m,
                                   Sink& report) {
  return h.modern ? readPresentDayQsoRecord(r, h, m, report)
                  : readDefaultQsoRecord(r, h, m, report);
}

// The exchange layouts; each starts with col on the character that ended the sent call.
RecordOutcome readSignalReportExchange(QsoRecord& r, const HeaderFacts& h, Sink& report);
RecordOutcome readSweepstakesExchange(QsoRecord& r);
RecordOutcome readNaqpExchange(QsoRecord& r, const HeaderFacts& h);
RecordOutcome readNaSprintExchange(QsoRecord& r);
RecordOutcome readFieldDayExchange(QsoRecord& r);
// --modern: STEW-PERRY's grid squares (call grid call grid) or its signal-report form; and the
// general layout of any contest outside the table.
RecordOutcome readStewPerryExchange(QsoRecord& r, const HeaderFacts& h, Sink& report);
RecordOutcome readGeneralExchange(QsoRecord& r);

// Reads the transmitter field of a two-transmitter entry, the last field of its record, into the
// contact's transmitterfield (transmitterread: the field stored something).
void readTransmitterField(QsoRecord& r);

}  // namespace qvn
