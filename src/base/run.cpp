// The paths of a run: an absolute name as it stands, any other in the working folder.
#include "base/run.h"

namespace qvn {

std::string resolvePath(const Run& run, const std::string& name) {
  if (name.empty() || name[0] == '/' || run.workdir.empty() || run.workdir == ".") return name;
  return run.workdir + "/" + name;
}

}  // namespace qvn
