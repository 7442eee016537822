// How a run opens its files: the log and the country file for reading, the report for
// writing. Tests and the fuzzer put files in memory; the program uses the real file system.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "base/output_file.h"

namespace qvn {

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Opens path for reading in text mode; nullptr when it cannot be opened.
  virtual std::FILE* openRead(const std::string& path);
  // Opens path for reading only when it is a regular file that can be read (not a folder, a
  // device or a FIFO); nullptr otherwise.
  virtual std::FILE* openRegular(const std::string& path);
  // Opens a replacement for the file at path, put in place only when it is committed;
  // nullptr when it cannot be created.
  virtual std::unique_ptr<OutputFile> create(const std::string& path);
  // True when both names are existing files and name the same one (same device and inode).
  virtual bool sameFile(const std::string& a, const std::string& b);
};

// The real file system.
FileSystem& realFileSystem();

// A path as a run opens it: an absolute name as it stands, any other in the working folder.
std::string resolvePath(const std::string& workdir, const std::string& name);

}  // namespace qvn
