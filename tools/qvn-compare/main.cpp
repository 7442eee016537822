// qvn-compare: argv and the real console, files and folders turned into one run of the
// comparison or the cross-check.
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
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
  namespace fs = std::filesystem;
  io.listFolder = [](const std::string& path, std::vector<std::string>& names) {
    std::error_code ec;
    if (!fs::is_directory(path, ec)) return false;
    names.clear();
    for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      if (!name.empty() && name[0] != '.' && it->is_regular_file(ec)) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return true;
  };
  io.filesFromManyThreads = true;
  io.makeFolder = [](const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    return fs::is_directory(path, ec);
  };
  const int status = qvn::compare::runCompare(args, io);
  out.finish();
  return status;
}
