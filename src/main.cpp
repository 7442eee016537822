// The qvn program: turns the command line, the real console and the working folder into one
// run of the analyzer, and its result into the exit status.
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "base/console.h"
#include "base/output_file.h"
#include "run/driver.h"

int main(int argc, char** argv) {
  qvn::removeTemporariesOnSignals();
  std::vector<std::string> args(argv + 1, argv + argc);
  qvn::FileSink out(stdout), err(stderr);
  qvn::Console console{out, std::cin, isatty(STDOUT_FILENO) == 1, &err, isatty(STDERR_FILENO) == 1};
  int status = qvn::runProgram(args, console);
  std::fflush(stdout);
  std::fflush(stderr);
  return status;
}
