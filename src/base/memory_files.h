// Files held in memory, for the tests and the fuzzers: logs and country files read from texts,
// reports kept once committed, a write failure that can be set to happen part-way, a stream
// read once, two names of one file, and standard output as an output.
#pragma once

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "base/files.h"

namespace qvn {

class MemoryFiles : public FileSystem {
 public:
  // Texts readable under a name; a view must outlive the runs that read it.
  void add(const std::string& name, std::string_view bytes) { readable_[name] = bytes; }
  // A folder: readable by name, but no regular file (opening it as one fails).
  void addFolder(const std::string& name) { folders_[name] = true; }
  // A stream under a name (a pipe, a FIFO): it reads once, front to back, and cannot seek.
  void addStream(const std::string& name, std::string_view bytes) { streams_[name] = bytes; }
  // Another name of a file: what is read or written under it is the file's.
  void addLink(const std::string& name, const std::string& file) { links_[name] = file; }

  // The names of standard output: an output under one of them lands in standardOutput, in the
  // order the outputs are put in place.
  static bool namesStandardOutput(const std::string& name);
  std::string standardOutput;
  // Set once a run holds the ending signals off.
  bool signalsHeld = false;
  // The name of a file that cannot be put in place (a rename that fails), or empty.
  std::string failsToPutInPlace;

  std::FILE* openRead(const std::string& path) override;
  std::FILE* openRegular(const std::string& path) override;
  std::unique_ptr<OutputFile> create(const std::string& path) override;
  bool sameFile(const std::string& a, const std::string& b) override;
  FileIdentity identify(const std::string& path) override;
  void holdSignals() override { signalsHeld = true; }

  // The committed text of a file written, or nullptr when none was committed under that name.
  const std::string* written(const std::string& name) const;
  std::size_t writtenCount() const { return written_.size(); }
  // Puts a file in place as an older version of a written one.
  void putWritten(const std::string& name, std::string text) { written_[name] = std::move(text); }

  // Every file created from now on fails its writes once it holds this many bytes.
  std::size_t failAfter = static_cast<std::size_t>(-1);
  // Whether files created from now on can be read back before their commit (a device written
  // straight into cannot).
  bool readBack = true;

 private:
  friend class MemoryOutput;
  // The file a name stands for: links followed, the name made plain ("./a" is "a").
  std::string fileOf(const std::string& name) const;
  std::map<std::string, std::string_view> readable_;
  std::map<std::string, std::string_view> streams_;
  std::map<std::string, std::string> links_;
  std::set<std::string> streamsOpened_;
  std::map<std::string, bool> folders_;
  std::map<std::string, std::string> written_;
};

}  // namespace qvn
