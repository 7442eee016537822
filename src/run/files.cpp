// The real file system behind a run.
#include "run/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qvn {

std::FILE* FileSystem::openRead(const std::string& path) { return std::fopen(path.c_str(), "r"); }

std::FILE* FileSystem::openWrite(const std::string& path, bool emptyFirst) {
  if (emptyFirst) return std::fopen(path.c_str(), "w");
  // The permissions of a new file are those fopen gives: 0666 less the umask.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  std::FILE* f = ::fdopen(fd, "w");  // "w" on a descriptor empties nothing
  if (!f) ::close(fd);
  return f;
}

void cutToWritten(std::FILE* f) {
  if (std::fflush(f) != 0) return;
  const int fd = ::fileno(f);
  struct stat st;
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return;
  const off_t written = ::ftello(f);
  if (written >= 0 && written < st.st_size) (void)::ftruncate(fd, written);
}

bool FileSystem::sameFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  if (stat(a.c_str(), &sa) != 0 || stat(b.c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

FileSystem& realFileSystem() {
  static FileSystem fs;  // stateless
  return fs;
}

}  // namespace qvn
