// The Sweepstakes exchange: serial number, precedent, check and section on each side, every
// field tested. A digit run ends at the first non-digit, so 123A reads as 123 and A.
#include "accounting/dupesheet.h"
#include "accounting/tallies.h"
#include "reader/qso.h"
#include "reader/scanner.h"

namespace qvn {

RecordOutcome readSweepstakesExchange(Run& run) {
  Store& s = run.s;
  const bool ok =
      readField(run, s.record.txnr,
                {FirstChar::kDigit, CopyRule::kDigitRun, false, "Transmit qso number"}) &&
      readField(run, s.record.txprecedent,
                {FirstChar::kLetter, CopyRule::kWord, false, "Precedent"}) &&
      readField(run, s.record.txcheck,
                {FirstChar::kDigit, CopyRule::kDigitRun, false, "SS Check"}) &&
      readField(run, s.record.txsection,
                {FirstChar::kLetter, CopyRule::kWord, false, "SS Section name"}) &&
      readField(run, s.record.rxcall,
                {FirstChar::kLetterOrDigit, CopyRule::kWord, false, "A received callsign"}) &&
      readField(run, s.record.rxnr,
                {FirstChar::kDigit, CopyRule::kDigitRun, false, "A received SS QSO number"}) &&
      readField(run, s.record.rxprecedent,
                {FirstChar::kLetter, CopyRule::kWord, false, "SS Precedent"}) &&
      readField(run, s.record.rxcheck,
                {FirstChar::kDigit, CopyRule::kDigitRun, false, "Received SS check number"}) &&
      readField(run, s.record.rxsection,
                {FirstChar::kLetter, CopyRule::kLineWord, false, "Received SS section"});
  if (!ok) return RecordOutcome::kFatal;
  UpdateDupesheet(run);
  sweepstakesTallies(run);
  return RecordOutcome::kNext;
}

}  // namespace qvn
