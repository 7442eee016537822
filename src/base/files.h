// How a run opens its files: the log and the country file for reading, the report for
// writing. Tests and the fuzzer put files in memory; the program uses the real file system.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "base/output_file.h"

namespace qvn {

// What a name stands for, to tell whether two names name one file, also one not there yet.
struct FileIdentity {
  // The real path of the name's folder and its last name, symbolic links followed; empty when
  // the name cannot be resolved at all (links that loop).
  std::string resolved;
  int descriptor = -1;  // the process's open descriptor the name stands for (/dev/stdout: 1)
  bool exists = false;  // an existing file, whose device and inode follow
  std::uint64_t device = 0, inode = 0;
};

// True when two identities are of one file: the same descriptor, the same existing file (same
// device and inode), or, where either is not there yet, the same resolved name.
bool sameFile(const FileIdentity& a, const FileIdentity& b);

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
  // What path stands for, whether or not it exists.
  virtual FileIdentity identify(const std::string& path);
  // Holds the signals that end the program off until it ends (see holdEndingSignals).
  virtual void holdSignals();
};

// The real file system.
FileSystem& realFileSystem();

// A path as a run opens it: an absolute name as it stands, any other in the working folder.
std::string resolvePath(const std::string& workdir, const std::string& name);

}  // namespace qvn
