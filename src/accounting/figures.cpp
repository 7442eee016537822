// The figures of a run, worked out once after the last record: everything the report, the
// document and the page show that is not a count of the accounting itself.
#include "accounting/figures.h"

#include <algorithm>
#include <cstring>

#include "base/utc_time.h"
#include "contest/contest.h"

namespace qvn {

namespace {

void workOutRateTables(Figures& f, const HeaderFacts& h, const HourTotals& hours, const Tallies& t,
                       int totalnetq) {
  f.vhfcolumncount = 0;
  for (int b = 1; b <= kVhfBands; ++b) {
    if (hours.VhfHourTotals[0][b] != 0) f.vhfcolumns[f.vhfcolumncount++] = b;
  }
  unsigned running = 0;
  for (int slot = f.hourstart; slot <= f.hourend; ++slot) {
    running += static_cast<unsigned>(hours.HourBandTotals[slot][kTotalColumn]);
    f.running[slot] = running;
    f.runningpct[slot] = reportPercent(running, totalnetq);
  }
  f.splittables = showsTransmitterTables(h);
  if (!f.splittables) return;
  unsigned tx0 = 0, tx1 = 0;
  for (int slot = f.hourstart; slot <= f.hourend; ++slot) {
    tx0 += static_cast<unsigned>(t.tx0HourBandTotals[slot][kTotalColumn]);
    tx1 += static_cast<unsigned>(t.tx1HourBandTotals[slot][kTotalColumn]);
    f.cumtx0qsos[slot] = tx0;
    f.cumtx1qsos[slot] = tx1;
    if (t.tx0totalnetq != 0) f.tx0Hourpct[slot] = reportPercentSingle(tx0, t.tx0totalnetq);
    if (t.tx1totalnetq != 0) f.tx1Hourpct[slot] = reportPercentSingle(tx1, t.tx1totalnetq);
  }
}

int minuteCount(const HourTotals& hours, long minute) {
  return minute >= 0 && minute <= kMaxMinute ? hours.minuterates[minute] : 0;
}

// The best window of the given length from minute `first` to `last` (-1: no QSO); of equal
// windows the earliest stays. The times the report prints with a window are those of the last
// window found, of this length or an earlier one: they carry over from one length to the next.
int bestWindow(const HourTotals& hours, BestWindow& w, int length, int first, int last,
               int& startclock, int& endclock) {
  int best = 0;
  w.minutes = length;
  if (first >= 0) {
    long sum = 0;
    for (int m = first; m < first + length; ++m) sum += minuteCount(hours, m);
    for (int start = first; start <= last; ++start) {
      if (start > first)
        sum += minuteCount(hours, start + length - 1) - minuteCount(hours, start - 1);
      if (sum > best) {
        best = static_cast<int>(sum);
        w.start = start;
        startclock = clockOfMinute(start);
        endclock = clockOfMinute(start + length - 1);
      }
    }
  }
  w.startclock = startclock;
  w.endclock = endclock;
  return best;
}

void workOutBestRates(Figures& f, const HourTotals& hours) {
  int first = -1, last = -1;
  for (int m = 0; m <= kMaxMinute; ++m) {
    if (hours.minuterates[m] != 0) {
      first = m;
      break;
    }
  }
  for (int m = kMaxMinute - 1; m >= 0; --m) {
    if (hours.minuterates[m] != 0) {
      last = m;
      break;
    }
  }
  if (first > last) first = -1;  // the only QSOs lie in the unsearched last minute
  int startclock = 0, endclock = 0;
  const int lengths[3] = {60, 30, 10};
  for (int k = 0; k < 3; ++k) {
    BestWindow& w = f.best[k];
    const int qsos = bestWindow(hours, w, lengths[k], first, last, startclock, endclock);
    w.rate = qsos * (60 / lengths[k]);
    w.qsos = w.rate * lengths[k] / 60;
    w.found = w.rate > 0;
  }
}

void workOutHistogram(Figures& f, const HourTotals& hours) {
  const long begin = static_cast<long>(Hourprefixes[f.hourstart]) * 60;
  const long minutes = static_cast<long>(f.hourend - f.hourstart + 1) * 60;
  for (long m = begin; m < begin + minutes; ++m) {
    const int count = minuteCount(hours, m);
    if (count < 100) ++f.bestminutes[count];
  }
}

// Index E of a key list: the first empty key at index 2 or above; one past the last slot when
// the table is full. Entry 1 is always part of the list.
template <std::size_t N>
int listEnd(const FixedText<N>* keys, int slots) {
  int e = 2;
  while (e <= slots && !keys[e].empty()) ++e;
  return e;
}

// The shares of entries 1..E-1 of a key list; returns E.
template <std::size_t N>
int fillShares(const FixedText<N>* keys, int slots, const int (*rows)[kBandColumns], float* pct,
               int totalnetq) {
  const int e = listEnd(keys, slots);
  for (int i = 1; i < e; ++i) pct[i] = reportPercentSingle(rows[i][kTotalColumn], totalnetq);
  return e;
}

// Entries 1..e-1 in a stable order: equal entries keep the order of their slots.
template <typename Before>
std::vector<int> orderOf(int e, Before before) {
  std::vector<int> order;
  for (int i = 1; i < e; ++i) order.push_back(i);
  std::stable_sort(order.begin(), order.end(), before);
  return order;
}

void workOutBreakdowns(Figures& f, const HeaderFacts& h, const Tallies& t,
                       const PrefixTable& prefixes, int totalnetq) {
  const bool countryFile = prefixes.ctydatfound != 0;
  f.continentsummary = showsContinentSummary(h, countryFile);
  if (f.continentsummary) {
    for (int c = 1; c <= 7; ++c) f.Contpct[c] = reportPercentSingle(t.ContTotals[c][7], totalnetq);
  }
  f.countrysummary = showsCountrySummary(h, countryFile);
  f.exchangesummary = showsExchangeSummary(h);
  if (f.countrysummary || f.exchangesummary)
    f.countryend = fillShares(t.Names, kNameSlots, t.Nametotals, f.Namepct, totalnetq);
  if (f.exchangesummary) {
    // Ascending byte order; equal keys keep their order.
    f.exchangeorder = orderOf(f.countryend, [&t](int a, int b) {
      return std::strcmp(t.Names[a].c_str(), t.Names[b].c_str()) < 0;
    });
  }
  f.multipliersummary = showsMultiplierSummary(h, !t.Multprefixes[1].empty());
  if (f.multipliersummary) {
    const int e = fillShares(t.Multprefixes, kMultSlots, t.Multtotals, f.Multpct, totalnetq);
    // Highest share first; equal shares keep the order in which they were first worked.
    f.multiplierorder = orderOf(e, [&f](int a, int b) { return f.Multpct[a] > f.Multpct[b]; });
  }
}

void workOutContestSummaries(Figures& f, const HeaderFacts& h, const DupeSheet& sheet,
                             const Tallies& t) {
  const int totalnetq = sheet.totalnetq;
  f.sweepstakes = showsSweepstakesSummaries(h);
  if (f.sweepstakes) {
    for (int n = 0; n <= 99; ++n) f.sscheckpct[n] = reportPercentSingle(t.sschecktot[n], totalnetq);
    for (int k = 0; k < 6; ++k) f.precpct[k] = reportPercentSingle(precedentCount(t, k), totalnetq);
  }
  f.callareas = showsCallAreas(h);
  if (f.callareas) {
    for (int a = 0; a <= 9; ++a) {
      f.callareapct[a] = reportPercentSingle(t.callareatot[a], totalnetq);
      f.callareatotal += t.callareatot[a];
    }
    f.callareatotalpct = reportPercent(f.callareatotal, totalnetq);
  }
  f.bandsummaries = showsBandSummaries(h);
  if (!f.bandsummaries) return;
  walkDupesheet(sheet, [&](const DupeEntry& e) {
    const int n = bandsWorked(e);
    ++f.bandcountqsos[n];
    if (n == 1) {
      for (int b = 1; b <= 6; ++b) f.singleband[b] += bandMarked(e, b);
    }
  });
  f.threebandlist = showsThreeBandList(h) && f.bandcountqsos[3] != 0;
  if (!f.threebandlist && f.bandcountqsos[6] == 0) return;  // no list to fill
  int entry = 0;
  walkDupesheet(sheet, [&](const DupeEntry& e) {
    ++entry;
    if (f.threebandlist && workedAllSprintBands(e)) f.threebandcalls.push_back(entry);
    if (f.bandcountqsos[6] != 0 && bandsWorked(e) == 6) f.sixbandcalls.push_back(entry);
  });
}

void workOutOperating(Figures& f, const HourTotals& hours, int minBreak) {
  f.firstday = dayOfDate(hours.firstdate.view());
  for (int m = 0; m <= kMaxMinute; ++m) {
    if (hours.minuterates[m] == 0) continue;
    if (f.firstminute < 0) f.firstminute = m;
    f.lastminute = m;
  }
  f.minbreak = minBreak;
  if (f.firstminute < 0) return;
  long offMinutes = 0;
  for (int m = f.firstminute, previous = f.firstminute; m <= f.lastminute; ++m) {
    if (hours.minuterates[m] == 0) continue;
    const int gap = m - previous;  // minutes from one counted QSO to the next
    if (minBreak > 0 && gap >= minBreak) {
      f.offperiods.push_back({previous, m});
      offMinutes += gap;
    }
    previous = m;
  }
  f.onminutes = (f.lastminute - f.firstminute) - offMinutes;
}

}  // namespace

int clockOfMinute(int x) {
  if (x > 2879) x -= 2880;
  if (x > 1439) x -= 1440;
  return (x / 60) * 100 + (x % 60);
}

int precedentCount(const Tallies& t, int k) {
  const int counts[6] = {t.precedenta, t.precedentb, t.precedentq,
                         t.precedentm, t.precedentu, t.precedents};
  return counts[k];
}

void setHourWindow(Figures& f, const HeaderFacts& h, const HourTotals& hours) {
  const ContestRow& row = contestRow(h);
  f.hourstart = row.hourStart;
  f.hourend = row.hourEnd;
  if (!row.logHourWindow || hours.firsthourslot == 0) return;
  // The log's own hours: from the slot of its first counted QSO to the last slot that holds one.
  f.hourstart = hours.firsthourslot;
  f.hourend = f.hourstart;
  for (int slot = kLastHourSlot; slot > f.hourstart; --slot) {
    if (hours.HourBandTotals[slot][kTotalColumn] != 0) {
      f.hourend = slot;
      break;
    }
  }
}

void workOutFigures(Figures& f, const HeaderFacts& h, const DupeSheet& sheet,
                    const HourTotals& hours, const Tallies& t, const PrefixTable& prefixes,
                    int minBreak) {
  setHourWindow(f, h, hours);
  workOutRateTables(f, h, hours, t, sheet.totalnetq);
  workOutBestRates(f, hours);
  workOutHistogram(f, hours);
  f.bandchangeline = showsBandChangeLine(h);
  f.pct2r = reportPercentSingle(hours.secondradioqsos, sheet.totalnetq);
  workOutBreakdowns(f, h, t, prefixes, sheet.totalnetq);
  workOutContestSummaries(f, h, sheet, t);
  workOutOperating(f, hours, minBreak);
}

}  // namespace qvn
