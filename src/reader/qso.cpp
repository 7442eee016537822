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

// --modern: the bands of 50 MHz and up by frequency in kHz (band 1..kVhfBands of
// kVhfBandNames); the tokens that today's logs write in place of a frequency are those names.
struct VhfRange {
  int fromKhz, toKhz;
};
constexpr VhfRange kVhfRanges[kVhfBands + 1] = {
    {0, -1},
    {50000, 54000},
    {70000, 71000},
    {144000, 148000},
    {222000, 225000},
    {420000, 450000},
    {902000, 928000},
    {1240000, 1300000},
    {2300000, 2450000},
    {3300000, 3500000},
    {5650000, 5925000},
    {10000000, 10500000},
    {24000000, 24250000},
    {47000000, 47200000},
    {75500000, 81000000},
    {119980000, 120020000},
    {142000000, 149000000},
    {241000000, 250000000},
    {300000000, 999999999},
    {1000000000, -1},  // LIGHT: no frequency is written for it; the number stands for the band
};

int vhfBandOfFrequency(int khz) {
  for (int b = 1; b <= kVhfBands; ++b) {
    if (khz >= kVhfRanges[b].fromKhz && khz <= kVhfRanges[b].toKhz) return b;
  }
  return 0;
}

// The VHF band whose token the field is, or 0. Tokens are at most five characters: three
// digits at most, or ending in G, or LIGHT; a frequency in kHz of HF is none of these.
int vhfBandOfToken(std::string_view field) {
  if (field.size() > 5 || (field.size() > 3 && field.back() != 'G' && field.back() != 'T'))
    return 0;
  for (int b = 1; b <= kVhfBands; ++b) {
    if (field == kVhfBandNames[b]) return b;
  }
  return 0;
}

// --modern: a frequency in kHz, its digits at from: the band of HF as without --modern, or a
// VHF band; outside every band the contact stays on the previous record's band.
[[gnu::always_inline]] inline void takeFrequency(Store& s, const char* from, std::size_t digits) {
  constexpr std::size_t kKept = decltype(s.record.txfreq)::kCapacity;
  s.record.txfreq.setFrom(from, digits < kKept ? digits : kKept);
  s.record.nfreq = static_cast<int>(leadingNumber(s.record.txfreq));
  if (const int band = bandOfFrequency(s.record.nfreq, 0); band != 0) {
    s.record.band = band;
    s.record.vhfband = 0;
  } else if (const int vhf = vhfBandOfFrequency(s.record.nfreq); vhf != 0) {
    s.record.band = 0;
    s.record.vhfband = vhf;
  }
}

// The frequency field that is not a plain number of four digits or more: a VHF band token, or a
// frequency with a decimal part or other characters after its digits (only its digits count:
// 14025.5 is 14025 kHz). A field that begins with no digit and is no token is a field error.
[[gnu::noinline]] bool readFrequencyOrToken(Run& run, const FieldSpan& digits) {
  Store& s = run.s;
  const char* p = s.record.cabrecord;
  const int end =
      p[s.record.col] == ' ' ? s.record.col : scan::fieldEnd(p, s.record.col, CopyRule::kWord);
  const std::string_view field(p + digits.start, static_cast<std::size_t>(end) - digits.start);
  if (const int vhf = vhfBandOfToken(field); vhf != 0) {
    s.record.txfreq.set(field);
    s.record.nfreq = kVhfRanges[vhf].fromKhz;
    s.record.band = 0;
    s.record.vhfband = vhf;
    s.record.col = end;
    return true;
  }
  if (digits.length == 0) {
    s.record.col = static_cast<int>(digits.start);
    fieldError(run, {FirstChar::kDigit, CopyRule::kDigitRun, false, "Transmit frequency",
                     ErrorWording::kOpeningField});
    return false;
  }
  s.record.col = end;
  takeFrequency(s, p + digits.start, digits.length);
  return true;
}

// --modern: the frequency field whole, a frequency or a VHF band token. False after the field
// error. Mostly it is a frequency of HF in kHz: its digits, and a space after them.
[[gnu::always_inline]] inline bool readPresentDayFrequency(Run& run) {
  Store& s = run.s;
  FieldSpan digits;
  scanField(run, {FirstChar::kNone, CopyRule::kDigitRun}, &digits);  // the test of none never fails
  if (digits.length >= 4 && s.record.cabrecord[s.record.col] == ' ') {
    takeFrequency(s, s.record.cabrecord + digits.start, digits.length);
    return true;
  }
  return readFrequencyOrToken(run, digits);
}

