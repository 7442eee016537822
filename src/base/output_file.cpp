// The whole-or-nothing output file on Linux: an unnamed file (O_TMPFILE) linked in under a
// hidden name and renamed over the target, or a hidden temporary file where that is refused.
#include "base/output_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace qvn {

namespace {

// The hidden temporary names of uncommitted files, for the signal handler. A slot is in use
// while its flag is set; the handler reads only the flags and the names.
constexpr int kTemporarySlots = 8;
char temporaryNames[kTemporarySlots][PATH_MAX];
std::atomic<bool> temporaryInUse[kTemporarySlots];

int holdTemporary(const std::string& name) {
  if (name.size() >= PATH_MAX) return -1;
  for (int i = 0; i < kTemporarySlots; ++i) {
    if (temporaryInUse[i].load()) continue;
    std::memcpy(temporaryNames[i], name.c_str(), name.size() + 1);
    temporaryInUse[i].store(true);
    return i;
  }
  return -1;
}

void releaseTemporary(int slot) {
  if (slot >= 0) temporaryInUse[slot].store(false);
}

extern "C" void removeTemporariesAndEnd(int signal) {
  for (int i = 0; i < kTemporarySlots; ++i) {
    if (temporaryInUse[i].load()) ::unlink(temporaryNames[i]);
  }
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

// Holds back the ending signals while a hidden name exists only for a moment.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t set;
    sigemptyset(&set);
    for (int sig : kEndingSignals) sigaddset(&set, sig);
    sigprocmask(SIG_BLOCK, &set, &old_);
  }
  ~SignalsHeld() { sigprocmask(SIG_SETMASK, &old_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t old_;
};

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// True when the folder of path is under /proc, where the links of /dev/stdout and /dev/fd lead:
// those name open streams, not files of a folder.
bool inProcFolder(const std::string& path) {
  char folder[PATH_MAX];
  return ::realpath(folderOf(path).c_str(), folder) != nullptr &&
         std::strncmp(folder, "/proc/", 6) == 0;
}

// The file a name stands for: symbolic links followed to their last target, which need not
// exist yet, but not into the stream links under /proc. Empty when the links loop.
std::string followLinks(std::string path) {
  for (int hop = 0; hop < 40; ++hop) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode) || inProcFolder(path)) return path;
    char target[PATH_MAX];
    const ssize_t n = ::readlink(path.c_str(), target, sizeof target - 1);
    if (n < 0) return path;
    target[n] = '\0';
    path = target[0] == '/' ? std::string(target) : folderOf(path) + "/" + target;
  }
  errno = ELOOP;
  return {};
}

// A hidden name beside the target, new for each try: ".report.txt.qvn-1a2b3c".
std::string hiddenName(const std::string& folder, const std::string& base, unsigned attempt) {
  static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  unsigned long v = static_cast<unsigned long>(::getpid()) * 2654435761UL ^
                    static_cast<unsigned long>(std::time(nullptr)) ^ (attempt * 40503UL);
  std::string tag;
  for (int i = 0; i < 8; ++i, v /= 36) tag += digits[v % 36];
  // Cut so that the hidden name stays within a file name's 255 bytes.
  return folder + "/." + base.substr(0, 200) + ".qvn-" + tag;
}

mode_t currentUmask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

// An existing file that is not a regular one, written straight into.
class DirectFile : public OutputFile {
 public:
  explicit DirectFile(std::FILE* f) : f_(f) {}
  ~DirectFile() override {
    if (f_) std::fclose(f_);
  }
  std::FILE* stream() override { return f_; }
  bool commit() override {
    bool ok = std::fflush(f_) == 0 && !std::ferror(f_);
    ok = std::fclose(f_) == 0 && ok;
    f_ = nullptr;
    return ok;
  }
  bool restart() override { return false; }

 private:
  std::FILE* f_;
};

// A new file in the target's folder, renamed over the target at commit.
class ReplacingFile : public OutputFile {
 public:
  ReplacingFile(std::FILE* f, std::string target, std::string temporary, int slot)
      : f_(f), target_(std::move(target)), temporary_(std::move(temporary)), slot_(slot) {}
  ~ReplacingFile() override {
    if (f_) std::fclose(f_);  // an unnamed file vanishes with its descriptor
    discardTemporary();
  }
  std::FILE* stream() override { return f_; }
  bool restart() override {
    return std::fflush(f_) == 0 && ::ftruncate(::fileno(f_), 0) == 0 &&
           std::fseek(f_, 0, SEEK_SET) == 0;
  }
  bool readsBack() const override { return true; }
  bool readBack(std::size_t offset, char* into, std::size_t size, std::size_t& got) override {
    if (!f_ || std::fflush(f_) != 0) return false;
    ssize_t n;
    do {
      n = ::pread(::fileno(f_), into, size, static_cast<off_t>(offset));
    } while (n < 0 && errno == EINTR);
    if (n < 0) return false;
    got = static_cast<std::size_t>(n);
    return true;
  }
  bool commit() override {
    bool ok = std::fflush(f_) == 0 && !std::ferror(f_);
    if (ok && temporary_.empty()) ok = linkUnnamed();
    ok = std::fclose(f_) == 0 && ok;
    f_ = nullptr;
    if (ok) {
      SignalsHeld held;
      ok = putInPlace();
      if (ok) {
        releaseTemporary(slot_);
        slot_ = -1;
        temporary_.clear();
      }
    }
    discardTemporary();
    return ok;
  }

