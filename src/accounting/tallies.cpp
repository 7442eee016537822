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
  s.imult = searchOrAppend(s.Multprefixes, kMultSlots, s.multindex, key, &appended);
  // A key first worked: a new multiplier in the QSO's minute of the timeline.
  if (appended && s.qsotime <= static_cast<unsigned>(kMaxMinute))
    ++s.facts.minutenewmults[s.qsotime];
  if (s.imult == 0 && !s.multfullwarned) {
    s.multfullwarned = true;
    run.con().out("\n--> WARNING, more than %d multipliers; the rest are not counted.\n",
                  kMultSlots);
  }
  return s.imult;
}

int searchNameTable(Run& run, std::string_view key) {
  Store& s = run.s;
  int slot = searchOrAppend(s.Names, kNameSlots, s.nameindex, key);
  if (slot == 0 && !s.namesfullwarned) {
    s.namesfullwarned = true;
    run.con().out("\n--> WARNING, more than %d names; the rest are not counted.\n", kNameSlots);
  }
  return slot;
}

void multiplierTally(Run& run, std::string_view key) {
  Store& s = run.s;
  int slot = searchOrAppendMult(run, key);
  if (slot == 0) return;
  countInBandTable(s.Multtotals, slot, s.band);
}

void nameTally(Run& run, std::string_view key) {
  Store& s = run.s;
  int slot = searchOrAppendName(run, key);
  if (slot == 0) return;
  // Row 0 is not counted: the exchange summary of the names prints no totals row.
  countInBandRow(s.Nametotals, slot, s.band);
}

void split(Run& run, std::string_view value, bool counting) {
  Store& s = run.s;
  value = value.substr(0, FixedText<4>::kCapacity);
  if (s.tx0.empty()) s.tx0.set(value);
  if (s.tx1.empty() && !(s.tx0 == value)) s.tx1.set(value);
  if (!counting) return;
  if (s.tx0 == value) {
    countInBandTable(s.tx0HourBandTotals, s.qsoslot, s.band);
    ++s.tx0totalnetq;
  }
  if (s.tx1 == value) {
    countInBandTable(s.tx1HourBandTotals, s.qsoslot, s.band);
    ++s.tx1totalnetq;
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
  countInBandTable(s.ContTotals, slot, s.band);
}

}  // namespace

void countryTally(Run& run) {
  Store& s = run.s;
  getRxCallPfx(s);
  lookupPrefix(s);
  if (s.ctyunknown) {
    LogFacts& f = s.facts;
    if (f.unknowncount < kKeptUnknownCalls) {
      f.unknowncalls[f.unknowncount].call.set(s.rxcall.view());
      f.unknowncalls[f.unknowncount].line = f.line;
    }
    ++f.unknowncount;
    if (s.nlswitch) {
      run.rep().out("\n");
      s.nlswitch = 0;
    }
    // One write for the note: a log of a country file that lacks prefixes holds thousands.
    constexpr std::string_view kBefore = "\n--> ", kAfter = " has an unknown country prefix.";
    constexpr std::size_t kRxCallBytes = decltype(s.rxcall)::kCapacity + 1;
    char note[kBefore.size() + kRxCallBytes + kAfter.size()];
    const std::size_t length =
        words::joinFixed<kRxCallBytes>(note, kBefore, s.rxcall.c_str(), s.rxcall.size(), kAfter);
    run.rep().text(std::string_view(note, length));
  }
  s.icty = searchOrAppendName(run, lookupCountryText(s));
  if (s.icty != 0) countInBandTable(s.Nametotals, s.icty, s.band);
  countContinent(s);
}

void callAreaCount(Run& run) {
  getcallarea(run);
  ++run.s.callareatot[run.s.callarea];
}

namespace {

// The same right after the country lookup, which has set rxcallpfx from this call already.
void callAreaCountAfterLookup(Run& run) {
  callAreaOfPrefix(run.s);
  ++run.s.callareatot[run.s.callarea];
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
  nameTally(run, run.s.rxname.view());
  multiplierTally(run, run.s.rxqth.view());
}

}  // namespace

