// The country file read in full and the scoring lookup, timed: the load of a country file and
// lookups per second of the calls of a call list, on both country lists.
// Called as qvn-countries-bench CTY.DAT [CALLS]; without a call list, calls made from prefixes.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "geography/countries.h"
#include "geography/wpx_prefix.h"

namespace {

using Clock = std::chrono::steady_clock;

// A path that cannot be opened gives an empty string, the same as an empty file, with no error.
// Binary mode leaves line ends as they are, so the size printed later is the file's own.
std::string fileText(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s CTY.DAT [CALLS]\n", argv[0]);
    return 2;
  }
  const std::string text = fileText(argv[1]);
  constexpr int kLoads = 50;
  const Clock::time_point loadStart = Clock::now();
  std::size_t held = 0;
  // Each pass builds and destroys a whole table, so both costs are in the mean. The summed counts
  // are printed as held / kLoads, which gives the work a visible result.
  for (int i = 0; i < kLoads; ++i) held += qvn::Countries::read(text).prefixCount();
  const double loadSeconds = secondsSince(loadStart) / kLoads;
  // One more read, outside the timing, makes the table that the lookups below share.
  const qvn::Countries countries = qvn::Countries::read(text);
  std::printf("%zu bytes, %zu entities, %zu whole calls, %zu prefixes: read in %.3f ms (%zu)\n",
              text.size(), countries.entities().size(), countries.wholeCallCount(),
              countries.prefixCount(), loadSeconds * 1e3, held / kLoads);

  std::vector<std::string> calls;
  if (argc > 2) {
    std::istringstream in(fileText(argv[2]));
    // Keeps the text before the first space, tab or carriage return, so a line with a CR LF end
    // gives the bare call; blank lines and those starting with # are skipped.
    for (std::string line; std::getline(in, line);)
      if (!line.empty() && line[0] != '#')
        calls.push_back(line.substr(0, line.find_first_of(" \t\r")));
  } else {
    // The two digits turn at different rates: i = 13 gives K3ABC/6. As 10 and 7 share no factor,
    // the calls repeat after 70.
    for (int i = 0; i < 40000; ++i) {
      std::string call = "K0ABC/0";
      call[1] = static_cast<char>('0' + i % 10);
      call[6] = static_cast<char>('0' + i % 7);
      calls.push_back(call);
    }
  }
  constexpr int kRounds = 20;
  for (qvn::CountryList list : {qvn::CountryList::CqWae, qvn::CountryList::Dxcc}) {
    // Summed over all rounds, hence the percentage below divides by calls times rounds.
    std::size_t known = 0;
    const Clock::time_point start = Clock::now();
    for (int r = 0; r < kRounds; ++r)
      for (const std::string& call : calls) known += countries.lookup(call, list).known() ? 1 : 0;
    const double seconds = secondsSince(start);
    std::printf("%s list: %zu lookups, %.1f million a second, %.1f %% known\n",
                list == qvn::CountryList::CqWae ? "CQ/WAE" : "DXCC", calls.size() * kRounds,
                calls.size() * kRounds / seconds / 1e6, 100.0 * known / (calls.size() * kRounds));
  }
  std::size_t length = 0;
  const Clock::time_point start = Clock::now();
  // The summed lengths are printed for one round, so the prefixes made are used.
  for (int r = 0; r < kRounds; ++r)
    for (const std::string& call : calls) length += qvn::wpxPrefix(call).size();
  std::printf("WPX prefixes: %.1f million a second (%zu)\n",
              calls.size() * kRounds / secondsSince(start) / 1e6, length / kRounds);
  return 0;
}
