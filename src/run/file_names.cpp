// The names a run's files may not take, and the typed names: a report is never written over the
// log or the country file, whatever the spelling.
#include "run/file_names.h"

#include <filesystem>

namespace qvn {

// True when the report name is the log's name, or names the log's existing file.
bool sameFile(Run& run, const std::string& log, const std::string& report) {
  return log == report || run.fs.sameFile(resolvePath(run, log), resolvePath(run, report));
}

// True when the report name names the working folder's country file: CTY.DAT or cty.dat, as
// written, spelled otherwise, or as the same existing file under another name.
bool namesCountryFile(Run& run, const std::string& report) {
  const std::filesystem::path path =
      std::filesystem::path(resolvePath(run, report)).lexically_normal();
  for (const char* name : {"CTY.DAT", "cty.dat"}) {
    if (sameFile(run, name, report) ||
        path == std::filesystem::path(resolvePath(run, name)).lexically_normal())
      return true;
  }
  return false;
}

// A report name may name neither the log nor the country file.
bool refusedReportName(Run& run, const std::string& report) {
  return sameFile(run, run.s.facts.cabfilename, report) || namesCountryFile(run, report);
}

std::optional<std::string> askName(Run& run, const char* prompt) {
  run.con().out("%s", prompt);
  run.con().flush();  // the prompt has no line end; it must show before the answer is read
  TypedLine typed = readTypedLine(run.console.in);
  if (typed.tooLong) {
    run.con().out("\nError: The filename is too long.\n");
  } else if (!typed.text) {
    run.con().out("\nError: No filename was entered.\n");
  }
  return typed.text;
}

}  // namespace qvn
