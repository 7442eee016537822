// The second block of the report: the best 60-, 30- and 10-minute rates over the whole
// timeline, the one-minute histogram over the hour window, and the band-change line.
#include "report/report.h"

namespace qvn {

void writeRateAnalysis(Sink& r, const HourTotals& hours, const Figures& f) {
  r.out("\n");
  const BestWindow* w = f.best;
  r.out("The best 60 minute rate was %i/hour from %04i to %04i\n", w[0].rate, w[0].startclock,
        w[0].endclock);
  r.out("The best 30 minute rate was %i/hour from %04i to %04i\n", w[1].rate, w[1].startclock,
        w[1].endclock);
  r.out("The best 10 minute rate was %i/hour from %04i to %04i\n", w[2].rate, w[2].startclock,
        w[2].endclock);
  r.out("\n");
  r.out("The best 1 minute rates were:\n");
  bool met = false;
  for (int k = 99; k >= 1; --k) {
    if (f.bestminutes[k] > 0) met = true;
    if (met) r.out("%2i QSOs/minute %4i times.\n", k, f.bestminutes[k]);
  }
  if (!f.bandchangeline) return;
  r.out("\n");
  r.out("There were %i bandchanges and %i (%3.1f%%) probable 2nd radio QSOs.\n", hours.bandchanges,
        hours.secondradioqsos, static_cast<double>(f.pct2r));
}

}  // namespace qvn
