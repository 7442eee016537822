// The exchange of the signal-report contests: a signal report and one exchange item a side (or
// STEW-PERRY's grids alone, --modern). A missing received exchange is noted and counted as "00".
#include "contest/contest.h"
#include "reader/qso.h"
#include "reader/scanner.h"

namespace qvn {

namespace {

const FieldRules kWord{FirstChar::kNone, CopyRule::kWord};

// A record that ends where its received exchange should stand: the note in the report, and the
// exchange "00".
[[gnu::noinline]] void noteMissingExchange(QsoRecord& r, Sink& report) {
  report.out("\n-->Exchange missing from the following line:\n%s", r.cabrecord.data());
  r.qso.rxexch.set("00");
}

// The received exchange, the line word after the received call and report.
[[gnu::always_inline]] inline void readReceivedExchange(QsoRecord& r, Sink& report) {
  std::size_t stored = 0;
  readField(r, r.qso.rxexch, {FirstChar::kNone, CopyRule::kLineWord}, &stored);
  if (stored == 0) [[unlikely]] noteMissingExchange(r, report);
}

}  // namespace

RecordOutcome readSignalReportExchange(QsoRecord& r, const HeaderFacts& h, Sink& report) {
  Contact& q = r.qso;
  const bool rttyExtra = hasRttyExtraFields(h, q.mode);

  if (!readField(r, r.txrst, {FirstChar::kDigit, CopyRule::kWord, true, "Transmitted RST number"}))
    return RecordOutcome::kFatal;
  readField(r, r.txexch, kWord);
  if (rttyExtra) skipField(r, CopyRule::kWord);
  readField(r, q.rxcall, kWord);
  q.rxcallend = r.col;
  if (!readField(r, r.rxrst,
                 {FirstChar::kDigit, CopyRule::kWord, true, "Received RST number",
                  FieldWording::kContestRecord}))
    return RecordOutcome::kFatal;
  readReceivedExchange(r, report);
  if (padsOneDigitExchange(h) && q.rxexch.size() == 1 && q.rxexch[0] >= '0' && q.rxexch[0] <= '9') {
    char padded[3] = {'0', q.rxexch[0], '\0'};
    q.rxexch.set(padded);
  }
  if (rttyExtra) skipField(r, CopyRule::kLineWord);
  // The transmitter field is read here, but the accounting takes it only for a contact that
  // counts: a dupe's transmitter field is not read.
  if (h.multi2 != 0) readTransmitterField(r);
  return RecordOutcome::kNext;
}

RecordOutcome readStewPerryExchange(QsoRecord& r, const HeaderFacts& h, Sink& report) {
  // The published layout sends a grid square where the signal report would stand: a letter.
  if (!scan::isLetter(r.cabrecord[scan::skipSpaces(r.cabrecord, r.col)]))
    return readSignalReportExchange(r, h, report);
  readField(r, r.txexch, kWord);
  readField(r, r.qso.rxcall, kWord);
  r.qso.rxcallend = r.col;
  readReceivedExchange(r, report);
  if (h.multi2 != 0) readTransmitterField(r);
  return RecordOutcome::kNext;
}

}  // namespace qvn
