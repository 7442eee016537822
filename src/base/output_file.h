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
  // Flushes and closes the stream and puts the file in place: finish() and then putInPlace().
  // False when any write, the flush, the close or the rename failed: the new file is then
  // removed and an older one stays.
  bool commit() { return finish() && putInPlace(); }
  // Flushes the stream and checks that every write landed, so that only the rename is left;
  // the stream is closed. False on a failed write: putInPlace then puts nothing in place.
  virtual bool finish() = 0;
  // After a finish() that succeeded: puts the new file in place (a rename; a stream written to
  // a spool is copied into the stream now). False when that failed: an older file then stays.
  virtual bool putInPlace() = 0;
  // True when the file is written into a stream (a device, a FIFO, standard output), where what
  // is put in place cannot be taken back.
  virtual bool isStream() const { return false; }
  // Empties the file to write it again from its start. False where that cannot be: a stream
  // written straight into, for want of a spool.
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
// - an existing file that is not a regular file (a device such as /dev/null, a FIFO, a
//   terminal) is opened at once and written at putInPlace, from a spool (an unnamed file in the
//   system's temporary folder) that takes the text meanwhile, or straight into where no spool
//   can be had;
// - a name of one of the process's open descriptors (/dev/stdout, /dev/fd/N, /proc/self/fd/N)
//   is written the same way through that descriptor, at its position and in its append mode,
//   never opened again from its start.
// Returns nullptr, with errno set, when the file cannot be created (a missing or read-only
// folder, a folder given as the name, a last name too long for its folder, an existing file
// that may not be written, a descriptor that is not open).
// unnamed false writes under a hidden name even where an unnamed file could be had (tests).
std::unique_ptr<OutputFile> createOutputFile(const std::string& path, bool unnamed = true);

// The file a name stands for: symbolic links followed to their last target, which need not
// exist yet, but not into the stream links under /proc. Empty when the links loop.
std::string fileNamed(const std::string& path);

// The descriptor that a name stands for: N for /dev/fd/N, /proc/self/fd/N and the process's
// own /proc/PID/fd/N, 0, 1 and 2 for /dev/stdin, /dev/stdout and /dev/stderr (also behind a
// symbolic link); -1 for any other name.
int descriptorOfName(const std::string& path);

// Installs the program's handlers for every signal that ends a program and can be caught
// (SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGQUIT, SIGALRM, SIGUSR1, SIGUSR2, SIGXFSZ, SIGXCPU,
// SIGVTALRM, SIGPROF, SIGIO, SIGPWR, SIGSTKFLT and the real-time signals; not the faults of
// the program itself, such as SIGSEGV): each removes the hidden temporary files of the output
// files not yet committed, then ends the program by the same signal, so its exit status stays
// the conventional 128 + the signal's number. The temporary names are the one piece of
// process-wide state, since a handler can reach no other. A signal the caller ignores stays
// ignored.
void removeTemporariesOnSignals();

// Holds those signals off from now until the program ends: a signal sent later stays pending
// and never arrives, so the run that puts its files in place ends as it would have without it.
void holdEndingSignals();

}  // namespace qvn
