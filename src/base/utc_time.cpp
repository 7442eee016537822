// Civil dates from day numbers and back, by the proleptic Gregorian calendar, in whole days.
#include "base/utc_time.h"

#include <cstdio>

namespace qvn {

namespace {

long daysFromCivil(long y, unsigned m, unsigned d) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // comes last.
  y -= m <= 2;
  // Division truncates toward zero; the 399 makes it round down, so year -1 falls in era -1 with
  // yoe 399.
  const long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long>(doe) - 719468;
}

void civilFromDays(long z, long& y, unsigned& m, unsigned& d) {
  z += 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Leap days come out before the division: an era's last day, 146096, gives (146096 - 100 + 4 -
  // 1) / 365 = 399, not 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y = static_cast<long>(yoe) + era * 400 + (m <= 2);
}

bool digits(std::string_view t, std::size_t from, std::size_t n, unsigned& value) {
  value = 0;
  for (std::size_t i = from; i < from + n; ++i) {
    if (t[i] < '0' || t[i] > '9') return false;
    value = value * 10 + static_cast<unsigned>(t[i] - '0');
  }
  return true;
}

}  // namespace

std::optional<long> dayOfDate(std::string_view date) {
  unsigned y, m, d;
  // The length is tested first, which keeps the indexes here and in digits, which checks no
  // bounds, inside the text.
  if (date.size() != 10 || date[4] != '-' || date[7] != '-' || !digits(date, 0, 4, y) ||
      !digits(date, 5, 2, m) || !digits(date, 8, 2, d) || m < 1 || m > 12 || d < 1)
    return std::nullopt;
  static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  // The leap test adds one day to February only: 2024-02-29 passes, 1900-02-29 does not.
  if (d > kDays[m - 1] + (m == 2 && leap)) return std::nullopt;
  return daysFromCivil(static_cast<long>(y), m, d);
}

std::string utcTime(long day, long minute) {
  // Whole days carry before the remainder is taken: minute 1500 becomes 01:00 of the next day.
  day += minute / 1440;
  minute %= 1440;
  long y;
  unsigned m, d;
  civilFromDays(day, y, m, d);
  char text[40];
  std::snprintf(text, sizeof text, "%04ld-%02u-%02uT%02ld:%02ldZ", y, m, d, minute / 60,
                minute % 60);
  return text;
}

}  // namespace qvn
