// Files served from memory for the fuzz targets: the log and the country file are read from
// the fuzz input itself, the report goes to a growing memory buffer. Nothing touches the disk.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "run/files.h"

namespace qvn::fuzz {

// A read-only stream over bytes that outlive it; an empty text reads as an empty file.
inline std::FILE* openBytes(std::string_view bytes) {
  if (bytes.empty()) return std::fopen("/dev/null", "r");
  return fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "r");
}

class MemoryFiles : public FileSystem {
 public:
  struct File {
    std::string name;
    std::string_view bytes;
  };
  std::vector<File> readable;

  ~MemoryFiles() override {
    for (Written& w : written_) std::free(w.data);  // the run has closed every stream
  }

  std::FILE* openRead(const std::string& path) override {
    for (const File& f : readable) {
      if (f.name == path) return openBytes(f.bytes);
    }
    return nullptr;
  }

  std::FILE* openWrite(const std::string&, bool) override {
    written_.push_back(Written{});
    return open_memstream(&written_.back().data, &written_.back().size);
  }

  bool sameFile(const std::string&, const std::string&) override { return false; }

  // The text of the n-th file written (valid once the run has closed it).
  std::string_view writtenText(std::size_t n) const {
    if (n >= written_.size() || written_[n].data == nullptr) return {};
    return std::string_view(written_[n].data, written_[n].size);
  }
  std::size_t writtenCount() const { return written_.size(); }

 private:
  struct Written {
    char* data = nullptr;
    std::size_t size = 0;
  };
  std::deque<Written> written_;  // open_memstream keeps pointers into it: elements never move
};

}  // namespace qvn::fuzz
