// Whole numbers written with a comma between each group of three digits (32,607,180), as
// contesters write scores; the score's section, the page and the comparisons print them so.
#pragma once

#include <cstdint>
#include <string>

namespace qvn {

// The number in decimal with a comma every three digits from the right, a '-' in front of a
// negative one: 0, 999, 1,000, -12,345, and every value of std::int64_t.
inline std::string groupedNumber(std::int64_t value) {
  const bool negative = value < 0;
  // The magnitude as unsigned: the most negative value has none of its own.
  std::uint64_t n =
      negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  std::string digits;
  int inGroup = 0;
  do {
    if (inGroup == 3) {
      digits += ',';
      inGroup = 0;
    }
    digits += static_cast<char>('0' + n % 10);
    n /= 10;
    ++inGroup;
  } while (n != 0);
  if (negative) digits += '-';
  return std::string(digits.rbegin(), digits.rend());
}

}  // namespace qvn
