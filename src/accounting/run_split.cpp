// RunSplit: the stretches of each radio and band, decided as runs or S&P as they reach the
// run's minimum or end, and the minutes of every QSO counted to its class.
#include "accounting/run_split.h"

#include <algorithm>

namespace qvn {

namespace {

// A minute is kept within 0..kMinuteCeiling, so that minute sums never overflow.
constexpr int kMinuteCeiling = 1 << 20;

// The lower band edges in kHz that loggers write when they have no frequency from the radio.
constexpr std::int32_t kBandEdgesKhz[] = {1800,  3500,  7000,   14000,  21000,  28000,
                                          50000, 70000, 144000, 222000, 420000, 902000};

// True when q lies within the tolerance of a stretch or run at freq in mode, written with
// tenths or not.
bool fits(std::int32_t freq, bool tenths, SplitMode mode, const SplitQso& q) {
  if (q.mode != mode) return false;
  const bool phone = mode == SplitMode::kPhone;
  std::int64_t away = static_cast<std::int64_t>(q.freqTenths) - freq;
  int within = phone ? kPhoneTenthsTolerance : kCwTenthsTolerance;
  if (!(tenths && q.tenthsWritten)) {
    away = q.freqTenths / 10 - freq / 10;
    within = phone ? kPhoneWholeTolerance : kCwWholeTolerance;
  }
  return std::max(away, -away) <= within;
}

}  // namespace

LogFrequency readLogFrequency(std::string_view text) {
  constexpr int kMaxWholeDigits = 8;
  LogFrequency f;
  std::int64_t khz = 0;
  int whole = 0;
  std::size_t i = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    if (++whole > kMaxWholeDigits) return {};
    khz = khz * 10 + (text[i] - '0');
  }
  if (whole == 0) return {};
  int tenth = 0;
  if (i < text.size()) {
    if (text[i] != '.') return {};
    ++i;
    for (std::size_t j = i; j < text.size(); ++j)
      if (text[j] < '0' || text[j] > '9') return {};
    if (i < text.size()) {
      tenth = text[i] - '0';
      f.tenthsWritten = true;
    }
  }
  f.tenths = static_cast<std::int32_t>(khz * 10 + tenth);
  return f;
}

bool frequencyTellsSpot(std::int32_t freqTenths) {
  if (freqTenths < 1000 * 10) return false;
  for (std::int32_t edge : kBandEdgesKhz)
    if (freqTenths == edge * 10) return false;
  return true;
}

RunSplit::RunSplit() { runs_.reserve(kKeptRuns); }

void RunSplit::decide(std::uint64_t sequence, int minute, int minutes, int band, int radio,
                      QsoClass c) {
  SplitDecision& d = queue_[queued_++];
  d.sequence = sequence;
  d.minute = minute;
  d.minutes = static_cast<std::uint16_t>(minutes);
  d.band = static_cast<std::uint8_t>(band);
  d.radio = static_cast<std::uint8_t>(radio);
  d.cls = c;
  const int k = static_cast<int>(c);
  totals_.byBand[band][k].qsos += 1;
  totals_.byBand[band][k].minutes += minutes;
  totals_.overall[k].qsos += 1;
  totals_.overall[k].minutes += minutes;
}

void RunSplit::endStretch(int lane) {
  Lane& l = lanes_[lane];
  for (int i = 0; i < l.waiting; ++i)
    decide(l.wait[i].sequence, l.wait[i].minute, l.wait[i].minutes, lane % kSplitBands,
           lane / kSplitBands, QsoClass::kSearchPounce);
  l.waiting = 0;
}

// A stretch whose band has had no QSO on its radio for kStretchGapMinutes has ended: its QSOs
// are S&P now rather than when the band is next used. nextStale_ is a lower bound of the
// first minute at which a listed lane goes stale; the lanes are looked at only from there.
void RunSplit::endStaleStretches(int minute) {
  if (listedCount_ == 0 || minute < nextStale_) return;
  int kept = 0;
  int next = kMinuteCeiling + kStretchGapMinutes;
  for (int i = 0; i < listedCount_; ++i) {
    const int lane = listed_[i];
    Lane& l = lanes_[lane];
    if (l.waiting > 0 && minute - l.lastMinute >= kStretchGapMinutes) endStretch(lane);
    if (l.waiting == 0) {
      l.listed = false;
      continue;
    }
    listed_[kept++] = lane;
    next = std::min(next, l.lastMinute + kStretchGapMinutes);
  }
  listedCount_ = kept;
  nextStale_ = next;
}

