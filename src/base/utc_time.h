// UTC dates and times of the run's document: a QSO date as the log writes it (YYYY-MM-DD) moved
// by whole days and minutes, written as "2024-11-23T00:00Z".
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qvn {

// The day number of a date written YYYY-MM-DD (days since 1970-01-01); nullopt for any other
// text or a date that does not exist.
std::optional<long> dayOfDate(std::string_view date);

// "YYYY-MM-DDTHH:MMZ" for minute `minute` (0 = 00:00) of day `day`; minutes past a day carry.
std::string utcTime(long day, long minute);

}  // namespace qvn
