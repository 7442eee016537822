// How a run opens its files: the log and the country file for reading, the report for
// writing. Tests and the fuzzer put files in memory; the program uses the real file system.
#pragma once

#include <cstdio>
#include <string>

namespace qvn {

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Opens path for reading in text mode; nullptr when it cannot be opened.
  virtual std::FILE* openRead(const std::string& path);
  // Creates path, or empties it, for writing; nullptr when it cannot be opened.
  virtual std::FILE* openWrite(const std::string& path);
  // True when both names are existing files and name the same one (same device and inode).
  virtual bool sameFile(const std::string& a, const std::string& b);
};

// The real file system.
FileSystem& realFileSystem();

}  // namespace qvn
