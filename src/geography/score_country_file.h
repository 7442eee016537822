// The country file of the claimed score: read in full from cty.dat (the published file) of the
// working folder, else CTY.DAT, or from the file the command line names; and what it lacks.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "base/files.h"
#include "geography/countries.h"

namespace qvn {

// Why no country file, or a poor one, is in hand for the score.
enum class ScoreCountryFileStatus : unsigned char {
  kRead,        // read, and it holds the countries and aliases a score needs
  kFitted,      // read, but it holds no more aliases than the prefix table (a fitted file):
                // its zone and continent overrides and most whole calls are gone
  kNotFound,    // none of the names opens as a regular file
  kNoRecord,    // it opens and holds no country record
  kTooLarge,    // it is larger than kMaxScoreCountryFileBytes
  kReadFailed,  // the reading of it failed part-way
};

// No published country file comes near this: a larger file is not read.
constexpr std::size_t kMaxScoreCountryFileBytes = 16u << 20;

// A file holding at most this many aliases (prefixes and whole calls) is taken for one fitted
// to the classic prefix table, which holds that many.
constexpr std::size_t kFittedAliasCount = 5500;

struct ScoreCountryFile {
  std::shared_ptr<const Countries> countries;  // null unless the status is kRead or kFitted
  std::string name;                            // the name it was (or would have been) read as
  ScoreCountryFileStatus status = ScoreCountryFileStatus::kNotFound;
  bool named = false;  // the command line named it
};

// Reads the score's country file: `named` when the command line gives one (a name relative to
// workdir as a run opens it), else cty.dat of the working folder, else CTY.DAT. A name that is
// not a regular readable file counts as absent. Never fails: the status says what was found.
ScoreCountryFile readScoreCountryFile(FileSystem& files, const std::string& workdir,
                                      const std::string& named);

}  // namespace qvn
