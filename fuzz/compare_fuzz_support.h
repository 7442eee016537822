// What the two qvn-compare fuzz targets share: the small country file they put beside the logs,
// how a broken property stops the run, and a count of a text in an output.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace qvn::fuzz {

// Germany and the United States, a whole call with its own zones among the aliases.
inline constexpr const char* kSmallCountryFile =
    "Germany:                  14:  28:  EU:   51.00:   -10.00:    -1.0:  DL:\n"
    "    DA,DB,DC,DD,DE,DF,DG,DH,DJ,DK,DL,DM,DN,DO,DP,DQ,DR;\n"
    "United States:            05:  08:  NA:   43.00:    87.90:     5.0:  K:\n"
    "    AA,K,N,W,=K1ZZ(4)[7];\n";

// Says which property of which target broke, with what shows it, and aborts (a finding).
[[noreturn]] inline void failProperty(const char* target, const char* what,
                                      const std::string& detail) {
  std::fprintf(stderr, "%s: %s\n%s\n", target, what, detail.c_str());
  std::abort();
}

// How many times `what` stands in text, overlapping ones each counted.
inline std::size_t countOf(std::string_view text, std::string_view what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1))
    ++n;
  return n;
}

}  // namespace qvn::fuzz
