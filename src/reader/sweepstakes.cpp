// The Sweepstakes exchange: serial number, precedent, check and section on each side, every
// field tested. A digit run ends at the first non-digit, so 123A reads as 123 and A.
#include "reader/qso.h"
#include "reader/scanner.h"

namespace qvn {

RecordOutcome readSweepstakesExchange(QsoRecord& r) {
  Contact& q = r.qso;
  const bool sent =
      readField(r, r.txnr,
                {FirstChar::kDigit, CopyRule::kDigitRun, false, "Transmit qso number"}) &&
      readField(r, r.txprecedent, {FirstChar::kLetter, CopyRule::kWord, false, "Precedent"}) &&
      readField(r, r.txcheck, {FirstChar::kDigit, CopyRule::kDigitRun, false, "SS Check"}) &&
      readField(r, r.txsection, {FirstChar::kLetter, CopyRule::kWord, false, "SS Section name"}) &&
      readField(r, q.rxcall,
                {FirstChar::kLetterOrDigit, CopyRule::kWord, false, "A received callsign"});
  if (!sent) return RecordOutcome::kFatal;
  q.rxcallend = r.col;
  const bool received =
      readField(r, r.rxnr,
                {FirstChar::kDigit, CopyRule::kDigitRun, false, "A received SS QSO number"}) &&
      readField(r, q.rxprecedent, {FirstChar::kLetter, CopyRule::kWord, false, "SS Precedent"}) &&
      readField(r, q.rxcheck,
                {FirstChar::kDigit, CopyRule::kDigitRun, false, "Received SS check number"}) &&
      readField(r, q.rxsection,
                {FirstChar::kLetter, CopyRule::kLineWord, false, "Received SS section"});
  return received ? RecordOutcome::kNext : RecordOutcome::kFatal;
}

}  // namespace qvn
