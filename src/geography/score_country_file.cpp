// The score's country file read whole into memory and then parsed in full; the names tried in
// turn, and a file that holds no more aliases than the prefix table told apart as fitted.
#include "geography/score_country_file.h"

#include <cstdio>

namespace qvn {

namespace {

enum class Slurp { kRead, kTooLarge, kFailed };

// The whole text of an open file, up to kMaxScoreCountryFileBytes; closes the file.
Slurp slurp(std::FILE* f, std::string& text) {
  char buffer[1 << 16];
  Slurp result = Slurp::kRead;
  for (;;) {
    const std::size_t n = std::fread(buffer, 1, sizeof buffer, f);
    if (text.size() + n > kMaxScoreCountryFileBytes) {
      result = Slurp::kTooLarge;
      break;
    }
    text.append(buffer, n);
    if (n < sizeof buffer) {
      if (std::ferror(f)) result = Slurp::kFailed;
      break;
    }
  }
  std::fclose(f);
  return result;
}

ScoreCountryFile readNamed(std::FILE* f, std::string name, bool named) {
  ScoreCountryFile file;
  file.name = std::move(name);
  file.named = named;
  std::string text;
  switch (slurp(f, text)) {
    case Slurp::kTooLarge:
      file.status = ScoreCountryFileStatus::kTooLarge;
      return file;
    case Slurp::kFailed:
      file.status = ScoreCountryFileStatus::kReadFailed;
      return file;
    case Slurp::kRead:
      break;
  }
  auto countries = std::make_shared<Countries>(Countries::read(text));
  if (countries->empty()) {
    file.status = ScoreCountryFileStatus::kNoRecord;
    return file;
  }
  const std::size_t aliases = countries->prefixCount() + countries->wholeCallCount();
  file.status = aliases <= kFittedAliasCount ? ScoreCountryFileStatus::kFitted
                                             : ScoreCountryFileStatus::kRead;
  file.countries = std::move(countries);
  return file;
}

}  // namespace

ScoreCountryFile readScoreCountryFile(FileSystem& files, const std::string& workdir,
                                      const std::string& named) {
  if (!named.empty()) {
    if (std::FILE* f = files.openRegular(resolvePath(workdir, named)))
      return readNamed(f, named, true);
    ScoreCountryFile missing;
    missing.name = named;
    missing.named = true;
    return missing;
  }
  for (const char* name : {"cty.dat", "CTY.DAT"}) {
    if (std::FILE* f = files.openRegular(resolvePath(workdir, name)))
      return readNamed(f, name, false);
  }
  ScoreCountryFile missing;
  missing.name = "cty.dat";
  return missing;
}

}  // namespace qvn
