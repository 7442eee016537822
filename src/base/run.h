// One run of the analyzer: the store plus the console, the report file and the working folder
// in which the country file is looked for. Every operation takes the run as its one argument.
#pragma once

#include <string>

#include "base/console.h"
#include "base/files.h"
#include "base/store.h"

namespace qvn {

// What a record's reading tells the driver.
enum class RecordOutcome {
  kNext,     // the record is done; read the next line
  kFatal,    // a format error, a time out of sequence: go to the closing step
  kEndRead,  // no exchange layout fits the contest name: stop reading, write the report
  kOutOfOrder,  // --modern: the record is earlier than the one before; read the log sorted
};

struct Run {
  Store s;
  Console& console;
  FileSystem& fs;
  Sink* report = nullptr;  // the open report file
  std::string workdir;     // where relative file names and the country file are looked for

  Run(Console& c, std::string dir, FileSystem& files = realFileSystem())
      : console(c), fs(files), workdir(std::move(dir)) {}
  Sink& con() { return console.out; }
  Sink& rep() { return *report; }
};

// A path as the run opens it: an absolute name as it stands, any other in the working folder.
std::string resolvePath(const Run& run, const std::string& name);

}  // namespace qvn
