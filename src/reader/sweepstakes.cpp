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
                {FirstChar::kDigit, CopyRule::kDigitRun, false,
                 "Transmit qso number was expected in position %i of the following QSO: "
                 "record.\n"}) &&
      readField(run, s.txprecedent,
                {FirstChar::kLetter, CopyRule::kWord, false,
                 "Precedent was expected in position %i of the following QSO: record.\n"}) &&
      readField(run, s.txcheck,
                {FirstChar::kDigit, CopyRule::kDigitRun, false,
                 "SS Check was expected in position %i of the following QSO: record.\n"}) &&
      readField(run, s.txsection,
                {FirstChar::kLetter, CopyRule::kWord, false,
                 "SS Section name was expected in position %i of the following QSO: record.\n"}) &&
      readField(run, s.rxcall,
                {FirstChar::kLetterOrDigit, CopyRule::kWord, false,
                 "A received callsign was expected in position %i of the following QSO: "
                 "record.\n"}) &&
      readField(run, s.rxnr,
                {FirstChar::kDigit, CopyRule::kDigitRun, false,
                 "A received SS QSO number was expected in position %i of the following QSO: "
                 "record.\n"}) &&
      readField(run, s.rxprecedent,
                {FirstChar::kLetter, CopyRule::kWord, false,
                 "SS Precedent was expected in position %i of the following QSO: record.\n"}) &&
      readField(run, s.rxcheck,
                {FirstChar::kDigit, CopyRule::kDigitRun, false,
                 "Received SS check number was expected in position %i of the following QSO: "
                 "record.\n"}) &&
      readField(run, s.rxsection,
                {FirstChar::kLetter, CopyRule::kLineWord, false,
                 "Received SS section was expected in position %i of the following QSO: "
                 "record.\n"});
  if (!ok) return RecordOutcome::kFatal;
  UpdateDupesheet(run);
  sweepstakesTallies(run);
  return RecordOutcome::kNext;
}

}  // namespace qvn
