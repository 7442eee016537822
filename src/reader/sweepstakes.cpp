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
      readField(run, s.txnr,
                {FirstChar::kDigit, CopyRule::kDigitRun, false, "Transmit qso number"}) &&
      readField(run, s.txprecedent, {FirstChar::kLetter, CopyRule::kWord, false, "Precedent"}) &&
      readField(run, s.txcheck, {FirstChar::kDigit, CopyRule::kDigitRun, false, "SS Check"}) &&
      readField(run, s.txsection,
                {FirstChar::kLetter, CopyRule::kWord, false, "SS Section name"}) &&
      readField(run, s.rxcall,
                {FirstChar::kLetterOrDigit, CopyRule::kWord, false, "A received callsign"}) &&
      readField(run, s.rxnr,
                {FirstChar::kDigit, CopyRule::kDigitRun, false, "A received SS QSO number"}) &&
      readField(run, s.rxprecedent, {FirstChar::kLetter, CopyRule::kWord, false, "SS Precedent"}) &&
      readField(run, s.rxcheck,
                {FirstChar::kDigit, CopyRule::kDigitRun, false, "Received SS check number"}) &&
      readField(run, s.rxsection,
                {FirstChar::kLetter, CopyRule::kLineWord, false, "Received SS section"});
  if (!ok) return RecordOutcome::kFatal;
  UpdateDupesheet(run);
  sweepstakesTallies(run);
  return RecordOutcome::kNext;
}

}  // namespace qvn
