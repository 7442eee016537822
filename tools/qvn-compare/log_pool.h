// Many logs read at once: a pool of threads, one log each at a time, fed through a bounded
// queue, with the progress line of a terminal.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "base/console.h"
#include "log_reading.h"

namespace qvn::compare {

// Where the progress line goes: drawn in place on a terminal ("read 120 of 2000 logs, 1
// stopped"), and not at all elsewhere.
struct ProgressLine {
  Sink& out;
  bool terminal = false;
};

// The threads of a pool for `logs` logs when `asked` is 0: one a core, no more than the logs.
unsigned poolThreads(unsigned asked, std::size_t logs);

// Reads `count` logs on `threads` threads (poolThreads(0, ...) when 0), as readLogs below does:
// read(i) reads log i (each i once, from any thread, a few at a time) and gives its figures,
// which the progress line counts.
void readEachLog(std::size_t count, unsigned threads, const ProgressLine& progress,
                 const std::function<const ReadLog&(std::size_t)>& read);

// Reads every log of `names` with readLogForComparison, on `threads` threads (poolThreads(0,
// ...) when 0), and gives their figures in the order of the names. The main thread hands the
// logs' numbers to the threads through a queue of at most two a thread; each thread reads one
// log at a time into a model of its own, so memory is that of the logs in flight and the small
// figures kept of each log, whatever the number of logs. The progress line is updated as each
// log is read.
std::vector<ReadLog> readLogs(const std::vector<std::string>& names, const ReadingPlace& place,
                              Keep keep, unsigned threads, const ProgressLine& progress);

}  // namespace qvn::compare
