// The findings of the log checks in words: the names of the kinds and actions, the times,
// bands and numbers of a finding, and the sentence a report prints for it.
#include <cstdio>
#include <string>

#include "accounting/checks.h"
#include "contest/check_rules.h"

namespace qvn::checks {

using scoring::Band;
using scoring::ModeClass;
using scoring::NoScore;
using scoring::Word;

namespace {

// Integer division in C++ rounds toward zero, which would put minutes before 1970 in the wrong
// day. This lowers the quotient by one when the signs differ and a remainder is left: floorDiv(-1,
// 1440) is -1, not 0. b must not be zero.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// The switch has no default, so a value cast from a number that matches no enumerator falls
// through to the empty text.
std::string_view modeClassName(ModeClass m) {
  switch (m) {
    case ModeClass::kCw:
      return "CW";
    case ModeClass::kPhone:
      return "phone";
    case ModeClass::kDigital:
      return "digital";
  }
  return "";
}

// ---- Time

// "2024-11-23 0000" for a UTC minute since 1970.
std::string minuteText(std::int64_t minute) {
  // A missing time gives empty text, so the sentinel never reaches the date arithmetic.
  if (minute == kNoTime) return "";
  // Flooring keeps inDay within 0 to 1439 for negative minutes too: minute -1 is day -1 at 1439,
  // printed as 1969-12-31 2359.
  const std::int64_t days = floorDiv(minute, kDayMinutes);
  const std::int64_t inDay = minute - days * kDayMinutes;
  // Days to a civil date (proleptic Gregorian).
  const std::int64_t z = days + 719468;
  // The shift above moves day 0 to 1 March of year 0. Years are then counted from March, which
  // puts the leap day at the end of a year, and the calendar repeats every 146097 days (400
  // years). For 2024-11-23, days is 20050, z is 739518, era is 5 and doe is 9033.
  const std::int64_t era = floorDiv(z, 146097);
  const std::int64_t doe = z - era * 146097;
  // The corrections take out the leap days before dividing by 365, so the year of the era stays
  // within 0 to 399. Here (9033 - 6 + 0 - 0) / 365 is 24, and y becomes 24 + 2000.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  std::int64_t y = yoe + era * 400;
  // Day of the March-based year, from 0: 9033 - (8760 + 6 - 0) is 267.
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // The months from March on follow a pattern of 153 days per five months, so mp is 0 for March up
  // to 11 for February. With doy 267, mp is 8, the day is 267 - 245 + 1 = 23 and the month is 11.
  const std::int64_t mp = (5 * doy + 2) / 153;
  const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
  // January and February close the March-based year, so their civil year is one later.
  if (m <= 2) ++y;
  char text[96];
  std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld %02lld%02lld", static_cast<long long>(y),
                static_cast<long long>(m), static_cast<long long>(d),
                static_cast<long long>(inDay / 60), static_cast<long long>(inDay % 60));
  return text;
}

}  // namespace

std::string timeText(std::int64_t minute) { return minuteText(minute); }

std::string bandLabel(Band band) {
  const std::string_view name = scoring::bandName(band);
  // This test has to come first: the later name.back() is undefined on an empty name.
  if (name.empty()) return "no band";
  if (static_cast<int>(band) < scoring::kFirstVhfBand) return std::string(name) + " m";
  // Light has no frequency unit, so it must leave before the GHz and MHz endings are chosen. After
  // it, a name such as 10G loses its last letter and becomes "10 GHz".
  if (band == Band::kLight) return "light";
  if (name.back() == 'G') return std::string(name.substr(0, name.size() - 1)) + " GHz";
  return std::string(name) + " MHz";
}

// ---- Names

namespace {
// Indexed by the numeric value of Kind, so the order must follow the enumerators. A name too many
// does not compile, but one too few leaves an empty name at the end without any error.
constexpr std::string_view kKindNames[kKinds] = {
    "own call",
    "not a call",
    "outside the bands",
    "outside the period",
    "operating time",
    "not allowed by the rules",
    "same call, different exchanges",
    "own exchange",
    "header categories",
    "exchange against the country file and the lists",
    "possible busted calls",
    "uniques",
    "band changes",
};
}  // namespace

std::string_view kindName(Kind kind) {
  // The unsigned cast turns a negative value into a huge one, so the single comparison below
  // guards both ends of the table.
  const auto i = static_cast<std::size_t>(kind);
  return i < static_cast<std::size_t>(kKinds) ? kKindNames[i] : std::string_view();
}

std::string_view actionName(Action action) {
  switch (action) {
    case Action::kNone:
      return "-";
    case Action::kRemove:
      return "remove";
    case Action::kZero:
      return "zero";
    case Action::kPenalise:
      return "penalise";
  }
  return "";
}

