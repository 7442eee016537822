// An output file replaced whole or not at all: written as a new file in the target's folder and
// renamed over the target at the end, so an older file of that name stays until then.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

namespace qvn {

// A file being written. A file not committed is discarded when it goes: the new bytes vanish
// and an older file of its name is untouched.
class OutputFile {
 public:
  virtual ~OutputFile() = default;
  // Where the text goes. The stream stays owned by the file; do not close it.
  virtual std::FILE* stream() = 0;
  // Flushes and closes the stream and puts the file in place. False when any write, the flush,
  // the close or the rename failed: the new file is then removed and an older one stays.
  virtual bool commit() = 0;
  // Empties the file to write it again from its start. False where that cannot be: a device or
  // a FIFO written straight into.
  virtual bool restart() = 0;
  // Whether what was written can be read back before the commit: not from a file written
  // straight into.
  virtual bool readsBack() const { return false; }
  // Reads back what was written, from `offset` on: up to `size` bytes into `into`, how many in
  // `got` (0 past the end). False where the file does not read back or the read failed.
  virtual bool readBack(std::size_t offset, char* into, std::size_t size, std::size_t& got) {
    (void)offset, (void)into, (void)size, (void)got;
    return false;
  }
};

// Opens a replacement for the file at path:
// - a new or existing regular file (also behind a symbolic link, whose target is replaced and
//   the link kept) is written to an unnamed file in its folder, or where the file system has
//   none, to a hidden temporary name beside it, removed again if a signal ends the program
//   (see removeTemporariesOnSignals); an existing file's permission bits are kept, a new one
//   follows the umask;
// - an existing file that is not a regular file (a device such as /dev/stdout or /dev/null, a
//   FIFO, a terminal) is written straight into.
// Returns nullptr, with errno set, when the file cannot be created (a missing or read-only
// folder, a folder given as the name, an existing file that may not be written).
// unnamed false writes under a hidden name even where an unnamed file could be had (tests).
std::unique_ptr<OutputFile> createOutputFile(const std::string& path, bool unnamed = true);

// Installs the program's handlers for SIGINT, SIGTERM, SIGHUP and SIGPIPE: each removes the
// hidden temporary files of the output files not yet committed, then ends the program by the
// same signal, so its exit status stays the conventional 128 + the signal's number. The
// temporary names are the one piece of process-wide state, since a handler can reach no other.
void removeTemporariesOnSignals();

}  // namespace qvn
