// The tally operations and the per-contest tally order. Keys are cut to their slot before the
// search; a full table counts no new key and says so once on the console.
#include "accounting/tallies.h"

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

int searchMultTable(Tallies& t, std::string_view key, unsigned minute, Sink& console) {
  bool appended = false;
  t.imult = searchOrAppend(t.Multprefixes, kMultSlots, t.multindex, key, &appended);
  // A key first worked: a new multiplier in the QSO's minute of the timeline.
  if (appended && minute <= static_cast<unsigned>(kMaxMinute)) ++t.minutenewmults[minute];
  if (t.imult == 0 && !t.multfullwarned) {
    t.multfullwarned = true;
    console.out("\n--> WARNING, more than %d multipliers; the rest are not counted.\n", kMultSlots);
  }
  return t.imult;
}

int searchNameTable(Tallies& t, std::string_view key, Sink& console) {
  int slot = searchOrAppend(t.Names, kNameSlots, t.nameindex, key);
  if (slot == 0 && !t.namesfullwarned) {
    t.namesfullwarned = true;
    console.out("\n--> WARNING, more than %d names; the rest are not counted.\n", kNameSlots);
  }
  return slot;
}

void nameTally(Tallies& t, std::string_view key, int band, Sink& console) {
  int slot = searchOrAppendName(t, key, console);
  if (slot == 0) return;
  // Row 0 is not counted: the exchange summary of the names prints no totals row.
  countInBandRow(t.Nametotals, slot, band);
}

void seedCountryNames(Tallies& t, const PrefixTable& table) {
  for (int n = 1; n <= table.numberofctyprefixes; ++n) t.Names[n] = table.countries[n];
  t.nameindex.built = false;
}

