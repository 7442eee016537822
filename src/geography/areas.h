// The lists that multipliers are counted from (U.S. states, Canadian areas, Mexican states,
// ARRL/RAC sections, California counties), a received text read against them, and WAE call areas.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace qvn {

// One entry of a list: the code as the sponsors list it and its name.
struct Area {
  std::string_view code;
  std::string_view name;
};

// How a family counts Newfoundland and Labrador.
enum class NewfoundlandLabrador : unsigned char {
  Apart,    // NF (VO1) and LB (VO2) apart: 14 Canadian areas; NL is taken as NF
  OneArea,  // NL as one (NAQP, Sprint): 13 areas; NF and LB are taken as NL
};

// ---- The lists, each in a fixed order: alphabetical by code, but for the Canadian areas
// (NF and LB, or NL, last) and the sections (arrlSections)

std::span<const Area> usStates();                              // 50 states and DC
std::span<const Area> canadianAreas(NewfoundlandLabrador nl);  // 14, or 13 with NL as one
std::span<const Area> mexicanStates();       // 32, as the ARRL 10-metre contest lists them
std::span<const Area> californiaCounties();  // 58, as the California QSO Party abbreviates them

// Whether a state of usStates() is one of the 48 contiguous states (not AK, HI, nor DC).
bool isContiguousState(std::string_view code);

// ---- A received text read against a list
// Each gives the code on the list that a received text stands for, or "" when it stands for
// none: blanks around the text dropped, upper case, and older spellings taken as today's.

std::string_view usState(std::string_view received);
// PEI -> PE, NWT -> NT, YUK -> YT, NFLD -> NF, LAB -> LB, PQ -> QC; then NF, LB and NL as `nl`
// counts them.
std::string_view canadianArea(std::string_view received, NewfoundlandLabrador nl);
// CMX (Ciudad de Mexico, the name since 2016) -> DF.
std::string_view mexicanState(std::string_view received);
std::string_view californiaCounty(std::string_view received);

// ---- ARRL/RAC sections

enum class SectionCountry : unsigned char {
  UnitedStates,  // ARRL's 71, PR, VI and PAC (Hawaii and the Pacific islands) among them
  Canada,        // RAC's 14
};

struct Section {
  std::string_view code;
  std::string_view name;
  SectionCountry country;
  // The state, province or territory the section lies in (EMA -> MA, ONS -> ON, PR -> PR):
  // MDC gives MD (the section takes in DC too), PAC HI (and the Pacific islands), NL NL (NF and
  // LB); "" for TER, which is NT, NU and YT.
  std::string_view area;
};

// 85: the ARRL's 71 by call area (1 to 0) as it lists them, then RAC's 14 alphabetically.
std::span<const Section> arrlSections();
// The section a received text stands for (as above; GTA -> GH, NT -> TER), or nullptr.
const Section* arrlSection(std::string_view received);

// ---- WAE call areas

// The multiplier key of a call in a WAE country counted by call area, given the main prefix of
// its CQ/WAE entity from the country file: W, VE, VK, ZL, ZS, JA, PY, BY and R (Asiatic Russia)
// followed by the call-area digit, the first digit of the call's WPX prefix group
// (K1ZZZ -> W1, VA3XX -> VE3, JA1XX -> JA1, UA9AA -> R9, W6/G0XXX -> W6, K1ABC/3 -> W3).
// Entities by main prefix: K (USA), VE, VK, ZL, ZS, JA, PY, BY, UA9 (Asiatic Russia). "" for
// any other entity, and for a call whose WPX prefix is empty.
std::string waeCallArea(std::string_view call, std::string_view entityPrefix);

}  // namespace qvn
