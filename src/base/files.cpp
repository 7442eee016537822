// The real file system behind a run.
// A country file is opened without waiting on a FIFO, and taken only when it is a regular file.
#include "base/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qvn {

std::FILE* FileSystem::openRead(const std::string& path) { return std::fopen(path.c_str(), "r"); }

std::FILE* FileSystem::openRegular(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st;
  std::FILE* f = nullptr;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0)
    f = ::fdopen(fd, "r");
  if (!f) ::close(fd);
  return f;
}

std::unique_ptr<OutputFile> FileSystem::create(const std::string& path) {
  return createOutputFile(path);
}

bool FileSystem::sameFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  if (stat(a.c_str(), &sa) != 0 || stat(b.c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

std::string resolvePath(const std::string& workdir, const std::string& name) {
  if (name.empty() || name[0] == '/' || workdir.empty() || workdir == ".") return name;
  return workdir + "/" + name;
}

FileSystem& realFileSystem() {
  static FileSystem fs;  // stateless
  return fs;
}

}  // namespace qvn
