// The country of a call of the USA, Canada or Mexico from the blocks of prefixes the ITU gives
// them: what the score of a North American contest goes on when no country file is read.
#pragma once

#include <string_view>

namespace qvn {

// The main prefix of the country file that a call's prefix block gives, for three countries:
// "K" for AA-AL, K, N and W; "VE" for CF-CK, CY-CZ, VA-VG, VO, VX-VY and XJ-XO; "XE" for XA-XI,
// 4A-4C and 6D-6J; "" for every other call. A call with a location part (W6/G0XXX, VE3/K1ABC)
// is read by that part, as the country lookup reads it. Letters in either case. Alaska, Hawaii
// and the other U.S. entities with K, N or W prefixes come out as "K"; a maritime mobile as "".
std::string_view northAmericanCountryOfCall(std::string_view call);

}  // namespace qvn
