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
constexpr bool edgesOnWholeHundredKhz() {
  for (std::int32_t edge : kBandEdgesKhz)
    if (edge % 100 != 0) return false;
  return true;
}
static_assert(edgesOnWholeHundredKhz(), "frequencyTellsSpot passes what is off 100 kHz steps");

// The frequencies in tenths of kHz that a QSO written with tenths (or not) may have to lie
// within the tolerance of a stretch or run at freq in mode, written with tenths or not: where
// either is written in whole kHz, the kHz of freq and its neighbours within the tolerance, every
// tenth of them. The frequencies compared are those that frequencyTellsSpot passes (positive), so
// dropping the tenths is rounding down.
void setWindow(std::int32_t freq, bool tenths, SplitMode mode, std::int32_t (&lo)[2],
               std::int32_t (&hi)[2]) {
  const bool phone = mode == SplitMode::kPhone;
  const std::int32_t khz = freq / 10;
  const int whole = phone ? kPhoneWholeTolerance : kCwWholeTolerance;
  lo[0] = (khz - whole) * 10;
  hi[0] = (khz + whole) * 10 + 9;
  if (tenths) {
    const int within = phone ? kPhoneTenthsTolerance : kCwTenthsTolerance;
    lo[1] = freq - within;
    hi[1] = freq + within;
  } else {
    lo[1] = lo[0];
    hi[1] = hi[0];
  }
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
  if (freqTenths % 1000 != 0) return true;  // every edge is a multiple of 100 kHz
  for (std::int32_t edge : kBandEdgesKhz)
    if (freqTenths == edge * 10) return false;
  return true;
}

RunSplit::RunSplit() { runs_.reserve(kKeptRuns); }

