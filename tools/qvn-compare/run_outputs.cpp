// The names of a run's outputs held against its logs, the country file and each other.
#include "run_outputs.h"

#include <filesystem>

#include "run/file_names.h"

namespace qvn::compare {

// Names are resolved through the run's place, then "." and ".." are worked out on the text alone,
// without the disk, so refusedOutput can also match names of files that do not exist yet.
std::string normalisedName(const RunPlace& place, const std::string& name) {
  return std::filesystem::path(place.path(name)).lexically_normal().string();
}

std::string refusedOutput(const RunPlace& place, const std::vector<Output>& outputs,
                          const std::vector<std::string>& logs) {
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    const Output& o = outputs[i];
    for (const std::string& log : logs) {
      if (sameFile(place, log, o.name) ||
          normalisedName(place, log) == normalisedName(place, o.name))
        return std::string(o.option) + " " + o.name + " names the log " + log;
    }
    if (namesCountryFile(place, o.name))
      return std::string(o.option) + " " + o.name + " names the country file";
    // Looking only at earlier outputs tests each pair once and never an output against itself:
    // output 2 meets 0, then 1, and the later option is the one refused.
    for (std::size_t j = 0; j < i; ++j) {
      if (sameFile(place, outputs[j].name, o.name) ||
          normalisedName(place, outputs[j].name) == normalisedName(place, o.name))
        return std::string(o.option) + " " + o.name + " names the file of " + outputs[j].option;
    }
  }
  return {};
}

}  // namespace qvn::compare