void RunSplit::placeInLane(int lane, const SplitQso& q, int band, int radio, int minutes) {
  Lane& l = lanes_[lane];
  const std::uint64_t sequence = fed_ - 1;
  if (l.seen && q.minute - l.lastMinute >= kStretchGapMinutes) {
    endStretch(lane);
    l.runOpen = false;
  }
  l.seen = true;
  l.lastMinute = q.minute;

  if (l.runOpen && q.minute - l.runLastMinute < kStretchGapMinutes &&
      fits(l.runFreq, l.runTenths, l.runMode, q)) {
    endStretch(lane);  // the QSOs away from the run are S&P; the run goes on
    l.detour = 0;
    l.runLastMinute = q.minute;
    if (l.runIndex >= 0) {
      runs_[l.runIndex].endMinute = q.minute;
      runs_[l.runIndex].qsos += 1;
    }
    decide(sequence, q.minute, minutes, band, radio, QsoClass::kRun);
    return;
  }
  if (l.runOpen && ++l.detour > kMaxDetourQsos) l.runOpen = false;

  if (l.waiting > 0 && !fits(l.stretchFreq, l.stretchTenths, l.stretchMode, q)) endStretch(lane);
  if (l.waiting == 0) {
    l.stretchFreq = q.freqTenths;
    l.stretchTenths = q.tenthsWritten;
    l.stretchMode = q.mode;
  }
  if (l.waiting < kWaiting) {
    l.wait[l.waiting++] = {sequence, q.minute, static_cast<std::uint16_t>(minutes)};
    if (!l.listed) {
      l.listed = true;
      listed_[listedCount_++] = lane;
    }
    nextStale_ = std::min(nextStale_, q.minute + kStretchGapMinutes);
    return;
  }

  // The stretch reaches kMinRunQsos: a run, which closes any run still open on the band.
  ++runsFound_;
  l.runOpen = true;
  l.runFreq = l.stretchFreq;
  l.runTenths = l.stretchTenths;
  l.runMode = l.stretchMode;
  l.runLastMinute = q.minute;
  l.detour = 0;
  l.runIndex = -1;
  if (runs_.size() < static_cast<std::size_t>(kKeptRuns)) {
    l.runIndex = static_cast<int>(runs_.size());
    runs_.push_back({l.wait[0].minute, q.minute, l.stretchFreq, kMinRunQsos,
                     static_cast<std::uint8_t>(band), static_cast<std::uint8_t>(radio),
                     l.stretchMode});
  }
  for (int i = 0; i < l.waiting; ++i)
    decide(l.wait[i].sequence, l.wait[i].minute, l.wait[i].minutes, band, radio, QsoClass::kRun);
  l.waiting = 0;
  decide(sequence, q.minute, minutes, band, radio, QsoClass::kRun);
}

void RunSplit::add(const SplitQso& given) {
  queued_ = 0;
  SplitQso q = given;
  const int radio = q.radio >= 0 && q.radio < kSplitRadios ? q.radio : kSplitRadios - 1;
  const int band = q.band > 0 && q.band < kSplitBands ? q.band : 0;
  q.minute = std::clamp(q.minute, 0, kMinuteCeiling);
  if (radioSeen_[radio]) q.minute = std::max(q.minute, radioLastMinute_[radio]);

  // The minutes the QSO took: since the radio's previous QSO, unless that was off time.
  int minutes = 0;
  if (radioSeen_[radio] && q.minute - radioLastMinute_[radio] < kOffTimeMinutes)
    minutes = q.minute - radioLastMinute_[radio];
  radioSeen_[radio] = true;
  radioLastMinute_[radio] = q.minute;

  ++fed_;
  if (q.tenthsWritten) writesTenths_ = true;
  endStaleStretches(q.minute);
  if (band == 0 || !frequencyTellsSpot(q.freqTenths)) {
    decide(fed_ - 1, q.minute, minutes, band, radio, QsoClass::kUnknown);
    return;
  }
  ++usable_;
  placeInLane(radio * kSplitBands + band, q, band, radio, minutes);
}

void RunSplit::finish() {
  queued_ = 0;
  for (int i = 0; i < listedCount_; ++i) {
    endStretch(listed_[i]);
    lanes_[listed_[i]].listed = false;
  }
  listedCount_ = 0;
  nextStale_ = 0;
  for (Lane& l : lanes_) {
    l.seen = false;
    l.runOpen = false;
  }
  for (bool& seen : radioSeen_) seen = false;
}

}  // namespace qvn
