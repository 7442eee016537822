// qvn-cty IN OUT [CALLS]: writes OUT, a country file that the analyzer loads within its
// 5,500-entry prefix table and that places calls in the same countries as IN.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <new>
#include <string>

#include "base/files.h"
#include "base/output_file.h"
#include "cty_fit.h"
#include "geography/prefix_table.h"
#include "qvn_version.h"  // version: the version text, set in CMakeLists.txt

namespace {

void usage(std::FILE* to) {
  std::fprintf(to,
               "usage: qvn-cty IN OUT [CALLS]\n"
               "       qvn-cty --help | --version\n"
               "  IN     a country file (CTY.DAT layout)\n"
               "  OUT    the fitted country file to write; it may be neither IN nor CALLS\n"
               "  CALLS  optional list of calls, one a line ('#' lines ignored), whose\n"
               "         whole-call entries go first when room runs short\n");
}

// The same name, or names of one existing file (another spelling, a link).
// The same name, or the same existing file under another.
bool sameFile(const std::string& a, const std::string& b) {
  return a == b || qvn::realFileSystem().sameFile(a, b);
}

// True when path names the file that standard output goes to (/dev/stdout, /dev/fd/1, or the
// file that the shell sent it to): the summary goes to standard error then, so that OUT comes
// out whole. OUT on standard output's descriptor is written through it, at its position.
bool isStandardOutput(const std::string& path) {
  if (qvn::descriptorOfName(path) == STDOUT_FILENO) return true;
  struct stat so, sp;
  return fstat(STDOUT_FILENO, &so) == 0 && stat(path.c_str(), &sp) == 0 && so.st_dev == sp.st_dev &&
         so.st_ino == sp.st_ino;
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

int fitFile(const std::string& inPath, const std::string& outPath, const char* callsPath) {
  using namespace qvn::cty;
  // OUT is opened first, so that a folder that cannot take it is told before the work.
  std::unique_ptr<qvn::OutputFile> out = qvn::createOutputFile(outPath);
  if (!out) {
    std::fprintf(stderr, "qvn-cty: cannot write %s: %s\n", outPath.c_str(), std::strerror(errno));
    return 1;
  }
  CountryFile in;
  if (!readCountryFileAt(inPath, in)) {
    std::fprintf(stderr, "qvn-cty: cannot read %s\n", inPath.c_str());
    return 1;
  }
  if (in.recordCount == 0) {
    std::fprintf(stderr, "qvn-cty: %s holds no country record\n", inPath.c_str());
    return 1;
  }
  std::vector<std::string> calls;
  if (callsPath && !readCalls(callsPath, calls)) {
    std::fprintf(stderr, "qvn-cty: cannot read %s\n", callsPath);
    return 1;
  }
  std::unordered_set<std::string> favoured;
  for (const std::string& c : calls) favoured.insert(prefixOfCall(c));

  FitResult r = fit(in, favoured);
  if (!r.fits) {
    std::fprintf(stderr,
                 "qvn-cty: %s needs %lld entries even when fitted, more than the %d of the "
                 "prefix table; %s is not written\n",
                 inPath.c_str(), r.entriesNeeded, kRoom, outPath.c_str());
    return 1;
  }
  const std::string text = writeCountryText(in.records, r.aliases);
  // What the analyzer will load: read the written text back with its own rules.
  CountryFile loaded = parseCountryText(text);
  errno = 0;
  std::fwrite(text.data(), 1, text.size(), out->stream());
  if (!out->commit()) {
    std::fprintf(stderr, "qvn-cty: cannot write %s: %s\n", outPath.c_str(),
                 std::strerror(errno != 0 ? errno : EIO));
    return 1;
  }

  std::FILE* summary = isStandardOutput(outPath) ? stderr : stdout;
  std::fprintf(summary, "records:                  %zu\n", in.recordCount);
  std::fprintf(summary, "aliases read:             %zu\n", in.aliasesRead);
  std::fprintf(summary, "plain prefixes kept:      %d (left out: %d)\n", r.plainKept,
               r.plainLeftOut);
  std::fprintf(summary, "whole calls kept:         %d (left out as not needed: %d, for room: %d)\n",
               r.wholeKept, r.wholeUnneeded, r.wholeLeftOutForRoom);
  std::fprintf(summary, "aliases written:          %zu of %d\n", loaded.aliasesRead, kRoom);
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
    std::fprintf(
        summary,
        "calls checked:            %zu; another country than with all of IN: %zu (%.3f%%)\n",
        calls.size(), differ, 100.0 * differ / calls.size());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  qvn::removeTemporariesOnSignals();
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    usage(stdout);
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("%s\n", qvn::version);
    return 0;
  }
  if (argc < 3 || argc > 4) {
    usage(stderr);
    return 2;
  }
  const std::string inPath = argv[1], outPath = argv[2];
  const char* callsPath = argc == 4 ? argv[3] : nullptr;
  if (sameFile(inPath, outPath)) {
    std::fprintf(stderr, "qvn-cty: OUT may not be IN\n");
    return 2;
  }
  if (callsPath && sameFile(callsPath, outPath)) {
    std::fprintf(stderr, "qvn-cty: OUT may not be CALLS\n");
    return 2;
  }
  try {
    return fitFile(inPath, outPath, callsPath);
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "qvn-cty: out of memory\n");
    return 1;
  }
}