 private:
  // Puts the file of the hidden name in the target's place, by a rename over it: a file system
  // such as ext4 then writes the new file's blocks out before the name moves, so that even a
  // power loss leaves the older file or the new one whole, never an empty one.
  bool putInPlace() { return std::rename(temporary_.c_str(), target_.c_str()) == 0; }

  // Gives the unnamed file a hidden name beside the target, for the rename.
  bool linkUnnamed() {
    const std::string fdPath = "/proc/self/fd/" + std::to_string(::fileno(f_));
    const std::string folder = folderOf(target_), base = baseOf(target_);
    SignalsHeld held;  // released only once the name is held for the handler
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
      std::string name = hiddenName(folder, base, attempt);
      if (::linkat(AT_FDCWD, fdPath.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) != 0 &&
          ::linkat(::fileno(f_), "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) != 0) {
        if (errno == EEXIST) continue;
        return false;
      }
      slot_ = holdTemporary(name);
      temporary_ = std::move(name);
      return true;
    }
    return false;
  }
  void discardTemporary() {
    if (temporary_.empty()) return;
    ::unlink(temporary_.c_str());
    releaseTemporary(slot_);
    slot_ = -1;
    temporary_.clear();
  }

  std::FILE* f_;
  std::string target_;
  std::string temporary_;  // the hidden name, once the file has one
  int slot_;
};

// Opens the new file's descriptor: unnamed where the folder's file system allows it, else under
// a hidden name, which is returned in temporary.
int openNewFile(const std::string& target, mode_t mode, bool unnamed, std::string& temporary) {
  const std::string folder = folderOf(target);
  // Opened to read too, so that the HTML report can read the report back from it.
  int fd = unnamed ? ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode) : -1;
  if (fd >= 0) return fd;
  if (unnamed && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return -1;
  SignalsHeld held;  // until the name is held for the handler
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    std::string name = hiddenName(folder, baseOf(target), attempt);
    fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0) {
      temporary = std::move(name);
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

}  // namespace

std::unique_ptr<OutputFile> createOutputFile(const std::string& path, bool unnamed) {
  const std::string target = followLinks(path);
  if (target.empty()) return nullptr;
  struct stat st;
  const bool exists = ::stat(target.c_str(), &st) == 0;
  // A device, a FIFO, a terminal, or a stream link under /proc (such as /dev/stdout, which
  // leads there): the text goes straight in, as into any stream.
  if (exists && (!S_ISREG(st.st_mode) || inProcFolder(target))) {
    const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    std::FILE* f = ::fdopen(fd, "w");
    if (!f) {
      ::close(fd);
      return nullptr;
    }
    return std::make_unique<DirectFile>(f);
  }
  // An existing file that may not be written is not replaced either.
  if (exists && ::access(target.c_str(), W_OK) != 0) return nullptr;
  const mode_t mode = exists ? (st.st_mode & 07777) : (0666 & ~currentUmask());
  std::string temporary;
  const int fd = openNewFile(target, mode, unnamed, temporary);
  if (fd < 0) return nullptr;
  const int slot = temporary.empty() ? -1 : holdTemporary(temporary);
  // The mode given at creation is cut by the umask; an existing file's bits are set whole.
  if (exists) {
    (void)::fchmod(fd, mode);
    if (::geteuid() == 0) (void)::fchown(fd, st.st_uid, st.st_gid);
  } else if (!temporary.empty()) {
    (void)::fchmod(fd, mode);
  }
  std::FILE* f = ::fdopen(fd, "w");
  if (!f) {
    const int error = errno;
    ::close(fd);
    if (!temporary.empty()) ::unlink(temporary.c_str());
    releaseTemporary(slot);
    errno = error;
    return nullptr;
  }
  // Each write goes straight to the file: the report's sink writes whole blocks of 64 KiB from
  // the file's start, which the file system takes in large pieces, and the extra outputs write
  // their text at once. Through the stream's 4 KiB buffer a block would go as two writes.
  (void)std::setvbuf(f, nullptr, _IONBF, 0);
  return std::make_unique<ReplacingFile>(f, target, std::move(temporary), slot);
}

void removeTemporariesOnSignals() {
  for (int sig : kEndingSignals) {
    struct sigaction now;
    if (sigaction(sig, nullptr, &now) != 0) continue;
    if (now.sa_handler == SIG_IGN) continue;  // a signal ignored by the caller stays ignored
    struct sigaction act {};
    act.sa_handler = removeTemporariesAndEnd;
    sigemptyset(&act.sa_mask);
    act.sa_flags = SA_RESETHAND;
    sigaction(sig, &act, nullptr);
  }
}

}  // namespace qvn
