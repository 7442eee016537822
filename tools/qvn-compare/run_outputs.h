// The files a run of qvn-compare writes besides its text: each output's name checked against
// the logs, the country file and the other outputs, and the file that receives it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/output_file.h"
#include "run/place.h"

namespace qvn::compare {

// An output asked for: the option that names it, its name, and the file that receives it until
// it is put in place.
struct Output {
  const char* option;
  std::string name;
  std::unique_ptr<OutputFile> file;
};

// A name as the run opens it, its "." and ".." parts worked out ("logs/../a.cbr" is "a.cbr").
std::string normalisedName(const RunPlace& place, const std::string& name);

// The first output whose name names a log, the country file or an output before it (the same
// file, or the same name once normalised), with why ("--json a.cbr names the log a.cbr");
// empty when none does.
std::string refusedOutput(const RunPlace& place, const std::vector<Output>& outputs,
                          const std::vector<std::string>& logs);

}  // namespace qvn::compare
