// Files held in memory, for the tests and the fuzzers: logs and country files read from texts,
// reports kept once committed, and a write failure that can be set to happen part-way.
#pragma once

#include <cstdio>
#include <map>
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

  std::FILE* openRead(const std::string& path) override;
  std::FILE* openRegular(const std::string& path) override;
  std::unique_ptr<OutputFile> create(const std::string& path) override;
  bool sameFile(const std::string& a, const std::string& b) override;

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
  std::map<std::string, std::string_view> readable_;
  std::map<std::string, bool> folders_;
  std::map<std::string, std::string> written_;
};

}  // namespace qvn
