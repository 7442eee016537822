// The contest-specific tallies of a QSO after its dupe test: multiplier and name keys, the
// transmitter or mode split, Sweepstakes precedents and checks, call areas and countries.
#pragma once

#include <cstdint>
#include <string_view>
#include <type_traits>

#include "accounting/band_table.h"
#include "accounting/contact.h"
#include "accounting/dupesheet.h"
#include "accounting/hours.h"
#include "base/console.h"
#include "base/text_map.h"
#include "contest/header_facts.h"
#include "geography/prefix_table.h"

namespace qvn {

constexpr int kMultSlots = 399;  // Multprefixes key slots 1..399; slot 400 always empty
constexpr int kNameSlots = 500;  // Names slots 1..500
constexpr int kKeptUnknownCalls = 100;

// An index beside a key table (Multprefixes, Names): the first slot of each key and the first
// empty slot, so that a search gives the first-fit slot without walking the table.
struct KeyIndex {
  TextMap first;
  int firstEmpty = 1;
  bool built = false;  // false whenever the table was written around the search
  // The last key searched, as cut to the table's texts, and its slot (0: none). A slot once
  // found for a key stays its slot while the index stands: slots are only filled, so no earlier
  // slot can come to hold the key or stand empty.
  FixedText<16> lastKey;
  int lastSlot = 0;
};

// A call of no known country, for the run's document.
struct UnknownCall {
  FixedText<16> call;
  int line = 0;
};

struct Tallies {
  int tx0HourBandTotals[kHourRows][kBandColumns] = {};  // [hour slot][band column], first tx/mode
  int tx1HourBandTotals[kHourRows][kBandColumns] = {};  // the same, second transmitter or mode
  int tx0VhfHourTotals[kHourRows][kVhfBands + 1] = {};  // --modern: [hour slot][VHF band], first
  int tx1VhfHourTotals[kHourRows][kVhfBands + 1] = {};  // the same, second transmitter or mode
  FixedText<10> Multprefixes[kMultSlots + 2];           // [key slot 1..399]; 400 stays empty
  int Multtotals[401][kBandColumns] = {};               // [key slot][band column]
  FixedText<12> Names[kNameSlots + 1];                  // [slot 1..500] countries or names
  int Nametotals[501][kBandColumns] = {};               // [slot][band column]
  int ContTotals[8][kBandColumns] = {};                 // [continent slot 1..7][band column]
  int sschecktot[101] = {};                             // [received check 0..100]
  int callareatot[11] = {};                             // [call area 0..9, 10 = other]
  int tx0totalnetq = 0, tx1totalnetq = 0;
  int precedenta = 0, precedentb = 0, precedentq = 0, precedentm = 0, precedentu = 0,
      precedents = 0;
  int nlswitch = 1;     // the first unknown-prefix note opens with an empty line
  int imult = 0;        // the slot found by the last multiplier search
  FixedText<6> txxmtr;  // the transmitter of the last contact whose transmitter field counts
  FixedText<4> tx0, tx1;
  FixedText<8> stprov;
  int checksub = 0;
  char precedent = 0;
  int icty = 0;
  bool multfullwarned = false, namesfullwarned = false;
  KeyIndex multindex, nameindex;
  UnknownCall unknowncalls[kKeptUnknownCalls];
  int unknowncount = 0;
  std::uint16_t minutenewmults[kMinuteCells] = {};  // [minute] -> multiplier keys first worked
};

// Search-or-append over Multprefixes (slots 1..399) or Names (slots 1..500): the slot of the
// key, a new key taking the first empty slot. 0 when the table is full and the key is new (the
// console says so once). A new multiplier key is counted at `minute` of the timeline. The key
// searched last is answered inline: the calls of one country, or of one zone, often come in a
// row.
int searchOrAppendMult(Tallies& t, std::string_view key, unsigned minute, Sink& console);
int searchOrAppendName(Tallies& t, std::string_view key, Sink& console);

// The parts: the slot of the key searched last when key (cut to the table's texts) is that key
// again, else 0; and the search itself.
inline int lastSlotOf(const KeyIndex& index, std::string_view key) {
  return index.built && index.lastSlot != 0 && index.lastKey == key ? index.lastSlot : 0;
}
int searchMultTable(Tallies& t, std::string_view key, unsigned minute, Sink& console);
int searchNameTable(Tallies& t, std::string_view key, Sink& console);

constexpr std::size_t kMultKeyChars =
    std::remove_extent_t<decltype(Tallies::Multprefixes)>::kCapacity;
constexpr std::size_t kNameKeyChars = std::remove_extent_t<decltype(Tallies::Names)>::kCapacity;

inline int searchOrAppendMult(Tallies& t, std::string_view key, unsigned minute, Sink& console) {
  key = key.substr(0, kMultKeyChars);
  if (const int slot = lastSlotOf(t.multindex, key)) return t.imult = slot;
  return searchMultTable(t, key, minute, console);
}
inline int searchOrAppendName(Tallies& t, std::string_view key, Sink& console) {
  key = key.substr(0, kNameKeyChars);
  if (const int slot = lastSlotOf(t.nameindex, key)) return slot;
  return searchNameTable(t, key, console);
}

// The multiplier tally: the key's slot (searched or appended) counted on band, row 0 too.
inline void multiplierTally(Tallies& t, std::string_view key, int band, unsigned minute,
                            Sink& console) {
  const int slot = searchOrAppendMult(t, key, minute, console);
  if (slot != 0) countInBandTable(t.Multtotals, slot, band);
}
// The name tally: the key's slot counted on band (the names' summary has no totals row).
void nameTally(Tallies& t, std::string_view key, int band, Sink& console);

// The countries of the country file, in file order, as the first keys of Names.
void seedCountryNames(Tallies& t, const PrefixTable& table);

// Counts the contact that a QSO: record has read: the dupe test (with the hour and minute
// accounting of a contact that counts), then the tallies of its exchange layout, in the
// contest's order. The console gets the warnings of full tables and unknown precedents, the
// report the notes of unknown prefixes.
void countContact(const Contact& qso, const HeaderFacts& header, DupeSheet& sheet,
                  HourTotals& hours, Tallies& tallies, PrefixTable& prefixes, Sink& console,
                  Sink& report);

}  // namespace qvn
