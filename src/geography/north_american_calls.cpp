// The ITU prefix blocks of the USA, Canada and Mexico, read from the first two characters of
// the call's location part or of the call.
#include "geography/north_american_calls.h"

#include "geography/countries.h"

namespace qvn {

namespace {

bool between(char c, char first, char last) { return c >= first && c <= last; }

std::string_view countryOfPrefix(char a, char b) {
  if (a == 'K' || a == 'N' || a == 'W') return "K";
  if (a == 'A' && between(b, 'A', 'L')) return "K";
  if ((a == 'C' && (between(b, 'F', 'K') || between(b, 'Y', 'Z'))) ||
      (a == 'V' && (between(b, 'A', 'G') || b == 'O' || between(b, 'X', 'Y'))) ||
      (a == 'X' && between(b, 'J', 'O')))
    return "VE";
  if ((a == 'X' && between(b, 'A', 'I')) || (a == '4' && between(b, 'A', 'C')) ||
      (a == '6' && between(b, 'D', 'J')))
    return "XE";
  return "";
}

}  // namespace

std::string_view northAmericanCountryOfCall(std::string_view call) {
  CallParts parts;
  if (!readCallParts(call, parts) || parts.maritime) return "";
  const std::string_view part = parts.location.empty() ? parts.home : parts.location;
  if (part.size() < 2) return part.size() == 1 ? countryOfPrefix(part[0], '\0') : "";
  return countryOfPrefix(part[0], part[1]);
}

}  // namespace qvn
