// The WPX prefix of a call: the letters and digits before its suffix, with the portable rules of
// the WPX contests (a location replaces the prefix, /digit the call area, /P and the like never).
#pragma once

#include <string>
#include <string_view>

namespace qvn {

// The WPX prefix of a call, in upper case, in either case given:
//  - the letters and digits up to the end of the first group of digits that follows a letter
//    (N8BJQ -> N8, WD8ABC -> WD8, HG19XX -> HG19, 9A925T -> 9A925, 2E0ABC -> 2E0);
//  - a call with no digit after a letter: its first two characters and 0 (RAEM -> RA0,
//    XEFTJW -> XE0);
//  - a location part replaces the call (the shorter of two parts, as the country lookup reads
//    them): its own prefix by the same two rules (N8BJQ/KH9 -> KH9, VE2/UR7QC -> VE2,
//    PA/N8BJQ -> PA0, 9A/W3WM -> 9A0);
//  - a /digit replaces the prefix's call-area digit group (K1TEO/8 -> K8, JA1XYZ/QRP/3 -> JA3);
//  - /P, /M, /MM, /AM, /A, /E, /J, /QRP never count, nor /LH and the licence markers /AG, /AE,
//    /KT, /N, /T (K1ABC/P -> K1).
// Empty for an empty call, one of no letter, one longer than CallParts::kMaxCall, or one whose
// part holds a character other than a letter or digit.
std::string wpxPrefix(std::string_view call);

}  // namespace qvn
