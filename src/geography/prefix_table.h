// The prefix table of the country file: 5,500 entries of an alias, its country's primary prefix
// and continent, in file order, with the index beside it and the lookup of the current call.
#pragma once

#include <memory>

#include "base/fixed_text.h"
#include "base/prefix_index.h"

namespace qvn {

// Prefix table geometry.
constexpr int kPrefixEntries = 5500;
constexpr int kAliasBytes = 14;      // alias text: 13 characters and NUL
constexpr int kCountryPfxBytes = 6;  // primary prefix: 5 characters and NUL
constexpr int kContinentBytes = 3;   // continent code: 2 characters and NUL
constexpr int kMaxCountryRecords = 499;

constexpr const char* CONTINENTS[8] = {"T.", "NA", "SA", "EU", "AS", "AF", "OC", "??"};
constexpr const char* CONTNAMES[8] = {"Total", "North America", "South America", "Europe",
                                      "Asia",  "Africa",        "Oceania",       "???"};
constexpr const char* kUnknownCountryText = "???";

// One entry of the prefix table, as the country file lists it.
struct CtyEntry {
  FixedText<kAliasBytes> alias;         // prefix or "=" whole call, as read
  FixedText<kCountryPfxBytes> country;  // primary prefix of its country
  FixedText<kContinentBytes> continent;
};

struct PrefixTable {
  int ctydatfound = 0;                        // the country file was found and holds a record
  std::unique_ptr<CtyEntry[]> startofctypfx;  // the prefix table, entries 0..5499 = 1..5500
  int ctypfx = 1;           // cursor: entry being written, or entry found (1-based)
  bool ctyunknown = false;  // the lookup result is the unknown country
  int numberofctydatcalls = 0, numberofctyprefixes = 0;
  FixedText<16> rxcallpfx;  // the text looked up for the current call
  int callarea = 0;         // the current call's U.S. call area 0..9, 10 for any other call
  FixedText<kContinentBytes> continent;
  FixedText<8> ctydatcountryprefix;
  PrefixIndex ctyindex;  // beside the prefix table: the first match of the scans in file order
  // [record 1..numberofctyprefixes] -> the country's primary prefix, in file order: the first
  // keys of the country tally
  FixedText<12> countries[kMaxCountryRecords + 1];
  FixedText<8> ctyname;       // the country file found (CTY.DAT or cty.dat), empty when none
  FixedText<512> ctynotices;  // the console text of the country file's notices and warnings
};

}  // namespace qvn
