// Run or S&P from the logged frequencies: hand-made sequences of QSOs with their classes, runs
// and minutes worked out by hand, the frequency reading, and invariants over random logs.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "accounting/run_split.h"

namespace qvn {
namespace {

constexpr SplitMode kCw = SplitMode::kCw;
constexpr SplitMode kPhone = SplitMode::kPhone;

// The band code of a frequency in kHz, or of a band name such as 14 or 7.
int bandOf(std::int32_t tenths) {
  const std::int32_t khz = tenths / 10;
  for (auto [name, band] : {std::pair{1, 1}, {3, 2}, {7, 3}, {14, 4}, {21, 5}, {28, 6}})
    if (khz == name) return band;
  if (khz >= 1800 && khz <= 2000) return 1;
  if (khz >= 3500 && khz <= 4000) return 2;
  if (khz >= 7000 && khz <= 7300) return 3;
  if (khz >= 14000 && khz <= 14350) return 4;
  if (khz >= 21000 && khz <= 21450) return 5;
  if (khz >= 28000 && khz <= 29700) return 6;
  return 0;
}

SplitQso qso(int minute, const char* freq, SplitMode mode = kCw, int radio = 0) {
  const LogFrequency f = readLogFrequency(freq);
  return {minute, bandOf(f.tenths), f.tenths, f.tenthsWritten, mode, radio};
}

// Feeds the QSOs in order and finishes; returns their classes in log order as letters (R run,
// S S&P, U unknown), each QSO checked to be decided exactly once.
std::string classify(RunSplit& split, const std::vector<SplitQso>& qsos) {
  std::string classes(qsos.size(), '?');
  auto take = [&] {
    for (const SplitDecision& d : split.decided()) {
      EXPECT_LT(d.sequence, qsos.size());
      EXPECT_EQ(classes[d.sequence], '?') << "QSO " << d.sequence << " decided twice";
      classes[d.sequence] = "URS"[static_cast<int>(d.cls)];
    }
  };
  for (const SplitQso& q : qsos) {
    split.add(q);
    take();
  }
  split.finish();
  take();
  return classes;
}

// Minutes 0, 1, 2, ... one QSO a minute, at the given frequencies.
std::vector<SplitQso> oneAMinute(std::initializer_list<const char*> freqs, SplitMode mode = kCw) {
  std::vector<SplitQso> qsos;
  int minute = 0;
  for (const char* f : freqs) qsos.push_back(qso(minute++, f, mode));
  return qsos;
}

TEST(RunSplit, CleanRunIsDecidedAtItsThirdQsoAndThenQsoByQso) {
  RunSplit split;
  const std::vector<int> decidedPerAdd = {0, 0, 3, 1, 1};
  for (int m = 0; m < 5; ++m) {
    split.add(qso(m, "14025"));
    EXPECT_EQ(split.decided().size(), static_cast<std::size_t>(decidedPerAdd[m])) << m;
    for (const SplitDecision& d : split.decided()) EXPECT_EQ(d.cls, QsoClass::kRun);
  }
  split.finish();
  EXPECT_TRUE(split.decided().empty());
  ASSERT_EQ(split.runs().size(), 1u);
  const SplitRun& r = split.runs()[0];
  EXPECT_EQ(r.startMinute, 0);
  EXPECT_EQ(r.endMinute, 4);
  EXPECT_EQ(r.freqTenths, 140250);
  EXPECT_EQ(r.qsos, 5);
  EXPECT_EQ(r.band, 4);
  EXPECT_EQ(r.radio, 0);
  EXPECT_EQ(r.mode, kCw);
  EXPECT_EQ(split.totals().overall[1].qsos, 5);
  EXPECT_FALSE(split.cannotSplit());
  EXPECT_FALSE(split.writesTenths());
}

struct Sequence {
  const char* name;
  std::vector<SplitQso> qsos;
  const char* classes;  // R run, S S&P, U unknown, in log order
  int runs;             // runs found
};

void PrintTo(const Sequence& c, std::ostream* os) { *os << c.name; }

class Sequences : public testing::TestWithParam<Sequence> {};

TEST_P(Sequences, ClassifyAsWorkedOutByHand) {
  const Sequence& c = GetParam();
  RunSplit split;
  EXPECT_EQ(classify(split, c.qsos), c.classes);
  EXPECT_EQ(split.runsFound(), c.runs);
  std::int64_t runQsos = 0;
  for (const SplitRun& r : split.runs()) runQsos += r.qsos;
  EXPECT_EQ(runQsos, split.totals().overall[1].qsos);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, Sequences,
    testing::Values(
        // One S&P QSO away and back to the same frequency: the run resumes.
        Sequence{"broken_by_one_sp_qso",
                 oneAMinute({"14025", "14025", "14025", "14031", "14025", "14025"}), "RRRSRR", 1},
        // A second VFO on the same band: one or two QSOs away between run QSOs.
        Sequence{
            "two_qsos_away_resume",
            oneAMinute({"14025", "14025", "14025", "14031", "14044", "14025", "14060", "14025"}),
            "RRRSSRSR", 1},
        // Before it is a run, a stretch survives QSOs away too; on a second VFO of the band,
        // the operator calls CQ on one frequency and answers others in between.
        Sequence{"stretch_survives_one_qso_away", oneAMinute({"14025", "14031", "14025", "14025"}),
                 "RSRR", 1},
        Sequence{
            "second_vfo_between_cqs",
            oneAMinute({"28563", "28563", "28330", "28562", "28562", "28420", "28510", "28562"},
                       kPhone),
            "RRSRRSSR", 1},
        // A QSO that fits both a run and a stretch begun beside it continues the run.
        Sequence{"overlapping_stretches_prefer_the_run",
                 oneAMinute({"14250", "14250", "14250", "14252", "14251", "14252"}, kPhone),
                 "RRRSRS", 1},
        // Three QSOs away close the run: back on its frequency a new stretch begins, a run
        // again after three QSOs there, S&P after two.
        Sequence{"three_qsos_away_new_run",
                 oneAMinute({"14025", "14025", "14025", "14031", "14044", "14060", "14025", "14025",
                             "14025"}),
                 "RRRSSSRRR", 2},
        Sequence{
            "three_qsos_away_two_back",
            oneAMinute({"14025", "14025", "14025", "14031", "14044", "14060", "14025", "14025"}),
            "RRRSSSSS", 1},
        // The QSOs away make a run of their own: it closes the first.
        Sequence{"away_on_a_new_run",
                 oneAMinute({"14025", "14025", "14025", "14040", "14040", "14040", "14025"}),
                 "RRRRRRS", 2},
        // Whole kHz on CW: the same kHz only, so a move of 1 kHz is a second run, with every
        // QSO of both a run QSO.
        Sequence{"moved_by_1_khz_cw_two_runs",
                 oneAMinute({"14025", "14025", "14025", "14026", "14026", "14026"}), "RRRRRR", 2},
        // Whole kHz on phone: 1 kHz holds, a move of 2 kHz is a second run; a drift of 1 kHz
        // and 1 more is two runs too, as the run keeps its first frequency.
        Sequence{"moved_by_1_khz_phone_one_run",
                 oneAMinute({"14250", "14250", "14250", "14251", "14251", "14251"}, kPhone),
                 "RRRRRR", 1},
        Sequence{"moved_by_2_khz_phone_two_runs",
                 oneAMinute({"14250", "14250", "14250", "14252", "14252", "14252"}, kPhone),
                 "RRRRRR", 2},
        Sequence{
            "drifts_by_1_then_1_phone_two_runs",
            oneAMinute({"14250", "14250", "14250", "14251", "14251", "14252", "14252", "14252"},
                       kPhone),
            "RRRRRRRR", 2},
        // Tenths on CW: 0.3 kHz holds, a move of 1 kHz is a new run.
        Sequence{"moved_by_1_khz_tenths_cw_two_runs",
                 oneAMinute({"14025.0", "14025.0", "14025.0", "14026.0", "14026.0", "14026.0"}),
                 "RRRRRR", 2},
        Sequence{"tenths_cw_within_0_3", oneAMinute({"14025.0", "14025.3", "14024.7", "14025.2"}),
                 "RRRR", 1},
        Sequence{"tenths_cw_0_5_apart_is_sp",
                 oneAMinute({"14025.0", "14025.5", "14026.0", "14026.5", "14027.0"}), "SSSSS", 0},
        // Whole kHz: neighbours on CW are S&P QSOs side by side; on phone, one run.
        Sequence{"cw_whole_khz_neighbours_are_sp", oneAMinute({"14030", "14029", "14031"}), "SSS",
                 0},
        Sequence{"phone_whole_khz_within_1",
                 oneAMinute({"14250", "14251", "14249", "14250"}, kPhone), "RRRR", 1},
        // Where either QSO was written in whole kHz, both are compared in whole kHz.
        Sequence{"whole_then_tenths_same_khz", oneAMinute({"14025", "14025.8", "14025.9"}), "RRR",
                 1},
        Sequence{"whole_then_tenths_other_khz", oneAMinute({"14025", "14024.9", "14024.9"}), "SSS",
                 0},
        // Phone with tenths: 0.5 to 1 kHz of jitter around the run's frequency is one run; CW
        // with the same jitter is not.
        Sequence{"phone_jitter_one_run",
                 oneAMinute({"14250.0", "14250.7", "14249.3", "14251.0", "14249.0", "14250.5",
                             "14249.5"},
                            kPhone),
                 "RRRRRRR", 1},
        Sequence{"phone_jitter_past_1_khz",
                 oneAMinute({"14250.0", "14250.7", "14249.3", "14251.1", "14250.2"}, kPhone),
                 "RRRSR", 1},
        Sequence{"cw_with_phone_jitter",
                 oneAMinute({"14025.0", "14025.7", "14024.3", "14026.0", "14024.0"}), "SSSSS", 0},
        // Two QSOs on one frequency are S&P, however the log goes on or ends.
        Sequence{"two_qsos_then_elsewhere", oneAMinute({"14025", "14025", "14040"}), "SSS", 0},
        Sequence{"two_qsos_at_the_end", oneAMinute({"14025", "14025"}), "SS", 0},
        // A gap of 30 minutes on the band ends the stretch; 29 does not.
        Sequence{"gap_of_30_ends_stretch",
                 {qso(0, "14025"), qso(1, "14025"), qso(31, "14025")},
                 "SSS",
                 0},
        Sequence{"gap_of_29_keeps_stretch",
                 {qso(0, "14025"), qso(1, "14025"), qso(30, "14025")},
                 "RRR",
                 1},
        // After 30 minutes away the run does not resume: a new stretch begins.
        Sequence{"run_does_not_resume_after_30",
                 {qso(0, "14025"), qso(1, "14025"), qso(2, "14025"), qso(20, "14040"),
                  qso(32, "14025"), qso(33, "14025"), qso(34, "14025")},
                 "RRRSRRR",
                 2},
        // Another mode on the same frequency is not the run.
        Sequence{"other_mode_breaks",
                 {qso(0, "14025"), qso(1, "14025"), qso(2, "14025"), qso(3, "14025", kPhone),
                  qso(4, "14025")},
                 "RRRSR",
                 1},
        // One radio working two bands: the QSOs on 15 m between the 20 m run do not break it.
        Sequence{"so2r_other_band_in_between",
                 oneAMinute({"14025", "21010", "14025", "21017", "14025", "21033", "14025", "21045",
                             "14025"}),
                 "RSRSRSRSR", 1},
        // Band edges in a log that has frequencies otherwise: unknown, and no break of the run.
        Sequence{"edge_in_a_run_is_unknown", oneAMinute({"14025", "14025", "14000", "14025"}),
                 "RRUR", 1}),
    [](const testing::TestParamInfo<Sequence>& p) { return p.param.name; });

TEST(RunSplit, BandEdgesAndBandNamesOnlyCannotBeSplit) {
  RunSplit split;
  EXPECT_EQ(classify(split, oneAMinute({"1800", "3500", "7000", "14000", "21000", "28000", "14",
                                        "7", "14000", "14000", "14000"})),
            "UUUUUUUUUUU");
  EXPECT_TRUE(split.cannotSplit());
  EXPECT_TRUE(split.runs().empty());
  EXPECT_EQ(split.totals().overall[0].qsos, 11);
  EXPECT_EQ(split.totals().overall[1].qsos + split.totals().overall[2].qsos, 0);
  EXPECT_EQ(split.totals().byBand[4][0].qsos, 5);  // the name 14 and four 14000
  EXPECT_FALSE(split.writesTenths());

  RunSplit names;
  EXPECT_EQ(classify(names, oneAMinute({"1.8", "3.5", "1.8"})), "UUU");
  EXPECT_TRUE(names.cannotSplit());
  EXPECT_FALSE(names.writesTenths());
  RunSplit tenths;
  classify(tenths, oneAMinute({"14025.3"}));
  EXPECT_TRUE(tenths.writesTenths());

  RunSplit some;
  classify(some, oneAMinute({"14000", "14000", "14025"}));
  EXPECT_FALSE(some.cannotSplit());
  RunSplit none;
  EXPECT_FALSE(none.cannotSplit());
}

TEST(RunSplit, TwoTransmittersEachHaveTheirOwnRun) {
  // Interleaved minute by minute: radio 0 runs on 20 m, radio 1 on 20 m too, 15 kHz higher.
  std::vector<SplitQso> qsos;
  for (int m = 0; m < 4; ++m) {
    qsos.push_back(qso(m, "14025", kCw, 0));
    qsos.push_back(qso(m, "14040", kCw, 1));
  }
  RunSplit split;
  EXPECT_EQ(classify(split, qsos), "RRRRRRRR");
  ASSERT_EQ(split.runs().size(), 2u);
  EXPECT_EQ(split.runs()[0].radio, 0);
  EXPECT_EQ(split.runs()[0].freqTenths, 140250);
  EXPECT_EQ(split.runs()[1].radio, 1);
  EXPECT_EQ(split.runs()[1].freqTenths, 140400);
  // Each radio's minutes: 3 from its first QSO to its last.
  EXPECT_EQ(split.totals().overall[1].minutes, 6);

  // The same QSOs with no transmitter field: one radio calling CQ on two frequencies of the
  // band by turns, two runs again; its minutes are the clock's, 3.
  for (SplitQso& q : qsos) q.radio = 0;
  RunSplit merged;
  EXPECT_EQ(classify(merged, qsos), "RRRRRRRR");
  EXPECT_EQ(merged.runsFound(), 2);
  EXPECT_EQ(merged.totals().overall[1].minutes, 3);
}

TEST(RunSplit, RadioIdsOutsideTheRangeShareTheLastRadio) {
  RunSplit split;
  EXPECT_EQ(classify(split,
                     {qso(0, "14025", kCw, 7), qso(1, "14025", kCw, -1), qso(2, "14025", kCw, 99)}),
            "RRR");
  ASSERT_EQ(split.runs().size(), 1u);
  EXPECT_EQ(split.runs()[0].radio, kSplitRadios - 1);
}

TEST(RunSplit, StretchOfAnIdleBandIsDecidedWhenItGoesStale) {
  RunSplit split;
  split.add(qso(0, "21010"));  // S&P on 15 m, then a run on 20 m
  for (int m = 1; m < 30; ++m) {
    split.add(qso(m, "14025"));
    for (const SplitDecision& d : split.decided()) EXPECT_NE(d.band, 5) << m;
  }
  split.add(qso(30, "14025"));
  ASSERT_EQ(split.decided().size(), 2u);
  EXPECT_EQ(split.decided()[0].sequence, 0u);
  EXPECT_EQ(split.decided()[0].cls, QsoClass::kSearchPounce);
  EXPECT_EQ(split.decided()[1].cls, QsoClass::kRun);
}

TEST(RunSplit, MinutesAndRatesOfASmallLogWorkedOutByHand) {
  // 10-13 a run on 20 m; 16 and 20 S&P on 15 m, 17 back on the run; 60 after 40 minutes off,
  // where the 20 m stretch has ended; 61 elsewhere on 20 m.
  RunSplit split;
  EXPECT_EQ(
      classify(split, {qso(10, "14025"), qso(12, "14025"), qso(13, "14025"), qso(16, "21010"),
                       qso(17, "14025"), qso(20, "21020"), qso(60, "14025"), qso(61, "14030")}),
      "RRRSRSSS");
  const SplitTotals& t = split.totals();
  // Run: 0 + 2 + 1 + 1 (16 to 17) minutes for 4 QSOs: 60 an hour.
  EXPECT_EQ(t.overall[1].qsos, 4);
  EXPECT_EQ(t.overall[1].minutes, 4);
  EXPECT_DOUBLE_EQ(qsosPerHour(t.overall[1]), 60.0);
  // S&P: 3 (13 to 16) + 3 (17 to 20) + 0 (off) + 1 minutes for 4 QSOs: 240 / 7 an hour.
  EXPECT_EQ(t.overall[2].qsos, 4);
  EXPECT_EQ(t.overall[2].minutes, 7);
  EXPECT_DOUBLE_EQ(qsosPerHour(t.overall[2]), 240.0 / 7.0);
  // By band: 20 m run 4 QSOs in 4 minutes, 20 m S&P 2 in 1, 15 m S&P 2 in 6.
  EXPECT_EQ(t.byBand[4][1].qsos, 4);
  EXPECT_EQ(t.byBand[4][1].minutes, 4);
  EXPECT_EQ(t.byBand[4][2].qsos, 2);
  EXPECT_EQ(t.byBand[4][2].minutes, 1);
  EXPECT_EQ(t.byBand[5][2].qsos, 2);
  EXPECT_EQ(t.byBand[5][2].minutes, 6);
  EXPECT_EQ(t.overall[0].qsos, 0);
  // Operating time 10 to 20 and 60 to 61: the 11 minutes of both classes.
  EXPECT_EQ(t.overall[1].minutes + t.overall[2].minutes, 11);
  ASSERT_EQ(split.runs().size(), 1u);
  EXPECT_EQ(split.runs()[0].startMinute, 10);
  EXPECT_EQ(split.runs()[0].endMinute, 17);
  EXPECT_EQ(split.runs()[0].qsos, 4);
  // All in one minute: no minute counted, and no rate.
  EXPECT_EQ(qsosPerHour(ClassFigures{5, 0}), 0.0);
}

TEST(RunSplit, RunsPastTheCapAreCountedButNotKept) {
  // Runs of three QSOs, 15 kHz apart by turns: each closes the one before.
  constexpr int kRuns = kKeptRuns + 5;
  RunSplit split;
  int minute = 0;
  for (int r = 0; r < kRuns; ++r)
    for (int i = 0; i < 3; ++i) split.add(qso(minute++, r % 2 == 0 ? "14025" : "14040"));
  split.add(qso(minute, "14040"));  // kRuns is odd: the last run was at 14025, this is away
  split.finish();
  EXPECT_EQ(split.runsFound(), kRuns);
  ASSERT_EQ(split.runs().size(), static_cast<std::size_t>(kKeptRuns));
  EXPECT_EQ(split.runs().back().startMinute, 3 * (kKeptRuns - 1));
  EXPECT_EQ(split.totals().overall[1].qsos, 3 * kRuns);
  EXPECT_EQ(split.totals().overall[2].qsos, 1);
}

TEST(RunSplit, FinishEndsEveryStretchAndLaterQsosBeginAnew) {
  RunSplit split;
  split.add(qso(0, "14025"));
  split.add(qso(1, "14025"));
  split.finish();
  EXPECT_EQ(split.decided().size(), 2u);
  split.add(qso(2, "14025"));
  EXPECT_TRUE(split.decided().empty());  // a new stretch, not the third QSO of the old one
  split.add(qso(3, "14025"));
  split.add(qso(4, "14025"));
  EXPECT_EQ(split.decided().size(), 3u);
  EXPECT_EQ(split.decided()[0].minutes, 0);  // the radio's first QSO after finish()
}

struct FrequencyText {
  const char* text;
  std::int32_t tenths;
  bool tenthsWritten;
};

TEST(LogFrequency, ReadsWholeKhzTenthsAndBandNames) {
  for (const FrequencyText& c : {FrequencyText{"14025.3", 140253, true},
                                 {"14025", 140250, false},
                                 {"14025.37", 140253, true},
                                 {"14025.", 140250, false},
                                 {"14", 140, false},
                                 {"1.8", 18, true},
                                 {"12345678", 123456780, false},
                                 {"123456789", 0, false},
                                 {"", 0, false},
                                 {".5", 0, false},
                                 {"1.2G", 0, false},
                                 {"14025.3x", 0, false},
                                 {"14 025", 0, false},
                                 {"-14025", 0, false}}) {
    const LogFrequency f = readLogFrequency(c.text);
    EXPECT_EQ(f.tenths, c.tenths) << c.text;
    EXPECT_EQ(f.tenthsWritten, c.tenthsWritten) << c.text;
  }
}

TEST(LogFrequency, BandEdgesAndNamesTellNoSpot) {
  for (std::int32_t t :
       {18000, 35000, 70000, 140000, 210000, 280000, 500000, 1440000, 140, 70, 0, -140250, 9999})
    EXPECT_FALSE(frequencyTellsSpot(t)) << t;
  for (std::int32_t t : {140250, 35001, 18001, 280010, 501250, 10000})
    EXPECT_TRUE(frequencyTellsSpot(t)) << t;
}

// Random logs: several radios (and ids out of range), bands (and codes out of range), a few
// frequencies near each other and band edges, tenths or not, modes, minutes that mostly go
// forward with gaps and now and then back.
TEST(RunSplit, RandomLogsDecideEveryQsoOnceAndTheTotalsAddUp) {
  std::mt19937 rng(20240517);
  const char* freqs[] = {"14025", "14026", "14027", "14040",  "14025.2", "14025.6",
                         "14000", "21010", "21011", "21000",  "7005",    "7005.1",
                         "14",    "x",     "3525",  "28400.5"};
  for (int log = 0; log < 200; ++log) {
    const int n = 1 + static_cast<int>(rng() % 400);
    std::vector<SplitQso> qsos;
    int minute = static_cast<int>(rng() % 50);
    for (int i = 0; i < n; ++i) {
      const unsigned step = rng() % 20;
      minute += step < 12 ? 0 : step < 18 ? 1 : step == 18 ? 35 : -3;
      SplitQso q = qso(minute, freqs[rng() % std::size(freqs)], static_cast<SplitMode>(rng() % 4),
                       static_cast<int>(rng() % 4) - 1);
      if (rng() % 8 == 0) q.band = static_cast<int>(rng() % 30) - 2;
      if (rng() % 50 == 0) q.radio = 12;
      qsos.push_back(q);
    }
    RunSplit split;
    std::vector<int> seen(qsos.size(), 0);
    std::int64_t minutes[kQsoClasses] = {}, count[kQsoClasses] = {};
    auto take = [&] {
      for (const SplitDecision& d : split.decided()) {
        ASSERT_LT(d.sequence, qsos.size());
        ++seen[d.sequence];
        EXPECT_LT(d.minutes, kOffTimeMinutes);
        EXPECT_LT(d.band, kSplitBands);
        EXPECT_LT(d.radio, kSplitRadios);
        minutes[static_cast<int>(d.cls)] += d.minutes;
        ++count[static_cast<int>(d.cls)];
      }
    };
    for (const SplitQso& q : qsos) {
      split.add(q);
      take();
    }
    split.finish();
    take();
    for (std::size_t i = 0; i < seen.size(); ++i) ASSERT_EQ(seen[i], 1) << log << " QSO " << i;
    const SplitTotals& t = split.totals();
    std::int64_t all = 0;
    for (int c = 0; c < kQsoClasses; ++c) {
      EXPECT_EQ(t.overall[c].qsos, count[c]);
      EXPECT_EQ(t.overall[c].minutes, minutes[c]);
      std::int64_t q = 0, m = 0;
      for (int b = 0; b < kSplitBands; ++b) {
        q += t.byBand[b][c].qsos;
        m += t.byBand[b][c].minutes;
      }
      EXPECT_EQ(q, t.overall[c].qsos);
      EXPECT_EQ(m, t.overall[c].minutes);
      all += t.overall[c].qsos;
    }
    EXPECT_EQ(all, n);
    std::int64_t runQsos = 0;
    for (const SplitRun& r : split.runs()) {
      EXPECT_GE(r.qsos, kMinRunQsos);
      EXPECT_LE(r.startMinute, r.endMinute);
      runQsos += r.qsos;
    }
    EXPECT_EQ(static_cast<std::int64_t>(split.runs().size()), split.runsFound());
    EXPECT_EQ(runQsos, t.overall[1].qsos);
  }
}

}  // namespace
}  // namespace qvn
