// qvn-cty IN OUT [CALLS]: writes OUT, a country file that the analyzer loads within its
// 5,500-entry prefix table and that places calls in the same countries as IN.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "cty_fit.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: qvn-cty IN OUT [CALLS]\n"
               "  IN     a country file (CTY.DAT layout)\n"
               "  OUT    the fitted country file to write; it may not be IN\n"
               "  CALLS  optional list of calls, one a line ('#' lines ignored), whose\n"
               "         whole-call entries go first when room runs short\n");
  return 2;
}

bool sameFile(const std::string& a, const std::string& b) {
  if (a == b) return true;
  struct stat sa, sb;
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

bool readCalls(const std::string& path, std::vector<std::string>& calls) {
  std::ifstream in(path);
  if (!in) return false;
  for (std::string line; std::getline(in, line);) {
    std::size_t b = line.find_first_not_of(" \t\r");
    if (b == std::string::npos || line[b] == '#') continue;
    std::size_t e = line.find_last_not_of(" \t\r");
    calls.push_back(line.substr(b, e - b + 1));
  }
  return !in.bad();
}

// Writes text to a temporary file beside path, then renames it over path, so that an
// existing file is never left half-written.
bool writeAtomically(const std::string& path, const std::string& text) {
  std::string dir = ".";
  std::size_t slash = path.rfind('/');
  if (slash != std::string::npos) dir = slash == 0 ? "/" : path.substr(0, slash);
  std::string tmpl = dir + "/.qvn-cty-XXXXXX";
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back('\0');
  int fd = mkstemp(name.data());
  if (fd < 0) return false;
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t w = write(fd, text.data() + done, text.size() - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) break;
    done += static_cast<std::size_t>(w);
  }
  bool ok = done == text.size() && fchmod(fd, 0644) == 0 && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  if (ok) ok = std::rename(name.data(), path.c_str()) == 0;
  if (!ok) unlink(name.data());
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace qvn::cty;
  if (argc < 3 || argc > 4) return usage();
  const std::string inPath = argv[1], outPath = argv[2];
  if (sameFile(inPath, outPath)) {
    std::fprintf(stderr, "qvn-cty: OUT may not be IN\n");
    return 2;
  }
  CountryFile in;
  if (!readCountryFileAt(inPath, in)) {
    std::fprintf(stderr, "qvn-cty: cannot read %s\n", inPath.c_str());
    return 1;
  }
  if (in.records.empty()) {
    std::fprintf(stderr, "qvn-cty: %s holds no country record\n", inPath.c_str());
    return 1;
  }
  std::vector<std::string> calls;
  if (argc == 4 && !readCalls(argv[3], calls)) {
    std::fprintf(stderr, "qvn-cty: cannot read %s\n", argv[3]);
    return 1;
  }
  std::unordered_set<std::string> favoured;
  for (const std::string& c : calls) favoured.insert(prefixOfCall(c));

  FitResult r = fit(in, favoured);
  const std::string text = writeCountryText(r.out);
  // What the analyzer will load: read the written text back with its own rules.
  CountryFile loaded = parseCountryText(text);
  if (!writeAtomically(outPath, text)) {
    std::fprintf(stderr, "qvn-cty: cannot write %s: %s\n", outPath.c_str(), std::strerror(errno));
    return 1;
  }

  std::printf("records:                  %zu\n", in.records.size());
  std::printf("aliases read:             %zu\n", in.aliases.size());
  std::printf("plain prefixes kept:      %d (left out: %d)\n", r.plainKept, r.plainLeftOut);
  std::printf("whole calls kept:         %d (left out as not needed: %d, for room: %d)\n",
              r.wholeKept, r.wholeUnneeded, r.wholeLeftOutForRoom);
  std::printf("aliases written:          %zu of %d%s\n", loaded.aliases.size(), kRoom,
              r.fits ? "" : "  (the needed prefixes alone exceed the room)");
  if (!calls.empty()) {
    const Lookup full(in), fitted(loaded);
    std::size_t differ = 0;
    for (const std::string& c : calls) {
      std::string pfx = prefixOfCall(c);
      int a = full.record(pfx), b = fitted.record(pfx);
      auto key = [](const CountryFile& f, int rec) {
        return rec == 0 ? std::string("???")
                        : f.records[rec - 1].country + "/" + f.records[rec - 1].continent;
      };
      if (key(in, a) != key(loaded, b)) ++differ;
    }
    std::printf(
        "calls checked:            %zu; another country than with all of IN: %zu (%.3f%%)\n",
        calls.size(), differ, calls.empty() ? 0.0 : 100.0 * differ / calls.size());
  }
  return 0;
}
