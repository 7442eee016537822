// The tally operations and the per-contest tally order. Keys are cut to their slot before the
// search; a full table counts no new key and says so once on the console.
#include "accounting/tallies.h"

#include "accounting/band_table.h"
#include "contest/contest.h"
#include "geography/callarea.h"
#include "geography/lookup.h"

namespace qvn {

namespace {

// The first slot from 1 on whose key equals key or that is empty (a new key is written
// there); 0 when neither is found. The index gives the same slot as that walk.
template <std::size_t N>
int searchOrAppend(FixedText<N>* table, int slots, KeyIndex& index, std::string_view key,
                   bool* appended = nullptr) {
  key = key.substr(0, FixedText<N>::kCapacity);
  auto nextEmpty = [&](int from) {
    while (from <= slots && !table[from].empty()) ++from;
    return from;
  };
  if (!index.built) {
    index.first.clear();
    for (int slot = 1; slot <= slots; ++slot) {
      if (!table[slot].empty()) index.first.emplace(table[slot].view(), slot);
    }
    index.firstEmpty = nextEmpty(1);
    index.built = true;
    index.lastSlot = 0;
  }
  const int empty = index.firstEmpty;
  if (key.empty()) return empty <= slots ? empty : 0;  // counted in the empty slot, unwritten
  int slot = index.first.find(key);
  if (slot == 0 || slot > empty) {
    if (empty > slots) return 0;
    slot = empty;
    table[slot].set(key);
    if (appended) *appended = true;
    index.first.assign(key, slot);  // an earlier slot than any it held before
    index.firstEmpty = nextEmpty(slot + 1);
  }
  index.lastKey.set(key);
  index.lastSlot = slot;
  return slot;
}

}  // namespace

int searchMultTable(Run& run, std::string_view key) {
  Store& s = run.s;
  bool appended = false;
  s.tallies.imult =
      searchOrAppend(s.tallies.Multprefixes, kMultSlots, s.tallies.multindex, key, &appended);
  // A key first worked: a new multiplier in the QSO's minute of the timeline.
  if (appended && s.hours.qsotime <= static_cast<unsigned>(kMaxMinute))
    ++s.tallies.minutenewmults[s.hours.qsotime];
  if (s.tallies.imult == 0 && !s.tallies.multfullwarned) {
    s.tallies.multfullwarned = true;
    run.con().out("\n--> WARNING, more than %d multipliers; the rest are not counted.\n",
                  kMultSlots);
  }
  return s.tallies.imult;
}

int searchNameTable(Run& run, std::string_view key) {
  Store& s = run.s;
  int slot = searchOrAppend(s.tallies.Names, kNameSlots, s.tallies.nameindex, key);
  if (slot == 0 && !s.tallies.namesfullwarned) {
    s.tallies.namesfullwarned = true;
    run.con().out("\n--> WARNING, more than %d names; the rest are not counted.\n", kNameSlots);
  }
  return slot;
}

void multiplierTally(Run& run, std::string_view key) {
  Store& s = run.s;
  int slot = searchOrAppendMult(run, key);
  if (slot == 0) return;
  countInBandTable(s.tallies.Multtotals, slot, s.record.band);
}

void nameTally(Run& run, std::string_view key) {
  Store& s = run.s;
  int slot = searchOrAppendName(run, key);
  if (slot == 0) return;
  // Row 0 is not counted: the exchange summary of the names prints no totals row.
  countInBandRow(s.tallies.Nametotals, slot, s.record.band);
}

void split(Run& run, std::string_view value, bool counting) {
  Store& s = run.s;
  value = value.substr(0, FixedText<4>::kCapacity);
  if (s.tallies.tx0.empty()) s.tallies.tx0.set(value);
  if (s.tallies.tx1.empty() && !(s.tallies.tx0 == value)) s.tallies.tx1.set(value);
  if (!counting) return;
  if (s.tallies.tx0 == value) {
    countInBandTable(s.tallies.tx0HourBandTotals, s.hours.qsoslot, s.record.band);
    ++s.tallies.tx0totalnetq;
  }
  if (s.tallies.tx1 == value) {
    countInBandTable(s.tallies.tx1HourBandTotals, s.hours.qsoslot, s.record.band);
    ++s.tallies.tx1totalnetq;
  }
}

namespace {

// The continent of the lookup result counted on the QSO's band.
void countContinent(Store& s) {
  int slot = 7;
  std::string_view code = lookupContinent(s);
  for (int c = 1; c <= 7; ++c) {
    if (code == CONTINENTS[c]) {
      slot = c;
      break;
    }
  }
  countInBandTable(s.tallies.ContTotals, slot, s.record.band);
}

}  // namespace

void countryTally(Run& run) {
  Store& s = run.s;
  getRxCallPfx(s);
  lookupPrefix(s);
  if (s.prefixes.ctyunknown) {
    Tallies& t = s.tallies;
    if (t.unknowncount < kKeptUnknownCalls) {
      t.unknowncalls[t.unknowncount].call.set(s.record.rxcall.view());
      t.unknowncalls[t.unknowncount].line = s.facts.line;
    }
    ++t.unknowncount;
    if (s.tallies.nlswitch) {
      run.rep().out("\n");
      s.tallies.nlswitch = 0;
    }
    // One write for the note: a log of a country file that lacks prefixes holds thousands.
    constexpr std::string_view kBefore = "\n--> ", kAfter = " has an unknown country prefix.";
    constexpr std::size_t kRxCallBytes = decltype(s.record.rxcall)::kCapacity + 1;
    char note[kBefore.size() + kRxCallBytes + kAfter.size()];
    const std::size_t length = words::joinFixed<kRxCallBytes>(
        note, kBefore, s.record.rxcall.c_str(), s.record.rxcall.size(), kAfter);
    run.rep().text(std::string_view(note, length));
  }
  s.tallies.icty = searchOrAppendName(run, lookupCountryText(s));
  if (s.tallies.icty != 0) countInBandTable(s.tallies.Nametotals, s.tallies.icty, s.record.band);
  countContinent(s);
}

void callAreaCount(Run& run) {
  getcallarea(run);
  ++run.s.tallies.callareatot[run.s.prefixes.callarea];
}

namespace {

// The same right after the country lookup, which has set rxcallpfx from this call already.
void callAreaCountAfterLookup(Run& run) {
  callAreaOfPrefix(run.s);
  ++run.s.tallies.callareatot[run.s.prefixes.callarea];
}

bool allDigits(const FixedText<8>& t) {
  for (char c : t.view()) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// The tallies of a counted NAQP or NA-SPRINT QSO: call area, received name, received QTH.
void nameAndQthTallies(Run& run) {
  callAreaCount(run);
  nameTally(run, run.s.record.rxname.view());
  multiplierTally(run, run.s.record.rxqth.view());
}

}  // namespace

void signalReportTallies(Run& run) {
  Store& s = run.s;
  const bool counted = s.sheet.notadupe == 1;
  if (counted && s.header.multi2 != 0) split(run, s.record.txxmtr.view(), true);        // S1
  if (counted && tallyExchangeAsMult(s)) multiplierTally(run, s.record.rxexch.view());  // S2
  if (counted && looksUpCountry(s)) {                                                   // S3
    countryTally(run);
    callAreaCountAfterLookup(run);
  }
  if (counted && tallyLowBandMult(s)) multiplierTally(run, s.record.rxexch.view());  // S4
  if (counted && s.prefixes.ctydatfound == 0) callAreaCount(run);                    // S5
  if (counted && tallyIaruMult(s)) multiplierTally(run, s.record.rxexch.view());     // S6
  if (isMixedCategory(s)) split(run, s.record.txmode.view(), counted);               // S7
  if (counted && tallyArrlDxMult(s)) {                                               // S8
    if (s.header.arrlsectionisdx == 1) {
      multiplierTally(run, s.record.rxexch.view());
    } else {
      // Without a country file there is no lookup result: the key is the empty text.
      multiplierTally(run, s.prefixes.ctydatfound == 1 ? lookupCountryText(s) : std::string_view());
    }
  }
  if (counted && tallyStateProvMult(s)) {  // S9
    s.tallies.stprov.set(allDigits(s.record.rxexch) ? std::string_view("-DX-")
                                                    : s.record.rxexch.view());
    multiplierTally(run, s.tallies.stprov.view());
  }
}

void sweepstakesTallies(Run& run) {
  Store& s = run.s;
  if (s.sheet.notadupe != 1) return;
  char p = s.record.rxprecedent[0];
  if (p >= 'a' && p <= 'z') p = static_cast<char>(p - 'a' + 'A');
  s.tallies.precedent = p;
  switch (p) {
    case 'A':
      ++s.tallies.precedenta;
      break;
    case 'B':
      ++s.tallies.precedentb;
      break;
    case 'M':
      ++s.tallies.precedentm;
      break;
    case 'Q':
      ++s.tallies.precedentq;
      break;
    case 'S':
      ++s.tallies.precedents;
      break;
    case 'U':
      ++s.tallies.precedentu;
      break;
    default:
      run.con().out("Unknown precedent = %c at qso number %i\n", s.tallies.precedent,
                    s.sheet.totalgrossq);
  }
  s.tallies.checksub = static_cast<int>(leadingNumber(s.record.rxcheck.c_str()));
  if (s.tallies.checksub <= 99)
    ++s.tallies.sschecktot[s.tallies.checksub];  // the report prints checks 0 to 99
  callAreaCount(run);
  multiplierTally(run, s.record.rxsection.view());
}

void naqpTallies(Run& run) {
  Store& s = run.s;
  const bool counted = s.sheet.notadupe == 1;
  if (s.header.multi2 != 0) split(run, s.record.txxmtr.view(), counted);  // dupes included
  if (counted) nameAndQthTallies(run);
}

void naSprintTallies(Run& run) {
  if (run.s.sheet.notadupe == 1) nameAndQthTallies(run);
}

void generalTallies(Run& run) {
  Store& s = run.s;
  const bool counted = s.sheet.notadupe == 1;
  if (counted && s.header.multi2 != 0) split(run, s.record.txxmtr.view(), true);
  if (counted && looksUpCountry(s)) countryTally(run);
  if (isMixedCategory(s)) split(run, s.record.txmode.view(), counted);
  if (counted && !s.record.rxexch.empty() && !allDigits(s.record.rxexch))
    multiplierTally(run, s.record.rxexch.view());
}

void fieldDayTallies(Run& run) {
  Store& s = run.s;
  // --modern: a mixed-mode entry (today's logs say so in CATEGORY-MODE:) gets its per-mode
  // tables filled, as the signal-report contests do.
  if (s.reading.modern && isMixedCategory(s))
    split(run, s.record.txmode.view(), s.sheet.notadupe == 1);
  if (s.sheet.notadupe != 1) return;
  callAreaCount(run);
  multiplierTally(run, s.record.rxqth.view());
}

}  // namespace qvn
