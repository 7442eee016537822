// The pool of threads that reads many logs: a bounded queue of log numbers, the workers that
// read them, and the progress line drawn under a lock as each log is done.
#include "log_pool.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace qvn::compare {

namespace {

// A queue of log numbers that holds at most `capacity`: push waits while it is full, pop while
// it is empty and not closed; pop gives false once it is closed and empty.
class BoundedQueue {
 public:
  explicit BoundedQueue(std::size_t capacity) : capacity_(capacity) {}
  void push(std::size_t v) {
    std::unique_lock<std::mutex> lock(mutex_);
    notFull_.wait(lock, [&] { return items_.size() < capacity_; });
    items_.push_back(v);
    notEmpty_.notify_one();
  }
  void close() {
    std::lock_guard<std::mutex> lock(mutex_);
    closed_ = true;
    notEmpty_.notify_all();
  }
  bool pop(std::size_t& v) {
    std::unique_lock<std::mutex> lock(mutex_);
    notEmpty_.wait(lock, [&] { return !items_.empty() || closed_; });
    if (items_.empty()) return false;
    v = items_.front();
    items_.pop_front();
    notFull_.notify_one();
    return true;
  }

 private:
  std::size_t capacity_;
  std::mutex mutex_;
  std::condition_variable notFull_, notEmpty_;
  std::deque<std::size_t> items_;
  bool closed_ = false;
};

// The logs done so far, and their progress line.
class Tally {
 public:
  Tally(const ProgressLine& line, std::size_t total) : line_(line), total_(total) {}
  void done(const ReadLog& log) {
    std::lock_guard<std::mutex> lock(mutex_);
    ++read_;
    if (log.leftOut != LeftOutKind::kNone) ++stopped_;
    if (!line_.terminal) return;
    line_.out.out("\rread %zu of %zu logs, %zu stopped", read_, total_, stopped_);
    line_.out.flush();
  }
  void finish() {
    if (!line_.terminal) return;
    line_.out.out("\r\x1b[K");
    line_.out.flush();
  }

 private:
  const ProgressLine& line_;
  std::size_t total_;
  std::mutex mutex_;
  std::size_t read_ = 0, stopped_ = 0;
};

}  // namespace

unsigned poolThreads(unsigned asked, std::size_t logs) {
  unsigned n = asked ? asked : std::max(1u, std::thread::hardware_concurrency());
  if (logs < n) n = static_cast<unsigned>(std::max<std::size_t>(1, logs));
  return n;
}

void readEachLog(std::size_t count, unsigned threads, const ProgressLine& progress,
                 const std::function<const ReadLog&(std::size_t)>& read) {
  const unsigned n = poolThreads(threads, count);
  Tally tally(progress, count);
  BoundedQueue queue(2 * std::size_t{n});
  auto work = [&] {
    std::size_t i;
    while (queue.pop(i)) tally.done(read(i));
  };
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < n; ++t) pool.emplace_back(work);
  for (std::size_t i = 0; i < count; ++i) queue.push(i);
  queue.close();
  for (std::thread& t : pool) t.join();
  tally.finish();
}

std::vector<ReadLog> readLogs(const std::vector<std::string>& names, const ReadingPlace& place,
                              Keep keep, unsigned threads, const ProgressLine& progress) {
  std::vector<ReadLog> logs(names.size());
  readEachLog(names.size(), threads, progress, [&](std::size_t i) -> const ReadLog& {
    logs[i] = readLogForComparison(names[i], place, keep);
    return logs[i];
  });
  return logs;
}

}  // namespace qvn::compare
