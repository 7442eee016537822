// The file names of a run: the names typed at the prompts, and the names a report, document or
// HTML report may not take (the log, the country file).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "reader/record.h"
#include "run/place.h"

namespace qvn {

// True when the name is the log's name, or names the log's file, in any spelling.
bool sameFile(const RunPlace& place, const std::string& log, const std::string& report);
// True when the name names the working folder's country file, in any spelling.
bool namesCountryFile(const RunPlace& place, const std::string& report);
// A report name may name neither the log (its name given as log) nor the country file.
bool refusedReportName(const RunPlace& place, const std::string& log, const std::string& report);
// Shows the prompt and reads a typed name; nothing, with the message, when none can be had.
std::optional<std::string> askName(Console& console, const char* prompt);

// The log's name into cabfilename: the first of two names given, else typed at the prompt. False
// (the message on the console) when none can be had.
bool nameTheLog(const RunPlace& place, const std::vector<std::string>& given, LogFacts& names);
// The report's name into outfilename: the second of two names given, else typed at the prompt
// until one is not refused. False (the message on the console) when none can be had, or the
// given one is refused.
bool nameTheReport(const RunPlace& place, const std::vector<std::string>& given, LogFacts& names);

}  // namespace qvn
