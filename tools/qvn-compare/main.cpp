// qvn-compare: argv and the real console and files turned into one run of the comparison.
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/files.h"
#include "base/output_file.h"
#include "compare_run.h"

int main(int argc, char** argv) {
  // A log's model (its dupe sheet, tables and split) is a few large blocks, allocated and freed
  // once a log. Kept in the threads' heaps rather than mapped and unmapped each time, the pages
  // of one log are those of the next: no page faults and no unmapping, whose locks every thread
  // of the pool would share.
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  qvn::removeTemporariesOnSignals();
  std::vector<std::string> args(argv + 1, argv + argc);
  qvn::FileSink out(stdout, true), err(stderr);
  qvn::compare::CompareIo io{out, err, isatty(STDERR_FILENO) == 1, qvn::realFileSystem(), "."};
  const int status = qvn::compare::runCompare(args, io);
  out.finish();
  return status;
}
