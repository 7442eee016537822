// The figures of a run, worked out once after the last record from the accounting: the hour
// window, the running totals and shares of every table, the best rates, the orders of the sorted
// summaries, the band summaries and the operating time. Every output only reads them.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "accounting/dupesheet.h"
#include "accounting/hours.h"
#include "accounting/tallies.h"
#include "contest/header_facts.h"
#include "geography/prefix_table.h"

namespace qvn {

// A best-rate window of 60, 30 or 10 minutes.
struct BestWindow {
  int minutes = 0;     // its length
  int rate = 0;        // QSOs per hour: its QSOs times 60 / minutes
  int qsos = 0;        // its counted QSOs
  bool found = false;  // a window with a QSO was found
  int start = 0;       // its first minute of the timeline, when found
  int startclock = 0;  // the times the report prints with it (HHMM): those of the last window
  int endclock = 0;    // found, this one's or an earlier length's
};

// A gap between two counted QSOs of at least the shortest off period.
struct OffPeriod {
  int start = 0, end = 0;  // the minutes of the timeline of the QSOs before and after it
};

// [k] of the sections' shares are kept as the report prints them: single precision where it
// rounds so, double elsewhere.
struct Figures {
  int hourstart = 0, hourend = 0;  // the hour slots of the rate tables

  // The QSO rate summary: over the window, the counted QSOs up to and with each slot, and their
  // share of all counted QSOs.
  unsigned running[kHourRows] = {};
  double runningpct[kHourRows] = {};
  // The per-transmitter or per-mode tables, when shown: the same for each of the two.
  bool splittables = false;
  unsigned cumtx0qsos[kHourRows] = {}, cumtx1qsos[kHourRows] = {};
  float tx0Hourpct[kHourRows] = {}, tx1Hourpct[kHourRows] = {};
  // --modern: the bands above 10 m that counted QSOs use, lowest first (their indices in
  // kVhfBandNames): a column each in every hour table, after the 10 m column.
  int vhfcolumns[kVhfBands] = {};
  int vhfcolumncount = 0;

  // The rate analysis.
  BestWindow best[3];         // [60, 30, 10 minutes]
  int bestminutes[101] = {};  // [QSOs in a minute] -> minutes of the hour window with that many
  bool bandchangeline = false;
  float pct2r = 0;  // the share of probable second-radio QSOs

  // The breakdowns. A key list's entries are 1..E-1 (E: the first empty key from slot 2 on).
  bool continentsummary = false;
  float Contpct[8] = {};  // [continent slot 1..7]
  bool countrysummary = false;
  int countryend = 0;       // E of Names as the country summary takes it
  float Namepct[501] = {};  // [Names slot] -> its share (countries, or the names received)
  bool multipliersummary = false;
  std::vector<int> multiplierorder;  // the slots of Multprefixes, highest share first
  float Multpct[401] = {};           // [Multprefixes slot] -> its share
  bool exchangesummary = false;
  std::vector<int> exchangeorder;  // the slots of Names, in ascending byte order of their keys

  // The contest summaries.
  bool sweepstakes = false;
  float sscheckpct[100] = {};  // [check 0..99]
  float precpct[6] = {};       // [A, B, Q, M, U, S]
  bool callareas = false;
  float callareapct[10] = {};  // [call area 0..9]
  int callareatotal = 0;
  double callareatotalpct = 0;  // their share of all counted QSOs, not rounded to single
  bool bandsummaries = false;
  int bandcountqsos[7] = {};                      // [bands 1..6] -> calls worked on that many bands
  int singleband[7] = {};                         // [band 1..6] -> calls worked on that band only
  bool threebandlist = false;                     // the calls worked on 80, 40 and 20 m are listed
  std::vector<int> threebandcalls, sixbandcalls;  // dupe-sheet entries, in sheet order

  // The minute timeline and the operating time.
  std::optional<long> firstday;  // the day (since 1970-01-01) of minute 0, when its date reads
  int firstminute = -1, lastminute = -1;  // of the timeline with a counted QSO; -1 for none
  int minbreak = 0;                       // the shortest off period, in minutes
  std::vector<OffPeriod> offperiods;
  long onminutes = 0;
};

// Every percentage: count x 100 / total, the product formed first, in double precision; 0 for a
// total of 0.
inline double reportPercent(double count, double total) {
  return total == 0 ? 0.0 : count * 100.0 / total;
}
// The same, rounded to single precision and kept so.
inline float reportPercentSingle(double count, double total) {
  return static_cast<float>(reportPercent(count, total));
}

// The precedents in the order the report lists them, and their counts in the tallies.
constexpr char kPrecedents[6] = {'A', 'B', 'Q', 'M', 'U', 'S'};
int precedentCount(const Tallies& t, int k);

// Works out every figure after the last record. minBreak: the shortest off period.
void workOutFigures(Figures& f, const HeaderFacts& h, const DupeSheet& sheet,
                    const HourTotals& hours, const Tallies& t, const PrefixTable& prefixes,
                    int minBreak);

// The hour slots that the rate tables cover: the contest's window, or, for the general layout of
// --modern, the log's own hours from its first counted QSO to the last slot that holds one.
void setHourWindow(Figures& f, const HeaderFacts& h, const HourTotals& hours);

// The minute of the timeline as HHMM of its day (minutes past two days wrap as the report
// writes them).
int clockOfMinute(int minute);

}  // namespace qvn
