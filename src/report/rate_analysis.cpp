// The second block of the report: the best 60-, 30- and 10-minute rates over the whole
// timeline, the one-minute histogram over the hour window, and the band-change line.
#include "contest/contest.h"
#include "report/report.h"

namespace qvn {

int clockOfMinute(int x) {
  if (x > 2879) x -= 2880;
  if (x > 1439) x -= 1440;
  return (x / 60) * 100 + (x % 60);
}

namespace {

int minuteCount(const HourTotals& hours, long minute) {
  return minute >= 0 && minute <= kMaxMinute ? hours.minuterates[minute] : 0;
}

// Finds the best window of the given length; of equal windows the earliest stays. Its first
// minute is kept in bestwindowstart[which] (60, 30, 10 minutes: 0, 1, 2) for the document.
int bestWindow(const HourTotals& hours, Figures& f, int which, int length, int first, int last) {
  int best = 0;
  if (first < 0) return best;
  long sum = 0;
  for (int m = first; m < first + length; ++m) sum += minuteCount(hours, m);
  for (int start = first; start <= last; ++start) {
    if (start > first)
      sum += minuteCount(hours, start + length - 1) - minuteCount(hours, start - 1);
    if (sum > best) {
      best = static_cast<int>(sum);
      f.bestwindowstart[which] = start;
      f.best60start = clockOfMinute(start);
      f.best60end = clockOfMinute(start + length - 1);
    }
  }
  return best;
}

void writeBestRates(Sink& r, const HourTotals& hours, Figures& f) {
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
  f.best60start = f.best60end = 0;
  r.out("\n");
  f.best60 = bestWindow(hours, f, 0, 60, first, last);
  r.out("The best 60 minute rate was %i/hour from %04i to %04i\n", f.best60, f.best60start,
        f.best60end);
  f.best30 = bestWindow(hours, f, 1, 30, first, last) * 2;
  r.out("The best 30 minute rate was %i/hour from %04i to %04i\n", f.best30, f.best60start,
        f.best60end);
  f.best10 = bestWindow(hours, f, 2, 10, first, last) * 6;
  r.out("The best 10 minute rate was %i/hour from %04i to %04i\n", f.best10, f.best60start,
        f.best60end);
  r.out("\n");
}

void writeHistogram(Sink& r, const HourTotals& hours, Figures& f) {
  long begin = static_cast<long>(Hourprefixes[f.hourstart]) * 60;
  long minutes = static_cast<long>(f.hourend - f.hourstart + 1) * 60;
  for (long m = begin; m < begin + minutes; ++m) {
    int count = minuteCount(hours, m);
    if (count < 100) ++f.bestminutes[count];
  }
  r.out("The best 1 minute rates were:\n");
  bool met = false;
  for (int k = 99; k >= 1; --k) {
    if (f.bestminutes[k] > 0) met = true;
    if (met) r.out("%2i QSOs/minute %4i times.\n", k, f.bestminutes[k]);
  }
}

void writeBandChangeLine(Sink& r, const HeaderFacts& h, const HourTotals& hours,
                         const DupeSheet& sheet, Figures& f) {
  if (!showsBandChangeLine(h)) return;
  f.pct2r = reportPercentSingle(hours.secondradioqsos, sheet.totalnetq);
  r.out("\n");
  r.out("There were %i bandchanges and %i (%3.1f%%) probable 2nd radio QSOs.\n", hours.bandchanges,
        hours.secondradioqsos, static_cast<double>(f.pct2r));
}

}  // namespace

void writeRateAnalysis(Sink& r, const HeaderFacts& h, const HourTotals& hours,
                       const DupeSheet& sheet, Figures& f) {
  writeBestRates(r, hours, f);
  writeHistogram(r, hours, f);
  writeBandChangeLine(r, h, hours, sheet, f);
}

}  // namespace qvn
