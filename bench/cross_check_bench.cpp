// The cross-check's bench: a contest written by gencontest.py read, handed over and checked,
// each step timed, with the check's memory, the process's peak and the score against the truth.
//
//     qvn-cross-check-bench FOLDER [--threads N] [--runs R]
//
// Prints one line of figures per run and one of the score; exits 1 when the folder cannot be
// read, 2 when precision or recall on the truth file is below 1.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "cross_check.h"
#include "generated_contest.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// User and system time of the whole process, all threads together, so with several threads a
// difference of two readings can exceed the wall time between them.
double cpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A high-water mark that never falls: the figure printed for a run also covers reading the folder
// and the runs before it. Linux gives it in KiB.
long peakKib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace qvn::compare;
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FOLDER [--threads N] [--runs R]\n", argv[0]);
    return 1;
  }
  const std::string folder = argv[1];
  unsigned threads = std::thread::hardware_concurrency();
  int runs = 3;
  // Options are taken in pairs. An unknown name is passed over with its value, and a last word
  // without a partner is not looked at.
  for (int i = 2; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--threads") == 0)
      threads = static_cast<unsigned>(std::atoi(argv[i + 1]));
    if (std::strcmp(argv[i], "--runs") == 0) runs = std::atoi(argv[i + 1]);
  }
  // hardware_concurrency may return 0 when the count is unknown, and atoi gives 0 for a word that
  // is no number; both become one thread.
  threads = std::max(threads, 1u);

  auto start = Clock::now();
  ContestFolder contest;
  std::string error;
  if (!readContestFolder(folder, threads, contest, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  const double readSeconds = secondsSince(start);
  std::size_t qsos = 0;
  for (const PlainLog& log : contest.logs) qsos += log.qsos.size();
  std::printf("%zu logs, %zu QSOs, %u threads; read in %.3f s\n", contest.logs.size(), qsos,
              threads, readSeconds);

  TruthScore score;
  bool scored = false;
  for (int run = 0; run < runs; ++run) {
    // The folder is read once, but each run starts from a new check, so handing over is timed
    // afresh and the memory figures hold nothing of an earlier run.
    CrossCheck check(contest.logs.size());
    start = Clock::now();
    handOver(contest, check, threads);
    const double handSeconds = secondsSince(start);
    // Taken between handing over and checking, so it shows what the logs alone take up in the
    // check.
    const std::size_t heldBefore = check.memoryBytes();
    start = Clock::now();
    const double cpuBefore = cpuSeconds();
    check.run({.window = 3, .threads = threads});
    const double checkSeconds = secondsSince(start);
    const double checkCpu = cpuSeconds() - cpuBefore;
    // With 1,000,000 QSOs, a check of 0.5 s prints 500 ns a QSO. The floor of 1 on the count keeps
    // a contest without QSOs from dividing by zero.
    std::printf(
        "run %d: handed over in %.3f s, checked in %.3f s (%.0f ns a QSO; processor time "
        "%.0f ns a QSO); held %.1f MiB before the check (%.1f bytes a QSO), %.1f MiB after; "
        "process peak %.0f MiB\n",
        run + 1, handSeconds, checkSeconds,
        1e9 * checkSeconds / double(std::max<std::size_t>(qsos, 1)),
        1e9 * checkCpu / double(std::max<std::size_t>(qsos, 1)), heldBefore / 1048576.0,
        double(heldBefore) / double(std::max<std::size_t>(qsos, 1)),
        check.memoryBytes() / 1048576.0, peakKib() / 1024.0);
    std::printf("  steps:");
    for (int step = 0; step < CrossCheck::kSteps; ++step)
      std::printf(" %s %.3f s;", std::string(CrossCheck::kStepNames[step]).c_str(),
                  check.stepSeconds()[step]);
    std::printf("\n");
    const std::string truth = folder + "/truth.tsv";
    // Only the first run is scored, outside its timings; a folder without truth.tsv is timed all
    // the same.
    if (!scored && std::filesystem::exists(truth)) {
      if (!scoreAgainstTruth(truth, contest, check, score, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
      }
      scored = true;
    }
  }
  // Reached without a score when there is no truth file or no run was made; that counts as
  // success.
  if (!scored) return 0;
  std::printf("truth: precision %.6f, recall %.6f over %zu lines not confirmed;", score.precision(),
              score.recall(), score.all.expected);
  // Starts at 1, so verdict 0 gets no figures in this list.
  for (int v = 1; v < kVerdicts; ++v) {
    const auto& t = score.byVerdict[static_cast<std::size_t>(v)];
    std::printf(" %s %zu/%zu/%zu", std::string(verdictName(static_cast<Verdict>(v))).c_str(),
                t.right, t.expected, t.found);
  }
  std::printf(
      " (right/expected/found)\nmatched lines %zu/%zu; clocks off found %zu/%zu, steady %zu/%zu\n",
      score.otherLinesRight, score.otherLines, score.clocksRight, score.clocks,
      score.steadyClocksRight, score.steadyClocks);
  for (const std::string& miss : score.misses) std::printf("  %s\n", miss.c_str());
  // Compares whole counts, not rounded ratios. With 10 expected, 11 found and 10 right, nothing is
  // missed, but the extra one still fails. Steady clocks are printed above and do not affect the
  // exit status.
  const bool perfect =
      score.all.right == score.all.expected && score.all.right == score.all.found &&
      score.otherLinesRight == score.otherLines && score.clocksRight == score.clocks;
  return perfect ? 0 : 2;
}
