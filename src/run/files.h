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
  // Opens path for writing from its start, creating it when it is missing; nullptr when it
  // cannot be opened. With emptyFirst false, an existing file keeps its bytes past what has been
  // written until the stream is closed through writtenLength(): rewriting pages in place costs a
  // fraction of freeing them and allocating new ones. emptyFirst empties the file at once.
  virtual std::FILE* openWrite(const std::string& path, bool emptyFirst);
  // True when both names are existing files and name the same one (same device and inode).
  virtual bool sameFile(const std::string& a, const std::string& b);
};

// Cuts a regular file written from its start to what has been written into it, so that a file
// rewritten in place ends where the new text ends. Other streams (a device, a pipe, memory) are
// left as they are.
void cutToWritten(std::FILE* f);

// The real file system.
FileSystem& realFileSystem();

}  // namespace qvn
