// Files served from memory for the fuzz targets: the log and the country file are read from
// the fuzz input itself, the report is kept in memory. Nothing touches the disk.
#pragma once

#include "base/memory_files.h"

namespace qvn::fuzz {

using qvn::MemoryFiles;

}  // namespace qvn::fuzz
