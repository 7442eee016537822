// The exchange of the signal-report contests: a signal report and one exchange item a side (or
// STEW-PERRY's grids alone, --modern). A missing received exchange is noted and counted as "00".
#include "accounting/dupesheet.h"
#include "accounting/tallies.h"
#include "contest/contest.h"
#include "reader/qso.h"
#include "reader/scanner.h"

namespace qvn {

namespace {

// The transmitter field of a two-transmitter entry is read only for a contact that counts: a
// dupe's field is not read, so txxmtr keeps what the last counted contact set (and a later
// record without the field is counted for that transmitter).
void readTransmitterOfCountedContact(Run& run) {
  if (run.s.sheet.notadupe == 1 && run.s.header.multi2 != 0) readTransmitterField(run);
}

}  // namespace

RecordOutcome readSignalReportExchange(Run& run) {
  Store& s = run.s;
  const FieldRules word{FirstChar::kNone, CopyRule::kWord};
  const bool rttyExtra = hasRttyExtraFields(s);

  if (!readField(run, s.record.txrst,
                 {FirstChar::kDigit, CopyRule::kWord, true, "Transmitted RST number"}))
    return RecordOutcome::kFatal;
  readField(run, s.record.txexch, word);
  if (rttyExtra) skipField(s, CopyRule::kWord);
  readField(run, s.record.rxcall, word);
  if (!readField(run, s.record.rxrst,
                 {FirstChar::kDigit, CopyRule::kWord, true, "Received RST number",
                  ErrorWording::kContestRecord}))
    return RecordOutcome::kFatal;
  std::size_t stored = 0;
  readField(run, s.record.rxexch, {FirstChar::kNone, CopyRule::kLineWord}, &stored);
  if (stored == 0) {
    run.rep().out("\n-->Exchange missing from the following line:\n%s", s.record.cabrecord.data());
    s.record.rxexch.set("00");
  }
  if (padsOneDigitExchange(s) && s.record.rxexch.size() == 1 && s.record.rxexch[0] >= '0' &&
      s.record.rxexch[0] <= '9') {
    char padded[3] = {'0', s.record.rxexch[0], '\0'};
    s.record.rxexch.set(padded);
  }
  if (rttyExtra) skipField(s, CopyRule::kLineWord);

  UpdateDupesheet(run);
  readTransmitterOfCountedContact(run);
  signalReportTallies(run);
  return RecordOutcome::kNext;
}

RecordOutcome readStewPerryExchange(Run& run) {
  Store& s = run.s;
  // The published layout sends a grid square where the signal report would stand: a letter.
  if (!scan::isLetter(s.record.cabrecord[scan::skipSpaces(s.record.cabrecord, s.record.col)]))
    return readSignalReportExchange(run);
  const FieldRules word{FirstChar::kNone, CopyRule::kWord};
  readField(run, s.record.txexch, word);
  readField(run, s.record.rxcall, word);
  std::size_t stored = 0;
  readField(run, s.record.rxexch, {FirstChar::kNone, CopyRule::kLineWord}, &stored);
  if (stored == 0) {
    run.rep().out("\n-->Exchange missing from the following line:\n%s", s.record.cabrecord.data());
    s.record.rxexch.set("00");
  }
  UpdateDupesheet(run);
  readTransmitterOfCountedContact(run);
  signalReportTallies(run);
  return RecordOutcome::kNext;
}

}  // namespace qvn
