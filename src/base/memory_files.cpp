// The in-memory files: reads through fmemopen, writes through a stream whose writes land in a
// text of its own and are put under the file's name only when the file is committed.
#include "base/memory_files.h"

#include <cerrno>

namespace qvn {

namespace {

std::FILE* openBytes(std::string_view bytes) {
  // POSIX lets fmemopen refuse a size of zero, so an empty text is read from /dev/null, which ends
  // at once.
  if (bytes.empty()) return std::fopen("/dev/null", "r");
  // The cast only fits the signature: mode "r" never writes, and the stream reads the view's own
  // bytes.
  return fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "r");
}

struct Pending {
  std::string text;
  std::size_t limit;
};

ssize_t writePending(void* cookie, const char* data, std::size_t size) {
  Pending& p = *static_cast<Pending*>(cookie);
  // A chunk is refused whole: with a limit of 10 and 8 bytes held, 2 more fit, but 3 more leave
  // the text at 8.
  if (p.text.size() + size > p.limit) {
    errno = ENOSPC;
    return -1;
  }
  p.text.append(data, size);
  return static_cast<ssize_t>(size);
}

}  // namespace

class MemoryOutput : public OutputFile {
 public:
  MemoryOutput(MemoryFiles& files, std::string name, std::size_t limit, bool readBack)
      : files_(files), name_(std::move(name)), pending_{std::string(), limit}, readBack_(readBack) {
    cookie_io_functions_t io{};
    io.write = writePending;
    // The stream keeps the address of pending_, so this object must stay where it was built.
    f_ = fopencookie(&pending_, "w", io);
  }
  ~MemoryOutput() override {
    if (f_) std::fclose(f_);
  }
  std::FILE* stream() override { return f_; }
  bool commit() override {
    bool ok = std::fflush(f_) == 0 && !std::ferror(f_);
    // fclose stands before ok so that it runs even after a failed flush.
    ok = std::fclose(f_) == 0 && ok;
    f_ = nullptr;
    // After a failure, an earlier text under this name stays as it was.
    if (ok) files_.written_[name_] = std::move(pending_.text);
    return ok;
  }
  bool restart() override {
    // Flushed first, or bytes still buffered would land in the text after it was cleared.
    if (std::fflush(f_) != 0) return false;
    pending_.text.clear();
    return true;
  }
  bool readsBack() const override { return readBack_; }
  bool readBack(std::size_t offset, char* into, std::size_t size, std::size_t& got) override {
    if (!readBack_ || !f_ || std::fflush(f_) != 0) return false;
    const std::string& t = pending_.text;
    // With 10 bytes held, offset 8 and size 4 give 2; the test keeps copy from throwing past the
    // end.
    got = offset < t.size() ? t.copy(into, size, offset) : 0;
    return true;
  }
  bool opened() const { return f_ != nullptr; }

 private:
  MemoryFiles& files_;
  std::string name_;
  Pending pending_;
  bool readBack_;
  std::FILE* f_ = nullptr;
};

std::FILE* MemoryFiles::openRead(const std::string& path) {
  if (folders_.count(path)) return std::fopen("/", "r");  // a folder opens, and fails to read
  // Committed outputs are not looked up here, only texts given to add.
  auto it = readable_.find(path);
  return it == readable_.end() ? nullptr : openBytes(it->second);
}

std::FILE* MemoryFiles::openRegular(const std::string& path) {
  // Checked first, since openRead gives a stream for a folder.
  if (folders_.count(path)) return nullptr;
  return openRead(path);
}

std::unique_ptr<OutputFile> MemoryFiles::create(const std::string& path) {
  if (folders_.count(path)) return nullptr;
  auto file = std::make_unique<MemoryOutput>(*this, path, failAfter, readBack);
  if (!file->opened()) return nullptr;
  return file;
}

bool MemoryFiles::sameFile(const std::string& a, const std::string& b) {
  return a == b && (readable_.count(a) || written_.count(a));
}

const std::string* MemoryFiles::written(const std::string& name) const {
  auto it = written_.find(name);
  return it == written_.end() ? nullptr : &it->second;
}

}  // namespace qvn
