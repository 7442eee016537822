// Where a run happens: the console it speaks to and reads typed names from, the files it opens,
// and the working folder in which relative names and the country file are looked for.
#pragma once

#include <cstdint>
#include <string>

#include "base/console.h"
#include "base/files.h"

namespace qvn {

struct RunPlace {
  Console& console;
  FileSystem& files;
  std::string workdir;
  std::string path(const std::string& name) const { return resolvePath(workdir, name); }
};

// The console position of the progress line: second column of the twenty-third row.
struct ConsoleXY {
  std::int16_t X;
  std::int16_t Y;
};
constexpr ConsoleXY xy{1, 22};

// The program's web address, shown under the banner.
constexpr const char* QVNURL = "https://quorvane.org";

}  // namespace qvn
