// The file names of a run: the names typed at the prompts, and the names a report, document or
// HTML report may not take (the log, the country file).
#pragma once

#include <optional>
#include <string>

#include "base/run.h"

namespace qvn {

// True when the name is the log's name, or names the log's existing file.
bool sameFile(Run& run, const std::string& log, const std::string& report);
// True when the name names the working folder's country file, in any spelling.
bool namesCountryFile(Run& run, const std::string& report);
// A report name may name neither the log nor the country file.
bool refusedReportName(Run& run, const std::string& report);
// Shows the prompt and reads a typed name; nothing, with the message, when none can be had.
std::optional<std::string> askName(Run& run, const char* prompt);

}  // namespace qvn
