// The contest-specific tallies of a QSO after its dupe test: multiplier and name keys, the
// transmitter or mode split, Sweepstakes precedents and checks, call areas and countries.
#pragma once

#include <string_view>
#include <type_traits>

#include "base/run.h"

namespace qvn {

// Search-or-append over Multprefixes (slots 1..399) or Names (slots 1..500): the slot of the
// key, a new key taking the first empty slot. 0 when the table is full and the key is new.
// The key searched last is answered inline: the calls of one country, or of one zone, often
// come in a row.
int searchOrAppendMult(Run& run, std::string_view key);
int searchOrAppendName(Run& run, std::string_view key);

// The parts: the slot of the key searched last when key (cut to the table's texts) is that key
// again, else 0; and the search itself.
inline int lastSlotOf(const KeyIndex& index, std::string_view key) {
  return index.built && index.lastSlot != 0 && index.lastKey == key ? index.lastSlot : 0;
}
int searchMultTable(Run& run, std::string_view key);
int searchNameTable(Run& run, std::string_view key);

constexpr std::size_t kMultKeyChars =
    std::remove_extent_t<decltype(Tallies::Multprefixes)>::kCapacity;
constexpr std::size_t kNameKeyChars = std::remove_extent_t<decltype(Tallies::Names)>::kCapacity;

inline int searchOrAppendMult(Run& run, std::string_view key) {
  key = key.substr(0, kMultKeyChars);
  if (const int slot = lastSlotOf(run.s.tallies.multindex, key)) return run.s.tallies.imult = slot;
  return searchMultTable(run, key);
}
inline int searchOrAppendName(Run& run, std::string_view key) {
  key = key.substr(0, kNameKeyChars);
  if (const int slot = lastSlotOf(run.s.tallies.nameindex, key)) return slot;
  return searchNameTable(run, key);
}

void multiplierTally(Run& run, std::string_view key);
void nameTally(Run& run, std::string_view key);
void split(Run& run, std::string_view value, bool counting);
void callAreaCount(Run& run);
// The country block of a counted QSO: the prefix looked up, a report note for an unknown one,
// the country and continent counted.
void countryTally(Run& run);

// The tally sequences, one per exchange layout; each ends the record.
void signalReportTallies(Run& run);
void sweepstakesTallies(Run& run);
void naqpTallies(Run& run);
void naSprintTallies(Run& run);
void fieldDayTallies(Run& run);
// --modern, the general layout: transmitter or mode split, country, and the last received
// exchange field as a multiplier when it is not a number.
void generalTallies(Run& run);

}  // namespace qvn
