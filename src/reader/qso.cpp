// The common fields of every QSO: record and the choice of the exchange layout by contest.
// The time-order rule lets a log step back by up to 2 minutes on one date, never more.
#include "reader/qso.h"

#include <cstdint>
#include <cstring>

#include "accounting/band_table.h"
#include "base/short_texts.h"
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
[[gnu::always_inline]] inline void takeFrequency(QsoRecord& r, const char* from,
                                                 std::size_t digits) {
  constexpr std::size_t kKept = decltype(r.txfreq)::kCapacity;
  r.txfreq.setFrom(from, digits < kKept ? digits : kKept);
  Contact& q = r.qso;
  q.nfreq = static_cast<int>(leadingNumber(r.txfreq));
  if (const int band = bandOfFrequency(q.nfreq, 0); band != 0) {
    q.band = band;
    q.vhfband = 0;
  } else if (const int vhf = vhfBandOfFrequency(q.nfreq); vhf != 0) {
    q.band = 0;
    q.vhfband = vhf;
  }
}

// The frequency field that is not a plain number of four digits or more: a VHF band token, or a
// frequency with a decimal part or other characters after its digits (only its digits count:
// 14025.5 is 14025 kHz). A field that begins with no digit and is no token is a field error.
[[gnu::noinline]] bool readFrequencyOrToken(QsoRecord& r, const FieldSpan& digits) {
  const char* p = r.cabrecord;
  const int end = p[r.col] == ' ' ? r.col : scan::fieldEnd(p, r.col, CopyRule::kWord);
  const std::string_view field(p + digits.start, static_cast<std::size_t>(end) - digits.start);
  if (const int vhf = vhfBandOfToken(field); vhf != 0) {
    r.txfreq.set(field);
    r.qso.nfreq = kVhfRanges[vhf].fromKhz;
    r.qso.band = 0;
    r.qso.vhfband = vhf;
    r.col = end;
    return true;
  }
  if (digits.length == 0) {
    r.col = static_cast<int>(digits.start);
    fieldError(r, {FirstChar::kDigit, CopyRule::kDigitRun, false, "Transmit frequency",
                   FieldWording::kOpeningField});
    return false;
  }
  r.col = end;
  takeFrequency(r, p + digits.start, digits.length);
  return true;
}

// --modern: the frequency field whole, a frequency or a VHF band token. False after the field
// error. Mostly it is a frequency of HF in kHz: its digits, and a space after them.
[[gnu::always_inline]] inline bool readPresentDayFrequency(QsoRecord& r) {
  FieldSpan digits;
  scanField(r, {FirstChar::kNone, CopyRule::kDigitRun}, &digits);  // the test of none never fails
  if (digits.length >= 4 && r.cabrecord[r.col] == ' ') {
    takeFrequency(r, r.cabrecord + digits.start, digits.length);
    return true;
  }
  return readFrequencyOrToken(r, digits);
}

int modeOfText(const FixedText<4>& text, int previous) {
  if (text.beginsWith("CW")) return 1;
  if (text.beginsWith("PH")) return 2;
  if (text.beginsWith("RY")) return 3;
  return previous;
}

// --modern: DG is the digital mode and FM phone, in the dupe rule and, under their mode's text,
// in the per-mode tables.
int presentDayMode(Contact& q, int previous) {
  if (q.txmode.beginsWith("DG")) {
    q.txmode.set("RY");
    return 3;
  }
  if (q.txmode.beginsWith("FM")) {
    q.txmode.set("PH");
    return 2;
  }
  return previous;
}

// --modern: a record earlier than the one before it, by an earlier date or by more than the two
// minutes that one date may step back; the log is then read again sorted by date and time.
bool earlierThanLast(const QsoRecord& r) {
  if (r.qso.txdate == r.lasttxdate) return r.lasttxtimeint > r.qso.thistxtimeint + 2;
  return r.qso.txdate.view() < r.lasttxdate.view();
}

