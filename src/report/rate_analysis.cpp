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

int minuteCount(const Store& s, long minute) {
  return minute >= 0 && minute <= kMaxMinute ? s.hours.minuterates[minute] : 0;
}

// Finds the best window of the given length; of equal windows the earliest stays. Its first
// minute is kept in bestwindowstart[which] (60, 30, 10 minutes: 0, 1, 2) for the document.
int bestWindow(Store& s, int which, int length, int first, int last) {
  int best = 0;
  if (first < 0) return best;
  long sum = 0;
  for (int m = first; m < first + length; ++m) sum += minuteCount(s, m);
  for (int start = first; start <= last; ++start) {
    if (start > first) sum += minuteCount(s, start + length - 1) - minuteCount(s, start - 1);
    if (sum > best) {
      best = static_cast<int>(sum);
      s.figures.bestwindowstart[which] = start;
      s.figures.best60start = clockOfMinute(start);
      s.figures.best60end = clockOfMinute(start + length - 1);
    }
  }
  return best;
}

void writeBestRates(Run& run) {
  Store& s = run.s;
  Sink& r = run.rep();
  int first = -1, last = -1;
  for (int m = 0; m <= kMaxMinute; ++m) {
    if (s.hours.minuterates[m] != 0) {
      first = m;
      break;
    }
  }
  for (int m = kMaxMinute - 1; m >= 0; --m) {
    if (s.hours.minuterates[m] != 0) {
      last = m;
      break;
    }
  }
  if (first > last) first = -1;  // the only QSOs lie in the unsearched last minute
  s.figures.best60start = s.figures.best60end = 0;
  r.out("\n");
  s.figures.best60 = bestWindow(s, 0, 60, first, last);
  r.out("The best 60 minute rate was %i/hour from %04i to %04i\n", s.figures.best60,
        s.figures.best60start, s.figures.best60end);
  s.figures.best30 = bestWindow(s, 1, 30, first, last) * 2;
  r.out("The best 30 minute rate was %i/hour from %04i to %04i\n", s.figures.best30,
        s.figures.best60start, s.figures.best60end);
  s.figures.best10 = bestWindow(s, 2, 10, first, last) * 6;
  r.out("The best 10 minute rate was %i/hour from %04i to %04i\n", s.figures.best10,
        s.figures.best60start, s.figures.best60end);
  r.out("\n");
}

void writeHistogram(Run& run) {
  Store& s = run.s;
  Sink& r = run.rep();
  long begin = static_cast<long>(s.hours.Hourprefixes[s.figures.hourstart]) * 60;
  long minutes = static_cast<long>(s.figures.hourend - s.figures.hourstart + 1) * 60;
  for (long m = begin; m < begin + minutes; ++m) {
    int count = minuteCount(s, m);
    if (count < 100) ++s.figures.bestminutes[count];
  }
  r.out("The best 1 minute rates were:\n");
  bool met = false;
  for (int k = 99; k >= 1; --k) {
    if (s.figures.bestminutes[k] > 0) met = true;
    if (met) r.out("%2i QSOs/minute %4i times.\n", k, s.figures.bestminutes[k]);
  }
}

void writeBandChangeLine(Run& run) {
  Store& s = run.s;
  if (!showsBandChangeLine(s)) return;
  s.figures.pct2r = reportPercentSingle(s.hours.secondradioqsos, s.sheet.totalnetq);
  run.rep().out("\n");
  run.rep().out("There were %i bandchanges and %i (%3.1f%%) probable 2nd radio QSOs.\n",
                s.hours.bandchanges, s.hours.secondradioqsos, static_cast<double>(s.figures.pct2r));
}

}  // namespace

void writeRateAnalysis(Run& run) {
  writeBestRates(run);
  writeHistogram(run);
  writeBandChangeLine(run);
}

}  // namespace qvn
