// The progress line, drawn every hundred QSO records and once more when the report begins.
// On a terminal it is drawn at a fixed place on the screen, with no line end.
#include "run/progress.h"

#include <cstdio>

#include "run/place.h"

namespace qvn {

void showProgress(Sink& console, bool terminal, int qsorecords) {
  if (terminal) {
    char move[32];
    std::snprintf(move, sizeof move, "\x1b[%d;%dH", xy.Y + 1, xy.X + 1);
    console.control(move);
    console.out("Processing QSO number %u", static_cast<unsigned>(qsorecords));
    console.flush();  // drawn in place, with no line end to push it out
  } else {
    console.out("\nProcessing QSO number %u", static_cast<unsigned>(qsorecords));
  }
}

}  // namespace qvn
