// The real file system behind a run.
// A country file is opened without waiting on a FIFO, and taken only when it is a regular file.
#include "base/files.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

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

bool sameFile(const FileIdentity& a, const FileIdentity& b) {
  if (a.descriptor >= 0 && a.descriptor == b.descriptor) return true;
  if (a.exists && b.exists) return a.device == b.device && a.inode == b.inode;
  return !a.resolved.empty() && a.resolved == b.resolved;
}

namespace {

// The real path of a name whose last part need not exist: its folder's real path and the last
// name; lexically made whole where the folder does not exist either.
std::string resolvedName(const std::string& target) {
  namespace fs = std::filesystem;
  const fs::path path = fs::path(target).lexically_normal();
  fs::path folder = path.parent_path(), last = path.filename();
  if (last.empty() || last == "." || last == "..") {
    folder = path;
    last.clear();
  }
  if (folder.empty()) folder = ".";
  char real[PATH_MAX];
  fs::path base = ::realpath(folder.c_str(), real) ? fs::path(real) : fs::absolute(folder);
  return (last.empty() ? base : base / last).lexically_normal().string();
}

}  // namespace

FileIdentity FileSystem::identify(const std::string& path) {
  FileIdentity id;
  struct stat st;
  id.descriptor = descriptorOfName(path);
  if (id.descriptor >= 0) {
    id.resolved = "descriptor " + std::to_string(id.descriptor);
    id.exists = ::fstat(id.descriptor, &st) == 0;
  } else {
    const std::string target = fileNamed(path);
    if (target.empty()) return id;
    id.resolved = resolvedName(target);
    id.exists = ::stat(target.c_str(), &st) == 0;
  }
  if (id.exists) {
    id.device = st.st_dev;
    id.inode = st.st_ino;
  }
  return id;
}

void FileSystem::holdSignals() { holdEndingSignals(); }

std::string resolvePath(const std::string& workdir, const std::string& name) {
  if (name.empty() || name[0] == '/' || workdir.empty() || workdir == ".") return name;
  return workdir + "/" + name;
}

FileSystem& realFileSystem() {
  static FileSystem fs;  // stateless
  return fs;
}

}  // namespace qvn