int modeOfText(const FixedText<4>& text, int previous) {
  if (text.beginsWith("CW")) return 1;
  if (text.beginsWith("PH")) return 2;
  if (text.beginsWith("RY")) return 3;
  return previous;
}

// --modern: DG is the digital mode and FM phone, in the dupe rule and, under their mode's text,
// in the per-mode tables.
int presentDayMode(Store& s, int previous) {
  if (s.record.txmode.beginsWith("DG")) {
    s.record.txmode.set("RY");
    return 3;
  }
  if (s.record.txmode.beginsWith("FM")) {
    s.record.txmode.set("PH");
    return 2;
  }
  return previous;
}

// --modern: a record earlier than the one before it, by an earlier date or by more than the two
// minutes that one date may step back; the log is then read again sorted by date and time.
bool earlierThanLast(const Store& s) {
  if (s.record.txdate == s.record.lasttxdate)
    return s.record.lasttxtimeint > s.record.thistxtimeint + 2;
  return s.record.txdate.view() < s.record.lasttxdate.view();
}

void outOfSequence(Run& run) {
  run.con().out("\nThis QSO TIME is out of sequence by > 2 minutes.\n");
  run.con().out("%s", run.s.record.cabrecord.data());
}

}  // namespace

void readTransmitterField(Run& run) {
  readField(run, run.s.record.txxmtr, {FirstChar::kNone, CopyRule::kLineWord});
}

namespace {

// The reading of a record, with (Modern) or without --modern: each has its own copy, so that the
// reading without it is not slowed by the questions of the other.
template <bool Modern>
RecordOutcome readRecord(Run& run) {
  Store& s = run.s;
  static constexpr FieldRules word{FirstChar::kNone, CopyRule::kWord};

  s.record.col = 4;
  if constexpr (Modern) {
    if (!readPresentDayFrequency(run)) return RecordOutcome::kFatal;
  } else {
    if (!readField(run, s.record.txfreq,
                   {FirstChar::kDigit, CopyRule::kDigitRun, false, "Transmit frequency",
                    ErrorWording::kOpeningField}))
      return RecordOutcome::kFatal;
    s.record.nfreq = static_cast<int>(leadingNumber(s.record.txfreq));
    s.record.band = bandOfFrequency(s.record.nfreq, s.record.band);
  }

  readField(run, s.record.txmode, word);
  if constexpr (Modern) {
    const int mode = modeOfText(s.record.txmode, 0);
    s.record.mode = mode != 0 ? mode : presentDayMode(s, s.record.mode);
  } else {
    s.record.mode = modeOfText(s.record.txmode, s.record.mode);
  }

  readField(run, s.record.txdate, word);
  if (s.record.timecompareswitch == 0) s.record.lasttxdate.set(s.record.txdate.view());

  readField(run, s.record.txtime, word);
  long v = leadingNumber(s.record.txtime);
  unsigned minute = static_cast<unsigned>((v / 100) * 60 + (v % 100));
  if (s.record.timecompareswitch == 0) {
    s.record.lasttxtimeint = minute;
    s.record.timecompareswitch = 1;
  }
  s.record.thistxtimeint = minute;
  if (Modern && !s.reading.sorted && earlierThanLast(s)) return RecordOutcome::kOutOfOrder;
  if (!(s.record.txdate == s.record.lasttxdate)) {
    s.record.lasttxdate.set(s.record.txdate.view());  // a new date is taken whatever its time
  } else if (s.record.thistxtimeint < s.record.lasttxtimeint) {
    if (s.record.lasttxtimeint - s.record.thistxtimeint > 2) {
      outOfSequence(run);
      return RecordOutcome::kFatal;
    }
    s.record.thistxtimeint = s.record.lasttxtimeint;  // counted at the previous record's minute
  }
  s.record.lasttxtimeint = s.record.thistxtimeint;

  readField(run, s.record.txcall, word);

  refreshRecordDecisions(s);
  switch (s.header.decisions.layout) {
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
    case Layout::kStewPerry:
      if constexpr (Modern) return readStewPerryExchange(run);
      break;
    case Layout::kGeneral:
      if constexpr (Modern) return readGeneralExchange(run);
      break;
    case Layout::kNone:
      break;
  }
  return RecordOutcome::kEndRead;
}

}  // namespace

RecordOutcome readPresentDayQsoRecord(Run& run) { return readRecord<true>(run); }
RecordOutcome readDefaultQsoRecord(Run& run) { return readRecord<false>(run); }

}  // namespace qvn
