// The WPX prefix of a call from its parts as the country lookup reads them, and the prefix rule
// of one part.
#include "geography/wpx_prefix.h"

#include "geography/countries.h"

namespace qvn {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return c >= 'A' && c <= 'Z'; }

// The prefix of one upper-cased part: up to the end of its first digit group after a letter,
// else its first two characters and 0. Empty for a part of no letter or of other characters.
std::string partPrefix(std::string_view part) {
  bool letter = false;
  for (char c : part) {
    if (!isDigit(c) && !isLetter(c)) return {};
    letter = letter || isLetter(c);
  }
  if (!letter) return {};
  std::size_t i = 0;
  while (!isLetter(part[i])) ++i;
  while (i < part.size() && !isDigit(part[i])) ++i;
  if (i == part.size()) return std::string(part.substr(0, 2)) + '0';
  while (i < part.size() && isDigit(part[i])) ++i;
  return std::string(part.substr(0, i));
}

}  // namespace

std::string wpxPrefix(std::string_view call) {
  CallParts parts;
  if (!readCallParts(call, parts)) return {};
  std::string prefix = partPrefix(parts.location.empty() ? parts.home : parts.location);
  if (prefix.empty() || parts.areaDigit == 0) return prefix;
  char moved[CallParts::kMaxCall + 1];
  return std::string(moved, replaceAreaDigit(prefix, parts.areaDigit, moved));
}

}  // namespace qvn
