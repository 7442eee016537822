// What the two qvn-compare fuzz targets share: the logs cut from the input, the small country
// file they put beside them, how a broken property stops the run, and a count of a text.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace qvn::fuzz {

// The input's parts between its NULs, the first `most` of them (the last one ends at the NUL
// after it, or at the end); an input without a NUL is one part.
inline std::vector<std::string_view> partsAtNuls(std::string_view input, std::size_t most) {
  std::vector<std::string_view> parts;
  for (std::size_t from = 0;;) {
    const std::size_t nul = input.find('\0', from);
    parts.push_back(
        input.substr(from, nul == std::string_view::npos ? std::string_view::npos : nul - from));
    if (nul == std::string_view::npos || parts.size() == most) break;
    from = nul + 1;
  }
  return parts;
}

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