void signalReportTallies(Run& run) {
  Store& s = run.s;
  const bool counted = s.notadupe == 1;
  if (counted && s.multi2 != 0) split(run, s.txxmtr.view(), true);               // S1
  if (counted && tallyExchangeAsMult(s)) multiplierTally(run, s.rxexch.view());  // S2
  if (counted && looksUpCountry(s)) {                                            // S3
    countryTally(run);
    callAreaCountAfterLookup(run);
  }
  if (counted && tallyLowBandMult(s)) multiplierTally(run, s.rxexch.view());  // S4
  if (counted && s.ctydatfound == 0) callAreaCount(run);                      // S5
  if (counted && tallyIaruMult(s)) multiplierTally(run, s.rxexch.view());     // S6
  if (isMixedCategory(s)) split(run, s.txmode.view(), counted);               // S7
  if (counted && tallyArrlDxMult(s)) {                                        // S8
    if (s.arrlsectionisdx == 1) {
      multiplierTally(run, s.rxexch.view());
    } else {
      // Without a country file there is no lookup result: the key is the empty text.
      multiplierTally(run, s.ctydatfound == 1 ? lookupCountryText(s) : std::string_view());
    }
  }
  if (counted && tallyStateProvMult(s)) {  // S9
    s.stprov.set(allDigits(s.rxexch) ? std::string_view("-DX-") : s.rxexch.view());
    multiplierTally(run, s.stprov.view());
  }
}

void sweepstakesTallies(Run& run) {
  Store& s = run.s;
  if (s.notadupe != 1) return;
  char p = s.rxprecedent[0];
  if (p >= 'a' && p <= 'z') p = static_cast<char>(p - 'a' + 'A');
  s.precedent = p;
  switch (p) {
    case 'A':
      ++s.precedenta;
      break;
    case 'B':
      ++s.precedentb;
      break;
    case 'M':
      ++s.precedentm;
      break;
    case 'Q':
      ++s.precedentq;
      break;
    case 'S':
      ++s.precedents;
      break;
    case 'U':
      ++s.precedentu;
      break;
    default:
      run.con().out("Unknown precedent = %c at qso number %i\n", s.precedent, s.totalgrossq);
  }
  s.checksub = static_cast<int>(leadingNumber(s.rxcheck.c_str()));
  if (s.checksub <= 99) ++s.sschecktot[s.checksub];  // the report prints checks 0 to 99
  callAreaCount(run);
  multiplierTally(run, s.rxsection.view());
}

void naqpTallies(Run& run) {
  Store& s = run.s;
  const bool counted = s.notadupe == 1;
  if (s.multi2 != 0) split(run, s.txxmtr.view(), counted);  // dupes included
  if (counted) nameAndQthTallies(run);
}

void naSprintTallies(Run& run) {
  if (run.s.notadupe == 1) nameAndQthTallies(run);
}

void generalTallies(Run& run) {
  Store& s = run.s;
  const bool counted = s.notadupe == 1;
  if (counted && s.multi2 != 0) split(run, s.txxmtr.view(), true);
  if (counted && looksUpCountry(s)) countryTally(run);
  if (isMixedCategory(s)) split(run, s.txmode.view(), counted);
  if (counted && !s.rxexch.empty() && !allDigits(s.rxexch)) multiplierTally(run, s.rxexch.view());
}

void fieldDayTallies(Run& run) {
  Store& s = run.s;
  // --modern: a mixed-mode entry (today's logs say so in CATEGORY-MODE:) gets its per-mode
  // tables filled, as the signal-report contests do.
  if (s.modern && isMixedCategory(s)) split(run, s.txmode.view(), s.notadupe == 1);
  if (s.notadupe != 1) return;
  callAreaCount(run);
  multiplierTally(run, s.rxqth.view());
}

}  // namespace qvn