// --modern: the time field as four digits. A time of hours and minutes with a point or a colon
// between them (19.03, 19:03, 9:05) is read as 1903; any other time that is not four digits is
// a field error. False after it.
[[gnu::noinline]] bool readPresentDayTime(QsoRecord& r, const FieldSpan& field) {
  const std::string_view t(r.cabrecord + field.start, field.length);
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  const std::size_t mark = t.find_first_of(".:");
  if (mark == 1 || mark == 2) {
    const std::string_view hours = t.substr(0, mark), minutes = t.substr(mark + 1);
    if (minutes.size() == 2 && digit(minutes[0]) && digit(minutes[1]) && digit(hours[0]) &&
        digit(hours.back())) {
      const int h = mark == 2 ? (hours[0] - '0') * 10 + (hours[1] - '0') : hours[0] - '0';
      if (h < 24 && minutes[0] < '6') {
        const char four[4] = {static_cast<char>('0' + h / 10), static_cast<char>('0' + h % 10),
                              minutes[0], minutes[1]};
        r.txtime.set(std::string_view(four, 4));
        return true;
      }
    }
  }
  r.col = static_cast<int>(field.start);
  fieldError(r, {FirstChar::kDigit, CopyRule::kWord, false, "A QSO time (HHMM)"});
  return false;
}

// Whether the four characters at p are digits, read as one word: a byte below '0' turns its high
// bit on when '0' is taken away, a byte above '9' when 0x46 is added, a byte of 0x80 and up has
// it on already (and the borrows and carries of the sums come only from such bytes).
inline bool fourDigits(const char* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return (((v - 0x30303030u) | (v + 0x46464646u) | v) & 0x80808080u) == 0;
}

// --modern: the time field, mostly four digits.
[[gnu::always_inline]] inline bool readTimeField(QsoRecord& r) {
  FieldSpan field;
  scanField(r, {FirstChar::kNone, CopyRule::kWord}, &field);  // the test of none never fails
  const char* t = r.cabrecord + field.start;
  if (field.length == 4 && fourDigits(t)) [[likely]] {
    r.txtime.setFrom(t, 4);
    return true;
  }
  return readPresentDayTime(r, field);
}

// --modern: a tab separates fields as a blank does. The record is read with its tabs made
// blanks, and given its tabs back after, so that a bad line is shown as the log has it.
class TabsAsBlanks {
 public:
  // The record is padded for the wide scan (scanner.h): 16 characters at a time to its NUL.
  explicit TabsAsBlanks(char* record) : record_(record) {
    for (std::size_t at = wide::runTo<'\t', '\0'>(record); record[at] == '\t';
         at += 1 + wide::runTo<'\t', '\0'>(record + at + 1)) {
      at_[count_++] = static_cast<std::uint8_t>(at);
      record[at] = ' ';
    }
  }
  ~TabsAsBlanks() {
    for (int i = 0; i < count_; ++i) record_[at_[i]] = '\t';
  }
  TabsAsBlanks(const TabsAsBlanks&) = delete;
  TabsAsBlanks& operator=(const TabsAsBlanks&) = delete;

 private:
  static_assert(kRecordBytes <= 256, "a column fits a byte");
  char* record_;
  std::uint8_t at_[kRecordBytes];
  int count_ = 0;
};

void outOfSequence(QsoRecord& r) {
  r.problem = Problem{};
  r.problem.kind = ProblemKind::kTimeOutOfSequence;
}

}  // namespace

void readTransmitterField(QsoRecord& r) {
  std::size_t stored = 0;
  readField(r, r.qso.transmitterfield, {FirstChar::kNone, CopyRule::kLineWord}, &stored);
  r.qso.transmitterread = stored > 0;
}