inline void RunSplit::decide(std::uint64_t sequence, int minute, int minutes, int band, int radio,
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

void RunSplit::endTrack(int lane, Track& t) {
  for (int i = 0; i < t.waiting; ++i)
    decide(t.wait[i].sequence, t.wait[i].minute, t.wait[i].minutes, lane % kSplitBands,
           lane / kSplitBands, QsoClass::kSearchPounce);
  t = Track{};
}

void RunSplit::endLane(int lane) {
  for (Track& t : lanes_[lane].tracks)
    if (t.open) endTrack(lane, t);
}

// A band that has had no QSO on its radio for kStretchGapMinutes has no stretch left: its
// waiting QSOs are S&P now rather than when the band is next used. nextStale_ is a lower bound
// of the first minute at which a listed lane goes stale; the lanes are looked at only from there.
void RunSplit::endStaleStretches(int minute) {
  if (listedCount_ == 0 || minute < nextStale_) return;
  int kept = 0;
  int next = kMinuteCeiling + kStretchGapMinutes;
  for (int i = 0; i < listedCount_; ++i) {
    const int lane = listed_[i];
    Lane& l = lanes_[lane];
    if (minute - l.lastMinute >= kStretchGapMinutes) {
      endLane(lane);
      l.listed = false;
      continue;
    }
    listed_[kept++] = lane;
    next = std::min(next, l.lastMinute + kStretchGapMinutes);
  }
  listedCount_ = kept;
  nextStale_ = next;
}

void RunSplit::becomeRun(Track& t, int band, int radio, int minute) {
  ++runsFound_;
  t.run = true;
  t.runIndex = -1;
  if (runs_.size() < static_cast<std::size_t>(kKeptRuns)) {
    t.runIndex = static_cast<int>(runs_.size());
    runs_.push_back({t.wait[0].minute, minute, t.freq, kMinRunQsos, static_cast<std::uint8_t>(band),
                     static_cast<std::uint8_t>(radio), t.mode});
  }
  for (int i = 0; i < t.waiting; ++i)
    decide(t.wait[i].sequence, t.wait[i].minute, t.wait[i].minutes, band, radio, QsoClass::kRun);
  t.waiting = 0;
}

// A run that is the only open stretch of its lane is held: until the lane's next QSO that does
// not continue it, the lane's state changes only in that run's last minute and QSOs.
void RunSplit::holdIfAlone(int lane, const Track& run) {
  const Track* tracks = lanes_[lane].tracks;
  for (int k = 0; k < kTracks; ++k)
    if (&tracks[k] != &run && tracks[k].open) return;
  heldLane_ = lane;
  heldTrack_ = static_cast<int>(&run - tracks);
}

// The QSO on the held lane continues its run: it fits the run and comes within the gap. With
// no other open stretch on the lane, placeInLane would join it and change nothing else.
inline bool RunSplit::continueHeldRun(int lane, const SplitQso& q, int minute, int band, int radio,
                                      int minutes) {
  Lane& l = lanes_[lane];
  Track& t = l.tracks[heldTrack_];
  if (!t.open || !t.run || minute - t.lastMinute >= kStretchGapMinutes || !t.fits(q)) return false;
  l.lastMinute = minute;
  t.lastMinute = minute;
  if (t.runIndex >= 0) {
    runs_[t.runIndex].endMinute = minute;
    runs_[t.runIndex].qsos += 1;
  }
  decide(fed_ - 1, minute, minutes, band, radio, QsoClass::kRun);
  return true;
}

void RunSplit::placeInLane(int lane, const SplitQso& q, int minute, int band, int radio,
                           int minutes) {
  Lane& l = lanes_[lane];
  heldLane_ = -1;
  const std::uint64_t sequence = fed_ - 1;
  if (l.seen && minute - l.lastMinute >= kStretchGapMinutes) endLane(lane);
  l.seen = true;
  l.lastMinute = minute;

  // The stretch that q continues: a run before any other, as a run's frequency is the one the
  // station holds. Every other open stretch has one more QSO away from it.
  Track* joined = nullptr;
  for (Track& t : l.tracks)
    if (t.open && minute - t.lastMinute < kStretchGapMinutes && t.fits(q) &&
        (joined == nullptr || (t.run && !joined->run)))
      joined = &t;
  Track* unused = nullptr;
  for (Track& t : l.tracks) {
    if (&t == joined) continue;
    if (t.open && (++t.away > kMaxDetourQsos || minute - t.lastMinute >= kStretchGapMinutes))
      endTrack(lane, t);
    if (!t.open) unused = &t;
  }
  if (joined == nullptr) {
    // Each QSO of the band belongs to one stretch, so the open ones differ in their counts
    // away, and at most kMaxDetourQsos are still open: there is a free track.
    if (unused == nullptr) {
      unused = &l.tracks[0];
      endTrack(lane, *unused);
    }
    joined = unused;
    joined->open = true;
    joined->tenths = q.tenthsWritten;
    joined->mode = q.mode;
    joined->freq = q.freqTenths;
    setWindow(q.freqTenths, q.tenthsWritten, q.mode, joined->lo, joined->hi);
  }
  Track& t = *joined;
  t.away = 0;
  t.lastMinute = minute;
  if (t.run) {
    if (t.runIndex >= 0) {
      runs_[t.runIndex].endMinute = minute;
      runs_[t.runIndex].qsos += 1;
    }
    decide(sequence, minute, minutes, band, radio, QsoClass::kRun);
    holdIfAlone(lane, t);
    return;
  }
  if (t.waiting == kWaiting) {  // q is the stretch's kMinRunQsos-th QSO
    becomeRun(t, band, radio, minute);
    decide(sequence, minute, minutes, band, radio, QsoClass::kRun);
    holdIfAlone(lane, t);
    return;
  }
  t.wait[t.waiting++] = {sequence, minute, static_cast<std::uint16_t>(minutes)};
  if (!l.listed) {
    l.listed = true;
    listed_[listedCount_++] = lane;
  }
  nextStale_ = std::min(nextStale_, minute + kStretchGapMinutes);
}

void RunSplit::add(const SplitQso& given) {
  queued_ = 0;
  const int radio = given.radio >= 0 && given.radio < kSplitRadios ? given.radio : kSplitRadios - 1;
  const int band = given.band > 0 && given.band < kSplitBands ? given.band : 0;
  int minute = std::clamp(given.minute, 0, kMinuteCeiling);
  if (radioSeen_[radio]) minute = std::max(minute, radioLastMinute_[radio]);

  // The minutes the QSO took: since the radio's previous QSO, unless that was off time.
  int minutes = 0;
  if (radioSeen_[radio] && minute - radioLastMinute_[radio] < kOffTimeMinutes)
    minutes = minute - radioLastMinute_[radio];
  radioSeen_[radio] = true;
  radioLastMinute_[radio] = minute;

  ++fed_;
  endStaleStretches(minute);
  if (band == 0 || !frequencyTellsSpot(given.freqTenths)) {
    decide(fed_ - 1, minute, minutes, band, radio, QsoClass::kUnknown);
    return;
  }
  ++usable_;
  if (given.tenthsWritten) writesTenths_ = true;
  const int lane = radio * kSplitBands + band;
  if (lane == heldLane_ && continueHeldRun(lane, given, minute, band, radio, minutes)) return;
  placeInLane(lane, given, minute, band, radio, minutes);
}

void RunSplit::finish() {
  queued_ = 0;
  for (int lane = 0; lane < kLanes; ++lane) {
    endLane(lane);
    lanes_[lane].seen = false;
    lanes_[lane].listed = false;
  }
  listedCount_ = 0;
  nextStale_ = 0;
  heldLane_ = -1;
  for (bool& seen : radioSeen_) seen = false;
}

}  // namespace qvn