// ---- Words of a finding

namespace {

std::string_view fieldName(Word w) {
  switch (w) {
    case Word::kCqZone:
      return "zone";
    case Word::kItuZoneOrSociety:
      return "zone";
    case Word::kLocation:
      return "location";
    case Word::kName:
      return "name";
    case Word::kPrecedence:
      return "precedence";
    case Word::kCheck:
      return "check";
    case Word::kClass:
      return "class";
    case Word::kSerial:
      return "serial";
    default:
      return "exchange";
  }
}

// The list's name with its article: "a U.S. state", "an ARRL/RAC section".
std::string_view listName(std::int64_t list) {
  // The list number comes from a finding's plain integer field; a value that matches no enumerator
  // gives empty text.
  switch (static_cast<AreaListName>(list)) {
    case AreaListName::kUsState:
      return "a U.S. state";
    case AreaListName::kCanadianArea:
      return "a Canadian province or territory";
    case AreaListName::kMexicanState:
      return "a Mexican state";
    case AreaListName::kSection:
      return "an ARRL/RAC section";
    case AreaListName::kCountyOrState:
      return "a California county, state, province or DX";
  }
  return "";
}

// Only exactly 1 takes the singular, so 0 gives "0 QSOs".
std::string plural(std::int64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string hoursText(std::int64_t minutes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(minutes) / 60.0);
  return text;
}

}  // namespace

