// The floor of the benchmark: reads the log and, when the working folder holds one, the
// country file (CTY.DAT, else cty.dat) line by line with fgets, and does nothing else.
// Called as qvn is (LOGFILE REPORTFILE); the report name is accepted and not used.
#include <cstdio>

namespace {

// Reads every line of the file; false when it cannot be opened.
bool readLines(const char* path) {
  std::FILE* f = std::fopen(path, "r");
  if (!f) return false;
  char line[4096];
  while (std::fgets(line, sizeof line, f)) {
  }
  std::fclose(f);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: qvn-floor LOGFILE REPORTFILE\n");
    return 1;
  }
  if (!readLines("CTY.DAT")) readLines("cty.dat");
  return readLines(argv[1]) ? 0 : 1;
}
