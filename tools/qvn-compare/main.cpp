// qvn-compare: argv and the real console and files turned into one run of the comparison.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/files.h"
#include "base/output_file.h"
#include "compare_run.h"

int main(int argc, char** argv) {
  qvn::removeTemporariesOnSignals();
  std::vector<std::string> args(argv + 1, argv + argc);
  qvn::FileSink out(stdout, true), err(stderr);
  qvn::compare::CompareIo io{out, err, isatty(STDERR_FILENO) == 1, qvn::realFileSystem(), "."};
  const int status = qvn::compare::runCompare(args, io);
  out.finish();
  return status;
}
