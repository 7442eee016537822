// The real file system behind a run.
#include "run/files.h"

#include <sys/stat.h>

namespace qvn {

std::FILE* FileSystem::openRead(const std::string& path) { return std::fopen(path.c_str(), "r"); }

std::FILE* FileSystem::openWrite(const std::string& path) { return std::fopen(path.c_str(), "w"); }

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
