// The progress line, drawn every hundred QSO records and once more when the report begins.
// On a terminal it is drawn at a fixed place on the screen, with no line end.
#include "run/progress.h"

namespace qvn {

void showProgress(Run& run) {
  if (run.console.terminal) {
    run.con().out("\x1b[%d;%dH", xy.Y + 1, xy.X + 1);
    run.con().out("Processing QSO number %u", static_cast<unsigned>(run.s.facts.qsorecords));
    run.con().flush();  // drawn in place, with no line end to push it out
  } else {
    run.con().out("\nProcessing QSO number %u", static_cast<unsigned>(run.s.facts.qsorecords));
  }
}

}  // namespace qvn