// The meaning of a, b, c, word and other depends on f.what: c is a band limit, a number of
// minutes, a set of flags, a mode class or a band in different cases. Each case must therefore
// read the fields just as the check that made the finding filled them. An f.what without a case
// gives an empty sentence.
std::string findingText(const Finding& f) {
  const std::string word(f.word.view()), other(f.other.view());
  const std::string field(fieldName(f.field));
  const std::string qsos = plural(f.qsos, "QSO", "QSOs");
  // A category finding's other is the keyword after CATEGORY- ("" for the older CATEGORY:).
  const std::string keyword = other.empty() ? "CATEGORY:" : "CATEGORY-" + other + ":";
  switch (f.what) {
    case What::kOwnCallHeader:
      return "the station's own call (CALLSIGN: " + other + ")";
    case What::kOwnCallSent:
      return "the call sent on this line (" + other + ")";
    case What::kNoCall:
      return "no call received";
    case What::kOnlyDigits:
      return word + " is only digits, not a call";
    case What::kSignalReport:
      return word + " is a signal report, not a call";
    case What::kNotCallCharacter:
      return word + " holds a character no call has";
    case What::kOutsideBand:
      return std::to_string(f.a) + " kHz is outside the " + bandLabel(f.band) + " band (" +
             std::to_string(f.b) + "-" + std::to_string(f.c) + " kHz)";
    case What::kNoFrequency:
      return "no band holds the frequency \"" + word + "\"";
    case What::kNeverContestBand:
      return bandLabel(f.band) + " is never a contest band";
    case What::kNotContestBand:
      return bandLabel(f.band) + " is not a band of the contest";
    case What::kNotContestMode:
      return "mode " + word + " is not a mode of the contest";
    case What::kBeforeStart:
      return "before the contest's start, " + minuteText(f.a);
    case What::kAfterEnd:
      return "after the contest's end, " + minuteText(f.b);
    case What::kOverHours:
      return "on the air " + hoursText(f.a) + " hours, " + hoursText(f.b) +
             " allowed (off periods of at least " + std::to_string(f.c) + " minutes): " + qsos +
             " from here on are past the limit";
    case What::kOverHoursThreeOff:
      return "on the air " + hoursText(f.a) + " hours, " + hoursText(f.b) +
             " allowed (at most three off periods): " + qsos + " from here on are past the limit";
    case What::kFieldDayHours:
      // b is the limit for the early set-up and c the other one; the QSOs counted here are those
      // past b.
      return hoursText(f.a) + " hours from the first QSO to the last: " + hoursText(f.b) +
             " allowed for a station set up before Saturday 1800 UTC, " + hoursText(f.c) +
             " otherwise; " + qsos + " from here on are past " + hoursText(f.b) + " hours";
    case What::kEarnsNothing:
      return "earns nothing: " + std::string(scoring::noScoreText(static_cast<NoScore>(f.a)));
    case What::kDiffers: {
      std::string s = field + " " + word + " on " + qsos + "; " + other + " on " +
                      plural(f.a, "QSO", "QSOs") + " (line " + std::to_string(f.otherLine) + ")";
      const bool ctyKnown = f.b != 0;
      const std::string cty = std::to_string(f.b);
      // c is a set of flags: bit 0 marks a tie, bit 1 that the country file sides with the
      // majority. The tie is tested first, so it wins if both are set. A b of 0 means the country
      // file gives no value. With field zone, word 5 on 1 QSO, other 4 on 20, b 4 and c 0, the
      // text ends "agrees with the rest; the country file gives 4".
      if ((f.c & 1) != 0) {
        s += ", as many: one of them is wrong";
        if (ctyKnown) s += "; the country file gives " + cty;
      } else if ((f.c & 2) != 0) {
        s += " agrees with the rest and the country file";
      } else {
        s += " agrees with the rest";
        if (ctyKnown) s += "; the country file gives " + cty;
      }
      return s;
    }
    case What::kSerialRepeats:
      return "serial " + std::to_string(f.a) + " sent again";
    case What::kSerialBack:
      return "serial " + std::to_string(f.a) + " after " + std::to_string(f.b) +
             ": the serials go back";
    case What::kSerialJump:
      // Both ends are excluded from the count: 15 after 12 skips 15 - 12 - 1 = 2 numbers.
      return "serial " + std::to_string(f.a) + " after " + std::to_string(f.b) + ": " +
             plural(f.a - f.b - 1, "number", "numbers") + " skipped";
    case What::kSentChanges:
      return "sent " + field + " " + word + ", " + other + " before (line " +
             std::to_string(f.otherLine) + ")";
    case What::kSentNotOwnZone:
      return "sent zone " + word + ": not a zone of the own country (" + other + ")";
    case What::kSentNotHeader:
      return "sent " + word + ", the header's location is " + other;
    case What::kNoSuchCategory:
      return keyword + " " + word + " is no category of the log format";
    case What::kNotContestCategory:
      return keyword + " " + word + ": the contest has no such entry";
    case What::kSingleBandOtherBand:
      return keyword + " " + word + ", yet " + qsos + " on other bands (the first on " +
             bandLabel(f.band) + ")";
    case What::kModeOtherMode:
      return keyword + " " + word + ", yet " + qsos + " in other modes (the first " +
             std::string(modeClassName(static_cast<ModeClass>(f.c))) + ")";
    case What::kNotAZone:
      if (word.empty()) return "no zone received";
      return word + (f.field == Word::kCqZone ? " is not a CQ zone (1-40)"
                                              : " is not an ITU zone (1-90) or a society");
    case What::kZoneNotOfCountry:
      return std::string(f.field == Word::kCqZone ? "CQ zone " : "ITU zone ") + word +
             " is not a zone of " + other + " (the country file gives " + std::to_string(f.b) + ")";
    case What::kNotOnList:
      return word + " is not " + std::string(listName(f.a));
    case What::kNoLocation:
      return "nothing received where " + std::string(listName(f.a)) + " is sent";
    case What::kNearKnownCall:
    case What::kNearLogCall: {
      // Both kinds share this text, built from two independent halves: other is a known call, word
      // a call from the log. At least one must be set, or the sentence stops after "from".
      std::string s = "not a known call; one edit from ";
      if (!other.empty()) {
        s += other + " (known)";
        // b counts the known calls including the one named, so 3 reads "and 2 more". Passing the
        // same word twice to plural is deliberate, as "more" has no plural form.
        if (f.b > 1) s += " and " + plural(f.b - 1, "more", "more");
      }
      if (!word.empty()) {
        if (!other.empty()) s += ", and from ";
        s += word + " worked " + plural(f.a, "minute", "minutes") + " apart on " +
             bandLabel(f.band) + " (line " + std::to_string(f.otherLine) + ")";
      }
      return s;
    }
    case What::kWorkedOnce:
      return "worked once, and not a known call";
    case What::kTenMinuteRule:
    case What::kTenMinuteBandAndMode: {
      // band is the one changed to, c the one left, and a the minutes spent before the change.
      std::string s = "to " + bandLabel(f.band) + " after " + plural(f.a, "minute", "minutes") +
                      " on " + bandLabel(static_cast<Band>(f.c));
      if (f.what == What::kTenMinuteBandAndMode) s += " (band or mode)";
      if (!word.empty()) s += ", transmitter " + word;
      return s + ": the 10-minute rule; " + qsos + " until it complies";
    }
    case What::kEightPerHour:
      // a is the number of changes and b the minute the hour starts, while qsos covers only those
      // from the 9th change on.
      return "transmitter " + word + ": " + std::to_string(f.a) +
             " band changes in the hour from " + minuteText(f.b) + " (8 allowed); " + qsos +
             " from the 9th change to the hour's end";
  }
  return "";
}

}  // namespace qvn::checks
