// The common fields of every QSO: record and the choice of the exchange layout by contest.
// The time-order rule lets a log step back by up to 2 minutes on one date, never more.
#include "reader/qso.h"

#include "base/words.h"
#include "contest/contest.h"
#include "reader/scanner.h"

namespace qvn {

namespace {

int bandOfFrequency(int khz, int previous) {
  struct Range {
    int above, upTo, band;
  };
  static constexpr Range kRanges[] = {{27999, 29700, 6}, {20999, 21450, 5}, {13999, 14350, 4},
                                      {6999, 7300, 3},   {3499, 4000, 2},   {1799, 2000, 1}};
  for (const Range& r : kRanges) {
    if (khz > r.above && khz <= r.upTo) return r.band;
  }
  return previous;  // outside every band: the contact stays on the previous record's band
}

int modeOfText(const FixedText<4>& text, int previous) {
  if (text.beginsWith("CW")) return 1;
  if (text.beginsWith("PH")) return 2;
  if (text.beginsWith("RY")) return 3;
  return previous;
}

// --modern: a record earlier than the one before it, by an earlier date or by more than the two
// minutes that one date may step back; the log is then read again sorted by date and time.
bool earlierThanLast(const Store& s) {
  if (s.txdate == s.lasttxdate) return s.lasttxtimeint > s.thistxtimeint + 2;
  return s.txdate.view() < s.lasttxdate.view();
}

void outOfSequence(Run& run) {
  run.con().out("\nThis QSO TIME is out of sequence by > 2 minutes.\n");
  run.con().out("%s", run.s.cabrecord.data());
}

}  // namespace

void readTransmitterField(Run& run) {
  readField(run, run.s.txxmtr, {FirstChar::kNone, CopyRule::kLineWord});
}

RecordOutcome readQsoRecord(Run& run) {
  Store& s = run.s;
  const FieldRules word{FirstChar::kNone, CopyRule::kWord};

  s.col = 4;
  if (!readField(run, s.txfreq,
                 {FirstChar::kDigit, CopyRule::kDigitRun, false, "Transmit frequency",
                  ErrorWording::kOpeningField}))
    return RecordOutcome::kFatal;
  s.nfreq = static_cast<int>(leadingNumber(s.txfreq));
  s.band = bandOfFrequency(s.nfreq, s.band);

  readField(run, s.txmode, word);
  s.mode = modeOfText(s.txmode, s.mode);

  readField(run, s.txdate, word);
  if (s.timecompareswitch == 0) s.lasttxdate.set(s.txdate.view());

  readField(run, s.txtime, word);
  long v = leadingNumber(s.txtime);
  unsigned minute = static_cast<unsigned>((v / 100) * 60 + (v % 100));
  if (s.timecompareswitch == 0) {
    s.lasttxtimeint = minute;
    s.timecompareswitch = 1;
  }
  s.thistxtimeint = minute;
  if (s.modern && !s.sorted && earlierThanLast(s)) return RecordOutcome::kOutOfOrder;
  if (!(s.txdate == s.lasttxdate)) {
    s.lasttxdate.set(s.txdate.view());  // a new date is taken whatever its time
  } else if (s.thistxtimeint < s.lasttxtimeint) {
    if (s.lasttxtimeint - s.thistxtimeint > 2) {
      outOfSequence(run);
      return RecordOutcome::kFatal;
    }
    s.thistxtimeint = s.lasttxtimeint;  // counted at the previous record's minute
  }
  s.lasttxtimeint = s.thistxtimeint;

  readField(run, s.txcall, word);

  refreshRecordDecisions(s);
  switch (s.decisions.layout) {
    case Layout::kSweepstakes:
      return readSweepstakesExchange(run);
    case Layout::kSignalReport:
      return readSignalReportExchange(run);
    case Layout::kNaqp:
      return readNaqpExchange(run);
    case Layout::kFieldDay:
      return readFieldDayExchange(run);
    case Layout::kNaSprint:
      return readNaSprintExchange(run);
    case Layout::kNone:
      break;
  }
  return RecordOutcome::kEndRead;
}

}  // namespace qvn
