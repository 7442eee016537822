// The names a run's files may not take, and the typed names: a report is never written over the
// log or the country file, whatever the spelling.
#include "run/file_names.h"

namespace qvn {

bool sameFile(const RunPlace& place, const std::string& log, const std::string& report) {
  return log == report ||
         sameFile(place.files.identify(place.path(log)), place.files.identify(place.path(report)));
}

// True when the name names the working folder's country file: CTY.DAT or cty.dat, as written,
// spelled otherwise (a path through other folders, the whole path, a link), or as the same
// existing file under another name, whether or not the country file exists.
bool namesCountryFile(const RunPlace& place, const std::string& report) {
  const FileIdentity id = place.files.identify(place.path(report));
  for (const char* name : {"CTY.DAT", "cty.dat"}) {
    if (sameFile(id, place.files.identify(place.path(name)))) return true;
  }
  return false;
}

bool refusedReportName(const RunPlace& place, const std::string& log, const std::string& report) {
  return sameFile(place, log, report) || namesCountryFile(place, report);
}

std::optional<std::string> askName(Console& console, const char* prompt) {
  console.out.out("%s", prompt);
  console.out.flush();  // the prompt has no line end; it must show before the answer is read
  TypedLine typed = readTypedLine(console.in);
  if (typed.tooLong) {
    console.out.out("\nError: The filename is too long.\n");
  } else if (!typed.text) {
    console.out.out("\nError: No filename was entered.\n");
  }
  return typed.text;
}

bool nameTheLog(const RunPlace& place, const std::vector<std::string>& given, LogFacts& names) {
  if (given.size() == 2) {
    names.cabfilename = given[0];
    return true;
  }
  auto name = askName(place.console, "Enter the Filename of your Cabrillo File: ");
  if (!name) return false;
  names.cabfilename = *name;
  return true;
}

bool nameTheReport(const RunPlace& place, const std::vector<std::string>& given, LogFacts& names) {
  Sink& console = place.console.out;
  if (given.size() == 2) {
    names.outfilename = given[1];
    if (!refusedReportName(place, names.cabfilename, names.outfilename)) return true;
    console.out("\nUse a different output Filename.\n");
    return false;
  }
  for (;;) {
    auto name = askName(place.console, "\nEnter the Filename to use for your Report File: ");
    if (!name) return false;
    if (!refusedReportName(place, names.cabfilename, *name)) {
      names.outfilename = *name;
      return true;
    }
    console.out("\nUse a different output Filename.");
  }
}

}  // namespace qvn
