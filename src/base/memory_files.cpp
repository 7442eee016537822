// The in-memory files: reads through fmemopen, writes through a stream whose writes land in a
// text of its own and are put under the file's name only when the file is committed.
#include "base/memory_files.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace qvn {

namespace {

// An empty text is read from /dev/null because fmemopen may refuse a size of zero. The stream
// reads the caller's bytes in place, so they must outlive it; mode "r" keeps the const_cast from
// leading to a write.
std::FILE* openBytes(std::string_view bytes) {
  if (bytes.empty()) return std::fopen("/dev/null", "r");
  return fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "r");
}

// A stream's bytes read once: a cookie stream without a seek.
struct StreamBytes {
  std::string_view bytes;
  std::size_t at = 0;
};

// Gives what is left when that is less than asked: with 10 bytes and at = 8, a request for 4096
// copies 2, and the next call returns 0, which stdio takes as the end of the file.
ssize_t readStream(void* cookie, char* into, std::size_t size) {
  StreamBytes& s = *static_cast<StreamBytes*>(cookie);
  const std::size_t n = std::min(size, s.bytes.size() - s.at);
  std::memcpy(into, s.bytes.data() + s.at, n);
  s.at += n;
  return static_cast<ssize_t>(n);
}

int closeStream(void* cookie) {
  delete static_cast<StreamBytes*>(cookie);
  return 0;
}

std::FILE* openStream(std::string_view bytes) {
  cookie_io_functions_t io{};
  io.read = readStream;
  io.close = closeStream;
  auto* cookie = new StreamBytes{bytes};
  std::FILE* f = fopencookie(cookie, "r", io);
  // Without a stream no fclose will ever reach closeStream, so the cookie is freed here.
  if (!f) delete cookie;
  return f;
}

struct Pending {
  std::string text;
  std::size_t limit;
};

// Takes a block whole or not at all: with a limit of 10 and 8 bytes held, a block of 3 is refused
// and the 8 stay, while a block of 2 still fits. As stdio buffers, a refusal may show only at a
// flush or at the close.
ssize_t writePending(void* cookie, const char* data, std::size_t size) {
  Pending& p = *static_cast<Pending*>(cookie);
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
    // The stream keeps the address of pending_, so this object must stay where it is while the
    // stream is open.
    f_ = fopencookie(&pending_, "w", io);
  }
  ~MemoryOutput() override {
    if (f_) std::fclose(f_);
  }
  std::FILE* stream() override { return f_; }
  bool finish() override {
    bool ok = std::fflush(f_) == 0 && !std::ferror(f_);
    // fclose stands before ok so that the stream is closed even after a failed flush.
    ok = std::fclose(f_) == 0 && ok;
    f_ = nullptr;
    finished_ = ok;
    return ok;
  }
  bool putInPlace() override {
    if (!finished_ || name_ == files_.failsToPutInPlace) return false;
    // A second call then returns false, so a text is not appended to standardOutput twice.
    finished_ = false;
    if (isStream()) {
      files_.standardOutput += pending_.text;
    } else {
      files_.written_[name_] = std::move(pending_.text);
    }
    return true;
  }
  bool isStream() const override { return MemoryFiles::namesStandardOutput(name_); }
  bool restart() override {
    // Flushed before the clear, or bytes still in the stream's buffer would land in front of the
    // new text.
    if (std::fflush(f_) != 0) return false;
    pending_.text.clear();
    return true;
  }
  bool readsBack() const override { return readBack_; }
  bool readBack(std::size_t offset, char* into, std::size_t size, std::size_t& got) override {
    if (!readBack_ || !f_ || std::fflush(f_) != 0) return false;
    const std::string& t = pending_.text;
    // string::copy throws for an offset beyond the end, hence the test. Of 5 bytes, offset 3 gives
    // 2 and offset 5 gives 0.
    got = offset < t.size() ? t.copy(into, size, offset) : 0;
    return true;
  }
  bool opened() const { return f_ != nullptr; }

 private:
  MemoryFiles& files_;
  std::string name_;
  Pending pending_;
  bool readBack_;
  bool finished_ = false;
  std::FILE* f_ = nullptr;
};

bool MemoryFiles::namesStandardOutput(const std::string& name) {
  return name == "/dev/stdout" || name == "/dev/fd/1" || name == "/proc/self/fd/1";
}

std::string MemoryFiles::fileOf(const std::string& name) const {
  std::string plain = std::filesystem::path(name).lexically_normal().string();
  // The bound ends a loop of links. Each lookup uses the plain form, so a link added as "./a"
  // would not be found.
  for (int hop = 0; hop < 8; ++hop) {
    auto link = links_.find(plain);
    if (link == links_.end()) break;
    plain = std::filesystem::path(link->second).lexically_normal().string();
  }
  return plain;
}

FileIdentity MemoryFiles::identify(const std::string& path) {
  FileIdentity id;
  if (namesStandardOutput(path)) {
    id.descriptor = 1;  // open, as a run's standard output always is here
    id.resolved = "descriptor 1";
    id.exists = true;
    id.device = ~std::uint64_t{0};
    id.inode = 1;
  } else {
    id.resolved = fileOf(path);
  }
  return id;
}

std::FILE* MemoryFiles::openRead(const std::string& name) {
  const std::string path = fileOf(name);
  if (folders_.count(path)) return std::fopen("/", "r");  // a folder opens, and fails to read
  if (auto stream = streams_.find(path); stream != streams_.end()) {
    // A stream reads once: opened again it gives what was not yet read, here nothing.
    if (!streamsOpened_.insert(path).second) return openBytes({});
    return openStream(stream->second);
  }
  auto it = readable_.find(path);
  return it == readable_.end() ? nullptr : openBytes(it->second);
}

std::FILE* MemoryFiles::openRegular(const std::string& name) {
  const std::string path = fileOf(name);
  if (folders_.count(path) || streams_.count(path)) return nullptr;
  return openRead(path);
}

std::unique_ptr<OutputFile> MemoryFiles::create(const std::string& name) {
  // A link that leads to /dev/stdout resolves to that name, so isStream() holds for it too.
  const std::string path = namesStandardOutput(name) ? name : fileOf(name);
  if (folders_.count(path)) return nullptr;
  auto file = std::make_unique<MemoryOutput>(*this, path, failAfter, readBack);
  if (!file->opened()) return nullptr;
  return file;
}

bool MemoryFiles::sameFile(const std::string& a, const std::string& b) {
  const std::string file = fileOf(a);
  // Equal names are not enough: the file must have been added or committed.
  return file == fileOf(b) && (readable_.count(file) || written_.count(file));
}

const std::string* MemoryFiles::written(const std::string& name) const {
  auto it = written_.find(fileOf(name));
  return it == written_.end() ? nullptr : &it->second;
}

}  // namespace qvn