namespace {

// The reading of a record, with (Modern) or without --modern: each has its own copy, so that the
// reading without it is not slowed by the questions of the other.
template <bool Modern>
RecordOutcome readRecord(QsoRecord& r, const HeaderFacts& h, const ReadingMode& m, Sink& report) {
  static constexpr FieldRules word{FirstChar::kNone, CopyRule::kWord};
  Contact& q = r.qso;
  q.transmitterread = false;

  r.col = 4;
  if constexpr (Modern) {
    if (!readPresentDayFrequency(r)) return RecordOutcome::kFatal;
  } else {
    if (!readField(r, r.txfreq,
                   {FirstChar::kDigit, CopyRule::kDigitRun, false, "Transmit frequency",
                    FieldWording::kOpeningField}))
      return RecordOutcome::kFatal;
    q.nfreq = static_cast<int>(leadingNumber(r.txfreq));
    q.band = bandOfFrequency(q.nfreq, q.band);
  }

  readField(r, q.txmode, word);
  if constexpr (Modern) {
    const int mode = modeOfText(q.txmode, 0);
    q.mode = mode != 0 ? mode : presentDayMode(q, q.mode);
  } else {
    q.mode = modeOfText(q.txmode, q.mode);
  }

  readField(r, q.txdate, word);
  if (r.timecompareswitch == 0) r.lasttxdate.set(q.txdate.view());

  if constexpr (Modern) {
    if (!readTimeField(r)) return RecordOutcome::kFatal;
  } else {
    readField(r, r.txtime, word);
  }
  long v = leadingNumber(r.txtime);
  unsigned minute = static_cast<unsigned>((v / 100) * 60 + (v % 100));
  if (r.timecompareswitch == 0) {
    r.lasttxtimeint = minute;
    r.timecompareswitch = 1;
  }
  q.thistxtimeint = minute;
  if (Modern && !m.sorted && earlierThanLast(r)) return RecordOutcome::kOutOfOrder;
  if (!(q.txdate == r.lasttxdate)) {
    r.lasttxdate.set(q.txdate.view());  // a new date is taken whatever its time
  } else if (q.thistxtimeint < r.lasttxtimeint) {
    if (r.lasttxtimeint - q.thistxtimeint > 2) {
      outOfSequence(r);
      return RecordOutcome::kFatal;
    }
    q.thistxtimeint = r.lasttxtimeint;  // counted at the previous record's minute
  }
  r.lasttxtimeint = q.thistxtimeint;

  readField(r, r.txcall, word);

  refreshRecordDecisions(h);
  switch (h.decisions.layout) {
    case Layout::kSweepstakes:
      return readSweepstakesExchange(r);
    case Layout::kSignalReport:
      return readSignalReportExchange(r, h, report);
    case Layout::kNaqp:
      return readNaqpExchange(r, h);
    case Layout::kFieldDay:
      return readFieldDayExchange(r);
    case Layout::kNaSprint:
      return readNaSprintExchange(r);
    case Layout::kStewPerry:
      if constexpr (Modern) return readStewPerryExchange(r, h, report);
      break;
    case Layout::kGeneral:
      if constexpr (Modern) return readGeneralExchange(r);
      break;
    case Layout::kNone:
      break;
  }
  return RecordOutcome::kEndRead;
}

// --modern: a record with a tab in it, read with its tabs made blanks.
[[gnu::noinline]] RecordOutcome readRecordWithTabs(QsoRecord& r, const HeaderFacts& h,
                                                   const ReadingMode& m, Sink& report) {
  const TabsAsBlanks blanks(r.cabrecord.data());
  return readRecord<true>(r, h, m, report);
}

}  // namespace

RecordOutcome readPresentDayQsoRecord(QsoRecord& r, const HeaderFacts& h, const ReadingMode& m,
                                      Sink& report) {
  const char* text = r.cabrecord.data();
  // The record is padded for the wide scan (scanner.h): 16 characters at a time to its NUL.
  if (text[wide::runTo<'\t', '\0'>(text)] == '\0') [[likely]]
    return readRecord<true>(r, h, m, report);
  return readRecordWithTabs(r, h, m, report);
}
RecordOutcome readDefaultQsoRecord(QsoRecord& r, const HeaderFacts& h, const ReadingMode& m,
                                   Sink& report) {
  return readRecord<false>(r, h, m, report);
}

}  // namespace qvn
