// One run of the analyzer from start-up to the closing step: the file names, the two opens,
// the reading loop, the QSO path, the report and the exit status.
#pragma once

#include <string>
#include <vector>

#include "base/console.h"
#include "base/files.h"

namespace qvn {

// Exit statuses.
constexpr int kStatusDone = 0;      // the report is complete
constexpr int kStatusNoFile = 1;    // a file could not be opened or read, or no name was given
constexpr int kStatusLogError = 2;  // the log ended the run early; the report is incomplete
constexpr int kStatusLeftOut = 3;   // --keep-going left QSO: lines out; the report lists them

// Runs the analyzer. args are the command-line arguments after the program name; relative
// file names and the country file are taken from workdir. Returns the exit status.
int runProgram(const std::vector<std::string>& args, Console& console,
               const std::string& workdir = ".", FileSystem& files = realFileSystem());

}  // namespace qvn
