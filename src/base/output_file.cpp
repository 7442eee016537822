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

// The signals whose default action ends the program and that a handler can catch, but for
// the faults of the program itself (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS),
// whose handlers a sanitizer build keeps; the real-time signals are added where they are used.
constexpr int kEndingSignals[] = {SIGINT,    SIGTERM, SIGHUP,  SIGPIPE, SIGQUIT,
                                  SIGALRM,   SIGUSR1, SIGUSR2, SIGXFSZ, SIGXCPU,
                                  SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSTKFLT};

sigset_t endingSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : kEndingSignals) sigaddset(&set, sig);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) sigaddset(&set, sig);
  return set;
}

// Holds back the ending signals while a hidden name exists only for a moment.
class SignalsHeld {
 public:
  SignalsHeld() {
    const sigset_t set = endingSignals();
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

// A stream (a device, a FIFO, a descriptor of the process): written into a spool meanwhile and
// copied into the stream when it is put in place, or straight into where no spool can be had.
class StreamFile : public OutputFile {
 public:
  StreamFile(std::FILE* stream, std::FILE* spool) : stream_(stream), spool_(spool) {}
  ~StreamFile() override {
    if (spool_) std::fclose(spool_);  // an unnamed file: it vanishes
    if (stream_) std::fclose(stream_);
  }
  std::FILE* stream() override { return spool_ ? spool_ : stream_; }
  bool isStream() const override { return true; }
  bool finish() override {
    if (!spool_) {
      const bool ok = std::fflush(stream_) == 0 && !std::ferror(stream_);
      return closeStream() && ok;
    }
    finished_ = std::fflush(spool_) == 0 && !std::ferror(spool_);
    return finished_;
  }
  bool putInPlace() override {
    if (!spool_) return stream_ == nullptr;  // written straight in, and closed by finish()
    bool ok = finished_ && copySpool();
    std::fclose(spool_);
    spool_ = nullptr;
    return closeStream() && ok;
  }
  bool restart() override {
    return spool_ && std::fflush(spool_) == 0 && ::ftruncate(::fileno(spool_), 0) == 0 &&
           std::fseek(spool_, 0, SEEK_SET) == 0;
  }
  bool readsBack() const override { return spool_ != nullptr; }
  bool readBack(std::size_t offset, char* into, std::size_t size, std::size_t& got) override {
    return spool_ && readAt(spool_, offset, into, size, got);
  }

 private:
  bool closeStream() {
    const bool ok = std::fclose(stream_) == 0;
    stream_ = nullptr;
    return ok;
  }
  bool copySpool() {
    char block[1 << 16];
    std::size_t got = 0;
    for (std::size_t at = 0;; at += got) {
      if (!readAt(spool_, at, block, sizeof block, got)) return false;
      if (got == 0) break;
      if (std::fwrite(block, 1, got, stream_) != got) return false;
    }
    return std::fflush(stream_) == 0 && !std::ferror(stream_);
  }
  static bool readAt(std::FILE* f, std::size_t offset, char* into, std::size_t size,
                     std::size_t& got) {
    if (std::fflush(f) != 0) return false;
    ssize_t n;
    do {
      n = ::pread(::fileno(f), into, size, static_cast<off_t>(offset));
    } while (n < 0 && errno == EINTR);
    if (n < 0) return false;
    got = static_cast<std::size_t>(n);
    return true;
  }

  std::FILE* stream_;
  std::FILE* spool_;
  bool finished_ = false;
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
  bool finish() override {
    bool ok = std::fflush(f_) == 0 && !std::ferror(f_);
    if (ok && temporary_.empty()) ok = linkUnnamed();
    ok = std::fclose(f_) == 0 && ok;
    f_ = nullptr;
    if (!ok) discardTemporary();
    return ok;
  }
  // Puts the file of the hidden name in the target's place, by a rename over it: a file system
  // such as ext4 then writes the new file's blocks out before the name moves, so that even a
  // power loss leaves the older file or the new one whole, never an empty one.
  bool putInPlace() override {
    if (f_ || temporary_.empty()) return false;  // not finished, or finished in vain
    bool ok;
    {
      SignalsHeld held;
      ok = std::rename(temporary_.c_str(), target_.c_str()) == 0;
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

std::string fileNamed(const std::string& path) { return followLinks(path); }

int descriptorOfName(const std::string& path) {
  const std::string target = followLinks(path);
  if (target.empty()) return -1;
  // Where /dev has them as names of their own rather than links into /proc.
  const char* const standard[] = {"/dev/stdin", "/dev/stdout", "/dev/stderr"};
  for (int fd = 0; fd < 3; ++fd) {
    if (target == standard[fd]) return fd;
  }
  char folder[PATH_MAX];
  if (::realpath(folderOf(target).c_str(), folder) == nullptr) return -1;
  const std::string own = "/proc/" + std::to_string(::getpid()) + "/";
  const std::string in(folder);
  const bool ownFolder = in == own + "fd" || (in.rfind(own + "task/", 0) == 0 && in.size() > 3 &&
                                              in.compare(in.size() - 3, 3, "/fd") == 0);
  if (!ownFolder) return -1;
  const std::string base = baseOf(target);
  if (base.empty() || base.size() > 9 || base.find_first_not_of("0123456789") != std::string::npos)
    return -1;
  return std::stoi(base);
}

namespace {

// A spool for a stream's text: an unnamed file in the system's temporary folder; nullptr where
// none can be had.
std::FILE* newSpool() {
  std::FILE* spool = std::tmpfile();
  if (spool) (void)std::setvbuf(spool, nullptr, _IONBF, 0);
  return spool;
}

std::unique_ptr<OutputFile> streamFile(int fd) {
  std::FILE* f = ::fdopen(fd, "w");
  if (!f) {
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<StreamFile>(f, newSpool());
}

// True when the last name of target is longer than its folder takes.
bool nameTooLong(const std::string& target) {
  const long most = ::pathconf(folderOf(target).c_str(), _PC_NAME_MAX);
  return most > 0 && baseOf(target).size() > static_cast<std::size_t>(most);
}

}  // namespace

std::unique_ptr<OutputFile> createOutputFile(const std::string& path, bool unnamed) {
  // A descriptor of the process: written through it, at its position, in its append mode.
  if (const int descriptor = descriptorOfName(path); descriptor >= 0) {
    if (::fcntl(descriptor, F_GETFD) < 0) return nullptr;
    const int fd = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 3);
    return fd < 0 ? nullptr : streamFile(fd);
  }
  const std::string target = followLinks(path);
  if (target.empty()) return nullptr;
  struct stat st;
  const bool exists = ::stat(target.c_str(), &st) == 0;
  // A device, a FIFO, a terminal, or a stream link under /proc: the text goes into it as into
  // any stream.
  if (exists && (!S_ISREG(st.st_mode) || inProcFolder(target))) {
    const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
    return fd < 0 ? nullptr : streamFile(fd);
  }
  if (nameTooLong(target)) {
    errno = ENAMETOOLONG;
    return nullptr;
  }
  // An existing file that may not be written is not replaced either.
  if (exists && ::access(target.c_str(), W_OK) != 0) return nullptr;
  const mode_t mode = exists ? (st.st_mode & 07777) : (0666 & ~currentUmask());
  std::string temporary;
  const int fd = openNewFile(target, mode, unnamed, temporary);
  if (fd < 0) return nullptr;
  const int slot = temporary.empty() ? -1 : holdTemporary(temporary);
  // The mode given at creation is cut by the umask; an existing file's bits are set whole, after
  // its owner, since a change of owner clears the setuid and setgid bits.
  if (exists) {
    if (::geteuid() == 0) (void)::fchown(fd, st.st_uid, st.st_gid);
    (void)::fchmod(fd, mode);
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

void holdEndingSignals() {
  const sigset_t set = endingSignals();
  sigprocmask(SIG_BLOCK, &set, nullptr);
}

void removeTemporariesOnSignals() {
  const sigset_t set = endingSignals();
  for (int sig = 1; sig < NSIG; ++sig) {
    if (sigismember(&set, sig) != 1) continue;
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