namespace {

// One contact being counted: what its tallies read and write.
struct Counting {
  const Contact& qso;
  const HeaderFacts& header;
  Tallies& t;
  PrefixTable& prefixes;
  const HourTotals& hours;
  Sink& console;
  Sink& report;
  bool counted;     // not a dupe
  int totalgrossq;  // the records that have passed the dupe test, this one included
};

[[gnu::always_inline]] inline void multiplierTally(Counting& c, std::string_view key) {
  multiplierTally(c.t, key, c.qso.band, c.hours.qsotime, c.console);
}

[[gnu::always_inline]] inline void nameTally(Counting& c, std::string_view key) {
  nameTally(c.t, key, c.qso.band, c.console);
}

// --modern: a QSO above 10 m in a transmitter's or mode's table, by its band (column 0 of the
// band table has it too).
[[gnu::noinline]] void countVhfInSplit(int (*table)[kVhfBands + 1], const Counting& c) {
  ++table[c.hours.qsoslot][c.qso.vhfband];
  ++table[0][c.qso.vhfband];
}

[[gnu::always_inline]] inline void split(Counting& c, std::string_view value, bool counting) {
  Tallies& t = c.t;
  value = value.substr(0, FixedText<4>::kCapacity);
  if (t.tx0.empty()) t.tx0.set(value);
  if (t.tx1.empty() && !(t.tx0 == value)) t.tx1.set(value);
  if (!counting) return;
  if (t.tx0 == value) {
    countInBandTable(t.tx0HourBandTotals, c.hours.qsoslot, c.qso.band);
    if (c.qso.vhfband != 0) countVhfInSplit(t.tx0VhfHourTotals, c);
    ++t.tx0totalnetq;
  }
  if (t.tx1 == value) {
    countInBandTable(t.tx1HourBandTotals, c.hours.qsoslot, c.qso.band);
    if (c.qso.vhfband != 0) countVhfInSplit(t.tx1VhfHourTotals, c);
    ++t.tx1totalnetq;
  }
}

// The transmitter field of this record becomes the transmitter of the split, when it stored
// one: a field that stores nothing leaves the last one in place.
[[gnu::always_inline]] inline void takeTransmitter(Counting& c) {
  if (c.qso.transmitterread) c.t.txxmtr = c.qso.transmitterfield;
}

[[gnu::always_inline]] inline void callAreaCount(Counting& c) {
  getcallarea(c.prefixes, c.qso.rxcall);
  ++c.t.callareatot[c.prefixes.callarea];
}

// The same right after the country lookup, which has set rxcallpfx from this call already.
[[gnu::always_inline]] inline void callAreaCountAfterLookup(Counting& c) {
  callAreaOfPrefix(c.prefixes);
  ++c.t.callareatot[c.prefixes.callarea];
}

// The continent of the lookup result counted on the QSO's band.
[[gnu::always_inline]] inline void countContinent(Counting& c) {
  int slot = 7;
  std::string_view code = lookupContinent(c.prefixes);
  for (int k = 1; k <= 7; ++k) {
    if (code == CONTINENTS[k]) {
      slot = k;
      break;
    }
  }
  countInBandTable(c.t.ContTotals, slot, c.qso.band);
}

// A call of no known country: kept for the document (the first kKeptUnknownCalls), and noted in
// the report.
[[gnu::always_inline]] inline void noteUnknownCall(Tallies& t, const Contact& qso, Sink& report) {
  const FixedText<16>& rxcall = qso.rxcall;
  if (t.unknowncount < kKeptUnknownCalls) {
    t.unknowncalls[t.unknowncount].call.set(rxcall.view());
    t.unknowncalls[t.unknowncount].line = qso.line;
  }
  ++t.unknowncount;
  if (t.nlswitch) {
    report.out("\n");
    t.nlswitch = 0;
  }
  // One write for the note: a log of a country file that lacks prefixes holds thousands.
  constexpr std::string_view kBefore = "\n--> ", kAfter = " has an unknown country prefix.";
  constexpr std::size_t kRxCallBytes = FixedText<16>::kCapacity + 1;
  char note[kBefore.size() + kRxCallBytes + kAfter.size()];
  const std::size_t length =
      words::joinFixed<kRxCallBytes>(note, kBefore, rxcall.c_str(), rxcall.size(), kAfter);
  report.text(std::string_view(note, length));
}

// The country block of a counted QSO: the prefix looked up, a report note for an unknown one,
// the country and continent counted.
[[gnu::always_inline]] inline void countryTally(Counting& c) {
  Tallies& t = c.t;
  const FixedText<16>& rxcall = c.qso.rxcall;
  getRxCallPfx(c.prefixes, rxcall);
  lookupPrefix(c.prefixes);
  if (c.prefixes.ctyunknown) noteUnknownCall(t, c.qso, c.report);
  t.icty = searchOrAppendName(t, lookupCountryText(c.prefixes), c.console);
  if (t.icty != 0) countInBandTable(t.Nametotals, t.icty, c.qso.band);
  countContinent(c);
}

bool allDigits(const FixedText<8>& text) {
  for (char ch : text.view()) {
    if (ch < '0' || ch > '9') return false;
  }
  return true;
}

// The tallies of a counted NAQP or NA-SPRINT QSO: call area, received name, received QTH.
[[gnu::always_inline]] inline void nameAndQthTallies(Counting& c) {
  callAreaCount(c);
  nameTally(c, c.qso.rxname.view());
  multiplierTally(c, c.qso.rxqth.view());
}

[[gnu::always_inline]] inline void signalReportTallies(Counting& c) {
  const HeaderFacts& h = c.header;
  const Contact& q = c.qso;
  const bool counted = c.counted;
  const bool countryFile = c.prefixes.ctydatfound == 1;
  if (counted && h.multi2 != 0) {  // S1: a dupe's transmitter field is not read
    takeTransmitter(c);
    split(c, c.t.txxmtr.view(), true);
  }
  if (counted && tallyExchangeAsMult(h)) multiplierTally(c, q.rxexch.view());  // S2
  if (counted && looksUpCountry(h, countryFile)) {                             // S3
    countryTally(c);
    callAreaCountAfterLookup(c);
  }
  if (counted && tallyLowBandMult(h)) multiplierTally(c, q.rxexch.view());  // S4
  if (counted && !countryFile) callAreaCount(c);                            // S5
  if (counted && tallyIaruMult(h)) multiplierTally(c, q.rxexch.view());     // S6
  if (isMixedCategory(h)) split(c, q.txmode.view(), counted);               // S7
  if (counted && tallyArrlDxMult(h)) {                                      // S8
    if (h.arrlsectionisdx == 1) {
      multiplierTally(c, q.rxexch.view());
    } else {
      // Without a country file there is no lookup result: the key is the empty text.
      multiplierTally(c, countryFile ? lookupCountryText(c.prefixes) : std::string_view());
    }
  }
  if (counted && tallyStateProvMult(h)) {  // S9
    c.t.stprov.set(allDigits(q.rxexch) ? std::string_view("-DX-") : q.rxexch.view());
    multiplierTally(c, c.t.stprov.view());
  }
}

[[gnu::always_inline]] inline void sweepstakesTallies(Counting& c) {
  Tallies& t = c.t;
  if (!c.counted) return;
  char p = c.qso.rxprecedent[0];
  if (p >= 'a' && p <= 'z') p = static_cast<char>(p - 'a' + 'A');
  t.precedent = p;
  switch (p) {
    case 'A':
      ++t.precedenta;
      break;
    case 'B':
      ++t.precedentb;
      break;
    case 'M':
      ++t.precedentm;
      break;
    case 'Q':
      ++t.precedentq;
      break;
    case 'S':
      ++t.precedents;
      break;
    case 'U':
      ++t.precedentu;
      break;
    default:
      c.console.out("Unknown precedent = %c at qso number %i\n", t.precedent, c.totalgrossq);
  }
  t.checksub = static_cast<int>(leadingNumber(c.qso.rxcheck.c_str()));
  if (t.checksub <= 99) ++t.sschecktot[t.checksub];  // the report prints checks 0 to 99
  callAreaCount(c);
  multiplierTally(c, c.qso.rxsection.view());
}

[[gnu::always_inline]] inline void naqpTallies(Counting& c) {
  if (c.header.multi2 != 0) {  // every record's transmitter field, dupes included
    takeTransmitter(c);
    split(c, c.t.txxmtr.view(), c.counted);
  }
  if (c.counted) nameAndQthTallies(c);
}

[[gnu::always_inline]] inline void naSprintTallies(Counting& c) {
  if (c.counted) nameAndQthTallies(c);
}

[[gnu::always_inline]] inline void generalTallies(Counting& c) {
  const HeaderFacts& h = c.header;
  const bool counted = c.counted;
  takeTransmitter(c);  // read from every record, dupes included
  if (counted && h.multi2 != 0) split(c, c.t.txxmtr.view(), true);
  if (counted && looksUpCountry(h, c.prefixes.ctydatfound == 1)) countryTally(c);
  if (isMixedCategory(h)) split(c, c.qso.txmode.view(), counted);
  if (counted && !c.qso.rxexch.empty() && !allDigits(c.qso.rxexch))
    multiplierTally(c, c.qso.rxexch.view());
}

[[gnu::always_inline]] inline void fieldDayTallies(Counting& c) {
  // --modern: a mixed-mode entry (today's logs say so in CATEGORY-MODE:) gets its per-mode
  // tables filled, as the signal-report contests do.
  if (c.header.modern && isMixedCategory(c.header)) split(c, c.qso.txmode.view(), c.counted);
  if (!c.counted) return;
  callAreaCount(c);
  multiplierTally(c, c.qso.rxqth.view());
}

}  // namespace

void countContact(const Contact& qso, const HeaderFacts& header, DupeSheet& sheet,
                  HourTotals& hours, Tallies& tallies, PrefixTable& prefixes, Sink& console,
                  Sink& report) {
  UpdateDupesheet(sheet, hours, qso, header);
  Counting c{qso,
             header,
             tallies,
             prefixes,
             hours,
             console,
             report,
             sheet.notadupe == 1,
             sheet.totalgrossq};
  switch (header.decisions.layout) {
    case Layout::kSweepstakes:
      sweepstakesTallies(c);
      break;
    case Layout::kSignalReport:
    case Layout::kStewPerry:
      signalReportTallies(c);
      break;
    case Layout::kNaqp:
      naqpTallies(c);
      break;
    case Layout::kNaSprint:
      naSprintTallies(c);
      break;
    case Layout::kFieldDay:
      fieldDayTallies(c);
      break;
    case Layout::kGeneral:
      generalTallies(c);
      break;
    case Layout::kNone:
      break;
  }
}

}  // namespace qvn
