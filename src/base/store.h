// The statistics store: every named value of one run, from the header settings through the
// current QSO record to the counters and tables that the report prints. Sizes are fixed here.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "base/fixed_text.h"
#include "base/prefix_index.h"
#include "base/text_map.h"
#include "base/wide.h"
#include "qvn_version.h"  // version: the version text, set in CMakeLists.txt

namespace qvn {

// Band columns of every band table: 1..6 = 160, 80, 40, 20, 15, 10 m; 7 = the row's total;
// column 0 takes QSOs that have no band yet. Row 0 holds the per-band totals where kept.
constexpr int kBandColumns = 8;
constexpr int kTotalColumn = 7;

// --modern: the bands of 50 MHz and up, 1..kVhfBands, kept apart from the HF band columns (their
// QSOs count in column 0 of every band table) in a per-hour table and dupe markers of their own.
constexpr int kVhfBands = 19;
constexpr const char* kVhfBandNames[kVhfBands + 1] = {
    "",     "50",  "70",  "144", "222", "432",  "902",  "1.2G", "2.3G", "3.4G",
    "5.7G", "10G", "24G", "47G", "76G", "119G", "142G", "241G", "300G", "LIGHT"};

constexpr int kHourRows = 56;       // hour slot rows 0..55; slots 1..53 are real, 54 is overflow
constexpr int kLastHourSlot = 53;   // the last slot that holds a real UTC hour
constexpr int kOverflowSlot = 54;   // QSOs whose hour was not found; counted, never printed
constexpr int kMinuteCells = 4401;  // minute index 0..4400
constexpr int kMaxMinute = 4400;

// A piece of the log: at most 254 characters and its NUL.
//
// The padding of the wide reads: the field scans, the line reader and the alias scan of the
// country file read 16 characters at once from any character of what they scan, and a short
// field is copied as the 8 or 16 bytes from its first character. So every buffer that they
// read is a wide::Padded<N>: N bytes for the text and wide::kRoom (16) behind them, zero-filled
// (the record, the line reader's buffer); and the texts that are read 8 or 16 bytes at once
// are FixedText<8> and FixedText<16>, zero-filled too, read within their N bytes.
constexpr std::size_t kRecordBytes = 256;
using RecordText = wide::Padded<kRecordBytes>;
static_assert(sizeof(RecordText) == kRecordBytes + wide::kRoom);

constexpr int kMultSlots = 399;  // Multprefixes key slots 1..399; slot 400 always empty
constexpr int kNameSlots = 500;  // Names slots 1..500

// Dupe sheet geometry.
constexpr int qsomemrequired = 19;     // bytes per entry: 13 of call, 6 band markers
constexpr int callsinds = 3447;        // entries per chunk
constexpr int bytesavail = 524288;     // the whole sheet's budget
constexpr int kChunkSlots = 10;        // dsptr slots; chunks in 1..numdsptrs
constexpr int kStoredCallLength = 12;  // characters of a call kept and compared

// One entry of the dupe sheet: the call (12 characters and NUL), then the markers of bands
// 1..6, one bit per mode (modebit). Read through the accessors of accounting/dupesheet.h.
struct DupeEntry {
  char call[kStoredCallLength + 1];
  std::uint8_t bands[6];
};
static_assert(sizeof(DupeEntry) == qsomemrequired);
using DupeIndexSlot = std::uint16_t;  // an entry number of the sheet's index; 0 is free

// Prefix table geometry.
constexpr int kPrefixEntries = 5500;
constexpr int kAliasBytes = 14;      // alias text: 13 characters and NUL
constexpr int kCountryPfxBytes = 6;  // primary prefix: 5 characters and NUL
constexpr int kContinentBytes = 3;   // continent code: 2 characters and NUL
constexpr int kMaxCountryRecords = 499;

constexpr const char* QVNURL = "https://quorvane.org";

// Console position of the progress line: second column of the twenty-third row.
struct ConsoleXY {
  std::int16_t X;
  std::int16_t Y;
};
constexpr ConsoleXY xy{1, 22};

constexpr const char* CONTINENTS[8] = {"T.", "NA", "SA", "EU", "AS", "AF", "OC", "??"};
constexpr const char* CONTNAMES[8] = {"Total", "North America", "South America", "Europe",
                                      "Asia",  "Africa",        "Oceania",       "???"};
constexpr const char* Unknown = "???";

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

// kStewPerry: --modern, the grid squares of the published layout, or a signal report first;
// kGeneral: --modern, any contest outside the table (sent and received halves of the fields).
enum class Layout {
  kNone,
  kSweepstakes,
  kSignalReport,
  kNaqp,
  kFieldDay,
  kNaSprint,
  kStewPerry,
  kGeneral
};

// The per-record decisions: the row of the contest table (contest/contest.h) for the contest
// name, found once for the name and again whenever a header line changes it; and whether the
// category is a mixed one, worked out whenever a header line sets the category.
struct ContestRow;
struct RecordDecisions {
  FixedText<64> name;               // the name the row was found for
  const ContestRow* row = nullptr;  // none before the first record
  Layout layout = Layout::kNone;    // the row's exchange layout, read by every record
  bool mixed = false;               // the category names MIXED (the empty one does not)
};

// A zero-filled block of count values of T from calloc (nullptr when memory is short): large
// ones come from the system already zero, so the pages of a sheet that a short log never
// reaches cost nothing. T is a plain type whose zero bytes are its zero value.
struct FreeDelete {
  void operator()(void* p) const { std::free(p); }
};
template <typename T>
using ZeroArray = std::unique_ptr<T[], FreeDelete>;
template <typename T>
ZeroArray<T> zeroArray(std::size_t count) {
  static_assert(std::is_trivial_v<T>);
  return ZeroArray<T>(static_cast<T*>(std::calloc(count, sizeof(T))));
}
using ZeroBlock = ZeroArray<std::uint8_t>;
inline ZeroBlock zeroBlock(std::size_t bytes) { return zeroArray<std::uint8_t>(bytes); }

// One entry of the prefix table, as the country file lists it.
struct CtyEntry {
  FixedText<kAliasBytes> alias;         // prefix or "=" whole call, as read
  FixedText<kCountryPfxBytes> country;  // primary prefix of its country
  FixedText<kContinentBytes> continent;
};

// What a run keeps of its log for the document of the run: the header lines as read, where the
// reading stands and why it stopped, the unknown prefixes, and per minute of the timeline the
// band and the new multipliers. Every part has a fixed size.
constexpr int kKeptHeaderLines = 200;
constexpr int kKeptUnknownCalls = 100;
constexpr int kStopMessageBytes = 1024;

struct UnknownCall {
  FixedText<16> call;
  int line = 0;
};

// A QSO: line that --keep-going left out: where, and the console message it gave.
struct LeftOutLine {
  int line = 0;
  int column = 0;  // 0 when the message names none
  std::string message;
};

// How the log is read: the options of the command line that change the reading.
struct ReadingMode {
  bool modern = false;     // --modern: the log is read as today's Cabrillo 3 writes it
  bool keepgoing = false;  // --keep-going: a bad QSO: record is left out and the reading goes on
  bool sorted = false;     // the QSO records are read sorted by date and time
};

// The log's header as the run keeps it: the values of the header keywords, the flags drawn from
// them, the dupe-rule flags of the first record and the contest decisions of the current name.
struct HeaderFacts {
  FixedText<64> contestname, category, categoryTx;
  FixedText<32> callsign;
  FixedText<99> operators;  // at most 98 characters
  FixedText<256> buffer;    // the ARRL-SECTION: value while it is compared
  int cabversion = 0;
  int singleop = 0, multi2 = 0, arrlsectionisdx = 0;
  int multiband = 0, multimode = 0;
  bool modemixed = false;         // --modern: CATEGORY-MODE: MIXED
  FixedText<24> categorykeyword;  // --modern: the header keyword that gave the category
  mutable RecordDecisions decisions;
};

// The log as a whole: its name, the header lines as read, how far the reading went.
struct LogFacts {
  std::string cabfilename, outfilename;                   // used whole, whatever their length
  FixedText<kRecordBytes> headerlines[kKeptHeaderLines];  // each line without its line end
  int headerlinecount = 0;  // all header lines read, also those past the kept ones
  int linesread = 0;        // lines begun so far
  int line = 0;             // the log's number of the line being read (1-based)
  int qsorecords = 0;       // QSO: records met, counted before the record is read
};

// Where and why the reading stopped, and the lines --keep-going left out.
struct Problems {
  int stopline = 0;    // the line that stopped the run, 0 when none did
  int stopcolumn = 0;  // the column at fault in it (1-based), 0 when the stop names none
  FixedText<kStopMessageBytes> stopmessage;  // the console text of the stop
  // --keep-going: every line left out. It grows with the bad lines of the log, whose list the
  // report and the document give whole.
  std::vector<LeftOutLine> leftout;
};

// The line being read and the fields of its QSO: record.
struct QsoRecord {
  RecordText cabrecord;  // the current piece of the log, NUL-terminated within kRecordBytes
  FixedText<32> thiscabheader;
  int j = 0;  // position after the keyword's ':'
  int col = 0;
  FixedText<8> txfreq;
  int nfreq = 0;
  int band = 0;
  int vhfband = 0;  // --modern: the VHF band 1..kVhfBands of the record; band is then 0
  FixedText<4> txmode;
  int mode = 0;
  FixedText<12> txdate;
  FixedText<16> lasttxdate;
  FixedText<8> txtime;
  unsigned thistxtimeint = 0, lasttxtimeint = 0;
  int timecompareswitch = 0;
  FixedText<16> txcall;
  FixedText<8> txrst, rxrst, txexch, rxexch;
  FixedText<16> rxcall;
  FixedText<6> txxmtr;
  FixedText<8> txnr;
  FixedText<6> rxnr;
  FixedText<16> txprecedent;
  FixedText<4> rxprecedent;
  FixedText<28> txcheck;
  FixedText<6> rxcheck;
  FixedText<4> txsection, rxsection;
  FixedText<12> txname, rxname;
  FixedText<4> txqth, rxqth;
};

// The prefix table of the country file and the lookup of the current call.
struct PrefixTable {
  int ctydatfound = 0;
  std::unique_ptr<CtyEntry[]> startofctypfx;  // the prefix table, entries 0..5499 = 1..5500
  int ctypfx = 0;           // cursor: entry being written, or entry found (1-based)
  bool ctyunknown = false;  // the lookup result is the unknown country
  int numberofctydatcalls = 0, numberofctyprefixes = 0;
  FixedText<16> rxcallpfx;
  int callarea = 0;
  FixedText<kContinentBytes> continent;
  FixedText<8> ctydatcountryprefix;
  PrefixIndex ctyindex;       // beside the prefix table: the first match of the scans in file order
  FixedText<8> ctyname;       // the country file found (CTY.DAT or cty.dat), empty when none
  FixedText<512> ctynotices;  // the console text of the country file's notices and warnings
};

// The dupe sheet, its index, and the counts of the dupe test.
struct DupeSheet {
  std::uint8_t modebit[4] = {};  // [mode] -> dupe-sheet bit: CW 1, PH 2, RY 4
  int numdsptrs = 0;
  ZeroArray<DupeEntry> dupesheet;      // one block holding every chunk
  DupeEntry* dsptr[kChunkSlots] = {};  // chunks in slots 1..numdsptrs, within the block
  ZeroBlock band0marks;                // hidden band-0 marker per entry
  ZeroBlock vhfmarks;                  // --modern: kVhfBands markers per entry, after band0marks
  int maxqsos = 0, maxq1 = 0, maxq2 = 0;
  int ds = 0;         // cursor entry (1-based)
  int startofds = 0;  // first entry
  // Index beside the sheet: an open-addressed table of entry numbers (0 = free), found by a
  // hash of the stored call; twice the sheet's capacity, so a search ends at a free slot soon.
  ZeroArray<DupeIndexSlot> dsindex;
  std::uint32_t dsindexmask = 0;
  int totalgrossq = 0, totaldupes = 0, totalnetq = 0, totaldscalls = 0;
  int notadupe = 0;
  int lettercount[12] = {};  // [call length 1..11]
};

// The hour and minute accounting of the counted QSOs.
struct HourTotals {
  int Hourprefixes[54] = {};                         // [slot 1..53] -> UTC hour (slot + 21) mod 24
  int HourBandTotals[kHourRows][kBandColumns] = {};  // [hour slot][band column]
  int minuterates[kMinuteCells] = {};                // [minute index] -> counted QSOs
  int VhfHourTotals[kHourRows][kVhfBands + 1] = {};  // --modern: [hour slot][VHF band]
  int hoursub = 0;  // current hour slot; the slot search only moves forward
  int qsoslot = 0;  // slot the current counted QSO went to (hoursub, or the overflow slot)
  int thishour = 0;
  unsigned qsotime = 0, priorqsotime = 0;
  int dayadjust = 0;
  int itxfreq = 0, itxfreq1 = 0, itxfreq2 = 0, itxfreq3 = 0;
  int bandchanges = 0, secondradioqsos = 0;
  bool timelinebegun = false;  // a counted QSO has been placed on the timeline
  FixedText<12> firstdate;     // the date of the timeline's minute 0: the first counted QSO's
  int firsthourslot = 0;       // the hour slot of the first counted QSO placed in a real slot
  std::int8_t minuteband[kMinuteCells] = {};  // [minute] -> band of its last QSO, 0 none;
                                              // 6 + its VHF band (--modern)
};

// The multiplier, name, continent, transmitter and Sweepstakes tallies of the counted QSOs.
struct Tallies {
  int tx0HourBandTotals[kHourRows][kBandColumns] =
      {};  // [hour slot][band column], first tx or mode
  int tx1HourBandTotals[kHourRows][kBandColumns] = {};  // same, second transmitter or mode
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
  int nlswitch = 1;
  int imult = 0;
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

// The report's figures, worked out from the tallies when the report is written.
struct Figures {
  int bestminutes[101] = {};  // [QSOs in a minute] -> minutes
  int bandcountqsos[7] = {};  // report work table, see band summaries
  unsigned cumulativeqsos = 0, cumtx0qsos = 0, cumtx1qsos = 0;
  float tx0Hourpct[55] = {}, tx1Hourpct[55] = {};  // [hour slot 1..54]
  float pct2r = 0;
  float Contpct[8] = {};
  float Namepct[501] = {};
  float Multpct[401] = {};
  float sscheckpct[101] = {};
  float callareapct[10] = {};
  float precpcta = 0, precpctb = 0, precpctq = 0, precpctm = 0, precpctu = 0, precpcts = 0;
  int hourstart = 0, hourend = 0;
  int best60 = 0, best30 = 0, best10 = 0, best60start = 0, best60end = 0;
  int bestwindowstart[3] = {};  // [60, 30, 10 minutes] -> minute index where the best began
  int callareatotal = 0;
};

struct Store {
  ReadingMode reading;
  HeaderFacts header;
  LogFacts facts;
  QsoRecord record;
  PrefixTable prefixes;
  DupeSheet sheet;
  HourTotals hours;
  Tallies tallies;
  Figures figures;
  Problems problems;
};

// Puts a freshly made store in its start-of-run state: fills the constant tables (Hourprefixes,
// modebit) and sets cabversion to 2, the one value whose start is not its initializer.
void resetStore(Store& s);

}  // namespace qvn
