// The multiplier lists as tables of codes and names, the reading of a received text against
// them with its older spellings, and the WAE call area of a call.
#include "geography/areas.h"

#include "geography/wpx_prefix.h"

namespace qvn {

namespace {

// Holds the multiplier lists as constant tables and reads received text against them. A text
// passes through Received, which trims it and puts it in upper case, then through today where the
// list has older spellings, and is then searched for by exact match. What comes back is a view of,
// or a pointer to, a table entry, so it stays valid after the received text is gone. The WAE call
// area works apart from the lists: it joins a key chosen by entity to a digit of the call's WPX
// prefix.
constexpr Area kUsStates[] = {
    {"AK", "Alaska"},         {"AL", "Alabama"},
    {"AR", "Arkansas"},       {"AZ", "Arizona"},
    {"CA", "California"},     {"CO", "Colorado"},
    {"CT", "Connecticut"},    {"DC", "District of Columbia"},
    {"DE", "Delaware"},       {"FL", "Florida"},
    {"GA", "Georgia"},        {"HI", "Hawaii"},
    {"IA", "Iowa"},           {"ID", "Idaho"},
    {"IL", "Illinois"},       {"IN", "Indiana"},
    {"KS", "Kansas"},         {"KY", "Kentucky"},
    {"LA", "Louisiana"},      {"MA", "Massachusetts"},
    {"MD", "Maryland"},       {"ME", "Maine"},
    {"MI", "Michigan"},       {"MN", "Minnesota"},
    {"MO", "Missouri"},       {"MS", "Mississippi"},
    {"MT", "Montana"},        {"NC", "North Carolina"},
    {"ND", "North Dakota"},   {"NE", "Nebraska"},
    {"NH", "New Hampshire"},  {"NJ", "New Jersey"},
    {"NM", "New Mexico"},     {"NV", "Nevada"},
    {"NY", "New York"},       {"OH", "Ohio"},
    {"OK", "Oklahoma"},       {"OR", "Oregon"},
    {"PA", "Pennsylvania"},   {"RI", "Rhode Island"},
    {"SC", "South Carolina"}, {"SD", "South Dakota"},
    {"TN", "Tennessee"},      {"TX", "Texas"},
    {"UT", "Utah"},           {"VA", "Virginia"},
    {"VT", "Vermont"},        {"WA", "Washington"},
    {"WI", "Wisconsin"},      {"WV", "West Virginia"},
    {"WY", "Wyoming"},
};
// The array takes its length from its rows, so a row lost or added by mistake stops the build
// here. The check sees the count only, not a misspelt or repeated code.
static_assert(std::size(kUsStates) == 51);

// NF and LB apart, as the first 14; with NL as one, the 13 are the first 12 and NL.
constexpr Area kCanadianAreas[] = {
    {"AB", "Alberta"},       {"BC", "British Columbia"}, {"MB", "Manitoba"},
    {"NB", "New Brunswick"}, {"NS", "Nova Scotia"},      {"NT", "Northwest Territories"},
    {"NU", "Nunavut"},       {"ON", "Ontario"},          {"PE", "Prince Edward Island"},
    {"QC", "Quebec"},        {"SK", "Saskatchewan"},     {"YT", "Yukon"},
    {"NF", "Newfoundland"},  {"LB", "Labrador"},
};
static_assert(std::size(kCanadianAreas) == 14);
// Repeats the first 12 rows of kCanadianAreas, so a change to one of those must be made in both
// tables.
constexpr Area kCanadianAreasNlAsOne[] = {
    {"AB", "Alberta"},
    {"BC", "British Columbia"},
    {"MB", "Manitoba"},
    {"NB", "New Brunswick"},
    {"NS", "Nova Scotia"},
    {"NT", "Northwest Territories"},
    {"NU", "Nunavut"},
    {"ON", "Ontario"},
    {"PE", "Prince Edward Island"},
    {"QC", "Quebec"},
    {"SK", "Saskatchewan"},
    {"YT", "Yukon"},
    {"NL", "Newfoundland and Labrador"},
};
static_assert(std::size(kCanadianAreasNlAsOne) == 13);

// Codes have three letters, but for DF, which kMexicanSpellings names as its target.
constexpr Area kMexicanStates[] = {
    {"AGS", "Aguascalientes"},  {"BAC", "Baja California"},  {"BCS", "Baja California Sur"},
    {"CAM", "Campeche"},        {"CHI", "Chihuahua"},        {"CHS", "Chiapas"},
    {"COA", "Coahuila"},        {"COL", "Colima"},           {"DF", "Distrito Federal"},
    {"DGO", "Durango"},         {"EMX", "Estado de Mexico"}, {"GRO", "Guerrero"},
    {"GTO", "Guanajuato"},      {"HGO", "Hidalgo"},          {"JAL", "Jalisco"},
    {"MIC", "Michoacan"},       {"MOR", "Morelos"},          {"NAY", "Nayarit"},
    {"NLE", "Nuevo Leon"},      {"OAX", "Oaxaca"},           {"PUE", "Puebla"},
    {"QRO", "Queretaro"},       {"QUI", "Quintana Roo"},     {"SIN", "Sinaloa"},
    {"SLP", "San Luis Potosi"}, {"SON", "Sonora"},           {"TAB", "Tabasco"},
    {"TAM", "Tamaulipas"},      {"TLX", "Tlaxcala"},         {"VER", "Veracruz"},
    {"YUC", "Yucatan"},         {"ZAC", "Zacatecas"},
};
static_assert(std::size(kMexicanStates) == 32);

constexpr Area kCaliforniaCounties[] = {
    {"ALAM", "Alameda"},        {"ALPI", "Alpine"},
    {"AMAD", "Amador"},         {"BUTT", "Butte"},
    {"CALA", "Calaveras"},      {"CCOS", "Contra Costa"},
    {"COLU", "Colusa"},         {"DELN", "Del Norte"},
    {"ELDO", "El Dorado"},      {"FRES", "Fresno"},
    {"GLEN", "Glenn"},          {"HUMB", "Humboldt"},
    {"IMPE", "Imperial"},       {"INYO", "Inyo"},
    {"KERN", "Kern"},           {"KING", "Kings"},
    {"LAKE", "Lake"},           {"LANG", "Los Angeles"},
    {"LASS", "Lassen"},         {"MADE", "Madera"},
    {"MARN", "Marin"},          {"MARP", "Mariposa"},
    {"MEND", "Mendocino"},      {"MERC", "Merced"},
    {"MODO", "Modoc"},          {"MONO", "Mono"},
    {"MONT", "Monterey"},       {"NAPA", "Napa"},
    {"NEVA", "Nevada"},         {"ORAN", "Orange"},
    {"PLAC", "Placer"},         {"PLUM", "Plumas"},
    {"RIVE", "Riverside"},      {"SACR", "Sacramento"},
    {"SBAR", "Santa Barbara"},  {"SBEN", "San Benito"},
    {"SBER", "San Bernardino"}, {"SCLA", "Santa Clara"},
    {"SCRU", "Santa Cruz"},     {"SDIE", "San Diego"},
    {"SFRA", "San Francisco"},  {"SHAS", "Shasta"},
    {"SIER", "Sierra"},         {"SISK", "Siskiyou"},
    {"SJOA", "San Joaquin"},    {"SLUI", "San Luis Obispo"},
    {"SMAT", "San Mateo"},      {"SOLA", "Solano"},
    {"SONO", "Sonoma"},         {"STAN", "Stanislaus"},
    {"SUTT", "Sutter"},         {"TEHA", "Tehama"},
    {"TRIN", "Trinity"},        {"TULA", "Tulare"},
    {"TUOL", "Tuolumne"},       {"VENT", "Ventura"},
    {"YOLO", "Yolo"},           {"YUBA", "Yuba"},
};
static_assert(std::size(kCaliforniaCounties) == 58);

constexpr SectionCountry kUS = SectionCountry::UnitedStates, kCA = SectionCountry::Canada;

// The ARRL's sections by call area as it lists them (1 to 0), then RAC's.
constexpr Section kSections[] = {
    {"CT", "Connecticut", kUS, "CT"},
    {"EMA", "Eastern Massachusetts", kUS, "MA"},
    {"ME", "Maine", kUS, "ME"},
    {"NH", "New Hampshire", kUS, "NH"},
    {"RI", "Rhode Island", kUS, "RI"},
    {"VT", "Vermont", kUS, "VT"},
    {"WMA", "Western Massachusetts", kUS, "MA"},
    {"ENY", "Eastern New York", kUS, "NY"},
    {"NLI", "New York City - Long Island", kUS, "NY"},
    {"NNJ", "Northern New Jersey", kUS, "NJ"},
    {"NNY", "Northern New York", kUS, "NY"},
    {"SNJ", "Southern New Jersey", kUS, "NJ"},
    {"WNY", "Western New York", kUS, "NY"},
    {"DE", "Delaware", kUS, "DE"},
    {"EPA", "Eastern Pennsylvania", kUS, "PA"},
    {"MDC", "Maryland - DC", kUS, "MD"},
    {"WPA", "Western Pennsylvania", kUS, "PA"},
    {"AL", "Alabama", kUS, "AL"},
    {"GA", "Georgia", kUS, "GA"},
    {"KY", "Kentucky", kUS, "KY"},
    {"NC", "North Carolina", kUS, "NC"},
    {"NFL", "Northern Florida", kUS, "FL"},
    {"SC", "South Carolina", kUS, "SC"},
    {"SFL", "Southern Florida", kUS, "FL"},
    {"WCF", "West Central Florida", kUS, "FL"},
    {"TN", "Tennessee", kUS, "TN"},
    {"VA", "Virginia", kUS, "VA"},
    {"PR", "Puerto Rico", kUS, "PR"},
    {"VI", "Virgin Islands", kUS, "VI"},
    {"AR", "Arkansas", kUS, "AR"},
    {"LA", "Louisiana", kUS, "LA"},
    {"MS", "Mississippi", kUS, "MS"},
    {"NM", "New Mexico", kUS, "NM"},
    {"NTX", "North Texas", kUS, "TX"},
    {"OK", "Oklahoma", kUS, "OK"},
    {"STX", "South Texas", kUS, "TX"},
    {"WTX", "West Texas", kUS, "TX"},
    {"EB", "East Bay", kUS, "CA"},
    {"LAX", "Los Angeles", kUS, "CA"},
    {"ORG", "Orange", kUS, "CA"},
    {"SB", "Santa Barbara", kUS, "CA"},
    {"SCV", "Santa Clara Valley", kUS, "CA"},
    {"SDG", "San Diego", kUS, "CA"},
    {"SF", "San Francisco", kUS, "CA"},
    {"SJV", "San Joaquin Valley", kUS, "CA"},
    {"SV", "Sacramento Valley", kUS, "CA"},
    {"PAC", "Pacific", kUS, "HI"},
    {"AK", "Alaska", kUS, "AK"},
    {"AZ", "Arizona", kUS, "AZ"},
    {"EWA", "Eastern Washington", kUS, "WA"},
    {"ID", "Idaho", kUS, "ID"},
    {"MT", "Montana", kUS, "MT"},
    {"NV", "Nevada", kUS, "NV"},
    {"OR", "Oregon", kUS, "OR"},
    {"UT", "Utah", kUS, "UT"},
    {"WWA", "Western Washington", kUS, "WA"},
    {"WY", "Wyoming", kUS, "WY"},
    {"MI", "Michigan", kUS, "MI"},
    {"OH", "Ohio", kUS, "OH"},
    {"WV", "West Virginia", kUS, "WV"},
    {"IL", "Illinois", kUS, "IL"},
    {"IN", "Indiana", kUS, "IN"},
    {"WI", "Wisconsin", kUS, "WI"},
    {"CO", "Colorado", kUS, "CO"},
    {"IA", "Iowa", kUS, "IA"},
    {"KS", "Kansas", kUS, "KS"},
    {"MN", "Minnesota", kUS, "MN"},
    {"MO", "Missouri", kUS, "MO"},
    {"NE", "Nebraska", kUS, "NE"},
    {"ND", "North Dakota", kUS, "ND"},
    {"SD", "South Dakota", kUS, "SD"},
    {"AB", "Alberta", kCA, "AB"},
    {"BC", "British Columbia", kCA, "BC"},
    {"GH", "Golden Horseshoe", kCA, "ON"},
    {"MB", "Manitoba", kCA, "MB"},
    {"NB", "New Brunswick", kCA, "NB"},
    {"NL", "Newfoundland and Labrador", kCA, "NL"},
    {"NS", "Nova Scotia", kCA, "NS"},
    {"ONE", "Ontario East", kCA, "ON"},
    {"ONN", "Ontario North", kCA, "ON"},
    {"ONS", "Ontario South", kCA, "ON"},
    {"PE", "Prince Edward Island", kCA, "PE"},
    {"QC", "Quebec", kCA, "QC"},
    {"SK", "Saskatchewan", kCA, "SK"},
    {"TER", "Territories", kCA, ""},
};
// 71 rows with kUS and 14 with kCA.
static_assert(std::size(kSections) == 85);

// An older spelling and the code that stands for it today.
struct Spelling {
  // The value in today must itself be a code of the list searched afterwards, or the older
  // spelling would be found nowhere.
  std::string_view old, today;
};
// NFLD and LAB lead to the codes of the list that has the two apart; canadianArea then turns these
// into NL where they count as one.
constexpr Spelling kCanadianSpellings[] = {
    {"PEI", "PE"}, {"NWT", "NT"}, {"YUK", "YT"}, {"NFLD", "NF"}, {"LAB", "LB"}, {"PQ", "QC"},
};
constexpr Spelling kMexicanSpellings[] = {{"CMX", "DF"}};
// Each list has its own spellings because the same text can differ between them: NT is a code of
// its own among the Canadian areas, but here stands for the section TER.
constexpr Spelling kSectionSpellings[] = {{"GTA", "GH"}, {"NT", "TER"}};

// A received text with blanks around it dropped, in upper case; long enough for every code
// and spelling, and empty for a longer text, which stands for none.
class Received {
 public:
  // Blanks go first, so they don't count towards the length limit: "  ca " becomes "CA".
  explicit Received(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    // Returning here leaves length_ at 0, so text() is empty and the lookups find nothing. Cutting
    // the text to fit instead could make a wrong text match a code.
    if (text.size() > sizeof buf_) return;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const char c = text[i];
      // Only a to z are changed, whatever the locale; digits, signs and bytes beyond ASCII are
      // kept as they came.
      buf_[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    length_ = text.size();
  }
  // The view points into this object, so it must not be used after the object is gone. Functions
  // that need it for more than one statement keep the Received in a local variable.
  std::string_view text() const { return {buf_, length_}; }

 private:
  // The longest codes and spellings have four letters, such as ALAM and NFLD, so eight leaves
  // room. A code of more than eight could never be matched. No closing zero is kept; length_ alone
  // marks the end.
  char buf_[8] = {};
  std::size_t length_ = 0;
};

// Replaces once and doesn't look the result up again. A code without an older spelling comes back
// as the same view it was given, which may still point into a Received.
std::string_view today(std::string_view code, std::span<const Spelling> spellings) {
  for (const Spelling& s : spellings)
    if (s.old == code) return s.today;
  return code;
}

// Gives the table's own code rather than the argument, though the letters are equal: the argument
// often lies in a Received that ends with the caller.
std::string_view codeOn(std::span<const Area> list, std::string_view code) {
  if (code.empty()) return {};
  for (const Area& a : list)
    if (a.code == code) return a.code;
  return {};
}

}  // namespace

std::span<const Area> usStates() { return kUsStates; }
std::span<const Area> canadianAreas(NewfoundlandLabrador nl) {
  // The two arrays differ in length and so in type; each return makes its own span.
  if (nl == NewfoundlandLabrador::OneArea) return kCanadianAreasNlAsOne;
  return kCanadianAreas;
}
std::span<const Area> mexicanStates() { return kMexicanStates; }
std::span<const Area> californiaCounties() { return kCaliforniaCounties; }
std::span<const Section> arrlSections() { return kSections; }

bool isContiguousState(std::string_view code) {
  // Compares the code exactly as given, without Received, so "ca" gives false; pass a code that
  // usState has returned. DC is on the list but is no state, which leaves 51 - 3 = 48.
  return code != "AK" && code != "HI" && code != "DC" && !codeOn(kUsStates, code).empty();
}

std::string_view usState(std::string_view received) {
  // The temporary Received lives until the end of this statement, long enough for codeOn to
  // compare with it.
  return codeOn(kUsStates, Received(received).text());
}

std::string_view canadianArea(std::string_view received, NewfoundlandLabrador nl) {
  const Received text(received);
  // Older spellings are replaced before nl is applied, so with OneArea "nfld" goes to NF and then
  // to NL. In the other order it would stop at NF, which that list doesn't have.
  std::string_view code = today(text.text(), kCanadianSpellings);
  if (nl == NewfoundlandLabrador::OneArea) {
    if (code == "NF" || code == "LB") code = "NL";
  } else if (code == "NL") {
    // With the two apart, NL alone doesn't say which is meant; it is counted as NF.
    code = "NF";
  }
  // The list must be the one for the same nl, as only that one holds the codes chosen above.
  return codeOn(canadianAreas(nl), code);
}

std::string_view mexicanState(std::string_view received) {
  const Received text(received);
  return codeOn(kMexicanStates, today(text.text(), kMexicanSpellings));
}

std::string_view californiaCounty(std::string_view received) {
  return codeOn(kCaliforniaCounties, Received(received).text());
}

// The pointer is to an entry of the constant table, so the caller must not free it, and must test
// it for nullptr before use.
const Section* arrlSection(std::string_view received) {
  const Received text(received);
  const std::string_view code = today(text.text(), kSectionSpellings);
  // An empty, blank or overlong text ends here.
  if (code.empty()) return nullptr;
  for (const Section& s : kSections)
    if (s.code == code) return &s;
  return nullptr;
}

// The entity decides whether the call counts by area and with which letters; the call itself gives
// only the digit.
std::string waeCallArea(std::string_view call, std::string_view entityPrefix) {
  struct CountedByArea {
    std::string_view entity, key;
  };
  // The key differs from the entity's main prefix in two rows, K to W and UA9 to R.
  static constexpr CountedByArea kByArea[] = {
      {"K", "W"},   {"VE", "VE"}, {"VK", "VK"}, {"ZL", "ZL"}, {"ZS", "ZS"},
      {"JA", "JA"}, {"PY", "PY"}, {"BY", "BY"}, {"UA9", "R"},
  };
  std::string_view key;
  // The entities in the table are all different, so at most one row sets the key and the loop
  // needs no early end.
  for (const CountedByArea& c : kByArea)
    if (c.entity == entityPrefix) key = c.key;
  // An entity outside the table, or an empty one, leaves before the prefix is worked out.
  if (key.empty()) return {};
  const std::string prefix = wpxPrefix(call);
  // The prefix ends in its digit group (or the 0 given to a call without one): its first digit.
  std::size_t digit = prefix.size();
  while (digit > 0 && prefix[digit - 1] >= '0' && prefix[digit - 1] <= '9') --digit;
  // Nothing was stepped over: the prefix is empty or doesn't end in a digit, and prefix[digit]
  // would be no digit of it.
  if (digit == prefix.size()) return {};
  // Walking back from the end passes over a digit at the front: for the prefix 7J1 the walk stops
  // at J, so with the entity JA the result is JA1. Of a group of several digits the first counts,
  // so W10 gives W1.
  return std::string(key) + prefix[digit];
}

}  // namespace qvn
